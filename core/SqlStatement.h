#pragma once
#include "core/Recordset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class ReadWatch;
struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of a connection, finalized when it goes out of scope. A text is one
// statement: a second one after it is an error rather than dropped without a word.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const QString& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    sqlite3_stmt* get() const { return m_statement; }

    // Binds each `?` to the next value (numbers as numbers, dates as 'yyyy-mm-dd', blobs without a
    // copy); false with error() when their numbers differ or a value cannot be bound.
    bool bind(const QVariantList& params);
    // Answers SQLITE_ROW, SQLITE_DONE or an error (kept in error()).
    int step();

private:
    bool hasFurtherStatement(const char* tail, const char* end) const;
    int bindOne(int position, const QVariant& value);
    int bindText(int position, const QString& text);

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
    // The blobs bound to the statement; destroyed after the destructor has finalized it.
    std::vector<QByteArray> m_heldBlobs;
};

// The names of the statement's columns.
QStringList columnNames(sqlite3_stmt* handle);

// Reads every row of a prepared statement of `db` into `rows`, followed by `watch` when there is one;
// false with the reason when a step, or the reading of a value, fails (or the watch stopped the read).
bool readRows(sqlite3* db, sqlite3_stmt* handle, Recordset& rows, QString& error, ReadWatch* watch);

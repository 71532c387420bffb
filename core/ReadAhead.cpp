/*
 * Runs one query on a thread started by the constructor, over a read-only connection of its own,
 * and hands the result over under m_mutex: read() stores m_rows and sets m_ended, waitFor() sleeps
 * on m_end until then, and takeRows() moves the rows out. The progress handler publishes the row
 * count and answers nonzero after stop(), so the engine abandons the read. The destructor and the
 * program's end both go through stopAndWait.
 */
#include "core/ReadAhead.h"
#include "core/EngineSettings.h"
#include "core/JetFunctions.h"
#include "core/ReadWatch.h"
#include "core/RowBlockPool.h"
#include "core/SqlStatement.h"

#include <chrono>
#include <sqlite3.h>
#include <utility>

ReadAhead::ReadAhead(const QString& databaseFile, const QString& sql, const QVariantList& params)
    : m_file(databaseFile), m_sql(sql), m_params(params), m_thread([this] { read(); }) {}

ReadAhead::~ReadAhead() {
    stopAndWait();
}

void ReadAhead::stopAndWait() {
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

bool ReadAhead::isFor(const QString& sql, const QVariantList& params) const {
    return sql == m_sql && params == m_params;
}

bool ReadAhead::waitFor(int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A negative `ms` waits without limit, so it answers true.
    if (ms < 0) {
        m_end.wait(lock, [this] { return m_ended; });
        return true;
    }
    return m_end.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_ended; });
}

std::optional<Recordset> ReadAhead::takeRows() {
    std::optional<Recordset> rows;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_ended)
            return std::nullopt;
        // The exchange empties m_rows: a second caller gets nothing, even though the read has
        // ended.
        rows = std::exchange(m_rows, std::nullopt);
    }
    if (rows)
        rowsTaken()(m_sql);
    return rows;
}

ServiceHook<void(const QString&)>& ReadAhead::rowsTaken() {
    static ServiceHook<void(const QString&)> hook([](const QString&) {});
    return hook;
}

int ReadAhead::onProgress(void* self) {
    auto* ahead = static_cast<ReadAhead*>(self);
    if (ahead->m_reading)
        ahead->m_rowsRead.store(ahead->m_reading->RecordCount(), std::memory_order_relaxed);
    return ahead->m_stop.load() ? 1 : 0;
}

void ReadAhead::read() {
    std::optional<Recordset> rows;
    sqlite3* db = nullptr;
    // Read-only and without a busy handler: a file that another program holds locked fails at once,
    // and the window's own read then waits for it as it always does.
    if (sqlite3_open_v2(m_file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        registerJetFunctions(db)) {
        EngineSettings::apply(db);
        rows = readOn(db);
    }
    sqlite3_close_v2(db);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rows = std::move(rows);
    m_ended = true;
    m_end.notify_all();
}

std::optional<Recordset> ReadAhead::readOn(sqlite3* db) {
    SqlStatement statement(db, m_sql);
    if (!statement.ok() || !statement.bind(m_params))
        return std::nullopt;
    // The blocks of the rows are made ready ahead of this reader as of a list's.
    const RowBlockPool::Reading blocks;
    Recordset rows(columnNames(statement.get()));
    m_reading = &rows;
    // Installed only while m_reading points at the live recordset, so onProgress never reads a
    // dangling pointer.
    sqlite3_progress_handler(db, ReadWatch::StepsPerCheck, &ReadAhead::onProgress, this);
    QString error;
    const bool read = readRows(db, statement.get(), rows, error, nullptr);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    m_reading = nullptr;
    // A read that failed or was stopped through onProgress leaves no rows, and the window reads
    // for itself.
    if (!read)
        return std::nullopt;
    // The final count, since the last progress call may have come rows before the end.
    m_rowsRead.store(rows.RecordCount(), std::memory_order_relaxed);
    return rows;
}

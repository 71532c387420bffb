#include "core/SqlStatement.h"
#include "core/ReadWatch.h"
#include "core/SqliteErrorText.h"

#include <QDate>
#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray text = sql.toUtf8();
    if (!db) {
        m_error = QStringLiteral("数据库没有打开");
        return;
    }
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &m_statement, &tail) !=
        SQLITE_OK)
        m_error = sqliteErrorText(db);
    else if (!m_statement)
        m_error = QStringLiteral("空的 SQL 语句");
    else if (hasFurtherStatement(tail, text.constData() + text.size()))
        // One text is one statement: a second one would otherwise be dropped without a word.
        m_error = QStringLiteral("在 SQL 语句结尾之后找到字符。");
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(m_statement);
}

bool SqlStatement::bind(const QVariantList& params) {
    const int expected = sqlite3_bind_parameter_count(m_statement);
    if (expected != params.size()) {
        m_error = QStringLiteral("参数个数不符：语句需要 %1 个，给出 %2 个").arg(expected).arg(params.size());
        return false;
    }
    for (int i = 0; i < params.size(); ++i)
        if (bindOne(i + 1, params[i]) != SQLITE_OK) {
            m_error = sqliteErrorText(m_db);
            return false;
        }
    return true;
}

int SqlStatement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        m_error = sqliteErrorText(m_db);
    return rc;
}

// Whether the text after the first statement holds more than blanks, comments and semicolons.
bool SqlStatement::hasFurtherStatement(const char* tail, const char* end) const {
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &next, &rest);
        const bool further = rc != SQLITE_OK || next != nullptr;
        sqlite3_finalize(next);
        if (further)
            return true;
        if (!rest || rest <= tail)
            break;
        tail = rest; // an empty statement (a lone semicolon): look at what follows it
    }
    return false;
}

int SqlStatement::bindOne(int position, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(m_statement, position);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return sqlite3_bind_int64(m_statement, position, value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return sqlite3_bind_int64(m_statement, position, static_cast<sqlite3_int64>(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(m_statement, position, value.toDouble());
    case QMetaType::QByteArray: {
        // Bound without a copy: the statement holds a reference to the bytes until it is finalized,
        // so an attachment is not copied once more for the engine.
        const QByteArray& bytes = m_heldBlobs.emplace_back(value.toByteArray());
        return sqlite3_bind_blob64(m_statement, position, bytes.constData(),
                                   static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC);
    }
    case QMetaType::QDate:
        return bindText(position, value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    default:
        return bindText(position, value.toString());
    }
}

int SqlStatement::bindText(int position, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return sqlite3_bind_text64(m_statement, position, bytes.constData(),
                               static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

namespace {

// A column of the current row as it lies in the statement, without a copy. The value is read through
// one call that takes the connection's lock, not one per type, text and size: a large result costs
// little more than stepping through it. The connection is used by one thread at a time. False when
// the engine could not give the bytes of a value that has some (it ran out of memory making them):
// such a cell must not be read as empty.
bool columnView(sqlite3_stmt* statement, int column, Recordset::CellView& cell) {
    using Kind = Recordset::CellView::Kind;
    sqlite3_value* value = sqlite3_column_value(statement, column);
    cell = Recordset::CellView();
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        cell.kind = Kind::Integer;
        cell.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        cell.kind = Kind::Double;
        cell.real = sqlite3_value_double(value);
        break;
    case SQLITE_BLOB: {
        cell.kind = Kind::Blob;
        // An empty blob has no bytes to point at; any other must have them.
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
        const int size = sqlite3_value_bytes(value);
        if (!data && size > 0)
            return false;
        cell.bytes = QByteArrayView(data, data ? size : 0);
        break;
    }
    default: {
        cell.kind = Kind::Text;
        // A text, empty or not, always has its bytes; none means they could not be made.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        if (!text)
            return false;
        cell.bytes = QByteArrayView(text, sqlite3_value_bytes(value));
    }
    }
    return true;
}

QString outOfMemoryText() {
    return sqliteResultText(SQLITE_NOMEM);
}

} // namespace

bool readRows(sqlite3* db, sqlite3_stmt* handle, Recordset& rows, QString& error, ReadWatch* watch) {
    const ReadWatch::Reading watched(watch, db, rows);
    const int columns = sqlite3_column_count(handle);
    std::vector<Recordset::CellView> cells(static_cast<size_t>(columns));
    int rc;
    while ((rc = sqlite3_step(handle)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            if (!columnView(handle, c, cells[static_cast<size_t>(c)])) {
                error = outOfMemoryText();
                return false;
            }
        rows.appendRow(cells.data());
    }
    if (rc != SQLITE_DONE) {
        error = sqliteErrorText(db);
        return false;
    }
    return true;
}

QStringList columnNames(sqlite3_stmt* handle) {
    const int columns = sqlite3_column_count(handle);
    QStringList names;
    names.reserve(columns);
    for (int c = 0; c < columns; ++c)
        names << QString::fromUtf8(sqlite3_column_name(handle, c));
    return names;
}

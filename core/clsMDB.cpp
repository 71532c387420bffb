#include "core/clsMDB.h"
#include "core/AppInfo.h"
#include "core/DbError.h"
#include "core/EngineSettings.h"
#include "core/JetFunctions.h"
#include "core/LockWait.h"
#include "core/Messages.h"
#include "core/PrivateFiles.h"
#include "core/ReadAhead.h"
#include "core/ReadWatch.h"
#include "core/Schema.h"
#include "core/SchemaUpgrade.h"
#include "core/Settings.h"
#include "core/ShellUtils.h"
#include "core/SqlStatement.h"
#include "core/SqliteErrorText.h"
#include "core/WaitCursor.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <algorithm>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

const QString SqliteSource = QStringLiteral("SQLite");

// Runs the one statement of a text; firstValue takes the first column of its first row, if any.
bool execute(sqlite3* db, const QString& sql, const QVariantList& params, QString& error, int* firstValue) {
    SqlStatement statement(db, sql);
    if (!statement.ok() || !statement.bind(params)) {
        error = statement.error();
        return false;
    }
    int rc = statement.step();
    if (rc == SQLITE_ROW && firstValue)
        *firstValue = sqlite3_column_int(statement.get(), 0);
    while (rc == SQLITE_ROW)
        rc = statement.step();
    if (rc != SQLITE_DONE) {
        error = statement.error();
        return false;
    }
    return true;
}

// The longest path of a database file the engine opens: its file system's longest path, less the
// "-journal" it appends for the file beside it.
int longestDatabasePath() {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return (vfs ? vfs->mxPathname : 512) - int(sizeof "-journal" - 1);
}

// The reason of a file that the engine cannot open because its path is longer than it takes: the
// user can do nothing about the file but move the program to a shorter folder.
QString pathTooLongText(const QString& path) {
    const qsizetype length = QFileInfo(path).absoluteFilePath().toUtf8().size();
    if (length <= longestDatabasePath())
        return QString();
    return QStringLiteral("数据库文件的路径太长（%1 字节，最多 %2 字节），数据库不能打开。"
                          "请把程序移到路径较短的文件夹中再运行：%3")
        .arg(length)
        .arg(longestDatabasePath())
        .arg(QDir::toNativeSeparators(path));
}

// Whether the database holds no table, view or index yet; false when the file cannot be read.
bool readWhetherEmpty(sqlite3* db, bool& empty) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select count(*) from sqlite_master", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    const bool read = sqlite3_step(statement) == SQLITE_ROW;
    if (read)
        empty = sqlite3_column_int(statement, 0) == 0;
    sqlite3_finalize(statement);
    return read;
}

} // namespace

// The wait for another program's lock: SQLite calls the handler before each retry.
struct clsMDB::BusyWait {
    qint16 timeoutSeconds = 900;
    QElapsedTimer since;
    bool reported = false; // LockWait::waiting was called during the current operation
    // LockWait::waiting runs: it may process events, from inside a step of the connection.
    bool waiting = false;

    static int onBusy(void* self, int retries) {
        auto* wait = static_cast<BusyWait*>(self);
        if (retries == 0)
            wait->since.start();
        const qint64 elapsed = wait->since.elapsed();
        if (wait->timeoutSeconds > 0 && elapsed >= qint64(wait->timeoutSeconds) * 1000)
            return 0;
        wait->reported = true;
        const int waitedMs = int(std::min<qint64>(elapsed, std::numeric_limits<int>::max()));
        const QScopedValueRollback<bool> waiting(wait->waiting, true);
        // Nothing may be thrown through the engine's frames: a failing hook ends the wait.
        try {
            return LockWait::waiting()(waitedMs) ? 1 : 0;
        } catch (...) {
            return 0;
        }
    }
};

namespace {

// Tells LockWait that a wait it was shown is over, when the operation around it ends.
class WaitEnd {
public:
    explicit WaitEnd(bool& reported) : m_reported(reported) {}
    ~WaitEnd() {
        if (std::exchange(m_reported, false))
            LockWait::ended()();
    }
    WaitEnd(const WaitEnd&) = delete;
    WaitEnd& operator=(const WaitEnd&) = delete;

private:
    bool& m_reported;
};

} // namespace

clsMDB::clsMDB() : m_busy(std::make_unique<BusyWait>()) {}

clsMDB::~clsMDB() {
    CloseDatabase();
}

ServiceHook<void(const QString&)>& clsMDB::queryObserver() {
    static ServiceHook<void(const QString&)> hook([](const QString&) {});
    return hook;
}

bool clsMDB::refusedWhileReading(QString& error) const {
    if (m_busy->waiting)
        error = QStringLiteral("数据库正被其他程序使用，请等它释放后再试");
    else if (m_watch && m_watch->anyReporting())
        error = QStringLiteral("数据库正在读取数据，请等读取结束后再试");
    else
        return false;
    return true;
}

std::optional<Recordset> clsMDB::GetRS(const QString& sql, const QVariantList& params) const {
    queryObserver()(sql);
    if (refusedWhileReading(m_lastError))
        return std::nullopt;
    return readQuery(sql, params);
}

std::optional<Recordset> clsMDB::GetRS(const QString& sql, const QVariantList& params,
                                       ReadAhead& ahead) const {
    queryObserver()(sql);
    if (refusedWhileReading(m_lastError))
        return std::nullopt;
    if (ahead.isFor(sql, params)) {
        if (std::optional<Recordset> rows = awaitRows(ahead))
            return rows;
        if (m_watch && m_watch->lastReadCancelled())
            return std::nullopt;
    }
    return readQuery(sql, params);
}

std::optional<Recordset> clsMDB::awaitRows(ReadAhead& ahead) const {
    // Between two looks at the read the watch has its say, as between the steps of a read of its own.
    constexpr int LookEveryMs = 5;
    ReadWatch::Reading watched(m_watch, [&ahead] { return ahead.rowsRead(); });
    while (!ahead.waitFor(LookEveryMs))
        if (!watched.poll()) {
            ahead.stop();
            ahead.waitFor(-1);
            m_lastError = sqliteResultText(SQLITE_INTERRUPT);
            return std::nullopt;
        }
    return ahead.takeRows();
}

std::optional<Recordset> clsMDB::readQuery(const QString& sql, const QVariantList& params) const {
    WaitEnd waitEnd(m_busy->reported);
    SqlStatement statement(m_db, sql);
    if (!statement.ok() || !statement.bind(params)) {
        m_lastError = statement.error();
        return std::nullopt;
    }
    sqlite3_stmt* handle = statement.get();
    Recordset rows(columnNames(handle));
    if (!readRows(m_db, handle, rows, m_lastError, m_watch))
        return std::nullopt;
    return rows;
}

QList<Recordset> clsMDB::ExecuteResults(const QString& sql) const {
    if (QString busy; refusedWhileReading(busy))
        throw DbError(busy, SqliteSource);
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有打开"), SqliteSource);
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* const end = tail + text.size();
    QList<Recordset> results;
    while (tail && tail < end) {
        sqlite3_stmt* handle = nullptr;
        const char* rest = nullptr;
        if (sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &handle, &rest) != SQLITE_OK)
            throw DbError(sqliteErrorText(m_db), SqliteSource);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(handle, sqlite3_finalize);
        if (!rest || rest <= tail)
            tail = end;
        else
            tail = rest;
        if (!handle)
            continue; // blanks, a comment or a lone semicolon
        Recordset rows(columnNames(handle));
        QString error;
        if (!readRows(m_db, handle, rows, error, m_watch)) {
            if (m_watch && m_watch->lastReadCancelled())
                throw ReadCancelled();
            throw DbError(error, SqliteSource);
        }
        results.append(std::move(rows));
    }
    if (results.isEmpty())
        throw DbError(QStringLiteral("空的 SQL 语句"), SqliteSource);
    return results;
}

std::optional<Recordset> clsMDB::GetRS(const QString& sql, int, int, const QVariantList& params) const {
    return GetRS(sql, params);
}

bool clsMDB::ExecSQL(const QString& sql, const QVariantList& params) const {
    WaitEnd waitEnd(m_busy->reported);
    QString error;
    if (!refusedWhileReading(error) && execute(m_db, sql, params, error, nullptr))
        return true;
    m_lastError = error;
    // The reason, its source and the statement each on a line of their own, so that the box can wrap
    // them apart.
    Messages::show(error + QLatin1Char('\n') + SqliteSource + QStringLiteral("\nsql:") + sql,
                   MsgIcon::Critical, MsgButtons::OK, QStringLiteral("错误提示"));
    return false;
}

int clsMDB::ExecSQLRetInt(const QString& sql, const QVariantList& params) const {
    WaitEnd waitEnd(m_busy->reported);
    QString error;
    int value = 0;
    if (!refusedWhileReading(error) && execute(m_db, sql, params, error, &value))
        return value;
    m_lastError = error;
    Messages::show(error, MsgIcon::Critical, MsgButtons::OK, QStringLiteral("错误信息"));
    return -99;
}

Recordset clsMDB::Query(const QString& sql, const QVariantList& params) const {
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有打开"), SqliteSource);
    std::optional<Recordset> rs = GetRS(sql, params);
    if (!rs && m_watch && m_watch->lastReadCancelled())
        throw ReadCancelled();
    if (!rs)
        throw DbError(lastError(), SqliteSource);
    return std::move(*rs);
}

void clsMDB::Execute(const QString& sql, const QVariantList& params) const {
    QString error;
    if (refusedWhileReading(error))
        throw DbError(error, SqliteSource);
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有打开"), SqliteSource);
    if (!execute(m_db, sql, params, error, nullptr))
        throw DbError(error, SqliteSource);
}

void clsMDB::run(const char* sql, const QString& source) {
    if (QString busy; refusedWhileReading(busy))
        throw DbError(busy, source);
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有打开"), source);
    WaitEnd waitEnd(m_busy->reported);
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_lastError = sqliteErrorText(m_db);
        throw DbError(m_lastError, source);
    }
}

void clsMDB::BeginTrans() {
    run("BEGIN", SqliteSource);
}
void clsMDB::CommitTrans() {
    run("COMMIT", SqliteSource);
}
void clsMDB::RollbackTrans() {
    run("ROLLBACK", SqliteSource);
}

bool clsMDB::readSettings(QString& errorText) {
    const QString& section = AppInfo::ConfigSection;
    m_serverName = Settings::GetSetting(section, QStringLiteral("DB_Server"));
    m_databaseName = Settings::GetSetting(section, QStringLiteral("DB_DatabaseName"));
    m_userName = Settings::GetSetting(section, QStringLiteral("DB_UserName"));
    m_password = Settings::GetSetting(section, QStringLiteral("DB_Pass"));
    const auto number = [&](const char* key, const char* fallback, qint16& target) {
        const auto value = Settings::toInt16(Settings::leadingNumber(
            Settings::GetSetting(section, QLatin1String(key), QLatin1String(fallback))));
        if (value)
            target = *value;
        return value.has_value();
    };
    if (number("DB_CursorType", "3", m_cursorLocation) && number("DB_TimeOut", "900", m_commandTimeout) &&
        number("DB_CacheSize", "10", m_cacheSize))
        return true;
    errorText = QStringLiteral("溢出");
    return false;
}

void clsMDB::openFile(const QString& path, qint16 commandTimeout, OpenMode mode) {
    CloseDatabase();
    const bool create = mode == OpenMode::CreateFromSchema;
    const bool isNew = !QFileInfo::exists(path);
    if (isNew && !create)
        throw DbError(QStringLiteral("数据库文件“%1”不存在").arg(QDir::toNativeSeparators(path)),
                      SqliteSource);
    // A new database is its owner's alone (its journals follow its mode): no other account of the
    // machine reads the customers or the password digests. A failure shows in the opening below.
    if (isNew && create)
        PrivateFiles::createFile(path);
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QDir::toNativeSeparators(path).toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString description = (rc & 0xFF) == SQLITE_CANTOPEN ? pathTooLongText(path) : QString();
        if (description.isEmpty())
            description = db ? sqliteErrorText(db) : sqliteResultText(rc);
        sqlite3_close_v2(db);
        throw DbError(description, SqliteSource);
    }
    // While another program holds the file locked, wait up to the time-out (no limit at 0 or less).
    m_busy->timeoutSeconds = commandTimeout;
    m_busy->reported = false;
    sqlite3_busy_handler(db, &BusyWait::onBusy, m_busy.get());
    WaitEnd waitEnd(m_busy->reported);
    QString error;
    // SQLite reads the file lazily; a file that is no database must fail here, with the engine's text.
    // A database without any table (a new file, or one whose making was cut short) gets the schema at
    // start-up, and any later opening reports it; one made by an earlier version of the program gets
    // what the schema added since.
    bool empty = false;
    if (!registerJetFunctions(db) || !readWhetherEmpty(db, empty))
        error = sqliteErrorText(db);
    else if (empty && create)
        installSchema(db, error);
    else if (empty)
        error = QStringLiteral("数据库文件“%1”中没有任何数据表").arg(QDir::toNativeSeparators(path));
    else
        upgradeSchema(db, error);
    if (!error.isEmpty()) {
        sqlite3_close_v2(db);
        if (isNew)
            QFile::remove(path);
        throw DbError(error, SqliteSource);
    }
    EngineSettings::apply(db);
    m_db = db;
}

bool clsMDB::OpenDatabase(QString& errorText, OpenMode mode) {
    errorText.clear();
    if (refusedWhileReading(errorText))
        return false;
    // Without the flag nothing is read or opened, and the text stays empty: the start-up then says
    // "系统连接数据库失败！" and shows the configuration dialog.
    if (!IsDbConfigured())
        return false;
    if (!readSettings(errorText))
        return false;
    try {
        WaitCursor hourglass;
        openFile(AppInfo::databaseFile(), m_commandTimeout, mode);
        return true;
    } catch (const DbError& error) {
        errorText = error.description();
        return false;
    }
}

void clsMDB::CloseDatabase() {
    // Closed from inside its own read, the connection would be gone under the engine's feet: it stays
    // open, and the read ends as it would have.
    if (QString busy; refusedWhileReading(busy))
        return;
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void clsMDB::ReleaseCache() const {
    if (QString busy; m_db && !refusedWhileReading(busy))
        sqlite3_db_release_memory(m_db);
}

QString clsMDB::GetSysDate() const {
    const auto rs = GetRS(QStringLiteral(" SELECT getdate() "));
    if (!rs || rs->Eof())
        return QString();
    return rs->Fields(0).toString();
}

void clsMDB::ConnectDatabase(const QString& server, const QString&, const QString& user, const QString&,
                             qint16 commandTimeout) {
    if (QString busy; refusedWhileReading(busy))
        throw DbError(busy, QStringLiteral("函数（ConnectDatabase）中："));
    try {
        openFile(QDir(AppInfo::programFolder()).filePath(QStringLiteral("CRM.sqlite")), commandTimeout,
                 OpenMode::ExistingFile);
    } catch (const DbError& error) {
        throw DbError(error.description(), QStringLiteral("函数（ConnectDatabase）中："));
    }
    m_cursorLocation = 3;
    m_commandTimeout = commandTimeout;
    m_serverName = server;
    m_userName = user;
}

qint64 clsMDB::RecordsAffected() const {
    return m_db ? sqlite3_changes64(m_db) : 0;
}

qint64 clsMDB::LastInsertID() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

QString clsMDB::lastError() const {
    if (!m_lastError.isEmpty())
        return m_lastError;
    return m_db ? sqliteErrorText(m_db) : QString();
}

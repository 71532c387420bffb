/*
 * Keeps a stack of watches per clsMDB: each constructor puts itself in db.m_watch and remembers
 * the one before in m_outer, and the destructor puts that one back, so watches must end in the
 * reverse order of their making. A Reading brackets one read: it restarts the clock and the
 * per-read flags, installs onProgress between the engine's steps, and when it ends adds the read's
 * rows to m_rowsBefore and calls `ended` if `progress` was called.
 */
#include "core/ReadWatch.h"
#include "core/Recordset.h"
#include "core/clsMDB.h"

#include <QScopedValueRollback>
#include <sqlite3.h>

ReadWatch::ReadWatch(const clsMDB& db, Progress progress, std::function<void()> ended, int everyMs)
    : m_db(db), m_outer(db.m_watch), m_progress(std::move(progress)), m_ended(std::move(ended)),
      m_everyMs(everyMs) {
    m_db.m_watch = this;
}

ReadWatch::~ReadWatch() {
    m_db.m_watch = m_outer;
}

bool ReadWatch::anyReporting() const {
    for (const ReadWatch* watch = this; watch; watch = watch->m_outer)
        if (watch->m_reporting)
            return true;
    return false;
}

// Finished reads plus the current one: two reads of 1000 rows ended and 300 rows into a third give
// 2300.
qint64 ReadWatch::rowsRead() const {
    return m_rowsBefore + (m_currentRows ? m_currentRows() : 0);
}

int ReadWatch::onProgress(void* self) {
    auto* watch = static_cast<ReadWatch*>(self);
    // Most calls end here: with everyMs 25, nothing is reported before 25 ms of a read.
    if (watch->m_clock.elapsed() < watch->m_nextReportMs)
        return 0;
    return watch->report() ? 0 : 1;
}

bool ReadWatch::report() {
    const QScopedValueRollback<bool> reporting(m_reporting, true);
    m_reported = true;
    // Nothing may be thrown through the engine's frames: a failing watcher stops the read, which then
    // fails as interrupted, not as cancelled by the user.
    bool goOn = false;
    try {
        goOn = m_progress(rowsRead());
    } catch (...) {
        return false;
    }
    if (!goOn)
        m_cancelled = m_lastReadCancelled = true;
    // Counted from when `progress` returned, so time spent in it does not bring the next report at
    // once.
    m_nextReportMs = m_clock.elapsed() + m_everyMs;
    return goOn;
}

ReadWatch::Reading::Reading(ReadWatch* watch, sqlite3* db, const Recordset& rows)
    : m_watch(db ? watch : nullptr), m_db(db) {
    if (!m_watch)
        return;
    begin([&rows] { return rows.RecordCount(); });
    sqlite3_progress_handler(m_db, StepsPerCheck, &ReadWatch::onProgress, m_watch);
}

ReadWatch::Reading::Reading(ReadWatch* watch, std::function<qint64()> rowsRead)
    : m_watch(watch), m_db(nullptr) {
    if (m_watch)
        begin(std::move(rowsRead));
}

void ReadWatch::Reading::begin(std::function<qint64()> rowsRead) {
    m_watch->m_currentRows = std::move(rowsRead);
    m_watch->m_reported = false;
    m_watch->m_lastReadCancelled = false;
    m_watch->m_nextReportMs = m_watch->m_everyMs;
    m_watch->m_clock.start();
}

bool ReadWatch::Reading::poll() {
    return !m_watch || onProgress(m_watch) == 0;
}

ReadWatch::Reading::~Reading() {
    if (!m_watch)
        return;
    if (m_db)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    // Done before m_currentRows is cleared, since rowsRead() still needs it.
    m_watch->m_rowsBefore = m_watch->rowsRead();
    m_watch->m_currentRows = nullptr;
    if (!m_watch->m_reported || !m_watch->m_ended)
        return;
    try {
        m_watch->m_ended();
    } catch (...) {
        // The read's own outcome is what its caller hears of.
    }
}

ReadCancelled::ReadCancelled() : DbError(QStringLiteral("数据读取已取消"), QStringLiteral("SQLite")) {}

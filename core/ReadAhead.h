#pragma once
#include "core/ProgramEnd.h"
#include "core/Recordset.h"
#include "core/ServiceHook.h"

#include <QString>
#include <QVariantList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;

// A list's first read, begun on a thread and a connection of its own as soon as it is known what the
// list will read: the rows are on their way while the window that shows them is made and painted (the
// reminder list, right after the login). The window's own read takes them through clsMDB::GetRS when
// they are rows of its very statement and values, waiting for the rest as for a read of its own (its
// progress dialog, its 取消). Nothing here waits for another program's lock, writes or shows anything:
// when this read fails, the window reads the rows itself, with its usual waits and messages.
class ReadAhead {
public:
    ReadAhead(const QString& databaseFile, const QString& sql, const QVariantList& params);
    // A read still running is stopped, and its thread waited for.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    bool isFor(const QString& sql, const QVariantList& params) const;
    // Waits up to `ms` (without end when negative) for the read to end; whether it has.
    bool waitFor(int ms);
    // The rows read so far, counted every few thousand steps of the engine.
    qint64 rowsRead() const { return m_rowsRead.load(std::memory_order_relaxed); }
    // The read stops at its next step and ends without rows.
    void stop() { m_stop.store(true); }
    // Once the read has ended: its rows, or nothing when it failed or was stopped. The rows go to the
    // first that asks.
    std::optional<Recordset> takeRows();
    // Told the statement of a read ahead each time its rows are taken: tests check with it that a
    // window took the rows read ahead for it, and the timing trace, when it is on, writes when.
    static ServiceHook<void(const QString& sql)>& rowsTaken();

private:
    void stopAndWait();
    static int onProgress(void* self);
    void read();
    std::optional<Recordset> readOn(sqlite3* db);

    const QString m_file;
    const QString m_sql;
    const QVariantList m_params;
    std::atomic<qint64> m_rowsRead{0};
    std::atomic<bool> m_stop{false};
    const Recordset* m_reading = nullptr; // the rows being read; the reading thread's alone
    std::mutex m_mutex;
    std::condition_variable m_end;
    bool m_ended = false;
    std::optional<Recordset> m_rows;
    // A program that ends while the read runs stops it first: the thread does not read on while the
    // process takes its objects down.
    const ProgramEnd::StopBeforeEnd m_stopBeforeEnd{[this] { stopAndWait(); }};
    std::thread m_thread; // last: it starts once the rest is made
};

// links: crm_admin
// The backup dialog's copy of a database of 100,000 customers held open as the program holds it: the
// stepped online backup with its progress and check, next to a bare sqlite3_backup_step(db, -1) into a
// file in the same run, and the integrity check alone. Prints the times and the ratio. Then the same
// database grown with 80 MB of attachments, copied while another connection saves visits without
// pause, as a second program does: the time the copy takes and the visits saved meanwhile; the copy
// must end while the writer writes and visits be saved meanwhile, its progress never go back and the
// copy pass its check. A writer that saves nothing (its file not opened, a write failing for another
// reason than a lock, which ends it at once) is a limit missed, not a wait without end.
// Options: --customers N (100,000), --writer-file FILE (the file the writer saves into; the database
// by default).
#include "admin/DatabaseBackup.h"
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
#include "tests/fixtures/SampleData.h"
#include "tests/fixtures/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double bareBackup(sqlite3* source, const QString& file) {
    QFile::remove(file);
    const auto start = Clock::now();
    sqlite3* copy = nullptr;
    sqlite3_open(file.toUtf8().constData(), &copy);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    sqlite3_close(copy);
    return rc == SQLITE_DONE ? msSince(start) : -1;
}

// Saves visits on a connection of its own, one transaction each, until stopped, `limit` has passed or
// a write fails for another reason than a lock. Once it has stopped (stop() joined it, or ended() says
// so), failure() says why it saved none or gave up.
class VisitWriter {
public:
    VisitWriter(const QString& file, std::chrono::seconds limit)
        : m_thread([this, file, limit] { run(file, limit); }) {}
    ~VisitWriter() { stop(); }

    int saved() const { return m_saved; }
    bool gaveUp() const { return m_gaveUp; }
    bool ended() const { return m_ended; }
    void stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // What went wrong, read after stop(): the file not opened, the error it stopped at, or the writes
    // that failed on a lock and the last reason.
    std::string failure() const {
        if (!m_openError.empty())
            return "its file could not be opened: " + m_openError;
        if (m_stoppedAtError)
            return "it stopped at an error that lasts: " + m_lastError;
        if (m_failed > 0)
            return std::to_string(m_failed) + " writes failed, the last with: " + m_lastError;
        return {};
    }

private:
    void run(const QString& file, std::chrono::seconds limit) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            m_openError = file.toStdString() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
            sqlite3_close(db);
            m_ended = true;
            return;
        }
        sqlite3_busy_timeout(db, 10000);
        const auto deadline = Clock::now() + limit;
        const char* visit =
            "begin immediate; insert into customer_access_records (ciid,acess_type,address,"
            "acess_date,linkman,linktel,duty,acess_content,results) values (1,22,'成都市人民南"
            "路1号','2026-12-11','王经理','13800000000',3,'介绍新产品，约定下周再谈价格',"
            "'有意向'); commit;";
        while (!m_stop) {
            if (Clock::now() > deadline) {
                m_gaveUp = true;
                break;
            }
            const int rc = sqlite3_exec(db, visit, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) {
                ++m_saved;
                continue;
            }
            ++m_failed;
            m_lastError = sqlite3_errmsg(db);
            sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
            // A lock held by the copy passes; any other error (a read-only file, a file that is no
            // database, a full disk) would fail every further visit the same way.
            if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) {
                m_stoppedAtError = true;
                break;
            }
        }
        sqlite3_close(db);
        m_ended = true;
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_gaveUp{false};
    std::atomic<bool> m_ended{false};
    std::atomic<int> m_saved{0};
    // Written by the writer's thread only, read once it has been joined.
    int m_failed = 0;
    bool m_stoppedAtError = false;
    std::string m_openError;
    std::string m_lastError;
    std::thread m_thread;
};

// The stepped backup, the bare one and the check, five times in turn, then the dialog's whole copy.
void backupFigures(clsMDB& db, const QString& folder, bench::Limits& limits) {
    const QString target = QDir(folder).filePath("crm_db.sqlite");
    const QString steppedTarget = QDir(folder).filePath("stepped.sqlite");
    const QString bareTarget = QDir(folder).filePath("bare.sqlite");
    constexpr double None = std::numeric_limits<double>::infinity(); // no figure until a round ran
    double stepped = None, bare = None, check = None, whole = None;
    int progressCalls = 0;
    try {
        for (int round = 0; round < 5; ++round) {
            QFile::remove(steppedTarget);
            QFile(steppedTarget).open(QIODevice::WriteOnly);
            progressCalls = 0;
            auto start = Clock::now();
            DatabaseBackup::backupInto(db.Connection(), steppedTarget, [&](int) { ++progressCalls; });
            stepped = std::min(stepped, msSince(start));

            const double bareMs = bareBackup(db.Connection(), bareTarget);
            if (bareMs < 0) {
                limits.fail("bare sqlite3_backup_step(db, -1)", "the bare backup failed");
                return;
            }
            bare = std::min(bare, bareMs);

            start = Clock::now();
            const QString verdict = DatabaseBackup::integrityCheck(steppedTarget);
            if (verdict != QLatin1String("ok")) {
                limits.holds("integrity check of the stepped copy", false, verdict.toStdString());
                return;
            }
            check = std::min(check, msSince(start));

            start = Clock::now();
            DatabaseBackup::copy(db.Connection(), target, [](int) {});
            whole = std::min(whole, msSince(start));
        }
    } catch (const std::exception& error) {
        limits.fail("backup of the database", error.what());
        return;
    }
    std::printf("stepped backup (best of 5, %d progress calls):   %7.1f ms\n", progressCalls, stepped);
    std::printf("bare sqlite3_backup_step(db, -1) (best of 5):     %7.1f ms\n", bare);
    std::printf("integrity check of the copy (best of 5):          %7.1f ms\n", check);
    std::printf("the dialog's whole copy: backup, check, replace:  %7.1f ms\n", whole);
    limits.atMost("stepped backup / bare sqlite3_backup_step", bench::Figure(stepped) / bench::Figure(bare),
                  1.5);
    limits.atMost("stepped backup", bench::Figure(stepped), 200, " ms");
}

// The dialog's whole copy while a second program saves visits without pause.
void copyUnderWrites(clsMDB& db, const QString& writerFile, const QString& target, bench::Limits& limits) {
    const auto limit = std::chrono::seconds(60);
    // The copy starts once the writer is under way; a writer that saves nothing for this long is broken.
    const auto waitLimit = std::chrono::seconds(30);
    constexpr int FirstVisits = 20;
    VisitWriter writer(writerFile, limit);
    const auto waitStart = Clock::now();
    while (writer.saved() < FirstVisits && !writer.ended() && Clock::now() - waitStart < waitLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (writer.saved() < FirstVisits) {
        writer.stop();
        const std::string why = writer.failure();
        limits.fail("the writer saved " + std::to_string(FirstVisits) + " visits before the copy",
                    std::to_string(writer.saved()) + " saved in " +
                        std::to_string(static_cast<int>(msSince(waitStart) / 1000)) + " s" +
                        (why.empty() ? std::string() : "; " + why));
        return;
    }
    const int before = writer.saved();
    int backwards = 0, last = 0, reports = 0;
    const auto start = Clock::now();
    try {
        DatabaseBackup::copy(db.Connection(), target, [&](int percent) {
            backwards += percent < last;
            last = percent;
            ++reports;
        });
    } catch (const std::exception& error) {
        limits.fail("whole copy while visits are saved", error.what());
        return;
    }
    const double busy = msSince(start);
    const int during = writer.saved() - before;
    const bool writing = !writer.ended();
    writer.stop();
    std::printf("whole copy while visits are saved:                %7.1f ms  (%d visits saved meanwhile, "
                "%.0f a second)\n",
                busy, during, during / (busy / 1000.0));
    const std::string failure = writer.failure();
    if (!failure.empty())
        std::printf("the writer meanwhile: %s\n", failure.c_str());
    limits.holds("whole copy ended while the writer wrote", writing,
                 writing           ? std::string()
                 : writer.gaveUp() ? "the writer gave up first, after " + std::to_string(limit.count()) + " s"
                                   : "the writer stopped first: " + failure);
    limits.holds("visits saved while the copy ran", during > 0, std::to_string(during) + " saved");
    // A copy that reported no progress did not show that its bar never went back.
    limits.atMost(
        "times the progress bar went back during that copy",
        reports > 0 ? bench::Figure(backwards) : bench::Figure::missing("the copy reported no progress"), 0);
    const QString verdict = DatabaseBackup::integrityCheck(target);
    limits.holds("integrity check of that copy", verdict == QLatin1String("ok"), verdict.toStdString());
}

} // namespace

int main(int argc, char** argv) {
    bench::Arguments arguments(QStringLiteral(
        "The backup dialog's copy of a database, alone and while a second program saves visits."));
    arguments
        .addNumber(QStringLiteral("customers"), QStringLiteral("customers in the database"), 100000, 1,
                   10000000)
        .addText(
            QStringLiteral("writer-file"),
            QStringLiteral("the file the second program saves its visits in (by default the database that is "
                           "copied)"),
            QStringLiteral("file"));
    return bench::run<QCoreApplication>(argc, argv, arguments, [&](bench::Limits& limits) {
        const int customers = arguments.number(QStringLiteral("customers"));
        const QString writerFile = arguments.text(QStringLiteral("writer-file"));
        TestDatabase t;
        if (!SampleData::fillCustomers(t.db(), customers)) {
            limits.fail("the sample database filled", t.db().lastError().toStdString());
            return;
        }
        std::printf("database of %d customers: %.1f MB\n", customers, QFile(t.file()).size() / 1048576.0);
        const TemporaryFolder folder;
        backupFigures(t.db(), folder.path(), limits);

        // Attachments of 400 KB take the file to about 100 MB.
        if (!t.db().ExecSQL(
                QStringLiteral("insert into customer_info_file (ciid, filename, content) with recursive "
                               "n(i) as (select 1 union all select i + 1 from n where i < 200) select "
                               "i, 'scan' || i || '.pdf', randomblob(400000) from n"))) {
            limits.fail("the attachments added", t.db().lastError().toStdString());
            return;
        }
        std::printf("database with attachments: %.1f MB\n", QFile(t.file()).size() / 1048576.0);
        copyUnderWrites(t.db(), writerFile.isEmpty() ? t.file() : writerFile,
                        QDir(folder.path()).filePath("crm_db.sqlite"), limits);
    });
}

// Watching a read while it runs: the rows read so far, from before the first row of a large sort to
// the last; stopping it, which fails it as cancelled and apart from real failures; and the connection
// left alone while a watcher or the wait for a lock runs inside one of its steps.
#include "core/ReadWatch.h"
#include "core/LockWait.h"
#include "core/clsMDB.h"
#include "tests/fixtures/DatabaseLockHolder.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TestDatabase.h"

#include <QStringList>
#include <QThread>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int LongRows = 200000;

// `rows` generated rows ordered by a text: the engine sorts them all before it gives the first.
QString sortedNumbers(int rows) {
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n limit %1) "
                          "select i, 'row ' || i as name from n order by name desc")
        .arg(rows);
}

const QString BusyText = QStringLiteral("数据库正在读取数据，请等读取结束后再试");

} // namespace

TEST(ReadWatch, ReportsTheRowsReadSoFarFromBeforeTheFirstRowToTheLast) {
    TestDatabase t;
    QList<qint64> reports;
    int ended = 0;
    ReadWatch watch(
        t.db(),
        [&](qint64 rows) {
            reports << rows;
            return true;
        },
        [&] { ++ended; }, 0);
    const std::optional<Recordset> rs = t.db().GetRS(sortedNumbers(LongRows));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), LongRows);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first(), 0) << "the sort before the first row is watched too";
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GT(reports.last(), LongRows / 2);
    EXPECT_LE(reports.last(), LongRows);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(watch.cancelled());

    // The results of a text of several statements count on from the rows before them.
    reports.clear();
    const QList<Recordset> results =
        t.db().ExecuteResults(sortedNumbers(LongRows) + QLatin1Char(';') + sortedNumbers(LongRows));
    ASSERT_EQ(results.size(), 2);
    EXPECT_GT(reports.last(), 2 * LongRows + LongRows / 2);
    EXPECT_EQ(ended, 3);
}

TEST(ReadWatch, AReadThatEndsQuicklyHearsNothing) {
    TestDatabase t;
    int reports = 0, ended = 0;
    ReadWatch watch(
        t.db(),
        [&](qint64) {
            ++reports;
            return false;
        },
        [&] { ++ended; }, 0);
    const std::optional<Recordset> rs = t.db().GetRS(QStringLiteral("select name from manage_module"));
    ASSERT_TRUE(rs);
    EXPECT_GT(rs->RecordCount(), 0);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(ended, 0);
}

// A stopped read fails as cancelled, whichever member read it; a real failure under the same watch
// stays a failure; the connection goes on reading afterwards.
TEST(ReadWatch, AStoppedReadFailsAsCancelledApartFromRealFailures) {
    TestDatabase t;
    clsMDB& db = t.db();
    struct Case {
        const char* member;
        std::function<bool()> readFailedAsCancelled;
    };
    const QString sql = sortedNumbers(LongRows);
    const QList<Case> cases = {
        {"GetRS", [&] { return !db.GetRS(sql); }},
        {"Query",
         [&] {
             try {
                 db.Query(sql);
             } catch (const ReadCancelled&) {
                 return true;
             }
             return false;
         }},
        {"ExecuteResults",
         [&] {
             try {
                 db.ExecuteResults(sql);
             } catch (const ReadCancelled&) {
                 return true;
             }
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        int reports = 0;
        ReadWatch watch(
            db, [&](qint64) { return ++reports < 3; }, {}, 0);
        EXPECT_TRUE(c.readFailedAsCancelled());
        EXPECT_EQ(reports, 3);
        EXPECT_TRUE(watch.cancelled());
        EXPECT_TRUE(watch.lastReadCancelled());
        const std::optional<Recordset> after = db.GetRS(QStringLiteral("select count(*) from manage_module"));
        ASSERT_TRUE(after) << db.lastError().toStdString();
        EXPECT_FALSE(watch.lastReadCancelled());
    }

    ReadWatch watch(
        db, [](qint64) { return true; }, {}, 0);
    try {
        db.ExecuteResults(sql + QStringLiteral("; select * from no_such_table"));
        ADD_FAILURE() << "the second statement fails";
    } catch (const ReadCancelled&) {
        ADD_FAILURE() << "a failure is no cancel";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("no_such_table")))
            << error.description().toStdString();
    }
    EXPECT_FALSE(watch.cancelled());
}

namespace {

// The situations in which the connection calls out from inside one of its steps, where what is called
// may process events that reach any window: whatever they ask of the connection then fails, with the
// reason that `busy` tells, and the operation that called out goes on to its end.
struct InsideAStep {
    const char* situation;
    QString busy;
    // Runs an operation through `db` that calls `inside` once from inside a step; whether it ran to its
    // end.
    std::function<bool(TestDatabase&, const std::function<void()>& inside)> run;
};

bool readWatched(TestDatabase& t, const std::function<void()>& inside) {
    bool called = false;
    ReadWatch watch(
        t.db(),
        [&](qint64) {
            if (!std::exchange(called, true))
                inside();
            return true;
        },
        {}, 0);
    const std::optional<Recordset> rs = t.db().GetRS(sortedNumbers(20000));
    EXPECT_TRUE(called);
    EXPECT_TRUE(rs) << t.db().lastError().toStdString();
    return rs && rs->RecordCount() == 20000;
}

const QList<InsideAStep> insideAStep = {
    {"a watch reports", BusyText, readWatched},
    // A window that the events reach watches the same object for a read of its own.
    {"a second watch is made while the first reports", BusyText,
     [](TestDatabase& t, const std::function<void()>& inside) {
         return readWatched(t, [&] {
             ReadWatch second(
                 t.db(), [](qint64) { return true; }, {}, 0);
             inside();
         });
     }},
    // Another program holds the file while a statement would write, and the wait for it processes
    // events between its retries; the other program lets go once they have been processed.
    {"the wait for another program's lock", QStringLiteral("数据库正被其他程序使用，请等它释放后再试"),
     [](TestDatabase& t, const std::function<void()>& inside) {
         DatabaseLockHolder other(t.file());
         EXPECT_TRUE(other.locked());
         bool called = false;
         const ScopedHook<bool(int)> wait(LockWait::waiting(), [&](int) {
             if (!std::exchange(called, true)) {
                 inside();
                 other.release();
             }
             QThread::msleep(10);
             return true;
         });
         const bool written = t.db().ExecSQL(QStringLiteral("update manage_module set name = name"));
         EXPECT_TRUE(called) << "the statement waited for the lock";
         return written;
     }},
};

} // namespace

TEST(ReadWatch, InsideAStepTheConnectionIsLeftAlone) {
    TestDatabase t;
    clsMDB& db = t.db();
    MessageRecorder messages;
    for (const InsideAStep& inside : insideAStep) {
        SCOPED_TRACE(inside.situation);
        const auto throwsBusy = [&](const std::function<void()>& use) {
            try {
                use();
            } catch (const DbError& error) {
                return error.description() == inside.busy;
            }
            return false;
        };
        struct Case {
            const char* member;
            std::function<bool()> refused;
        };
        const QList<Case> cases = {
            {"GetRS", [&] { return !db.GetRS(QStringLiteral("select 1")) && db.lastError() == inside.busy; }},
            {"Query", [&] { return throwsBusy([&] { db.Query(QStringLiteral("select 1")); }); }},
            {"ExecuteResults",
             [&] { return throwsBusy([&] { db.ExecuteResults(QStringLiteral("select 1")); }); }},
            {"Execute",
             [&] { return throwsBusy([&] { db.Execute(QStringLiteral("delete from manage_module")); }); }},
            {"ExecSQL",
             [&] {
                 return !db.ExecSQL(QStringLiteral("delete from manage_module")) && !messages.empty() &&
                        messages.last().text.startsWith(inside.busy);
             }},
            {"ExecSQLRetInt", [&] { return db.ExecSQLRetInt(QStringLiteral("select 7")) == -99; }},
            {"BeginTrans", [&] { return throwsBusy([&] { db.BeginTrans(); }); }},
            {"OpenDatabase",
             [&] {
                 QString error;
                 return !db.OpenDatabase(error) && error == inside.busy;
             }},
            {"CloseDatabase",
             [&] {
                 sqlite3* before = db.Connection();
                 db.CloseDatabase();
                 return before && db.Connection() == before;
             }},
        };
        const int modules = db.GetRS(QStringLiteral("select * from manage_module"))->RecordCount();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.member);
            std::optional<bool> refused;
            EXPECT_TRUE(inside.run(t, [&] { refused = c.refused(); }));
            ASSERT_TRUE(refused.has_value());
            EXPECT_TRUE(*refused);
        }
        // Out of the step, the connection is used as ever; nothing was written meanwhile.
        EXPECT_EQ(db.GetRS(QStringLiteral("select * from manage_module"))->RecordCount(), modules);
        EXPECT_EQ(db.ExecSQLRetInt(QStringLiteral("select 7")), 7);
    }
}

// A watch made while another reports leaves the first read its own: the user's 取消 still stops it.
TEST(ReadWatch, ASecondWatchLeavesTheFirstReadItsCancel) {
    TestDatabase t;
    int reports = 0;
    ReadWatch first(
        t.db(),
        [&](qint64) {
            if (++reports == 1) {
                ReadWatch second(
                    t.db(), [](qint64) { return true; }, {}, 0);
                EXPECT_FALSE(t.db().GetRS(sortedNumbers(20000))) << "the second read is refused";
            }
            return reports < 3;
        },
        {}, 0);
    EXPECT_FALSE(t.db().GetRS(sortedNumbers(LongRows)));
    EXPECT_EQ(reports, 3);
    EXPECT_TRUE(first.lastReadCancelled());
}

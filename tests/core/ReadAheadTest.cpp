// A read begun ahead on a thread of its own: the connection's read of the very same statement takes its
// rows, any other read ignores it, a watch still stops it, and a read ahead that fails or is never
// claimed costs the connection nothing but the read it does itself.
#include "core/ReadAhead.h"
#include "core/ProgramEnd.h"
#include "core/ReadWatch.h"
#include "core/clsMDB.h"
#include "tests/fixtures/TestDatabase.h"

#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Many rows ordered by a text: the engine sorts them all before it gives the first.
QString sortedNumbers(int rows) {
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n limit %1) "
                          "select i, 'row ' || i as name from n order by name desc")
        .arg(rows);
}

// A statement that reads for minutes unless it is stopped.
const QString EndlessRead = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n) "
                                           "select count(*) from n where i < 0");

QStringList rowsOf(const Recordset& rs) {
    QStringList rows;
    for (int row = 0; row < rs.RecordCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < rs.FieldCount(); ++column)
            fields << rs.Value(row, column).toString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList rowsOf(const std::optional<Recordset>& rs) {
    return rs ? rowsOf(*rs) : QStringList{QStringLiteral("(no rows)")};
}

} // namespace

// Whether the read ahead is for the statement asked or for another, whether it read its file or could
// not: the connection answers the rows of the statement asked.
TEST(ReadAhead, TheConnectionAnswersTheRowsOfTheStatementItIsAsked) {
    TestDatabase t;
    clsMDB& db = t.db();
    const QString sql = QStringLiteral("select name, 1 + ? from manage_module where name <> ? order by name");
    const QVariantList params{41, QStringLiteral("无此模块")};
    const QStringList expected = rowsOf(db.GetRS(sql, params));
    ASSERT_GT(expected.size(), 1);

    struct Case {
        const char* ahead;
        QString file;
        QString sql;
        QVariantList params;
    };
    const QList<Case> cases = {
        {"of the same statement and values", t.file(), sql, params},
        {"of another statement", t.file(), QStringLiteral("select 1"), {}},
        {"of the same statement with other values", t.file(), sql, {1, QStringLiteral("x")}},
        {"of a file that is not there", t.folder() + QStringLiteral("/无此文件.sqlite"), sql, params},
        {"of a statement that fails", t.file(),
         QString(sql).replace(QStringLiteral("name <>"), QStringLiteral("nom <>")), params},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ahead);
        ReadAhead ahead(c.file, c.sql, c.params);
        EXPECT_EQ(rowsOf(db.GetRS(sql, params, ahead)), expected) << db.lastError().toStdString();
    }
}

TEST(ReadAhead, ItsRowsGoToTheFirstReadThatAsksAndNoOther) {
    TestDatabase t;
    clsMDB& db = t.db();
    const QString sql = sortedNumbers(50000);
    QStringList taken;
    const ScopedHook<void(const QString&)> takes(ReadAhead::rowsTaken(),
                                                 [&](const QString& read) { taken << read; });
    ReadAhead ahead(t.file(), sql, {});
    const std::optional<Recordset> first = db.GetRS(sql, {}, ahead);
    ASSERT_TRUE(first) << db.lastError().toStdString();
    EXPECT_EQ(first->RecordCount(), 50000);
    EXPECT_EQ(taken, QStringList{sql}) << "the read took the rows read ahead";
    // A read ahead whose rows were taken has ended; one that was passed over ends here.
    ASSERT_TRUE(ahead.waitFor(-1));
    EXPECT_EQ(ahead.rowsRead(), 50000);
    EXPECT_FALSE(ahead.takeRows()) << "the rows were taken";

    // A row written after the read ahead has read: the first read shows the rows read ahead, without
    // it; a later read of the same statement reads what is there by then, with it.
    const QString modules = QStringLiteral("select count(*) from manage_module");
    const qint64 before = db.GetRS(modules)->Value(0, 0).toLongLong();
    ReadAhead early(t.file(), modules, {});
    ASSERT_TRUE(early.waitFor(-1));
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("insert into manage_module (name) values ('新模块')")));
    EXPECT_EQ(db.GetRS(modules, {}, early)->Value(0, 0).toLongLong(), before) << "the rows read ahead";
    EXPECT_EQ(db.GetRS(modules, {}, early)->Value(0, 0).toLongLong(), before + 1) << "a later read";
}

// The user's 取消 reaches a read that runs ahead as one of the connection's own: the read stops, fails
// as cancelled, and the connection reads on afterwards.
TEST(ReadAhead, AWatchStopsTheReadAheadAsItsOwn) {
    TestDatabase t;
    clsMDB& db = t.db();
    ReadAhead ahead(t.file(), EndlessRead, {});
    QList<qint64> reports;
    ReadWatch watch(
        db,
        [&](qint64 rows) {
            reports << rows;
            return reports.size() < 3;
        },
        {}, 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(db.GetRS(EndlessRead, {}, ahead));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(reports.size(), 3);
    EXPECT_TRUE(watch.lastReadCancelled());
    EXPECT_FALSE(ahead.takeRows());

    const std::optional<Recordset> after = db.GetRS(QStringLiteral("select count(*) from manage_module"));
    ASSERT_TRUE(after) << db.lastError().toStdString();
    EXPECT_FALSE(watch.lastReadCancelled());
}

// A window closed before its first load lets go of the rows on their way: the read stops at once.
TEST(ReadAhead, AReadAheadLetGoOfStopsAtOnce) {
    TestDatabase t;
    QElapsedTimer clock;
    {
        ReadAhead ahead(t.file(), EndlessRead, {});
        EXPECT_FALSE(ahead.waitFor(50)) << "the read runs";
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 2000);
}

// The program ended while a read ahead runs (the login's 取消, an unknown error at the start): the read
// is stopped and its thread done before the process is asked to end.
TEST(ReadAhead, AProgramThatEndsStopsItFirst) {
    TestDatabase t;
    ReadAhead ahead(t.file(), EndlessRead, {});
    ASSERT_FALSE(ahead.waitFor(50)) << "the read runs";
    std::optional<bool> endedFirst;
    {
        const ScopedHook<void(int)> ending(ProgramEnd::handler(),
                                           [&](int) { endedFirst = ahead.waitFor(0); });
        ProgramEnd::end(0);
    }
    EXPECT_EQ(endedFirst, std::optional<bool>(true));
    EXPECT_FALSE(ahead.takeRows());
}

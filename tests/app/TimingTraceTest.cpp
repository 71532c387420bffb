// The timing trace that the start-up benchmark reads: it tells when a list has the rows read ahead for
// it, which is once their read has ended, not when the list asks for them; and once it ends, it writes
// nothing more and gives back the hooks it took.
#include "app/TimingTrace.h"
#include "core/ReadAhead.h"
#include "core/clsMDB.h"
#include "tests/fixtures/TemporaryFolder.h"
#include "tests/fixtures/TestDatabase.h"

#include <QFile>
#include <QScopeGuard>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The time of the first line of the trace that `text` is; nothing where there is none.
std::optional<double> timeOf(const QString& file, const QString& text) {
    QFile trace(file);
    if (!trace.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : trace.readAll().split('\n'))
        if (QString::fromUtf8(line).section(QLatin1Char(' '), 1) == text)
            return line.split(' ').value(0).toDouble();
    return std::nullopt;
}

qsizetype linesOf(const QString& file) {
    QFile trace(file);
    return trace.open(QIODevice::ReadOnly) ? trace.readAll().count('\n') : -1;
}

} // namespace

TEST(TimingTrace, TheRowsReadAheadAreToldTakenOnceTheirReadHasEnded) {
    TestDatabase t;
    const TemporaryFolder folder;
    const QString file = folder.filePath(QStringLiteral("trace.txt"));
    qputenv("VELMORA_TIMING_TRACE", file.toLocal8Bit());
    const auto unset = qScopeGuard([] { qunsetenv("VELMORA_TIMING_TRACE"); });
    std::unique_ptr<TimingTrace> trace(TimingTrace::installFromEnvironment());
    ASSERT_TRUE(trace);

    // A read of some hundred milliseconds, which the list asks for long before it has ended.
    const QString sql = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                       "where i < 2000000) select count(*) from n");
    ReadAhead ahead(t.file(), sql, {});
    // The last time the read was seen still running, looked at from a thread of its own.
    std::atomic<double> running{0};
    std::thread watch([&] {
        for (;;) {
            const double now = nowMs();
            if (ahead.waitFor(0))
                return;
            running = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const std::optional<Recordset> rows = t.db().GetRS(sql, {}, ahead);
    watch.join();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->RecordCount(), 1);

    const std::optional<double> asked = timeOf(file, QStringLiteral("query ") + sql);
    const std::optional<double> taken = timeOf(file, QStringLiteral("rows taken ") + sql);
    ASSERT_TRUE(asked && taken);
    EXPECT_LT(*asked, running.load()) << "the list asked while the read ran";
    EXPECT_GE(*taken, running.load()) << "the rows are told taken once the read has ended";

    // Ended: the hooks are the program's again, and a later read writes nothing.
    trace.reset();
    const qsizetype written = linesOf(file);
    ASSERT_TRUE(t.db().GetRS(QStringLiteral("select 1")));
    ReadAhead again(t.file(), QStringLiteral("select 1"), {});
    ASSERT_TRUE(t.db().GetRS(QStringLiteral("select 1"), {}, again));
    EXPECT_EQ(linesOf(file), written);
}

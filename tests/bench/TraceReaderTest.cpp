// The start-up benchmark's reading of the program's timing trace: a line whose time does not read as
// one gives no figure, nor does a time before the step it is taken from; whether a key came before the
// list was filled is told by the lines written after the key.
#include "bench/startup/TraceReader.h"
#include "tests/fixtures/TemporaryFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The lines of a trace file holding `text`, read as the benchmark reads them.
std::vector<bench::TraceLine> traceOf(const TemporaryFolder& folder, const QByteArray& text) {
    const QString file = folder.filePath(QStringLiteral("trace.txt"));
    bench::TraceReader reader(file);
    QFile trace(file);
    if (!trace.open(QIODevice::WriteOnly) || trace.write(text) != text.size())
        return {};
    trace.close();
    return reader.lines();
}

} // namespace

TEST(TraceReader, ATimeThatDoesNotReadAsOneOrComesBeforeItsStartIsNoFigure) {
    const TemporaryFolder folder;
    const bench::Figure enter(1000);
    const struct {
        const char* line;
        const char* text;
        bool measured; // the time from Enter to the line
    } cases[] = {
        {"1150.250 frame", "frame", true},
        {"1000 key Enter", "key Enter", true},
        {"frame", "", false},
        {"1,150 frame", "frame", false},
        {"nan frame", "frame", false},
        {"inf frame", "frame", false},
        {"-5 frame", "frame", false},
        {"999.5 frame", "frame", false}, // before Enter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<bench::TraceLine> lines = traceOf(folder, QByteArray(c.line) + '\n');
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, QLatin1String(c.text));
        const bench::Figure elapsed = bench::between(enter, lines[0].ms);
        EXPECT_EQ(elapsed.measured(), c.measured) << elapsed.value();
        bench::Limits limits;
        EXPECT_EQ(limits.atMost("Enter to the line", elapsed, 300, " ms"), c.measured);
    }
}

TEST(TraceReader, AKeyCameBeforeTheListWasFilledWhenTheLinesAfterItSaySo) {
    const TemporaryFolder folder;
    const double key = 2000;
    const struct {
        const char* what;
        QByteArray trace; // from line 1 on; line 0 is the start before
        bool before;
        const char* told;
    } cases[] = {
        {"never painted filled", "1990 frame\n2100 paint grid dbView 1 12\n", true, "never painted filled"},
        {"painted filled after the key", "1990 paint grid dbView 1 12\n2150 paint grid dbView 4001 12\n",
         true, "150 ms after the key"},
        // Read once the key was pressed: the look before the key did not see it yet.
        {"painted filled just before the key", "1999 paint grid dbView 4001 12\n2150 frame\n", false,
         "1 ms before the key"},
        {"painted filled at a time that does not read", "x paint grid dbView 4001 12\n", false,
         "has no time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list of an earlier start, filled long before: not this start's.
        const std::vector<bench::TraceLine> lines =
            traceOf(folder, "500 paint grid dbView 20 12\n" + c.trace);
        const bench::FilledAtKey filled = bench::filledAtKey(lines, 1, key);
        EXPECT_EQ(filled.before, c.before);
        EXPECT_TRUE(filled.told.contains(QLatin1String(c.told))) << filled.told.toStdString();
    }
}

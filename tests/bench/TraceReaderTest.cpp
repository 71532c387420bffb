// The start-up benchmark's reading of the program's timing trace: a line whose time does not read as
// one gives no figure, nor does a time before the step it is taken from.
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

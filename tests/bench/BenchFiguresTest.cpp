// The benchmarks' figures and limits: a figure that no run produced (a step that never ran, a reading
// the system refused, a division by a time never taken) misses its limit, never passes for a small or
// fast result; a figure can be taken away on purpose, and a name that no check uses is refused.
#include "bench/BenchFigures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

bool missed(const bench::Limits& limits, const std::string& label) {
    return std::find(limits.missed().begin(), limits.missed().end(), label) != limits.missed().end();
}

// Figures measured in several runs.
std::vector<bench::Figure> runs(std::initializer_list<double> values) {
    std::vector<bench::Figure> figures;
    for (const double value : values)
        figures.emplace_back(value);
    return figures;
}

// A number is no figure by itself: a value that a run never produced cannot slip into a check as one.
static_assert(!std::is_convertible_v<double, bench::Figure>);

} // namespace

TEST(BenchFigures, AFigureThatNoRunProducedMissesItsLimit) {
    const bench::Figure none;
    const struct {
        const char* what;
        bench::Figure figure;
    } cases[] = {
        {"never measured", none},
        {"a reading that the system refused", bench::Figure::missing("no VmHWM:")},
        {"not a number", bench::Figure(std::nan(""))},
        {"infinite", bench::Figure(std::numeric_limits<double>::infinity())},
        {"a ratio over a time never taken", bench::Figure(120) / none},
        {"a ratio over a zero", bench::Figure(120) / bench::Figure(0)},
        {"a ratio over a sentinel", bench::Figure(120) / bench::Figure(-1)},
        {"a ratio of a time never taken", none / bench::Figure(10)},
        {"a difference with a reading never taken", bench::Figure(5) - none},
        {"a difference of a reading never taken", none - bench::Figure(5)},
        {"a duration from a time never read", bench::between(none, bench::Figure(5))},
        {"a duration to a time never read", bench::between(bench::Figure(5), none)},
        {"a negative duration", bench::between(bench::Figure(5), bench::Figure(4.5))},
        {"the median of no run", bench::median({})},
        {"the median where one run did not produce it",
         bench::median({bench::Figure(10), none, bench::Figure(12)})},
        {"the fastest of no run", bench::fastestOf({})},
        {"the fastest where one run did not produce it",
         bench::fastestOf({bench::Figure(10), none, bench::Figure(12)})},
        {"a side-by-side ratio of no round", bench::SideBySide().ratio()},
        {"a side-by-side ratio over a bare read of no time", bench::SideBySide{120, 0}.ratio()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.figure.measured());
        EXPECT_FALSE(c.figure.why().empty());
        bench::Limits limits;
        EXPECT_FALSE(limits.atMost("the figure", c.figure, 150, " ms"));
        EXPECT_TRUE(missed(limits, "the figure"));
        EXPECT_EQ(limits.finish(), 1);
    }
}

TEST(BenchFigures, MeasuredFiguresAreHeldToTheirLimits) {
    EXPECT_EQ(bench::median(runs({30, 10, 20})).value(), 20);
    EXPECT_EQ(bench::median(runs({40, 10, 30, 20})).value(), 25);
    EXPECT_EQ(bench::fastestOf(runs({30, 10, 20})).value(), 10);
    EXPECT_EQ((bench::Figure(3) / bench::Figure(2)).value(), 1.5);
    EXPECT_EQ((bench::Figure(3) - bench::Figure(5)).value(), -2);
    EXPECT_EQ(bench::between(bench::Figure(5), bench::Figure(5)).value(), 0);
    EXPECT_EQ(bench::between(bench::Figure(5), bench::Figure(7.5)).value(), 2.5);
    EXPECT_EQ((bench::SideBySide{150, 100}.ratio()).value(), 1.5);

    bench::Limits limits;
    EXPECT_TRUE(limits.atMost("at the limit", bench::Figure(150), 150, " ms"));
    EXPECT_TRUE(limits.atMost("none of a count that was taken", bench::Figure(0), 0));
    EXPECT_FALSE(limits.atMost("above it", bench::Figure(150.5), 150, " ms"));
    EXPECT_EQ(limits.missed(), std::vector<std::string>{"above it"});
}

TEST(BenchFigures, AFigureTakenAwayMissesItsLimitAndANameNoCheckUsesIsRefused) {
    bench::Limits limits;
    limits.takeAway("taken away");
    limits.takeAway("no such figure");
    limits.atMost("taken away", bench::Figure(1), 150, " ms");
    limits.atMost("kept", bench::Figure(1), 150, " ms");
    limits.holds("a condition", true);
    limits.refuseUnknownTakenAway();
    EXPECT_EQ(limits.missed(), (std::vector<std::string>{"taken away", "the arguments understood"}));
    EXPECT_EQ(limits.finish(), 1);
}

// A run with a figure taken away shows that figure's check: the other figures must still have been
// measured, but how fast this machine and build ran them is not judged; without a figure taken away
// every limit is.
TEST(BenchFigures, WithAFigureTakenAwayTheOthersMustBeMeasuredButTheirValuesAreNotJudged) {
    const struct {
        const char* what;
        bench::Figure other;
        bool missedWithFigureTakenAway;
        bool missedInAWholeRun;
        const char* printed; // in the other figure's line of the run with a figure taken away
    } cases[] = {
        {"within its limit", bench::Figure(1.2), false, false, "1.20  (limit 1.50)  not judged\n"},
        {"above its limit", bench::Figure(1.86), false, true,
         "1.86  (limit 1.50)  not judged, above its limit"},
        {"never measured", bench::Figure(), true, true, "not measured  (limit 1.50)  MISSED: not measured"},
        {"over a time never taken", bench::Figure(3) / bench::Figure(), true, true, "MISSED: its divisor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bench::Limits whole;
        whole.atMost("the figure", bench::Figure(1), 1.5);
        whole.atMost("another figure", c.other, 1.5);
        EXPECT_EQ(missed(whole, "another figure"), c.missedInAWholeRun);
        EXPECT_FALSE(missed(whole, "the figure"));

        bench::Limits limits;
        limits.takeAway("the figure");
        testing::internal::CaptureStdout();
        limits.atMost("the figure", bench::Figure(1), 1.5);
        const bool held = limits.atMost("another figure", c.other, 1.5);
        limits.holds("a condition", false, "it did not hold");
        limits.refuseUnknownTakenAway();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(held, !c.missedWithFigureTakenAway);
        std::vector<std::string> expected{"the figure"};
        if (c.missedWithFigureTakenAway)
            expected.push_back("another figure");
        expected.push_back("a condition"); // a condition is judged in every run
        EXPECT_EQ(limits.missed(), expected);
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    }
}

TEST(BenchFigures, CountsAreWrittenInThousands) {
    EXPECT_EQ(bench::thousands(5), "5");
    EXPECT_EQ(bench::thousands(2000), "2,000");
    EXPECT_EQ(bench::thousands(100000), "100,000");
    EXPECT_EQ(bench::thousands(1000000), "1,000,000");
    EXPECT_EQ(bench::thousands(-12345), "-12,345");
}

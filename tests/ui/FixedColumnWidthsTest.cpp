// How wide the fixed title columns stand beside the other columns of a page or a view.
#include "ui/FixedColumnWidths.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the titles' wanted widths, the width the other columns take, and the widths
// expected in 1000; e.g. a title of 900 gets 1000 − 300 = 700 beside others of 300, but only half
// of 1000, 500, beside others of 2000.
TEST(FixedColumnWidths, TheTitlesLeaveTheOtherColumnsRoomAndTheLongestGiveWayFirst) {
    struct Case {
        const char* what;
        QList<qreal> wanted;
        qreal others;
        QList<qreal> widths; // in a width of 1000
    };
    // With titles {120, 30000} the half of 500 leaves 120 to the short one and 500 − 120 = 380 to
    // the long one, while {700, 30000} splits it 250 and 250.
    const QList<Case> cases = {
        {"titles that fit beside the others keep their widths", {100, 300}, 500, {100, 300}},
        {"a long title beside few columns leaves them their room", {900}, 300, {700}},
        {"a long title beside many columns takes half", {900}, 2000, {500}},
        {"a short title keeps its width beside a long one", {120, 30000}, 2000, {120, 380}},
        {"two long titles share the half", {700, 30000}, 2000, {250, 250}},
        {"with nothing beside them titles take the whole width", {300, 30000}, 0, {300, 700}},
        {"a hidden title stays hidden", {0, 1600}, 2000, {0, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<qreal> widths = fixedColumnWidths(c.wanted, c.others, 1000);
        // The size is asserted first so that a result that is too short stops the case before it
        // is indexed.
        ASSERT_EQ(widths.size(), c.widths.size());
        for (qsizetype i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.widths[i], 1e-9) << "column " << i;
    }
}

} // namespace

// The pages of the row blocks: those the helper makes ready ahead of a reader may lie on huge pages,
// those a reader makes for itself on small ones, which it does not wait for all at once.
#include "core/RowBlockPool.h"

#include <QFile>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// When the system gives huge pages: "[always]", "[madvise]" (to mappings that ask) or "[never]"
// among the words of the answer; empty where it does not say.
QByteArray hugePagesGiven() {
    QFile enabled(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return enabled.open(QIODevice::ReadOnly) ? enabled.readAll() : QByteArray();
}

// The "THPeligible" line of the mapping that holds `address`: 1 when its pages may be huge; -1 when
// the system does not say.
int hugePageEligible(const char* address) {
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    const auto at = reinterpret_cast<quintptr>(address);
    bool inside = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.left(space).contains(':')) {
            // A mapping's first line: "start-end perms ...".
            inside = line.left(dash).toULongLong(nullptr, 16) <= at &&
                     at < line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            continue;
        }
        if (inside && line.startsWith("THPeligible:"))
            return line.mid(12).trimmed().toInt();
    }
    return -1;
}

} // namespace

TEST(RowBlockPages, BlocksMadeAheadMayLieOnHugePagesAndAReadersOwnDoNot) {
    RowBlockPool pool({.heldBlocks = 4, .aheadBlocks = 2, .idle = std::chrono::hours(1)});
    char* own = pool.take(); // nothing ready yet: the reader's own block
    pool.waitForHelper();
    char* ahead = pool.take();
    ASSERT_EQ(pool.counts().madeNew, 1u);
    ASSERT_EQ(pool.counts().madeAhead, 1u);

    // A huge page covers an aligned stretch of its size.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ahead) % RowBlockPool::BlockBytes, 0u);
    const int aheadEligible = hugePageEligible(ahead);
    const int ownEligible = hugePageEligible(own);
    pool.give(own);
    pool.give(ahead);
    const QByteArray given = hugePagesGiven();
    if (given.isEmpty() || given.contains("[never]") || aheadEligible < 0 || ownEligible < 0)
        GTEST_SKIP() << "the system gives no huge pages, or does not say which mappings may have them";
    EXPECT_EQ(aheadEligible, 1);
    if (given.contains("[madvise]")) { // not where every mapping may have them
        EXPECT_EQ(ownEligible, 0);
    }
}

// What an open list holds: about the texts of its rows, not the most that its reads took.
#include "core/NodeCatalogue.h"
#include "lists/frmDBListPact.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/PaintCounter.h"
#include "tests/fixtures/ProcessMemory.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/lists/ListTestSupport.h"
#include "ui/DataGrid.h"
#include "ui/MemoryRelease.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace listtests;

namespace {
double mib(long kib) {
    return kib / 1024.0;
}

#ifdef CRM_SANITIZED
// A sanitizer's allocator keeps what is freed for a while, and the resident size holds its own memory
// besides: there what the list holds is counted in the allocator's bytes, and its peak is not measured.
constexpr bool ResidentSizeIsTheHeaps = false;
#else
constexpr bool ResidentSizeIsTheHeaps = true;
#endif

// What the process holds now, in KiB: its resident size, or what its allocator gave out.
long heldKiB() {
    return ResidentSizeIsTheHeaps ? processStatusKiB("VmRSS:") : static_cast<long>(heapBytesInUse() / 1024);
}
} // namespace

// Customers whose addresses are a few very long texts: once the customer list has loaded and drawn them,
// the process holds little more than those texts, the database's sort of the rows and the texts made on the
// way having gone back to the system. While the list loaded, the process took at most twice the texts
// of rows of 1 MiB; of rows of 20 MiB the database's sort alone holds about three at once (its merge
// reads a row of each sorted run, and its registers keep the largest values until the read ends).
TEST(ListMemory, AListOfLongTextsHoldsAboutThoseTexts) {
    const struct {
        int customers;
        int addressBytes;
        double peakBound; // times the texts
    } cases[] = {{100, (1 << 20) + 100, 2.0}, {3, 20 << 20, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customers);
        TestDatabase tdb;
        MessageRecorder messages;
        CurrentOperator op(tdb.db(), QStringLiteral("veziz"), QStringLiteral("123456"));
        // The list open before the customers come: what the window and the toolkit keep is there.
        frmDBListPact list;
        list.setListParams(NodeCatalogue::configFor(QStringLiteral("所有客户")).list);
        list.show();
        // Its activation, which loads it again, comes from the window system: over before the measure.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        QApplication::processEvents();
        const QString address(c.addressBytes, QLatin1Char('a'));
        for (int i = 0; i < c.customers; ++i)
            addCustomer(tdb.db(), QStringLiteral("客户%1").arg(i), QStringLiteral("2030-01-01"),
                        QStringLiteral("2024-01-01"), 30, 2, address);
        const double texts = mib(long(c.customers) * c.addressBytes / 1024);
        // As after a window closed: what the writes left goes back.
        MemoryRelease::handler()();

        const long before = heldKiB();
        const long residentBefore = processStatusKiB("VmRSS:");
        resetPeakMemory();
        list.loadList();
        // Measured as the user meets the list: drawn on the screen, and what the program does once it
        // has drawn it (it may give memory back then) done.
        const PaintCounter drawn(list.dbView->viewport());
        int releasesOnceDrawn = 0;
        auto& releaseHook = MemoryRelease::afterReadHandler();
        const auto release = releaseHook.install([] {});
        releaseHook.install([&] {
            release();
            releasesOnceDrawn += drawn.paints > 0;
        });
        const auto restore = qScopeGuard([&] { releaseHook.install(release); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.paints > 0; }, 10000)) << "the list was never drawn";
        // A program that gives nothing back once it has drawn the list is measured as it stands.
        (void)QTest::qWaitFor([&] { return releasesOnceDrawn > 0; }, 3000);
        const double held = mib(heldKiB() - before);
        const double peak = mib(processStatusKiB("VmHWM:") - residentBefore);

        ASSERT_EQ(list.dbView->Rows(), c.customers + 1);
        EXPECT_EQ(list.dbView->grid().TextMatrix(1, 5).size(), c.addressBytes);
        EXPECT_LE(held, 1.2 * texts) << texts << " MiB of texts";
        EXPECT_GE(held, 0.9 * texts) << texts << " MiB of texts";
        if (ResidentSizeIsTheHeaps) {
            EXPECT_LE(peak, c.peakBound * texts) << texts << " MiB of texts";
        }
        EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    }
}

// The memory that windows let go is given back between the steps of the windows, never inside one: a
// step answers the windows from its first moment (its progress processes their events), and what it
// reads would take the pages given back at once. A release that a step put off is not lost: it runs
// once no step is under way any more.
#include "ui/MemoryRelease.h"
#include "core/ServiceHook.h"
#include "tests/fixtures/PaintCounter.h"
#include "ui/ProgressService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs a step of the program's own progress for `ms`, its window asking to be drawn at every value, as a
// load's progress lets it be: the program's display, which answers the windows before it shows.
void runStep(QWidget& window, int ms) {
    const std::unique_ptr<ProgressService> progress = ProgressService::dialog();
    progress->setOwner(&window);
    progress->start(QStringLiteral("所有客户"), QStringLiteral("正在查询数据……"), 0);
    QElapsedTimer clock;
    clock.start();
    for (int value = 1; clock.elapsed() < ms; ++value) {
        window.update();
        progress->setValue(value);
    }
    progress->finish();
}

} // namespace

TEST(MemoryRelease, AReleaseThatAStepPutsOffRunsOnceNoStepIsUnderWay) {
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int releases = 0;
    const auto count = [&] { ++releases; };
    const ScopedHook<void()> closed(MemoryRelease::handler(), count);
    const ScopedHook<void()> afterRead(MemoryRelease::afterReadHandler(), count);
    const struct {
        const char* what;
        std::function<void()> askBefore; // at the end of the step before
        std::function<void()> askDuring; // from an event the step processes
    } cases[] = {
        // A dialog or a window closed just before, or while, a load begins.
        {"soon, asked for before the step", [] { MemoryRelease::releaseSoon(); }, [] {}},
        {"soon, asked for during the step", [] {}, [] { MemoryRelease::releaseSoon(); }},
        // A list that has read its rows, whose drawing comes while the next load runs.
        {"after the drawing of a list", [&] { MemoryRelease::releaseAfterRead(&window); }, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        releases = 0;
        c.askBefore();
        bool askedDuring = false;
        QTimer::singleShot(10, [&] {
            c.askDuring();
            askedDuring = true;
        });
        const PaintCounter drawn(&window);
        runStep(window, 150);
        // What the step let happen: the window drew, the timer ran.
        ASSERT_GT(drawn.paints, 0);
        ASSERT_TRUE(askedDuring);
        EXPECT_EQ(releases, 0) << "not inside the step";
        // A second step that begins before the event loop turns puts it off again.
        runStep(window, 100);
        EXPECT_EQ(releases, 0) << "not inside the next step";
        EXPECT_TRUE(QTest::qWaitFor([&] { return releases > 0; }, 5000)) << "once no step is under way";
        QTest::qWait(50);
        EXPECT_EQ(releases, 1) << "once";
    }
}

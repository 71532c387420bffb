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
#include <optional>

namespace {

// Runs a step of the program's own progress until what it is to let happen has happened (10 s at
// most), its window asking to be drawn at every value, as a load's progress lets it be: the program's
// display, which answers the windows before it shows. Whether that happened.
bool runStep(QWidget& window, const std::function<bool()>& happened) {
    const std::unique_ptr<ProgressService> progress = ProgressService::dialog();
    progress->setOwner(&window);
    progress->start(QStringLiteral("所有客户"), QStringLiteral("正在查询数据……"), 0);
    QElapsedTimer clock;
    clock.start();
    for (int value = 1; !happened() && clock.elapsed() < 10000; ++value) {
        window.update();
        progress->setValue(value);
    }
    progress->finish();
    return happened();
}

// Turns of the event loop, each asked for once the one before has come. They come in the order they were
// asked for, so once the last has come, so has any chain of as many turns that was asked for before the
// first: a release that waits for the next turn, and from there for the end of the steps.
class Turns {
public:
    explicit Turns(int count) { next(count); }
    bool came() const { return m_left == 0; }

private:
    void next(int left) {
        m_left = left;
        if (left > 0)
            QTimer::singleShot(0, &m_context, [this, left] { next(left - 1); });
    }

    QObject m_context; // what is still asked for goes with the object
    int m_left = 0;
};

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
        // The step runs until the window drew and the timer ran, and then until what the release asked
        // of the event loop meanwhile has come.
        const PaintCounter drawn(&window);
        std::optional<Turns> afterwards;
        ASSERT_TRUE(runStep(window, [&] {
            if (!afterwards && drawn.paints > 0 && askedDuring)
                afterwards.emplace(3);
            return afterwards && afterwards->came();
        })) << "the step let the window draw and the timer run";
        EXPECT_EQ(releases, 0) << "not inside the step";
        // A second step that begins before the event loop turns puts it off again: it runs until what
        // the end of the first asked of the event loop has come.
        const Turns afterTheFirst(3);
        ASSERT_TRUE(runStep(window, [&] { return afterTheFirst.came(); }));
        EXPECT_EQ(releases, 0) << "not inside the next step";
        EXPECT_TRUE(QTest::qWaitFor([&] { return releases > 0; }, 5000)) << "once no step is under way";
        QTest::qWait(50);
        EXPECT_EQ(releases, 1) << "once";
    }
}

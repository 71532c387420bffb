#include "ui/MemoryRelease.h"
#include "core/RowBlockPool.h"
#include "ui/WorkUnderWay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace MemoryRelease {

namespace {
bool pending = false;
bool afterReadPending = false;

// Less free heap than this is working memory that the next steps take again at once (a list's reload,
// the list a login opens); given back, it would only cost them its page faults: about 7 ms of the login
// over 100,000 customers in bench_startup, for the 9 MB free when its login dialog closed. A closed
// report or list of 100,000 rows leaves far more.
constexpr size_t WorthGivingBackBytes = size_t(16) << 20;
// The same after a list's read, which its next read (a reload, a search) takes again: a read of
// 100,000 or 1,000,000 ordinary customers leaves 10 to 18 MB free, given back it cost each reload of
// 所有客户 its page faults; rows of long texts leave several times their texts.
constexpr size_t WorthGivingBackAfterReadBytes = size_t(32) << 20;

void giveBackFreeHeap(size_t worthIt) {
#ifdef __GLIBC__
    if (mallinfo2().fordblks >= worthIt)
        malloc_trim(0);
#else
    (void)worthIt;
#endif
}
} // namespace

ServiceHook<void()>& handler() {
    static ServiceHook<void()> hook([] {
        // The row blocks made ready ahead of a read, then the heap's free pages.
        RowBlockPool::instance().drain();
        giveBackFreeHeap(WorthGivingBackBytes);
    });
    return hook;
}

namespace {
// The release after a read, at once when no step is under way. A drawing that a load under way lets
// happen (its progress shows) is not the end of the load before it: what that one left is given back
// once the new one has ended, not in the middle of its read, which would take the pages back at once.
void releaseAfterReadOutsideSteps() {
    if (!WorkUnderWay::any()) {
        afterReadHandler()();
        return;
    }
    if (std::exchange(afterReadPending, true))
        return;
    WorkUnderWay::runOutsideSteps(QCoreApplication::instance(), [] {
        afterReadPending = false;
        afterReadHandler()();
    });
}

// Gives the free heap back once, after the next drawing of the widget it watches has ended (or a while
// after it was made, for a widget whose window the system does not draw now).
class ReleaseAfterDrawing : public QObject {
public:
    static constexpr int UndrawnMs = 1000;

    explicit ReleaseAfterDrawing(QWidget* widget) : QObject(widget) {
        widget->installEventFilter(this);
        QTimer::singleShot(UndrawnMs, this, &ReleaseAfterDrawing::release);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The drawing is under way: the release follows it and the temporaries it makes.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &ReleaseAfterDrawing::release);
        return false;
    }

private:
    void release() {
        if (std::exchange(m_released, true))
            return;
        // No longer the widget's: a load that follows waits for a drawing of its own.
        setParent(nullptr);
        releaseAfterReadOutsideSteps();
        deleteLater();
    }

    bool m_released = false;
};
} // namespace

void releaseAfterRead(QWidget* shownIn) {
    if (!shownIn || !shownIn->isVisible()) {
        releaseAfterReadOutsideSteps();
        return;
    }
    // The drawing of the newest load is the one to wait for: a release that still waits for an earlier
    // one gives way to it.
    delete shownIn->findChild<ReleaseAfterDrawing*>(QString(), Qt::FindDirectChildrenOnly);
    new ReleaseAfterDrawing(shownIn);
}

ServiceHook<void()>& afterReadHandler() {
    static ServiceHook<void()> hook([] { giveBackFreeHeap(WorthGivingBackAfterReadBytes); });
    return hook;
}

void releaseSoon() {
    if (pending || !QCoreApplication::instance())
        return;
    pending = true;
    WorkUnderWay::runOutsideSteps(QCoreApplication::instance(), [] {
        pending = false;
        handler()();
    });
}

} // namespace MemoryRelease

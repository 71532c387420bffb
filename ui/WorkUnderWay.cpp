#include "ui/WorkUnderWay.h"
#include "ui/WindowCloseRequest.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The steps under way, innermost last, and the closes and the work that wait for them.
class Steps : public QObject, public QAbstractNativeEventFilter {
public:
    struct WaitingWork {
        QPointer<QObject> context;
        std::function<void()> work;
    };

    std::vector<const WorkUnderWay*> steps;
    std::vector<QPointer<QWidget>> waitingCloses;
    std::vector<WaitingWork> waitingWork;
    bool stopping = false;

    static Steps& instance() {
        static Steps* const steps = new Steps; // lives as long as the process
        return *steps;
    }

    void begin(const WorkUnderWay* step) {
        if (steps.empty() && QCoreApplication::instance()) {
            QCoreApplication::instance()->installEventFilter(this);
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        steps.push_back(step);
    }

    void end(const WorkUnderWay* step) {
        steps.erase(std::remove(steps.begin(), steps.end(), step), steps.end());
        if (!steps.empty())
            return;
        if (QCoreApplication::instance()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
        stopping = false;
        closeWaitingWindows();
        // After the closes: a step that one of them begins puts the work off again.
        for (WaitingWork& waiting : std::exchange(waitingWork, {}))
            if (waiting.context)
                WorkUnderWay::runOutsideSteps(waiting.context, std::move(waiting.work));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !watched->isWidgetType() ||
            !closeAfterwards(static_cast<QWidget*>(watched)))
            return false;
        event->ignore();
        return true;
    }

    // The window system's request itself: Qt drops it for a window that the progress dialog of the step
    // blocks, before any close event.
    // A message or another dialog of the program's own that asks the user something keeps Qt's rule:
    // the windows it blocks do not close.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        QWidget* window = windowToClose(eventType, message);
        if (!window)
            return false;
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != window && !qobject_cast<const QProgressDialog*>(modal))
            return false;
        return closeAfterwards(window);
    }

private:
    // When the window holds a step: the steps stop first, and the close follows once they have
    // returned.
    bool closeAfterwards(QWidget* window) {
        if (!window->isWindow() || !holdsAStep(window))
            return false;
        stopping = true;
        if (std::find(waitingCloses.begin(), waitingCloses.end(), window) == waitingCloses.end())
            waitingCloses.emplace_back(window);
        return true;
    }

    bool holdsAStep(const QWidget* window) const {
        return std::any_of(steps.begin(), steps.end(), [window](const WorkUnderWay* step) {
            const QWidget* owner = step->owner();
            return owner && (owner == window || window->isAncestorOf(owner));
        });
    }

    // From the event loop, after the step that ended last has returned to it.
    void closeWaitingWindows() {
        if (waitingCloses.empty())
            return;
        QTimer::singleShot(0, this, [windows = std::exchange(waitingCloses, {})] {
            for (const QPointer<QWidget>& window : windows)
                if (window)
                    window->close();
        });
    }
};

} // namespace

WorkUnderWay::WorkUnderWay(QWidget* owner) : m_owner(owner) {
    Steps::instance().begin(this);
}

WorkUnderWay::~WorkUnderWay() {
    Steps::instance().end(this);
}

bool WorkUnderWay::any() {
    return !Steps::instance().steps.empty();
}

bool WorkUnderWay::stopAsked() {
    return Steps::instance().stopping;
}

void WorkUnderWay::runOutsideSteps(QObject* context, std::function<void()> work) {
    QTimer::singleShot(0, context, [context, work = std::move(work)] {
        if (any())
            Steps::instance().waitingWork.push_back({context, work});
        else
            work();
    });
}

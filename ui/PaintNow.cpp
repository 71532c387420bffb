#include "ui/PaintNow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Ends a wait once the window system has shown the window: the exposure's own handling paints it
// before the wait returns.
class ExposureWait : public QObject {
public:
    ExposureWait(QWindow* window, QEventLoop& loop) : m_window(window), m_loop(loop) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_loop.quit();
        return false;
    }

private:
    QWindow* m_window;
    QEventLoop& m_loop;
};

} // namespace

void paintNow(QWidget* widget, int waitMs) {
    QWidget* top = widget ? widget->window() : nullptr;
    if (!top || !top->isVisible())
        return;
    QWindow* window = top->windowHandle();
    if (!window)
        return;
    if (!window->isExposed()) {
        // The exposure draws the whole window. What changes right after it (the window manager making
        // the window the active one) waits for the end of the work: the window is on the screen.
        QEventLoop loop;
        const ExposureWait exposure(window, loop);
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // A window long on the screen draws what changed (a new child window) now rather than when the
    // program next handles its events.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(top, &request);
}

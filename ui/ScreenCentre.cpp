#include "ui/ScreenCentre.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace {

QMargins marginsOf(const QWidget* window) {
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The window system's frame around the window. Before a window is first shown the window system has
// not told its frame yet: that of the window in front stands in for it.
QMargins frameOf(const QWidget* window) {
    const QMargins own = marginsOf(window);
    if (!own.isNull())
        return own;
    const QWidget* front = QApplication::activeWindow();
    return front && front != window ? marginsOf(front) : own;
}

QSize framed(const QSize& size, const QMargins& frame) {
    return size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

} // namespace

QScreen* screenToOpenOn(const QWidget* window) {
    if (const QWidget* parent = window->parentWidget())
        if (QScreen* screen = parent->window()->screen())
            return screen;
    if (const QWidget* front = QApplication::activeWindow(); front && front != window)
        if (QScreen* screen = front->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

void fitOnScreen(QWidget* window) {
    const QScreen* screen = screenToOpenOn(window);
    if (!screen)
        return;
    const QMargins frame = frameOf(window);
    const QSize room = screen->availableGeometry().size().shrunkBy(frame);
    const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (fitted != window->size())
        window->resize(fitted);
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = screenToOpenOn(window);
    if (!screen)
        return;
    fitOnScreen(window);
    const QRect area = screen->availableGeometry();
    QRect outer(QPoint(), framed(window->size(), frameOf(window)));
    outer.moveCenter(area.center());
    // Larger than the area: the right and bottom edges give way first, the top left corner never.
    outer.moveLeft(qMax(area.left(), qMin(outer.left(), area.right() - outer.width() + 1)));
    outer.moveTop(qMax(area.top(), qMin(outer.top(), area.bottom() - outer.height() + 1)));
    window->move(outer.topLeft());
}

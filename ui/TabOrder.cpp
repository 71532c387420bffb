#include "ui/TabOrder.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace TabOrder {

namespace {

bool takesFocus(QWidget* control, const QWidget* window) {
    while (QWidget* proxy = control->focusProxy())
        control = proxy;
    return control->isEnabled() && control->isVisibleTo(window) && (control->focusPolicy() & Qt::TabFocus);
}

// Puts the focus on the first control that can take it when the window is shown.
class OpeningFocus : public QObject {
public:
    OpeningFocus(QWidget* window, const QList<QWidget*>& controls) : QObject(window), m_window(window) {
        for (QWidget* control : controls)
            m_controls << control;
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Sent when the window has been shown and has done the work of its showing (loaded a record,
        // locked the controls of a mode), before the window system activates it: the control that has
        // the focus then is the one it gets on activation.
        if (watched == m_window && event->type() == QEvent::ShowToParent)
            focusFirst();
        return false;
    }

private:
    void focusFirst() {
        if (QWidget* current = m_window->focusWidget(); current && takesFocus(current, m_window))
            return;
        for (QWidget* control : std::as_const(m_controls))
            if (control && takesFocus(control, m_window)) {
                control->setFocus(Qt::OtherFocusReason);
                return;
            }
    }

    QWidget* m_window;
    QList<QPointer<QWidget>> m_controls;
};

} // namespace

void set(const QList<QWidget*>& controls) {
    if (controls.isEmpty())
        return;
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
    new OpeningFocus(controls.front()->window(), controls);
}

} // namespace TabOrder

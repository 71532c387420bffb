#include "ui/DialogButtons.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace DialogButtons {

namespace {

// Enter on the button that has the focus presses that button, as a keyboard user of any desktop
// expects once Tab has brought them to it. Qt leaves that to autoDefault, which would also make the
// button the dialog's default for Enter in the text boxes.
class EnterOnFocusedButton : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!enter || !button || key->modifiers() & ~Qt::KeypadModifier || !button->hasFocus())
            return false;
        button->click();
        return true;
    }
};

void takeEnterWhenFocused(QPushButton* button) {
    static EnterOnFocusedButton* const filter = new EnterOnFocusedButton;
    button->setAutoDefault(false);
    button->removeEventFilter(filter); // installed once however often the rule is put on it
    button->installEventFilter(filter);
}

} // namespace

QPushButton* make(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    takeEnterWhenFocused(button);
    return button;
}

void leaveEnterToTheDefault(QDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        takeEnterWhenFocused(button);
}

QHBoxLayout* row(std::initializer_list<QPushButton*> buttons) {
    auto* layout = new QHBoxLayout;
    layout->addStretch();
    for (QPushButton* button : buttons)
        layout->addWidget(button);
    return layout;
}

void layOutBelowFrame(QWidget* dialog, QWidget* frame, std::initializer_list<QPushButton*> buttons) {
    QHBoxLayout* closing = row(buttons);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(frame);
    layout->addLayout(closing);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace DialogButtons

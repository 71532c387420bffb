#pragma once
#include <QString>
#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The buttons of the program's dialogs and the row that closes a dialog.
//
// Enter in a dialog's fields presses the button made its default (QPushButton::setDefault), where the
// dialog has one, and no other; Enter on a button that has the focus presses that button. A button
// answers to its access key, to Space and to the mouse as well. Left to
// itself, Qt would make the first button in the tab order the default of a dialog without one, and
// any button that once had the focus, so that Enter in a text box pressed a "+" beside a list.
namespace DialogButtons {

// A push button named for its control that Enter presses when it has the focus or is made the default.
QPushButton* make(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

// Puts the rule above on every push button of the dialog, however it was made. The modal runner does
// it for every dialog before showing it.
void leaveEnterToTheDefault(QDialog& dialog);

// The closing row: the buttons at the right edge, in the order given.
QHBoxLayout* row(std::initializer_list<QPushButton*> buttons);

// The whole layout of a small dialog: `frame` above the closing row of the buttons, the window fixed
// at the size that fits them.
void layOutBelowFrame(QWidget* dialog, QWidget* frame, std::initializer_list<QPushButton*> buttons);

} // namespace DialogButtons

#pragma once

class QLineEdit;
class QWidget;

// A read-only one-line box shows the start of what it holds: a name longer than the box ends in "…"
// at its right edge and shows whole in the box's tooltip. Qt would show the end of a text set by the
// program, cut at the box's left edge without a mark. With the focus the box is an ordinary one again,
// its cursor at the start, so that the keyboard can move through the whole text and copy it.
namespace ReadOnlyTextStart {

// Puts the rule on one box; once, however often it is called.
void watch(QLineEdit* box);

// Puts the rule on every one-line box of a window, whether it is read-only yet or made so later. The
// modal runner does it for every dialog before showing it.
void watchAll(QWidget& window);

} // namespace ReadOnlyTextStart

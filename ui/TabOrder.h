#pragma once
#include <QList>

class QWidget;

// The order in which Tab goes through a window's controls, and the control the window opens on.
namespace TabOrder {

// Tab goes through `controls` in the order given, and from the last back to the first. Each time their
// window is shown it opens with the focus on the first of them that can take it then (a mode may have
// disabled the first), unless the window's own work of showing put the focus on a control itself.
//
// Left to itself, a window opens on the first widget made that takes the focus, whatever the tab order:
// a dialog that makes its buttons before its fields would open on a button, and setting the tab order
// does not change that, since Tab from the last field already comes round to those buttons.
void set(const QList<QWidget*>& controls);

} // namespace TabOrder

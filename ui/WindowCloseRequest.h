#pragma once
#include <QByteArray>

class QWidget;

// The window system's request to close a window (the title bar's ✕, Alt+F4), read from its native event
// as Qt hands it to a native event filter: the window's widget, or null when the event is no such
// request or names no widget of this program. Qt itself drops the request of a window that a modal
// dialog blocks; read here, it is seen all the same.
QWidget* windowToClose(const QByteArray& eventType, void* message);

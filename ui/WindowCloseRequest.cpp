/*
 * Recognizes a window-close request in a raw native event and maps it to the widget whose native
 * window id it names. On XCB this is a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW; on
 * Windows it is a WM_CLOSE message.
 */
#include "ui/WindowCloseRequest.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef CRM_WITH_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef CRM_WITH_XCB
xcb_atom_t atomOf(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply)
        atom = reply->atom;
    free(reply);
    return atom;
}

// The window manager's WM_DELETE_WINDOW message of the protocols that Qt's windows take part in.
QWidget* x11WindowToClose(void* message) {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client, as window manager messages are, so it is
    // masked off before comparing.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return nullptr;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || client->format != 32)
        return nullptr;
    // Interned once per process, on the first client message that gets this far.
    static const xcb_atom_t protocols = atomOf(x11->connection(), "WM_PROTOCOLS");
    static const xcb_atom_t deleteWindow = atomOf(x11->connection(), "WM_DELETE_WINDOW");
    if (client->type != protocols || client->data.data32[0] != deleteWindow || protocols == XCB_ATOM_NONE)
        return nullptr;
    // Null when the id belongs to no widget of this program.
    return QWidget::find(static_cast<WId>(client->window));
}
#endif

} // namespace

QWidget* windowToClose(const QByteArray& eventType, void* message) {
    if (!message)
        return nullptr;
#ifdef CRM_WITH_XCB
    if (eventType == "xcb_generic_event_t")
        return x11WindowToClose(message);
#endif
#ifdef Q_OS_WIN
    if (eventType == "windows_generic_MSG") {
        const auto* msg = static_cast<const MSG*>(message);
        return msg->message == WM_CLOSE ? QWidget::find(reinterpret_cast<WId>(msg->hwnd)) : nullptr;
    }
#endif
    // Keeps builds with neither platform branch free of an unused-parameter warning.
    Q_UNUSED(eventType);
    return nullptr;
}

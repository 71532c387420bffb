#include "bench/x11/XSession.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>

// Xlib last: its macros (None, Bool, KeyPress, ...) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

// Calls `ready` every 20 ms until it answers true or `seconds` have passed; whether it did.
template <typename Ready> bool waitFor(Ready&& ready, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!ready()) {
        if (Clock::now() > end)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The window that a property of `window` names (the window manager's own, the active one); 0 where it
// names none.
Window windowProperty(Display* display, Window window, const char* name) {
    const Atom property = XInternAtom(display, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                                          &items, &after, &data);
    Window named = 0;
    if (status == Success && type == XA_WINDOW && format == 32 && items == 1 && data)
        named = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return named;
}

// Whether a window manager that follows the usual conventions runs on the display.
bool hasWindowManager(Display* display) {
    return windowProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK") != 0;
}

// A window's title as the window manager shows it (its UTF-8 name, else its plain one).
QString titleOf(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &after, &data);
    QString title;
    if (status == Success && data && format == 8)
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(items));
    if (data)
        XFree(data);
    if (title.isEmpty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return title;
}

// A window that went away between two requests is no reason to end the benchmark (Xlib's own handler
// ends the process): the request answers nothing.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

struct XSession::Server {
    Display* display = nullptr;
    QString name;
    QString failure;
    QProcess xvfb;
    QProcess windowManager;

    ~Server() {
        if (display)
            XCloseDisplay(display);
        for (QProcess* process : {&windowManager, &xvfb})
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished(5000);
            }
    }

    // Xvfb on a display that no other server holds: the server itself takes the first free one and
    // tells its number once it takes connections, so that two sessions started at once never share one.
    bool startVirtual() {
        xvfb.setStandardErrorFile(QProcess::nullDevice());
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
        if (!xvfb.waitForStarted(5000)) {
            failure = QStringLiteral("Xvfb could not be started: ") + xvfb.errorString();
            return false;
        }
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!xvfb.canReadLine() && xvfb.state() != QProcess::NotRunning && Clock::now() < end)
            xvfb.waitForReadyRead(100);
        bool told = false;
        const int number = QString::fromLatin1(xvfb.readLine()).trimmed().toInt(&told);
        if (!told) {
            failure = QStringLiteral("Xvfb gave no display number in 10 s");
            return false;
        }
        name = QStringLiteral(":%1").arg(number);
        display = XOpenDisplay(name.toLocal8Bit().constData());
        if (!display)
            failure = QStringLiteral("the display %1 of Xvfb cannot be opened").arg(name);
        return display != nullptr;
    }

    // openbox, with its files in `folder`.
    bool startWindowManager(const QString& folder) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QLatin1String(variable), folder);
        windowManager.setProcessEnvironment(environment);
        windowManager.setStandardOutputFile(QProcess::nullDevice());
        windowManager.setStandardErrorFile(QProcess::nullDevice());
        windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!windowManager.waitForStarted(5000)) {
            failure = QStringLiteral("the window manager openbox could not be started: ") +
                      windowManager.errorString();
            return false;
        }
        if (!waitFor([&] { return hasWindowManager(display); }, 10)) {
            failure = QStringLiteral("the window manager openbox did not come up on ") + name;
            return false;
        }
        return true;
    }

    bool usable() const { return display && failure.isEmpty(); }

    void key(const QString& name, bool down) {
        const KeySym symbol = XStringToKeysym(name.toLatin1().constData());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code != 0)
            XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    }
};

XSession::XSession(const QString& folder, const QString& display) : m_server(std::make_unique<Server>()) {
    Server& server = *m_server;
    XSetErrorHandler(ignoreError);
    if (!display.isEmpty()) {
        server.name = display;
        server.display = XOpenDisplay(display.toLocal8Bit().constData());
        if (!server.display) {
            server.failure = QStringLiteral("the display %1 cannot be opened").arg(display);
            return;
        }
    } else {
        if (!QDir().mkpath(folder)) {
            server.failure =
                QStringLiteral("the folder %1 for the window manager cannot be made").arg(folder);
            return;
        }
        if (!server.startVirtual() || !server.startWindowManager(folder))
            return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(server.display, &event, &error, &major, &minor))
        server.failure = QStringLiteral("the display %1 has no XTEST extension").arg(server.name);
}

XSession::~XSession() = default;

const QString& XSession::failure() const {
    return m_server->failure;
}

const QString& XSession::display() const {
    return m_server->name;
}

bool XSession::isVirtual() const {
    return m_server->xvfb.state() != QProcess::NotRunning;
}

QSize XSession::screenSize() const {
    if (!m_server->usable())
        return {};
    Display* display = m_server->display;
    return {DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

QString XSession::activeWindowTitle() const {
    if (!m_server->usable())
        return {};
    Display* display = m_server->display;
    const Window active = windowProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
    return active ? titleOf(display, active) : QString();
}

void XSession::type(const QString& text) {
    if (!m_server->usable())
        return;
    for (const QChar c : text) {
        m_server->key(QString(c), true);
        m_server->key(QString(c), false);
    }
    XFlush(m_server->display);
}

void XSession::press(const QString& keys) {
    if (!m_server->usable())
        return;
    const QStringList names = keys.split(QLatin1Char('+'));
    for (const QString& name : names)
        m_server->key(name == QLatin1String("Alt") ? QStringLiteral("Alt_L") : name, true);
    for (auto name = names.crbegin(); name != names.crend(); ++name)
        m_server->key(*name == QLatin1String("Alt") ? QStringLiteral("Alt_L") : *name, false);
    XFlush(m_server->display);
}

void XSession::movePointer(const QPoint& to) {
    if (!m_server->usable())
        return;
    XTestFakeMotionEvent(m_server->display, -1, to.x(), to.y(), CurrentTime);
    XFlush(m_server->display);
}

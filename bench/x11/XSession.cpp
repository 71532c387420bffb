#include "bench/x11/XSession.h"
#include "bench/x11/VirtualServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>

// Xlib last: its macros (None, Bool, KeyPress, ...) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

// The first 32-bit item of a property of `window` of that name and type; nothing where it has none.
std::optional<unsigned long> propertyItem(Display* display, Window window, const char* name, Atom wanted) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False,
                                          wanted, &type, &format, &items, &after, &data);
    std::optional<unsigned long> item;
    if (status == Success && type == wanted && format == 32 && items == 1 && data)
        item = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return item;
}

// The window that a property of `window` names (the window manager's own, the active one); 0 where it
// names none.
Window windowProperty(Display* display, Window window, const char* name) {
    return static_cast<Window>(propertyItem(display, window, name, XA_WINDOW).value_or(0));
}

// The process that made a window, as the window says (_NET_WM_PID); 0 where it says none.
qint64 processOf(Display* display, Window window) {
    return static_cast<qint64>(propertyItem(display, window, "_NET_WM_PID", XA_CARDINAL).value_or(0));
}

// Whether the window manager manages the window as a program's: it marks such a window with WM_STATE.
bool isManaged(Display* display, Window window) {
    return propertyItem(display, window, "WM_STATE", XInternAtom(display, "WM_STATE", False)).has_value();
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
    Window cover = 0;

    ~Server() {
        if (display && cover)
            XDestroyWindow(display, cover);
        if (display)
            XCloseDisplay(display);
        for (QProcess* process : {&windowManager, &xvfb})
            endServerProcess(*process);
    }

    // Xvfb on the first free display from :150 on, above the numbers that other tools try first
    // (xvfb-run from :99, servers of the desktop from :0).
    bool startVirtual() {
        name = startVirtualServer(xvfb, 150, 249,
                                  {QStringLiteral("-screen"), QStringLiteral("0"),
                                   QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                   QStringLiteral("tcp")},
                                  failure);
        if (name.isEmpty())
            return false;
        display = XOpenDisplay(name.toLocal8Bit().constData());
        if (!display)
            failure = QStringLiteral("the display %1 of our Xvfb cannot be opened").arg(name);
        return display != nullptr;
    }

    // openbox, with its files in `folder`, once it runs: it manages the windows and gives the focus to
    // new ones only at the end of its start, which it tells by running a command (a window that comes
    // earlier may lose the focus to that start, and the keys typed into it with it).
    bool startWindowManager(const QString& folder) {
        const QString started = QDir(folder).filePath(QStringLiteral("openbox-started"));
        QFile::remove(started);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QLatin1String(variable), folder);
        windowManager.setProcessEnvironment(environment);
        windowManager.setStandardOutputFile(QProcess::nullDevice());
        windowManager.setStandardErrorFile(QProcess::nullDevice());
        windowManager.start(QStringLiteral("openbox"),
                            {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                             QStringLiteral("touch '%1'").arg(started)});
        if (!windowManager.waitForStarted(5000)) {
            failure = QStringLiteral("the window manager openbox could not be started: ") +
                      windowManager.errorString();
            return false;
        }
        const auto running = [&] { return QFileInfo::exists(started) && hasWindowManager(display); };
        if (!waitFor([&] { return running() || windowManager.waitForFinished(0); }, 10) || !running()) {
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

bool XSession::focusSettles(int steadyMs, int seconds) const {
    if (!m_server->usable())
        return false;
    Display* display = m_server->display;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    auto steadySince = Clock::now();
    while (Clock::now() < end) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        const Window active = windowProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
        if (!active || focus != active)
            steadySince = Clock::now();
        else if (Clock::now() - steadySince >= std::chrono::milliseconds(steadyMs))
            return true;
        QThread::msleep(10);
    }
    return false;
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

void XSession::cover(const QRect& area) {
    if (!m_server->usable())
        return;
    Display* display = m_server->display;
    const int screen = DefaultScreen(display);
    if (!m_server->cover) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = CoverColour;
        m_server->cover = XCreateWindow(display, RootWindow(display, screen), area.x(), area.y(),
                                        static_cast<unsigned>(area.width()),
                                        static_cast<unsigned>(area.height()), 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    }
    XMoveResizeWindow(display, m_server->cover, area.x(), area.y(), static_cast<unsigned>(area.width()),
                      static_cast<unsigned>(area.height()));
    XMapRaised(display, m_server->cover);
    XSync(display, False);
}

void XSession::uncover() {
    if (!m_server->usable() || !m_server->cover)
        return;
    XUnmapWindow(m_server->display, m_server->cover);
    XSync(m_server->display, False);
}

std::optional<XSession::ProgramWindow> XSession::programWindowAt(const QPoint& at) const {
    if (!m_server->usable())
        return std::nullopt;
    Display* display = m_server->display;
    const Window root = DefaultRootWindow(display);
    // Down the mapped windows that hold the point, topmost first, to the first that a program made: the
    // one that the window manager marks as a window it manages, or that names its process (without a
    // window manager). A window manager's frame and the windows inside it are passed through; a window
    // of no program (the cover) ends the walk with nothing.
    Window parent = root;
    for (int depth = 0; depth < 16; ++depth) {
        Window child = 0;
        int x = 0, y = 0;
        if (!XTranslateCoordinates(display, root, parent, at.x(), at.y(), &x, &y, &child) || !child)
            return std::nullopt;
        const qint64 pid = processOf(display, child);
        if (pid || isManaged(display, child))
            return ProgramWindow{pid, titleOf(display, child)};
        parent = child;
    }
    return std::nullopt;
}

std::optional<quint32> XSession::colourAt(const QPoint& at) const {
    if (!m_server->usable())
        return std::nullopt;
    Display* display = m_server->display;
    XImage* image = XGetImage(display, DefaultRootWindow(display), at.x(), at.y(), 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // The virtual server's screen is 24 bits of true colour: the pixel is the colour.
    return static_cast<quint32>(pixel & 0xffffff);
}

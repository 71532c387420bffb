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

// Whether a window manager that follows the usual conventions runs on the display.
bool hasWindowManager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &items, &after, &data);
    if (data)
        XFree(data);
    return status == Success && type == XA_WINDOW && items == 1;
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

    // Xvfb on the first display from :90 to :99 that no other server holds.
    bool startVirtual() {
        for (int number = 90; number <= 99; ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            const QString candidate = QStringLiteral(":%1").arg(number);
            xvfb.setStandardOutputFile(QProcess::nullDevice());
            xvfb.setStandardErrorFile(QProcess::nullDevice());
            xvfb.start(QStringLiteral("Xvfb"),
                       {candidate, QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!xvfb.waitForStarted(5000)) {
                failure = QStringLiteral("Xvfb could not be started: ") + xvfb.errorString();
                return false;
            }
            const QByteArray id = candidate.toLocal8Bit();
            if (waitFor(
                    [&] {
                        display = XOpenDisplay(id.constData());
                        return display || xvfb.state() == QProcess::NotRunning;
                    },
                    10) &&
                display) {
                name = candidate;
                return true;
            }
            // Another server took the display meanwhile: the next one.
            xvfb.kill();
            xvfb.waitForFinished(5000);
        }
        failure = QStringLiteral("no free display from :90 to :99 for Xvfb");
        return false;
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

    void key(const QString& name, bool down) {
        const KeySym symbol = XStringToKeysym(name.toLatin1().constData());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code != 0)
            XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    }
};

XSession::XSession(const QString& folder) : m_server(std::make_unique<Server>()) {
    const QByteArray own = qgetenv("DISPLAY");
    if (!own.isEmpty()) {
        m_server->display = XOpenDisplay(own.constData());
        m_server->name = QString::fromLocal8Bit(own);
        if (!m_server->display)
            m_server->failure = QStringLiteral("the display %1 cannot be opened").arg(m_server->name);
    } else if (QDir().mkpath(folder) && m_server->startVirtual()) {
        m_server->startWindowManager(folder);
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (m_server->failure.isEmpty() &&
        !XTestQueryExtension(m_server->display, &event, &error, &major, &minor))
        m_server->failure = QStringLiteral("the display %1 has no XTEST extension").arg(m_server->name);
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

void XSession::type(const QString& text) {
    for (const QChar c : text) {
        m_server->key(QString(c), true);
        m_server->key(QString(c), false);
    }
    XFlush(m_server->display);
}

void XSession::press(const QString& keys) {
    const QStringList names = keys.split(QLatin1Char('+'));
    for (const QString& name : names)
        m_server->key(name == QLatin1String("Alt") ? QStringLiteral("Alt_L") : name, true);
    for (auto name = names.crbegin(); name != names.crend(); ++name)
        m_server->key(*name == QLatin1String("Alt") ? QStringLiteral("Alt_L") : *name, false);
    XFlush(m_server->display);
}

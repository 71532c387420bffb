#include "bench/x11/VirtualServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <chrono>

// Xlib last: its macros (None, Bool, ...) would clash with Qt's names.
#include <X11/Xlib.h>

namespace {

// Whether the server that `xvfb` runs holds the display: its lock names the server, and it answers.
bool holds(const QProcess& xvfb, const QString& lock, const QString& name) {
    QFile file(lock);
    if (!file.open(QIODevice::ReadOnly) || file.readAll().trimmed().toLongLong() != xvfb.processId())
        return false;
    Display* display = XOpenDisplay(name.toLocal8Bit().constData());
    if (display)
        XCloseDisplay(display);
    return display != nullptr;
}

} // namespace

QString startVirtualServer(QProcess& xvfb, int first, int last, const QStringList& arguments,
                           QString& failure) {
    for (int number = first; number <= last; ++number) {
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
        if (QFileInfo::exists(lock) || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        const QString name = QStringLiteral(":%1").arg(number);
        xvfb.setStandardOutputFile(QProcess::nullDevice());
        xvfb.setStandardErrorFile(QProcess::nullDevice());
        // Without -noreset the server starts anew once its last client has gone, the look below among
        // them, and refuses connections meanwhile.
        xvfb.start(QStringLiteral("Xvfb"), QStringList{name, QStringLiteral("-noreset")} + arguments);
        if (!xvfb.waitForStarted(5000)) {
            failure = QStringLiteral("Xvfb could not be started: ") + xvfb.errorString();
            return QString();
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // waitForFinished(0) learns of the server's end at once (state() waits for an event loop).
        while (!xvfb.waitForFinished(0) && xvfb.state() != QProcess::NotRunning &&
               std::chrono::steady_clock::now() < end) {
            if (holds(xvfb, lock, name))
                return name;
            QThread::msleep(20);
        }
        xvfb.kill();
        xvfb.waitForFinished(5000);
    }
    failure = QStringLiteral("no free display from :%1 to :%2 for Xvfb").arg(first).arg(last);
    return QString();
}

void endServerProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

#pragma once
#include "bench/x11/VirtualServer.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// An X server of a test's own, without a window manager, on the first free display from :250 on (above
// the benchmarks' own), taken as the benchmarks take theirs; `arguments` go to Xvfb beside the display.
// Its display is empty where none could be started.
class TestServer {
public:
    explicit TestServer(QStringList arguments = {}) {
        QString failure;
        m_display = startVirtualServer(
            m_xvfb, 250, 349, QStringList{QStringLiteral("-nolisten"), QStringLiteral("tcp")} + arguments,
            failure);
    }
    ~TestServer() { endServerProcess(m_xvfb); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    const QString& display() const { return m_display; }

private:
    QProcess m_xvfb;
    QString m_display;
};

// The benchmarks' X session: a virtual server of its own unless a display is named, never the display
// of the environment (a benchmark run from a desktop must not show windows on it nor type into it); a
// session that cannot be had says why and touches no display.
#include "bench/x11/XSession.h"
#include "tests/fixtures/TemporaryFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// An X server of the test's own, with or without the XTEST extension, on the first free display from
// :250 on, taken as the benchmarks take theirs: by its lock file, which then holds the server's id.
class TestServer {
public:
    explicit TestServer(bool withXtest) {
        for (int number = 250; number < 350 && m_display.isEmpty(); ++number) {
            const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            if (QFileInfo::exists(lock) || QFileInfo::exists(socket))
                continue;
            QStringList arguments{QStringLiteral(":%1").arg(number), QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp")};
            if (!withXtest)
                arguments << QStringLiteral("-extension") << QStringLiteral("XTEST");
            m_xvfb.setStandardOutputFile(QProcess::nullDevice());
            m_xvfb.setStandardErrorFile(QProcess::nullDevice());
            m_xvfb.start(QStringLiteral("Xvfb"), arguments);
            QDeadlineTimer deadline(10000);
            while (m_xvfb.state() != QProcess::NotRunning && !deadline.hasExpired()) {
                QFile file(lock);
                if (file.open(QIODevice::ReadOnly) &&
                    file.readAll().trimmed().toLongLong() == m_xvfb.processId() &&
                    QFileInfo::exists(socket)) {
                    m_display = QStringLiteral(":%1").arg(number);
                    break;
                }
                QThread::msleep(20);
            }
            if (m_display.isEmpty())
                stop();
        }
    }
    ~TestServer() { stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    const QString& display() const { return m_display; }

private:
    void stop() {
        if (m_xvfb.state() == QProcess::NotRunning)
            return;
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(5000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(5000);
    }

    QProcess m_xvfb;
    QString m_display;
};

} // namespace

TEST(XSession, ASessionThatCannotBeHadSaysWhyAndTouchesNoDisplay) {
    const TemporaryFolder folder;
    const QString file = folder.filePath(QStringLiteral("a-file"));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a folder\n") > 0);
    text.close();
    const TestServer withoutXtest(false);
    ASSERT_FALSE(withoutXtest.display().isEmpty());
    const struct {
        const char* what;
        QString folder;
        QString display;
        QString failure;
    } cases[] = {
        {"its folder cannot be made", QDir(file).filePath(QStringLiteral("session")), QString(),
         QStringLiteral("the folder %1/session for the window manager cannot be made").arg(file)},
        {"the display named cannot be opened", folder.filePath(QStringLiteral("session")),
         QStringLiteral(":65000"), QStringLiteral("the display :65000 cannot be opened")},
        {"the display named has no XTEST", folder.filePath(QStringLiteral("session")), withoutXtest.display(),
         QStringLiteral("the display %1 has no XTEST extension").arg(withoutXtest.display())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XSession x(c.folder, c.display);
        EXPECT_EQ(x.failure(), c.failure);
        EXPECT_FALSE(x.isVirtual());
        EXPECT_EQ(x.screenSize(), QSize());
        EXPECT_TRUE(x.activeWindowTitle().isEmpty());
        // Nothing to type on, nothing to cover or look at: no call reaches a display that is not there.
        x.type(QStringLiteral("veziz"));
        x.press(QStringLiteral("Alt+F4"));
        x.cover(QRect(10, 10, 20, 20));
        x.uncover();
        EXPECT_FALSE(x.colourAt(QPoint(10, 10)));
    }
}

TEST(XSession, TheDisplayOfTheEnvironmentIsNeverUsed) {
    const TemporaryFolder folder;
    const TestServer desktop(true);
    ASSERT_FALSE(desktop.display().isEmpty());
    const QByteArray own = qgetenv("DISPLAY");
    const auto restore = qScopeGuard([&] {
        if (own.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", own);
    });
    qputenv("DISPLAY", desktop.display().toLocal8Bit());

    {
        const XSession virtualSession(folder.filePath(QStringLiteral("session")));
        EXPECT_EQ(virtualSession.failure(), QString());
        EXPECT_TRUE(virtualSession.isVirtual());
        EXPECT_NE(virtualSession.display(), desktop.display());
        EXPECT_EQ(virtualSession.screenSize(), QSize(1920, 1080));
    }
    const XSession named(folder.filePath(QStringLiteral("session")), desktop.display());
    EXPECT_EQ(named.failure(), QString());
    EXPECT_FALSE(named.isVirtual());
    EXPECT_EQ(named.display(), desktop.display());
}

// The cover that stands for a window moved over the programs: the screen shows it where it lies, and
// what lay below once it has gone.
TEST(XSession, ACoverShowsWhereItLiesUntilItGoes) {
    const TemporaryFolder folder;
    XSession x(folder.filePath(QStringLiteral("session")));
    ASSERT_EQ(x.failure(), QString());
    const QPoint inside(50, 60), outside(200, 60);
    const std::optional<quint32> below = x.colourAt(inside);
    ASSERT_TRUE(below);
    ASSERT_NE(*below, XSession::CoverColour);
    x.cover(QRect(40, 40, 40, 40));
    EXPECT_EQ(x.colourAt(inside), XSession::CoverColour);
    EXPECT_EQ(x.colourAt(outside), below);
    x.uncover();
    EXPECT_EQ(x.colourAt(inside), below);
}

// The benchmarks' X session: a virtual server of its own unless a display is named, never the display
// of the environment (a benchmark run from a desktop must not show windows on it nor type into it); a
// session that cannot be had says why and touches no display.
#include "bench/x11/XSession.h"
#include "tests/bench/TestServer.h"
#include "tests/fixtures/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <gtest/gtest.h>

TEST(XSession, ASessionThatCannotBeHadSaysWhyAndTouchesNoDisplay) {
    const TemporaryFolder folder;
    const QString file = folder.filePath(QStringLiteral("a-file"));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a folder\n") > 0);
    text.close();
    const TestServer withoutXtest({QStringLiteral("-extension"), QStringLiteral("XTEST")});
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
    const TestServer desktop;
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

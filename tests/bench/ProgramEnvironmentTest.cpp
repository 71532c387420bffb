// The programs that the start-up benchmark starts meet the benchmark's own session, never the desktop of
// the user who runs it: its message bus, input method, platform theme and settings of Qt stay behind.
#include "bench/startup/ProgramEnvironment.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <vector>

TEST(ProgramEnvironment, TheDesktopOfTheUserWhoRunsTheBenchmarkStaysBehind) {
    const struct {
        const char* name;
        const char* desktops; // as a desktop sets it
        const char* program;  // what the program gets; nullptr: nothing
    } cases[] = {
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus", "unix:path=/tmp/bench/no-session-bus"},
        {"QT_IM_MODULE", "ibus", "compose"},
        {"XMODIFIERS", "@im=fcitx", nullptr},
        {"QT_QPA_PLATFORMTHEME", "gtk3", "generic"},
        {"XDG_CURRENT_DESKTOP", "GNOME", nullptr},
        {"DESKTOP_SESSION", "plasma", nullptr},
        {"QT_STYLE_OVERRIDE", "kvantum", nullptr},
        {"QT_SCALE_FACTOR", "2", nullptr},
        {"QT_QPA_PLATFORM", "wayland", "xcb"},
        {"DISPLAY", ":0", ":150"},
        {"VELMORA_TIMING_TRACE", "/home/user/trace.txt", "/tmp/bench/trace.txt"},
    };
    std::vector<std::pair<QByteArray, QByteArray>> own;
    for (const auto& c : cases) {
        own.emplace_back(c.name, qgetenv(c.name));
        qputenv(c.name, c.desktops);
    }
    const auto restore = qScopeGuard([&] {
        for (const auto& [name, value] : own)
            if (value.isEmpty())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
    });
    const QProcessEnvironment environment =
        programEnvironment(QStringLiteral(":150"), QStringLiteral("/tmp/bench/trace.txt"),
                           QStringLiteral("unix:path=/tmp/bench/no-session-bus"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(environment.contains(QLatin1String(c.name)), c.program != nullptr);
        if (c.program) {
            EXPECT_EQ(environment.value(QLatin1String(c.name)), QLatin1String(c.program));
        }
    }
    // What is not the desktop's passes: the program finds its folders and its files.
    EXPECT_EQ(environment.value(QStringLiteral("PATH")), qEnvironmentVariable("PATH"));
}

#pragma once
#include <QProcessEnvironment>
#include <QString>

// The environment of the programs that the start-up benchmark starts: this process's (with the
// session's folders that ProgramFolder set), the benchmark's display, the xcb platform and the trace
// file, and none of the desktop of the user who runs it, which would make the start another one on
// every desktop: a session bus at `sessionBus` that names no bus (nothing of the desktop's, its
// accessibility bus or its portals, answers the program, and no bus is started for it), the input
// method and the platform theme of a plain X session (Qt's own: compose keys alone, the generic
// theme), and none of the user's settings of Qt (style, scale, fonts, accessibility).
inline QProcessEnvironment programEnvironment(const QString& display, const QString& trace,
                                              const QString& sessionBus) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name.startsWith(QLatin1String("QT_")))
            environment.remove(name);
    // The desktop that Qt reads to choose a platform theme, and the input methods of other toolkits.
    for (const char* name :
         {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "XDG_SESSION_TYPE",
          "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "WAYLAND_DISPLAY",
          "XMODIFIERS", "GTK_IM_MODULE", "AT_SPI_BUS_ADDRESS"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("generic"));
    environment.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("compose"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
    environment.insert(QStringLiteral("VELMORA_TIMING_TRACE"), trace);
    return environment;
}

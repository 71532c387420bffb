#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

// An X server for the benchmarks that measure the program on the screen as a user meets it: a virtual
// one of its own (Xvfb on the first free display from :150 on) with a window manager (openbox), both
// ended with the session; the display a caller names instead, never the one of the environment (a
// benchmark run from a desktop must not open windows on it nor type into it). Keys reach the programs
// through the server's XTEST extension, as a keyboard's do.
class XSession {
public:
    // `folder` takes the files of the window manager, never the user's own. `display` names a display
    // to use instead of a virtual one (":1"); empty: a virtual one.
    explicit XSession(const QString& folder, const QString& display = QString());
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Why there is no session; empty when there is one. Without one, the members below do nothing.
    const QString& failure() const;
    // The display's name for the programs' DISPLAY (":93").
    const QString& display() const;
    bool isVirtual() const;
    // The size of the display's screen.
    QSize screenSize() const;
    // The title of the window that the window manager made the active one; empty where there is none.
    QString activeWindowTitle() const;
    // Whether the keyboard's focus stayed on the active window for `steadyMs`, waiting up to `seconds`
    // for it: a window that a program has just seen become active may still see the focus go and come
    // back while the window manager takes it in, and keys typed meanwhile are lost.
    bool focusSettles(int steadyMs, int seconds) const;

    // Types the characters of a text of letters and digits, a key at a time.
    void type(const QString& text);
    // Presses and lets go a key by its name ("Return", "Tab"), or a combination ("Alt+F4").
    void press(const QString& keys);
    // A window of the session's own, above every other and outside the window manager's hands, over
    // `area` of the screen, in `CoverColour`: as a window moved over the programs' windows, which draw
    // again what it uncovers when it goes (uncover). Its colour is one that no program draws: a magenta
    // just off the plain one that old icons are keyed on.
    static constexpr quint32 CoverColour = 0xfe02fd;
    void cover(const QRect& area);
    void uncover();
    // The colour of the screen at a point as it shows now (0xRRGGBB); nothing without a session or where
    // the screen cannot be read there (a point off the screen).
    std::optional<quint32> colourAt(const QPoint& at) const;

    // The window of a program that the screen shows at a point, as the window tree has it (a window
    // manager's frame around it passed through): the process that made it, as the window says
    // (_NET_WM_PID; 0 where it says none), and its title. Nothing without a session, or where the point
    // shows no program's window (the root, a window of the session's own such as the cover).
    struct ProgramWindow {
        qint64 pid = 0;
        QString title;
    };
    std::optional<ProgramWindow> programWindowAt(const QPoint& at) const;

private:
    struct Server;
    std::unique_ptr<Server> m_server;
};

#pragma once
#include <QString>
#include <memory>

// An X server for the benchmarks that measure the program on the screen as a user meets it: the user's
// own display when DISPLAY names one; else a virtual one (Xvfb on the first free display from :90 to
// :99) with a window manager (openbox), both ended with the session. Keys reach the programs through
// the server's XTEST extension, as a keyboard's do.
class XSession {
public:
    // `folder` takes the files of the window manager, never the user's own.
    explicit XSession(const QString& folder);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Why there is no session; empty when there is one.
    const QString& failure() const;
    // The display's name for the programs' DISPLAY (":93").
    const QString& display() const;
    bool isVirtual() const;

    // Types the characters of a text of letters and digits, a key at a time.
    void type(const QString& text);
    // Presses and lets go a key by its name ("Return", "Tab"), or a combination ("Alt+F4").
    void press(const QString& keys);

private:
    struct Server;
    std::unique_ptr<Server> m_server;
};

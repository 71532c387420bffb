#pragma once
#include "bench/x11/XSession.h"

#include <QRect>
#include <QString>
#include <chrono>
#include <optional>

// How soon a program draws a part of its window again that another window uncovers, as a user sees it
// when a window moved over the program goes away: a window of the session's own covers a patch of the
// program's window and goes again, every `interval`, and the patch is looked at until the program has
// drawn it. Drawn means that the screen shows there again the colour that the program showed there
// before the first cover, and that the window under the patch is still the program's. A screen that
// cannot be read, a patch over a window that is not the program's, and a colour that the program did
// not draw itself (one that the X server paints for a window's background, or a compositor shows) give
// no figure, with the reason: none of them is a drawing of the program's.
class RedrawProbe {
public:
    using Clock = std::chrono::steady_clock;

    // `program`: the process whose window the patch lies on, and how that window's title begins.
    struct Owner {
        qint64 pid = 0;
        QString title;
    };

    RedrawProbe(XSession& x, const QRect& patch, Owner program, std::chrono::milliseconds interval);
    ~RedrawProbe();
    RedrawProbe(const RedrawProbe&) = delete;
    RedrawProbe& operator=(const RedrawProbe&) = delete;

    // The probe's next step when it is due: to be called every few milliseconds while it runs.
    void step();
    // Once the probing is over: covers and uncovers the patch once more with the program stopped
    // (SIGSTOP), and takes what the screen then shows there for a drawing that the program did not make
    // (the probe fails); then lets the program go on and waits for it to draw its colour there again
    // (else the colour was never its own drawing, and the probe fails).
    void confirmOnlyTheProgramDraws();

    // Why the probe gives no figure; empty while it may give one.
    const QString& failure() const { return m_failure; }
    // The longest time a patch waited to be drawn again, in ms (a patch not drawn yet waits until now);
    // nothing when no patch was uncovered or the probe failed.
    std::optional<double> longestWaitMs() const;
    // How many patches the program drew again.
    int drawn() const { return m_drawn; }

private:
    enum class State { Starting, Waiting, Covered, Uncovered, Over };

    bool fail(const QString& why);
    // The colour at the patch's centre; nothing, with the probe failed, where it cannot be read.
    std::optional<quint32> colour();
    // Whether the window under the patch is the program's; else the probe fails.
    bool programUnderPatch();
    // Covers the patch and waits up to `wait` for the screen to show the cover.
    bool coverShown(std::chrono::milliseconds wait);

    XSession& m_x;
    const QRect m_patch;
    const Owner m_program;
    const std::chrono::milliseconds m_interval;
    State m_state = State::Starting;
    std::optional<quint32> m_drawnColour; // what the program shows at the patch's centre
    Clock::time_point m_next;
    Clock::time_point m_since;
    std::optional<double> m_longest;
    int m_drawn = 0;
    QString m_failure;
};

#pragma once
#include "bench/x11/XSession.h"

#include <QRect>
#include <chrono>
#include <optional>

// How soon a program draws a part of its window again that another window uncovers, as a user sees it
// when a window moved over the program goes away: a window of the session's own covers a patch of the
// screen and goes again, every `interval`, and the patch is looked at until the program has drawn it.
// The patch must lie on a part of the program's window that shows no colour of the cover's.
class RedrawProbe {
public:
    using Clock = std::chrono::steady_clock;

    RedrawProbe(XSession& x, const QRect& patch, std::chrono::milliseconds interval);
    ~RedrawProbe();
    RedrawProbe(const RedrawProbe&) = delete;
    RedrawProbe& operator=(const RedrawProbe&) = delete;

    // The probe's next step when it is due: to be called every few milliseconds while it runs.
    void step();
    // The longest time a patch waited to be drawn again, in ms (a patch not drawn yet waits until now);
    // nothing when no patch was uncovered.
    std::optional<double> longestWaitMs() const;
    // How many patches the program drew again.
    int drawn() const { return m_drawn; }

private:
    enum class State { Waiting, Covered, Uncovered };

    XSession& m_x;
    const QRect m_patch;
    const std::chrono::milliseconds m_interval;
    State m_state = State::Waiting;
    Clock::time_point m_next;
    Clock::time_point m_since;
    std::optional<double> m_longest;
    int m_drawn = 0;
};

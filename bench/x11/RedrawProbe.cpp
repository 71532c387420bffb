#include "bench/x11/RedrawProbe.h"

#include <algorithm>

namespace {
// How long the cover stays: long enough for the server to have shown it before it goes.
constexpr auto Covering = std::chrono::milliseconds(20);

double msBetween(RedrawProbe::Clock::time_point from, RedrawProbe::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
} // namespace

RedrawProbe::RedrawProbe(XSession& x, const QRect& patch, std::chrono::milliseconds interval)
    : m_x(x), m_patch(patch), m_interval(interval), m_next(Clock::now()) {}

RedrawProbe::~RedrawProbe() {
    m_x.uncover();
}

void RedrawProbe::step() {
    const Clock::time_point now = Clock::now();
    switch (m_state) {
    case State::Waiting:
        if (now < m_next)
            return;
        m_x.cover(m_patch);
        m_state = State::Covered;
        m_since = now;
        return;
    case State::Covered:
        // Taken away once the screen shows it.
        if (now - m_since < Covering || m_x.colourAt(m_patch.center()) != XSession::CoverColour)
            return;
        m_x.uncover();
        m_state = State::Uncovered;
        m_since = Clock::now();
        return;
    case State::Uncovered:
        if (m_x.colourAt(m_patch.center()) == XSession::CoverColour)
            return;
        m_longest = std::max(m_longest.value_or(0), msBetween(m_since, now));
        ++m_drawn;
        m_state = State::Waiting;
        m_next = now + m_interval;
        return;
    }
}

std::optional<double> RedrawProbe::longestWaitMs() const {
    if (m_state == State::Uncovered)
        return std::max(m_longest.value_or(0), msBetween(m_since, Clock::now()));
    return m_longest;
}

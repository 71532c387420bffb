#include "bench/x11/RedrawProbe.h"

#include <QFile>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace {
// How long the cover stays: long enough for the server to have shown it before it goes.
constexpr auto Covering = std::chrono::milliseconds(20);
// How long a cover may take to show on the screen.
constexpr auto CoverShows = std::chrono::milliseconds(1000);
// How long the patch is looked at while the program is stopped: a compositor shows what it uncovered a
// frame or two later, not at once.
constexpr auto StoppedLook = std::chrono::milliseconds(100);
// How long the program may take to draw the patch again once it goes on.
constexpr auto DrawsAgain = std::chrono::milliseconds(5000);

double msBetween(RedrawProbe::Clock::time_point from, RedrawProbe::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

QString hex(quint32 colour) {
    return QStringLiteral("#%1").arg(colour, 6, 16, QLatin1Char('0'));
}

// Whether the process is stopped by a signal (its state in /proc/<pid>/stat, after the name in
// brackets, which may itself hold blanks and brackets).
bool isStopped(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype name = text.lastIndexOf(')');
    return name >= 0 && text.mid(name + 2, 1) == "T";
}

// Waits up to `wait` for `done`, looking every 2 ms; whether it came.
template <typename Done> bool waitUntil(Done&& done, std::chrono::milliseconds wait) {
    const auto end = RedrawProbe::Clock::now() + wait;
    while (!done()) {
        if (RedrawProbe::Clock::now() > end)
            return false;
        QThread::msleep(2);
    }
    return true;
}
} // namespace

RedrawProbe::RedrawProbe(XSession& x, const QRect& patch, Owner program, std::chrono::milliseconds interval)
    : m_x(x), m_patch(patch), m_program(std::move(program)), m_interval(interval) {
    // A process id of 0 or below would name this process's group to the signals that stop the program,
    // and a window that names no process.
    if (m_program.pid <= 0)
        fail(QStringLiteral("no process of the program's to look for (process id %1)").arg(m_program.pid));
}

RedrawProbe::~RedrawProbe() {
    m_x.uncover();
}

bool RedrawProbe::fail(const QString& why) {
    if (m_failure.isEmpty())
        m_failure = why;
    m_x.uncover();
    return false;
}

std::optional<quint32> RedrawProbe::colour() {
    const std::optional<quint32> colour = m_x.colourAt(m_patch.center());
    if (!colour)
        fail(QStringLiteral("the screen could not be read at (%1, %2)")
                 .arg(m_patch.center().x())
                 .arg(m_patch.center().y()));
    return colour;
}

bool RedrawProbe::programUnderPatch() {
    const std::optional<XSession::ProgramWindow> window = m_x.programWindowAt(m_patch.center());
    if (window && window->pid == m_program.pid && window->title.startsWith(m_program.title))
        return true;
    return fail(window ? QStringLiteral("the patch lies on the window \"%1\" of process %2, not on the "
                                        "program's \"%3\" (process %4)")
                             .arg(window->title)
                             .arg(window->pid)
                             .arg(m_program.title)
                             .arg(m_program.pid)
                       : QStringLiteral("the patch lies on no window of a program's"));
}

bool RedrawProbe::coverShown(std::chrono::milliseconds wait) {
    m_x.cover(m_patch);
    bool unread = false;
    const bool shown = waitUntil(
        [&] {
            const std::optional<quint32> seen = colour();
            unread = !seen;
            return unread || *seen == XSession::CoverColour;
        },
        wait);
    if (shown && !unread)
        return true;
    return unread ? false : fail(QStringLiteral("the cover did not show on the screen"));
}

void RedrawProbe::step() {
    if (!m_failure.isEmpty())
        return;
    const Clock::time_point now = Clock::now();
    switch (m_state) {
    case State::Starting: {
        // What the program shows there, before anything covered it.
        if (!programUnderPatch())
            return;
        m_drawnColour = colour();
        if (m_drawnColour && *m_drawnColour == XSession::CoverColour)
            fail(QStringLiteral("the program shows the cover's colour at the patch's place"));
        m_state = State::Waiting;
        m_next = now;
        return;
    }
    case State::Waiting:
        if (now < m_next)
            return;
        m_x.cover(m_patch);
        m_state = State::Covered;
        m_since = now;
        return;
    case State::Covered: {
        // Taken away once the screen shows it.
        if (now - m_since < Covering)
            return;
        const std::optional<quint32> seen = colour();
        if (!seen)
            return;
        if (*seen != XSession::CoverColour) {
            if (now - m_since > CoverShows)
                fail(QStringLiteral("the cover did not show on the screen"));
            return;
        }
        m_x.uncover();
        m_state = State::Uncovered;
        m_since = Clock::now();
        return;
    }
    case State::Over:
        return;
    case State::Uncovered: {
        // The window under the patch is looked at once its colour is back: a look at every step would
        // keep the X server from the program's drawing.
        const std::optional<quint32> seen = colour();
        if (!seen || *seen != *m_drawnColour || !programUnderPatch())
            return;
        // Taken once the screen was read: never shorter than the wait was.
        m_longest = std::max(m_longest.value_or(0), msBetween(m_since, Clock::now()));
        ++m_drawn;
        m_state = State::Waiting;
        m_next = now + m_interval;
        return;
    }
    }
}

void RedrawProbe::confirmOnlyTheProgramDraws() {
    if (!m_failure.isEmpty() || !m_drawnColour)
        return;
    // A patch still waiting waits until now; nothing after this counts.
    if (m_state == State::Uncovered)
        m_longest = std::max(m_longest.value_or(0), msBetween(m_since, Clock::now()));
    m_state = State::Over;
    m_x.uncover();
    const auto pid = static_cast<pid_t>(m_program.pid);
    if (::kill(pid, SIGSTOP) != 0 || !waitUntil([&] { return isStopped(pid); }, CoverShows)) {
        ::kill(pid, SIGCONT);
        fail(QStringLiteral("the program (process %1) could not be stopped").arg(m_program.pid));
        return;
    }
    auto goOn = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
    if (!programUnderPatch() || !coverShown(CoverShows))
        return;
    m_x.uncover();
    QThread::msleep(static_cast<unsigned long>(StoppedLook.count()));
    const std::optional<quint32> stopped = colour();
    if (!stopped)
        return;
    if (*stopped != XSession::CoverColour) {
        fail(QStringLiteral("the screen showed %1 at the uncovered patch while the program was stopped: a "
                            "drawing not the program's (a window background that the X server paints, or "
                            "a compositor)")
                 .arg(hex(*stopped)));
        return;
    }
    goOn.dismiss();
    ::kill(pid, SIGCONT);
    bool unread = false;
    if (!waitUntil(
            [&] {
                const std::optional<quint32> seen = colour();
                unread = !seen;
                return unread || *seen == *m_drawnColour;
            },
            DrawsAgain) &&
        !unread)
        fail(QStringLiteral("the program did not draw %1 at the patch again: it was not its own drawing")
                 .arg(hex(*m_drawnColour)));
}

std::optional<double> RedrawProbe::longestWaitMs() const {
    if (!m_failure.isEmpty())
        return std::nullopt;
    if (m_state == State::Uncovered)
        return std::max(m_longest.value_or(0), msBetween(m_since, Clock::now()));
    return m_longest;
}

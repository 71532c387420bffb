// The redraw probe counts as drawn only what the program drew: the colour that the program showed at
// the patch, back on the program's own window, and not while the program is stopped. A patch over
// another program's window, a screen that cannot be read and a window that the X server paints with
// its background give no figure, with the reason.
#include "bench/x11/RedrawProbe.h"
#include "bench/x11/XSession.h"
#include "tests/bench/TestServer.h"
#include "tests/fixtures/TemporaryFolder.h"

#include <QRect>
#include <QThread>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib last: its macros (None, Bool, ...) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

enum class Painting {
    Draws,     // no background: the client fills the window in its colour at each exposure
    Background // the X server fills the window with its background colour; the client draws nothing
};

// A program's window in a process of its own (a child of the test's), at a place of the screen, with a
// title and the process's id on it as a program's toolkit puts them there.
class StandIn {
public:
    StandIn(const QString& display, const QRect& place, quint32 colour, Painting painting,
            const char* title) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            run(display.toLocal8Bit(), place, colour, painting, title, ready[1]);
        }
        ::close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        char byte = 0;
        m_ready = m_pid > 0 && ::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~StandIn() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool ready() const { return m_ready; }
    qint64 pid() const { return m_pid; }

private:
    // The child: only Xlib, and it never returns into the test.
    [[noreturn]] static void run(const QByteArray& name, const QRect& place, quint32 colour,
                                 Painting painting, const char* title, int ready) {
        Display* display = XOpenDisplay(name.constData());
        if (!display)
            ::_exit(1);
        XSetWindowAttributes attributes{};
        attributes.event_mask = ExposureMask;
        unsigned long mask = CWEventMask;
        if (painting == Painting::Draws) {
            attributes.background_pixmap = 0; // None: the server leaves the window's pixels to the client
            mask |= CWBackPixmap;
        } else {
            attributes.background_pixel = colour;
            mask |= CWBackPixel;
        }
        const Window window =
            XCreateWindow(display, DefaultRootWindow(display), place.x(), place.y(),
                          static_cast<unsigned>(place.width()), static_cast<unsigned>(place.height()), 0,
                          CopyFromParent, InputOutput, CopyFromParent, mask, &attributes);
        const unsigned long pid = static_cast<unsigned long>(::getpid());
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        XStoreName(display, window, title);
        const GC gc = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, gc, colour);
        XMapWindow(display, window);
        bool told = false;
        for (;;) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != Expose)
                continue;
            if (painting == Painting::Draws)
                XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(place.width()),
                               static_cast<unsigned>(place.height()));
            XSync(display, False);
            if (!std::exchange(told, true) && ::write(ready, "1", 1) != 1)
                ::_exit(1);
        }
    }

    pid_t m_pid = -1;
    bool m_ready = false;
};

// The probe's steps, every 2 ms, until it has seen `patches` patches drawn or failed, for at most 5 s;
// then the confirmation that only the program drew them.
void probeFor(RedrawProbe& probe, int patches) {
    const auto end = RedrawProbe::Clock::now() + 5s;
    while (probe.drawn() < patches && probe.failure().isEmpty() && RedrawProbe::Clock::now() < end) {
        probe.step();
        QThread::msleep(2);
    }
    probe.confirmOnlyTheProgramDraws();
}

} // namespace

// A screen of the test's own without a window manager, the windows where they are asked to be.
class RedrawProbeTest : public ::testing::Test {
protected:
    const TestServer server{{QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")}};
    const TemporaryFolder folder;
    XSession x{folder.filePath(QStringLiteral("session")), server.display()};
};

TEST_F(RedrawProbeTest, MeasuresTheDrawingOfAProgramThatDrawsWhatWasUncovered) {
    ASSERT_EQ(x.failure(), QString());
    const StandIn program(server.display(), QRect(100, 100, 200, 200), 0x2060a0, Painting::Draws,
                          "the program");
    ASSERT_TRUE(program.ready());
    RedrawProbe probe(x, QRect(150, 150, 40, 40), {program.pid(), QStringLiteral("the program")}, 10ms);
    probeFor(probe, 3);
    EXPECT_EQ(probe.failure(), QString());
    EXPECT_GE(probe.drawn(), 3);
    ASSERT_TRUE(probe.longestWaitMs());
    EXPECT_LT(*probe.longestWaitMs(), 5000);
}

TEST_F(RedrawProbeTest, WhatIsNoDrawingOfTheProgramGivesNoFigure) {
    ASSERT_EQ(x.failure(), QString());
    const struct {
        const char* what;
        QRect window; // the program's
        Painting painting;
        QRect other; // another program's window above it; empty: none
        QRect patch;
        const char* failure;
    } cases[] = {
        {"a patch over another program's window", QRect(50, 50, 200, 200), Painting::Draws,
         QRect(100, 100, 200, 200), QRect(150, 150, 40, 40), "not on the program's"},
        // The window reaches past the right edge of the screen, the patch's centre too.
        {"a patch whose place on the screen cannot be read", QRect(560, 100, 200, 200), Painting::Draws,
         QRect(), QRect(620, 150, 60, 40), "the screen could not be read"},
        {"a window that the X server fills with its background, which no client draws",
         QRect(100, 100, 200, 200), Painting::Background, QRect(), QRect(150, 150, 40, 40),
         "while the program was stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StandIn program(server.display(), c.window, 0x2060a0, c.painting, "the program");
        ASSERT_TRUE(program.ready());
        std::optional<StandIn> other;
        if (!c.other.isEmpty()) {
            other.emplace(server.display(), c.other, 0x40a020, Painting::Draws, "another program");
            ASSERT_TRUE(other->ready());
        }
        RedrawProbe probe(x, c.patch, {program.pid(), QStringLiteral("the program")}, 10ms);
        probeFor(probe, 3);
        EXPECT_TRUE(probe.failure().contains(QLatin1String(c.failure))) << probe.failure().toStdString();
        EXPECT_FALSE(probe.longestWaitMs());
    }
}

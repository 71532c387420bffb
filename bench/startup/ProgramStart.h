#pragma once
// The program started as a user starts it, on the benchmark's X server: the login typed, then what the
// program shows read from its timing trace, while a window of the benchmark's own covers and uncovers a
// patch of the main window.
#include "bench/BenchFigures.h"
#include "bench/startup/ProgramEnvironment.h"
#include "bench/startup/ProgramFolder.h"
#include "bench/startup/TraceReader.h"
#include "bench/x11/RedrawProbe.h"
#include "bench/x11/XSession.h"

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// One start of the program up to the reminder list filled and painted, and its figures: each one none
// until the program's trace shows it.
struct ProgramRun {
    QString failure;             // empty: the list was filled and painted
    bench::Figure toLogin;       // process start to the login dialog active
    bench::Figure received;      // Enter pressed to the program's receiving it
    bench::Figure toMainPainted; // Enter to the main window's first complete drawing
    bench::Figure toListTaking;  // Enter to the list taking the reminder rows read ahead, once read
    bench::Figure toFilled;      // Enter to the list filled and painted
    // The longest time an uncovered part of the main window waited to be drawn again, from the window's
    // first drawing until the list was filled and the program drew nothing more.
    bench::Figure longestUnanswered;
    int rows = -1;
    QStringList queries;
    bench::Figure peakKiB;
};

// A close of the main window as soon as it is the active one, before the list is filled.
struct CloseRun {
    QString failure; // empty: Alt+F4 was pressed on the main window
    // Whether Alt+F4 was pressed before the list was painted filled, as the trace tells after the key,
    // and what it tells.
    bool beforeFilled = false;
    QString filled;
    bool ended = false; // the program ended within CloseSeconds
    double toEnd = 0;   // Alt+F4 to the end of the program
    QString exit;       // how it ended
    bool exitedWithZero = false;
    QStringList messages; // the messages it showed meanwhile
};

// How long a close during the start may take to end the program.
constexpr int CloseSeconds = 5;

class ProgramStart {
public:
    ProgramStart(const QString& program, const ProgramFolder& folder, XSession& x);
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // The login, then Enter timed up to the reminder list filled and painted.
    ProgramRun run(const QString& password, const QString& reminderSql);
    // The login, then Alt+F4 as soon as the window manager made the main window the active one.
    CloseRun closeDuringStart(const QString& password);

private:
    std::optional<bench::TraceLine> logInUpToEnter(const QString& password, QString& failure);
    void probe();
    bool startProbe(size_t mainShown, size_t firstFrame);
    bench::Figure stopProbing(bool confirm);
    template <typename Wanted>
    std::optional<bench::TraceLine> waitFor(Wanted&& wanted, int seconds, QString& failure, size_t from = 0);
    bench::TraceLine lastFrameOfDrawing(bench::TraceLine last);
    void figuresFrom(size_t from, const bench::Figure& enter, const QString& reminderSql, ProgramRun& run);
    bool setBackPeak();
    bench::Figure peakKiB() const;
    void end();

    XSession& m_x;
    bench::TraceReader m_trace;
    QProcess m_process;
    double m_started = 0;
    size_t m_seen = 0;
    bool m_reachedList = false;
    bool m_probing = false;
    size_t m_probeScan = 0;
    std::optional<size_t> m_mainShown; // the trace line of the main window shown
    std::optional<RedrawProbe> m_probe;
    QString m_probeFailure; // why there is no probe
};

// links: crm_core crm_bench_x11
// The login as a user meets it: the program started as a new process on an X server, the login typed
// on the keyboard, and the time from the press of Enter to the reminder list "管理提醒" filled and
// painted (the first customer's detail tab read), over a database of 100,000 customers (1,000,000 with
// --million). Held against a bare read of the same statement in a new process of its own, on its own
// connection with the same helper threads, the two taking turns, medians of the runs. Also: Enter to
// the main window painted (its tree, its toolbar and the list's empty grid with its header), the
// longest wait for the main window to draw again a part of it that another window uncovered, from its
// first drawing until the list is filled (a window of the benchmark's own covers a patch of the
// navigation tree and goes again every 50 ms, as a window moved over the program; the screen is looked
// at until the program has drawn the patch), and the program's peak memory from the login on. A figure
// that no run produced is a limit missed. "Enter to the list taking the reminder rows", printed, is the
// time at which the list has the rows read ahead for it, once their read has ended.
//
// With --close-during-start instead: Alt+F4 pressed as soon as the main window is the active one,
// before the list is filled (as the trace tells after the key), must end the program within 5 s with
// status 0 and no message.
//
// The program tells what it shows through its timing trace (VELMORA_TIMING_TRACE); its folder, database
// and settings lie in a temporary folder. The benchmark starts Xvfb and openbox itself unless --display
// names a display; it never shows anything on the display of its environment (DISPLAY).
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
#include "bench/startup/TraceReader.h"
#include "bench/x11/RedrawProbe.h"
#include "bench/x11/XSession.h"
#include "core/AppInfo.h"
#include "core/NodeCatalogue.h"
#include "core/Settings.h"
#include "core/clsMDB.h"
#include "tests/fixtures/SampleData.h"
#include "tests/fixtures/TemporaryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double nowMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// The figures checked against limits.
const std::string MainPainted = "Enter to the main window painted";
const std::string FilledPerBare = "Enter to the filled, painted 管理提醒 / bare read";
const std::string Unanswered = "longest wait for an uncovered part of the main window to be drawn again";
const std::string PeakMemory = "peak memory from the login on";

// How often a part of the main window is covered and uncovered while the program logs in.
constexpr auto ProbeInterval = std::chrono::milliseconds(50);
// How long a close during the start may take to end the program.
constexpr int CloseSeconds = 5;

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
               : QStringLiteral("?");
}

struct Options {
    int customers = 100000;
    int runs = 5;
    QString program;
    QString baseline; // a second program timed in the same turns, for comparison; empty: none
    QString password = QStringLiteral("123456");
    QString display; // a display to show the programs on; empty: a virtual X server of its own
    bool closeDuringStart = false;
};

// The options as the arguments give them, or the reason they cannot be taken.
std::optional<Options> optionsOf(const bench::Arguments& arguments, QString& error) {
    if (arguments.isSet(QStringLiteral("million")) && arguments.isSet(QStringLiteral("customers"))) {
        error = QStringLiteral("--million and --customers exclude each other");
        return std::nullopt;
    }
    Options options;
    options.customers =
        arguments.isSet(QStringLiteral("million")) ? 1000000 : arguments.number(QStringLiteral("customers"));
    options.runs = arguments.number(QStringLiteral("runs"));
    options.program = arguments.text(QStringLiteral("program"));
    options.baseline = arguments.text(QStringLiteral("baseline"));
    options.password = arguments.text(QStringLiteral("password"));
    options.display = arguments.text(QStringLiteral("display"));
    options.closeDuringStart = arguments.isSet(QStringLiteral("close-during-start"));
    if (options.closeDuringStart && !options.baseline.isEmpty()) {
        error = QStringLiteral("--close-during-start and --baseline exclude each other");
        return std::nullopt;
    }
    for (const QString& file : {options.program, options.baseline})
        if (!file.isEmpty() && !QFileInfo(file).isExecutable()) {
            error = QStringLiteral("no program at ") + file;
            return std::nullopt;
        }
    return options;
}

// The temporary folder of the runs: the program's folder (the programs copied there, the database
// beside them), its settings and the other folders of a user's session.
class ProgramFolder {
public:
    QString path(const char* name) const { return QDir(m_dir.path()).filePath(QLatin1String(name)); }
    QString folder() const { return path("program"); }
    QString trace() const { return path("trace.txt"); }

    // Before anything reads the settings: this process and the programs keep them here.
    void setUpEnvironment() {
        for (const char* name : {"config", "cache", "data", "runtime", "program"})
            QDir().mkpath(path(name));
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", path("config").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", path("cache").toLocal8Bit());
        qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", path("runtime").toLocal8Bit());
        AppInfo::setProgramFolder(folder());
    }

    // The database of `customers` customers, made as the program's first start makes it.
    QString makeDatabase(int customers) {
        Settings::SaveSetting(AppInfo::ConfigSection, QStringLiteral("abcd1234"), QStringLiteral("1"));
        clsMDB db;
        QString error;
        if (!db.OpenDatabase(error, clsMDB::OpenMode::CreateFromSchema))
            return QStringLiteral("the database could not be made: ") + error;
        if (!SampleData::fillCustomers(db, customers))
            return QStringLiteral("the sample database could not be filled: ") + db.lastError();
        db.CloseDatabase();
        // On the disk before the runs, as a user's database is: its writing does not run beside them.
        ::sync();
        return QString();
    }

    // A copy of a program in the folder under `name`: a program keeps its database beside itself.
    QString install(const QString& program, const QString& name) {
        const QString copy = QDir(folder()).filePath(name);
        return QFile::copy(program, copy) ? copy : QString();
    }

private:
    TemporaryFolder m_dir;
};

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

using bench::isFilledList;
using bench::isLine;
using bench::TraceLine;

class ProgramStart {
public:
    ProgramStart(const QString& program, const ProgramFolder& folder, XSession& x)
        : m_x(x), m_trace(folder.trace()) {
        // The main window is maximized: the navigation tree's empty white lies at the left of the lower
        // half of the screen, away from the login dialog and the progress dialog, which are centred.
        const QSize screen = x.screenSize();
        m_probePatch = QRect(20, screen.height() * 3 / 4 - 20, 80, 40);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("VELMORA_TIMING_TRACE"), folder.trace());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_started = nowMs();
        m_process.start(program, {});
    }
    ~ProgramStart() { end(); }

    ProgramRun run(const QString& password, const QString& reminderSql) {
        ProgramRun run;
        const auto login = logInUpToEnter(password, run.failure);
        if (!login)
            return run;
        run.toLogin = bench::between(bench::Figure(m_started), login->ms);
        // The peak memory from here on is the login's.
        const bool peakSetBack = setBackPeak();
        const bench::Figure enter(nowMs());
        const size_t before = m_trace.lines().size();
        m_probing = true;
        m_probeScan = before;
        m_x.press(QStringLiteral("Return"));
        bool filled = false;
        const auto frame = waitFor(
            [&](const TraceLine& l) {
                filled = filled || isFilledList(l);
                return filled && isLine(l, "frame");
            },
            300, run.failure, before);
        if (!frame) {
            stopProbing();
            return run;
        }
        const TraceLine lastFrame = lastFrameOfDrawing(*frame);
        run.longestUnanswered = stopProbing();
        run.toFilled = bench::between(enter, lastFrame.ms);
        run.peakKiB = peakSetBack ? peakKiB()
                                  : bench::Figure::missing("the peak could not be set back at the login "
                                                           "(/proc/<pid>/clear_refs)");
        m_reachedList = true;
        figuresFrom(before, enter, reminderSql, run);
        return run;
    }

    // The login, then Alt+F4 as soon as the window manager made the main window the active one.
    CloseRun closeDuringStart(const QString& password) {
        CloseRun close;
        if (!logInUpToEnter(password, close.failure))
            return close;
        const size_t before = m_trace.lines().size();
        m_x.press(QStringLiteral("Return"));
        const auto shown =
            waitFor([](const TraceLine& l) { return l.text.startsWith(QLatin1String("window MDIMain ")); },
                    60, close.failure, before);
        if (!shown)
            return close;
        const QString title = shown->text.section(QLatin1Char(' '), 2);
        const auto activeEnd = Clock::now() + std::chrono::seconds(10);
        // The title gains the name of the list once the list's window is shown maximized in it.
        while (!m_x.activeWindowTitle().startsWith(title)) {
            if (Clock::now() > activeEnd || m_process.waitForFinished(0)) {
                close.failure = QStringLiteral("the main window \"%1\" did not become the active one (the "
                                               "active one: \"%2\")")
                                    .arg(title, m_x.activeWindowTitle());
                return close;
            }
            QThread::msleep(2);
        }
        m_x.press(QStringLiteral("Alt+F4"));
        // Once the key has gone to the server: a list painted before this was filled before the key.
        const double pressed = nowMs();
        close.ended = m_process.waitForFinished(CloseSeconds * 1000);
        close.toEnd = nowMs() - pressed;
        if (close.ended) {
            close.exitedWithZero =
                m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
            close.exit = m_process.exitStatus() == QProcess::NormalExit
                             ? QStringLiteral("exit status %1").arg(m_process.exitCode())
                             : QStringLiteral("ended by signal %1").arg(m_process.exitCode());
        }
        // Whether the list was filled when the key was pressed, from the trace after the key: the list
        // may have been painted filled between the look at the active window and the press.
        const bench::FilledAtKey filled = bench::filledAtKey(m_trace.lines(), before, pressed);
        close.beforeFilled = filled.before;
        close.filled = filled.told;
        for (size_t i = before; i < m_trace.lines().size(); ++i)
            if (m_trace.lines()[i].text.startsWith(QLatin1String("window QMessageBox ")))
                close.messages << m_trace.lines()[i].text.section(QLatin1Char(' '), 2);
        return close;
    }

private:
    // Waits for the login dialog, types the account and the password, and leaves the pointer where
    // the main window's status bar will be; the login dialog's line, or nothing with the reason.
    std::optional<TraceLine> logInUpToEnter(const QString& password, QString& failure) {
        const auto login =
            waitFor([](const TraceLine& l) { return isLine(l, "active frmLogin"); }, 60, failure);
        if (!login)
            return std::nullopt;
        if (!m_x.focusSettles(100, 10)) {
            failure =
                QStringLiteral("the keyboard's focus did not stay on the login dialog (the active window: "
                               "\"%1\")")
                    .arg(m_x.activeWindowTitle());
            return std::nullopt;
        }
        m_x.type(QStringLiteral("veziz"));
        m_x.press(QStringLiteral("Return"));
        if (!waitFor([](const TraceLine& l) { return isLine(l, "key Enter"); }, 10, failure))
            return std::nullopt;
        m_x.type(password);
        QThread::msleep(300); // the program has taken the keys
        return login;
    }

    // While the login is timed, from the main window's first drawing on: a part of it covered and
    // uncovered every ProbeInterval, and looked at until the program has drawn it again.
    void probe() {
        if (!m_probing)
            return;
        if (!m_probe) {
            const std::vector<TraceLine>& lines = m_trace.lines();
            for (; m_probeScan < lines.size() && !m_mainDrawn; ++m_probeScan) {
                m_mainShown =
                    m_mainShown || lines[m_probeScan].text.startsWith(QLatin1String("window MDIMain "));
                m_mainDrawn = m_mainShown && isLine(lines[m_probeScan], "frame");
            }
            if (!m_mainDrawn)
                return;
            m_probe.emplace(m_x, m_probePatch, ProbeInterval);
        }
        m_probe->step();
    }

    // The longest wait for a drawing that the probe saw.
    bench::Figure stopProbing() {
        m_probing = false;
        if (!m_probe)
            return bench::Figure::missing("the main window was never drawn, so no part of it was uncovered");
        const std::optional<double> longest = m_probe->longestWaitMs();
        m_probe.reset();
        if (!longest)
            return bench::Figure::missing("no uncovered part of the main window was looked at");
        return bench::Figure(*longest);
    }

    // The first line from `from` on that `wanted` takes, waiting for it; nothing, with the reason, when
    // the program ended, showed a message or did not get there in time.
    template <typename Wanted>
    std::optional<TraceLine> waitFor(Wanted&& wanted, int seconds, QString& failure, size_t from = 0) {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        size_t next = std::max(from, m_seen);
        for (;;) {
            probe();
            const std::vector<TraceLine>& lines = m_trace.lines();
            for (; next < lines.size(); ++next) {
                const TraceLine& line = lines[next];
                if (line.text.startsWith(QLatin1String("window QMessageBox"))) {
                    failure = QStringLiteral("the program said: ") + line.text.section(QLatin1Char(' '), 2);
                    return std::nullopt;
                }
                if (wanted(line)) {
                    m_seen = next + 1;
                    return line;
                }
            }
            if (m_process.state() == QProcess::NotRunning) {
                // A process that a signal ended has the signal for its exit code.
                failure = (m_process.exitStatus() == QProcess::CrashExit
                               ? QStringLiteral("the program was ended by signal %1 %2")
                               : QStringLiteral("the program ended (exit status %1) %2"))
                              .arg(m_process.exitCode())
                              .arg(QString::fromLocal8Bit(m_process.readAll()).right(300).trimmed()) +
                          QStringLiteral(" (the active window then: \"%1\")").arg(m_x.activeWindowTitle());
                return std::nullopt;
            }
            if (Clock::now() > end) {
                QStringList last;
                for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i)
                    last << lines[i].text;
                failure =
                    QStringLiteral("the program showed nothing more in %1 s; its last steps: %2 (the active "
                                   "window: \"%3\")")
                        .arg(seconds)
                        .arg(last.isEmpty() ? QStringLiteral("none") : last.join(QStringLiteral(" | ")),
                             m_x.activeWindowTitle());
                return std::nullopt;
            }
            m_process.waitForReadyRead(2);
        }
    }

    // The last drawing of those that follow one another from `first` on (the window's activation may
    // draw it once more): the last frame before the program has drawn nothing for 250 ms.
    TraceLine lastFrameOfDrawing(TraceLine last) {
        const auto quiet = std::chrono::milliseconds(250);
        auto lastChange = Clock::now();
        size_t next = m_seen;
        while (Clock::now() - lastChange < quiet) {
            probe();
            const std::vector<TraceLine>& lines = m_trace.lines();
            for (; next < lines.size(); ++next)
                if (isLine(lines[next], "frame")) {
                    last = lines[next];
                    lastChange = Clock::now();
                }
            QThread::msleep(2);
        }
        return last;
    }

    // From the lines after Enter: when it arrived, the main window's first complete drawing, the list's
    // taking of the rows read ahead for it, the statements and the rows of the list. Each figure is that of
    // the first line that tells it.
    void figuresFrom(size_t from, const bench::Figure& enter, const QString& reminderSql, ProgramRun& run) {
        const std::vector<TraceLine>& lines = m_trace.lines();
        bool tree = false, toolbar = false, header = false;
        std::optional<TraceLine> received, mainPainted, taken;
        for (size_t i = from; i < lines.size(); ++i) {
            const TraceLine& line = lines[i];
            const QString& text = line.text;
            if (isLine(line, "key Enter") && !received)
                received = line;
            tree = tree || isLine(line, "paint tree");
            toolbar = toolbar || isLine(line, "paint toolbar");
            if (text.startsWith(QLatin1String("paint grid dbView "))) {
                header = header || text.section(QLatin1Char(' '), 4, 4).toInt() > 0;
                run.rows = text.section(QLatin1Char(' '), 3, 3).toInt() - 1;
            }
            if (isLine(line, "frame") && tree && toolbar && header && !mainPainted)
                mainPainted = line;
            if (text.startsWith(QLatin1String("query ")))
                run.queries << text.mid(6);
            if (text.startsWith(QLatin1String("rows taken ")) && text.mid(11) == reminderSql && !taken)
                taken = line;
        }
        run.received = received ? bench::between(enter, received->ms)
                                : bench::Figure::missing("the program never received Enter");
        run.toMainPainted = mainPainted
                                ? bench::between(enter, mainPainted->ms)
                                : bench::Figure::missing("no drawing painted the tree, the toolbar and "
                                                         "the list's header");
        run.toListTaking =
            taken ? bench::between(enter, taken->ms)
                  : bench::Figure::missing("the list took no rows of the reminder statement read "
                                           "ahead for it");
    }

    // Writing 5 to clear_refs sets the process's peak resident size back to its resident size now.
    bool setBackPeak() {
        QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(m_process.processId()));
        return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
    }

    bench::Figure peakKiB() const {
        const QString file = QStringLiteral("/proc/%1/status").arg(m_process.processId());
        QFile status(file);
        if (!status.open(QIODevice::ReadOnly))
            return bench::Figure::missing(file.toStdString() + " cannot be read");
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) {
                bool number = false;
                const long kib = line.mid(6).trimmed().split(' ').value(0).toLong(&number);
                if (number)
                    return bench::Figure(static_cast<double>(kib));
            }
        return bench::Figure::missing("no VmHWM: in " + file.toStdString());
    }

    // Closed as a user closes it once it showed its list; else (a message, a dialog that stays, a close
    // that it did not take) killed.
    void end() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        if (m_reachedList)
            m_x.press(QStringLiteral("Alt+F4"));
        if (!m_reachedList || !m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    XSession& m_x;
    bench::TraceReader m_trace;
    QProcess m_process;
    double m_started = 0;
    size_t m_seen = 0;
    bool m_reachedList = false;
    QRect m_probePatch;
    bool m_probing = false;
    size_t m_probeScan = 0;
    bool m_mainShown = false;
    bool m_mainDrawn = false;
    std::optional<RedrawProbe> m_probe;
};

struct BareRun {
    QString failure;
    int rows = -1;
    bench::Figure ms;
    QString sql;
};

// The bare read in a new process: the benchmark started again with --bare-read.
BareRun bareReadInNewProcess(const QString& folder) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-read"), folder});
    BareRun run;
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        run.failure = QStringLiteral("the bare read failed: ") + QString::fromLocal8Bit(process.readAll());
        return run;
    }
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    run.rows = lines.value(0).section(QLatin1Char(' '), 0, 0).toInt();
    bool number = false;
    const double ms = lines.value(0).section(QLatin1Char(' '), 1, 1).toDouble(&number);
    run.ms = number ? bench::Figure(ms) : bench::Figure::missing("the bare read printed no time");
    run.sql = lines.value(1);
    return run;
}

// The process of one bare read: the reminder statement on a connection opened as the list opens its
// own (the configured file, its schema checked, the SQL functions, the engine settings with their
// helper threads), every row stepped through, the connection closed. Prints the rows and the time,
// then the statement.
int bareRead(const QString& folder) {
    AppInfo::setProgramFolder(folder);
    const QString sql = NodeCatalogue::reminderList().txtSQL;
    int rows = -1;
    const double ms = bench::millis([&] { rows = bench::readOnOwnConnection(sql); });
    std::printf("%d %.3f\n%s\n", rows, ms, sql.toUtf8().constData());
    return rows > 0 ? 0 : 1;
}

struct Series {
    std::vector<ProgramRun> runs;
    std::vector<bench::Figure> values(bench::Figure ProgramRun::*figure) const {
        std::vector<bench::Figure> all;
        for (const ProgramRun& run : runs)
            all.push_back(run.*figure);
        return all;
    }
    bench::Figure median(bench::Figure ProgramRun::*figure) const { return bench::median(values(figure)); }
    // The lowest and the highest of a figure that every run produced.
    std::pair<double, double> range(bench::Figure ProgramRun::*figure) const {
        double low = std::numeric_limits<double>::quiet_NaN(), high = low;
        for (const ProgramRun& run : runs)
            if ((run.*figure).measured()) {
                low = std::isnan(low) ? (run.*figure).value() : std::min(low, (run.*figure).value());
                high = std::isnan(high) ? (run.*figure).value() : std::max(high, (run.*figure).value());
            }
        return {low, high};
    }
};

void printSeries(const char* name, const Series& s, const bench::Figure& bare) {
    const auto [filledLow, filledHigh] = s.range(&ProgramRun::toFilled);
    const auto [quietLow, quietHigh] = s.range(&ProgramRun::longestUnanswered);
    std::printf("%s:\n", name);
    std::printf("  program start to the login dialog active:    %8.0f ms\n",
                s.median(&ProgramRun::toLogin).value());
    std::printf("  Enter to its arrival in the program:         %8.1f ms\n",
                s.median(&ProgramRun::received).value());
    std::printf(
        "  Enter to the main window painted:            %8.0f ms (tree, toolbar, the list's header)\n",
        s.median(&ProgramRun::toMainPainted).value());
    std::printf("  Enter to the list taking the reminder rows:  %8.0f ms\n",
                s.median(&ProgramRun::toListTaking).value());
    std::printf("  Enter to 管理提醒 filled and painted:         %8.0f ms (%.0f to %.0f; %d rows)\n",
                s.median(&ProgramRun::toFilled).value(), filledLow, filledHigh, s.runs.back().rows);
    std::printf("  longest wait to draw an uncovered part again: %8.0f ms (%.0f to %.0f)\n",
                s.median(&ProgramRun::longestUnanswered).value(), quietLow, quietHigh);
    std::printf("  filled and painted / bare read:              %8.2f\n",
                (s.median(&ProgramRun::toFilled) / bare).value());
    std::printf("  peak memory from the login on:               %8.0f MB\n",
                (s.runs.back().peakKiB / bench::Figure(1024)).value());
}

// The sample database in the program folder, and a copy of each program beside it; false when one
// cannot be made, with the reason as a limit missed.
bool prepare(const Options& options, ProgramFolder& folder, QString& program, QString& baseline,
             bench::Limits& limits) {
    std::printf("load average before filling the database: %s\n", qPrintable(loadAverage()));
    if (const QString failure = folder.makeDatabase(options.customers); !failure.isEmpty()) {
        limits.fail("the sample database made", failure.toStdString());
        return false;
    }
    program = folder.install(options.program, QStringLiteral("velmora_crm"));
    baseline =
        options.baseline.isEmpty() ? QString() : folder.install(options.baseline, QStringLiteral("baseline"));
    if (program.isEmpty() || (!options.baseline.isEmpty() && baseline.isEmpty())) {
        limits.fail("the programs copied into the temporary folder", "a copy failed");
        return false;
    }
    return true;
}

// The X server of the runs; nothing, with the reason as a limit missed, where there is none.
std::unique_ptr<XSession> xSession(const Options& options, const ProgramFolder& folder,
                                   bench::Limits& limits) {
    auto x = std::make_unique<XSession>(folder.path("session"), options.display);
    if (!x->failure().isEmpty()) {
        limits.fail("an X server to show the program on", x->failure().toStdString());
        return nullptr;
    }
    std::printf("display %s%s; load average at the start: %s\n", qPrintable(x->display()),
                x->isVirtual() ? " (Xvfb with openbox)" : "", qPrintable(loadAverage()));
    return x;
}

// What each way of running the benchmark starts from: the temporary folder with the database and the
// programs, and the X server.
struct Stage {
    ProgramFolder folder;
    std::unique_ptr<XSession> x;
    QString program;
    QString baseline;
};

// The stage made; nothing, with the reason as a limit missed, where it cannot be.
std::unique_ptr<Stage> setUpStage(const Options& options, bench::Limits& limits) {
    auto stage = std::make_unique<Stage>();
    stage->folder.setUpEnvironment();
    stage->x = xSession(options, stage->folder, limits);
    if (!stage->x || !prepare(options, stage->folder, stage->program, stage->baseline, limits))
        return nullptr;
    return stage;
}

void measure(const Options& options, bench::Limits& limits) {
    const std::unique_ptr<Stage> stage = setUpStage(options, limits);
    if (!stage)
        return;
    const ProgramFolder& folder = stage->folder;
    XSession* const x = stage->x.get();
    const QString& program = stage->program;
    const QString& baseline = stage->baseline;

    // The turns: a bare read, then the program and the baseline.
    std::vector<bench::Figure> bareMs;
    BareRun bare;
    Series ours, theirs;
    for (int round = 0; round < options.runs; ++round) {
        bare = bareReadInNewProcess(folder.folder());
        if (!bare.failure.isEmpty()) {
            limits.fail("the bare read of the reminder statement", bare.failure.toStdString());
            return;
        }
        bareMs.push_back(bare.ms);
        // The program and the baseline take turns at coming first after the bare read.
        std::pair<QString, Series*> turns[] = {{program, &ours}, {baseline, &theirs}};
        if (round % 2 == 1)
            std::swap(turns[0], turns[1]);
        for (auto& [file, series] : turns) {
            if (file.isEmpty())
                continue;
            ProgramRun run = ProgramStart(file, folder, *x).run(options.password, bare.sql);
            if (!run.failure.isEmpty()) {
                limits.fail("the program logged in and filled 管理提醒", run.failure.toStdString());
                return;
            }
            series->runs.push_back(std::move(run));
        }
    }
    const bench::Figure bareMedian = bench::median(bareMs);
    const bench::Figure bareFastest = bench::fastestOf(bareMs);
    double bareSlowest = 0;
    for (const bench::Figure& ms : bareMs)
        bareSlowest = std::max(bareSlowest, ms.value());
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    std::printf(
        "bare read of the reminder statement in its own process: %.0f ms median of %d (%.0f to %.0f), "
        "%d rows of %d customers\n",
        bareMedian.value(), options.runs, bareFastest.value(), bareSlowest, bare.rows, options.customers);
    printSeries("the program", ours, bareMedian);
    if (!theirs.runs.empty())
        printSeries("the baseline", theirs, bareMedian);

    const ProgramRun& last = ours.runs.back();
    limits.holds("the list ran the bare read's statement", last.queries.contains(bare.sql));
    limits.holds("the list shows the bare read's rows", last.rows == bare.rows,
                 std::to_string(last.rows) + " and " + std::to_string(bare.rows));
    limits.atMost(MainPainted, ours.median(&ProgramRun::toMainPainted), 150, " ms");
    limits.atMost(FilledPerBare, ours.median(&ProgramRun::toFilled) / bareMedian,
                  options.customers >= 1000000 ? 1.3 : 1.5);
    limits.atMost(Unanswered, ours.median(&ProgramRun::longestUnanswered), 150, " ms");
    if (options.customers <= 100000)
        limits.atMost(PeakMemory, last.peakKiB / bench::Figure(1024), 150, " MB");
}

// Alt+F4 on the main window as soon as it is the active one: the program ends at once, as a user who
// closes it expects, without a message and with status 0.
void closeDuringStart(const Options& options, bench::Limits& limits) {
    const std::unique_ptr<Stage> stage = setUpStage(options, limits);
    if (!stage)
        return;
    const CloseRun close =
        ProgramStart(stage->program, stage->folder, *stage->x).closeDuringStart(options.password);
    if (!close.failure.isEmpty()) {
        limits.fail("the program logged in and showed its main window", close.failure.toStdString());
        return;
    }
    limits.holds("Alt+F4 pressed before 管理提醒 was filled", close.beforeFilled,
                 close.filled.toStdString() +
                     (close.beforeFilled ? "" : ": give the start more customers to read"));
    const std::string within = "the program ended within " + std::to_string(CloseSeconds) + " s of Alt+F4";
    limits.holds(within, close.ended,
                 close.ended ? std::to_string(static_cast<int>(close.toEnd)) + " ms" : "it still ran");
    if (close.ended)
        limits.holds("it ended with status 0", close.exitedWithZero, close.exit.toStdString());
    limits.holds("it showed no message", close.messages.isEmpty(),
                 close.messages.join(QStringLiteral("; ")).toStdString());
}

} // namespace

int main(int argc, char** argv) {
    bench::Arguments arguments(QStringLiteral(
        "The login as a user meets it: the program started on an X server, from Enter to 管理提醒 filled "
        "and painted, against a bare read of the same statement in a process of its own."));
    arguments.addFlag(QStringLiteral("million"), QStringLiteral("1,000,000 customers"))
        .addNumber(QStringLiteral("customers"), QStringLiteral("customers in the database"), 100000, 1,
                   10000000)
        .addNumber(QStringLiteral("runs"), QStringLiteral("logins and bare reads, each"), 5, 1, 1000)
        .addText(QStringLiteral("program"), QStringLiteral("the program to start"), QStringLiteral("file"),
                 QStringLiteral(VELMORA_PROGRAM))
        .addText(QStringLiteral("baseline"),
                 QStringLiteral("another build of the program timed in the same turns"),
                 QStringLiteral("file"))
        .addText(QStringLiteral("password"), QStringLiteral("the password typed"), QStringLiteral("text"),
                 QStringLiteral("123456"))
        .addText(QStringLiteral("display"),
                 QStringLiteral("a display to show the program on, instead of a virtual X server of the "
                                "benchmark's own (never the display of DISPLAY)"),
                 QStringLiteral("display"))
        .addFlag(QStringLiteral("close-during-start"),
                 QStringLiteral("instead of the figures: Alt+F4 as soon as the main window is the active one "
                                "must end the program within 5 s, with status 0 and no message"))
        .addText(QStringLiteral("bare-read"),
                 QStringLiteral("one bare read in the program folder (used by the benchmark)"),
                 QStringLiteral("folder"));
    // The benchmark started again by itself for one bare read prints only its figure.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    if (arguments.read(given) && arguments.isSet(QStringLiteral("bare-read"))) {
        QCoreApplication app(argc, argv);
        return bareRead(arguments.text(QStringLiteral("bare-read")));
    }
    return bench::run<QCoreApplication>(argc, argv, arguments, [&](bench::Limits& limits) {
        QString error;
        const std::optional<Options> options = optionsOf(arguments, error);
        if (!options)
            limits.fail("the arguments understood", error.toStdString());
        else if (options->closeDuringStart)
            closeDuringStart(*options, limits);
        else
            measure(*options, limits);
    });
}

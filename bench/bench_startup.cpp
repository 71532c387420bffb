// links: crm_core crm_bench_x11
// The login as a user meets it: the program started as a new process on an X server, the login typed
// on the keyboard, and the time from the press of Enter to the reminder list "管理提醒" filled and
// painted (the first customer's detail tab read), over a database of 100,000 customers (1,000,000 with
// --million). Held against a bare read of the same statement in a new process of its own, on its own
// connection with the same helper threads, the two taking turns, medians of the runs. Also: Enter to
// the main window painted (its tree, its toolbar and the list's empty grid with its header), the
// longest wait for the main window to draw again a part of it that another window uncovered, from its
// first drawing until the list is filled (a window of the benchmark's own covers a patch of the
// navigation tree, where the program's trace says the tree lies, and goes again every 50 ms, as a window
// moved over the program; the screen is looked at until the program's window shows there again the
// colour it showed before, and once the list is filled the patch is uncovered with the program stopped,
// to see that nothing but the program draws it), and the program's peak memory from the login on. A
// figure that no run produced is a limit missed. "Enter to the list taking the reminder rows", printed,
// is the time at which the list has the rows read ahead for it, once their read has ended.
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
#include "bench/startup/ProgramFolder.h"
#include "bench/startup/ProgramStart.h"
#include "bench/x11/XSession.h"
#include "core/AppInfo.h"
#include "core/NodeCatalogue.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The figures checked against limits.
const std::string MainPainted = "Enter to the main window painted";
const std::string FilledPerBare = "Enter to the filled, painted 管理提醒 / bare read";
const std::string Unanswered = "longest wait for an uncovered part of the main window to be drawn again";
const std::string PeakMemory = "peak memory from the login on";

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

// How long Enter may take to the main window painted.
constexpr double MainPaintedLimitMs = 150;

// The limit of the list filled and painted against the bare read. From 100,000 customers on the read is
// most of the wait: 1.5 of it (1.3 from 1,000,000 on, where it is nearly all). A smaller read takes less
// than the building and painting of the main window, which the read ahead runs beside and which is held
// to its own limit: the list may take that limit besides 1.5 reads (at 50 customers a read of 2 ms, and
// a list painted 75 ms after Enter, 30 reads).
double filledPerBareLimit(int customers, const bench::Figure& bareMs) {
    if (customers >= 1000000)
        return 1.3;
    if (customers >= 100000 || !bareMs.measured() || bareMs.value() <= 0)
        return 1.5;
    return 1.5 + MainPaintedLimitMs / bareMs.value();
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
    limits.atMost(MainPainted, ours.median(&ProgramRun::toMainPainted), MainPaintedLimitMs, " ms");
    limits.atMost(FilledPerBare, ours.median(&ProgramRun::toFilled) / bareMedian,
                  filledPerBareLimit(options.customers, bareMedian));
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

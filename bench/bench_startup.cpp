// links: crm_core crm_bench_x11
// The login as a user meets it: the program started as a new process on an X server, the login typed
// on the keyboard, and the time from the press of Enter to the reminder list "管理提醒" filled and
// painted (the first customer's detail tab read), over a database of 100,000 customers (1,000,000 with
// --million). Held against a bare read of the same statement in a new process of its own, on its own
// connection with the same helper threads, the two taking turns, medians of the runs. Also: Enter to
// the main window painted (its tree, its toolbar and the list's empty grid with its header), and the
// program's peak memory from the login on.
//
// The program tells what it shows through its timing trace (VELMORA_TIMING_TRACE); its folder, database
// and settings lie in a temporary folder. Without DISPLAY the benchmark starts Xvfb and openbox itself.
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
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
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double nowMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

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

struct TraceLine {
    double ms = 0;
    QString text;
};

// The lines of the program's timing trace, read as the program writes them.
class TraceReader {
public:
    explicit TraceReader(const QString& file) : m_file(file) { QFile::remove(file); }

    const std::vector<TraceLine>& lines() {
        QFile file(m_file);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_read))
            return m_lines;
        const QByteArray text = file.readAll();
        // A line the program is still writing waits for its end.
        const qsizetype complete = text.lastIndexOf('\n') + 1;
        m_read += complete;
        for (const QByteArray& line : text.left(complete).split('\n')) {
            if (line.isEmpty())
                continue;
            const QString entry = QString::fromUtf8(line);
            m_lines.push_back(
                {entry.section(QLatin1Char(' '), 0, 0).toDouble(), entry.section(QLatin1Char(' '), 1)});
        }
        return m_lines;
    }

private:
    QString m_file;
    qint64 m_read = 0;
    std::vector<TraceLine> m_lines;
};

// One start of the program up to the reminder list filled and painted, and its figures.
struct ProgramRun {
    QString failure;     // empty: the list was filled and painted
    double toLogin = 0;  // process start to the login dialog active
    double received = 0; // Enter pressed to the program's receiving it
    double toMainPainted = -1;
    double toPrepare = -1; // Enter to the reminder statement about to be prepared
    double toFilled = -1;  // Enter to the list filled and painted
    int rows = -1;
    QStringList queries;
    long peakKiB = 0;
};

class ProgramStart {
public:
    ProgramStart(const QString& program, const ProgramFolder& folder, XSession& x)
        : m_x(x), m_trace(folder.trace()) {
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
        const auto login = waitFor(
            [](const TraceLine& l) { return l.text == QLatin1String("active frmLogin"); }, 60, run.failure);
        if (!login)
            return run;
        run.toLogin = login->ms - m_started;
        m_x.type(QStringLiteral("veziz"));
        m_x.press(QStringLiteral("Return"));
        if (!waitFor([](const TraceLine& l) { return l.text == QLatin1String("key Enter"); }, 10,
                     run.failure))
            return run;
        m_x.type(password);
        QThread::msleep(300); // the program has taken the keys
        // The peak memory from here on is the login's.
        QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(m_process.processId()));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const double enter = nowMs();
        const size_t before = m_trace.lines().size();
        m_x.press(QStringLiteral("Return"));
        bool filled = false;
        const auto frame = waitFor(
            [&](const TraceLine& l) {
                filled = filled || (l.text.startsWith(QLatin1String("paint grid dbView ")) &&
                                    l.text.section(QLatin1Char(' '), 3, 3).toInt() > 1);
                return filled && l.text == QLatin1String("frame");
            },
            300, run.failure, before);
        if (!frame)
            return run;
        run.toFilled = lastFrameOfDrawing(*frame).ms - enter;
        run.peakKiB = peakKiB();
        m_reachedList = true;
        figuresFrom(before, enter, reminderSql, run);
        return run;
    }

private:
    // The first line from `from` on that `wanted` takes, waiting for it; nothing, with the reason, when
    // the program ended, showed a message or did not get there in time.
    template <typename Wanted>
    std::optional<TraceLine> waitFor(Wanted&& wanted, int seconds, QString& failure, size_t from = 0) {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        size_t next = std::max(from, m_seen);
        for (;;) {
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
                failure = QStringLiteral("the program ended (exit status %1) %2")
                              .arg(m_process.exitCode())
                              .arg(QString::fromLocal8Bit(m_process.readAll()).right(300).trimmed());
                return std::nullopt;
            }
            if (Clock::now() > end) {
                QStringList last;
                for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i)
                    last << lines[i].text;
                failure =
                    QStringLiteral("the program showed nothing more in %1 s; its last steps: %2")
                        .arg(seconds)
                        .arg(last.isEmpty() ? QStringLiteral("none") : last.join(QStringLiteral(" | ")));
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
            const std::vector<TraceLine>& lines = m_trace.lines();
            for (; next < lines.size(); ++next)
                if (lines[next].text == QLatin1String("frame")) {
                    last = lines[next];
                    lastChange = Clock::now();
                }
            QThread::msleep(5);
        }
        return last;
    }

    // From the lines after Enter: when it arrived, the main window's first complete drawing, the
    // statements and the rows of the list.
    void figuresFrom(size_t from, double enter, const QString& reminderSql, ProgramRun& run) {
        const std::vector<TraceLine>& lines = m_trace.lines();
        bool tree = false, toolbar = false, header = false;
        for (size_t i = from; i < lines.size(); ++i) {
            const TraceLine& line = lines[i];
            const QString& text = line.text;
            if (text == QLatin1String("key Enter") && run.received == 0)
                run.received = line.ms - enter;
            tree = tree || text == QLatin1String("paint tree");
            toolbar = toolbar || text == QLatin1String("paint toolbar");
            if (text.startsWith(QLatin1String("paint grid dbView "))) {
                header = header || text.section(QLatin1Char(' '), 4, 4).toInt() > 0;
                run.rows = text.section(QLatin1Char(' '), 3, 3).toInt() - 1;
            }
            if (text == QLatin1String("frame") && tree && toolbar && header && run.toMainPainted < 0)
                run.toMainPainted = line.ms - enter;
            if (text.startsWith(QLatin1String("query "))) {
                run.queries << text.mid(6);
                if (text.mid(6) == reminderSql && run.toPrepare < 0)
                    run.toPrepare = line.ms - enter;
            }
        }
    }

    long peakKiB() const {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        return 0;
    }

    // Closed as a user closes it once it showed its list; else (a message, a dialog that stays) killed.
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
    TraceReader m_trace;
    QProcess m_process;
    double m_started = 0;
    size_t m_seen = 0;
    bool m_reachedList = false;
};

struct BareRun {
    QString failure;
    int rows = -1;
    double ms = 0;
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
    run.ms = lines.value(0).section(QLatin1Char(' '), 1, 1).toDouble();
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
    std::vector<double> values(double ProgramRun::*figure) const {
        std::vector<double> all;
        for (const ProgramRun& run : runs)
            all.push_back(run.*figure);
        return all;
    }
    double median(double ProgramRun::*figure) const { return ::median(values(figure)); }
};

void printSeries(const char* name, const Series& s, double bare) {
    const std::vector<double> filled = s.values(&ProgramRun::toFilled);
    std::printf("%s:\n", name);
    std::printf("  program start to the login dialog active:    %8.0f ms\n", s.median(&ProgramRun::toLogin));
    std::printf("  Enter to its arrival in the program:         %8.1f ms\n", s.median(&ProgramRun::received));
    std::printf(
        "  Enter to the main window painted:            %8.0f ms (tree, toolbar, the list's header)\n",
        s.median(&ProgramRun::toMainPainted));
    std::printf("  Enter to the reminder statement prepared:    %8.0f ms\n",
                s.median(&ProgramRun::toPrepare));
    std::printf("  Enter to 管理提醒 filled and painted:         %8.0f ms (%.0f to %.0f; %d rows)\n",
                s.median(&ProgramRun::toFilled), *std::min_element(filled.begin(), filled.end()),
                *std::max_element(filled.begin(), filled.end()), s.runs.back().rows);
    std::printf("  filled and painted / bare read:              %8.2f\n",
                bare > 0 ? s.median(&ProgramRun::toFilled) / bare : 0);
    std::printf("  peak memory from the login on:               %8ld MB\n", s.runs.back().peakKiB / 1024);
}

void measure(const Options& options, bench::Limits& limits) {
    ProgramFolder folder;
    folder.setUpEnvironment();
    std::printf("load average before filling the database: %s\n", qPrintable(loadAverage()));
    if (const QString failure = folder.makeDatabase(options.customers); !failure.isEmpty()) {
        limits.fail("the sample database made", failure.toStdString());
        return;
    }
    const QString program = folder.install(options.program, QStringLiteral("velmora_crm"));
    const QString baseline =
        options.baseline.isEmpty() ? QString() : folder.install(options.baseline, QStringLiteral("baseline"));
    if (program.isEmpty() || (!options.baseline.isEmpty() && baseline.isEmpty())) {
        limits.fail("the programs copied into the temporary folder", "a copy failed");
        return;
    }
    XSession x(folder.path("session"));
    if (!x.failure().isEmpty()) {
        limits.fail("an X server to show the program on", x.failure().toStdString());
        return;
    }
    std::printf("display %s%s; load average at the start: %s\n", qPrintable(x.display()),
                x.isVirtual() ? " (Xvfb with openbox)" : "", qPrintable(loadAverage()));

    // The turns: a bare read, then the program and the baseline.
    std::vector<double> bareMs;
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
            ProgramRun run = ProgramStart(file, folder, x).run(options.password, bare.sql);
            if (!run.failure.isEmpty()) {
                limits.fail("the program logged in and filled 管理提醒", run.failure.toStdString());
                return;
            }
            series->runs.push_back(std::move(run));
        }
    }
    const double bareMedian = median(bareMs);
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    std::printf(
        "bare read of the reminder statement in its own process: %.0f ms median of %d (%.0f to %.0f), "
        "%d rows of %d customers\n",
        bareMedian, options.runs, *std::min_element(bareMs.begin(), bareMs.end()),
        *std::max_element(bareMs.begin(), bareMs.end()), bare.rows, options.customers);
    printSeries("the program", ours, bareMedian);
    if (!theirs.runs.empty())
        printSeries("the baseline", theirs, bareMedian);

    const ProgramRun& last = ours.runs.back();
    limits.holds("the list ran the bare read's statement", last.queries.contains(bare.sql));
    limits.holds("the list shows the bare read's rows", last.rows == bare.rows,
                 std::to_string(last.rows) + " and " + std::to_string(bare.rows));
    limits.atMost("Enter to the main window painted", ours.median(&ProgramRun::toMainPainted), 150, " ms");
    limits.atMost("Enter to the filled, painted 管理提醒 / bare read",
                  ours.median(&ProgramRun::toFilled) / bareMedian, options.customers >= 1000000 ? 1.3 : 1.5);
    if (options.customers <= 100000)
        limits.atMost("peak memory from the login on", last.peakKiB / 1024.0, 150, " MB");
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
        if (const std::optional<Options> options = optionsOf(arguments, error))
            measure(*options, limits);
        else
            limits.fail("the arguments understood", error.toStdString());
    });
}

#include "bench/startup/ProgramStart.h"

#include <QFile>
#include <QThread>
#include <algorithm>
#include <chrono>

using bench::TraceLine;

namespace {

using Clock = std::chrono::steady_clock;

// How often a part of the main window is covered and uncovered while the program logs in.
constexpr auto ProbeInterval = std::chrono::milliseconds(50);

// The benchmark's clock, the one the program's trace uses (the system's monotonic clock).
double nowMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// The place of the navigation tree's drawing area on the screen, from the line "place tree <x> <y>
// <width> <height>" that the program writes as it paints the tree; nothing from another line.
std::optional<QRect> treePlace(const TraceLine& line) {
    if (!line.text.startsWith(QLatin1String("place tree ")))
        return std::nullopt;
    const QStringList numbers = line.text.mid(11).split(QLatin1Char(' '));
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool number = false;
        values[i] = numbers.value(i).toInt(&number);
        if (!number)
            return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

// The patch that the probe covers: in the lower part of the navigation tree, below its entries (they
// fill its top) and away from the login dialog and the progress dialog, which are centred.
std::optional<QRect> patchIn(const QRect& tree) {
    if (tree.width() < 40 || tree.height() < 160)
        return std::nullopt;
    return QRect(tree.left() + 10, tree.top() + tree.height() * 3 / 4 - 20, std::min(80, tree.width() - 20),
                 40);
}

} // namespace

ProgramStart::ProgramStart(const QString& program, const ProgramFolder& folder, XSession& x)
    : m_x(x), m_trace(folder.trace()) {
    m_process.setProcessEnvironment(programEnvironment(
        x.display(), folder.trace(), QStringLiteral("unix:path=") + folder.path("no-session-bus")));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_started = nowMs();
    m_process.start(program, {});
}

ProgramStart::~ProgramStart() {
    end();
}

ProgramRun ProgramStart::run(const QString& password, const QString& reminderSql) {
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
            filled = filled || bench::isFilledList(l);
            return filled && bench::isLine(l, "frame");
        },
        300, run.failure, before);
    if (!frame) {
        stopProbing(false);
        return run;
    }
    const TraceLine lastFrame = lastFrameOfDrawing(*frame);
    run.longestUnanswered = stopProbing(true);
    run.toFilled = bench::between(enter, lastFrame.ms);
    run.peakKiB = peakSetBack ? peakKiB()
                              : bench::Figure::missing("the peak could not be set back at the login "
                                                       "(/proc/<pid>/clear_refs)");
    m_reachedList = true;
    figuresFrom(before, enter, reminderSql, run);
    return run;
}

CloseRun ProgramStart::closeDuringStart(const QString& password) {
    CloseRun close;
    if (!logInUpToEnter(password, close.failure))
        return close;
    const size_t before = m_trace.lines().size();
    m_x.press(QStringLiteral("Return"));
    const auto shown =
        waitFor([](const TraceLine& l) { return l.text.startsWith(QLatin1String("window MDIMain ")); }, 60,
                close.failure, before);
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
        close.exitedWithZero = m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        close.exit = m_process.exitStatus() == QProcess::NormalExit
                         ? QStringLiteral("exit status %1").arg(m_process.exitCode())
                         : QStringLiteral("ended by signal %1").arg(m_process.exitCode());
    }
    // Whether the list was filled when the key was pressed, from the trace after the key: the list may
    // have been painted filled between the look at the active window and the press.
    const std::vector<TraceLine>& lines = m_trace.lines();
    const bench::FilledAtKey filled = bench::filledAtKey(lines, before, pressed);
    close.beforeFilled = filled.before;
    close.filled = filled.told;
    for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].text.startsWith(QLatin1String("window QMessageBox ")))
            close.messages << lines[i].text.section(QLatin1Char(' '), 2);
    return close;
}

// Waits for the login dialog, types the account and the password, and leaves the pointer where the
// main window's status bar will be; the login dialog's line, or nothing with the reason.
std::optional<TraceLine> ProgramStart::logInUpToEnter(const QString& password, QString& failure) {
    const auto login =
        waitFor([](const TraceLine& l) { return bench::isLine(l, "active frmLogin"); }, 60, failure);
    if (!login)
        return std::nullopt;
    if (!m_x.focusSettles(100, 10)) {
        failure = QStringLiteral("the keyboard's focus did not stay on the login dialog (the active window: "
                                 "\"%1\")")
                      .arg(m_x.activeWindowTitle());
        return std::nullopt;
    }
    m_x.type(QStringLiteral("veziz"));
    m_x.press(QStringLiteral("Return"));
    if (!waitFor([](const TraceLine& l) { return bench::isLine(l, "key Enter"); }, 10, failure))
        return std::nullopt;
    m_x.type(password);
    QThread::msleep(300); // the program has taken the keys
    return login;
}

// While the login is timed, from the main window's first drawing on: a patch of its navigation tree
// covered and uncovered every ProbeInterval, and looked at until the program has drawn it again.
void ProgramStart::probe() {
    if (!m_probing || !m_probeFailure.isEmpty())
        return;
    if (!m_probe) {
        const std::vector<TraceLine>& lines = m_trace.lines();
        for (; m_probeScan < lines.size(); ++m_probeScan) {
            if (!m_mainShown && lines[m_probeScan].text.startsWith(QLatin1String("window MDIMain ")))
                m_mainShown = m_probeScan;
            if (m_mainShown && bench::isLine(lines[m_probeScan], "frame")) {
                startProbe(*m_mainShown, m_probeScan);
                break;
            }
        }
        if (!m_probe)
            return;
    }
    m_probe->step();
}

// The probe over the navigation tree where the program last said it lies, once the main window that
// the line `mainShown` showed was first drawn (the line `firstFrame`); false, with the reason, where it
// said nothing of its place.
bool ProgramStart::startProbe(size_t mainShown, size_t firstFrame) {
    const std::vector<TraceLine>& lines = m_trace.lines();
    std::optional<QRect> tree;
    for (size_t i = mainShown; i <= firstFrame; ++i)
        if (const std::optional<QRect> place = treePlace(lines[i]))
            tree = place;
    const std::optional<QRect> patch = tree ? patchIn(*tree) : std::nullopt;
    if (!patch) {
        m_probeFailure = tree ? QStringLiteral("the navigation tree (%1x%2) is too small for a patch")
                                    .arg(tree->width())
                                    .arg(tree->height())
                              : QStringLiteral("the program did not tell where its navigation tree lies "
                                               "(no line \"place tree\" before its first drawing)");
        return false;
    }
    m_probe.emplace(
        m_x, *patch,
        RedrawProbe::Owner{m_process.processId(), lines[mainShown].text.section(QLatin1Char(' '), 2)},
        ProbeInterval);
    return true;
}

// The longest wait for a drawing that the probe saw; with `confirm`, once it is confirmed that no one
// but the program drew what the probe saw.
bench::Figure ProgramStart::stopProbing(bool confirm) {
    m_probing = false;
    if (!m_probe)
        return bench::Figure::missing(m_probeFailure.isEmpty()
                                          ? std::string("the main window was never drawn, so no part of it "
                                                        "was uncovered")
                                          : m_probeFailure.toStdString());
    if (confirm)
        m_probe->confirmOnlyTheProgramDraws();
    const std::optional<double> longest = m_probe->longestWaitMs();
    const QString failure = m_probe->failure();
    m_probe.reset();
    if (!failure.isEmpty())
        return bench::Figure::missing(failure.toStdString());
    if (!longest)
        return bench::Figure::missing("no uncovered part of the main window was looked at");
    return bench::Figure(*longest);
}

// The first line from `from` on that `wanted` takes, waiting for it; nothing, with the reason, when the
// program ended, showed a message or did not get there in time.
template <typename Wanted>
std::optional<TraceLine> ProgramStart::waitFor(Wanted&& wanted, int seconds, QString& failure, size_t from) {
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

// The last drawing of those that follow one another from `last` on (the window's activation may draw it
// once more): the last frame before the program has drawn nothing for 250 ms.
TraceLine ProgramStart::lastFrameOfDrawing(TraceLine last) {
    const auto quiet = std::chrono::milliseconds(250);
    auto lastChange = Clock::now();
    size_t next = m_seen;
    while (Clock::now() - lastChange < quiet) {
        probe();
        const std::vector<TraceLine>& lines = m_trace.lines();
        for (; next < lines.size(); ++next)
            if (bench::isLine(lines[next], "frame")) {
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
void ProgramStart::figuresFrom(size_t from, const bench::Figure& enter, const QString& reminderSql,
                               ProgramRun& run) {
    const std::vector<TraceLine>& lines = m_trace.lines();
    bool tree = false, toolbar = false, header = false;
    std::optional<TraceLine> received, mainPainted, taken;
    for (size_t i = from; i < lines.size(); ++i) {
        const TraceLine& line = lines[i];
        const QString& text = line.text;
        if (bench::isLine(line, "key Enter") && !received)
            received = line;
        tree = tree || bench::isLine(line, "paint tree");
        toolbar = toolbar || bench::isLine(line, "paint toolbar");
        if (text.startsWith(QLatin1String("paint grid dbView "))) {
            header = header || text.section(QLatin1Char(' '), 4, 4).toInt() > 0;
            run.rows = text.section(QLatin1Char(' '), 3, 3).toInt() - 1;
        }
        if (bench::isLine(line, "frame") && tree && toolbar && header && !mainPainted)
            mainPainted = line;
        if (text.startsWith(QLatin1String("query ")))
            run.queries << text.mid(6);
        if (text.startsWith(QLatin1String("rows taken ")) && text.mid(11) == reminderSql && !taken)
            taken = line;
    }
    run.received = received ? bench::between(enter, received->ms)
                            : bench::Figure::missing("the program never received Enter");
    run.toMainPainted = mainPainted ? bench::between(enter, mainPainted->ms)
                                    : bench::Figure::missing("no drawing painted the tree, the toolbar and "
                                                             "the list's header");
    run.toListTaking = taken ? bench::between(enter, taken->ms)
                             : bench::Figure::missing("the list took no rows of the reminder statement read "
                                                      "ahead for it");
}

// Writing 5 to clear_refs sets the process's peak resident size back to its resident size now.
bool ProgramStart::setBackPeak() {
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(m_process.processId()));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

bench::Figure ProgramStart::peakKiB() const {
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

// Closed as a user closes it once it showed its list; else (a message, a dialog that stays, a close that
// it did not take) killed.
void ProgramStart::end() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    if (m_reachedList)
        m_x.press(QStringLiteral("Alt+F4"));
    if (!m_reachedList || !m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

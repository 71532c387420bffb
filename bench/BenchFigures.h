#pragma once
// What the benchmarks share: timing, the program's step timed beside the bare read it is held against,
// and the limits each figure is checked against. A benchmark ends with one line that says whether
// every limit held, and its exit status says the same (0: all held, 1: a limit missed). A figure that
// no run produced (a step that never ran, a line the program never wrote, a memory reading the system
// refused) is a limit missed, never a small or fast result.
#include "core/EngineSettings.h"
#include "core/JetFunctions.h"
#include "core/clsMDB.h"
#include "tests/fixtures/ProcessMemory.h"
#include "tests/fixtures/TemporaryFolder.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace bench {

// A figure of a run, or why the run did not produce it. A value that is no number or infinite (a
// division by a time never taken) is no figure either.
class Figure {
public:
    // No figure yet.
    Figure() : m_why("not measured") {}
    // A value measured. Never taken from a number by itself: a figure is something a run produced.
    explicit Figure(double value) : m_value(value) {
        if (std::isnan(value))
            *this = missing("not a number");
        else if (std::isinf(value))
            *this = missing("infinite");
    }
    // No figure, and why.
    static Figure missing(std::string why) {
        Figure figure;
        figure.m_why = std::move(why);
        return figure;
    }

    bool measured() const { return m_value.has_value(); }
    // The value; not a number where none was measured (printed as "nan", never taken for a result).
    double value() const { return m_value.value_or(std::numeric_limits<double>::quiet_NaN()); }
    const std::string& why() const { return m_why; }

    // A figure divided by `divisor`: no figure where either is none, or where the divisor is not above
    // zero (a time or a size never taken).
    friend Figure operator/(const Figure& figure, const Figure& divisor) {
        if (!figure.measured())
            return figure;
        if (!divisor.measured())
            return missing("its divisor: " + divisor.why());
        if (divisor.value() <= 0)
            return missing("its divisor is " + std::to_string(divisor.value()));
        return Figure(figure.value() / divisor.value());
    }
    friend Figure operator-(const Figure& figure, const Figure& other) {
        if (!figure.measured())
            return figure;
        return other.measured() ? Figure(figure.value() - other.value()) : other;
    }

private:
    std::optional<double> m_value;
    std::string m_why;
};

// The time from `start` to `end` on one clock: no figure where either is none, or where it would be
// negative (readings of clocks that disagree, or steps seen in an order that they cannot have taken).
inline Figure between(const Figure& start, const Figure& end) {
    const Figure elapsed = end - start;
    if (elapsed.measured() && elapsed.value() < 0)
        return Figure::missing("a negative duration (" + std::to_string(elapsed.value()) + ")");
    return elapsed;
}

// Why several runs give no figure: there is none of them, or one did not produce it (the others would
// hide what that run met); empty where every run produced it.
inline std::string whyNoFigure(const std::vector<Figure>& runs) {
    if (runs.empty())
        return "no run";
    for (size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].measured())
            return "not measured in run " + std::to_string(i + 1) + " of " + std::to_string(runs.size()) +
                   ": " + runs[i].why();
    return {};
}

// The median of the figures of several runs.
inline Figure median(const std::vector<Figure>& runs) {
    if (const std::string why = whyNoFigure(runs); !why.empty())
        return Figure::missing(why);
    std::vector<double> values;
    for (const Figure& run : runs)
        values.push_back(run.value());
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return Figure(values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2);
}

// The fastest of the figures of several runs.
inline Figure fastestOf(const std::vector<Figure>& runs) {
    if (const std::string why = whyNoFigure(runs); !why.empty())
        return Figure::missing(why);
    double best = std::numeric_limits<double>::infinity();
    for (const Figure& run : runs)
        best = std::min(best, run.value());
    return Figure(best);
}

// A count as the labels write it: 100,000.
inline std::string thousands(long long n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string text = n < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text.push_back(',');
        text.push_back(digits[i]);
    }
    return text;
}

// A figure of this process's /proc/self/status in KiB ("VmHWM:", "VmRSS:"); none where the system
// gives no such line.
inline Figure processKiB(const char* field) {
    const long kib = processStatusKiB(field);
    if (kib < 0)
        return Figure::missing(std::string("no ") + field + " in /proc/self/status");
    return Figure(static_cast<double>(kib));
}

template <typename F> double millis(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of `runs` runs of the work (infinite, which is no figure, where it ran none).
template <typename F> double fastest(F&& work, int runs) {
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i)
        best = std::min(best, millis(work));
    return best;
}

// The time of a step: what it answers when it times itself (a step that prepares more than it is
// timed for), else its whole run.
template <typename F> double timeOf(F&& step) {
    if constexpr (std::is_same_v<decltype(step()), double>)
        return step();
    else
        return millis(step);
}

// The fastest of `rounds` runs of the program's step and of the bare read, the two taking turns, so
// that both meet the same state of the machine. Neither is a figure where no round ran.
struct SideBySide {
    double program = std::numeric_limits<double>::infinity();
    double bare = std::numeric_limits<double>::infinity();
    Figure ratio() const { return Figure(program) / Figure(bare); }
};

template <typename Program, typename Bare> SideBySide sideBySide(int rounds, Program&& program, Bare&& bare) {
    SideBySide best;
    for (int round = 0; round < rounds; ++round) {
        best.bare = std::min(best.bare, timeOf(bare));
        best.program = std::min(best.program, timeOf(program));
    }
    return best;
}

// The bare read a step of the program is held against: the statement prepared, every row stepped
// through and every cell's text touched (a number's too), as the least reader of the rows does.
class BareReader {
public:
    // On a connection of the program's, with the program's engine settings (set again here, so that
    // the bare read never runs with fewer helper threads than the program).
    explicit BareReader(sqlite3* db) : m_db(db) { EngineSettings::apply(m_db); }
    // On a read-only connection of its own to the file, with the program's SQL functions and engine
    // settings.
    explicit BareReader(const QString& file) {
        sqlite3_open_v2(file.toUtf8().constData(), &m_owned, SQLITE_OPEN_READONLY, nullptr);
        registerJetFunctions(m_owned);
        EngineSettings::apply(m_owned);
        m_db = m_owned;
    }
    ~BareReader() { sqlite3_close_v2(m_owned); }
    BareReader(const BareReader&) = delete;
    BareReader& operator=(const BareReader&) = delete;

    // The rows read, the statement's parameters bound to `values` as the program binds them (numbers as
    // numbers, the rest as text); -1 when the statement fails or gives no text at all.
    int read(const QString& sql, const QVariantList& values = {}) const {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &statement, nullptr) !=
            SQLITE_OK)
            return -1;
        for (int i = 0; i < values.size(); ++i)
            bind(statement, i + 1, values[i]);
        const int columns = sqlite3_column_count(statement);
        int rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c)
                if (sqlite3_column_text(statement, c))
                    bytes += static_cast<size_t>(sqlite3_column_bytes(statement, c)) + 1;
        }
        sqlite3_finalize(statement);
        return bytes > 0 ? rows : -1;
    }

private:
    static void bind(sqlite3_stmt* statement, int position, const QVariant& value) {
        if (value.isNull()) {
            sqlite3_bind_null(statement, position);
            return;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(statement, position, value.toDouble());
            break;
        default: {
            const QByteArray bytes = value.toString().toUtf8();
            sqlite3_bind_text64(statement, position, bytes.constData(),
                                static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }

    sqlite3* m_db = nullptr;
    sqlite3* m_owned = nullptr;
};

// A bare read on a connection opened in the step as the program's list loads open their own
// (clsMDB::OpenDatabase: the configured file, its schema checked, the SQL functions and engine
// settings), for a step of the program that opens one, reads and closes it. The rows read; -1 when the
// file cannot be opened or the statement read.
inline int readOnOwnConnection(const QString& sql, const QVariantList& values = {}) {
    clsMDB db;
    QString error;
    if (!db.OpenDatabase(error))
        return -1;
    return BareReader(db.Connection()).read(sql, values);
}

// The highest resident size of the process while `work` runs, sampled every 2 ms, in KiB; none where
// the system gives no resident size.
template <typename F> Figure highestRssDuring(F&& work) {
    std::atomic<bool> done{false};
    std::atomic<long> highest{processStatusKiB("VmRSS:")};
    std::thread sampler([&] {
        while (!done) {
            highest = std::max(highest.load(), processStatusKiB("VmRSS:"));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    work();
    highest = std::max(highest.load(), processStatusKiB("VmRSS:"));
    done = true;
    sampler.join();
    if (highest < 0)
        return Figure::missing("no VmRSS: in /proc/self/status");
    return Figure(static_cast<double>(highest.load()));
}

// The peak's reset of the test fixtures (tests/fixtures/ProcessMemory.h), under the benchmarks' name.
using ::resetPeakMemory;

// The figures checked against their limits, each printed with its limit and whether it holds. A figure
// can be taken away, as if no run had produced it (to see that its limit is then missed). While one is
// taken away the run shows that figure's check alone: every other figure must still have been measured,
// but its value is printed beside its limit without being judged, since how fast a busy, slow or
// sanitized build runs says nothing about the check of the figure taken away.
class Limits {
public:
    // Prints `label`, the figure and the limit; the figure must have been measured and, unless another
    // figure is taken away, not be above the limit.
    bool atMost(const std::string& label, const Figure& figure, double limit, const char* unit = "") {
        m_figures.push_back(label);
        const bool takenAway = m_takenAway.count(label) > 0;
        const Figure seen = takenAway ? Figure::missing("taken away by --drop-figure") : figure;
        const bool judged = takenAway || m_takenAway.empty();
        const bool within = seen.measured() && seen.value() <= limit;
        const bool held = seen.measured() && (within || !judged);
        ++m_checked;
        if (!held)
            m_missed.push_back(label);
        if (!seen.measured()) {
            std::printf("%-62s %10s  (limit %.2f%s)  MISSED: %s\n", label.c_str(), "not measured", limit,
                        unit, seen.why().c_str());
            return held;
        }
        const char* verdict = within ? "" : "  MISSED";
        if (!judged)
            verdict = within ? "  not judged" : "  not judged, above its limit";
        std::printf("%-62s %10.2f%s  (limit %.2f%s)%s\n", label.c_str(), seen.value(), unit, limit, unit,
                    verdict);
        return held;
    }
    // Prints `label` and whether the condition held, with what was seen; a condition that did not hold
    // is a limit missed.
    bool holds(const std::string& label, bool held, const std::string& seen = {}) {
        ++m_checked;
        if (!held)
            m_missed.push_back(label);
        std::printf("%-62s %10s%s%s\n", label.c_str(), held ? "held" : "MISSED", seen.empty() ? "" : ": ",
                    seen.c_str());
        return held;
    }
    // A figure that could not be measured, with the reason: a limit missed.
    void fail(const std::string& label, const std::string& reason) { holds(label, false, reason); }

    // The figure of `label` counts as not measured wherever it is checked, and the values of the others
    // are no longer judged. Called before the checks.
    void takeAway(const std::string& label) { m_takenAway.insert(label); }
    // The figures to take away that no check of this run named: a limit missed, with the figures it
    // checked.
    void refuseUnknownTakenAway() {
        for (const std::string& label : m_takenAway)
            if (std::find(m_figures.begin(), m_figures.end(), label) == m_figures.end()) {
                std::string checked;
                for (const std::string& figure : m_figures)
                    checked += (checked.empty() ? "" : "; ") + figure;
                fail("the arguments understood",
                     "--drop-figure names no figure that this run checked: '" + label +
                         "' (its figures: " + (checked.empty() ? "none" : checked) + ")");
            }
    }

    // The labels of the limits missed so far.
    const std::vector<std::string>& missed() const { return m_missed; }
    // The last line, and the exit status of the benchmark.
    int finish() const {
        if (m_missed.empty()) {
            std::printf("all %d limits held\n", m_checked);
            return 0;
        }
        std::string names;
        for (const std::string& name : m_missed)
            names += (names.empty() ? "" : "; ") + name;
        std::printf("LIMITS MISSED: %zu of %d: %s\n", m_missed.size(), m_checked, names.c_str());
        return 1;
    }

private:
    int m_checked = 0;
    std::vector<std::string> m_missed;
    std::vector<std::string> m_figures; // the labels checked by atMost, in order
    std::set<std::string> m_takenAway;
};

// Whether a temporary folder can be made; where none can, a limit missed with the reason.
inline bool temporaryFolderMade(Limits& limits) {
    try {
        TemporaryFolder probe;
        return true;
    } catch (const std::exception& error) {
        limits.fail("a temporary folder made", error.what());
        return false;
    }
}

// Runs a benchmark's body with its limits and ends with the last line and the exit status, also where
// the body throws (a database that cannot be made or filled, a failed step): what stopped it is a
// limit missed. A body that cannot go on says why through `limits.fail` and returns. The benchmarks
// keep their data in temporary folders: where none can be made, the body does not run at all. The
// figures of `takenAway` count as not measured; one that the run never checked is refused.
template <typename Body> int run(Body&& body, const std::vector<std::string>& takenAway = {}) {
    Limits limits;
    if (!temporaryFolderMade(limits))
        return limits.finish();
    for (const std::string& label : takenAway)
        limits.takeAway(label);
    try {
        body(limits);
    } catch (const std::exception& error) {
        limits.fail("the benchmark ran to its end", error.what());
    } catch (...) {
        limits.fail("the benchmark ran to its end", "an exception of unknown type");
    }
    limits.refuseUnknownTakenAway();
    return limits.finish();
}

} // namespace bench

#pragma once
// The program's timing trace as the start-up benchmark reads it (VELMORA_TIMING_TRACE): one line for
// each step that the user meets, beginning with the system's monotonic clock in milliseconds.
#include "bench/BenchFigures.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bench {

struct TraceLine {
    Figure ms;    // the program's clock at the line; none where the line's time does not read as one
    QString text; // what the line tells, after the time
};

// One line of the trace: its time and its text.
inline TraceLine traceLineOf(const QByteArray& line) {
    const QString entry = QString::fromUtf8(line);
    const QString time = entry.section(QLatin1Char(' '), 0, 0);
    bool number = false;
    const double ms = time.toDouble(&number);
    TraceLine read{Figure(ms), entry.section(QLatin1Char(' '), 1)};
    if (!number || ms < 0)
        read.ms = Figure::missing("the trace line \"" + entry.left(80).toStdString() + "\" has no time");
    return read;
}

// The lines of the program's timing trace, read as the program writes them.
class TraceReader {
public:
    // The file is removed first: the trace holds the lines of one start alone.
    explicit TraceReader(const QString& file) : m_file(file) { QFile::remove(file); }

    const std::vector<TraceLine>& lines() {
        QFile file(m_file);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_read))
            return m_lines;
        const QByteArray text = file.readAll();
        // A line the program is still writing waits for its end.
        const qsizetype complete = text.lastIndexOf('\n') + 1;
        m_read += complete;
        for (const QByteArray& line : text.left(complete).split('\n'))
            if (!line.isEmpty())
                m_lines.push_back(traceLineOf(line));
        return m_lines;
    }

private:
    QString m_file;
    qint64 m_read = 0;
    std::vector<TraceLine> m_lines;
};

inline bool isLine(const TraceLine& line, const char* text) {
    return line.text == QLatin1String(text);
}

// A painting of the list's grid with rows besides its header.
inline bool isFilledList(const TraceLine& line) {
    return line.text.startsWith(QLatin1String("paint grid dbView ")) &&
           line.text.section(QLatin1Char(' '), 3, 3).toInt() > 1;
}

// Whether a key pressed at `pressedMs` (on the trace's clock) came before the list was painted filled,
// as the lines from `from` on tell once the program has written them all: no painting of the filled
// list, or a first one after the key. What they tell, in words.
struct FilledAtKey {
    bool before = false;
    QString told;
};

inline FilledAtKey filledAtKey(const std::vector<TraceLine>& lines, size_t from, double pressedMs) {
    const auto filled = std::find_if(
        lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(), isFilledList);
    if (filled == lines.end())
        return {true, QStringLiteral("the list was never painted filled")};
    if (!filled->ms.measured())
        return {false, QString::fromStdString(filled->ms.why())};
    const bool before = filled->ms.value() > pressedMs;
    return {before, QStringLiteral("the list was painted filled %1 ms %2 the key")
                        .arg(std::abs(filled->ms.value() - pressedMs), 0, 'f', 0)
                        .arg(before ? QStringLiteral("after") : QStringLiteral("before"))};
}

} // namespace bench

#include "ui/FixedColumnWidths.h"

#include <algorithm>
#include <numeric>

namespace {

// The fixed columns' share of a width that their other columns do not fit beside them in.
constexpr qreal FixedShare = 0.5;

} // namespace

QList<qreal> fixedColumnWidths(const QList<qreal>& wanted, qreal others, qreal available) {
    const qreal total = std::accumulate(wanted.begin(), wanted.end(), qreal(0));
    const qreal room = std::max(available - std::max<qreal>(others, 0), available * FixedShare);
    if (total <= room)
        return wanted;
    // One width that every column wider than it is narrowed to, the narrower ones keeping theirs:
    // taken from the narrowest up, each that fits its equal part of what is left keeps its width.
    QList<qreal> ascending = wanted;
    std::sort(ascending.begin(), ascending.end());
    qreal left = std::max<qreal>(room, 0);
    qreal level = 0;
    for (qsizetype i = 0; i < ascending.size(); ++i) {
        level = left / static_cast<qreal>(ascending.size() - i);
        if (ascending[i] > level)
            break;
        left -= std::max<qreal>(ascending[i], 0);
    }
    QList<qreal> widths;
    widths.reserve(wanted.size());
    for (const qreal width : wanted)
        widths.append(std::min(width, level));
    return widths;
}

/*
 * Snaps each pixel-scrolled axis of a table so that a section begins at the edge of the fixed
 * panes. Each scroll bar's valueChanged goes to snap, which works out a target with sectionStart
 * from the new value and the axis's last position, then sets the bar to that target. The last
 * position held per axis gives the scroll its direction. extendRanges and snapBack apply the same
 * rule to the range's end and to the current positions.
 */
#include "ui/GridScrollSnap.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <utility>

GridScrollSnap::GridScrollSnap(QTableView& table, FrozenExtent frozen)
    : QObject(&table), m_table(table),
      m_frozen(std::move(frozen)), m_across{table.horizontalScrollBar(), table.horizontalHeader(),
                                            Qt::Horizontal},
      m_down{table.verticalScrollBar(), table.verticalHeader(), Qt::Vertical} {
    connect(m_across.bar, &QScrollBar::valueChanged, this, [this](int value) { snap(m_across, value); });
    connect(m_down.bar, &QScrollBar::valueChanged, this, [this](int value) { snap(m_down, value); });
}

// With no panes and 100-pixel columns, value 250 lies in [200,300): a forward scroll answers 300,
// a backward one 200.
int GridScrollSnap::sectionStart(const QHeaderView& header, int frozen, int room, int value, int from) {
    const bool forward = value > from;
    const int edge = value + frozen;
    const int visual = header.visualIndexAt(edge - header.offset());
    if (visual < 0)
        return value; // past the last section
    const int section = header.logicalIndex(visual);
    const int start = header.sectionPosition(section);
    const int end = start + header.sectionSize(section);
    if (end - start > room) {
        // Snapping to its start and to the next one would never show the rest of it: its start comes
        // to the edge first, then it scrolls by pixels until its far edge shows, then the next begins.
        const int startAtEdge = start - frozen;
        const int farEdgeShown = end - room - frozen;
        // Frozen 100, room 400, a section over [500,1500): a forward scroll from 300 to 450 stops
        // at 400, 700 stays 700, from 900 to 1100 stops at 1000, and from 1000 on it jumps to
        // 1400.
        if (forward && from < startAtEdge)
            return startAtEdge;
        if (value <= farEdgeShown)
            return value;
        return forward && from >= farEdgeShown ? end - frozen : farEdgeShown;
    }
    if (start == edge || !forward)
        return std::max(start - frozen, 0);
    return end - frozen;
}

bool GridScrollSnap::byPixels(const Axis& axis) const {
    const QAbstractItemView::ScrollMode mode =
        axis.orientation == Qt::Horizontal ? m_table.horizontalScrollMode() : m_table.verticalScrollMode();
    return mode == QAbstractItemView::ScrollPerPixel;
}

int GridScrollSnap::frozenOf(const Axis& axis, const std::optional<QSize>& extent) const {
    if (!extent)
        return 0;
    return axis.orientation == Qt::Horizontal ? extent->width() : extent->height();
}

int GridScrollSnap::roomOf(const Axis& axis, int frozen) const {
    const QSize viewport = m_table.viewport()->size();
    return (axis.orientation == Qt::Horizontal ? viewport.width() : viewport.height()) - frozen;
}

void GridScrollSnap::snap(Axis& axis, int value) {
    if (!byPixels(axis)) {
        // In item mode, positions are not pixels, so only the position is recorded; a later switch
        // to pixels then starts from the real one.
        axis.last = value;
        return;
    }
    const int frozen = frozenOf(axis, m_frozen());
    const int room = roomOf(axis, frozen);
    int target = sectionStart(*axis.header, frozen, room, value, axis.last);
    if (axis.bar->isSliderDown()) {
        // The slider follows the mouse: the nearer start, so that it rests while the mouse does.
        const int before = sectionStart(*axis.header, frozen, room, value, value + 1);
        const int after = sectionStart(*axis.header, frozen, room, value, value - 1);
        // A tie goes to the start before the value.
        target = value - before <= after - value ? before : after;
    }
    axis.last = target;
    if (target != value)
        axis.bar->setValue(target);
}

void GridScrollSnap::extendRanges() {
    const std::optional<QSize> extent = m_frozen();
    for (Axis* axis : {&m_across, &m_down}) {
        if (!byPixels(*axis))
            continue;
        const int frozen = frozenOf(*axis, extent);
        const int max = axis->bar->maximum();
        // Taking max - 1 as the origin makes this a forward scroll, so the answer is the start of
        // the next section past the range's end.
        const int end = sectionStart(*axis->header, frozen, roomOf(*axis, frozen), max, max - 1);
        if (end > axis->bar->maximum())
            axis->bar->setMaximum(end);
    }
}

void GridScrollSnap::snapBack() {
    for (Axis* axis : {&m_across, &m_down}) {
        // With last equal to the value, the scroll counts as backward, so the position moves back
        // to the start at or before it.
        axis->last = axis->bar->value();
        snap(*axis, axis->bar->value());
    }
}

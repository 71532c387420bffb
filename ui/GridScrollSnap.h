#pragma once
#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

class QHeaderView;
class QScrollBar;
class QTableView;

// Scrolls a table by whole columns and rows counted from the edge of its fixed panes (its own left and
// top edge without panes), along each axis that scrolls by pixels. The panes lie over the table's own
// first columns and rows, so that scrolling by pixels alone would leave the first column or row beside
// them cut: the scroll position is moved on to where a column (a row) begins at that edge, forward when
// the table scrolls forward and back when it scrolls back, and the range reaches to the first such
// position past its end, so that the last columns can be seen whole. A column (a row) wider than the
// room beside the panes is scrolled through by pixels until its far edge shows, then the next one
// begins at the edge.
class GridScrollSnap : public QObject {
    Q_OBJECT
public:
    // The width and height that the panes cover of the table, asked at each scroll; nothing while no
    // pane is shown.
    using FrozenExtent = std::function<std::optional<QSize>()>;
    GridScrollSnap(QTableView& table, FrozenExtent frozen);

    // After the table laid out its scroll bars: each range ends where a column (a row) begins.
    void extendRanges();
    // Moves both scroll positions back to where a column and a row begin (after the panes changed).
    void snapBack();

    // The scroll position at which a section begins at `frozen` pixels into the viewport, for a scroll
    // from `from` to `value`: the start at or before `value` backwards, at or after it forwards. A
    // section wider than `room` (the viewport beside the panes) is entered at its start, then scrolled
    // through: `value` itself up to where its far edge shows, which a scroll past it stops at first.
    static int sectionStart(const QHeaderView& header, int frozen, int room, int value, int from);

private:
    struct Axis {
        QScrollBar* bar;
        QHeaderView* header;
        Qt::Orientation orientation;
        int last = 0;
    };
    void snap(Axis& axis, int value);
    // Whether the axis scrolls by pixels (by items, its positions are no pixels to snap).
    bool byPixels(const Axis& axis) const;
    int frozenOf(const Axis& axis, const std::optional<QSize>& extent) const;
    int roomOf(const Axis& axis, int frozen) const;

    QTableView& m_table;
    FrozenExtent m_frozen;
    Axis m_across;
    Axis m_down;
};

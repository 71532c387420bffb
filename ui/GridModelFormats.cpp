// Formats of single cells and the merging of equal neighbouring cells.
#include "ui/GridMerging.h"
#include "ui/GridModel.h"

void GridModel::setCell(CellProp prop, int row1, int col1, int row2, int col2, const QVariant& value) {
    // The corners may come in either order and may reach past the grid: they are swapped into
    // order, then clamped to it. For example, rows 5 to 2 become 2 to 5, and a row past the last
    // becomes m_rows - 1. A rectangle wholly outside the grid ends with row1 > row2 or col1 >
    // col2, so nothing is set and nothing is announced.
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, m_rows - 1);
    col2 = std::min(col2, m_cols - 1);
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            m_formats.set(static_cast<int>(prop), r, c, value);
    // Bold text is wider, so the fitted widths of these columns are dropped and measured again at
    // the next AutoSize.
    if (prop == CellProp::FontBold)
        for (int c = col1; c <= col2; ++c)
            forgetFittedWidths(c);
    if (!m_redraw || m_resetDepth > 0 || row1 > row2 || col1 > col2)
        return;
    // Rows above firstModelRow() are shown in the header, not as model rows. Model rows are grid
    // rows shifted up by firstRow. For example, with firstRow 1, rows 0 to 3 announce the header
    // and model rows 0 to 2.
    const int firstRow = firstModelRow();
    if (row1 < firstRow)
        emit headerDataChanged(Qt::Horizontal, col1, col2);
    const int firstData = std::max(row1, firstRow);
    if (firstData <= row2)
        emit dataChanged(index(firstData - firstRow, col1), index(row2 - firstRow, col2));
}

QVariant GridModel::cell(CellProp prop, int row, int col) const {
    return m_formats.value(static_cast<int>(prop), row, col);
}

Qt::Alignment GridModel::qtAlignment(int row, int col) const {
    // The cell's own alignment overrides its column's. General is settled by content: fixed rows
    // go left, and a text that parses as a number goes right.
    Align align = ColAlignment(col);
    const QVariant own = cell(CellProp::Alignment, row, col);
    if (own.isValid())
        align = own.value<Align>();
    switch (align) {
    case Align::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Center:
        return Qt::AlignCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::General:
        break;
    }
    if (row < m_fixedRows)
        return Qt::AlignLeft | Qt::AlignVCenter;
    // No number is longer than this; a long text is not read at every paint.
    constexpr qsizetype LongestNumber = 400;
    // At most 401 characters are read. A text longer than 400 is not parsed and stays
    // left-aligned.
    const QString text = cellTextStart(row, col, LongestNumber + 1);
    bool number = false;
    if (text.size() <= LongestNumber)
        text.toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// ---- merging ----

void GridModel::setMergeCells(Merge merge) {
    if (merge == m_merge)
        return;
    m_merge = merge;
    if (m_redraw)
        emit mergingChanged();
}

void GridModel::setMergeRow(int row, bool merge) {
    if (merge)
        m_mergeRows.insert(row);
    else
        m_mergeRows.remove(row);
    announceMerging();
}

void GridModel::setMergeCol(int col, bool merge) {
    if (merge)
        m_mergeCols.insert(col);
    else
        m_mergeCols.remove(col);
    announceMerging();
}

QList<QRect> GridModel::mergedBlocks() const {
    return mergedGridBlocks(
        m_rows, m_cols, [this](int row, int col) { return cellText(row, col); }, m_mergeRows, m_mergeCols);
}

QRect GridModel::mergedRange(int row, int col) const {
    // Each call rebuilds every merged block and scans them. A QRect holds the column as x and the
    // row as y.
    if (m_merge != Merge::Never) {
        for (const QRect& block : mergedBlocks())
            if (block.contains(col, row))
                return block;
    }
    return QRect(col, row, 1, 1);
}

QList<QRect> GridModel::mergedDataSpans() const {
    QList<QRect> spans;
    if (m_merge == Merge::Never)
        return spans;
    // Blocks that lie wholly in header rows are dropped. A block that straddles the header is cut
    // at the first data row and kept only if more than one cell remains. For example, rows 0 to 2
    // of a one-column block with firstModelRow 1 become rows 1 and 2.
    for (QRect block : mergedBlocks()) {
        if (block.bottom() < firstModelRow())
            continue;
        if (block.top() < firstModelRow())
            block.setTop(firstModelRow());
        if (block.width() * block.height() > 1)
            spans.append(block);
    }
    return spans;
}

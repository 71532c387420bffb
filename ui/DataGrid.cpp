#include "ui/DataGrid.h"
#include "ui/FixedColumnWidths.h"
#include "ui/GridFrozenPanes.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <utility>

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), m_model(new GridModel(this)), m_panes(new GridFrozenPanes(*this, *m_model)) {
    m_model->setFont(font());
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // By pixels, so that a column wider than the view can be scrolled through; the scroll snaps to the
    // columns' starts where they fit (GridScrollSnap).
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Qt's table view lays out and draws a column whose width changed from a timer, after the drawing
    // under way: a grid that takes its widths with its rows (and its last column's stretch as the scroll
    // bar comes) would be drawn twice, the second time as it already is. It is done at once instead.
    disconnect(horizontalHeader(), SIGNAL(sectionResized(int, int, int)), this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int size) { columnWidthChanged(col, size); });

    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnFormat();
        applyRowHeight(-1);
        applySpans();
        ensureCurrentRow();
        m_panes->modelChanged();
        // A grid on the screen is laid out at once, not from a timer: its next drawing has the scroll
        // bars its new rows need, instead of being followed by a second one of the whole grid when they
        // come. A hidden grid is laid out as it is shown.
        if (isVisible())
            doItemsLayout();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { ensureCurrentRow(); });
    connect(m_model, &GridModel::columnFormatChanged, this, [this] {
        applyColumnFormat();
        m_panes->modelChanged();
    });
    connect(m_model, &GridModel::rowHeightChanged, this, [this](int row) { applyRowHeight(row); });
    connect(m_model, &GridModel::mergingChanged, this, [this] { applySpans(); });
    connect(m_panes, &GridFrozenPanes::refreshed, this, [this] { ensureCurrentRow(); });
    connect(m_panes, &GridFrozenPanes::doubleClicked, this, &DataGrid::gridDoubleClicked);
    connect(m_panes, &GridFrozenPanes::rightButtonReleased, this, &DataGrid::rightButtonReleased);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                emit currentRowChanged(current.isValid() ? current.row() + m_model->firstModelRow() : -1);
            });
    // The model keeps the current cell for the logic that reads it without the view.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            m_model->setCurrentCell(current.row() + m_model->firstModelRow(), current.column());
        else
            m_model->setCurrentCell(-1, -1);
    });
    connect(m_model, &GridModel::currentCellChanged, this, [this](int row, int col) {
        const QModelIndex target = m_model->index(row - m_model->firstModelRow(), col);
        if (target.isValid() && target != currentIndex())
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    });
    applyColumnFormat();
}

bool DataGrid::event(QEvent* event) {
    // An item view paints itself again whenever its window becomes active or inactive, for the colours
    // of its selection. Where the palette gives both states the same colours the grid would look the
    // same, and a grid of many rows takes a good part of a window's drawing: its views are left as
    // they are.
    const bool activation =
        event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    if (activation && palette().isEqual(QPalette::Active, QPalette::Inactive))
        return true;
    return QTableView::event(event);
}

void DataGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        m_model->setFont(font());
    QTableView::changeEvent(event);
}

void DataGrid::columnWidthChanged(int col, int size) {
    // A fixed column sized by hand keeps that width, within the room the view leaves it.
    if (!m_settingWidths && col >= 0 && col < m_fixedWidthsSet.size()) {
        m_fixedWidthsSet[col] = size;
        fitFixedColumns();
    }
    updateGeometries();
    // The columns right of it move, and a merged cell may reach over it from the left.
    viewport()->update();
}

void DataGrid::updateGeometries() {
    QTableView::updateGeometries();
    // A wider or narrower view leaves the fixed columns more or less room.
    if (!m_settingWidths && viewport()->width() != m_fittedToWidth)
        fitFixedColumns();
    m_panes->place();
}

int DataGrid::columnWidthAsSet(int col) const {
    if (col >= 0 && col < m_fixedWidthsSet.size() && !isColumnHidden(col))
        return m_fixedWidthsSet[col];
    return columnWidth(col);
}

void DataGrid::fitFixedColumns() {
    m_fittedToWidth = viewport()->width();
    QList<qreal> set(m_fixedWidthsSet.begin(), m_fixedWidthsSet.end());
    // Without other columns beside them the fixed columns scroll with the table like any column.
    if (m_othersWidthSet > 0)
        set = fixedColumnWidths(set, m_othersWidthSet, m_fittedToWidth);
    const QScopedValueRollback setting(m_settingWidths, true);
    for (int c = 0; c < m_fixedWidthsSet.size(); ++c) {
        if (isColumnHidden(c))
            continue;
        // Never narrower than a header section can be, so that a column is never taken for hidden.
        const int width = std::max(static_cast<int>(set[c]),
                                   std::min(m_fixedWidthsSet[c], horizontalHeader()->minimumSectionSize()));
        if (columnWidth(c) != width)
            setColumnWidth(c, width);
    }
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int left = horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    const int frozen = m_panes->active() ? m_panes->frozenWidth() : 0;
    // A column wider than the view, in sight beside the panes, stays as it was scrolled through: Qt
    // would bring its start back at every click into it.
    const QRect before = visualRect(index);
    const bool wideInSight = index.isValid() && hint == EnsureVisible &&
                             columnWidth(index.column()) > viewport()->width() - frozen &&
                             before.right() > frozen && before.left() < viewport()->width();
    QTableView::scrollTo(index, hint);
    if (wideInSight)
        horizontalScrollBar()->setValue(left);
    if (!index.isValid())
        return;
    const bool fixedCol = m_panes->active() && index.column() < m_model->FixedCols();
    if (m_panes->active()) {
        const bool fixedRow = m_model->FixedRowsInBody() && index.row() < m_model->FixedRows();
        if (fixedCol)
            horizontalScrollBar()->setValue(left);
        if (fixedRow)
            verticalScrollBar()->setValue(top);
        const QRect rect = visualRect(index);
        if (!fixedCol && !wideInSight && rect.left() < m_panes->frozenWidth())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                            (m_panes->frozenWidth() - rect.left()));
        if (!fixedRow && rect.top() < m_panes->frozenHeight())
            verticalScrollBar()->setValue(verticalScrollBar()->value() -
                                          (m_panes->frozenHeight() - rect.top()));
    }
    if (!fixedCol && !wideInSight && hint == EnsureVisible)
        bringColumnIntoSight(index.column(), frozen);
}

void DataGrid::bringColumnIntoSight(int col, int frozen) {
    // The scroll moves on to where a column begins at the panes' edge, and through a column wider than
    // the room beside them it first stops where that column's far edge shows: a column after such a one
    // would be left just past the view. A column that fits the room and is not whole in sight begins at
    // the edge instead.
    const int width = columnWidth(col);
    const int left = columnViewportPosition(col);
    if (width > viewport()->width() - frozen || (left >= frozen && left + width <= viewport()->width()))
        return;
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(col) - frozen);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // The cell's whole text, as saving writes it: the view would copy what it draws, a long text cut.
    if (event->matches(QKeySequence::Copy)) {
        if (const QModelIndex current = currentIndex(); current.isValid())
            QGuiApplication::clipboard()->setText(
                m_model->TextMatrix(current.row() + m_model->firstModelRow(), current.column()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    // Also when the cursor stands there already, scrolled out of sight: the top left comes back.
    if (event->key() == Qt::Key_Home && (event->modifiers() & Qt::ControlModifier))
        scrollToTopLeft();
}

void DataGrid::scrollToTopLeft() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit rightButtonReleased(event->globalPosition().toPoint());
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit gridDoubleClicked();
}

void DataGrid::applyColumnFormat() {
    QHeaderView* header = horizontalHeader();
    header->setVisible(m_model->FixedRows() > 0 && m_model->Cols() > 0 && !m_model->FixedRowsInBody());
    const int fixedCols = std::min(m_model->FixedCols(), m_model->Cols());
    m_fixedWidthsSet = QList<int>(fixedCols, 0);
    m_othersWidthSet = 0;
    {
        const QScopedValueRollback setting(m_settingWidths, true);
        for (int c = 0; c < m_model->Cols(); ++c) {
            const int width = m_model->colWidthPx(c);
            if (m_model->ColWidth(c) == 0) {
                setColumnHidden(c, true);
                continue;
            }
            setColumnHidden(c, false);
            const int shown = width < 0 ? header->defaultSectionSize() : width;
            // The fixed columns take their width once it is known what room they have.
            if (c < fixedCols) {
                m_fixedWidthsSet[c] = shown;
                continue;
            }
            m_othersWidthSet += shown;
            setColumnWidth(c, shown);
        }
    }
    fitFixedColumns();
    header->setStretchLastSection(m_model->ExtendLastCol());
    // The last column's stretch now, not as the header is next drawn: that would ask for one more
    // drawing of the grid.
    updateGeometries();
}

void DataGrid::applyRowHeight(int row) {
    const int fixed = m_model->firstModelRow();
    const int allRows = m_model->AllRowsHeight();
    const int defaultPx = allRows < 0 ? fontMetrics().height() + 6
                                      : (allRows + GridModel::TwipsPerPixel / 2) / GridModel::TwipsPerPixel;
    if (row < 0 && verticalHeader()->defaultSectionSize() != defaultPx)
        verticalHeader()->setDefaultSectionSize(defaultPx);
    const auto apply = [&](int gridRow) {
        if (gridRow < fixed || gridRow >= m_model->Rows())
            return; // the header sizes itself
        const int twips = m_model->RowHeight(gridRow);
        // A row given back the default height takes it again.
        const int px = twips < 0 ? verticalHeader()->defaultSectionSize()
                                 : (twips + GridModel::TwipsPerPixel / 2) / GridModel::TwipsPerPixel;
        if (rowHeight(gridRow - fixed) != px)
            setRowHeight(gridRow - fixed, px);
        if (twips >= 0)
            m_sizedRows.insert(gridRow);
    };
    if (row >= 0) {
        apply(row);
        return;
    }
    // The header keeps a size given to a row: one that has no height of its own any more takes the
    // default again. Every other row has the default size the header gives it.
    for (const int sized : std::exchange(m_sizedRows, {}))
        apply(sized);
    for (const int own : m_model->rowsOfOwnHeight())
        apply(own);
}

void DataGrid::applySpans() {
    clearSpans();
    for (const QRect& span : GridFrozenPanes::viewSpans(*m_model))
        setSpan(span.top(), span.left(), span.height(), span.width());
}

int DataGrid::firstVisibleColumn() const {
    for (int c = 0; c < m_model->Cols(); ++c)
        if (m_model->ColWidth(c) != 0)
            return c;
    return 0;
}

QModelIndex DataGrid::firstDataCell() const {
    if (m_model->rowCount() == 0 || m_model->Cols() == 0)
        return QModelIndex();
    int row = 0;
    int col = firstVisibleColumn();
    if (m_model->FixedRowsInBody()) {
        row = std::min(m_model->FixedRows(), m_model->rowCount() - 1);
        col = std::max(col, std::min(m_model->FixedCols(), m_model->Cols() - 1));
    }
    return m_model->index(row, col);
}

void DataGrid::ensureCurrentRow() {
    if (!currentIndex().isValid() && firstDataCell().isValid())
        selectionModel()->setCurrentIndex(firstDataCell(), QItemSelectionModel::NoUpdate);
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action != MoveHome || !(modifiers & Qt::ControlModifier))
        return QTableView::moveCursor(action, modifiers);
    // The first cell past the fixed ones, so that the table scrolls fully back to the left and top.
    const QModelIndex first = firstDataCell();
    if (!first.isValid() || m_model->FixedCols() == 0)
        return first;
    const int col = std::max(first.column(), std::min(m_model->FixedCols(), m_model->Cols() - 1));
    return m_model->index(first.row(), col);
}

int DataGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + m_model->firstModelRow() : -1;
}

void DataGrid::setRow(int row) {
    const QModelIndex target =
        m_model->index(row - m_model->firstModelRow(), std::max(currentIndex().column(), 0));
    if (target.isValid())
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

int DataGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DataGrid::setCol(int col) {
    const QModelIndex target = m_model->index(std::max(currentIndex().row(), 0), col);
    if (target.isValid())
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

void DataGrid::Select(int row1, int col1, int row2, int col2) {
    Q_UNUSED(col2);
    const int fixed = m_model->firstModelRow();
    const QModelIndex first = m_model->index(row1 - fixed, col1);
    const QModelIndex last = m_model->index(row2 - fixed, col1);
    if (!first.isValid() || !last.isValid())
        return;
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

namespace {

// The selected rows as sorted, disjoint runs [first, last] of model rows, read from the ranges of the
// selection: a range as wide as the table holds whole rows at once, so a select-all over a million
// rows is one run, not a million rows checked column by column. A narrower range (a cell selected
// from code) counts a row only where the row is selected across its columns.
QList<std::pair<int, int>> selectedRuns(const QItemSelectionModel& selection, int columns) {
    QList<std::pair<int, int>> runs;
    for (const QItemSelectionRange& range : selection.selection()) {
        if (!range.isValid())
            continue;
        if (range.left() == 0 && range.right() >= columns - 1) {
            runs.append({range.top(), range.bottom()});
            continue;
        }
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (selection.isRowSelected(row))
                runs.append({row, row});
    }
    std::sort(runs.begin(), runs.end());
    QList<std::pair<int, int>> merged;
    for (const auto& run : runs) {
        if (!merged.isEmpty() && run.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, run.second);
        else
            merged.append(run);
    }
    return merged;
}

} // namespace

bool DataGrid::hasSelection() const {
    return selectionModel()->hasSelection();
}

int DataGrid::SelectedRows() const {
    int count = 0;
    for (const auto& [first, last] : selectedRuns(*selectionModel(), m_model->columnCount()))
        count += last - first + 1;
    return count;
}

bool DataGrid::IsSelected(int row) const {
    const int modelRow = row - m_model->firstModelRow();
    return modelRow >= 0 && modelRow < m_model->rowCount() && selectionModel()->isRowSelected(modelRow);
}

QList<int> DataGrid::selectedRowList() const {
    QList<int> rows;
    const int fixed = m_model->firstModelRow();
    for (const auto& [first, last] : selectedRuns(*selectionModel(), m_model->columnCount()))
        for (int row = first; row <= last; ++row)
            rows.append(row + fixed);
    return rows;
}

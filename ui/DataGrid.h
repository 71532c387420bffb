#pragma once
#include "ui/GridModel.h"

class GridFrozenPanes;

#include <QList>
#include <QSet>
#include <QTableView>

// The program's grid: a table view over a GridModel. Rows are grid rows as GridModel numbers them
// (the fixed header rows first), so row 1 is the first data row of a grid with one header row.
//
// The user selects whole rows, several at a time. The current row is where the cursor stands; it is
// not necessarily selected. The arrow keys move the cursor between the cells; Tab and Shift+Tab leave
// the grid for the next and previous control, as in any list window. Ctrl+C copies the current cell's
// whole text.
//
// The fixed columns, held at the left while the others scroll, take no more of the view than leaves
// the others room beside them (a long title cut there ends in "…"); the user may still size them by
// hand within that room.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    GridModel& grid() { return *m_model; }
    const GridModel& grid() const { return *m_model; }

    // The calls the windows make most, passed to the model.
    void setFormatString(const QString& formatString) { m_model->setFormatString(formatString); }
    int Rows() const { return m_model->Rows(); }
    void setRows(int rows) { m_model->setRows(rows); }
    int Cols() const { return m_model->Cols(); }
    void setCols(int cols) { m_model->setCols(cols); }
    QString TextMatrix(int row, int col) const { return m_model->TextMatrix(row, col); }
    void setTextMatrix(int row, int col, const QString& text) { m_model->setTextMatrix(row, col, text); }
    int ColWidth(int col) const { return m_model->ColWidth(col); }
    void setColWidth(int col, int twips) { m_model->setColWidth(col, twips); }
    void Clear() { m_model->Clear(); }
    void RemoveItem(int row) { m_model->RemoveItem(row); }

    // The current row and column (grid numbering), -1 when the grid has no data row.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    // The row at the other end of the selection: the current row.
    int RowSel() const { return Row(); }
    // Puts the cursor on (row1, col1) and selects the rows row1 to row2.
    void Select(int row1, int col1, int row2, int col2);
    // Whether any row is selected.
    bool hasSelection() const;
    // Selected rows: their number, one row's state, all of them in grid order.
    int SelectedRows() const;
    bool IsSelected(int row) const;
    QList<int> selectedRowList() const;

    // The views that keep the fixed rows and columns in sight while the body scrolls.
    const GridFrozenPanes& frozenPanes() const { return *m_panes; }
    // A column's width in pixels as the grid or the user set it: the fixed columns are shown no wider
    // than leaves the other columns room beside them in the view, so they may be shown narrower.
    int columnWidthAsSet(int col) const;

    // A body cell is scrolled out from under the fixed rows and columns; a fixed cell keeps the
    // scrolling along the axis it stands still on.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Shows the table from its top left, wherever the current cell stands.
    void scrollToTopLeft();

signals:
    // The cursor moved to another row (grid numbering; -1 when none).
    void currentRowChanged(int row);
    // A double click anywhere over the cells, also below the last row.
    void gridDoubleClicked();
    // The right mouse button was released over the cells, at that screen position. The right button
    // moves neither the cursor nor the selection.
    void rightButtonReleased(const QPoint& globalPos);

protected:
    // Ctrl+Home goes to the first data cell at the top left, past the fixed rows and columns.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyColumnFormat();
    // Scrolls a body column that fits beside the fixed panes (`frozen` pixels wide) whole into sight.
    void bringColumnIntoSight(int col, int frozen);
    // Shows the fixed columns within the room the view leaves them beside the other columns.
    void fitFixedColumns();
    void applyRowHeight(int row);
    void applySpans();
    void columnWidthChanged(int col, int size);
    void ensureCurrentRow();
    int firstVisibleColumn() const;
    // The first data cell; in a grid that draws its fixed rows as cells, past the fixed rows and columns.
    QModelIndex firstDataCell() const;

    GridModel* m_model;
    GridFrozenPanes* m_panes;
    // The grid rows this view gave a height of their own.
    QSet<int> m_sizedRows;
    // The fixed columns' widths as set, before they were fitted to the view, and the other columns'
    // widths together as the grid set them; the viewport's width they were fitted to; whether the grid
    // itself is setting widths (any other change of a fixed column's width is the user's).
    QList<int> m_fixedWidthsSet;
    int m_othersWidthSet = 0;
    int m_fittedToWidth = -1;
    bool m_settingWidths = false;
};

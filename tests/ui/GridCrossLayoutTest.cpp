// The grid settings the cross tables use: fixed rows drawn as cells, the table reset, one height for
// every row and the current cell kept by the model.
#include "core/Recordset.h"
#include "ui/DataGrid.h"
#include "ui/GridModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(GridModel, FixedRowsInBodyAreModelRowsWithTheirFormatsAndMerges) {
    GridModel grid;
    grid.setRows(4);
    grid.setCols(3);
    grid.setFixedRows(2);
    grid.setTextMatrix(0, 1, QStringLiteral("A"));
    grid.setTextMatrix(0, 2, QStringLiteral("A"));
    grid.setTextMatrix(2, 0, QStringLiteral("p"));
    grid.setCell(GridModel::CellProp::FontBold, 0, 0, 0, 2, true);
    grid.setMergeCells(GridModel::Merge::Free);
    grid.setMergeRow(0, true);
    // Fixed rows stay out of the model unless they are drawn in the body, so 4 rows less 2 fixed
    // leaves 2 model rows, and the merged fixed row 0 yields no span.
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_TRUE(grid.mergedDataSpans().isEmpty());

    grid.setFixedRowsInBody(true);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.data(grid.index(0, 1)).toString(), QStringLiteral("A"));
    EXPECT_EQ(grid.data(grid.index(2, 0)).toString(), QStringLiteral("p"));
    EXPECT_TRUE(grid.data(grid.index(0, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(grid.data(grid.index(1, 1), Qt::BackgroundRole).isValid()); // a fixed cell
    // The rectangle is (column 1, row 0, two columns wide, one row high): the two equal "A" cells
    // of row 0 merge, and the empty column 0 stays out.
    EXPECT_EQ(grid.mergedDataSpans(), QList<QRect>{QRect(1, 0, 2, 1)});

    // The view's own model is set up with fixed rows drawn in the body last, and the current cell
    // must then skip past the fixed row and column.
    DataGrid view;
    view.grid().setRows(3);
    view.grid().setCols(2);
    view.grid().setFixedRows(1);
    view.grid().setFixedCols(1);
    view.grid().setFixedRowsInBody(true);
    EXPECT_EQ(view.Row(), 1); // the first data cell, past the fixed row and column
    EXPECT_EQ(view.Col(), 1);
}

TEST(GridModel, ResetTableKeepsNothingOfTheLastTable) {
    GridModel grid;
    grid.setRows(3);
    grid.setCols(3);
    grid.setFixedCols(1);
    grid.setTextMatrix(1, 1, QStringLiteral("x"));
    grid.setRowData(1, QStringLiteral("k"));
    grid.setColData(1, QStringLiteral("c"));
    grid.setCell(GridModel::CellProp::FontBold, 1, 1, 1, 1, true);
    grid.setMergeCells(GridModel::Merge::Free);
    grid.setMergeRow(0, true);
    grid.setAllRowsHeight(300);
    // Every setting made above, including the fixed columns, the merge mode and the common row
    // height, must be gone once the table is sized again.
    grid.ResetTable();
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.Cols(), 0);
    grid.setRows(3);
    grid.setCols(3);
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_FALSE(grid.RowData(1).isValid());
    EXPECT_FALSE(grid.ColData(1).isValid());
    EXPECT_FALSE(grid.cell(GridModel::CellProp::FontBold, 1, 1).isValid());
    EXPECT_EQ(grid.MergeCells(), GridModel::Merge::Never);
    EXPECT_FALSE(grid.MergeRow(0));
    // -1 is the height of a row that has none of its own.
    EXPECT_EQ(grid.RowHeight(2), -1);
    EXPECT_EQ(grid.FixedCols(), 0);
}

// Row data read from a result when asked for: each kind of value as a cross table keys its rows, a
// value set on a row before it, rows removed and added shifting it with their rows, nothing after a reset.
TEST(GridModel, RowDataReadFromAResultFollowsItsRows) {
    using Kind = Recordset::CellView::Kind;
    auto rs = std::make_shared<Recordset>(QStringList{QStringLiteral("k")});
    const QByteArray text("键"), bytes("ab");
    const Recordset::CellView keys[] = {{Kind::Text, 0, 0, text},
                                        {Kind::Integer, 7, 0, {}},
                                        {Kind::Double, 0, 2.5, {}},
                                        {Kind::Null, 0, 0, {}},
                                        {Kind::Blob, 0, 0, bytes}};
    for (const Recordset::CellView& key : keys)
        rs->appendRow(&key);
    GridModel grid;
    grid.setRows(6);
    grid.setCols(2);
    // Grid row i takes its key from result row map[i], column 0; -1 leaves grid row 0 without one.
    grid.adoptRowData(rs, {-1, 0, 1, 2, 3, 4}, 0);
    const QVariantList expected{QVariant(), QStringLiteral("键"), qlonglong(7), 2.5,
                                QString(),  QStringLiteral("ab")};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(grid.RowData(row), expected[row]) << row;
    EXPECT_EQ(grid.RowData(2).typeId(), QMetaType::LongLong);
    // A Null key reads as an empty QString, not an invalid value, so it differs from row 0, which
    // has no result row; the blob reads as the text "ab".
    EXPECT_EQ(grid.RowData(4).typeId(), QMetaType::QString);

    grid.setRowData(3, QStringLiteral("own"));
    grid.RemoveItem(1);
    // RemoveItem(1) moves 7 to row 1 and "own" to row 2; inserting an empty row at 1 then pushes
    // them to rows 2 and 3 and leaves the new row without data.
    grid.AddItem(QString(), 1);
    EXPECT_FALSE(grid.RowData(1).isValid());
    EXPECT_EQ(grid.RowData(2), QVariant(qlonglong(7)));
    EXPECT_EQ(grid.RowData(3), QVariant(QStringLiteral("own")));
    grid.ResetTable();
    grid.setRows(6);
    EXPECT_FALSE(grid.RowData(2).isValid());
}

TEST(DataGrid, AllRowsHeightAndTheCurrentCellReachTheView) {
    DataGrid view;
    GridModel& grid = view.grid();
    grid.setFixedRowsInBody(true);
    grid.setRows(5);
    grid.setCols(3);
    grid.setAllRowsHeight(300);
    EXPECT_EQ(grid.RowHeight(4), 300);
    // The model keeps the 300 it was given, while the view shows 20 pixels, 15 units to a pixel,
    // as 600 shows 40 in the frozen panes.
    EXPECT_EQ(view.rowHeight(3), 20);

    QSignalSpy moved(&grid, &GridModel::currentCellChanged);
    grid.setCurrentCell(3, 2);
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(view.currentIndex().column(), 2);
    view.setCurrentIndex(grid.index(2, 1));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    // One signal comes from setCurrentCell and one from the view's setCurrentIndex, so the current
    // cell travels both ways between model and view.
    EXPECT_EQ(moved.size(), 2);
}

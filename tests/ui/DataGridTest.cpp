/*
 * Checks a grid of text cells and the view that shows it. The model keeps cells by grid row, with
 * row 0 and any further fixed rows as the header, so a Qt model row is the grid row less the fixed
 * rows. Widths are kept in twips and shown in pixels. A header string sets the captions,
 * alignments and column count at once, and records, tab text, cell formats and merging all read
 * and write the same cells. Tests of the view reach the model through grid(), and those that paint
 * show the widget and count its viewport's paints with PaintCounter.
 */
#include "ui/DataGrid.h"
#include "core/Recordset.h"
#include "tests/fixtures/PaintCounter.h"
#include "ui/GridModel.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using Align = GridModel::Align;

TEST(GridModel, HeaderStringGivesCaptionsAlignmentAndColumnCount) {
    struct Case {
        QString header;
        QStringList captions;
        QList<Align> aligns;
    };
    // A prefix picks a column's alignment: "<" left, "^" centre, ">" right, and none gives
    // General. A trailing "|" adds one more column with an empty caption, and an empty string
    // still gives one column.
    const QList<Case> cases = {
        {"编号|<模块名称|<备注", {"编号", "模块名称", "备注"}, {Align::General, Align::Left, Align::Left}},
        {"编号|头衔", {"编号", "头衔"}, {Align::General, Align::General}},
        {"a|^b|>c|", {"a", "b", "c", ""}, {Align::General, Align::Center, Align::Right, Align::General}},
        {"", {""}, {Align::General}},
    };
    for (const Case& c : cases) {
        GridModel grid;
        grid.setFormatString(c.header);
        // The header string alone fixes the column count: "a|^b|>c|" has three bars and so four
        // columns. It leaves one row, the header.
        ASSERT_EQ(grid.Cols(), c.header.count('|') + 1) << c.header.toStdString();
        EXPECT_EQ(grid.Rows(), 1);
        for (int col = 0; col < grid.Cols(); ++col) {
            EXPECT_EQ(grid.TextMatrix(0, col), c.captions[col]) << c.header.toStdString();
            EXPECT_EQ(grid.headerData(col, Qt::Horizontal).toString(), c.captions[col]);
            EXPECT_EQ(grid.ColAlignment(col), c.aligns[col]) << c.header.toStdString() << " col " << col;
        }
    }
}

TEST(GridModel, CaptionWidthFollowsTheCaptionText) {
    GridModel grid;
    grid.setFont(QFont(QStringLiteral("宋体"), 9));
    grid.setFormatString(QStringLiteral("编号|<头衔|<客户名称地址"));
    EXPECT_GT(grid.captionWidth(1), 0);
    EXPECT_GT(grid.captionWidth(2), grid.captionWidth(1));
    // The width is kept in twips but measured in pixels, so it is a whole number of pixels times
    // TwipsPerPixel.
    EXPECT_EQ(grid.captionWidth(1) % GridModel::TwipsPerPixel, 0);
    // The header string also gives each column its caption's width.
    EXPECT_EQ(grid.ColWidth(2), grid.captionWidth(2));
}

TEST(GridModel, RowNumberingKeepsTheHeaderAsRowZero) {
    GridModel grid;
    grid.setFormatString(QStringLiteral("编号|<名称"));
    grid.setRows(3);
    grid.setTextMatrix(1, 0, QStringLiteral("7"));
    grid.setTextMatrix(2, 1, QStringLiteral("乙"));
    // A write outside the grid is dropped, and a read outside it gives an empty string.
    grid.setTextMatrix(9, 9, QStringLiteral("ignored"));
    // Three grid rows less the one fixed row leave two model rows, so grid row 1 is model row 0.
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.data(grid.index(0, 0)).toString(), QStringLiteral("7"));
    EXPECT_EQ(grid.data(grid.index(1, 1)).toString(), QStringLiteral("乙"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("名称"));
    EXPECT_EQ(grid.TextMatrix(9, 9), QString());

    // Two fixed rows show as a two-line header; the data start at row 2.
    grid.setFixedRows(2);
    // With two fixed rows, three grid rows leave one model row. The header caption joins the two
    // fixed rows' texts with a newline, so "编号" and "7" give "编号\n7".
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("编号\n7"));

    // Columns added keep the cells; columns removed drop theirs.
    grid.setFixedRows(1);
    // Growing to three columns keeps "乙" at (2, 1). Shrinking to one column drops column 1, while
    // column 0's "7" stays.
    grid.setCols(3);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("乙"));
    grid.setCols(1);
    EXPECT_EQ(grid.TextMatrix(2, 1), QString());
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("7"));
}

TEST(GridModel, RemoveAndAddItemMoveTheRowsBelow) {
    GridModel grid;
    grid.setFormatString(QStringLiteral("k|v"));
    grid.setRows(1);
    // AddItem without an index appends one row per tab-separated line, so Rows goes from 1 to 4.
    for (const char* line : {"1\ta", "2\tb", "3\tc"})
        grid.AddItem(QString::fromUtf8(line));
    grid.setRowData(3, QStringLiteral("third"));
    grid.setCell(GridModel::CellProp::FontBold, 3, 0, 3, 1, true);
    // Removing grid row 2 ("2\tb") moves row 3's text, row data and bold format up to row 2.
    grid.RemoveItem(2);
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("a"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("c"));
    EXPECT_EQ(grid.RowData(2).toString(), QStringLiteral("third"));
    EXPECT_TRUE(grid.cell(GridModel::CellProp::FontBold, 2, 1).toBool());
    // With an index, AddItem inserts before that row, so "9\tz" becomes row 1 and "c" moves down
    // to row 3.
    grid.AddItem(QStringLiteral("9\tz"), 1);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("9"));
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("c"));
}

TEST(GridModel, WidthsInTwipsAndPixelsAndHiddenColumns) {
    DataGrid view;
    GridModel& grid = view.grid();
    grid.setFormatString(QStringLiteral("编号|<a|<b"));
    grid.setColWidth(1, 1500);
    // 1500 twips give 100 pixels, so TwipsPerPixel is 15. Going back, 50 pixels give 750 twips,
    // and 300 twips give 20 pixels.
    EXPECT_EQ(grid.colWidthPx(1), 100);
    grid.setColWidthPx(2, 50);
    EXPECT_EQ(grid.ColWidth(2), 750);
    EXPECT_EQ(view.columnWidth(1), 100);
    EXPECT_EQ(view.columnWidth(2), 50);

    // A width of 0 twips hides the column in the model and in the view. Any later non-zero width
    // shows it again.
    grid.setColWidth(0, 0);
    EXPECT_TRUE(grid.ColHidden(0));
    EXPECT_TRUE(view.isColumnHidden(0));
    grid.setColWidth(0, 300);
    EXPECT_FALSE(view.isColumnHidden(0));
    EXPECT_EQ(view.columnWidth(0), 20);
}

TEST(GridModel, TextOfDatabaseValues) {
    EXPECT_EQ(GridModel::textOf(QVariant()), QString());
    EXPECT_EQ(GridModel::textOf(QString()), QString());
    EXPECT_EQ(GridModel::textOf(qint64(42)), QStringLiteral("42"));
    // The double sum is not exactly 0.3, yet its text is "0.3". A whole double such as 12.0 drops
    // its fraction and reads "12".
    EXPECT_EQ(GridModel::textOf(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(GridModel::textOf(12.0), QStringLiteral("12"));
    EXPECT_EQ(GridModel::textOf(QStringLiteral("成都")), QStringLiteral("成都"));
}

// The records have twelve fields but the header gives eleven columns. Field 5 is null on every
// seventh record and field 6 is always an empty text, and both read back as an empty cell.
TEST(GridModel, BulkLoadOfAHundredThousandRows) {
    constexpr int records = 100000;
    QStringList names;
    for (int c = 0; c < 12; ++c)
        names << QStringLiteral("f%1").arg(c);
    Recordset rs(names);
    for (int r = 0; r < records; ++r) {
        rs.appendInteger(r);
        for (int c = 1; c < 12; ++c) {
            if (c == 5 && r % 7 == 0) {
                rs.appendNull();
            } else if (c == 6) {
                rs.appendText("", 0);
            } else {
                const QByteArray text = QStringLiteral("r%1c%2").arg(r).arg(c).toUtf8();
                rs.appendText(text.constData(), static_cast<int>(text.size()));
            }
        }
        rs.endRow();
    }

    DataGrid view;
    GridModel& grid = view.grid();
    grid.setFormatString(QStringLiteral("编号|<a|<b|<c|<d|<e|<f|<g|<h|<i|<j"));
    grid.loadRecordset(rs, 1);
    // Loading from grid row 1 sizes the grid to one row per record plus the header, and makes row
    // 1 the current row.
    ASSERT_EQ(grid.Rows(), records + 1);
    EXPECT_EQ(grid.rowCount(), records);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("a"));
    for (int r : {0, 1, 7, 4999, records - 1}) {
        EXPECT_EQ(grid.TextMatrix(r + 1, 0), QString::number(r));
        EXPECT_EQ(grid.TextMatrix(r + 1, 10), QStringLiteral("r%1c10").arg(r));
        EXPECT_EQ(grid.TextMatrix(r + 1, 5), r % 7 == 0 ? QString() : QStringLiteral("r%1c5").arg(r));
        EXPECT_EQ(grid.TextMatrix(r + 1, 6), QString());
    }
    // The twelfth field has no column and is left out.
    EXPECT_EQ(grid.TextMatrix(records, 11), QString());
    EXPECT_EQ(view.Row(), 1);
}

TEST(GridModel, RecordsFillOnlyTheColumnsTheyHave) {
    Recordset rs({"k"});
    rs.appendInteger(5);
    rs.endRow();
    GridModel grid;
    grid.setFormatString(QStringLiteral("k|a|b"));
    grid.setRows(4);
    grid.setTextMatrix(1, 2, QStringLiteral("old"));
    // The load sets Rows to the record count plus the header, shrinking 4 rows to 2. It also
    // empties the columns the record has no field for, so "old" is gone.
    grid.loadRecordset(rs, 1);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("5"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QString());
}

TEST(GridModel, TabTextHasTheHeaderAndQuotesCellsThatHoldSeparators) {
    GridModel grid;
    grid.setFormatString(QStringLiteral("编号|<名称|<备注"));
    grid.setRows(3);
    grid.setTextMatrix(1, 0, QStringLiteral("1"));
    grid.setTextMatrix(1, 1, QStringLiteral("成都"));
    grid.setTextMatrix(2, 0, QStringLiteral("2"));
    grid.setTextMatrix(2, 2, QStringLiteral("two\tparts \"x\""));
    // A cell holding a tab is quoted, with each inner quote doubled, and every row ends in CRLF.
    // Passing true puts the header row first.
    const QString body = QStringLiteral("1\t成都\t\r\n2\t\t\"two\tparts \"\"x\"\"\"\r\n");
    EXPECT_EQ(grid.tabText(true), QStringLiteral("编号\t名称\t备注\r\n") + body);
    EXPECT_EQ(grid.tabText(false), body);
}

TEST(GridModel, ClearEmptiesCellsAndFormatsButKeepsTheSize) {
    GridModel grid;
    grid.setFormatString(QStringLiteral("a|b"));
    grid.setRows(2);
    grid.setTextMatrix(1, 1, QStringLiteral("x"));
    grid.setCell(GridModel::CellProp::ForeColor, 1, 1, 1, 1, QColor(Qt::blue));
    // Clear empties every cell, the header row included, and drops the cell formats. The row and
    // column counts stay as they were.
    grid.Clear();
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_EQ(grid.TextMatrix(0, 0), QString());
    EXPECT_FALSE(grid.cell(GridModel::CellProp::ForeColor, 1, 1).isValid());
}

TEST(GridModel, CellFormatsReachTheView) {
    GridModel grid;
    grid.setFormatString(QStringLiteral("a|b|c"));
    grid.setRows(3);
    grid.setFixedCols(1);
    // setCell takes a property, then the first row and column, then the last row and column, and
    // sets the whole block. Grid row 2 is model row 1.
    grid.setCell(GridModel::CellProp::FontBold, 2, 0, 2, 2, true);
    grid.setCell(GridModel::CellProp::ForeColor, 2, 1, 2, 2, QColor(0, 0, 255));
    grid.setCell(GridModel::CellProp::Alignment, 1, 2, 1, 2, QVariant::fromValue(Align::Center));
    EXPECT_TRUE(grid.data(grid.index(1, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid.data(grid.index(0, 0), Qt::FontRole).isValid());
    EXPECT_EQ(grid.data(grid.index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    // The alignment set on grid row 1 reaches model row 0. The bold font reaches model row 1 only,
    // so model row 0 has no font value at all.
    EXPECT_EQ(grid.data(grid.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    // General alignment: numbers right, text left.
    grid.setTextMatrix(1, 1, QStringLiteral("12.5"));
    grid.setTextMatrix(2, 1, QStringLiteral("abc"));
    // General alignment looks at the text: "12.5" reads as a number and goes right, while "abc"
    // goes left.
    EXPECT_TRUE(grid.data(grid.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(grid.data(grid.index(1, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    // A fixed column has the header's background.
    EXPECT_TRUE(grid.data(grid.index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(grid.data(grid.index(0, 1), Qt::BackgroundRole).isValid());
}

TEST(GridModel, FreeMergingOfEqualNeighbours) {
    DataGrid view;
    GridModel& grid = view.grid();
    // Redraw is off while the merge setup is built and back on once it is complete.
    grid.setRedraw(false);
    grid.setCols(5);
    grid.setRows(5);
    grid.setFixedRows(2);
    grid.setFixedCols(1);
    // Row 0: member titles repeated over their measure columns; column 0: row titles.
    const QStringList row0 = {"", "A", "A", "B", "B"};
    for (int c = 0; c < 5; ++c)
        grid.setTextMatrix(0, c, row0[c]);
    const QStringList col0 = {"", "", "x", "x", "y"};
    for (int r = 2; r < 5; ++r)
        grid.setTextMatrix(r, 0, col0[r]);
    grid.setMergeCells(GridModel::Merge::Free);
    grid.setMergeRow(0, true);
    grid.setMergeCol(0, true);
    grid.setRedraw(true);

    // mergedRange takes a row and a column and returns a rectangle of columns (x) and rows (y).
    // Row 0 has "A" in columns 1 and 2, giving QRect(1, 0, 2, 1).
    EXPECT_EQ(grid.mergedRange(0, 2), QRect(1, 0, 2, 1));
    EXPECT_EQ(grid.mergedRange(0, 3), QRect(3, 0, 2, 1));
    // Column 0 has "x" in rows 2 and 3, so they merge, while row 4's "y" stands alone. Cell (3, 3)
    // lies in neither a merging row nor a merging column, so it stays a single cell.
    EXPECT_EQ(grid.mergedRange(3, 0), QRect(0, 2, 1, 2));
    EXPECT_EQ(grid.mergedRange(4, 0), QRect(0, 4, 1, 1));
    EXPECT_EQ(grid.mergedRange(3, 3), QRect(3, 3, 1, 1));
    // In the view the data rows 2 and 3 of column 0 form one span.
    EXPECT_EQ(view.rowSpan(0, 0), 2);
    EXPECT_EQ(view.rowSpan(2, 0), 1);

    grid.setMergeCells(GridModel::Merge::Never);
    // With merging off, every cell is its own range, and the view's spans fall back to 1.
    EXPECT_EQ(grid.mergedRange(0, 2), QRect(2, 0, 1, 1));
    EXPECT_EQ(view.rowSpan(0, 0), 1);
}

TEST(DataGrid, CurrentRowAndSelectedRows) {
    DataGrid view;
    view.setFormatString(QStringLiteral("编号|<名称"));
    // With only the header row there is no current row, so Row() gives -1.
    EXPECT_EQ(view.Row(), -1);
    view.setRows(5);
    view.setColWidth(0, 0);
    for (int r = 1; r < 5; ++r)
        view.setTextMatrix(r, 0, QString::number(r * 10));

    // Data rows give the grid a current row, without selecting it.
    EXPECT_EQ(view.Row(), 1);
    EXPECT_EQ(view.SelectedRows(), 0);

    // Select takes the first row and column, then the last row and column. Rows 2 to 3 become
    // selected, and the cursor moves to (2, 1).
    view.Select(2, 1, 3, 1);
    EXPECT_EQ(view.Row(), 2);
    EXPECT_EQ(view.Col(), 1);
    EXPECT_EQ(view.SelectedRows(), 2);
    EXPECT_TRUE(view.IsSelected(3));
    EXPECT_FALSE(view.IsSelected(1));
    EXPECT_FALSE(view.IsSelected(0));
    EXPECT_EQ(view.selectedRowList(), QList<int>({2, 3}));

    // Removing a row above keeps the cursor on the same record.
    view.RemoveItem(1);
    EXPECT_EQ(view.TextMatrix(view.Row(), 0), QStringLiteral("20"));
    EXPECT_EQ(view.selectedRowList(), QList<int>({1, 2}));

    // Leaving only the header row clears the current row and the selection.
    view.setRows(1);
    EXPECT_EQ(view.Row(), -1);
    EXPECT_EQ(view.SelectedRows(), 0);
}

// The selected rows come from the selection's ranges: a select-all over a million rows is one range,
// and rows selected in pieces, overlapping or with holes, are each counted once, in grid order.
TEST(DataGrid, SelectedRowsOfLargeAndPiecemealSelections) {
    constexpr int DataRows = 1'000'000;
    DataGrid view;
    view.setFormatString(QStringLiteral("编号|<名称|<地址"));
    view.setRows(DataRows + 1);
    QItemSelectionModel& selection = *view.selectionModel();
    // Grid row n is model row n - 1, and column 1 is used for each selected cell.
    const auto row = [&](int gridRow) { return view.grid().index(gridRow - 1, 1); };
    const auto rows = [&](int first, int last) { return QItemSelection(row(first), row(last)); };
    using Flag = QItemSelectionModel::SelectionFlag;
    const QItemSelectionModel::SelectionFlags addRows = Flag::Select | Flag::Rows;

    struct Case {
        const char* what;
        std::function<void()> select;
        int count;
        QList<int> head; // the first rows of the list
        int lastRow;     // -1 for none
    };
    // The pieces give rows 2-3, 6-9 and 8-11 plus the last row, which is 2 + 6 + 1 = 9 rows in
    // all. A single cell selected from code without the Rows flag does not count as a selected
    // row.
    const Case cases[] = {
        {"all", [&] { view.selectAll(); }, DataRows, {1, 2, 3}, DataRows},
        {"all but one",
         [&] {
             view.selectAll();
             selection.select(row(3), Flag::Deselect | Flag::Rows);
         },
         DataRows - 1,
         {1, 2, 4},
         DataRows},
        {"pieces with a hole, overlapping, out of order",
         [&] {
             selection.select(rows(6, 9), addRows);
             selection.select(rows(2, 3), addRows);
             selection.select(rows(8, 11), addRows);
             selection.select(row(DataRows), addRows);
         },
         9,
         {2, 3, 6, 7, 8, 9, 10, 11, DataRows},
         DataRows},
        {"one cell from code is no row", [&] { selection.select(row(5), Flag::Select); }, 0, {}, -1},
        {"a cell and its row",
         [&] {
             selection.select(row(5), Flag::Select);
             selection.select(row(5), addRows);
         },
         1,
         {5},
         5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from an empty selection, so no case carries rows into the next one.
        view.clearSelection();
        EXPECT_FALSE(view.hasSelection());
        k.select();
        EXPECT_TRUE(view.hasSelection());
        EXPECT_EQ(view.SelectedRows(), k.count);
        const QList<int> list = view.selectedRowList();
        EXPECT_EQ(list.size(), k.count);
        EXPECT_EQ(list.mid(0, k.head.size()), k.head);
        EXPECT_EQ(list.isEmpty() ? -1 : list.last(), k.lastRow);
        for (int r : k.head)
            EXPECT_TRUE(view.IsSelected(r)) << r;
    }
}

// Tab and Shift+Tab leave the grid for the controls around it; the arrow keys move between cells.
TEST(DataGrid, TabLeavesTheGridAndArrowsMoveBetweenCells) {
    QWidget window;
    auto* search = new QLineEdit(&window);
    auto* view = new DataGrid(&window);
    auto* button = new QPushButton(QStringLiteral("查询(&Q)"), &window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w :
         {static_cast<QWidget*>(search), static_cast<QWidget*>(view), static_cast<QWidget*>(button)})
        layout->addWidget(w);
    view->setFormatString(QStringLiteral("编号|<名称|<地址"));
    view->setRows(4);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    view->setFocus();
    view->setRow(1);
    // Starting at (1, 1), Right moves to column 2 and Down moves to row 2, so the cursor ends on
    // (2, 2).
    view->setCol(1);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(std::pair(view->Row(), view->Col()), std::pair(2, 2));
    EXPECT_TRUE(view->hasFocus());

    // Tab moves focus to the next widget in the layout, the button. Shift+Tab moves it to the
    // previous one, the line edit, and neither key moves the cursor.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(std::pair(view->Row(), view->Col()), std::pair(2, 2));
}

TEST(DataGrid, RightButtonKeepsTheCursorAndDoubleClickCountsBelowTheRows) {
    DataGrid view;
    view.resize(300, 300);
    view.setFormatString(QStringLiteral("编号|<名称"));
    view.setRows(4);
    for (int r = 1; r < 4; ++r)
        view.setTextMatrix(r, 1, QString::number(r));
    view.show();
    view.Select(1, 1, 1, 1);
    QSignalSpy released(&view, &DataGrid::rightButtonReleased);
    QSignalSpy doubled(&view, &DataGrid::gridDoubleClicked);

    const QPoint onRow3 = view.visualRect(view.grid().index(2, 1)).center();
    // A right click on grid row 3 emits rightButtonReleased once, but it leaves the cursor and the
    // selection on row 1.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, onRow3);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(view.Row(), 1);
    EXPECT_EQ(view.selectedRowList(), QList<int>({1}));

    // A left click moves the cursor to row 3 and does not emit rightButtonReleased again.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onRow3);
    EXPECT_EQ(view.Row(), 3);
    EXPECT_EQ(released.count(), 1);

    // The point is 5 pixels above the bottom of a 300-pixel view holding three data rows, so it
    // lies below every row. The double-click still emits gridDoubleClicked, and the cursor stays
    // on row 3.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, view.viewport()->height() - 5));
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(view.Row(), 3);
}

TEST(GridModel, AutoSizeFitsEachColumnToItsWidestText) {
    // Each column's texts from row 0 down: the widest comes late, scripts mix, a text has two lines,
    // a column is empty.
    const QList<QStringList> columns = {{"1", "abc", "Wide WWW 宽"},
                                        {"名称", "12345678901234", "22"},
                                        {"", "ab\n中文字符很长的一行", "x"},
                                        {"", "", ""}};
    GridModel grid;
    grid.setRows(3);
    grid.setCols(4);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            grid.setTextMatrix(r, c, columns[c][r]);
    // Each column is sized to its widest line plus 8 pixels, with each line of a text measured on
    // its own. The empty column 3 therefore gets just the 8 pixels.
    grid.AutoSize(0, 3);
    const QFontMetrics metrics(grid.font());
    for (int c = 0; c < 3; ++c) {
        int widest = 0;
        for (const QString& text : columns[c])
            for (const QString& line : text.split('\n'))
                widest = std::max(widest, metrics.horizontalAdvance(line));
        EXPECT_NEAR(grid.colWidthPx(c), widest + 8, 1) << c;
    }
    EXPECT_EQ(grid.colWidthPx(3), 8);
    grid.AutoSize(5, 9); // past the last column: nothing changes
    EXPECT_EQ(grid.colWidthPx(3), 8);
}

TEST(GridModel, RecordsCanStartPastTheFirstColumn) {
    Recordset rs({"a", "b"});
    rs.appendText("x", 1);
    rs.appendInteger(7);
    rs.endRow();
    GridModel grid;
    grid.setCols(3);
    grid.setRows(2);
    grid.setTextMatrix(1, 0, "kept");
    // The third argument is the first column to fill, so fields a and b go to columns 1 and 2 and
    // column 0 keeps "kept".
    grid.loadRecordset(rs, 1, 1);
    EXPECT_EQ((QStringList{grid.TextMatrix(1, 0), grid.TextMatrix(1, 1), grid.TextMatrix(1, 2)}),
              (QStringList{"kept", "x", "7"}));
}

// A grid paints itself again when its window becomes active or inactive only where the palette gives
// the two states different colours: its selection then looks different.

TEST(DataGrid, RepaintsOnActivationOnlyWhereTheColoursDiffer) {
    for (const bool differ : {false, true}) {
        DataGrid grid;
        QPalette palette = grid.palette();
        // When differ is false, the inactive highlight is a copy of the active one, so the two
        // states draw alike.
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         differ ? QColor(Qt::gray) : palette.color(QPalette::Active, QPalette::Highlight));
        grid.setPalette(palette);
        grid.setFormatString(QStringLiteral("编号|<名称"));
        grid.setRows(20);
        grid.resize(300, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();
        // Counting starts only after the first paint has been processed, so that paint does not
        // count.
        PaintCounter counter(grid.viewport());
        // The window goes inactive and then active again, with each event's updates processed
        // before the next.
        for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
            QEvent change(type);
            QCoreApplication::sendEvent(&grid, &change);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(counter.paints > 0, differ) << "inactive colours differ: " << differ;
    }
}

// A list filled while it is on the screen takes its rows, its column widths and its last column's
// stretch in one drawing, not one more for the columns after it; a column widened later is drawn at
// once, and the scroll bar follows it.
TEST(DataGrid, AGridFilledOnTheScreenIsDrawnOnce) {
    DataGrid grid;
    grid.setFormatString(QStringLiteral("编号|<名称|<地址"));
    grid.resize(400, 200);
    PaintCounter counter(grid.viewport());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_GT(counter.paintsOnceDrawn(), 0) << "the empty grid is drawn";
    counter.paints = 0;

    GridModel& model = grid.grid();
    // Redraw is off while rows, widths, the stretch and texts are set, so that turning it back on
    // draws them all at once.
    model.setRedraw(false);
    model.setRows(500);
    for (int c = 0; c < 3; ++c)
        model.setColWidth(c, 900 + 300 * c);
    model.setExtendLastCol(true);
    for (int r = 1; r < 500; ++r)
        model.setTextMatrix(r, 1, QStringLiteral("客户") + QString::number(r));
    model.setRedraw(true);
    EXPECT_EQ(counter.paintsOnceDrawn(), 1);
    EXPECT_GT(grid.verticalScrollBar()->maximum(), 0);

    counter.paints = 0;
    const int before = grid.horizontalScrollBar()->maximum();
    // A 2000-pixel column in a 400-pixel view goes far past the edge, so the horizontal scroll
    // range must grow.
    grid.setColumnWidth(1, 2000);
    EXPECT_EQ(counter.paintsOnceDrawn(), 1);
    EXPECT_GT(grid.horizontalScrollBar()->maximum(), before);
}

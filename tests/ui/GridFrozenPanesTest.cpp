// The fixed panes follow the table's rows, whichever way a row's height changes; a column wider than the
// view is scrolled through.
#include "ui/GridFrozenPanes.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(GridFrozenPanes, TheFixedColumnsKeepEveryRowsHeightThroughEachChange) {
    DataGrid view;
    GridModel& grid = view.grid();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setRows(400);
    grid.setCols(4);
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    const int plain = view.rowHeight(10);

    struct Step {
        const char* change;
        std::function<void()> apply;
        int row;    // a grid row to look at
        int pixels; // its height on the screen; 0: the default
    };
    const QList<Step> steps{
        {"a row of its own height", [&] { grid.setRowHeight(10, 600); }, 10, 40},
        {"a column widened", [&] { grid.setColWidth(2, 3000); }, 10, 40},
        {"rows added below", [&] { grid.setRows(500); }, 10, 40},
        {"a row given the default again", [&] { grid.setRowHeight(10, -1); }, 10, 0},
        {"rows set while the grid is not drawn",
         [&] {
             grid.setRedraw(false);
             grid.setRowHeight(300, 450);
             grid.setRowHeight(20, 750);
             grid.setRedraw(true);
         },
         300, 30},
        {"every row one height", [&] { grid.setAllRowsHeight(300); }, 20, 20},
        {"a row of its own beside them", [&] { grid.setRowHeight(5, 900); }, 5, 60},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        QApplication::processEvents();
        const QTableView* left = view.frozenPanes().leftPane();
        ASSERT_NE(left, nullptr);
        ASSERT_TRUE(left->isVisible());
        const int model = step.row - grid.firstModelRow();
        EXPECT_EQ(view.rowHeight(model), step.pixels == 0 ? plain : step.pixels);
        for (int r = 0; r < grid.rowCount(); ++r)
            ASSERT_EQ(left->rowHeight(r), view.rowHeight(r)) << "row " << r;
    }
}

// A column wider than the view is scrolled through step by step until its right edge shows, then the
// next column begins at the edge; backwards the same; a click into it leaves it where it was scrolled
// to. Beside a fixed column and without one, where the columns that fit keep starting at the edge.
TEST(GridFrozenPanes, AColumnWiderThanTheViewIsScrolledThrough) {
    for (const int fixedCols : {0, 1}) {
        SCOPED_TRACE(fixedCols ? "beside a fixed column" : "without a fixed column");
        DataGrid view;
        GridModel& grid = view.grid();
        grid.setFixedRows(1);
        grid.setFixedCols(fixedCols);
        grid.setRows(30);
        grid.setCols(5);
        constexpr int Wide = 2;
        for (int c = 0; c < grid.Cols(); ++c)
            grid.setColWidthPx(c, c == Wide ? 1500 : 90);
        view.resize(400, 300);
        view.show();
        QApplication::processEvents();
        QScrollBar* bar = view.horizontalScrollBar();
        const int frozen = view.frozenPanes().active() ? view.frozenPanes().frozenWidth() : 0;
        ASSERT_EQ(frozen, fixedCols * 90);
        const int right = view.viewport()->width();
        const auto wideLeft = [&] { return view.columnViewportPosition(Wide); };
        const auto wideRight = [&] { return wideLeft() + view.columnWidth(Wide); };

        struct Seen {
            bool middle = false;     // neither edge of the wide column in sight
            bool farEdge = false;    // its right edge at the view's right edge, its left scrolled away
            bool nextAtEdge = false; // the column after it begins at the edge
        };
        const auto scrollThrough = [&](QAbstractSlider::SliderAction step) {
            Seen seen;
            for (int i = 0; i < 200; ++i) {
                const int before = bar->value();
                bar->triggerAction(step);
                QApplication::processEvents();
                if (bar->value() == before)
                    break;
                seen.middle = seen.middle || (wideLeft() < frozen && wideRight() > right);
                seen.farEdge = seen.farEdge || (wideLeft() < frozen && wideRight() == right);
                seen.nextAtEdge = seen.nextAtEdge || view.columnViewportPosition(Wide + 1) == frozen;
                // Every other position starts a column at the edge.
                if (wideLeft() > frozen || wideRight() <= frozen) {
                    const int col = view.columnAt(frozen);
                    EXPECT_EQ(view.columnViewportPosition(col), frozen) << "at " << bar->value();
                }
            }
            return seen;
        };
        bar->setValue(0);
        const Seen forward = scrollThrough(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_TRUE(forward.middle);
        EXPECT_TRUE(forward.farEdge);
        EXPECT_TRUE(forward.nextAtEdge);
        const Seen back = scrollThrough(QAbstractSlider::SliderSingleStepSub);
        EXPECT_TRUE(back.farEdge);
        EXPECT_TRUE(back.middle);
        EXPECT_EQ(bar->value(), 0);

        // Stepped into its middle again, then clicked there.
        for (int i = 0; i < 200 && !(wideLeft() < frozen && wideRight() > right); ++i) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QApplication::processEvents();
        }
        const int middle = bar->value();
        ASSERT_TRUE(wideLeft() < frozen && wideRight() > right);
        view.setCurrentIndex(view.model()->index(5, Wide));
        QApplication::processEvents();
        EXPECT_EQ(bar->value(), middle);
    }
}

} // namespace

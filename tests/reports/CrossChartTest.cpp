/*
 * Checks the cross-table chart against a small worked table. CrossTableFixture fills and builds
 * the grid, and the engine's ShowChartPie and ShowChartBar read the current cell's row or column
 * into the CrossChart. The tests compare the chart's items, header, shares and Qt Charts scene.
 * Mouse events sent straight to the chart's viewport drive the move, zoom and zoom-out modes,
 * whose engine flags map onto the chart's mouse mode. ReportChartWindow is checked as the toolbar
 * front end over the same engine, including its single message and cleared chart when nothing can
 * be drawn.
 */
#include "reports/CrossChart.h"
#include "reports/ReportChartWindow.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/reports/CrossTableFixture.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Sends one mouse event synchronously, with the global position mapped from the local one, so the
// chart has handled it before the next check runs; button is the one that changed, buttons those
// held after the event.
void mouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::NoButton,
           Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A fixture table with a chart on the engine; the current cell at (row, col).
struct ChartFixture {
    CrossTableFixture table;
    CrossChart chart;
    // Resizes and shows the chart before attaching it, so the viewport has real geometry for item
    // points, hit tests and rendering; the engine then draws into this chart on every ShowChart
    // call.
    ChartFixture() {
        chart.resize(900, 600);
        chart.show();
        table.engine().setChart(&chart);
    }
    // Moves the grid's current cell, which is the cell the chart builders read.
    void at(int row, int col) { table.grid().setCurrentCell(row, col); }
};

// Item captions in order, so a chart's items can be compared against an expected list in one
// assertion.
QStringList captions(const QList<CrossChartItem>& items) {
    QStringList out;
    for (const CrossChartItem& item : items)
        out << item.caption;
    return out;
}
} // namespace

TEST(CrossChart, BuildersTakeTheItemsOfTheCurrentRowOrColumn) {
    struct Case {
        int type;
        const char* measures;
        int row, col;
        bool pie, vertical;
        QStringList names;
        QList<double> values;
        QStringList shares; // pies: the shown labels
        QList<bool> labelsShown;
        const char* header;
    };
    // Traced from the example rows: in one axis, A = 1+3+5+7 = 16 and B = 2+4+6 = 12, so the pie
    // shows 16/28 = 57.14% and 12/28 = 42.86%. In two axes, A,p = 1+5+7 = 13 and A,q = 3, giving
    // 13/16 = 81.25%. In block v of three axes, A,p = 5 and A,q has no rows, so its value is 0 and
    // its 0.00% label is hidden.
    const QList<Case> cases = {
        // every member row of a one-axis table, the last one included
        {1, "m1:M1,m2:M2", 1, 1, true, true, {"A", "B"}, {16, 12}, {"57.14%", "42.86%"}, {true, true}, "M1"},
        {5, "m1:M1", 2, 1, true, true, {"A", "B"}, {16, 12}, {"57.14%", "42.86%"}, {true, true}, "M1"},
        {1,
         "m1:M1,m2:M2",
         1,
         2,
         false,
         false,
         {"M1", "M2"},
         {16, 160},
         {"16.00", "160.00"},
         {true, true},
         "M2"},
        // two axes: the subtotal is the pie's total and never an item
        {2,
         "m1:M1,m2:M2",
         2,
         1,
         true,
         true,
         {"p", "q"},
         {13, 3},
         {"81.25%", "18.75%"},
         {true, true},
         "A [M1]"},
        {2,
         "m1:M1,m2:M2",
         2,
         1,
         true,
         false,
         {"A", "B"},
         {13, 2},
         {"86.67%", "13.33%"},
         {true, true},
         "p [M1]"},
        {2, "m1:M1,m2:M2", 3, 4, false, true, {"p", "q"}, {20, 40}, {"20.00", "40.00"}, {true, true}, "B"},
        {4, "m1:M1,m2:M2", 2, 2, false, false, {"A", "B"}, {130, 20}, {"130.00", "20.00"}, {true, true}, "p"},
        // three axes: the Z member follows from the row, a share under 1 % hides its label
        {3,
         "m1:数量",
         5,
         2,
         true,
         true,
         {"p", "q"},
         {5, 0},
         {"100.00%", "0.00%"},
         {true, false},
         "v---A [数量]"},
        {3,
         "m1:数量",
         4,
         2,
         true,
         false,
         {"A", "B"},
         {11, 8},
         {"57.89%", "42.11%"},
         {true, true},
         "u---小计 [数量]"},
        {6, "m1:数量", 3, 3, false, false, {"A", "B"}, {3, 6}, {"3.00", "6.00"}, {true, true}, "u---q"},
    };
    // Each case gets a fresh fixture, so no chart, cell or configuration carries over from the
    // previous case.
    for (const Case& c : cases) {
        ChartFixture f;
        f.table.insertExample();
        f.table.configure(c.type, QString::fromUtf8(c.measures));
        f.table.build();
        f.at(c.row, c.col);
        const std::string label = "type " + std::to_string(c.type) + " at " + std::to_string(c.row) + "," +
                                  std::to_string(c.col) + (c.pie ? " pie" : " bar");
        // True draws down the current column and false along the current row: down column 1 of two
        // axes gives items p and q under the header A [M1].
        const bool drawn =
            c.pie ? f.table.engine().ShowChartPie(c.vertical) : f.table.engine().ShowChartBar(c.vertical);
        ASSERT_TRUE(drawn) << label;
        const QList<CrossChartItem> items = f.chart.items();
        EXPECT_EQ(f.chart.kind(), c.pie ? ICrossChart::Kind::Pie : ICrossChart::Kind::Bar) << label;
        EXPECT_EQ(captions(items), c.names) << label;
        EXPECT_EQ(f.chart.header(), QString::fromUtf8(c.header)) << label;
        double shareSum = 0;
        // Bounded by both lists, so a wrong item count is reported by the captions check instead
        // of reading past either list.
        for (int i = 0; i < items.size() && i < c.values.size(); ++i) {
            EXPECT_DOUBLE_EQ(items[i].value, c.values[i]) << label << " item " << i;
            EXPECT_EQ(items[i].shownLabel, c.shares[i]) << label << " item " << i;
            EXPECT_EQ(items[i].labelVisible, c.labelsShown[i]) << label << " item " << i;
            // chopped(1) drops the trailing percent sign; for bars it drops a digit instead, but
            // the sum is only checked for pies.
            shareSum += items[i].shownLabel.chopped(1).toDouble();
        }
        // Shares rounded to two decimals can miss 100 by a few hundredths, hence the 0.02
        // tolerance; 57.14 + 42.86 meets it exactly.
        if (c.pie) {
            EXPECT_NEAR(shareSum, 100, 0.02) << label;
        }
    }
}

TEST(CrossChart, WhatCannotBeCharted) {
    MessageRecorder messages;
    // Type 7 has no chart; no current cell, a text value or an empty build draw nothing.
    {
        ChartFixture f;
        f.table.insertExample();
        f.table.configure(7, QStringLiteral("m1:数量"));
        f.table.build();
        f.at(2, 2);
        EXPECT_FALSE(f.table.engine().ShowChartPie(true));
        EXPECT_FALSE(f.table.engine().ShowChartBar(true));
    }
    {
        ChartFixture f;
        f.table.insertExample();
        f.table.configure(1, QStringLiteral("m1:M1,t:名称"));
        f.table.build();
        f.at(1, 2);
        EXPECT_FALSE(f.table.engine().ShowChartPie(true)); // names are no numbers
        f.at(1, 1);
        EXPECT_TRUE(f.table.engine().ShowChartPie(true));
        EXPECT_TRUE(f.table.engine().ShowChartBar(false)); // the name counts as 0 in a row's bars
        EXPECT_DOUBLE_EQ(f.chart.items().at(1).value, 0);
        // A query that matches no rows: the pie fails, the items are cleared and the header shows
        // the no-data text.
        f.table.engine().setSql(QStringLiteral("select * from cross_rows where id < 0"));
        f.table.build();
        EXPECT_FALSE(f.table.engine().ShowChartPie(true));
        EXPECT_TRUE(f.chart.items().isEmpty());
        EXPECT_EQ(f.chart.header(), QStringLiteral("没有可以显示的数据"));
    }
    // Every failure above must draw nothing without a message; the only message in this test comes
    // from the item limit below.
    EXPECT_TRUE(messages.empty());
    // The item limit: 100 one-axis members, or a highest index of 100 in a two-axis list.
    struct Limit {
        int type;
        int members;
        bool drawn;
    };
    for (const Limit& c :
         {Limit{1, 100, true}, Limit{1, 101, false}, Limit{2, 100, true}, Limit{2, 101, false}}) {
        ChartFixture f;
        // The recursive query inserts members k1..kN, each with Y member p and m1 equal to its
        // index, so the member count is exactly c.members.
        f.table.db().ExecSQL(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                            "where i < ?) insert into cross_rows (x, xt, y, yt, m1) "
                                            "select 'k' || i, 'k' || i, 'p', 'p', i from n"),
                             {c.members});
        f.table.configure(c.type, QStringLiteral("m1:M1"));
        f.table.build();
        // Row 2, column 1 is a data cell in both layouts: the one-axis pie runs down the column
        // (true), the two-axis pie along the row (false).
        f.at(2, 1);
        // Drops anything recorded during setup, so the count below holds only what the pie call
        // produced.
        messages.clear();
        EXPECT_EQ(f.table.engine().ShowChartPie(c.type == 1), c.drawn) << c.type << " " << c.members;
        if (c.drawn) {
            EXPECT_EQ(f.chart.items().size(), c.members);
            EXPECT_TRUE(messages.empty());
        } else {
            // Over the limit there is exactly one message and nothing is drawn.
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_EQ(messages.last().text, QStringLiteral("项目太多，不能显示图形"));
            EXPECT_EQ(messages.last().title, QStringLiteral("提示信息"));
        }
    }
}

TEST(CrossChart, OptionsAndMouseModes) {
    ChartFixture f;
    f.table.insertExample();
    f.table.configure(2);
    f.table.build();
    f.at(2, 1);
    clsCrossTable& engine = f.table.engine();
    // Standing bars put their labels above the bars. setChartWay(false) lays the bars flat with
    // labels to the right, and for a pie the same switch moves the labels outside the slices.
    ASSERT_TRUE(engine.ShowChartBar(true));
    EXPECT_TRUE(f.chart.verticalBars());
    EXPECT_EQ(f.chart.labelAnchor(), ICrossChart::LabelAnchor::Above);
    engine.setChartWay(false);
    EXPECT_FALSE(f.chart.verticalBars());
    EXPECT_EQ(f.chart.labelAnchor(), ICrossChart::LabelAnchor::Right);
    ASSERT_TRUE(engine.ShowChartPie(true));
    engine.setChartWay(false);
    EXPECT_EQ(f.chart.labelAnchor(), ICrossChart::LabelAnchor::Outside);
    engine.setChartWay(true);
    engine.setChartHeader(false);
    EXPECT_FALSE(f.chart.headerVisible());
    engine.setChartLegend(false);
    EXPECT_FALSE(f.chart.legendVisible());

    // Switching one mode on replaces another's mapping but not its flag; off leaves none.
    engine.setIsMoved(true);
    EXPECT_EQ(f.chart.mouseMode(), ICrossChart::MouseMode::Move);
    engine.setIsZoomed(true);
    EXPECT_EQ(f.chart.mouseMode(), ICrossChart::MouseMode::Zoom);
    EXPECT_TRUE(engine.IsMoved());
    engine.setIsZoomed(false);
    EXPECT_EQ(f.chart.mouseMode(), ICrossChart::MouseMode::None);

    QWidget* view = f.chart.viewport();
    engine.setIsMoved(true);
    // Press, move with the left button held, release: the drag from (100,100) to (160,130) shifts
    // the view by exactly (60,30).
    mouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, {160, 130}, Qt::NoButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, {160, 130}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.chart.offset(), QPointF(60, 30));
    engine.setIsZoomed(true);
    // A 200 by 100 pixel rectangle dragged in zoom mode magnifies the chart, so the zoom rises
    // above 1.
    mouse(view, QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, {400, 300}, Qt::NoButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, {400, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_GT(f.chart.zoom(), 1.0);
    engine.setIsZoomOuted(true);
    const qreal zoomed = f.chart.zoom();
    // In zoom-out mode a single press shrinks the zoom; no drag is needed.
    mouse(view, QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_LT(f.chart.zoom(), zoomed);
    // ResetChart undoes both the offset and the zoom, so viewChanged reports false.
    engine.ResetChart();
    EXPECT_FALSE(f.chart.viewChanged());
}

TEST(CrossChart, HoverShowsTheLabelOfTheNearestItemWhileLabelsAreHidden) {
    for (const bool pie : {true, false}) {
        ChartFixture f;
        f.table.insertExample();
        f.table.configure(2);
        f.table.build();
        f.at(2, 1);
        clsCrossTable& engine = f.table.engine();
        // Hiding every item label switches on the hover behaviour checked below.
        engine.setChartTitle(false);
        ASSERT_TRUE(pie ? engine.ShowChartPie(false) : engine.ShowChartBar(false));
        // Lets the chart lay out its items, so itemPoint and nearestItem work on real positions.
        QApplication::processEvents();
        const QList<CrossChartItem>& none = f.chart.items();
        ASSERT_EQ(none.size(), 2);
        EXPECT_FALSE(none[0].labelVisible || none[1].labelVisible);
        QWidget* view = f.chart.viewport();
        // nearestItem returns the index and writes the pixel distance through its out parameter;
        // at the item's own point that distance must be under 5 pixels.
        const QPoint onFirst = f.chart.itemPoint(0);
        double distance = -1;
        EXPECT_EQ(f.chart.nearestItem(onFirst, distance), 0);
        EXPECT_LT(distance, 5);
        mouse(view, QEvent::MouseMove, onFirst);
        EXPECT_TRUE(f.chart.items()[0].labelVisible) << (pie ? "pie" : "bar");
        mouse(view, QEvent::MouseMove, f.chart.itemPoint(1));
        EXPECT_FALSE(f.chart.items()[0].labelVisible);
        EXPECT_TRUE(f.chart.items()[1].labelVisible);
        // Far from every item (a corner of the chart): nothing shown.
        mouse(view, QEvent::MouseMove, {3, 3});
        EXPECT_FALSE(f.chart.items()[0].labelVisible || f.chart.items()[1].labelVisible);
        // Labels shown again: bar labels come back (pie labels have no text of their own and stay as
        // they are), and the pointer changes nothing.
        engine.setChartTitle(true);
        mouse(view, QEvent::MouseMove, onFirst);
        EXPECT_EQ(f.chart.items()[0].labelVisible, !pie);
        EXPECT_EQ(f.chart.items()[1].labelVisible, !pie);
    }
}

TEST(ReportChartWindow, EntriesDrawAlongTheRowOrDownTheColumnAndTheToolbarSetsTheModes) {
    CrossTableFixture f;
    f.insertExample();
    f.configure(2);
    f.build();
    f.grid().setCurrentCell(2, 1);
    // The window titles itself from the report name and registers its own chart with the engine,
    // so Chart() returns the window's chart.
    ReportChartWindow window(f.engine(), QStringLiteral("分类统计报表"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("分类统计报表 - 图形分析"));
    EXPECT_EQ(f.engine().Chart(), window.chart());
    struct Entry {
        const char* key;
        ICrossChart::Kind kind;
        const char* header;
    };
    // Horizontal entries run along row 2 (p) and vertical ones down column 1 (A); only the pie
    // headers carry the measure in brackets.
    for (const Entry& e : {Entry{ReportChartWindow::HorizontalPie, ICrossChart::Kind::Pie, "p [M1]"},
                           Entry{ReportChartWindow::HorizontalBar, ICrossChart::Kind::Bar, "p"},
                           Entry{ReportChartWindow::VerticalPie, ICrossChart::Kind::Pie, "A [M1]"},
                           Entry{ReportChartWindow::VerticalBar, ICrossChart::Kind::Bar, "A"}}) {
        EXPECT_TRUE(window.showEntry(QString::fromUtf8(e.key))) << e.key;
        EXPECT_EQ(window.chart()->kind(), e.kind) << e.key;
        EXPECT_EQ(window.chart()->header(), QString::fromUtf8(e.header)) << e.key;
    }
    // Every button of the toolbar, in turn: a mode excludes the others and a second click switches it
    // off; an option follows its button both ways.
    EXPECT_EQ(window.chart()->mouseMode(), ICrossChart::MouseMode::Move);
    // Each mode is triggered twice: the first click sets it, the second clears it to None, so the
    // loop leaves no mode set before the option checks.
    const std::pair<const char*, ICrossChart::MouseMode> modes[] = {
        {"zoom", ICrossChart::MouseMode::Zoom},
        {"zoomOut", ICrossChart::MouseMode::ZoomOut},
        {"move", ICrossChart::MouseMode::Move}};
    for (const auto& [name, mode] : modes) {
        SCOPED_TRACE(name);
        window.action(QString::fromUtf8(name))->trigger();
        EXPECT_EQ(window.chart()->mouseMode(), mode);
        window.action(QString::fromUtf8(name))->trigger();
        EXPECT_EQ(window.chart()->mouseMode(), ICrossChart::MouseMode::None);
    }
    struct Option {
        const char* name;
        std::function<bool()> engine, chart;
    };
    CrossChart& chart = *window.chart();
    // Each option pairs the engine's flag with what the chart shows; labels is read on the first
    // item of the last chart drawn, the vertical bar entry.
    const Option options[] = {
        {"header", [&] { return f.engine().ChartHeader(); }, [&] { return chart.headerVisible(); }},
        {"labels", [&] { return f.engine().ChartTitle(); }, [&] { return chart.items()[0].labelVisible; }},
        {"legend", [&] { return f.engine().ChartLegend(); }, [&] { return chart.legendVisible(); }},
        {"way", [&] { return f.engine().ChartWay(); }, [&] { return chart.verticalBars(); }},
    };
    for (const Option& o : options) {
        SCOPED_TRACE(o.name);
        QAction* button = window.action(QString::fromUtf8(o.name));
        // Two clicks per button check that the engine and the chart follow the button both on and
        // off.
        for (int click = 0; click < 2; ++click) {
            button->trigger();
            EXPECT_EQ(o.engine(), button->isChecked());
            EXPECT_EQ(o.chart(), button->isChecked());
        }
    }
}

TEST(ReportChartWindow, WhatCannotBeDrawnIsSaidInOneMessageAndClearsTheChartBefore) {
    struct Case {
        const char* what;
        int type;
        const char* measures;
        int members; // 0: the worked example; else that many one-axis members
        int row, col;
        const char* key;
        const char* why; // the one message, the item limit's own box included
    };
    // With 101 members the one-axis table is past the 100-item limit seen in WhatCannotBeCharted,
    // and the window reports that with a single message.
    const Case cases[] = {
        {"a title column", 1, "m1:M1", 0, 1, 0, ReportChartWindow::VerticalPie, "请先选择一个数据单元格"},
        {"the heading row of two axes", 2, "m1:M1", 0, 1, 2, ReportChartWindow::HorizontalBar,
         "请先选择一个数据单元格"},
        {"the title columns of three axes", 3, "m1:M1", 0, 3, 1, ReportChartWindow::VerticalBar,
         "请先选择一个数据单元格"},
        {"table type 7", 7, "m1:M1", 0, 2, 2, ReportChartWindow::VerticalPie, "此类报表不能显示图形"},
        {"a column of names", 1, "m1:M1,t:名称", 0, 1, 2, ReportChartWindow::VerticalPie,
         "所选的数据不是数值，不能显示图形"},
        {"a row of names in a pie", 1, "t:名称", 0, 1, 1, ReportChartWindow::HorizontalPie,
         "所选的数据不是数值，不能显示图形"},
        {"too many members", 1, "m1:M1", 101, 1, 1, ReportChartWindow::VerticalBar, "项目太多，不能显示图形"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs on an empty window and on one already showing a chart, to check that a
        // failure clears the earlier chart instead of leaving it.
        for (const bool chartBefore : {false, true}) {
            CrossTableFixture f;
            if (c.members == 0)
                f.insertExample();
            else
                f.db().ExecSQL(
                    QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                   "where i < ?) insert into cross_rows (x, xt, m1, t) "
                                   "select 'k' || i, 'k' || i, i, 'n' || i from n"),
                    {c.members});
            ReportChartWindow window(f.engine(), QStringLiteral("分类统计报表"));
            MessageRecorder messages;
            if (chartBefore) {
                // A chart that could be drawn (of the first three rows) stands in the window first.
                f.configure(1, QStringLiteral("m1:M1"));
                // Limits the earlier chart to rows 1 to 3, so it can be drawn in every case, the
                // 101-member one included.
                f.engine().setSql(QStringLiteral("select * from cross_rows where id <= 3"));
                f.build();
                f.grid().setCurrentCell(1, 1);
                ASSERT_TRUE(window.showEntry(QString::fromUtf8(ReportChartWindow::VerticalPie)));
                ASSERT_FALSE(window.chart()->items().isEmpty());
            }
            // The same engine is reconfigured and rebuilt, so the failing entry runs against the
            // new table while the window still holds the earlier chart.
            f.configure(c.type, QString::fromUtf8(c.measures));
            f.build();
            f.grid().setCurrentCell(c.row, c.col);
            EXPECT_FALSE(window.showEntry(QString::fromUtf8(c.key)));
            ASSERT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.why)});
            EXPECT_EQ(messages.last().title, QStringLiteral("提示信息"));
            EXPECT_EQ(messages.last().icon, MsgIcon::Exclamation);
            // The window only becomes visible through a successful entry, so it stays hidden when
            // the first attempt fails.
            EXPECT_EQ(window.isVisible(), chartBefore) << "an empty window opened";
            EXPECT_TRUE(window.chart()->items().isEmpty()) << "the earlier chart still stands";
            // The chart's header carries the message's own text, while its series list is emptied.
            EXPECT_EQ(window.chart()->header(), QString::fromUtf8(c.why));
            EXPECT_TRUE(window.chart()->chart()->series().isEmpty());
        }
    }
    // A data cell after all: drawn, without a message.
    CrossTableFixture f;
    f.insertExample();
    f.configure(1, QStringLiteral("m1:M1"));
    f.build();
    f.grid().setCurrentCell(1, 1);
    ReportChartWindow window(f.engine(), QStringLiteral("分类统计报表"));
    MessageRecorder messages;
    EXPECT_TRUE(window.showEntry(QString::fromUtf8(ReportChartWindow::HorizontalBar)));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(messages.empty());
}

namespace {
// The texts Qt Charts draws for the value axis's ticks, left to right or bottom to top.
QStringList valueAxisTexts(CrossChart& chart) {
    // Processing events and grabbing the widget make Qt Charts lay out and paint, so the axis text
    // items exist at their final positions.
    QApplication::processEvents();
    chart.grab();
    // Only visible text items with some text are collected, so hidden or empty labels in the scene
    // are ignored.
    QList<QGraphicsTextItem*> labels;
    for (QGraphicsItem* item : chart.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            text && text->isVisible() && !text->toPlainText().isEmpty())
            labels << text;
    const QRectF plot = chart.chart()->plotArea();
    QList<std::pair<double, QString>> ticks;
    for (QGraphicsTextItem* label : labels) {
        const QRectF at = label->sceneBoundingRect();
        if (at.right() <= plot.left() + 1) // left of the plot: the value axis of standing bars
            ticks.append({-at.center().y(), label->toPlainText()});
    }
    // The key is minus the label's centre y, so an ascending sort orders labels from the bottom of
    // the plot to the top; for equal heights the pair sort falls back to the text.
    std::sort(ticks.begin(), ticks.end());
    QStringList out;
    for (const auto& tick : ticks)
        out << tick.second;
    return out;
}
} // namespace

TEST(CrossChart, LegendAndAxisReadAsTheGridDoes) {
    // A member without a title: its legend entry is empty, not its share.
    {
        ChartFixture f;
        f.table.insertExample();
        // Added after the example rows, member N comes third in the legend and has a null title.
        f.table.db().ExecSQL(QStringLiteral("insert into cross_rows (x, xt, m1) values ('N', null, 5)"));
        f.table.configure(1, QStringLiteral("m1:M1"));
        f.table.build();
        f.at(1, 1);
        ASSERT_TRUE(f.table.engine().ShowChartPie(true));
        QStringList legend;
        // Marker labels are trimmed before the comparison, so padding around the text does not
        // count.
        for (QLegendMarker* marker : f.chart.chart()->legend()->markers())
            legend << marker->label().trimmed();
        EXPECT_EQ(legend, (QStringList{"A", "B", ""}));
    }
    // Ticks on round numbers: counts without decimals, money with its thousands grouped.
    struct Case {
        QList<int> values;
        QStringList ticks;
    };
    // A maximum of 172 gives steps of 50 up to 200. Values near a million get their thousands
    // grouped. Two members of value 1 give steps of 0.5 shown with one decimal.
    const QList<Case> cases = {
        {{172, 35, 96}, {"0", "50", "100", "150", "200"}},
        {{873166, 120000, 4500}, {"0", "500,000", "1,000,000", "1,500,000"}},
        {{1, 1}, {"0.0", "0.5", "1.0", "1.5"}},
    };
    for (const Case& c : cases) {
        ChartFixture f;
        // Each value becomes its own one-axis member keyed by its index, so the bars are exactly
        // the listed values.
        for (int i = 0; i < c.values.size(); ++i)
            f.table.db().ExecSQL(QStringLiteral("insert into cross_rows (x, xt, m1) values (?, ?, ?)"),
                                 {i, QStringLiteral("类%1").arg(i), c.values[i]});
        f.table.configure(1, QStringLiteral("m1:M1"));
        f.table.build();
        f.at(1, 1);
        ASSERT_TRUE(f.table.engine().ShowChartBar(true));
        // The first value names the case when a check fails.
        EXPECT_EQ(valueAxisTexts(f.chart), c.ticks) << c.values.first();
    }
}

namespace {
// A chart as text: its header, then each item's caption and value.
QString describe(const CrossChart& chart) {
    QStringList items;
    for (const CrossChartItem& item : chart.items())
        items << item.caption + QLatin1Char(' ') + QString::number(item.value);
    // Yields text such as M1 | C 1000, A 160, B 120, which the rebuild test compares whole.
    return chart.header() + QStringLiteral(" | ") + items.join(QStringLiteral(", "));
}
} // namespace

// A chart drawn again after the table was built anew shows the same row or column, found by its
// members' keys: the new members here come first in every axis and every figure is ten times larger,
// so a chart of the line's old place, or of the old figures, reads differently.
TEST(CrossChart, RedrawnAfterARebuildTheChartFollowsItsRowOrColumnByItsMembers) {
    struct Case {
        const char* what;
        int type;
        const char* measures;
        int row, col;
        const char* chart;  // pie or bar, down the column or along the row
        const char* change; // besides the new members and figures: a statement, or an exchange of axes
        const char* shown;  // the chart drawn again; empty when its line is gone
    };
    const char* exchange = "交换轴";
    // The two-axis column case, traced: B was column 2 before the rebuild, and the new member C
    // now comes first, yet the redraw still finds B. It shows r 0 (no B,r rows), p 2*10 = 20 and q
    // (4+6)*10 = 100.
    const Case cases[] = {
        {"a one-axis column", 1, "m1:M1,m2:M2", 2, 1, "pie down", "", "M1 | C 1000, A 160, B 120"},
        {"a one-axis row", 1, "m1:M1,m2:M2", 2, 1, "bar along", "", "M1 | M1 120, M2 0"},
        {"a one-axis row whose member is gone", 1, "m1:M1,m2:M2", 2, 1, "bar along",
         "delete from cross_rows where x = 'B'", ""},
        {"a one-axis column after an exchange", 1, "m1:M1,m2:M2", 2, 2, "bar down", exchange,
         "M2 | C 1000, A 1600, B 0"},
        {"a two-axis column", 2, "m1:M1", 2, 2, "pie down", "", "B [M1] | r 0, p 20, q 100"},
        {"a two-axis row", 2, "m1:M1", 3, 1, "bar along", "", "q | C 0, A 30, B 100"},
        {"a two-axis row whose member is gone", 2, "m1:M1", 3, 1, "bar along",
         "delete from cross_rows where y = 'q'", ""},
        {"a two-axis column after an exchange", 2, "m1:M1", 2, 2, "pie down", exchange, ""},
        {"a three-axis column in its Z block", 3, "m1:数量", 5, 2, "pie down", "",
         "v---A [数量] | r 0, p 50, q 0"},
        {"a three-axis column whose Z member is gone", 3, "m1:数量", 5, 2, "pie down",
         "delete from cross_rows where z = 'v'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartFixture f;
        f.table.insertExample();
        f.table.configure(c.type, QString::fromUtf8(c.measures));
        f.table.build();
        f.at(c.row, c.col);
        clsCrossTable& engine = f.table.engine();
        const QString chart = QString::fromUtf8(c.chart);
        // The chart text names the builder and the direction: pie or bar, then down (vertical) or
        // along.
        const bool down = chart.endsWith(QStringLiteral("down"));
        ASSERT_TRUE(chart.startsWith(QStringLiteral("pie")) ? engine.ShowChartPie(down)
                                                            : engine.ShowChartBar(down));
        clsMDB& db = f.table.db();
        // Every figure is multiplied by ten. Then one new member per axis is inserted with id 0,
        // so under order by id it becomes the first row and every old line moves one place.
        db.ExecSQL(QStringLiteral("update cross_rows set m1 = m1 * 10, m2 = m2 * 10"));
        db.ExecSQL(QStringLiteral("insert into cross_rows (id, x, xt, y, yt, z, zt, m1, m2) "
                                  "values (0, 'C', 'C', 'r', 'r', 'w', 'w', 1000, 1000)"));
        QString title = QStringLiteral("报表");
        // Compared by pointer, not by text, so a case asks for an exchange only by holding the
        // exchange variable itself.
        if (c.change == exchange)
            engine.交换轴(title);
        else if (*c.change)
            db.ExecSQL(QString::fromUtf8(c.change));
        // The exchange case skips the build here; every other case rebuilds from the changed rows.
        if (c.change != exchange)
            f.table.build();
        // The report puts its current cell back on the first figure after every build.
        f.at(f.table.grid().FixedRows(), f.table.grid().FixedCols());
        // Returns whether the remembered line could be drawn again; when one of its members is
        // gone it draws nothing and clears Charted().
        const bool drawn = engine.RedrawCharted();
        ASSERT_EQ(drawn, *c.shown != 0);
        if (!drawn) {
            EXPECT_TRUE(f.chart.items().isEmpty()) << "the old figures still stand";
            EXPECT_FALSE(engine.Charted().has_value());
            continue;
        }
        EXPECT_EQ(describe(f.chart), QString::fromUtf8(c.shown));
        EXPECT_EQ(f.chart.kind(),
                  chart.startsWith(QStringLiteral("pie")) ? ICrossChart::Kind::Pie : ICrossChart::Kind::Bar);
        // Drawn again, it names the same line still.
        EXPECT_TRUE(engine.RedrawCharted());
        EXPECT_EQ(describe(f.chart), QString::fromUtf8(c.shown));
    }
}

// Zoomed into a rectangle of a few pixels again and again, the chart grows up to its bound and no
// further, and it is drawn after every drag, the dragged spot in the middle of the view.
TEST(CrossChart, ZoomingInStopsAtItsBoundAndTheChartStaysDrawn) {
    ChartFixture f;
    f.table.insertExample();
    f.table.configure(1, QStringLiteral("m1:M1"));
    f.table.build();
    f.at(1, 1);
    clsCrossTable& engine = f.table.engine();
    ASSERT_TRUE(engine.ShowChartPie(true));
    QApplication::processEvents();
    // The pie's first slice colour is the reference for every render check below.
    const auto* pie = qobject_cast<QPieSeries*>(f.chart.chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    const QColor firstSlice = pie->slices().at(0)->brush().color();
    QWidget* view = f.chart.viewport();
    const QPoint middle = view->rect().center();
    QImage image(f.chart.size(), QImage::Format_ARGB32);
    // Renders the chart onto a black image and reads the pixel at the view's centre, mapped from
    // viewport to chart coordinates; the first slice's colour there means the chart is drawn and
    // the zoomed spot is centred.
    const auto drawn = [&] {
        image.fill(Qt::black);
        QPainter painter(&image);
        f.chart.render(&painter);
        painter.end();
        return image.pixelColor(f.chart.viewport()->mapTo(&f.chart, middle));
    };
    // A left-button drag in whichever mouse mode is set: press at from, move with the button held,
    // release at to.
    const auto drag = [&](const QPoint& from, const QPoint& to) {
        mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };

    engine.setIsZoomed(true);
    // The first rectangle, a third of the view, lies around the first slice's middle; then each one
    // around the middle of the view: another third, then squares of 6 pixels.
    const QPoint third(view->width() / 6, view->height() / 6);
    const QPoint onSlice = f.chart.itemPoint(0);
    drag(onSlice - third, onSlice + third);
    qreal before = 1;
    // Over twelve drags the zoom must stay above 1, never fall below the previous step and never
    // pass MaxZoom, and the first slice must stay at the centre.
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(f.chart.zoom(), 1);
        EXPECT_GE(f.chart.zoom(), before);
        ASSERT_LE(f.chart.zoom(), CrossChart::MaxZoom);
        EXPECT_EQ(drawn(), firstSlice);
        before = f.chart.zoom();
        // The second drag again spans a third of the view; later ones are 6 by 6 squares, 3 pixels
        // either side of the middle, which reach MaxZoom within the twelve drags.
        const QPoint half = i == 1 ? third : QPoint(3, 3);
        drag(middle - half, middle + half);
    }
    EXPECT_EQ(f.chart.zoom(), CrossChart::MaxZoom);
    // At the bound a drag changes nothing.
    const QPointF offset = f.chart.offset();
    drag(QPoint(10, 10), QPoint(16, 16));
    EXPECT_EQ(f.chart.zoom(), CrossChart::MaxZoom);
    EXPECT_EQ(f.chart.offset(), offset);
    EXPECT_EQ(drawn(), firstSlice);

    // Zooming out stops at its own bound.
    engine.setIsZoomOuted(true);
    // Thirty presses are more than are needed to reach MinZoom, so the last ones check that the
    // zoom holds there.
    for (int click = 0; click < 30; ++click)
        mouse(view, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(f.chart.zoom(), CrossChart::MinZoom);
    // A final render at MinZoom must still succeed, though its pixel is not checked.
    drawn();
}

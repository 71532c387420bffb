// links: crm_reports
// Drawing a pie and a bar chart of 100 items, painted once, and the hover query per mouse move.
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
#include "reports/CrossChart.h"
#include "reports/clsCrossTable.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/GridModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <cstdio>

int main(int argc, char** argv) {
    bench::Arguments arguments(
        QStringLiteral("Drawing a pie and a bar chart of 100 items, and the hover query per mouse move."));
    return bench::run<QApplication>(argc, argv, arguments, [&](bench::Limits& limits) {
        TestDatabase tdb;
        clsMDB& db = tdb.db();
        // The recursive query yields v from 1 to 100, so the table gets 100 rows, each with a
        // label ending in v and n = 7v, e.g. v = 3 gives 21.
        if (!db.ExecSQL(QStringLiteral("create table bench_chart (k text, n integer)")) ||
            !db.ExecSQL(QStringLiteral(
                "with recursive i(v) as (select 1 union all select v + 1 from i where v < 100) "
                "insert into bench_chart select '客户类型' || v, v * 7 from i"))) {
            limits.fail("the table of 100 items made", db.lastError().toStdString());
            return;
        }
        GridModel grid;
        clsCrossTable engine;
        engine.setConnect(&db);
        engine.setGrid(&grid);
        engine.setCrossTableType(1);
        engine.setX轴字段(QStringLiteral("k"));
        engine.setX轴标题(QStringLiteral("k"));
        engine.set计算字段(QStringLiteral("n:数量"));
        engine.setSql(QStringLiteral("select * from bench_chart"));
        QString title;
        // Fills the grid from the statement before any chart exists; the chart calls below draw
        // from this engine.
        engine.ShowData(title);
        grid.setCurrentCell(1, 1);

        CrossChart chart;
        chart.resize(1000, 700);
        // The chart is shown at 1000 × 700 so that grab paints it at full size and the mouse moves
        // land on it.
        chart.show();
        engine.setChart(&chart);
        for (const bool pie : {true, false}) {
            const double ms = bench::millis([&] {
                // The timed span covers building the series and grab, which forces a full paint.
                pie ? engine.ShowChartPie(true) : engine.ShowChartBar(true);
                chart.grab();
            });
            const std::string kind = pie ? "pie" : "bar";
            limits.holds("the " + kind + " chart shows the 100 items", chart.items().size() == 100,
                         std::to_string(chart.items().size()) + " items");
            // A chart that shows nothing was drawn in no time: no figure of a drawing.
            const bench::Figure none = bench::Figure::missing("the chart shows no item");
            // An empty chart gets a missing figure in both limits below instead of a near-zero
            // time.
            const bool shown = !chart.items().empty();
            limits.atMost(kind + " chart of " + std::to_string(chart.items().size()) +
                              " items drawn and painted",
                          shown ? bench::Figure(ms) : none, 100, " ms");
            engine.setChartTitle(false);
            constexpr int Moves = 1000;
            const double hover = bench::millis([&] {
                for (int i = 0; i < Moves; ++i) {
                    // x runs from 50 to 949 and y from 50 to 649, e.g. move 200 lands at (550,
                    // 250), so every move falls within the chart.
                    const QPointF at(50 + (i * 7) % 900, 50 + (i * 13) % 600);
                    QMouseEvent move(QEvent::MouseMove, at, chart.viewport()->mapToGlobal(at), Qt::NoButton,
                                     Qt::NoButton, Qt::NoModifier);
                    // sendEvent delivers each move synchronously, so the timed span holds the
                    // whole handling of all 1000 moves.
                    QApplication::sendEvent(chart.viewport(), &move);
                }
            });
            // The per-move cost is the total divided by 1000, held to 16 ms.
            limits.atMost("  hover over the " + kind + " chart, per mouse move",
                          shown ? bench::Figure(hover / Moves) : none, 16, " ms");
            engine.setChartTitle(true);
        }
    });
}

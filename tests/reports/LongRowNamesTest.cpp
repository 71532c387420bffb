// Row names of any length beside the figures of a cross table fitted to its texts, as "调整尺寸" fits
// it: on paper, in the preview and on the screen every figure is seen beside the fixed title columns,
// which take no more of the width than leaves room for the figures, a name cut there ending in "…".
#include "reports/PrintControl.h"
#include "reports/clsCrossTable.h"
#include "reports/clsPreView.h"
#include "reports/frmPreView.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TemporaryFolder.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/reports/CrossTableFixture.h"
#include "tests/reports/PdfText.h"
#include "tests/reports/TestPrinters.h"
#include "ui/DataGrid.h"
#include "ui/GridFrozenPanes.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A name of `length` Chinese characters, none of them a digit, starting with `start`.
QString longName(const QString& start, qsizetype length) {
    const QString words = QStringLiteral("华信科技贸易有限公司");
    QString name = start;
    while (name.size() < length)
        name += words;
    name.truncate(length);
    return name;
}

struct Table {
    const char* kind;
    qint16 type; // the engine's table type
    int fixedCols;
};
const QList<Table> Tables = {{"one fixed column", 1, 1}, {"two fixed columns", 3, 2}};

class LongRowNames : public ::testing::Test {
protected:
    TestDatabase base;
    clsMDB& db = base.db();
    MessageRecorder messages;
    DataGrid view;
    clsCrossTable engine;
    // The row names, each with a first character of its own: the shortest fits beside the figures.
    const QStringList names{longName(QStringLiteral("甲"), 12), longName(QStringLiteral("乙"), 60),
                            longName(QStringLiteral("丙"), 150), longName(QStringLiteral("丁"), 30000)};
    // The blocks of rows of the table of two fixed columns, named in its first fixed column: the longer
    // name narrows the room left for the row names.
    const QStringList groups{QStringLiteral("子公司"), longName(QStringLiteral("丑"), 8)};

    LongRowNames() {
        db.ExecSQL("create table sales (grp, name, area, m1, m2, m3, m4, m5, note)");
        const QString note = longName(QStringLiteral("北京"), 200);
        int n = 0;
        for (const QString& group : groups)
            for (const QString& name : names)
                for (const QString area : {"华北", "华中", "华南"}) {
                    ++n;
                    db.ExecSQL("insert into sales values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               {group, name, area, 1000 + n, 2000 + n, 3000 + n, 4000 + n, 5000 + n, note});
                }
        engine.setConnect(&db);
        engine.setGrid(&view.grid());
    }

    // The table built, its columns fitted to their texts.
    void build(const Table& table) {
        engine.setCrossTableType(table.type);
        if (table.type == 1) {
            setAxisColumns(engine, "name", "", "");
            // A text among the numbers, as "分类统计" shows names beside its counts: its column, fitted,
            // is wider than the room beside the names.
            engine.set计算字段(QStringLiteral("m1:销售额,m2:客户数,note:备注,m3:回款额,m4:费用,m5:利润"));
        } else {
            setAxisColumns(engine, "area", "name", "grp");
            engine.set计算字段(QStringLiteral("m1:销售额,m2:客户数"));
        }
        engine.setSql(QStringLiteral("select * from sales order by rowid"));
        QString title = QStringLiteral("分类统计报表");
        engine.ShowData(title);
        view.grid().AutoSize(0, view.grid().Cols() - 1);
        QApplication::processEvents();
        ASSERT_EQ(view.grid().FixedCols(), table.fixedCols);
        ASSERT_EQ(messages.texts(), QStringList());
    }

    // The numbers of the body cells beside the fixed columns, sorted.
    QString figures() const {
        const GridModel& g = view.grid();
        QString texts;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            for (int c = g.FixedCols(); c < g.Cols(); ++c)
                texts += g.TextMatrix(r, c) + QLatin1Char(' ');
        return numbersIn(texts);
    }
    // The numbers in a text, sorted and joined by blanks.
    static QString numbersIn(const QString& text) {
        QStringList numbers;
        for (const QRegularExpressionMatch& number :
             QRegularExpression(QStringLiteral("\\d+")).globalMatch(text))
            numbers << number.captured();
        numbers.sort();
        return numbers.join(QLatin1Char(' '));
    }

    // The cell shown at a point of the table's viewport: the model index of the view on top there.
    QModelIndex shownAt(const QPoint& viewportPoint) {
        const QPoint inView = view.viewport()->mapTo(&view, viewportPoint);
        QWidget* child = view.childAt(inView);
        auto* pane = child ? qobject_cast<QTableView*>(child->parentWidget()) : nullptr;
        return pane ? pane->indexAt(pane->viewport()->mapFrom(&view, inView)) : QModelIndex();
    }

    // Walked with the arrow keys from the first figure to the last, each current cell lies in sight
    // beside the fixed columns and is not covered by them, whole where its column fits there; the last
    // column lies whole in sight with the scroll bar dragged to its end.
    void expectEveryFigureColumnInSight() {
        const GridModel& g = view.grid();
        const GridFrozenPanes& panes = view.frozenPanes();
        ASSERT_TRUE(panes.active());
        const int frozen = panes.frozenWidth();
        const int right = view.viewport()->width();
        const int row = g.FixedRowsInBody() ? g.FixedRows() : 0;
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            SCOPED_TRACE(c);
            if (c > g.FixedCols())
                QTest::keyClick(&view, Qt::Key_Right);
            QApplication::processEvents();
            const QModelIndex current = view.currentIndex();
            ASSERT_EQ(current, view.model()->index(row, c));
            const int left = view.columnViewportPosition(c);
            const int width = view.columnWidth(c);
            if (width <= right - frozen) {
                EXPECT_GE(left, frozen);
                EXPECT_LE(left + width, right);
            }
            const QPoint seen((std::max(left, frozen) + std::min(left + width, right)) / 2,
                              view.visualRect(current).center().y());
            EXPECT_EQ(shownAt(seen), current) << "at " << seen.x();
        }
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        QApplication::processEvents();
        const QRect last = view.visualRect(view.model()->index(row, g.Cols() - 1));
        EXPECT_GE(last.left(), panes.frozenWidth());
        EXPECT_LE(last.right(), right);
        view.horizontalScrollBar()->setValue(0);
    }

    // Whether a text shows whole in a column of the view, in its plain font.
    bool showsWhole(const QString& text, int col) const {
        const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        const int room = view.columnWidth(col) - (view.showGrid() ? 1 : 0) - 2 * margin;
        return view.fontMetrics().horizontalAdvance(text) <= room;
    }
};

// On paper every figure prints once for each of its cells, the shortest name whole and the longer ones
// cut and ended by "…"; the preview lays out the same pages. A fixed column fitted to a long name
// started every band of columns, the band's own columns lying past the page's edge.
TEST_F(LongRowNames, EveryFigurePrintsBesideTheNamesEachLongNameEndedByAnEllipsis) {
    const QString dots = QStringLiteral("…").normalized(QString::NormalizationForm_KC);
    for (const Table& table : Tables) {
        SCOPED_TRACE(table.kind);
        build(table);
        TemporaryFolder dir;
        const QString pdf = dir.filePath("report.pdf");
        TestPrinters output(pdf);
        for (const bool preview : {false, true}) {
            int previewPages = 0;
            ScopedHook<int(QDialog&)> drive(ModalRunner::handler(), [&](QDialog& dialog) {
                previewPages = static_cast<frmPreView&>(dialog).vsPrint().PageCount();
                return int(QDialog::Rejected);
            });
            clsPreView job;
            job.setPreView(preview);
            job.setHeader(QStringLiteral("分类统计报表"));
            job.setVsGridHWnd(&view);
            job.PrintGrid();
            if (preview) {
                EXPECT_EQ(previewPages, pdfPages(pdf));
            }
        }
        ASSERT_EQ(messages.texts(), QStringList());

        QString text = pdfText(pdf);
        text.remove(QRegularExpression(QStringLiteral("第\\s*\\d+\\s*页\\s*/\\s*共\\s*\\d+\\s*页")));
        EXPECT_EQ(numbersIn(text), figures());

        QStringList whole{names[0]};
        if (table.fixedCols == 2)
            whole << groups;
        for (const QString& name : whole)
            EXPECT_TRUE(pdfShows(text, name)) << name.toStdString();
        for (const QString& name : names.mid(1)) {
            SCOPED_TRACE(name.size());
            const qsizetype at = text.indexOf(name.left(1));
            ASSERT_GE(at, 0);
            const QString line = text.mid(at).section(QLatin1Char('\n'), 0, 0);
            const qsizetype ellipsis = line.indexOf(dots);
            ASSERT_GT(ellipsis, 1) << line.toStdString();
            EXPECT_TRUE(name.startsWith(line.left(ellipsis))) << line.toStdString();
        }
    }
}

// On the screen, in windows from wide to narrow, the fixed columns leave room for the figures: each
// figure column is scrolled into sight beside them, the shortest name shows whole. A fixed column
// fitted to a long name covered the whole view, and the scroll bar at its end showed no figure.
TEST_F(LongRowNames, EveryFigureColumnIsScrolledIntoSightBesideTheNames) {
    for (const Table& table : Tables) {
        SCOPED_TRACE(table.kind);
        view.resize(1600, 500);
        view.show();
        build(table);
        const int nameCol = table.fixedCols - 1;
        for (const int width : {1600, 1000, 640}) {
            SCOPED_TRACE(width);
            view.resize(width, 500);
            QApplication::processEvents();
            expectEveryFigureColumnInSight();
            EXPECT_TRUE(showsWhole(names[0], nameCol));
            EXPECT_FALSE(showsWhole(names[2], nameCol));
            if (table.fixedCols == 2) {
                EXPECT_TRUE(showsWhole(groups[1], 0));
            }
        }
    }
}

// The user still sets a fixed column's width by dragging its edge: narrower it stays so in a wider
// window; wider, it stops where the figures keep their room.
TEST_F(LongRowNames, AFixedColumnIsSizedByHandWithinTheRoomOfTheFigures) {
    view.resize(1000, 500);
    view.show();
    build(Tables[0]);
    QHeaderView* header = view.frozenPanes().leftPane()->horizontalHeader();
    const auto drag = [&](int by) {
        const QPoint edge(header->sectionViewportPosition(0) + header->sectionSize(0) - 1,
                          header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseMove(header->viewport(), edge + QPoint(by / 2, 0));
        QTest::mouseMove(header->viewport(), edge + QPoint(by, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(by, 0));
        QApplication::processEvents();
    };
    const int fitted = view.columnWidth(0);
    drag(-200);
    EXPECT_EQ(view.columnWidth(0), fitted - 200);
    view.resize(1400, 500);
    QApplication::processEvents();
    EXPECT_EQ(view.columnWidth(0), fitted - 200);
    drag(3000);
    EXPECT_GT(view.columnWidth(0), fitted);
    expectEveryFigureColumnInSight();
}

} // namespace

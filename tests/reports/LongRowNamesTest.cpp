// Row names of any length beside the figures of a cross table fitted to its texts, as "调整尺寸" fits
// it: on paper and in the preview every figure is seen beside the fixed title columns, which take no
// more of the width than leaves room for the figures, a name cut there ending in "…".
#include "reports/PrintControl.h"
#include "reports/clsCrossTable.h"
#include "reports/clsPreView.h"
#include "reports/frmPreView.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TemporaryFolder.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/reports/PdfText.h"
#include "tests/reports/TestPrinters.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QRegularExpression>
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
            setAxes("name", "", "");
            // A text among the numbers, as "分类统计" shows names beside its counts: its column, fitted,
            // is wider than the room beside the names.
            engine.set计算字段(QStringLiteral("m1:销售额,m2:客户数,note:备注,m3:回款额,m4:费用,m5:利润"));
        } else {
            setAxes("area", "name", "grp");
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
    void setAxes(const char* x, const char* y, const char* z) {
        engine.setX轴字段(QString::fromUtf8(x));
        engine.setX轴标题(QString::fromUtf8(x));
        engine.setY轴字段(QString::fromUtf8(y));
        engine.setY轴标题(QString::fromUtf8(y));
        engine.setZ轴字段(QString::fromUtf8(z));
        engine.setZ轴标题(QString::fromUtf8(z));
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

} // namespace

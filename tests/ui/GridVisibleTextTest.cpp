// A cell is drawn and measured from what a screen can show of it; fitted widths follow every change.
#include "core/Recordset.h"
#include "ui/DataGrid.h"
#include "ui/GridModel.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

TEST(GridModel, ALongCellIsDrawnAndMeasuredFromItsVisiblePartAndKeptWhole) {
    DataGrid view;
    GridModel& grid = view.grid();
    grid.setRows(3);
    grid.setCols(2);
    QString names;
    for (int i = 0; i < 20000; ++i)
        names += QStringLiteral("北京华信科技有限公司%1").arg(i);
    grid.setTextMatrix(1, 1, names);
    grid.setTextMatrix(2, 1, QStringLiteral("上海"));
    const int limit = GridModel::visibleTextLimit();
    ASSERT_LT(limit, names.size());

    // Shown as far as it can be seen, and ended by "…" as it goes on.
    const QString shown = grid.data(grid.index(0, 1)).toString();
    EXPECT_EQ(grid.visibleText(1, 1).size(), limit);
    EXPECT_TRUE(names.startsWith(grid.visibleText(1, 1)));
    EXPECT_EQ(shown, grid.visibleText(1, 1) + QStringLiteral("…"));
    EXPECT_EQ(grid.TextMatrix(1, 1), names);
    EXPECT_TRUE(grid.tabText().contains(names));

    // Fitted to what can be seen: no wider than the visible part's characters at their widest.
    grid.AutoSize(0, 1);
    const int fitted = grid.colWidthPx(1);
    EXPECT_GT(fitted, QFontMetrics(view.font()).horizontalAdvance(QStringLiteral("北京华信科技有限公司1")));
    EXPECT_LE(fitted, GridModel::widestScreenPx() + 2 * GridModel::CellMarginPx);

    // The cut falls between two characters as a user sees them, counted as the text boxes count.
    struct Cut {
        const char* what;
        int leading; // letters before the character at the cut
        QString atCut;
        bool kept;
    };
    const Cut cuts[] = {
        {"an emoji, the last character within the limit", limit - 1, QString::fromUcs4(U"\U0001F600"), true},
        {"a letter whose combining mark lies past the limit", limit - 1, QStringLiteral("e\u0301"), false},
        {"a flag that ends at the limit", limit - 2, QString::fromUcs4(U"\U0001F1E8\U0001F1F3"), true},
        {"a flag across the limit", limit - 1, QString::fromUcs4(U"\U0001F1E8\U0001F1F3"), false},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        const QString before(cut.leading, QLatin1Char('a'));
        grid.setTextMatrix(2, 1, before + cut.atCut + QStringLiteral("tail"));
        EXPECT_EQ(grid.visibleText(2, 1), cut.kept ? before + cut.atCut : before);
    }

    // What the screen shows of the long cells is what it shows of their visible parts: a grid holding
    // only those parts, at the same widths, paints the same pixels, and the text is there.
    DataGrid visible;
    GridModel& same = visible.grid();
    same.setRows(3);
    same.setCols(2);
    same.setTextMatrix(1, 1, shown);
    same.setTextMatrix(2, 1, grid.visibleText(2, 1));
    for (int col = 0; col < 2; ++col)
        same.setColWidthPx(col, grid.colWidthPx(col));
    const auto painted = [](DataGrid& shownGrid) {
        shownGrid.resize(600, 300);
        shownGrid.show();
        QImage image(shownGrid.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        shownGrid.render(&image);
        return image;
    };
    const QImage whole = painted(view);
    EXPECT_EQ(whole, painted(visible));
    const QImage empty = [&] {
        grid.setTextMatrix(1, 1, QString());
        grid.setTextMatrix(2, 1, QString());
        return painted(view);
    }();
    EXPECT_NE(whole, empty);
}

// A long text that the grid shows as read from the database is drawn as the same text written into the
// grid: its visible part is taken from a start of its bytes, whatever characters lie where they are cut.
TEST(GridModel, ALongTextAsReadIsDrawnAsTheSameTextWritten) {
    const int limit = GridModel::visibleTextLimit();
    // The start the grid converts ends after this many bytes; the cases put every kind of character
    // across that end and across the limit.
    const qsizetype sliceBytes = 3 * (2 * qsizetype(limit) + 2) + 3;
    const auto repeated = [](const QString& unit, qsizetype bytes) {
        QString text;
        while (text.toUtf8().size() < bytes)
            text += unit;
        return text;
    };
    const QString ascii = repeated(QStringLiteral("a"), 4 * sliceBytes);
    const QString han = repeated(QStringLiteral("北京华信"), 4 * sliceBytes);
    const QString emoji = repeated(QString::fromUcs4(U"\U0001F600"), 4 * sliceBytes);
    const QStringList texts{
        ascii,
        han,
        emoji,
        // A character of two, three and four bytes across the end of the converted start.
        QString(sliceBytes - 1, QLatin1Char('a')) + QStringLiteral("é") + ascii,
        QString(sliceBytes - 2, QLatin1Char('a')) + QStringLiteral("北") + ascii,
        QString(sliceBytes - 3, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600") + ascii,
        // A combining mark just past the limit, a flag across it.
        QString(limit - 1, QLatin1Char('a')) + QStringLiteral("e\u0301") + ascii,
        QString(limit - 1, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F1E8\U0001F1F3") + ascii,
        // Bytes that are no UTF-8 near the end of the start.
        QString(),
    };
    Recordset rs({"text"});
    for (const QString& text : texts) {
        QByteArray bytes = text.toUtf8();
        if (text.isNull())
            bytes = QByteArray(sliceBytes - 2, 'a') + QByteArray("\xff\xfe\xc3") + ascii.toUtf8();
        rs.appendText(bytes.constData(), static_cast<int>(bytes.size()));
        rs.endRow();
    }
    GridModel read;
    read.setRows(static_cast<int>(texts.size()));
    read.setCols(1);
    read.adoptRecordset(std::move(rs), 0);
    GridModel written;
    written.setRows(read.Rows());
    written.setCols(1);
    for (int r = 0; r < read.Rows(); ++r)
        written.setTextMatrix(r, 0, read.TextMatrix(r, 0));
    for (int r = 0; r < read.Rows(); ++r) {
        SCOPED_TRACE(r);
        const QString shown = read.visibleText(r, 0);
        EXPECT_EQ(shown, written.visibleText(r, 0));
        EXPECT_TRUE(read.TextMatrix(r, 0).startsWith(shown));
        EXPECT_GE(shown.size(), limit - 2);
    }
}

// Ctrl+C copies the current cell's whole text, as saving writes it, however little of it the grid
// shows; the tooltip of a long text shows its start and says how many characters it holds.
TEST(DataGrid, CtrlCCopiesACellsWholeTextAndTheTooltipOfALongOneTellsItsLength) {
    const QString name = QStringLiteral("北京程程贸易有限公司");
    const QString millions = name.repeated(266817);
    struct Case {
        const char* what;
        QString text;
        QString toolTip;
    };
    const QList<Case> cases = {
        {"a short text", QStringLiteral("北京华信"), QStringLiteral("北京华信")},
        {"a text a tooltip shows whole", name.repeated(10), name.repeated(10)},
        {"a text longer than a tooltip's line", name.repeated(20),
         name.repeated(10) + QStringLiteral("……（共 200 个字符）")},
        {"a text past what the grid shows", name.repeated(1000),
         name.repeated(10) + QStringLiteral("……（共 10,000 个字符）")},
        {"a text of millions of characters", millions,
         name.repeated(10) + QStringLiteral("……（共 2,668,170 个字符）")},
    };
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "as read from the database" : "written into the grid");
        DataGrid view;
        GridModel& grid = view.grid();
        grid.setCols(1);
        if (read) {
            Recordset rs({"name"});
            for (const Case& c : cases) {
                const QByteArray bytes = c.text.toUtf8();
                rs.appendText(bytes.constData(), static_cast<int>(bytes.size()));
                rs.endRow();
            }
            grid.adoptRecordset(std::move(rs), 1);
        } else {
            grid.setRows(static_cast<int>(cases.size()) + 1);
            for (int i = 0; i < cases.size(); ++i)
                grid.setTextMatrix(i + 1, 0, cases[i].text);
        }
        for (int i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            QGuiApplication::clipboard()->clear();
            view.setRow(i + 1);
            ASSERT_EQ(view.Row(), i + 1);
            QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
            EXPECT_TRUE(QGuiApplication::clipboard()->text() == cases[i].text);
            EXPECT_EQ(grid.data(grid.index(i, 0), Qt::ToolTipRole).toString(), cases[i].toolTip);
        }
    }
}

TEST(GridModel, AutoSizeMeasuresAColumnAgainAfterItsTextsFormatsOrFontChange) {
    GridModel grid;
    grid.setRows(3);
    grid.setCols(2);
    grid.setTextMatrix(1, 0, QStringLiteral("12345"));
    grid.setTextMatrix(1, 1, QStringLiteral("x"));
    grid.AutoSize(0, 1);
    const int narrow = grid.ColWidth(0);
    const int other = grid.ColWidth(1);

    struct Step {
        const char* change;
        std::function<void()> apply;
        bool wider;
    };
    const QList<Step> steps{
        {"a longer text", [&] { grid.setTextMatrix(2, 0, QStringLiteral("1234567890")); }, true},
        {"the longer text made bold", [&] { grid.setCell(GridModel::CellProp::FontBold, 2, 0, 2, 0, true); },
         true},
        {"a larger font",
         [&] {
             QFont big = grid.font();
             big.setPointSize(big.pointSize() * 2);
             grid.setFont(big);
         },
         true},
        {"the long text removed", [&] { grid.RemoveItem(2); }, false},
        {"a row added with a longer text", [&] { grid.AddItem(QStringLiteral("1234567890123\ty")); }, true},
        {"every cell emptied", [&] { grid.Clear(); }, false},
    };
    int before = narrow;
    for (const Step& step : steps) {
        step.apply();
        grid.AutoSize(0, 1);
        if (step.wider)
            EXPECT_GT(grid.ColWidth(0), before) << step.change;
        else
            EXPECT_LT(grid.ColWidth(0), before) << step.change;
        before = grid.ColWidth(0);
    }
    EXPECT_GT(other, 0);
}

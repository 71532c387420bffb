/*
 * Drives the report window frmReport through its toolbar, chart menu and condition dialog against
 * a small test database, and checks what it builds and shows. The fixture puts its database in
 * gMDB and hands the window a ScriptedCondition, so every call for conditions takes the next
 * scripted answer. Each test first sets the report's parameters (statisticsReport or listReport)
 * and the answers, then calls open(), whose activation asks for conditions and builds the first
 * report. Toolbar clicks then start rebuilds, exchanges and saves. ScopedHook replaces the modal
 * runner, file dialog, progress, wait cursor, chart handler and main window, so no dialog blocks.
 */
#include "core/AppInfo.h"
#include "core/FileDialogs.h"
#include "core/Globals.h"
#include "core/NodeCatalogue.h"
#include "core/WaitCursor.h"
#include "reports/CrossChart.h"
#include "reports/CrossTableCharts.h"
#include "reports/I_SelectCond.h"
#include "reports/ReportChartWindow.h"
#include "reports/ReportForms.h"
#include "reports/StatisticsConditions.h"
#include "reports/frmReport.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TemporaryFolder.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/reports/PdfText.h"
#include "tests/reports/TestPrinters.h"
#include "ui/DataGrid.h"
#include "ui/FormFactory.h"
#include "ui/MainWindowService.h"
#include "ui/ModalRunner.h"
#include "ui/ProgressService.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Four field:caption pairs. In the statistics grid, column 0 holds the type and the tests find the
// last caption, 分类数量, heading column 4 of five.
const QString CalcFields = "epname:分类名称,parenttypename:分类,Status:分类状态,epname_total:分类数量";

// A condition dialog that answers each showing with the next scripted answer (cancel once the
// script runs out).
class ScriptedCondition : public QWidget, public I_SelectCond {
public:
    // ret 0 confirms and nonzero cancels; text is the condition shown above the grid and sql the
    // statement run.
    struct Answer {
        qint16 ret;
        QString text;
        QString sql;
    };
    // Taken from the front, one per Show, so a test lists the answers in the order the window will
    // ask.
    QList<Answer> answers;
    // Counts every Show, including those that find the script empty, so tests can prove the window
    // asked only once.
    int shown = 0;
    // Counted by Unload, which the window is expected to call when it closes.
    int unloaded = 0;
    // Runs at the start of the next Show only; it is cleared before being called, so a Show
    // reached again from inside it does not run it twice.
    std::function<void()> whileShown;

    qint16 plngRet() const override { return m_ret; }
    void setPlngRet(qint16 value) override { m_ret = value; }
    void Show() override {
        ++shown;
        if (whileShown)
            std::exchange(whileShown, nullptr)();
        // An empty script answers as a cancel, so an unscripted showing never builds anything.
        const Answer answer = answers.isEmpty() ? Answer{1, QString(), QString()} : answers.takeFirst();
        m_ret = answer.ret;
        // A cancel leaves the last confirmed text and statement in place, so GetShowCond and
        // GetExecCond still report the previous confirmation.
        if (answer.ret == 0) {
            m_text = answer.text;
            m_sql = answer.sql;
        }
    }
    void Hide() override {}
    QString GetShowCond() const override { return m_text; }
    QString GetExecCond() const override { return m_sql; }
    bool CheckData() override { return true; }
    void Unload() override { ++unloaded; }

private:
    // Before any Show the dialog reports 0, the value of a confirmation.
    qint16 m_ret = 0;
    QString m_text, m_sql;
};

// The members initialise in declaration order: db binds to base, and previousDb swaps gMDB only
// once db exists. The destructor body puts gMDB back.
class ReportWindowTest : public ::testing::Test {
protected:
    TestDatabase base;
    clsMDB& db = base.db();
    MessageRecorder messages;
    clsMDB* previousDb = std::exchange(gMDB, &db);
    // Handed to the window in the constructor, so every SelectCond of every test asks this script.
    ScriptedCondition* condition = new ScriptedCondition;
    frmReport window;

    ReportWindowTest() {
        // Two customers of etid 2 and one of etid 3. The statistics report groups them into two
        // types, and the tests expect the type with two customers to be 重点客户.
        db.ExecSQL(
            "insert into customer_info (company, etid, sign_date) values ('华信科技', 2, '2024-01-05'), "
            "('华信科技', 2, '2024-02-05'), ('东方贸易', 3, '2024-03-01')");
        window.setCondForm(condition);
    }
    ~ReportWindowTest() override { gMDB = previousDb; }

    // A one-axis cross table grouped by typename. It must be set before open() for the first build
    // to use it.
    void statisticsReport() {
        window.setReportType(1);
        window.setCrossTableType(1);
        window.setXAxisTitle("typename");
        window.setXAxisField("typename");
        window.setCalcFields(CalcFields);
        window.setReportTitle("分类统计报表");
    }
    void listReport() {
        window.setReportType(0);
        window.setReportTitle("分类清单报表");
    }
    // The same statement on each call, so tests can compare ReportSql with it.
    static QString statisticsSql() {
        return StatisticsConditions().execCond(StatisticsConditions::Statement::GroupedCount);
    }
    // processEvents lets the activation run, and with it the condition dialog and the first build,
    // before the test reads anything.
    void open() {
        window.show();
        QApplication::processEvents();
    }
};

TEST_F(ReportWindowTest, ToolbarButtonsInOrder) {
    QStringList captions, keys, withoutIcon;
    for (QAction* action : window.Toolbar1()->actions()) {
        captions << action->text();
        keys << action->objectName();
        // The separator has empty text, so it is skipped here but still appears as "" in captions
        // and keys.
        if (!action->text().isEmpty() && action->icon().isNull())
            withoutIcon << action->text();
    }
    EXPECT_EQ(withoutIcon, QStringList()) << "every button shows a picture";
    EXPECT_FALSE(window.chartButton()->icon().isNull());
    EXPECT_EQ(captions, (QStringList{"条件选择", "刷新", "调换数轴", "打印", "打印设置", "打印预览", "另存为",
                                     "调整尺寸", "", "退出"}));
    EXPECT_EQ(keys, (QStringList{"bt_SelectCond", "bt_Refresh", "bt_Exchange", "bt_Print", "bt_PrintSetup",
                                 "bt_Preview", "bt_Save", "bt_Resize", "", "bt_Exit"}));
    EXPECT_EQ(window.chartButton()->text(), "图形分析");
    QStringList entries;
    for (QAction* entry : window.chartButton()->menu()->actions())
        entries << entry->text() + "/" + entry->objectName();
    EXPECT_EQ(entries, (QStringList{"横向－饼图/bt_H_Pie", "横向－柱状图/bt_H_Bar", "纵向－饼图/bt_V_Pie",
                                    "纵向－柱状图/bt_V_Bar"}));
    QStringList charts;
    // With this hook, a chart entry only records its key and opens no chart window.
    ScopedHook<void(frmReport&, const QString&)> hook(frmReport::chartHandler(),
                                                      [&](frmReport&, const QString& key) { charts << key; });
    // Index 3 is the fourth entry, 纵向－柱状图.
    window.chartButton()->menu()->actions().at(3)->trigger();
    EXPECT_EQ(charts, QStringList{"bt_V_Bar"});
}

TEST_F(ReportWindowTest, FirstActivationAsksOnceAndBuildsTheCrossReport) {
    statisticsReport();
    condition->answers = {{0, "采购期间：大于2024-01-01", statisticsSql()}};
    // The window activated again while its dialog is up (the dialog closing) asks no second time.
    condition->whileShown = [this] { window.Form_Activate(); };
    open();
    window.Form_Activate();
    EXPECT_EQ(condition->shown, 1);
    EXPECT_EQ(window.windowTitle(), "分类统计报表");
    EXPECT_EQ(window.panReportHeadCaption()->text(), "分类统计报表");
    EXPECT_EQ(window.lblTitle()->text(), "采购期间：大于2024-01-01");
    EXPECT_EQ(window.ReportSql, statisticsSql());
    const GridModel& grid = window.Grid()->grid();
    ASSERT_EQ(grid.Rows(), 3); // header and the two types
    EXPECT_EQ(grid.Cols(), 5);
    EXPECT_EQ(grid.TextMatrix(0, 4), "分类数量");
    // The order of the two types in the grid is not fixed, so the row is found by its caption.
    const int row = grid.TextMatrix(1, 0) == "重点客户" ? 1 : 2;
    EXPECT_EQ(grid.TextMatrix(row, 0), "重点客户");
    EXPECT_EQ(grid.TextMatrix(row, 4), "2");
    EXPECT_EQ(window.panelText(1), "表格：3 行，5 列");
    EXPECT_TRUE(window.panelText(2).startsWith("当前："));
    // Three rows are read in well under a second, so the time shows as 0.
    EXPECT_EQ(window.panelText(3), "报表执行时间：0 秒");
    EXPECT_TRUE(messages.empty()) << messages.texts().join('\n').toStdString();
}

TEST_F(ReportWindowTest, CancelLeavesAnEmptyGridAndRefreshAsksAgain) {
    statisticsReport();
    // Cancel, then confirm, then cancel. The first cancel comes from open(), the confirmation from
    // the first refresh, and the last cancel from the upper-case key.
    condition->answers = {{1, "", ""}, {0, "第二次", statisticsSql()}, {1, "", ""}};
    open();
    EXPECT_EQ(condition->shown, 1);
    EXPECT_EQ(window.Grid()->grid().Rows(), 0);
    EXPECT_EQ(window.Grid()->grid().Cols(), 0);
    EXPECT_TRUE(window.panelText(1).isEmpty());
    // A refresh on a window with no report asks for conditions again rather than running an empty
    // statement.
    window.Toolbar1_ButtonClick("bt_Refresh");
    EXPECT_EQ(condition->shown, 2);
    EXPECT_EQ(window.lblTitle()->text(), "第二次");
    EXPECT_EQ(window.Grid()->grid().Rows(), 3);
    // A cancelled condition step keeps the report; a rebuild runs the statement again.
    window.Toolbar1_ButtonClick("BT_SELECTCOND");
    EXPECT_EQ(condition->shown, 3);
    db.ExecSQL("insert into customer_info (company, etid) values ('新客户', 1)");
    // This refresh runs the kept statement again without asking, so the new etid 1 customer adds a
    // third type: 4 rows.
    window.Toolbar1_ButtonClick("bt_Refresh");
    EXPECT_EQ(window.lblTitle()->text(), "第二次");
    EXPECT_EQ(window.Grid()->grid().Rows(), 4);
    // Exchanging a one-axis table keeps its shape: still four rows and five columns.
    window.Toolbar1_ButtonClick("bt_Exchange");
    EXPECT_EQ(window.Grid()->grid().Rows(), 4);
    EXPECT_EQ(window.panelText(1), "表格：4 行，5 列");
}

TEST_F(ReportWindowTest, ListReportNumbersItsRows) {
    listReport();
    // The statement keeps leading spaces and mixed case; the second answer is an empty result for
    // the later SelectCond.
    condition->answers = {
        {0, "查询方式1：行业名称=华信",
         " SELECT  epcode,epname from customer_info_view  where   epname like '%华信%' order by "
         "buy_date desc "},
        {0, "", "select epname from customer_info_view where 0=1"}};
    open();
    const GridModel& grid = window.Grid()->grid();
    ASSERT_EQ(grid.Rows(), 3);
    ASSERT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.FixedRows(), 1);
    // The list report puts a row number column, 行号, before the statement's own columns.
    EXPECT_EQ(QStringList({grid.TextMatrix(0, 0), grid.TextMatrix(0, 1), grid.TextMatrix(0, 2)}),
              (QStringList{"行号", "epcode", "epname"}));
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(grid.TextMatrix(2, 0), "2");
    EXPECT_EQ(grid.TextMatrix(1, 2), "华信科技");
    EXPECT_EQ(grid.TextMatrix(1, 1), "2");
    // Columns are widened to their contents, here wider than the caption alone.
    EXPECT_GT(grid.ColWidth(2), grid.captionWidth(2));
    // Exchanging the axes of a list report only renews the panels.
    window.Toolbar1_ButtonClick("bt_Exchange");
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(window.panelText(1), "表格：3 行，3 列");
    // An empty result shows the header row only, and says so.
    window.SelectCond();
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 1), "epname");
    EXPECT_EQ(window.panelText(1), "没有符合条件的数据");
}

TEST_F(ReportWindowTest, AnEmptyResultSaysSoInTheStatusBar) {
    statisticsReport();
    // A normal result, the same statement filtered to nothing, then the normal one again, to show
    // the empty state is left cleanly.
    condition->answers = {{0, "", statisticsSql()},
                          {0, "", "select * from (" + statisticsSql() + ") where 0 = 1"},
                          {0, "", statisticsSql()}};
    open();
    EXPECT_EQ(window.panelText(1), "表格：3 行，5 列");
    window.SelectCond();
    // Unlike the list report, which keeps its header row, an empty statistics result leaves a grid
    // of no rows and no columns.
    EXPECT_EQ(window.Grid()->grid().Rows(), 0);
    EXPECT_EQ(window.Grid()->grid().Cols(), 0);
    EXPECT_EQ(window.panelText(1), "没有符合条件的数据");
    // An exchange over an empty report keeps the message rather than showing figures of nothing.
    window.Toolbar1_ButtonClick("bt_Exchange");
    EXPECT_EQ(window.panelText(1), "没有符合条件的数据");
    window.SelectCond();
    EXPECT_EQ(window.panelText(1), "表格：3 行，5 列");
    EXPECT_TRUE(messages.empty()) << messages.texts().join('\n').toStdString();
}

TEST_F(ReportWindowTest, FailingStatementsAreReported) {
    statisticsReport();
    condition->answers = {{0, "", statisticsSql()}, {0, "", "select nothing from nowhere"}};
    open();
    window.SelectCond();
    // The failed statistics build gives exactly one critical message, and afterwards the grid
    // redraws again and no override cursor is left.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("数据提取失败！（")) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.endsWith("）"));
    EXPECT_EQ(messages.last().title, "系统提示");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(window.Grid()->grid().Redraw());
    EXPECT_FALSE(QApplication::overrideCursor());

    messages.clear();
    window.setReportType(0);
    // The list report fails on the same statement with its own prefix, 数据加载错误.
    condition->answers = {{0, "", "select nothing from nowhere"}};
    window.SelectCond();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("数据加载错误！（")) << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().title, "系统提示");
    EXPECT_TRUE(window.Grid()->grid().Redraw());
    // A failed list report leaves an empty grid and no figures of a report in the status bar.
    EXPECT_EQ(window.Grid()->Rows(), 0);
    for (int panel = 1; panel <= 3; ++panel)
        EXPECT_TRUE(window.panelText(panel).isEmpty()) << window.panelText(panel).toStdString();
}

TEST_F(ReportWindowTest, PrintSetupOnlySaysItsKey) {
    // This key has no action of its own; it only echoes its key in an OK message.
    window.Toolbar1_ButtonClick("bt_PrintSetup");
    ASSERT_EQ(messages.texts(), QStringList{"bt_PrintSetup"});
    EXPECT_EQ(messages.last().buttons, MsgButtons::OK);
}

TEST_F(ReportWindowTest, SaveWritesTheGridAsTextASpreadsheetOpens) {
    listReport();
    condition->answers = {{0, "", "select epname, 'a\tb' as odd from customer_info_view order by buy_date"}};
    open();
    QString suggested;
    QString answer;
    // An empty answer from the dialog is a cancel. The hook also checks the caption and the filter
    // the window asks with.
    ScopedHook<QString(QWidget*, const FileDialogs::Request&)> dialog(
        FileDialogs::handler(), [&](QWidget*, const FileDialogs::Request& request) {
            suggested = request.startPath;
            EXPECT_EQ(request.caption, "Insert文本保存文件");
            EXPECT_EQ(request.filter, "电子表格文件 (*.xls)");
            return answer;
        });
    // Cancelled: nothing, silently.
    window.Toolbar1_ButtonClick("bt_Save");
    // The suggested file sits in the program folder and is named after the report title.
    EXPECT_EQ(suggested, QDir(AppInfo::programFolder()).filePath("分类清单报表.xls"));
    EXPECT_TRUE(messages.empty());

    // An answer without an extension: the window appends .xls, as the file opened below shows.
    answer = QDir(base.folder()).filePath("报表");
    window.Toolbar1_ButtonClick("bt_Save");
    EXPECT_EQ(messages.texts(), QStringList{"保存成功！"});
    EXPECT_EQ(messages.last().icon, MsgIcon::Exclamation);
    QFile file(answer + ".xls");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // UTF-8 with a byte-order mark and CRLF line ends. The field holding a tab is quoted, so a
    // spreadsheet keeps it in one cell.
    EXPECT_EQ(file.readAll(),
              QByteArray("\xEF\xBB\xBF") + QString("行号\tepname\todd\r\n1\t华信科技\t\"a\tb\"\r\n"
                                                   "2\t华信科技\t\"a\tb\"\r\n3\t东方贸易\t\"a\tb\"\r\n")
                                               .toUtf8());

    // A folder that cannot be written: the failure names its reason, and no file is left.
    const QString plainFile = answer + ".xls";
    // A folder that does not exist, a path below an existing plain file, and a system folder whose
    // reason text depends on the platform.
    const struct {
        QString file;
        QString reason;
    } failures[] = {
        {QDir(base.folder()).filePath("missing/folder/报表.xls"),
         "文件夹不存在：" + QDir(base.folder()).filePath("missing/folder")},
        {plainFile + "/报表.xls", "文件夹不存在：" + plainFile},
        {"/sys/报表.xls", ""},
    };
    for (const auto& k : failures) {
        SCOPED_TRACE(k.file.toStdString());
        messages.clear();
        answer = k.file;
        window.Toolbar1_ButtonClick("bt_Save");
        ASSERT_EQ(messages.messages().size(), 1);
        const QString text = messages.last().text;
        // "保存失败！（" is six characters, so a length above 7 needs at least one character of reason
        // besides the closing bracket.
        if (k.reason.isEmpty())
            EXPECT_TRUE(text.startsWith("保存失败！（") && text.size() > 7) << text.toStdString();
        else
            EXPECT_EQ(text, "保存失败！（" + k.reason + "）");
        EXPECT_TRUE(text.endsWith("）"));
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_EQ(messages.last().title, "系统提示");
        // A failed save must not leave the file behind.
        EXPECT_FALSE(QFile::exists(k.file));
    }
}

// The save is work the user waits for: the busy cursor throughout, the rows counted, and 取消 of the
// progress leaves no file and no message.
TEST_F(ReportWindowTest, ACancelledSaveLeavesNoFile) {
    listReport();
    condition->answers = {{0, "", "select epname from customer_info_view"}};
    open();
    // Records each progress call with the wait-cursor count at that moment; setValue returning
    // false is how the progress reports 取消.
    struct Progress : ProgressService {
        int& busy;
        QStringList& log;
        Progress(int& b, QStringList& l) : busy(b), log(l) {}
        void start(const QString& title, const QString&, int maximum) override {
            log << QString("start %1 %2 cursor:%3").arg(title).arg(maximum).arg(busy);
        }
        bool setValue(int value) override {
            log << QString("at %1 cursor:%2").arg(value).arg(busy);
            return false; // 取消 at once
        }
        void finish() override { log << QString("finish cursor:%1").arg(busy); }
    };
    int busy = 0;
    QStringList log;
    // Counts cursor on and off calls, so busy is 1 while the cursor shows and 0 once every on is
    // matched.
    ScopedHook<void(bool)> cursor(WaitCursor::handler(), [&](bool on) { busy += on ? 1 : -1; });
    ScopedHook<std::unique_ptr<ProgressService>()> progress(
        ProgressService::factory(), [&] { return std::make_unique<Progress>(busy, log); });
    TemporaryFolder out;
    const QString file = out.filePath("报表.xls");
    ScopedHook<QString(QWidget*, const FileDialogs::Request&)> dialog(
        FileDialogs::handler(), [&](QWidget*, const FileDialogs::Request&) { return file; });
    window.Toolbar1_ButtonClick("bt_Save");
    // The maximum is 4, for the header and three data rows. The save stops at the first setValue
    // and still calls finish with the cursor on.
    EXPECT_EQ(log, QStringList({"start 导出Excel 4 cursor:1", "at 0 cursor:1", "finish cursor:1"}));
    EXPECT_EQ(busy, 0);
    EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    // Hidden files are listed too, so a leftover temporary file would also fail the test.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no partial file";
}

// A dialog that says "confirmed" but brings no statement has given nothing to build: it counts as
// cancelled, and is not asked again by the rebuild it would start.
TEST_F(ReportWindowTest, AConfirmationWithoutAStatementCountsAsCancel) {
    // The script is empty here, so the first dialog cancels and the window starts without a
    // report.
    open(); // the first dialog cancelled
    for (int type : {1, 0}) {
        SCOPED_TRACE(type);
        type ? statisticsReport() : listReport();
        condition->shown = 0;
        // The second, cancelling answer must stay unused: shown equal to 1 proves a blank
        // statement does not lead to a second request.
        condition->answers = {{0, "条件", "  "}, {1, "", ""}};
        window.SelectCond();
        EXPECT_EQ(condition->shown, 1);
        EXPECT_TRUE(window.ReportSql.isEmpty());
        // With nothing built, the label shows its bare prefix and ReportSql stays empty.
        EXPECT_EQ(window.lblTitle()->text(), "报表条件：");
        EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    }
}

TEST_F(ReportWindowTest, PrintAndPreviewGiveTheGridItsColoursBack) {
    statisticsReport();
    condition->answers = {{0, "使用部门：销售部", statisticsSql()}};
    open();
    QPalette tinted = window.Grid()->palette();
    tinted.setColor(QPalette::Base, QColor(250, 240, 200));
    window.Grid()->setPalette(tinted);

    // No printer: the message, the colours back, the window usable.
    {
        const TestPrinters none;
        window.Toolbar1_ButtonClick("bt_Print");
    }
    ASSERT_EQ(messages.texts(), QStringList{"您没有安装打印机！"});
    EXPECT_EQ(messages.last().title, "打印预览");
    EXPECT_EQ(window.Grid()->palette().color(QPalette::Base), QColor(250, 240, 200));

    // Printers: the report goes to the default one, under its title.
    TemporaryFolder dir;
    const QString pdf = dir.filePath("report.pdf");
    const QString other = dir.filePath("other.pdf");
    // Two printers, with PDF the default; the other one's file must never appear.
    const TestPrinters printers({{"办公室打印机", other}, {"PDF", pdf}}, "PDF");
    QColor whileShown;
    // The hook returns at once instead of running the preview, and takes the grid colour while the
    // preview is up.
    ScopedHook<int(QDialog&)> preview(ModalRunner::handler(), [&](QDialog& dialog) {
        whileShown = window.Grid()->palette().color(QPalette::Base);
        EXPECT_EQ(dialog.windowTitle(), "打印预览");
        return 0;
    });
    window.Toolbar1_ButtonClick("bt_Preview");
    // The grid prints on white and gets its tinted base back after both the preview and the print.
    EXPECT_EQ(whileShown, QColor(Qt::white));
    EXPECT_EQ(window.Grid()->palette().color(QPalette::Base), QColor(250, 240, 200));

    window.Toolbar1_ButtonClick("bt_Print");
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(pdfTitle(pdf), "分类统计报表");
    const QString page = pdfText(pdf);
    EXPECT_TRUE(pdfShows(page, "分类统计报表"));
    EXPECT_TRUE(pdfShows(page, "使用部门：销售部"));
    EXPECT_TRUE(pdfShows(page, "东方贸易"));
}

TEST_F(ReportWindowTest, OpensMaximizedInTheMainWindowAndUnloadsItsDialogWhenClosed) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    // The window asks this hook for the main window, so it opens as a subwindow of this MDI area.
    ScopedHook<QMainWindow*()> service(MainWindowService::mainWindow(), [&] { return &main; });
    main.show();
    registerReportForms();
    auto* opened = static_cast<frmReport*>(FormFactory::create("frmReport"));
    ASSERT_NE(opened, nullptr);
    opened->setReportType(1);
    opened->setCrossTableType(1);
    opened->setXAxisTitle("typename");
    opened->setXAxisField("typename");
    opened->setCalcFields(CalcFields);
    // The condition form is named rather than passed, and the tests expect its dialog to show the
    // title 设备统计报表. Rejecting it counts as a cancel.
    opened->setConditionForm("frmTotal_Rpt");
    opened->setReportTitle("分类统计报表");
    // With delete-on-close, bt_Exit deletes the window; sending the deferred deletes makes that
    // happen before the check.
    opened->setAttribute(Qt::WA_DeleteOnClose);
    int shownDialogs = 0;
    ScopedHook<int(QDialog&)> cancel(ModalRunner::handler(), [&](QDialog& dialog) {
        ++shownDialogs;
        EXPECT_EQ(dialog.windowTitle(), "设备统计报表");
        dialog.reject();
        return 0;
    });
    opened->show();
    QApplication::processEvents();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList().first();
    EXPECT_EQ(sub->widget(), opened);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->windowTitle(), "分类统计报表");
    EXPECT_EQ(shownDialogs, 1);
    ASSERT_NE(opened->CondForm(), nullptr);
    opened->Toolbar1_ButtonClick("bt_Exit");
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(ReportWindowTest, ClosingUnloadsTheConditionDialog) {
    statisticsReport();
    open();
    window.Toolbar1_ButtonClick("bt_Exit");
    EXPECT_EQ(condition->unloaded, 1);
}

} // namespace

TEST_F(ReportWindowTest, ChartEntriesDrawTheCurrentCellInTheReportsChartWindow) {
    registerReportForms();
    statisticsReport();
    condition->answers = {{0, "", statisticsSql()}};
    open();
    window.Form_Activate();
    // The build leaves the current cell on the first figure, 分类数量, so the first chart draws.
    EXPECT_EQ(window.Grid()->grid().Row(), 1);
    EXPECT_EQ(window.Grid()->grid().Col(), 4);
    EXPECT_EQ(window.panelText(2), "当前：2 行，5 列");
    window.ChartMenu_Click("bt_H_Bar");
    auto* charts = window.findChild<ReportChartWindow*>();
    ASSERT_NE(charts, nullptr);
    EXPECT_TRUE(charts->isVisible());
    // A horizontal chart draws the current row: four items, one per measure of CalcFields.
    EXPECT_EQ(charts->chart()->items().size(), 4);
    window.Grid()->grid().setCurrentCell(1, 4);
    window.ChartMenu_Click("bt_V_Pie");
    ASSERT_NE(charts, nullptr);
    EXPECT_TRUE(charts->isVisible());
    EXPECT_EQ(charts->chart()->kind(), ICrossChart::Kind::Pie);
    // A vertical chart draws the current column: one item per type, two here.
    EXPECT_EQ(charts->chart()->items().size(), 2);
    EXPECT_EQ(charts->chart()->header(), "分类数量");
    window.ChartMenu_Click("bt_V_Bar");
    // A further chart entry reuses the open chart window rather than making a second one.
    EXPECT_EQ(window.findChildren<ReportChartWindow*>().size(), 1);
    EXPECT_EQ(charts->chart()->kind(), ICrossChart::Kind::Bar);
    EXPECT_TRUE(messages.empty()) << messages.texts().join('\n').toStdString();
}

// An open chart follows each build of its report, wherever the report's current cell stands: after
// 刷新 and 调换数轴 it shows the new figures of its column or of its row, found by the row's type; new
// conditions that leave its row out close it.
TEST_F(ReportWindowTest, AnOpenChartFollowsEachBuildOfItsReport) {
    registerReportForms();
    statisticsReport();
    condition->answers = {{0, "", statisticsSql()}};
    open();
    window.Form_Activate();
    GridModel& grid = window.Grid()->grid();
    // Returns -1 when no data row has that type, as after a filter that leaves the type out.
    const auto rowOf = [&](const QString& type) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 0) == type)
                return r;
        return -1;
    };
    // The figures of a grid column by type, or of a grid row by caption, as the chart has them.
    const auto column = [&](int col) {
        QMap<QString, double> figures;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            figures[grid.TextMatrix(r, 0)] = grid.TextMatrix(r, col).toDouble();
        return figures;
    };
    // Set only after the first chart entry, so charted must not be called before that.
    ReportChartWindow* charts = nullptr;
    const auto charted = [&] {
        QMap<QString, double> figures;
        for (const CrossChartItem& item : charts->chart()->items())
            figures[item.caption] = item.value;
        return figures;
    };
    // Type 2 customers are named 华信科技 and all others 东方贸易, which the 华信 filter below depends on.
    const auto addCustomers = [&](int type, int count) {
        for (int i = 0; i < count; ++i)
            db.ExecSQL("insert into customer_info (company, etid, sign_date) values (?, ?, '2024-04-01')",
                       {type == 2 ? "华信科技" : "东方贸易", type});
    };

    // 纵向－饼图 of 分类数量: 重点客户 2, 普通客户 1; then 普通客户 4 and 企业客户 1 besides.
    window.ChartMenu_Click("bt_V_Pie");
    charts = window.findChild<ReportChartWindow*>();
    ASSERT_NE(charts, nullptr);
    ASSERT_EQ(charted(), column(4));
    addCustomers(3, 3);
    addCustomers(1, 1);
    window.Toolbar1_ButtonClick("bt_Refresh");
    EXPECT_TRUE(charts->isVisible());
    EXPECT_EQ(charted().size(), 3);
    EXPECT_EQ(charted(), column(4));

    // 横向－柱状图 of the row of 普通客户 follows that row wherever the build puts it.
    grid.setCurrentCell(rowOf("普通客户"), 4);
    window.ChartMenu_Click("bt_H_Bar");
    EXPECT_EQ(charted().value("分类数量"), 4);
    addCustomers(3, 2);
    // Two more customers make 4 + 2 = 6; the exchange rebuilds, and the chart finds the same
    // type's row again.
    window.Toolbar1_ButtonClick("bt_Exchange");
    EXPECT_TRUE(charts->isVisible());
    EXPECT_EQ(charted().value("分类数量"), 6);
    EXPECT_EQ(grid.TextMatrix(rowOf("普通客户"), 4), "6");
    // Drawn again for its labels, it stays on its row, not on the current cell's.
    grid.setCurrentCell(rowOf("重点客户"), 4);
    // Toggling the labels redraws the chart; the second trigger puts the labels back.
    charts->action("labels")->trigger();
    EXPECT_EQ(charted().value("分类数量"), 6);
    charts->action("labels")->trigger();

    StatisticsConditions onlyHuaxin;
    onlyHuaxin.name = "华信";
    // Only 华信 names are left, so only type 2 remains and the chart's row is gone.
    condition->answers = {{0, "", onlyHuaxin.execCond(StatisticsConditions::Statement::GroupedCount)}};
    window.Toolbar1_ButtonClick("bt_SelectCond");
    ASSERT_EQ(rowOf("普通客户"), -1);
    EXPECT_FALSE(charts->isVisible());
    EXPECT_TRUE(charts->chart()->items().isEmpty()) << "the closed chart keeps old figures";
    EXPECT_TRUE(messages.empty()) << messages.texts().join('\n').toStdString();
}

namespace {

// Whatever the table type, a build leaves the current cell on the first data cell that holds a
// number, so that the first chart asked for draws; a table without figures keeps its first data cell.
TEST_F(ReportWindowTest, ABuildLeavesTheCurrentCellOnTheFirstFigureInEveryTableType) {
    registerReportForms();
    statisticsReport();
    condition->answers = {{0, "", statisticsSql()}};
    open();
    window.Form_Activate();
    const QString namesAndCounts = "epname:分类名称,epname_total:分类数量";
    struct Case {
        const char* what;
        int type;
        QString y, z, measures;
        int row, col;
    };
    // Each case sets the axes and measures and gives the current cell the build must choose, row
    // then column.
    const QList<Case> cases = {
        {"分类统计, its names first", 1, "", "", CalcFields, 1, 4},
        {"one axis of texts only", 1, "", "", "epname:分类名称,parenttypename:分类", 1, 1},
        {"two axes", 2, "parenttypename", "", namesAndCounts, 2, 2},
        {"three axes", 3, "parenttypename", "Status", namesAndCounts, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.setCrossTableType(c.type);
        window.setYAxisField(c.y);
        window.setYAxisTitle(c.y);
        window.setZAxisField(c.z);
        window.setZAxisTitle(c.z);
        window.setCalcFields(c.measures);
        window.RefreshReport();
        const GridModel& grid = window.Grid()->grid();
        EXPECT_EQ(grid.Row(), c.row);
        EXPECT_EQ(grid.Col(), c.col);
        messages.clear();
        window.ChartMenu_Click("bt_V_Bar");
        // A current cell past the fixed columns means a figure was found; otherwise the cell stays
        // on the first data cell and the chart refuses.
        const bool figures = c.col > grid.FixedCols();
        if (figures) {
            EXPECT_TRUE(messages.empty()) << messages.texts().join('\n').toStdString();
        } else {
            EXPECT_EQ(messages.texts(), QStringList{"所选的数据不是数值，不能显示图形"});
        }
        auto* charts = window.findChild<ReportChartWindow*>();
        ASSERT_NE(charts, nullptr);
        EXPECT_EQ(charts->chart()->items().isEmpty(), !figures);
    }
}

} // namespace

// 分类清单 as the navigation entry opens it: its figures are texts (names, dates, telephone numbers). A
// telephone number of digits with a leading zero is no figure, so the current cell stays on the first
// data cell, and whichever cell is current, the built table shows from its top left.
TEST_F(ReportWindowTest, TheListOfTypesOpensAtItsTopLeftWithTelephoneNumbersNoFigures) {
    // Every customer gets a telephone number of digits with leading zeros, a code rather than a
    // figure.
    db.ExecSQL("update customer_info set office_tel1 = '0000000334', address = '成都市人民南路1号', "
               "cardname = '王经理'");
    // The parameters the navigation entry 分类清单 uses, so the window is set up as the user gets it.
    const ReportNodeParams p = NodeCatalogue::configFor("分类清单").report;
    window.setReportType(p.ReportType);
    window.setCrossTableType(p.CrossTableType);
    window.setXAxisTitle(p.XAxisTitle);
    window.setXAxisField(p.XAxisField);
    window.setCalcFields(p.CalcFields);
    window.setReportTitle(p.Title);
    StatisticsConditions conditions;
    condition->answers = {{0, "", conditions.execCond(StatisticsConditions::Statement::List)}};
    // A small window makes the many columns wider than the view, so the scroll positions show
    // something.
    window.resize(600, 400);
    open();
    window.Form_Activate();
    QApplication::processEvents();
    const DataGrid& grid = *window.Grid();
    ASSERT_GT(grid.grid().Cols(), 10);
    EXPECT_EQ(grid.grid().Row(), grid.grid().FixedRows());
    EXPECT_EQ(grid.grid().Col(), grid.grid().FixedCols());
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);

    // A figure far to the right made current keeps the view at the top left after the build too.
    db.ExecSQL("update customer_info set office_tel1 = '334'");
    condition->answers = {{0, "", conditions.execCond(StatisticsConditions::Statement::List)}};
    window.SelectCond();
    QApplication::processEvents();
    EXPECT_GT(grid.grid().Col(), 10) << "联系电话 now holds a number";
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
}

// A text of digits that begins with a zero a number would not write is a code, not a figure.
TEST(FirstChartedCell, ACodeOfDigitsIsNoFigure) {
    // A leading zero that a number would not write makes a code: 007, -012 and 00 are codes; 0,
    // 0.5, a padded 334 and 0e3 are figures.
    const struct {
        const char* text;
        bool figure;
    } cases[] = {{"0000000334", false}, {"007", false}, {"-012", false}, {"00", false},   {"0", true},
                 {"0.5", true},         {"-0.5", true}, {" 334 ", true}, {"12.50", true}, {"0e3", true}};
    // One fixed column and a "5" in column 2 as a fallback: x is 1 when the text under test is a
    // figure, and 2 when it is skipped.
    GridModel grid;
    grid.setRows(2);
    grid.setCols(3);
    grid.setFixedCols(1);
    grid.setTextMatrix(1, 2, "5");
    for (const auto& c : cases) {
        grid.setTextMatrix(1, 1, c.text);
        EXPECT_EQ(CrossTableCharts::firstChartedCell(grid).x(), c.figure ? 1 : 2) << c.text;
    }
}

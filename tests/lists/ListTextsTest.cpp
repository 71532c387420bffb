// Texts of the list windows that name the right thing, and failures that name their reason.
#include "core/AppInfo.h"
#include "core/FileDialogs.h"
#include "core/NodeCatalogue.h"
#include "core/ShellOpen.h"
#include "core/WaitCursor.h"
#include "lists/AttachmentFiles.h"
#include "lists/CustomerDetailTabs.h"
#include "lists/GridExport.h"
#include "lists/ListDeletion.h"
#include "lists/frmDBList.h"
#include "lists/frmDBListPact.h"
#include "lists/frmDBListPrint.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TemporaryFolder.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/lists/ListTestSupport.h"
#include "ui/DataGrid.h"
#include "ui/ProgressService.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace listtests;

// Each case pairs a button with the tooltip it must carry; the three ListDeletion refusal texts
// after the loop are compared whole, so any change to those constants shows here.
TEST(ListTexts, ButtonsSayWhatTheyDo) {
    frmDBList list;
    frmDBListPrint print;
    frmDBListPact pact;
    const struct {
        QPushButton* button;
        const char* toolTip;
    } cases[] = {
        {list.btnList, "浏览"},
        {pact.btnList, "浏览"},
        {pact.details->btnListPay, "浏览"},
        {pact.btnExport, "导出Excel"},
        {print.btnExport, "导出Excel"},
        {pact.details->btnExport_list, "导出Excel"},
        {pact.btnEdit, "修改"},
        {list.btnEdit, "修改"},
    };
    // The button's object name goes into the failure report, so a mismatch says which of the eight
    // buttons differs.
    for (const auto& k : cases)
        EXPECT_EQ(k.button->toolTip(), QString::fromUtf8(k.toolTip)) << k.button->objectName().toStdString();
    EXPECT_EQ(ListDeletion::ModuleGrantedText,
              QStringLiteral("不能删除此模块，如果要删除此模块请在角色管理中先取消角色具有此模块的权限!"));
    EXPECT_EQ(ListDeletion::TypeCustomersText,
              QStringLiteral(
                  "不能删除此类型，因为此类别已经有客户信息，如果要删除此类别请先删除此类别的客户信息!"));
    EXPECT_EQ(ListDeletion::JobTitleInUseText, QStringLiteral("不能删除此职位，因为已有客户使用此职位!"));
}

// Each path must make writeFile return false and put exactly the expected reason into error.
TEST(ListTexts, AnExportThatCannotBeWrittenSaysWhy) {
    TemporaryFolder out;
    // A plain file named 普通文件 and a folder named 同名.xls are set up so that the second and third
    // cases meet a file where a folder is needed and a folder where the file should go.
    QFile plain(out.filePath(QStringLiteral("普通文件")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("同名.xls")));
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {out.filePath(QStringLiteral("没有/a.xls")), "文件夹不存在：" + out.filePath(QStringLiteral("没有"))},
        {out.filePath(QStringLiteral("普通文件/a.xls")), "文件夹不存在：" + plain.fileName()},
        {out.filePath(QStringLiteral("同名.xls")),
         "已有同名的文件夹：" + out.filePath(QStringLiteral("同名.xls"))},
        // A folder of the system that takes no new file.
        {QStringLiteral("/proc/客户.xls"), QStringLiteral("此文件夹中不能建立文件：/proc")},
    };
    // A two-row grid, a header row plus one row with one filled cell, gives the export something
    // to write, so each failure comes from the path and not from empty data.
    GridModel grid;
    grid.setFormatString(QStringLiteral("编号|<名称"));
    grid.setRows(2);
    grid.setTextMatrix(1, 1, QStringLiteral("成都华信"));
    for (const auto& k : cases) {
        QString error;
        EXPECT_FALSE(GridExport::writeFile(grid, k.file, error)) << k.file.toStdString();
        EXPECT_EQ(error, k.reason);
    }
    // Only files are listed, so the folder 同名.xls is not counted; the plain file alone remaining
    // shows that none of the four attempts left a file behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"普通文件"}) << "no partial file";
}

// The hook stands in for ShellOpen's handler: each call records its URL and returns opens. When it
// refuses, openCopy returns false and shows one 提示信息 message naming the path; when it accepts,
// there is no message. Both calls reach the shell, as opened holds the URL twice.
TEST(ListTexts, ACopyThatNoProgramOpensSaysWhereItWasSaved) {
    MessageRecorder messages;
    QList<QUrl> opened;
    bool opens = false;
    ScopedHook<bool(const QUrl&)> shell(ShellOpen::handler(), [&](const QUrl& url) {
        opened << url;
        return opens;
    });
    const QString path = QStringLiteral("/tmp/crm/说明.docx");
    EXPECT_FALSE(AttachmentFiles::openCopy(path));
    EXPECT_EQ(messages.texts(), QStringList{"没有可以打开此文件的程序，文件已保存在：/tmp/crm/说明.docx"});
    EXPECT_EQ(messages.last().title, QStringLiteral("提示信息"));
    opens = true;
    messages.clear();
    EXPECT_TRUE(AttachmentFiles::openCopy(path));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
}

// The progress of an export: rows counted under the busy cursor; 取消 leaves no file and no message.
TEST(ListTexts, AnExportShowsItsProgressAndItsCancelLeavesNoFile) {
    // State shared by the Recorded progress service and the cursor hook; cancelAt starts at 1 <<
    // 30, which is 1073741824, so the first export is never cancelled.
    struct Seen {
        QStringList log;
        int last = -1;
        int cancelAt = 1 << 30;
        bool cursorOnThroughout = true;
        // Counts the wait cursor's depth: +1 for each switch on, -1 for each switch off.
        int busy = 0;
    } seen;
    // setValue returns false once value reaches cancelAt, and the test expects the export to stop
    // at that point.
    struct Recorded : ProgressService {
        explicit Recorded(Seen& s) : seen(s) {}
        void start(const QString& t, const QString&, int maximum) override {
            seen.log << QStringLiteral("start %1 %2 cursor:%3").arg(t).arg(maximum).arg(seen.busy);
        }
        bool setValue(int value) override {
            seen.last = value;
            // Stays true only if every progress value arrived while the wait cursor was on.
            seen.cursorOnThroughout = seen.cursorOnThroughout && seen.busy > 0;
            return value < seen.cancelAt;
        }
        void finish() override { seen.log << QStringLiteral("finish cursor:%1").arg(seen.busy); }
        Seen& seen;
    };
    ScopedHook<void(bool)> cursor(WaitCursor::handler(), [&](bool on) { seen.busy += on ? 1 : -1; });
    TestDatabase tdb;
    MessageRecorder messages;
    CurrentOperator op(tdb.db(), QStringLiteral("veziz"), QStringLiteral("123456"));
    // 1500 customers plus the header row make the 1501 rows checked next.
    for (int i = 0; i < 1500; ++i)
        addCustomer(tdb.db(), QStringLiteral("客户%1").arg(i), QStringLiteral("2024-01-01"),
                    QStringLiteral("2024-01-01"));
    TemporaryFolder out;
    const QString file = out.filePath(QStringLiteral("客户.xls"));
    ScopedHook<QString(QWidget*, const FileDialogs::Request&)> files(
        FileDialogs::handler(), [&](QWidget*, const FileDialogs::Request&) { return file; });
    frmDBListPact list;
    list.setListParams(NodeCatalogue::configFor(QStringLiteral("所有客户")).list);
    list.loadList();
    ASSERT_EQ(list.dbView->Rows(), 1501);
    // The export's progress only: the load's read, which may run a while on a busy machine, shows its
    // own before.
    ScopedHook<std::unique_ptr<ProgressService>()> factory(
        ProgressService::factory(), [&] { return std::unique_ptr<ProgressService>(new Recorded(seen)); });

    // With 1501 rows counted every 512, the values reported are 512 and 1024; 1536 would pass
    // 1501, so the last value seen is 1024.
    list.exportGrid();
    EXPECT_EQ(messages.texts(), QStringList{"保存成功！"});
    // start and finish both see cursor:1, so the progress opens and closes under the busy cursor.
    EXPECT_EQ(seen.log, QStringList({"start 导出Excel 1501 cursor:1", "finish cursor:1"}));
    EXPECT_EQ(seen.last, 1024) << "counted every 512 rows";
    EXPECT_TRUE(seen.cursorOnThroughout);
    // Zero afterwards: the cursor was switched off as often as it was switched on.
    EXPECT_EQ(seen.busy, 0);
    EXPECT_TRUE(QFile::exists(file));

    // The first export's file is removed so that the emptiness check after the cancelled run means
    // something.
    ASSERT_TRUE(QFile::remove(file));
    messages.clear();
    // setValue(512) now returns false, so the export is cancelled at its first count.
    seen.cancelAt = 512;
    list.exportGrid();
    EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(seen.last, 512);
    // Hidden entries are listed too, so a hidden partial file would also fail the check.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no partial file";
    EXPECT_EQ(seen.busy, 0);
}

/*
 * Drives the customer list window frmDBListPact against a test database seeded by CustomerScene,
 * in which customer A has records and customer B has none. Selecting a customer fills the detail
 * tabs for visits, sales, complaints, services and contacts. The tabs add, edit and delete records
 * through dialogs that never run: a hook records each call and answers Accepted, and
 * RecordingDialog::handBack sets the date a dialog hands back, which the list writes into the
 * customer's date cell. Further tests check deletes, reloads, the export button and grid export to
 * a tab-separated file, using triggers that abort updates to force failures. Each list test builds
 * its own scene, so no data passes between tests.
 */
#include "core/AppInfo.h"
#include "core/FileDialogs.h"
#include "core/NodeCatalogue.h"
#include "lists/CustomerDetailTabs.h"
#include "lists/DetailTab.h"
#include "lists/GridExport.h"
#include "lists/frmDBListPact.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TemporaryFolder.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/lists/ListTestSupport.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

using namespace listtests;

namespace {
// Today's date moved by offset days, as yyyy-MM-dd text.
QString day(int offset) {
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

// Scans from row 1, since row 0 holds the captions, and returns the first row whose cell in col
// equals text, or -1 when none does.
int rowOf(const DataGrid& grid, int col, const QString& text) {
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, col) == text)
            return r;
    return -1;
}

// Returns the first field of the first row of the query's result as text.
QString cell(clsMDB& db, const QString& sql) {
    return db.GetRS(sql)->TextAt(0, 0);
}

// Calls `seen` with the type of every event that reaches a widget while it lives.
class EventWatch : public QObject {
public:
    EventWatch(QWidget& widget, std::function<void(QEvent::Type)> seen) : m_seen(std::move(seen)) {
        widget.installEventFilter(this);
    }
    // Returning false lets every event go on to the widget, so watching changes nothing it does.
    bool eventFilter(QObject*, QEvent* event) override {
        m_seen(event->type());
        return false;
    }

private:
    std::function<void(QEvent::Type)> m_seen;
};

// Customer A, due, with two visits, a complaint, a service and a contact person; customer B without
// records and not due.
struct CustomerScene {
    // Members are built in declaration order, so tdb exists before op uses its database and before
    // the list window w is created.
    CustomerScene() : op(tdb.db(), QStringLiteral("veziz"), QStringLiteral("123456")) {
        clsMDB& db = tdb.db();
        // The third argument is the next date and the fourth the registration date: A was due
        // three days ago, while B is not due for ten days.
        a = addCustomer(db, QStringLiteral("成都华信科技"), day(-3), day(-10));
        b = addCustomer(db, QStringLiteral("北京海通贸易"), day(10), day(-1));
        for (const char* sql :
             {"insert into customer_access_records "
              "(ciid,acess_type,address,acess_date,linkman,duty,acess_content,"
              "results,isdel) values (?,21,'公司','2024-03-01','李明',1,'洽谈','好',0),"
              "(?,22,'工地','2024-05-01','王强',3,'验收','可',0)",
              "insert into customer_complaints_info (ciid,complainter,content,complaintdate,isdel) values "
              "(?,'张三','迟到','2024-04-01',0)",
              "insert into customer_services_info (ciid,service,content,service_date,isdel) values "
              "(?,'赵六','维修','2024-04-02',0)",
              "insert into customer_info_linkman (ciid,linkman,linktel,duty,isdel) values "
              "(?,'孙七','123',2,0)"}) {
            QVariantList keys;
            // Binds customer A to every placeholder; the visits statement inserts two rows and so
            // has two.
            for (int i = 0; i < QString::fromUtf8(sql).count(u'?'); ++i)
                keys << a;
            EXPECT_TRUE(db.ExecSQL(QString::fromUtf8(sql), keys)) << sql;
        }
        // All six forms are registered as RecordingDialog, so opening any of them records the call
        // instead of showing a dialog.
        RecordingDialog::registerAs({"frmAdd_info_records", "frmAdd_info_sale", "frmAdd_info_complaints",
                                     "frmAdd_info_services", "frmAdd_info_linkman", "frmAdd_client"});
        // The recorded calls and the handed-back value are reached through the class, not the
        // scene, so each scene resets them.
        RecordingDialog::calls().clear();
        RecordingDialog::handBack() = QVariant();
    }
    // Loads the list configured for a catalogue node, such as 所有客户 or 管理提醒.
    void open(const QString& node) {
        w.setListParams(NodeCatalogue::configFor(node).list);
        w.loadList();
    }
    // Finds the customer's row by the key in column 0 and makes it current; the test stops if the
    // key is not listed.
    void selectCustomer(qint64 key) {
        const int row = rowOf(*w.dbView, 0, QString::number(key));
        ASSERT_GE(row, 1);
        w.dbView->setRow(row);
    }
    TestDatabase tdb;
    MessageRecorder messages;
    CurrentOperator op;
    qint64 a = 0, b = 0;
    frmDBListPact w;
    // Every modal dialog run while the scene lives is recorded and answered Accepted, unless a
    // test sets its own hook over this one.
    ScopedHook<int(QDialog&)> runner{ModalRunner::handler(), [](QDialog& d) {
                                         static_cast<RecordingDialog&>(d).record();
                                         return int(QDialog::Accepted);
                                     }};
};
} // namespace

TEST(CustomerList, DetailTabsShowTheCurrentCustomersRecords) {
    CustomerScene s;
    s.open(QStringLiteral("所有客户"));
    CustomerDetailTabs& d = *s.w.details;
    // There are five tabs, and the one at index 4 holds contact persons.
    ASSERT_EQ(d.tabButton->count(), 5);
    EXPECT_EQ(d.tabButton->tabText(4), QStringLiteral("相关联系人"));
    s.selectCustomer(s.a);
    const struct {
        int tab;
        QStringList firstColumnTexts; // column 1 of the rows, in order
        const char* caption2;         // header of column 2
        bool exportShown;
    } cases[] = {
        {0, {"上门拜访", "电话拜访"}, "拜访地点", false}, // newest visit first
        {1, {}, "数量", false},
        {2, {"张三"}, "投诉内容", false},
        {3, {"2024-04-02"}, "服务人员", true},
        {4, {"孙七"}, "头衔", true},
    };
    // Switching tabs reloads the one grid dbView_pay with that tab's records for the selected
    // customer; column 0, which holds the key, is hidden by a width of 0.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tab);
        d.tabButton->setCurrentIndex(k.tab);
        QStringList texts;
        for (int r = 1; r < d.dbView_pay->Rows(); ++r)
            texts << d.dbView_pay->TextMatrix(r, 1);
        EXPECT_EQ(texts, k.firstColumnTexts);
        EXPECT_EQ(d.dbView_pay->TextMatrix(0, 2), QString::fromUtf8(k.caption2));
        EXPECT_EQ(d.dbView_pay->ColWidth(0), 0);
        // The check uses isHidden rather than isVisible, so it does not depend on the window ever
        // being shown.
        EXPECT_EQ(!d.btnExport_list->isHidden(), k.exportShown);
    }
    // Another customer: the contact tab empties to its header.
    s.selectCustomer(s.b);
    // Only the caption row remains, and its captions are the contact tab's.
    EXPECT_EQ(d.dbView_pay->Rows(), 1);
    EXPECT_EQ(d.dbView_pay->TextMatrix(0, 1), QStringLiteral("姓名"));
    // No message was raised along the way.
    EXPECT_TRUE(s.messages.empty()) << s.messages.texts().join('|').toStdString();
}

// A load, and a search, read the selected customer's records once, at their end.
TEST(CustomerList, ALoadReadsTheDetailsOnce) {
    CustomerScene s;
    s.open(QStringLiteral("所有客户"));
    // A detail read is recognised by the visit tab's SQL text, and the observer counts only
    // queries equal to it.
    const QString visits = DetailTab::all().at(DetailTab::VisitTab).listSql;
    int reads = 0;
    const ScopedHook<void(const QString&)> observer(clsMDB::queryObserver(),
                                                    [&](const QString& sql) { reads += sql == visits; });
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"load", [&] { s.w.loadList(); }},
        {"search",
         [&] {
             s.w.txtSearchValue->setText(QStringLiteral("HX"));
             s.w.searchList();
         }},
    };
    for (const auto& [name, command] : commands) {
        reads = 0;
        command();
        EXPECT_EQ(reads, 1) << name;
        // After either command the first row is current and the details belong to it.
        ASSERT_EQ(s.w.customerKey(), s.w.dbView->TextMatrix(1, 0)) << name;
        const int visitsOfFirst = s.tdb.db()
                                      .GetRS(QStringLiteral("select count(*) from customer_access_records "
                                                            "where ciid=? and isdel=0"),
                                             {s.w.customerKey()})
                                      ->Value(0, 0)
                                      .toInt();
        // The detail grid holds the caption row plus that customer's visits that are not
        // soft-deleted.
        EXPECT_EQ(s.w.details->dbView_pay->Rows(), 1 + visitsOfFirst) << name;
    }
    EXPECT_EQ(s.w.dbView->Rows(), 2); // the search found customer A alone
}

TEST(CustomerList, DetailDialogsGetTheCustomerAndTheVisitDateComesBack) {
    CustomerScene s;
    s.open(QStringLiteral("所有客户"));
    CustomerDetailTabs& d = *s.w.details;
    s.selectCustomer(s.a);
    const int row = s.w.dbView->Row();
    // Column 2 of the customer row is the next-date cell that the dialogs write to.
    const QString shown = s.w.dbView->TextMatrix(row, 2);

    // Closed without saving: nothing handed back, the cell keeps its date.
    d.addRecord();
    EXPECT_EQ(s.w.dbView->TextMatrix(row, 2), shown);
    // With a date handed back, the add writes it into the selected customer's cell.
    RecordingDialog::handBack() = QStringLiteral("2031-01-01");
    d.addRecord();
    EXPECT_EQ(s.w.dbView->TextMatrix(row, 2), QStringLiteral("2031-01-01"));
    // Both adds reached the dialog, and the last call shows the form, caption and owner key it
    // received.
    ASSERT_EQ(RecordingDialog::calls().size(), 2);
    const DialogCall& add = RecordingDialog::calls().last();
    EXPECT_EQ(add.form, QStringLiteral("frmAdd_info_records"));
    EXPECT_EQ(add.caption, QStringLiteral("添加拜访记录"));
    EXPECT_EQ(add.ownerKey, QString::number(s.a));

    RecordingDialog::handBack() = QStringLiteral("2032-02-02");
    d.modifyRecord();
    EXPECT_EQ(s.w.dbView->TextMatrix(row, 2), QStringLiteral("2032-02-02"));
    const DialogCall& edit = RecordingDialog::calls().last();
    EXPECT_EQ(edit.mode, RecordMode::Edit);
    // Edit loads the visit selected in the detail grid, row 1, by the key in its hidden column 0.
    EXPECT_EQ(edit.rowQuery, QStringLiteral("select * from customer_access_records_view where arid=") +
                                 d.dbView_pay->TextMatrix(1, 0));
    // A sale hands nothing back to the customer row.
    d.tabButton->setCurrentIndex(1);
    RecordingDialog::handBack() = QStringLiteral("2033-03-03");
    d.addRecord();
    EXPECT_EQ(RecordingDialog::calls().last().form, QStringLiteral("frmAdd_info_sale"));
    EXPECT_EQ(RecordingDialog::calls().last().caption, QStringLiteral("添加交易明细"));
    EXPECT_EQ(s.w.dbView->TextMatrix(row, 2), QStringLiteral("2032-02-02"));
}

TEST(CustomerList, AVisitAddedInTheReminderListReloadsIt) {
    CustomerScene s;
    s.open(QStringLiteral("管理提醒"));
    // The caption row plus A, since B's next date is ten days off.
    ASSERT_EQ(s.w.dbView->Rows(), 2); // only A is due
    s.selectCustomer(s.a);
    // The visit dialog moves A's next visit into the future.
    ScopedHook<int(QDialog&)> saving(ModalRunner::handler(), [&](QDialog&) {
        // The hook writes what a saved visit would, so the reload after the add no longer finds A
        // due.
        EXPECT_TRUE(s.tdb.db().ExecSQL("update customer_info set nextdate=?, sign_date=? where ciid=?",
                                       {day(30), day(0), s.a}));
        return int(QDialog::Accepted);
    });
    RecordingDialog::handBack() = day(30);
    s.w.details->addRecord();
    // The list reloaded and is down to its caption row.
    EXPECT_EQ(s.w.dbView->Rows(), 1);

    // With no customer the detail grid shows its header and add says what is missing.
    s.messages.clear();
    // No customer is current after the reload, so add refuses with the message below.
    s.w.details->addRecord();
    EXPECT_EQ(s.messages.texts(), QStringList{"请先输入客户信息,然后再添加对应客户的拜访记录信息!"});
    EXPECT_EQ(s.w.details->dbView_pay->Rows(), 1);
    EXPECT_EQ(s.w.details->dbView_pay->TextMatrix(0, 1), QStringLiteral("拜访方式"));
}

// The reminder list as it opens and reloads: the detail area shows its export button, and draws it, only
// on a tab that offers export, never for a moment during a load on another tab.
TEST(CustomerList, TheDetailExportButtonShowsOnlyOnTheTabsThatOfferIt) {
    CustomerScene s;
    CustomerDetailTabs& d = *s.w.details;
    QStringList wrong; // the button shown or drawn on a tab without export
    // Records each Show or Paint of the export button that happens while the current tab offers no
    // export.
    EventWatch watch(*d.btnExport_list, [&](QEvent::Type type) {
        if ((type == QEvent::Show || type == QEvent::Paint) && !d.currentTab().exportable)
            wrong << QStringLiteral("%1 on tab %2")
                         .arg(type == QEvent::Show ? "shown" : "drawn")
                         .arg(d.tabButton->currentIndex());
    });
    s.w.setListParams(NodeCatalogue::configFor(QStringLiteral("管理提醒")).list);
    // Showing the window starts the first load; qWaitFor lets events run for up to 10000 ms until
    // the grid has A's row.
    s.w.show();
    // The opening load: only A is due.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.w.dbView->Rows() == 2; }, 10000))
        << s.w.dbView->Rows() << " rows";
    // A reload on the visits tab leaves the button hidden.
    s.w.loadList();
    EXPECT_TRUE(d.btnExport_list->isHidden());
    // The services tab offers export, through a reload too; back on the visits it goes again.
    d.tabButton->setCurrentIndex(3);
    EXPECT_FALSE(d.btnExport_list->isHidden());
    s.w.loadList();
    EXPECT_FALSE(d.btnExport_list->isHidden());
    d.tabButton->setCurrentIndex(0);
    s.w.loadList();
    EXPECT_TRUE(d.btnExport_list->isHidden());
    // Any show or paint on a tab without export, even briefly during a load, is listed here.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
    EXPECT_TRUE(s.messages.empty()) << s.messages.texts().join('|').toStdString();
}

TEST(CustomerList, DeletesMarkOneRecordAndDropItsRowOnlyWhenTheyWorked) {
    CustomerScene s;
    clsMDB& db = s.tdb.db();
    s.open(QStringLiteral("所有客户"));
    CustomerDetailTabs& d = *s.w.details;
    s.selectCustomer(s.a);

    // Tab 2 holds complaints: the one complaint is soft-deleted and its row dropped, while the
    // same customer's service keeps isdel 0.
    d.tabButton->setCurrentIndex(2);
    d.deleteRecord();
    EXPECT_EQ(d.dbView_pay->Rows(), 1);
    EXPECT_EQ(cell(db, "select isdel from customer_complaints_info"), QStringLiteral("1"));
    EXPECT_EQ(cell(db, "select isdel from customer_services_info"), QStringLiteral("0"));

    d.tabButton->setCurrentIndex(3);
    // The trigger aborts every update of customer_services_info, so the soft delete fails. The
    // message carries the database's error text, and the row stays, making two rows with the
    // caption.
    ASSERT_TRUE(db.ExecSQL("create trigger no_service before update on customer_services_info begin "
                           "select raise(abort,'injected'); end"));
    s.messages.clear();
    d.deleteRecord();
    EXPECT_EQ(s.messages.last().text, QStringLiteral("删除失败，错误描述:【injected】."));
    EXPECT_EQ(d.dbView_pay->Rows(), 2);

    // The customer: soft-deleted, its row alone leaves the grid.
    ASSERT_TRUE(db.ExecSQL("create trigger no_customer before update on customer_info when new.ciid=" +
                           QString::number(s.b) + " begin select raise(abort,'injected'); end"));
    s.selectCustomer(s.b);
    s.messages.clear();
    s.w.deleteCustomer();
    EXPECT_EQ(s.messages.last().text, QStringLiteral("删除失败，错误描述:【injected】."));
    // The caption, A and B: B's row stays after its failed delete.
    EXPECT_EQ(s.w.dbView->Rows(), 3);
    s.selectCustomer(s.a);
    s.w.deleteCustomer();
    EXPECT_EQ(s.w.dbView->Rows(), 2);
    EXPECT_EQ(s.w.dbView->TextMatrix(1, 0), QString::number(s.b));
    EXPECT_EQ(cell(db, "select isdel from customer_info where ciid=" + QString::number(s.a)),
              QStringLiteral("1"));
    // The soft-deleted A is no longer counted by customer_info_view.
    EXPECT_EQ(cell(db, "select count(*) from customer_info_view"), QStringLiteral("1"));
}

// Deleting a visit works the customer's next visit date out again from the visits left, or from the
// registration date when none is left, stores it with the delete and shows it in the 回访日期 cell.
TEST(CustomerList, DeletingAVisitRenewsTheNextVisitDate) {
    // With an interval of 30, deleting 2026-12-10 of two visits leaves 2026-10-01 + 30 =
    // 2026-10-31. Deleting 2026-10-01 leaves 2026-12-10 + 30 = 2027-01-09. Deleting the only visit
    // falls back to 2026-08-31 + 30 = 2026-09-30.
    const struct {
        const char* what;
        QStringList visits; // the customer's visit days; its interval is 30 days
        QString deleted;
        QString expected;
    } cases[] = {
        {"the latest visit", {"2026-10-01", "2026-12-10"}, "2026-12-10", "2026-10-31"},
        {"an older visit", {"2026-10-01", "2026-12-10"}, "2026-10-01", "2027-01-09"},
        {"the only visit", {"2026-12-10"}, "2026-12-10", "2026-09-30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, so one case's customers and visits do not reach the next.
        CustomerScene s;
        clsMDB& db = s.tdb.db();
        // Next date 2027-01-09 and registration date 2026-08-31.
        const qint64 customer = addCustomer(db, QStringLiteral("重庆远景科技"), "2027-01-09", "2026-08-31");
        for (const QString& visit : c.visits)
            ASSERT_TRUE(db.ExecSQL("insert into customer_access_records (ciid,acess_type,address,acess_date,"
                                   "linkman,duty,acess_content,results,isdel) values "
                                   "(?,21,'公司',?,'李明',1,'回访','好',0)",
                                   {customer, visit}));
        s.open(QStringLiteral("所有客户"));
        s.selectCustomer(customer);
        CustomerDetailTabs& d = *s.w.details;
        // Column 3 of the detail grid holds the visit date.
        const int visitRow = rowOf(*d.dbView_pay, 3, c.deleted);
        ASSERT_GE(visitRow, 1);
        d.dbView_pay->setRow(visitRow);
        d.deleteRecord();
        // The confirmation prompt is the only message, so the delete raised no error.
        EXPECT_EQ(s.messages.texts(), QStringList{"是否真的要删除选定记录？Y/N"});
        EXPECT_EQ(cell(db, "select nextdate from customer_info where ciid=" + QString::number(customer)),
                  c.expected);
        // The selected customer's date cell shows the new date without a reload.
        EXPECT_EQ(s.w.dbView->TextMatrix(s.w.dbView->Row(), 2), c.expected);
        EXPECT_EQ(rowOf(*d.dbView_pay, 3, c.deleted), -1);
    }

    // When the date cannot be written the visit stays as it was, and so do the date and its cell.
    CustomerScene s;
    clsMDB& db = s.tdb.db();
    s.open(QStringLiteral("所有客户"));
    s.selectCustomer(s.a);
    const QString shown = s.w.dbView->TextMatrix(s.w.dbView->Row(), 2);
    // Every update of customer_info aborts, so the next date cannot be stored.
    ASSERT_TRUE(db.ExecSQL("create trigger no_date before update on customer_info begin "
                           "select raise(abort,'injected'); end"));
    CustomerDetailTabs& d = *s.w.details;
    d.deleteRecord();
    EXPECT_EQ(s.messages.last().text, QStringLiteral("删除失败，错误描述:【injected】."));
    // No visit was soft-deleted, so the visit's delete and the date's update are written together
    // or not at all.
    EXPECT_EQ(cell(db, "select count(*) from customer_access_records where isdel=1"), QStringLiteral("0"));
    EXPECT_EQ(cell(db, "select nextdate from customer_info where ciid=" + QString::number(s.a)), day(-3));
    EXPECT_EQ(s.w.dbView->TextMatrix(s.w.dbView->Row(), 2), shown);
    // The caption row and A's two visits remain.
    EXPECT_EQ(d.dbView_pay->Rows(), 3);
}

TEST(GridExportFile, TheFileKeepsOneLinePerRowWithTheChineseText) {
    GridModel grid;
    // Two columns captioned 编号 and 名称; of the four rows, row 0 holds the captions and rows 1 to 3
    // the cells.
    grid.setFormatString(QStringLiteral("编号|<名称"));
    grid.setRows(4);
    // The cells contain a tab, a line break and double quotes.
    const QString cells[][2] = {{"1", "成都\t分店"}, {"2", "第一行\r\n第二行"}, {"3", "说\"好\""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            grid.setTextMatrix(r + 1, c, cells[r][c]);
    // The UTF-8 byte-order mark, then tab-separated fields and CRLF line ends. A field containing
    // a tab, a line break or a quote is wrapped in quotes with each inner quote doubled, so 说"好"
    // becomes "说""好""".
    const QByteArray expected =
        QByteArrayLiteral("\xEF\xBB\xBF") +
        QStringLiteral(
            "编号\t名称\r\n1\t\"成都\t分店\"\r\n2\t\"第一行\r\n第二行\"\r\n3\t\"说\"\"好\"\"\"\r\n")
            .toUtf8();
    EXPECT_EQ(GridExport::fileBytes(grid), expected);

    // Written over a longer file of the same name, the file holds these bytes and nothing after them.
    TemporaryFolder out;
    const QString path = out.filePath(QStringLiteral("新建文件.xls"));
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // The earlier file is four times the export's size in x bytes, so any leftover tail after the
    // write would show.
    earlier.write(QByteArray(4 * expected.size(), 'x'));
    earlier.close();
    QString error;
    ASSERT_TRUE(GridExport::writeFile(grid, path, error)) << error.toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file equals the export byte for byte, so the longer earlier content was cut off.
    EXPECT_EQ(written.readAll(), expected);
}

TEST(GridExportFile, TheExportCommandAsksForANameAndReportsTheOutcome) {
    CustomerScene s;
    TemporaryFolder out;
    QString answer = out.filePath(QStringLiteral("客户"));
    QStringList asked;
    // Stands in for the file dialog: it records the caption, start path and filter and answers
    // with answer, which the tests later set empty to act as a cancel.
    ScopedHook<QString(QWidget*, const FileDialogs::Request&)> files(
        FileDialogs::handler(), [&](QWidget*, const FileDialogs::Request& r) {
            asked << r.caption << r.startPath << r.filter;
            return answer;
        });
    s.open(QStringLiteral("所有客户"));
    s.w.exportGrid();
    // The dialog starts at 新建文件.xls in the program folder and filters for .xls files.
    EXPECT_EQ(asked,
              QStringList({"Insert文本保存文件", QDir(AppInfo::programFolder()).filePath("新建文件.xls"),
                           "电子表格文件 (*.xls)"}));
    EXPECT_EQ(s.messages.texts(), QStringList{"保存成功！"});
    EXPECT_EQ(s.messages.last().title, QStringLiteral("系统提示"));
    // A name without an extension gets .xls appended.
    QFile saved(answer + QStringLiteral(".xls"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Three CRLF line ends: the caption row plus customers A and B.
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("成都华信科技")));

    // A folder that cannot be written: failure, no file left behind; cancel: nothing at all.
    answer = out.filePath(QStringLiteral("没有/文件.xls"));
    s.messages.clear();
    s.w.exportGrid();
    EXPECT_EQ(s.messages.texts(), QStringList{"保存失败！（文件夹不存在：" + out.filePath("没有") + "）"});
    EXPECT_EQ(s.messages.last().icon, MsgIcon::Critical);
    // Runs only when other users cannot write the temporary folder and the process is not root,
    // since root ignores permission bits. The locked folder lets its owner read and enter it but
    // not write.
    if (!QFile::permissions(out.path()).testFlag(QFileDevice::WriteOther) && geteuid() != 0) {
        QDir locked(out.filePath(QStringLiteral("locked")));
        ASSERT_TRUE(QDir().mkpath(locked.path()));
        QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        answer = locked.filePath(QStringLiteral("a.xls"));
        s.messages.clear();
        s.w.exportGrid();
        EXPECT_EQ(s.messages.texts(), QStringList{"保存失败！（没有写入权限：" + locked.path() + "）"});
        // The failed export left no file in the folder.
        EXPECT_TRUE(locked.entryList(QDir::Files).isEmpty());
    }
    // A folder of the system refuses new files even to root.
    if (QFileInfo("/sys").isDir() && !QFile("/sys/crm_probe").open(QIODevice::WriteOnly)) {
        answer = QStringLiteral("/sys/a.xls");
        s.messages.clear();
        s.w.exportGrid();
        EXPECT_EQ(s.messages.texts(), QStringList{"保存失败！（没有写入权限：/sys）"});
    }
    // An empty answer is a cancel and raises no message at all.
    answer.clear();
    s.messages.clear();
    s.w.exportGrid();
    EXPECT_TRUE(s.messages.empty());

    // An empty grid: the message, and no file dialog.
    asked.clear();
    s.open(QStringLiteral("重点客户"));
    // All customers are soft-deleted and the list reloaded, so the grid has only its captions.
    ASSERT_TRUE(s.tdb.db().ExecSQL("update customer_info set isdel=1"));
    s.w.loadList();
    s.w.exportGrid();
    EXPECT_EQ(s.messages.texts(), QStringList{"没有数据可以导出！"});
    // The empty grid is reported before any file dialog is asked for.
    EXPECT_TRUE(asked.isEmpty());
    // The detail grid exports the same way.
    s.messages.clear();
    // No customer is listed, so the detail grid is empty too and gives the same message.
    s.w.details->exportGrid();
    EXPECT_EQ(s.messages.texts(), QStringList{"没有数据可以导出！"});
}

TEST(CustomerList, DetailContactColumnsShowAWholeMobileNumberAndAddress) {
    CustomerScene s;
    const QString mobile = QStringLiteral("13812345678 / 13987654321");
    const QString mail = QStringLiteral("zhang.wei.sales@chengdu-huaxin-keji.com.cn");
    // A contact with two mobile numbers in one field and a long email address, added beside the
    // scene's contact 孙七.
    ASSERT_TRUE(
        s.tdb.db().ExecSQL("insert into customer_info_linkman (ciid,linkman,linktel,mobile1,email,duty,"
                           "isdel) values (?,'周八','028-8888888',?,?,2,0)",
                           {s.a, mobile, mail}));
    s.open(QStringLiteral("所有客户"));
    s.selectCustomer(s.a);
    CustomerDetailTabs& d = *s.w.details;
    d.tabButton->setCurrentIndex(4);
    // Text widths are measured with the grid's own font.
    const QFontMetrics metrics(d.dbView_pay->font());
    // Each row gives a column's width in twips and the longest text it must show whole, if there
    // is one.
    const struct {
        int col;
        QString longest;
        int givenTwips;
    } cases[] = {
        {3, QStringLiteral("028-8888888"), 1200},
        {4, mobile, 1200},
        {5, QString(), 1200},
        {6, mail, 1600},
        {7, QString(), 1000},
        {8, QString(), 1600},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.col);
        // ColWidth is in twips; dividing by 15 turns it into the pixel units that
        // horizontalAdvance returns.
        EXPECT_GE(d.dbView_pay->ColWidth(k.col), k.givenTwips) << "never below the given width";
        if (!k.longest.isEmpty())
            EXPECT_GT(d.dbView_pay->ColWidth(k.col) / 15, metrics.horizontalAdvance(k.longest));
        else
            EXPECT_EQ(d.dbView_pay->ColWidth(k.col), k.givenTwips);
    }
    // Column 9 stays at 3000 twips.
    EXPECT_EQ(d.dbView_pay->ColWidth(9), 3000) << "the remark keeps its width";
}

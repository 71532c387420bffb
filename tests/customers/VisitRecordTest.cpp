// The visit dialog and the customer's next visit date, down to the reminder list.
#include "customers/VisitRecord.h"
#include "core/NextVisitDate.h"
#include "core/NodeCatalogue.h"
#include "customers/CustomerForms.h"
#include "customers/frmAdd_info_records.h"
#include "pickers/ctrl_SelectValue_Single.h"
#include "tests/customers/CustomerCardSupport.h"
#include "tests/ui/TextEntry.h"
#include "ui/LineEditLimit.h"
#include "ui/ModalRunner.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace {

// Every date in these tests is an offset from this one day, read once when the file's statics are
// initialised, so the rows SetUp writes and the values the tests expect agree.
const QDate Today = QDate::currentDate();

// Gives Today moved by the offset as yyyy-MM-dd text, the form the stored dates are compared in;
// day(-1) is yesterday and day(30) is thirty days on.
QString day(int daysFromToday) {
    return Today.addDays(daysFromToday).toString(QStringLiteral("yyyy-MM-dd"));
}

// Each test starts from customer 1 with dateday '30'. With no visits its next date is the sign
// date plus 30, day(-10)+30 = day(20), and a visit today gives day(30).
class VisitRecordTest : public CardTest {
protected:
    // A customer registered ten days ago with an interval of 30 days, due since yesterday.
    void SetUp() override {
        // The two bound values fill the placeholders in order, nextdate first and then sign_date.
        ASSERT_TRUE(db.ExecSQL("insert into customer_info (ciid,cardname,company,etid,duty,dateday,nextdate,"
                               "sign_date,address,isdel) values (1,'张三','甲公司',3,3,'30',?,?,'路',0)",
                               {day(-1), day(-10)}));
    }

    // Add mode starts empty. Edit and Browse load the stored visit from
    // customer_access_records_view by arid, which is appended as text. Showing the dialog lets a
    // test tell a save that closed it from one that failed.
    std::unique_ptr<frmAdd_info_records> openVisit(RecordMode mode, const QString& arid = {}) {
        auto dialog = std::make_unique<frmAdd_info_records>();
        dialog->setMode(mode);
        dialog->setOwnerKey(QStringLiteral("1"));
        if (mode != RecordMode::Add)
            dialog->setRowQuery(QStringLiteral("select * from customer_access_records_view where arid=") +
                                arid);
        dialog->show();
        return dialog;
    }

    // Sets the fields a save requires, the visit kind and the contact person, plus a visit date
    // offset from Today.
    static void fill(frmAdd_info_records& dialog, int daysFromToday) {
        dialog.cmbAcessType->locate(QStringLiteral("上门拜访"));
        dialog.txtLinkman->setText(QStringLiteral("王经理"));
        dialog.dtpAcess_date->setDate(Today.addDays(daysFromToday));
    }

    // Adds a visit through the dialog; answers the date it hands back.
    QString addVisit(int daysFromToday) {
        auto dialog = openVisit(RecordMode::Add);
        fill(*dialog, daysFromToday);
        dialog->btnSave_Click();
        // A successful save closes the dialog; on failure the recorded messages are printed to
        // show why.
        EXPECT_FALSE(dialog->isVisible()) << messages.texts().join('|').toStdString();
        // listResult carries the customer's new next date as text, for example day(30) for a visit
        // today.
        return dialog->listResult().toString();
    }

    QString nextdate() { return value("select nextdate from customer_info where ciid=1"); }

    // Runs the reminder list's SQL for Today and looks for the key 1 among the values it returns,
    // so the answer is true while customer 1 is listed as due.
    bool inReminderList() {
        return column(NodeCatalogue::reminderList(Today).txtSQL).contains(QStringLiteral("1"));
    }
};

} // namespace

TEST_F(VisitRecordTest, AVisitMovesTheNextDateAndTakesTheCustomerOffTheReminderList) {
    EXPECT_TRUE(inReminderList());
    // A visit today gives today + 30 days, both handed back and stored, which moves the next date
    // from yesterday into the future.
    EXPECT_EQ(addVisit(0), day(30));
    EXPECT_EQ(nextdate(), day(30));
    EXPECT_FALSE(inReminderList());
    EXPECT_EQ(value("select acess_date from customer_access_records"), day(0));

    // The latest visit counts, whichever one was saved last; a deleted one no longer does, and with none
    // left the registration date does.
    EXPECT_EQ(addVisit(-20), day(30));
    // Today's visit is then soft-deleted directly in the table, so editing the older one must work
    // the date out from the day(-20) visit alone: -20 + 30 = day(10).
    const QString older = value("select arid from customer_access_records where acess_date = ?", {day(-20)});
    ASSERT_TRUE(db.ExecSQL("update customer_access_records set isdel=1 where acess_date = ?", {day(0)}));
    auto edit = openVisit(RecordMode::Edit, older);
    edit->txtResults->setPlainText(QStringLiteral("签约"));
    edit->btnSave_Click();
    EXPECT_EQ(edit->listResult().toString(), day(10));
    EXPECT_EQ(nextdate(), day(10));
    // With every visit soft-deleted the date falls back to the sign date plus the interval: -10 +
    // 30 = day(20).
    ASSERT_TRUE(db.ExecSQL("update customer_access_records set isdel=1"));
    EXPECT_EQ(NextVisitDate::of(db, QStringLiteral("1")), day(20));

    // Editing a visit that is no longer there fails instead of saving nothing.
    auto gone = openVisit(RecordMode::Edit, older);
    // The fields are filled so that the save passes the dialog's checks and reaches the database.
    fill(*gone, 0);
    messages.clear();
    gone->btnSave_Click();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("添加失败！"));
    // Both visits are still stored, only soft-deleted, and the failed edit added no row.
    EXPECT_EQ(value("select count(*) from customer_access_records"), "2");
}

// A customer registered long ago leaves the reminder list after a visit, until the interval has
// passed again.
TEST_F(VisitRecordTest, ACustomerRegisteredLongAgoLeavesTheReminderListAfterAVisit) {
    // The sign date is 400 days back, so leaving the list after the visit shows that the list goes
    // by the next date, not by the registration date.
    ASSERT_TRUE(db.ExecSQL("update customer_info set sign_date=? where ciid=1", {day(-400)}));
    EXPECT_TRUE(inReminderList());
    EXPECT_EQ(addVisit(0), day(30));
    EXPECT_FALSE(inReminderList());
    // Setting nextdate back to yesterday puts the customer on the list again while the visit stays
    // stored.
    ASSERT_TRUE(db.ExecSQL("update customer_info set nextdate=? where ciid=1", {day(-1)}));
    EXPECT_TRUE(inReminderList());
}

TEST_F(VisitRecordTest, ChecksInOrderAndEditAndBrowseShowTheStoredVisit) {
    auto dialog = openVisit(RecordMode::Add);
    // A new visit defaults to today's date.
    EXPECT_EQ(dialog->dtpAcess_date->date(), Today);
    EXPECT_EQ(dialog->Frame1->title(), QStringLiteral("拜访信息"));
    // Both contact boxes accept at most 32 characters.
    EXPECT_EQ(lineEditLimit(dialog->txtLinkman), 32);
    EXPECT_EQ(lineEditLimit(dialog->txtLinktel), 32);
    const struct {
        const char* owner;
        const char* kind;
        const char* linkman;
        const char* message;
        QWidget* focus;
    } checks[] = {{" ", "上门拜访", "王", "请先选择对应的分类信息!", nullptr},
                  {"1", "请选择", "王", "请选择拜访方式!", dialog->cmbAcessType->ImgCombo()},
                  {"1", "上门拜访", "  ", "请输入联系人!", dialog->txtLinkman}};
    // Each row has exactly one invalid field: a blank owner key, the combo's 请选择 entry, or a
    // contact of blanks. Each save must refuse with that one message, titled 提示信息, and move focus
    // to the field where one is given.
    for (const auto& c : checks) {
        messages.clear();
        dialog->setOwnerKey(QString::fromLatin1(c.owner));
        dialog->cmbAcessType->locate(QString::fromUtf8(c.kind));
        dialog->txtLinkman->setText(QString::fromUtf8(c.linkman));
        dialog->btnSave_Click();
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.last().title, QStringLiteral("提示信息"));
        if (c.focus) {
            EXPECT_EQ(dialog->focusWidget(), c.focus) << c.message;
        }
    }
    // None of the refused saves wrote a row.
    EXPECT_EQ(value("select count(*) from customer_access_records"), "0");

    // Texts as typed (quotes, wildcards, an 11-digit mobile number), blanks only become empty text.
    dialog->txtLinkman->setText(QStringLiteral(" 王'经理%_ "));
    dialog->txtLinktel->setText(QStringLiteral("13812345678"));
    // An address of blanks only is stored as empty text, the empty field between two bars in the
    // expected row.
    dialog->txtAddress->setText(QStringLiteral("   "));
    dialog->cmbDuty->locate(QStringLiteral("经理"));
    // 130 characters go into the content box, and 128 are stored, which is its limit.
    dialog->txtContent->setPlainText(QString(130, QChar(u'谈')));
    // A leap day: 2024-02-29 + 30 days is 2024-03-30, the next date expected below.
    dialog->dtpAcess_date->setDate(QDate(2024, 2, 29));
    messages.clear();
    dialog->btnSave_Click();
    ASSERT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    // The kind 上门拜访 is stored as 22 and the duty 经理 as 3, and the browse view maps them back.
    EXPECT_EQ(
        column(
            "select ciid||'|'||acess_type||'|'||address||'|'||acess_date||'|'||linkman||'|'||linktel||'|'||"
            "duty||'|'||length(acess_content)||'|'||results from customer_access_records"),
        QStringList{"1|22||2024-02-29|王'经理%_|13812345678|3|128| "});
    EXPECT_EQ(nextdate(), "2024-03-30");
    const QString arid = value("select arid from customer_access_records");

    // Browse shows the stored values with save disabled and the fields read-only or disabled;
    // cancelling hands no next date back.
    auto browse = openVisit(RecordMode::Browse, arid);
    EXPECT_EQ(browse->txtLinkman->text(), QStringLiteral("王'经理%_"));
    EXPECT_EQ(browse->cmbAcessType->GetValues(), "22");
    EXPECT_EQ(browse->cmbDuty->GetValues(), "3");
    EXPECT_EQ(browse->dtpAcess_date->date(), QDate(2024, 2, 29));
    EXPECT_FALSE(browse->btnSave->isEnabled());
    EXPECT_TRUE(browse->txtLinkman->isReadOnly());
    EXPECT_FALSE(browse->cmbAcessType->Enabled());
    EXPECT_FALSE(browse->dtpAcess_date->isEnabled());
    browse->btnCancel_Click();
    EXPECT_FALSE(browse->listResult().isValid());

    // Edit updates the same row: moving the date to 2024-03-10 gives 2024-03-10 + 30 = 2024-04-09,
    // and the count stays 1.
    auto edit = openVisit(RecordMode::Edit, arid);
    EXPECT_TRUE(edit->btnSave->isEnabled());
    EXPECT_EQ(edit->focusWidget(), edit->txtLinkman);
    edit->dtpAcess_date->setDate(QDate(2024, 3, 10));
    edit->btnSave_Click();
    EXPECT_EQ(value("select acess_date from customer_access_records"), "2024-03-10");
    EXPECT_EQ(nextdate(), "2024-04-09");
    EXPECT_EQ(value("select count(*) from customer_access_records"), "1");
}

// A long text pasted or typed with an emoji or a rare ideograph at the limit: the boxes keep their
// limit in whole characters and the visit stores exactly what they show.
TEST_F(VisitRecordTest, LongPastedTextsAreCutBetweenCharactersAndStoredAsShown) {
    // The emoji and the ideograph U+20000 each take two UTF-16 units but count as one character
    // against a box's limit.
    const QString emoji = QStringLiteral("😀");
    const QString extB = QString::fromUcs4(U"\U00020000");
    auto dialog = openVisit(RecordMode::Add);
    fill(*dialog, 0);
    // 10,000 characters whose 64th is an emoji.
    TextEntry::paste(dialog->txtAddress, TextEntry::endingIn(64, emoji) + QString(9936, QChar(u'路')));
    // 128 characters ending in the ideograph, then 5000 emoji; only the first 128 characters stay.
    TextEntry::paste(dialog->txtContent, TextEntry::endingIn(128, extB) + emoji.repeated(5000));
    // Typed rather than pasted: 129 characters ending in an emoji. The box stops at 128, and
    // chopped(2) removes both units of that emoji, not half of it.
    TextEntry::type(dialog->txtResults, TextEntry::endingIn(129, emoji));
    EXPECT_EQ(dialog->txtAddress->text(), TextEntry::endingIn(64, emoji));
    EXPECT_EQ(dialog->txtContent->toPlainText(), TextEntry::endingIn(128, extB));
    EXPECT_EQ(dialog->txtResults->toPlainText(), TextEntry::endingIn(129, emoji).chopped(2));
    // What the boxes show is captured before the save, to compare the stored columns with.
    const QString shown[] = {dialog->txtAddress->text(), dialog->txtContent->toPlainText(),
                             dialog->txtResults->toPlainText()};
    dialog->btnSave_Click();
    ASSERT_FALSE(dialog->isVisible()) << messages.texts().join('|').toStdString();
    auto rs = db.GetRS("select address, acess_content, results from customer_access_records");
    ASSERT_TRUE(rs && !rs->Eof());
    // Columns 0 to 2 are address, content and results; each must equal the text shown and pass
    // TextEntry::broken.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(rs->Fields(c).toString(), shown[c]) << c;
        EXPECT_FALSE(TextEntry::broken(rs->Fields(c).toString())) << c;
    }
}

TEST_F(VisitRecordTest, AFailedNextDateWritesNeitherTheVisitNorTheDate) {
    auto dialog = openVisit(RecordMode::Add);
    fill(*dialog, 0);
    // The next date's update fails, then the visit's insert.
    for (const auto& [event, failing] : std::vector<std::pair<QString, QString>>{
             {"UPDATE", "customer_info"}, {"INSERT", "customer_access_records"}}) {
        // failOn makes that kind of statement on that table fail; stopFailing clears it before the
        // next round.
        failOn(event, failing);
        messages.clear();
        dialog->btnSave_Click();
        EXPECT_EQ(messages.texts().last(), QStringLiteral("添加失败！")) << failing.toStdString();
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_EQ(value("select count(*) from customer_access_records"), "0") << failing.toStdString();
        // Whichever statement failed, no visit is stored and the customer keeps yesterday's next
        // date, so the two writes succeed or fail together.
        EXPECT_EQ(nextdate(), day(-1));
        // The dialog stays open in Add mode with no result, ready to be saved again.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->mode(), RecordMode::Add);
        EXPECT_FALSE(dialog->listResult().isValid());
        stopFailing();
    }
    // A customer whose interval gives no date fails the same way.
    ASSERT_TRUE(db.ExecSQL("update customer_info set dateday='很久' where ciid=1"));
    dialog->btnSave_Click();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("添加失败！"));
    ASSERT_TRUE(db.ExecSQL("update customer_info set dateday='30' where ciid=1"));
    // The second save stores the visit once.
    messages.clear();
    // The three failed saves left nothing behind, so this save stores exactly one row and hands
    // back day(30).
    dialog->btnSave_Click();
    EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(value("select count(*) from customer_access_records"), "1");
    EXPECT_EQ(dialog->listResult().toString(), day(30));
}

TEST_F(VisitRecordTest, TheListOpensItByNameAndReadsTheNextDateBack) {
    // Registers the customer dialogs by name so that openRecordDialog can build one.
    registerCustomerForms();
    // Stands in for the modal loop: it fills the dialog as a user would, saves, and returns the
    // dialog's own result, Accepted after a save that closed it.
    ScopedHook<int(QDialog&)> runner(ModalRunner::handler(), [](QDialog& shown) {
        shown.show();
        auto& dialog = dynamic_cast<frmAdd_info_records&>(shown);
        dialog.cmbAcessType->locate(QStringLiteral("电话拜访"));
        dialog.txtLinkman->setText(QStringLiteral("赵"));
        dialog.btnSave_Click();
        return shown.result();
    });
    RecordDialogRequest request;
    // The form name is given in lower case and still opens frmAdd_info_records.
    request.formName = QStringLiteral("frmadd_info_records");
    request.mode = RecordMode::Add;
    request.listTitle = QStringLiteral("拜访记录");
    request.ownerKey = QStringLiteral("1");
    const RecordDialogOutcome outcome = openRecordDialog(request);
    EXPECT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.result, QDialog::Accepted);
    // The list gets back the next date the dialog produced, day(30).
    EXPECT_EQ(outcome.listResult.toString(), day(30));
}

// The customer card: its checks, its insert and update through the window, the duplicate rules and a
// save that fails part way.
#include "customers/CustomerCard.h"
#include "core/FollowUpInterval.h"
#include "customers/CustomerForms.h"
#include "customers/frmAdd_client.h"
#include "pickers/ctrl_SelectValue_Single.h"
#include "tests/customers/CustomerCardSupport.h"
#include "tests/ui/TextEntry.h"
#include "ui/FormFactory.h"
#include "ui/LineEditLimit.h"
#include "ui/TextLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Every card from openCard gets this date through setToday, so the date defaults are fixed. 2024
// is a leap year, so 31 Jan plus the default interval of 30 gives 2024-03-01.
const QDate Today(2024, 1, 31);

// Fixture for the card tests. The db, messages, value, column, picks, makeFile and failOn helpers
// used below come from CardTest.
class CustomerCardTest : public CardTest {
protected:
    // A card as the customer list opens it, shown (which loads and fills it).
    std::unique_ptr<frmAdd_client> openCard(RecordMode mode, const QString& ciid = {},
                                            const QString& listTitle = QStringLiteral("所有客户")) {
        // The card is set up fully before show(), because showing it is what loads and fills it.
        auto card = std::make_unique<frmAdd_client>();
        // The date must be set before show(), because the default sign date and next date are
        // worked out from it while the card loads.
        card->setToday(Today);
        card->setMode(mode);
        // A new card gets the title of the list that opened it as its owner key;
        // ACardFromATypesListStartsOnThatType shows that a type's title preselects that type. Edit
        // and Browse instead load one row of customer_info_view, selected by the ciid appended to
        // the query.
        if (mode == RecordMode::Add)
            card->setOwnerKey(listTitle);
        else
            card->setRowQuery(QStringLiteral("SELECT * from customer_info_view where 1=1 and ciid=") + ciid);
        card->show();
        return card;
    }

    // The fields every save needs.
    static void fillRequired(frmAdd_client& card, const QString& contact = QStringLiteral("张三"),
                             const QString& company = QStringLiteral("成都华信科技有限公司")) {
        // The two combos are set by the text they show, not by key. Stored values: "普通客户" and "经理"
        // end up as etid 3 and duty 3 in the rows these tests read back.
        card.cmbClientType->locate(QStringLiteral("普通客户"));
        card.cmdduty->locate(QStringLiteral("经理"));
        card.txtCompany->setText(company);
        card.txtName->setText(contact);
        card.txtAddress->setText(QStringLiteral("成都市人民南路1号"));
    }

    // A save that succeeds accepts and hides the card. A refused or failed save leaves it visible,
    // so a visible card alone shows a save was refused.
    static bool saved(const frmAdd_client& card) {
        return card.result() == QDialog::Accepted && !card.isVisible();
    }

    // A customer written straight into the table.
    int addCustomer(const QString& contact, const QString& company, int isdel = 0) {
        // Writes straight to the table, not through a card: etid 3, duty 3, interval '30', next
        // date 2024-03-01, and isdel taken from the argument. This lets the duplicate tests plant
        // a deleted row with isdel 1.
        EXPECT_TRUE(db.ExecSQL(QStringLiteral("insert into customer_info (cardname,company,etid,duty,dateday,"
                                              "nextdate,sign_date,address,isdel) values (?,?,3,3,'30',"
                                              "'2024-03-01','2024-01-31','路',?)"),
                               {contact, company, isdel}));
        // Takes the newest key as max(ciid), so it assumes keys only grow.
        return value(QStringLiteral("select max(ciid) from customer_info")).toInt();
    }
};

// A text of exactly `limit` characters with a quote, wildcards, Chinese text and an emoji in it.
QString awkward(int limit) {
    // The piece is five characters: a Chinese character, a quote, two SQL wildcards and an emoji
    // that takes two UTF-16 units. It tests quoting, LIKE handling and counting by characters
    // rather than code units.
    const QString piece = QStringLiteral("客'%_😀");
    QString text;
    // Whole pieces are appended while they still fit, counted by TextLimit::characterCount, so an
    // emoji is never split. If the emoji counts as one character, limit 12 takes two pieces (10
    // characters).
    while (TextLimit::characterCount(text) + TextLimit::characterCount(piece) <= limit)
        text += piece;
    // The gap is padded with 'x' so the text is exactly `limit` long. In the example, 12 - 10
    // gives "xx". A limit below 5 gives only x's.
    return text + QString(limit - TextLimit::characterCount(text), QLatin1Char('x'));
}

} // namespace

// The lists may open the card under any of these three names. Each must give a window that
// implements IRecordDialog, and Escape must not close it.
TEST_F(CustomerCardTest, RegisteredUnderTheNamesTheListsOpenAndLeftOpenByEscape) {
    registerCustomerForms();
    // The uppercase spelling checks that the lookup ignores case.
    for (const char* name : {"frmAdd_client", "FRMADD_CLIENT", "frmadd_info_records"}) {
        std::unique_ptr<QWidget> window(FormFactory::create(QString::fromLatin1(name)));
        ASSERT_TRUE(window) << name;
        EXPECT_TRUE(dynamic_cast<IRecordDialog*>(window.get())) << name;
        window->show();
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible()) << name;
    }
}

// Reading the interval: spaces are trimmed, the value is rounded half to even (1.5→2, 2.5→2,
// 3.5→4, -1.5→-2), exponent form is accepted, and values outside -32768..32767 are rejected. A
// comma decimal, "inf", letters and the empty text give nullopt.
TEST(FollowUpInterval, DaysAndTheNextDay) {
    const struct {
        const char* typed;
        std::optional<int> days;
    } cases[] = {{"30", 30},
                 {" 7 ", 7},
                 {"1.5", 2},
                 {"2.5", 2},
                 {"3.5", 4},
                 {"-1.5", -2},
                 {"0", 0},
                 {"1e1", 10},
                 {"32767", 32767},
                 {"-32768", -32768},
                 {"32768", std::nullopt},
                 {"abc", std::nullopt},
                 {"", std::nullopt},
                 {"1,5", std::nullopt},
                 {"inf", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(FollowUpInterval::days(QString::fromLatin1(c.typed)), c.days) << c.typed;
    // 31 Jan 2024 + 30 days crosses the 29-day February and gives 2024-03-01. The -31 case crosses
    // the year back to 2023-12-31.
    EXPECT_EQ(FollowUpInterval::dayAfter(QDate(2024, 1, 31), QStringLiteral("30")),
              QStringLiteral("2024-03-01"));
    EXPECT_EQ(FollowUpInterval::dayAfter(QDate(2024, 1, 31), QStringLiteral("-31")),
              QStringLiteral("2023-12-31"));
    // When the result would pass the last QDate year, or the start date is invalid, the result is
    // an empty string rather than a date.
    EXPECT_EQ(FollowUpInterval::dayAfter(QDate(9999, 12, 1), QStringLiteral("60")), QString());
    EXPECT_EQ(FollowUpInterval::dayAfter(QDate(), QStringLiteral("1")), QString());
}

// The save checks its fields one at a time, in a fixed order. Each refusal shows exactly one
// information message and puts focus on the field it names.
TEST_F(CustomerCardTest, ChecksInOrderWithMessageAndFocus) {
    auto card = openCard(RecordMode::Add);
    // A new card opens with interval 30, sign date Today and next date Today + 30.
    EXPECT_EQ(card->TxtHfzq->text(), QStringLiteral("30"));
    EXPECT_EQ(card->txtSign_date->text(), QStringLiteral("2024-01-31"));
    EXPECT_EQ(card->txtNextDate->text(), QStringLiteral("2024-03-01"));
    frmAdd_client& c = *card;
    // Blanks are set up front so the company, interval and address checks treat text that is only
    // spaces as empty.
    c.txtCompany->setText(QStringLiteral("   "));
    c.TxtHfzq->setText(QStringLiteral("  "));
    c.txtAddress->setText(QStringLiteral(" "));
    // Each row: what the user mends before saving, the message the save then shows, the focused control.
    const struct {
        std::function<void()> mend;
        QString message;
        QWidget* focus;
    } steps[] = {
        {[] {}, "请选择分类!", c.cmbClientType},
        {[&] { c.cmbClientType->locate("重点客户"); }, "请输入客户名称!", c.txtCompany},
        {[&] { c.txtCompany->setText("华信"); }, "请输入回访周期!", c.TxtHfzq},
        {[&] { c.TxtHfzq->setText("三十"); }, "回访周期请输入数字!", c.TxtHfzq},
        {[&] { c.TxtHfzq->setText("40000"); }, "回访周期请输入数字!", c.TxtHfzq},
        {[&] { c.TxtHfzq->setText(" 30 "); }, "请选择头衔!", c.cmdduty},
        {[&] { c.cmdduty->locate("经理"); }, "请输入企业地址", c.txtAddress},
    };
    // Each pass mends only the field the last refusal named, so the next save must stop at the
    // next check in order.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message.toStdString());
        step.mend();
        messages.clear();
        c.btnSave_Click();
        ASSERT_EQ(messages.texts(), QStringList{step.message});
        EXPECT_EQ(messages.last().icon, MsgIcon::Information);
        EXPECT_EQ(messages.last().title, QStringLiteral("提示信息"));
        // A control with a focus proxy passes focus on to it, so the expected widget is the proxy
        // when there is one.
        EXPECT_EQ(c.focusWidget(), step.focus->focusProxy() ? step.focus->focusProxy() : step.focus);
        EXPECT_TRUE(c.isVisible());
    }
    // None of the refused saves may have written a row.
    EXPECT_EQ(value("select count(*) from customer_info"), "0");
    c.txtAddress->setText("成都");
    // The business scope and the remark take 128 characters, as typed or pasted.
    c.txtIntro->setPlainText(QString(129, QChar(u'业')));
    TextEntry::paste(c.txtRemark, QString(129, QChar(u'备')));
    EXPECT_EQ(c.txtIntro->toPlainText(), QString(128, QChar(u'业')));
    EXPECT_EQ(c.txtRemark->toPlainText(), QString(128, QChar(u'备')));
    messages.clear();
    // The same card now saves with no message. The check rows left the fields at these values:
    // interval " 30 " is stored trimmed as "30", "重点客户" as etid 2 and "经理" as duty 3.
    c.btnSave_Click();
    EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(saved(c));
    EXPECT_EQ(column("select dateday || '|' || etid || '|' || duty from customer_info"),
              QStringList{"30|2|3"});
}

// The save's own check behind the boxes' limits counts characters: 128 emoji pass, 129 characters
// do not.
TEST(CustomerCardCheck, BusinessScopeAndRemarkHoldAtMost128Characters) {
    // A baseline that passes validate. Each case changes one column of a copy, so any message
    // comes from that column alone.
    const CustomerFields valid{{"etid", "3"}, {"company", "华信"}, {"dateday", "30"},
                               {"duty", "3"}, {"address", "成都"}, {"sign_date", "2024-01-31"}};
    const QString emoji = QStringLiteral("😀");
    const struct {
        const char* column;
        QString text;
        QString message;
    } cases[] = {
        {"intro", emoji.repeated(128), ""},
        {"intro", QString(129, QChar(u'业')), "业务范围内容不能超过128个汉字"},
        {"intro", emoji.repeated(129), "业务范围内容不能超过128个汉字"},
        {"remark", emoji.repeated(128), ""},
        {"remark", QString(128, QChar(u'备')) + "x", "备注内容不能超过128个汉字"},
    };
    for (const auto& c : cases) {
        CustomerFields fields = valid;
        fields.insert(QLatin1String(c.column), c.text);
        // validate returns a value with a message for the first failing field and nothing when all
        // pass. An empty expected message therefore means the fields were accepted.
        const auto check = CustomerCard::validate(fields);
        // 129 emoji fail although 128 pass, so the limit is counted in characters, not in UTF-16
        // units (258).
        EXPECT_EQ(check ? check->message : QString(), c.message) << c.column << " " << c.text.size();
    }
}

// Round trip: each text box filled to its limit is stored exactly by Add, shown unchanged by Edit
// and Browse, and changed only where Edit changes it.
TEST_F(CustomerCardTest, AddEditAndBrowseKeepEveryTextExactly) {
    auto card = openCard(RecordMode::Add);
    fillRequired(*card);
    // Every text box at its limit with quotes, wildcards, Chinese text and an emoji.
    QHash<QString, QString> typed;
    for (const QString& column : CustomerCard::textColumns()) {
        // These columns are skipped because the card fills them itself: the three date-related
        // fields and jp, which comes from the company name.
        if (column == "dateday" || column == "sign_date" || column == "nextdate" || column == "jp")
            continue;
        const QString text = awkward(CustomerCard::limitOf(column));
        typed.insert(column, text);
    }
    // Pairs each column with its line edit, so the box limits can be checked against
    // CustomerCard::limitOf and the edit card's boxes found again by object name.
    const QHash<QString, QLineEdit*> boxes{{"company", card->txtCompany},
                                           {"address", card->txtAddress},
                                           {"cardname", card->txtName},
                                           {"office_tel1", card->txtOffice_Tel1},
                                           {"office_tel2", card->txtOffice_Tel2},
                                           {"office_tel3", card->txtOffice_Tel3},
                                           {"home_tel1", card->txtHome_Tel1},
                                           {"home_tel2", card->txtHome_Tel2},
                                           {"mobile_tel1", card->txtMobile_tel1},
                                           {"mobile_tel2", card->txtMobile_tel2},
                                           {"mobile_tel3", card->txtMobile_tel3},
                                           {"fax", card->txtFax},
                                           {"postcode", card->txtPostCode},
                                           {"qq", card->txtQQ},
                                           {"msn", card->txtMsn},
                                           {"email", card->txtEmail},
                                           {"wwwsite", card->txtWwwSite}};
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        // Each box's own maximum length must equal the column's limit. The extra "超出" set after
        // the limit text must be cut off, leaving exactly the text typed.
        EXPECT_EQ(lineEditLimit(it.value()), CustomerCard::limitOf(it.key())) << it.key().toStdString();
        it.value()->setText(typed.value(it.key()) + QStringLiteral("超出"));
        EXPECT_EQ(it.value()->text(), typed.value(it.key())) << it.key().toStdString();
    }
    // A long text pasted into the business scope and typed into the remark: each keeps its first 128
    // characters, emoji whole.
    TextEntry::paste(card->txtIntro, typed.value("intro") + QStringLiteral("😀超出").repeated(100));
    TextEntry::type(card->txtRemark, typed.value("remark") + QStringLiteral("😀超出"));
    EXPECT_EQ(card->txtIntro->toPlainText(), typed.value("intro"));
    EXPECT_EQ(card->txtRemark->toPlainText(), typed.value("remark"));
    card->TxtHfzq->setText(QStringLiteral("30"));
    // jp is filled from the company through To_PY (called with 0 and an empty string), and the
    // save must store that same text.
    const QString jp = card->txtJp->text();
    EXPECT_EQ(jp, CustomerCard::To_PY(typed.value("company"), 0, QString()));
    card->btnSave_Click();
    ASSERT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    ASSERT_TRUE(saved(*card));
    // The key of the new row becomes the card's loaded key.
    const QString ciid = value("select max(ciid) from customer_info");
    EXPECT_EQ(card->loadedKey(), ciid);
    // Every text column must read back exactly as typed. This includes the quote, the wildcards
    // and the emoji.
    for (auto it = typed.begin(); it != typed.end(); ++it)
        EXPECT_EQ(value(QStringLiteral("select %1 from customer_info").arg(it.key())), it.value())
            << it.key().toStdString();
    EXPECT_EQ(
        column("select sign_date || '|' || nextdate || '|' || dateday || '|' || jp || '|' || etid || '|' || "
               "duty || '|' || isdel from customer_info"),
        QStringList{"2024-01-31|2024-03-01|30|" + jp + "|3|3|0"});

    // Edit shows what is stored; a changed interval is stored but leaves the next date alone.
    auto edit = openCard(RecordMode::Edit, ciid);
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        // The edit card is a separate window, so its boxes are found by the object names of the
        // add card's boxes.
        QLineEdit* box = edit->findChild<QLineEdit*>(it.value()->objectName());
        EXPECT_EQ(box->text(), typed.value(it.key())) << it.key().toStdString();
    }
    EXPECT_EQ(edit->txtIntro->toPlainText(), typed.value("intro"));
    // The combos report their stored key ("3"), not their shown text.
    EXPECT_EQ(edit->cmbClientType->GetValues(), "3");
    EXPECT_EQ(edit->cmdduty->GetValues(), "3");
    EXPECT_EQ(edit->txtNextDate->text(), "2024-03-01");
    EXPECT_TRUE(edit->btnSave->isEnabled());
    // "1.5" is a valid interval. Edit stores it as typed, but leaves the stored next date as it
    // was, as the row read below shows.
    edit->TxtHfzq->setText(QStringLiteral("1.5"));
    edit->txtAddress->setText(QStringLiteral("  新地址  "));
    edit->txtFax->clear();
    // After the save, the address is stored trimmed and the cleared fax as one blank. The card
    // then returns to Add mode.
    edit->btnSave_Click();
    ASSERT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(saved(*edit));
    EXPECT_EQ(edit->mode(), RecordMode::Add);
    EXPECT_EQ(
        column("select dateday || '|' || nextdate || '|' || address || '|' || fax || '|' || sign_date from "
               "customer_info"),
        QStringList{"1.5|2024-03-01|新地址| |2024-01-31"});

    // Browse shows the row; nothing can be saved or attached.
    auto browse = openCard(RecordMode::Browse, ciid);
    EXPECT_EQ(browse->txtCompany->text(), typed.value("company"));
    EXPECT_EQ(browse->TxtHfzq->text(), "1.5");
    for (QPushButton* button : {browse->btnSave, browse->btnAdd, browse->btnRemove})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(browse->cmbClientType->Enabled());
}

// The next visit date the card shows is the one a save stores, whatever the interval is changed to:
// a new customer's follows the interval, a stored one stays, and a customer without one gets the
// date shown.
TEST_F(CustomerCardTest, TheNextVisitDateShownIsTheOneStored) {
    const struct {
        const char* name;
        RecordMode mode;
        // Null here is bound as a NULL QVariant. The " " case stores a single blank instead, and
        // the card must treat it like NULL.
        const char* storedNext; // of the edited customer; nullptr: Null
        const char* interval;
        const char* shownBefore;
        const char* shownAfter;
    } cases[] = {
        {"add", RecordMode::Add, nullptr, "5", "2024-03-01", "2024-02-05"},
        {"add, a negative interval", RecordMode::Add, nullptr, "-5", "2024-03-01", "2024-01-26"},
        {"edit with a stored date", RecordMode::Edit, "2024-02-20", "5", "2024-02-20", "2024-02-20"},
        {"edit without a date", RecordMode::Edit, nullptr, "10", "2024-03-01", "2024-02-10"},
        {"edit with an empty date", RecordMode::Edit, " ", "10", "2024-03-01", "2024-02-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so the one row read at the end is the one this
        // case wrote.
        ASSERT_TRUE(db.ExecSQL("delete from customer_info"));
        QString ciid;
        if (c.mode == RecordMode::Edit) {
            ciid = QString::number(addCustomer("张三", "成都华信科技有限公司"));
            ASSERT_TRUE(db.ExecSQL("update customer_info set nextdate=? where ciid=?",
                                   {c.storedNext ? QVariant(c.storedNext) : QVariant(), ciid}));
        }
        auto card = openCard(c.mode, ciid);
        fillRequired(*card);
        // Worked values: Add shows Today + 30 = 2024-03-01, then 31 Jan + 5 = 02-05 or − 5 =
        // 01-26. A stored 2024-02-20 stays whatever the interval is. NULL or blank shows the Add
        // default, and interval 10 then gives 2024-02-10.
        EXPECT_EQ(card->txtNextDate->text(), c.shownBefore);
        card->TxtHfzq->setText(QString::fromLatin1(c.interval));
        EXPECT_EQ(card->txtNextDate->text(), c.shownAfter);
        const QString shown = card->txtNextDate->text();
        card->btnSave_Click();
        ASSERT_TRUE(saved(*card)) << messages.texts().join('|').toStdString();
        // The stored next date must equal what the card showed, and the interval is stored as
        // typed.
        EXPECT_EQ(value("select nextdate || '|' || dateday from customer_info"), shown + "|" + c.interval);
    }
}

// The database's dateadd, given the same typed text, must land on the same day as
// FollowUpInterval::dayAfter. This covers halves, negatives and padded text.
TEST_F(CustomerCardTest, TheCardAndTheDatabasesDateaddCountTheSameDays) {
    for (const char* interval : {"1.5", "2.5", "-2.5", "0.5", "30", " 7 "}) {
        const QString typed = QString::fromLatin1(interval);
        EXPECT_EQ(value("select dateadd('d', ?, '2024-01-31')", {typed}),
                  FollowUpInterval::dayAfter(QDate(2024, 1, 31), typed))
            << interval;
    }
}

TEST_F(CustomerCardTest, HalvesOfADayGoToTheEvenDayAndEmptyFieldsAreOneBlank) {
    // Halves round to even: 1.5 and 2.5 both add 2 days, giving 2024-02-02. -0.5 rounds to 0,
    // leaving 2024-01-31. The typed text itself is stored as the interval.
    for (const auto& [interval, next] : std::vector<std::pair<QString, QString>>{
             {"1.5", "2024-02-02"}, {"2.5", "2024-02-02"}, {"-0.5", "2024-01-31"}}) {
        auto card = openCard(RecordMode::Add);
        // The contact name includes the interval, so the three customers are not duplicates and
        // each row can be found again.
        fillRequired(*card, QStringLiteral("联系人") + interval);
        card->TxtHfzq->setText(interval);
        card->btnSave_Click();
        ASSERT_TRUE(saved(*card)) << messages.texts().join('|').toStdString();
        EXPECT_EQ(value("select dateday || '|' || nextdate from customer_info where cardname = ?",
                        {QStringLiteral("联系人") + interval}),
                  interval + "|" + next);
    }
    // The five untouched columns are each stored as one blank, so each row gives five spaces and
    // '|'. distinct then folds the three rows into one.
    EXPECT_EQ(column("select distinct office_tel1 || fax || qq || intro || remark || '|' from customer_info"),
              QStringList{"     |"});
}

// A duplicate is an existing, not deleted customer with the same trimmed contact and company,
// compared exactly. A refusal shows one message, focuses the contact box and keeps the card open.
TEST_F(CustomerCardTest, DuplicatesAreTheSameContactAndNameOfACustomerNotDeleted) {
    addCustomer("张三", "甲公司");
    // This row is marked deleted, so adding the same pair later must be allowed.
    addCustomer("李四", "乙公司", 1);
    const int other = addCustomer("王五", "丁公司");
    const QString refused = QStringLiteral("客户信息已经存在!请重新输入!");
    const struct {
        RecordMode mode;
        const char* contact;
        const char* company;
        bool refusedAsDuplicate;
    } cases[] = {
        {RecordMode::Add, "张三", "甲公司", true},   {RecordMode::Add, " 张三 ", " 甲公司 ", true},
        {RecordMode::Add, "张三", "丙公司", false},  {RecordMode::Add, "李四", "乙公司", false},
        {RecordMode::Add, "张_", "甲公司", false},   {RecordMode::Add, "%", "%", false},
        {RecordMode::Edit, "张三", "甲公司", true},  {RecordMode::Edit, "张三", "戊公司", false},
        {RecordMode::Edit, "王五", "丁公司", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.contact) + "/" + c.company);
        messages.clear();
        auto card = c.mode == RecordMode::Add ? openCard(RecordMode::Add)
                                              : openCard(RecordMode::Edit, QString::number(other));
        fillRequired(*card, QString::fromUtf8(c.contact), QString::fromUtf8(c.company));
        card->btnSave_Click();
        if (c.refusedAsDuplicate) {
            EXPECT_EQ(messages.texts(), QStringList{refused});
            EXPECT_EQ(card->focusWidget(), card->txtName);
            EXPECT_TRUE(card->isVisible());
        } else {
            EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
            EXPECT_TRUE(saved(*card));
        }
        // Put the edited customer back for the next case.
        db.ExecSQL("update customer_info set cardname='王五', company='丁公司' where ciid=?", {other});
    }
    // The "%" case must have saved "%" as literal text, in exactly one row.
    EXPECT_EQ(value("select count(*) from customer_info where company = '%'"), "1");
}

TEST_F(CustomerCardTest, ACardFromATypesListStartsOnThatType) {
    const struct {
        const char* listTitle;
        const char* etid;
    } cases[] = {{"重点客户", "2"}, {"管理提醒", ""}, {"所有客户", ""}};
    for (const auto& c : cases) {
        auto card = openCard(RecordMode::Add, {}, QString::fromUtf8(c.listTitle));
        EXPECT_EQ(card->cmbClientType->GetValues(), QString::fromLatin1(c.etid)) << c.listTitle;
    }
}

// A save that fails part way must roll back both the customer row and its attachments, and keep
// the card as typed so it can be saved again.
TEST_F(CustomerCardTest, AFailedSaveWritesNothingAndKeepsTheCardAsTyped) {
    const QString first = makeFile("合同.pdf", "pdf bytes");
    const QString second = makeFile("照片.jpg", "jpg bytes");
    auto card = openCard(RecordMode::Add);
    fillRequired(*card);
    // The two paths are handed out in order, one to each btnAdd_Click, as the additions checked
    // below confirm.
    picks = {first, second};
    card->btnAdd_Click();
    card->btnAdd_Click();
    // A failing statement of the attachments, then a file gone before the save.
    for (const auto& [inject, lose] : std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}) {
        if (inject)
            failOn("INSERT", "customer_info_file");
        if (lose)
            QFile::rename(second, second + ".gone");
        messages.clear();
        card->btnSave_Click();
        // Other messages may come first, so only the last is checked: the failure text with a
        // critical icon.
        EXPECT_EQ(messages.texts().last(), QStringLiteral("添加失败！"));
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_EQ(messages.last().title, QStringLiteral("提示信息"));
        // The customer row must be gone too, even though it is written before its attachments.
        EXPECT_EQ(value("select count(*) from customer_info"), "0");
        EXPECT_EQ(value("select count(*) from customer_info_file"), "0");
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->mode(), RecordMode::Add);
        EXPECT_EQ(card->txtCompany->text(), QStringLiteral("成都华信科技有限公司"));
        // The pending attachments and their list entries must survive the failure.
        EXPECT_EQ(card->attachments().additions(), (QStringList{first, second}));
        EXPECT_EQ(card->lvFileList->topLevelItemCount(), 2);
        // The fault is undone at the end of each round, so the next round and the final save are
        // not affected by it.
        if (inject)
            stopFailing();
        if (lose)
            QFile::rename(second + ".gone", second);
    }
    messages.clear();
    // With both faults gone, the same card saves the customer and both attachments.
    card->btnSave_Click();
    EXPECT_TRUE(saved(*card)) << messages.texts().join('|').toStdString();
    EXPECT_EQ(value("select count(*) from customer_info_file"), "2");

    // An edit that fails leaves the stored customer as it was.
    const QString ciid = value("select ciid from customer_info");
    auto edit = openCard(RecordMode::Edit, ciid);
    edit->txtAddress->setText(QStringLiteral("改过的地址"));
    // The first attachment is removed before the save, so the failed DELETE comes in the same save
    // as the address change.
    edit->lvFileList->setCurrentItem(edit->lvFileList->topLevelItem(0));
    edit->btnRemove_Click();
    failOn("DELETE", "customer_info_file");
    edit->btnSave_Click();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("添加失败！"));
    // Neither the address change nor the attachment removal may be stored, and the card stays in
    // Edit mode.
    EXPECT_EQ(value("select address from customer_info"), QStringLiteral("成都市人民南路1号"));
    EXPECT_EQ(value("select count(*) from customer_info_file"), "2");
    EXPECT_EQ(edit->mode(), RecordMode::Edit);
}

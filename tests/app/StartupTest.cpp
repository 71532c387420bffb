/*
 * Runs Startup::run from a fresh program folder and checks what each start leaves behind: its
 * return value, the messages recorded, the end code caught and the windows and rows shown.
 * StartupFixture gives each test a new database, a message recorder and an EndRecorder, whose code
 * stays -1 until the program-end handler is called. ScriptedDialogs answers each login showing
 * from its list of attempts and rejects any other dialog, noting its class name. Some tests also
 * hook clsMDB's query observer, ReadAhead's rows-taken hook or application-wide event filters to
 * see the order in which painting and reads happen.
 */
#include "app/Startup.h"
#include "core/AppInfo.h"
#include "core/Globals.h"
#include "core/ListWindowParams.h"
#include "core/LockWait.h"
#include "core/NodeCatalogue.h"
#include "core/ProgramEnd.h"
#include "core/ReadAhead.h"
#include "core/Settings.h"
#include "core/clsMDB.h"
#include "lists/frmDBListPact.h"
#include "shell/MDIMain.h"
#include "shell/frmBaseEnvCfg.h"
#include "shell/frmLogin.h"
#include "tests/app/StartupScript.h"
#include "tests/fixtures/DatabaseLockHolder.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/SampleData.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/DataGrid.h"
#include "ui/LockWaitWindow.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace startuptests;

namespace {

// Titles of the MDI children in subWindowList order; it uses gMDIMain, so it only works once a
// start has set it.
QStringList childTitles() {
    QStringList titles;
    for (QMdiSubWindow* child : gMDIMain->mdiArea()->subWindowList())
        titles << child->widget()->windowTitle();
    return titles;
}

// Adds nothing, so each test gets the fixture's fresh database, message recorder and end recorder.
class StartupTest : public StartupFixture {};

} // namespace

// The first attempt has a wrong password and an upper-case id; the second has spaces around the
// id, and the test expects the stored login name without them.
TEST_F(StartupTest, LoginShowsTheMainWindowAndTheReminderList) {
    ScriptedDialogs dialogs({{QStringLiteral("VEZIZ"), QStringLiteral("wrong")},
                             {QStringLiteral(" veziz "), QStringLiteral("123456")}});
    Startup startup;
    ASSERT_TRUE(startup.run()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogs.loginShown, 2);
    ASSERT_EQ(messages.messages().size(), 1); // the wrong password, once
    // -1 is EndRecorder's starting value: the program-end handler was never called.
    EXPECT_EQ(ended.code, -1);
    EXPECT_EQ(gLoginName, QStringLiteral("veziz"));
    EXPECT_TRUE(startup.mainWindow()->isVisible());
    // A maximized child adds its caption to the main window's, as in any MDI program.
    EXPECT_TRUE(startup.mainWindow()->windowTitle().startsWith(AppInfo::ProgramTitle));
    EXPECT_GT(startup.mainWindow()->trvReport()->topLevelItemCount(), 0);
    EXPECT_EQ(childTitles(), QStringList{QStringLiteral("管理提醒")});
    EXPECT_TRUE(gMDIMain->mdiArea()->subWindowList().first()->isMaximized());
}

// Attempt{} has an empty password, so ScriptedDialogs presses Cancel through cmdOK_Click(1) and
// returns Rejected; the program ends with code 0 and the tree stays empty.
TEST_F(StartupTest, CancelAtLoginEndsTheProgram) {
    ScriptedDialogs dialogs(QList<Attempt>{Attempt{}});
    Startup startup;
    EXPECT_FALSE(startup.run());
    EXPECT_EQ(ended.code, 0);
    EXPECT_FALSE(startup.mainWindow()->isVisible());
    EXPECT_EQ(startup.mainWindow()->trvReport()->topLevelItemCount(), 0);
}

// With the follow-up interval row deleted, the start shows the critical unknown-error message and
// ends with code 1, not 0.
TEST_F(StartupTest, MissingFollowUpIntervalIsAnUnknownError) {
    ASSERT_TRUE(t.db().ExecSQL(QStringLiteral("delete from info_parameter where name='回访周期'")));
    ScriptedDialogs dialogs(rightLogin);
    Startup startup;
    EXPECT_FALSE(startup.run());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.last().text, QStringLiteral("系统发生未知错误，不能运行！"));
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(messages.last().title, AppInfo::ProgramTitle);
    EXPECT_EQ(ended.code, 1);
}

// An empty remark is not the same as a missing row: the start goes on and says nothing.
TEST_F(StartupTest, AnEmptyFollowUpIntervalIsAccepted) {
    ASSERT_TRUE(t.db().ExecSQL(QStringLiteral("update info_parameter set remark='' where name='回访周期'")));
    ScriptedDialogs dialogs(rightLogin);
    Startup startup;
    EXPECT_TRUE(startup.run());
    EXPECT_TRUE(messages.empty());
}

// Both starts run in one process; the second finds the instance lock held by the first, ends with
// code 0 and leaves the first window shown.
TEST_F(StartupTest, ASecondInstanceSaysSoAndEndsAlone) {
    ScriptedDialogs dialogs(rightLogin);
    Startup first;
    ASSERT_TRUE(first.run());
    Startup second;
    EXPECT_FALSE(second.run());
    EXPECT_EQ(messages.last().text, QStringLiteral("这个程序正在运行！"));
    EXPECT_EQ(ended.code, 0);
    EXPECT_TRUE(first.mainWindow()->isVisible());
}

// 4096 bytes of 'x' over the closed database file make a file the database library cannot open;
// "file is not a database" is the library's own error text.
TEST_F(StartupTest, AFileThatCannotBeOpenedShowsItsDescriptionAndTheConfiguration) {
    t.db().CloseDatabase();
    QFile file(t.file());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // The login is never reached, so the attempts list is empty; the configuration dialog is
    // rejected by ScriptedDialogs.
    ScriptedDialogs dialogs(QList<Attempt>{});
    Startup startup;
    EXPECT_FALSE(startup.run());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.messages().first().text,
              QStringLiteral("文件不是数据库，或者已经损坏：file is not a database"));
    EXPECT_EQ(messages.messages().first().title, AppInfo::ProgramTitle);
    EXPECT_EQ(dialogs.shownDialogs, QStringList{QStringLiteral("frmBaseEnvCfg")});
    EXPECT_EQ(ended.code, 0);
}

// The reminder list is already maximized, and the entry opened from the tree must become the
// active child and be maximized too.
TEST_F(StartupTest, AnEntryOpenedOverTheMaximizedReminderListComesToTheFront) {
    ScriptedDialogs dialogs(rightLogin);
    Startup startup;
    ASSERT_TRUE(startup.run());
    QApplication::processEvents();
    gMDIMain->OpenReportNode(QStringLiteral("头衔"));
    // Five rounds of events let queued activation and layout work finish before the active child
    // is checked.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(gMDIMain->mdiArea()->activeSubWindow());
    EXPECT_EQ(gMDIMain->mdiArea()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("头衔"));
    EXPECT_TRUE(gMDIMain->mdiArea()->activeSubWindow()->isMaximized());
}

// What the user sees, in order: the main window's parts as they are painted (its tree, the list's
// grid with its header row and no rows yet) and the read of the reminder statement.
class StepRecorder : public QObject {
public:
    // The query observer is set up in the body through m_observer; each run of the reminder
    // statement appends "read", which, unlike the painted steps, is not deduplicated.
    StepRecorder() {
        qApp->installEventFilter(this);
        m_observer.emplace(clsMDB::queryObserver(), [this](const QString& sql) {
            if (sql == NodeCatalogue::reminderList().txtSQL)
                steps << QStringLiteral("read");
        });
    }
    QStringList steps;

protected:
    // Only paints of widgets whose top-level window is the main window count; paints before
    // gMDIMain exists are ignored.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget || !gMDIMain || widget->window() != gMDIMain)
            return false;
        if (gMDIMain->trvReport()->isAncestorOf(widget))
            note(QStringLiteral("tree"));
        // Walks up from the painted widget to the first DataGrid named dbView; one row with
        // columns is the header row alone, and the walk stops at that grid whether or not it
        // matched.
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (auto* grid = qobject_cast<DataGrid*>(w);
                grid && grid->objectName() == QLatin1String("dbView")) {
                if (grid->Rows() == 1 && grid->Cols() > 0)
                    note(QStringLiteral("empty grid with header"));
                break;
            }
        return false;
    }

private:
    // Keeps only the first occurrence of each step, so its position is where it was first painted.
    void note(const QString& step) {
        if (!steps.contains(step))
            steps << step;
    }
    std::optional<ScopedHook<void(const QString&)>> m_observer;
};

// With 200 customers the read has rows to bring; the loop pumps events for up to 10 s until the
// grid holds more than its header.
TEST_F(StartupTest, TheMainWindowIsPaintedBeforeTheReminderListIsRead) {
    ASSERT_TRUE(SampleData::fillCustomers(t.db(), 200));
    ScriptedDialogs dialogs(rightLogin);
    StepRecorder recorder;
    Startup startup;
    ASSERT_TRUE(startup.run());
    auto* list = qobject_cast<frmDBListPact*>(gMDIMain->mdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(list);
    QElapsedTimer waited;
    waited.start();
    while (list->dbView->Rows() <= 1 && waited.elapsed() < 10000)
        QApplication::processEvents();
    ASSERT_GT(list->dbView->Rows(), 1);
    const QStringList steps = recorder.steps;
    ASSERT_TRUE(steps.contains(QStringLiteral("read"))) << steps.join(QLatin1String(", ")).toStdString();
    for (const char* part : {"tree", "empty grid with header"}) {
        // indexOf gives -1 for a part never painted, so the painted >= 0 check makes such a part
        // fail as well.
        const qsizetype painted = steps.indexOf(QLatin1String(part));
        EXPECT_TRUE(painted >= 0 && painted < steps.indexOf(QStringLiteral("read")))
            << part << ": " << steps.join(QLatin1String(", ")).toStdString();
    }
}

// The reminder list shows the rows read ahead for it after the login and runs its statement no second
// time: a customer who falls due once those rows are read is not in the list. A list whose statement or
// values no longer match the read ahead takes nothing from it and fails here.
TEST_F(StartupTest, TheReminderListShowsTheRowsReadAheadForIt) {
    // The reminder statement is read directly once here, before the observer is installed, so this
    // read is not counted in asked.
    ASSERT_TRUE(SampleData::fillCustomers(t.db(), 200));
    const QString reminders = NodeCatalogue::reminderList().txtSQL;
    const std::optional<Recordset> due = t.db().GetRS(reminders);
    ASSERT_TRUE(due && due->RecordCount() > 0);
    int asked = 0;
    const ScopedHook<void(const QString&)> observer(clsMDB::queryObserver(),
                                                    [&](const QString& sql) { asked += sql == reminders; });
    QStringList taken;
    // When the read-ahead rows are taken, a customer with a next visit in 2000 is inserted; being
    // due, it shows only if the list reads its statement again.
    const ScopedHook<void(const QString&)> takes(ReadAhead::rowsTaken(), [&](const QString& sql) {
        taken << sql;
        ASSERT_TRUE(t.db().ExecSQL(
            QStringLiteral("insert into customer_info (company, etid, nextdate, sign_date, dateday, isdel) "
                           "values ('刚到期的客户', 2, '2000-01-01', '2000-01-01', '30', 0)")));
    });
    ScriptedDialogs dialogs(rightLogin);
    Startup startup;
    ASSERT_TRUE(startup.run());
    auto* list = qobject_cast<frmDBListPact*>(gMDIMain->mdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->dbView->Rows() > 1; }, 10000));
    // The rows read ahead must be taken exactly once, for exactly the list's statement.
    EXPECT_EQ(taken.join(u'|').toStdString(), reminders.toStdString()) << "the rows read ahead, taken once";
    EXPECT_EQ(asked, 1) << "the list's reads of its statement";
    // Rows count the header row plus one row per customer due before the insert.
    EXPECT_EQ(list->dbView->Rows(), 1 + due->RecordCount());
    // The customer written as the rows were taken is due: a read of the list's own would show them.
    if (!taken.isEmpty()) {
        EXPECT_EQ(t.db().GetRS(reminders)->RecordCount(), due->RecordCount() + 1);
    }
}

// The reminder list start-up opens, field for field.
TEST_F(StartupTest, ReminderListParameters) {
    ScriptedDialogs dialogs(rightLogin);
    Startup startup;
    ASSERT_TRUE(startup.run());
    // Any list window will do here, since only the parameters it was opened with are checked.
    auto* list = dynamic_cast<IListWindow*>(gMDIMain->mdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(list);
    const ListWindowParams& p = list->listParams();
    // The statement embeds today's date twice, formatted as yyyy-MM-dd.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(p.caption, QStringLiteral("管理提醒"));
    EXPECT_EQ(p.lbFormName, QStringLiteral("管理提醒"));
    EXPECT_EQ(
        p.txtFields,
        QStringLiteral(
            "company,address,sign_date,nextdate,typename,office_tel1,cardname,duty,mobile_tel1,fax,Status"));
    EXPECT_EQ(p.txtLblFields,
              QStringLiteral("客户名称|地址|登记日期|回访日期|分类|办公电话1|联系人|职位|手机1|传真|状态"));
    EXPECT_EQ(p.txtTableNameAndID, QStringLiteral("customer_info_view,ciid"));
    EXPECT_EQ(
        p.txtSQL,
        QStringLiteral("SELECT ciid,sign_date,nextdate,typename,company,address,office_tel1,cardname,duty,"
                       "mobile_tel1,fax,Status from customer_info_view where ((Nextdate< '") +
            today +
            QStringLiteral("') or ((Nextdate is null or Nextdate='') and dateadd('d',dateday,sign_date)< '") +
            today + QStringLiteral("')) order by nextdate desc,company"));
    EXPECT_EQ(p.txtTableSql, QStringLiteral("SELECT * from customer_info_view where 1=1"));
    EXPECT_EQ(
        p.HeadString,
        QStringLiteral(
            "编号|<登记日期|<回访日期|<分类|<客户名称|<地址|<办公电话1|<联系人|<职位|<手机1|<传真|<状态"));
    EXPECT_EQ(p.txtFieldWidth, QStringLiteral("80|120|140|200|300|500|200|200|120|140|140|120"));
    EXPECT_EQ(p.txtFrmName, QStringLiteral("frmAdd_client"));
}

// Who is due: a next visit before today, or, without a next visit date, registration plus the
// follow-up days before today.
TEST_F(StartupTest, ReminderListHoldsTheCustomersThatAreDue) {
    // Each row is one customer and whether the reminder statement should pick them; day(n) is
    // today shifted by n days.
    const QDate today = QDate::currentDate();
    auto day = [&](int offset) { return today.addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); };
    const struct {
        const char* company;
        QVariant nextdate;
        QVariant signDate;
        QVariant dateday;
        int isdel;
        bool due;
    } customers[] = {
        {"下次回访已过", day(-1), day(0), QStringLiteral("30"), 0, true},
        {"下次回访今天", day(0), day(0), QStringLiteral("30"), 0, false},
        {"无回访日期但周期已过", QVariant(), day(-40), QStringLiteral("30"), 0, true},
        {"周期未到", day(5), day(-10), QStringLiteral("30"), 0, false},
        {"登记已久但刚回访", day(5), day(-400), QStringLiteral("30"), 0, false},
        {"回访日期为空且周期已过", QString(), day(-40), QStringLiteral("30"), 0, true},
        {"已删除", day(-5), day(-40), QStringLiteral("30"), 1, false},
    };
    // QVariant() binds a null next visit and QString() an empty one; both are expected to fall
    // back to registration plus the follow-up days, e.g. 40 days ago plus 30 is before today.
    for (const auto& c : customers)
        ASSERT_TRUE(t.db().ExecSQL(
            QStringLiteral("insert into customer_info (company, etid, nextdate, sign_date, dateday, "
                           "isdel) values (?, 2, ?, ?, ?, ?)"),
            {QString::fromUtf8(c.company), c.nextdate, c.signDate, c.dateday, c.isdel}));
    // The date overload is given the same today, so the statement and the table agree on the day.
    auto rs = t.db().GetRS(NodeCatalogue::reminderList(today).txtSQL);
    ASSERT_TRUE(rs);
    QStringList due;
    for (; !rs->Eof(); rs->MoveNext())
        due << rs->Text(QStringLiteral("company"));
    QStringList expected;
    for (const auto& c : customers)
        if (c.due)
            expected << QString::fromUtf8(c.company);
    // Both lists are sorted because the statement orders by next visit and company; only the set
    // of names is compared.
    std::sort(due.begin(), due.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(due, expected);
}

// The single-instance lock file as the folder holds it at start-up: what a start says or takes over.
TEST_F(StartupTest, TheInstanceLockSaysWhatIsWrongOrIsTakenOver) {
    // The single-instance lock file lives in the program folder as crm.lock.
    const QString lockPath = QDir(t.folder()).filePath(QStringLiteral("crm.lock"));
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QString running = QStringLiteral("这个程序正在运行！");
    const QString noFolder = QStringLiteral("不能在程序所在的文件夹");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString folder;  // the program's folder for the start; empty: the test's
        QString message; // the start of the message; empty: the start takes the lock and goes on
    };
    std::unique_ptr<QLockFile> other;
    // The written contents cover an empty file, bytes that cannot be parsed, a number cut short
    // and a process id that is not running with this host's name; each is expected to be taken
    // over.
    const auto writeLock = [&](const QByteArray& content) {
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    const QString missing = QDir(t.folder()).filePath(QStringLiteral("no/such/folder"));
    std::vector<Case> cases = {
        {"empty", [&] { writeLock(""); }, {}, {}},
        {"garbage", [&] { writeLock("\x01\xff garbage\n\n"); }, {}, {}},
        {"half written", [&] { writeLock("12"); }, {}, {}},
        {"a process that has ended", [&] { writeLock("99999999\nvelmora_crm\n" + host + "\n"); }, {}, {}},
        {"a running instance",
         [&] {
             // A lock held through QLockFile by this process stands for a running instance;
             // tryLock(0) takes it without waiting.
             other = std::make_unique<QLockFile>(lockPath);
             ASSERT_TRUE(other->tryLock(0));
         },
         {},
         running},
        {"a folder that is not there", [] {}, missing, noFolder},
    };
    // A folder that cannot be written to (a read-only file system here, since root writes anywhere else).
    if (!QFileInfo(QStringLiteral("/sys")).isWritable() &&
        !QFile(QStringLiteral("/sys/crm.lock")).open(QIODevice::WriteOnly))
        cases.push_back({"a read-only folder", [] {}, QStringLiteral("/sys"), noFolder});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no messages, no end code and no lock file.
        messages.clear();
        ended.code = -1;
        QFile::remove(lockPath);
        c.prepare();
        if (!c.folder.isEmpty())
            AppInfo::setProgramFolder(c.folder);
        ScriptedDialogs dialogs(rightLogin);
        {
            Startup startup;
            const bool ran = startup.run();
            // The folder is put back right after run and before any assertion, so a failing ASSERT
            // cannot leave a later case or test in the wrong folder.
            AppInfo::setProgramFolder(t.folder());
            EXPECT_EQ(ran, c.message.isEmpty()) << messages.texts().join(u'|').toStdString();
            if (c.message.isEmpty()) {
                EXPECT_EQ(ended.code, -1);
                EXPECT_TRUE(messages.empty()) << messages.texts().join(u'|').toStdString();
                // The lock is this start's now: a further start is refused.
                QLockFile probe(lockPath);
                // A second QLockFile on the same path must fail to lock while this start holds it.
                EXPECT_FALSE(probe.tryLock(0));
            } else {
                ASSERT_FALSE(messages.empty());
                EXPECT_TRUE(messages.messages().first().text.startsWith(c.message))
                    << messages.messages().first().text.toStdString();
                // The path in the message uses native separators, so the folder is converted
                // before it is looked for.
                const bool namesFolder =
                    messages.messages().first().text.contains(QDir::toNativeSeparators(c.folder));
                EXPECT_TRUE(c.folder.isEmpty() || namesFolder);
                // A refused start never shows the login.
                EXPECT_FALSE(dialogs.loginShown);
            }
        }
        // Releases the running-instance lock only after the scope that holds the Startup is left.
        other.reset();
    }
}

// A database that another program holds locked at start-up: the waiting window's button ends the wait,
// and start-up ends with the locked message and the configuration, as for any database it cannot open.
TEST_F(StartupTest, ALockedDatabaseShowsTheWaitingWindowWhoseButtonEndsTheStart) {
    LockWaitWindow::install();
    // A 60 s timeout leaves the stop button, not the timeout, to end the wait.
    Settings::SaveSetting(AppInfo::ConfigSection, QStringLiteral("DB_TimeOut"), QStringLiteral("60"));
    t.db().CloseDatabase();
    DatabaseLockHolder other(t.file());
    ASSERT_TRUE(other.locked());
    bool shown = false;
    QTimer poll;
    // Every 50 ms the poll looks for a visible waiting window and clicks its stop button.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<LockWaitWindow*>(w); window && window->isVisible()) {
                shown = true;
                window->cmdStopWaiting->click();
            }
    });
    poll.start(50);
    ScriptedDialogs dialogs(rightLogin);
    Startup startup;
    EXPECT_FALSE(startup.run());
    // Once the start is over, LockWait's waiting hook gets a handler that returns true for any
    // count and its ended hook one that does nothing; this happens before the assertions, so a
    // failing ASSERT cannot skip it.
    LockWait::waiting().install([](int) { return true; });
    LockWait::ended().install([] {});
    EXPECT_TRUE(shown);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.messages().first().text,
              QStringLiteral("数据库正被其他程序使用（已锁定）：database is locked"));
    EXPECT_EQ(messages.messages().first().title, AppInfo::ProgramTitle);
    EXPECT_EQ(dialogs.shownDialogs, QStringList{QStringLiteral("frmBaseEnvCfg")});
    // The lock is met while the database is opened, before any login.
    EXPECT_EQ(dialogs.loginShown, 0);
    EXPECT_EQ(ended.code, 0);
}

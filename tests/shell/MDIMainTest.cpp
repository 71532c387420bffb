// The main window: menus, the navigation panel, child windows, log-off and exit.
#include "shell/MDIMain.h"
#include "core/AppInfo.h"
#include "core/Globals.h"
#include "core/clsApp.h"
#include "core/enCode.h"
#include "shell/ApplicationShell.h"
#include "shell/CloseAllChildForms.h"
#include "shell/frmBBS.h"
#include "shell/frmLogin.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/FormFactory.h"
#include "ui/ModalRunner.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A child window that refuses to close.
class StubbornWindow : public QWidget {
protected:
    // Ignoring the close event makes every close request on this widget fail, so its sub-window
    // stays in the MDI area; CloseAllChildFormsLeavesTheMainWindow counts on exactly that.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Each test gets a fresh database, a session logged in as the built-in operator, and a main
// window; the globals point at these fixture-owned objects only while they live.
class MDIMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals are set in dependency order (database, application, main window) and cleared
        // in TearDown after the main window is destroyed, so no test sees a pointer to a dead
        // object.
        gMDB = &m_db.db();
        m_app = std::make_unique<clsApp>(m_db.db());
        gApp = m_app.get();
        // ASSERT in SetUp stops the test before the main window is built if the fixture database
        // rejects this login.
        ASSERT_TRUE(m_app->CheckUserPassword(QStringLiteral("veziz"), QStringLiteral("123456")));
        m_main = std::make_unique<MDIMain>();
        gMDIMain = m_main.get();
    }
    void TearDown() override {
        // The main window goes first, while the application and database it may refer to still
        // exist.
        m_main.reset();
        gMDIMain = nullptr;
        gApp = nullptr;
        gMDB = nullptr;
    }

    // The widget is handed to showChild with no parent; the newest sub-window in creation order is
    // returned, which assumes showChild adds exactly one sub-window per call.
    QMdiSubWindow* openChild(const QString& caption) {
        auto* window = new QWidget;
        window->setWindowTitle(caption);
        m_main->showChild(window);
        return m_main->mdiArea()->subWindowList(QMdiArea::CreationOrder).last();
    }
    // Counts every sub-window of the MDI area, hidden ones included.
    qsizetype childCount() const { return m_main->mdiArea()->subWindowList().size(); }

    TestDatabase m_db;
    std::unique_ptr<clsApp> m_app;
    std::unique_ptr<MDIMain> m_main;
};

// Each named action is looked up and checked for caption and visibility; an empty caption in the
// table marks a separator.
TEST_F(MDIMainTest, MenusCarryTheirCaptionsAndStates) {
    const struct {
        const char* name;
        const char* caption;
        bool visible;
    } items[] = {
        {"mnu_parm", "操作", true},
        {"mnu_parm_user", "注销用户", true},
        {"mnu_system_ll", "", true},
        {"mnu_parm_con", "修改密码", true},
        {"mnu_system_l", "", true},
        {"mnu_parm_bak", "备份数据", true},
        {"mnu_system_lll", "", true},
        {"mnu_system_exit", "退出系统", true},
        {"mnu_report", "菜单", true},
        {"mnu_report_List", "菜单目录", true},
        {"menu_clear_tempfile", "删除临时文件", false},
        {"mnu_Sync", "辅助", false},
        {"mnu_Sync_DownLoad", "数据下载", true},
        {"mnu_Sync_UpLoad", "数据上传", true},
        {"mnu_Sync_structure", "同步数据结构", true},
        {"mnu_Sync_Log", "数据同步日志", true},
        {"mnu_Windows", "窗口", true},
        {"mnu_Windows_LayH", "水平平铺", true},
        {"mnu_Windows_LayV", "垂直平铺", true},
        {"mnu_Windows_LayC", "层叠", true},
        {"mnu_Windows_LayA", "排列图标", true},
        {"mnu_Windows_bar1", "", true},
        {"mnu_Windows_CloseAll", "全部关闭", true},
        {"mnu_Help", "帮助", true},
        {"mnu_About", "关于", true},
        {"mnu_question", "意见反馈", true},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        QAction* action = m_main->menuAction(QString::fromLatin1(item.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->isVisible(), item.visible);
        // A separator is expected exactly when the table's caption is the empty string, so every
        // captioned entry must be a normal action.
        EXPECT_EQ(action->isSeparator(), *item.caption == 0);
    }
    // The panel toggle starts checked because the navigation panel is shown when the window opens.
    EXPECT_TRUE(m_main->menuAction("mnu_report_List")->isChecked());
    // The menu bar's order: 操作, 菜单, 辅助 (hidden), 窗口, 帮助, then 意见反馈 as an item of its own.
    QStringList bar;
    for (QAction* action : m_main->menuBar()->actions())
        bar << action->text();
    // The menu bar's action list includes hidden menus, so 辅助 appears here even though it is not
    // visible.
    EXPECT_EQ(bar, (QStringList{"操作", "菜单", "辅助", "窗口", "帮助", "意见反馈"}));
    // 意见反馈 is a plain action on the bar, with no submenu behind it.
    EXPECT_EQ(m_main->menuAction("mnu_question")->menu(), nullptr);
}

TEST_F(MDIMainTest, ToolbarButtonsActOnTheTree) {
    QStringList keys, texts;
    for (QAction* action : m_main->tblReportHead()->actions()) {
        keys << action->objectName();
        texts << action->text();
    }
    // Buttons are identified by object name; the last two have no caption and show only their
    // icon.
    EXPECT_EQ(keys, (QStringList{"EXEC", "ADD", "MINUS", "REFREASH", "EXITSYS"}));
    EXPECT_EQ(texts, (QStringList{"执行报表", "展开", "收缩", "", ""}));
    // The captions stand under their pictures, and at the panel's design width every button is there
    // to click: the row wraps rather than hiding buttons.
    m_main->show();
    // Processing events lets the toolbar lay out its buttons before their geometry is read.
    QCoreApplication::processEvents();
    const QList<QToolButton*> tools = m_main->tblReportHead()->findChildren<QToolButton*>();
    ASSERT_EQ(tools.size(), 5);
    for (QToolButton* tool : tools) {
        EXPECT_TRUE(tool->isVisible()) << tool->objectName().toStdString();
        // Each button's rectangle must lie inside the toolbar, so none is clipped or moved into an
        // overflow menu.
        EXPECT_TRUE(m_main->tblReportHead()->rect().contains(tool->geometry()))
            << tool->objectName().toStdString();
        EXPECT_EQ(tool->toolButtonStyle(),
                  tool->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    }

    QTreeWidget& tree = *m_main->trvReport();
    // REFREASH fills the tree; the items are gathered right after, so the expand and collapse
    // checks test these same item pointers.
    m_main->tblReportHead_ButtonClick(QStringLiteral("REFREASH"));
    ASSERT_GT(tree.topLevelItemCount(), 0);
    QList<QTreeWidgetItem*> all;
    // The iterator walks every item in the tree depth-first, nested entries included, not just the
    // top level.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        all << *it;
    m_main->tblReportHead_ButtonClick(QStringLiteral("ADD"));
    for (QTreeWidgetItem* item : all)
        EXPECT_TRUE(item->isExpanded()) << item->text(0).toStdString();
    m_main->tblReportHead_ButtonClick(QStringLiteral("MINUS"));
    for (QTreeWidgetItem* item : all)
        EXPECT_FALSE(item->isExpanded()) << item->text(0).toStdString();
    // An unknown button key must be ignored; the test only requires that nothing fails.
    m_main->tblReportHead_ButtonClick(QStringLiteral("NONE"));
}

TEST_F(MDIMainTest, PanelKeepsItsWidthBoundsAndToggles) {
    // Clearing the window state lets the 1200×800 size take effect instead of a maximized one.
    m_main->setWindowState(Qt::WindowNoState);
    m_main->resize(1200, 800);
    m_main->show();
    QSplitter& splitter = *m_main->splitter();
    QWidget& panel = *m_main->panReportList();
    // At 15 twips per pixel, 2385 twips gives exactly 159 pixels.
    EXPECT_EQ(panel.width(), 159); // 2385 twips
    // The splitter is asked to give the panel far more than it may take, so the panel stops at its
    // upper bound: 5310 / 15 = 354.
    splitter.setSizes({5000, 100});
    EXPECT_EQ(panel.width(), 354); // 5310 twips
    // Squeezing the panel stops it at its lower bound: 1600 / 15 ≈ 106.7, rounded up to 107.
    splitter.setSizes({10, 5000});
    EXPECT_EQ(panel.width(), 107); // 1600 twips, to the next pixel
    // 200 pixels lies inside the bounds, so it is kept; the last check expects the panel to come
    // back at this width.
    splitter.setSizes({200, 800});

    // Triggering the checkable action flips its check and hides the whole panel, tree included.
    m_main->menuAction("mnu_report_List")->trigger(); // the user's click
    EXPECT_FALSE(m_main->menuAction("mnu_report_List")->isChecked());
    EXPECT_FALSE(m_main->panReportList()->isVisible());
    EXPECT_FALSE(m_main->trvReport()->isVisible());
    // Calling the handler directly turns the check and the panel back on, at the 200 pixels the
    // panel had before it was hidden.
    m_main->mnu_report_List_Click();
    EXPECT_TRUE(m_main->menuAction("mnu_report_List")->isChecked());
    EXPECT_TRUE(m_main->tblReportHead()->isVisible());
    EXPECT_EQ(panel.width(), 200);
}

TEST_F(MDIMainTest, WindowsMenuListsAndArrangesTheChildren) {
    m_main->show();
    openChild(QStringLiteral("管理提醒"));
    QMdiSubWindow* second = openChild(QStringLiteral("头衔"));
    QMenu* windows = m_main->menuAction("mnu_Windows")->menu();
    auto listed = [&] {
        // Emitting aboutToShow makes the menu rebuild its window list, as it does when the user
        // opens it.
        emit windows->aboutToShow();
        QStringList texts;
        for (QAction* action : windows->actions())
            if (action->objectName() == "mnu_Windows_List")
                texts << action->text() + (action->isChecked() ? "*" : "");
        return texts;
    };
    // Entries are numbered from 1 with an & mnemonic in creation order; the last child opened is
    // the active one.
    EXPECT_EQ(listed(), (QStringList{"&1 管理提醒", "&2 头衔*"}));
    second->close();
    // After the second child closes, the list shrinks to one entry, and the remaining child
    // becomes active.
    EXPECT_EQ(listed(), (QStringList{"&1 管理提醒*"}));

    openChild(QStringLiteral("用户管理"));
    // The viewport rectangle is taken before arranging, since tiled children are sized to fill it.
    const QRect area = m_main->mdiArea()->viewport()->rect();
    // Arrange(1) gives both children the full width and stacks them at different heights;
    // Arrange(2) gives full height and places them side by side.
    m_main->Arrange(1);
    QList<QMdiSubWindow*> shown = m_main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    // Two children, because the second one opened was closed above.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->width(), area.width());
    EXPECT_EQ(shown[1]->width(), area.width());
    EXPECT_NE(shown[0]->y(), shown[1]->y());
    m_main->Arrange(2);
    EXPECT_EQ(shown[0]->height(), area.height());
    EXPECT_NE(shown[0]->x(), shown[1]->x());
}

// Ctrl+F4 closes the child window in front, as in other programs of many windows, and so does Ctrl+W;
// the other child windows stay. Qt binds the close of its child windows to the platform's keys: both of
// them on this test platform, Ctrl+W alone on Linux desktops, which a child window is given here as well.
TEST_F(MDIMainTest, CtrlF4AndCtrlWCloseTheChildWindowInFront) {
    m_main->show();
    // The main window must be the active window, or the key clicks below would not reach its
    // children.
    QApplication::setActiveWindow(m_main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    // Adds a sub-window directly rather than through showChild, deletes it on close so the
    // QPointer check works, and leaves Ctrl+W as the only shortcut of its Close action.
    const auto addedAsOnLinux = [&](const QString& caption) {
        auto* window = new QWidget;
        window->setWindowTitle(caption);
        QMdiSubWindow* sub = m_main->mdiArea()->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : sub->systemMenu()->actions())
            if (action->text() == QMdiSubWindow::tr("&Close"))
                action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W)});
        sub->show();
        m_main->mdiArea()->setActiveSubWindow(sub);
        return sub;
    };
    // Four rounds: each key, with a child added by showChild and with one given only the Ctrl+W
    // binding.
    for (const bool linuxKeys : {false, true})
        for (const QKeyCombination key : {Qt::CTRL | Qt::Key_F4, Qt::CTRL | Qt::Key_W}) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString() + (linuxKeys ? " Linux" : ""));
            openChild(QStringLiteral("管理提醒"));
            // A QPointer turns null once the sub-window is deleted, so it tells whether the key
            // really closed the window.
            const QPointer<QMdiSubWindow> front =
                linuxKeys ? addedAsOnLinux(QStringLiteral("头衔")) : openChild(QStringLiteral("头衔"));
            ASSERT_EQ(m_main->mdiArea()->activeSubWindow(), front);
            QWidget* focus = QApplication::focusWidget();
            // The key goes to the focused widget if there is one, otherwise to the front child's
            // content.
            QTest::keyClick(focus ? focus : front->widget(), key.key(), key.keyboardModifiers());
            // Objects queued with deleteLater are removed only when DeferredDelete events are
            // delivered; sending them now makes a deleted window show up as a null pointer.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(front.isNull()) << "the window in front closed";
            QStringList left;
            for (const QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
                left << sub->widget()->windowTitle();
            // Only the window behind survives the key.
            EXPECT_EQ(left.join(u',').toStdString(), "管理提醒");
            // Closing what is left makes every round start with an empty MDI area.
            CloseAllChildForms();
        }
}

TEST_F(MDIMainTest, CloseAllChildFormsLeavesTheMainWindow) {
    m_main->show();
    // Closing all children when there are none must leave the main window shown.
    CloseAllChildForms();
    EXPECT_TRUE(m_main->isVisible());

    openChild(QStringLiteral("管理提醒"));
    auto* stubborn = new StubbornWindow;
    stubborn->setWindowTitle(QStringLiteral("头衔"));
    m_main->showChild(stubborn);
    openChild(QStringLiteral("用户管理"));
    // The Windows menu's close-all is driven through its click handler.
    m_main->mnu_Windows_CloseAll_Click();
    // The window that refuses stays; the others are gone.
    const QList<QMdiSubWindow*> left = m_main->mdiArea()->subWindowList();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->widget(), stubborn);
    EXPECT_TRUE(m_main->isVisible());
}

TEST_F(MDIMainTest, LogOffClosesChildrenAndRebuildsForTheNewOperator) {
    clsMDB& db = m_db.db();
    // User 2 ("zhang") gets role 7, which grants 添加 on module 头衔 only; the password is stored
    // encoded, as the login check expects.
    ASSERT_TRUE(db.ExecSQL(
        "INSERT INTO manage_user (muid,userid,name,pwd,mdid,isdel,flag) VALUES (2,'zhang','张三',?,"
        "1,0,0)",
        {enCodeValue(QStringLiteral("pw"))}));
    ASSERT_TRUE(db.ExecSQL("INSERT INTO manage_module_roleName (pmrid,name) VALUES (7,'头衔维护')"));
    // The module and right ids are looked up by name, so the test does not depend on the ids the
    // fixture database gives them.
    ASSERT_TRUE(db.ExecSQL("INSERT INTO manage_module_role (mmid,mrid,pmrid) SELECT m.mmid,r.mrid,7 FROM "
                           "manage_module m, manage_role r WHERE m.name='头衔' AND r.name='添加'"));
    ASSERT_TRUE(db.ExecSQL("INSERT INTO manage_user_rolename (muid,pmrid) VALUES (2,7)"));
    // The tree and status bar are first built for veziz, so any change after the log-off comes
    // from rebuilding them for the new user.
    ApplicationShell::LoadReportList(*m_app, *m_main->trvReport());
    ApplicationShell::InitStatusBar(*m_app, *m_main->statusBar());
    openChild(QStringLiteral("管理提醒"));
    openChild(QStringLiteral("头衔"));

    int logins = 0;
    // For the hook's lifetime, every modal dialog comes here instead of running; dialogs other
    // than the login form are rejected at once.
    ScopedHook<int(QDialog&)> login(ModalRunner::handler(), [&](QDialog& dialog) {
        auto* form = qobject_cast<frmLogin*>(&dialog);
        if (!form)
            return int(QDialog::Rejected);
        ++logins;
        // Children are closed before the login dialog comes.
        EXPECT_EQ(childCount(), 0);
        form->txtUserName()->setText(QStringLiteral("zhang"));
        form->txtPassWord()->setText(QStringLiteral("pw"));
        // Clicking OK on the filled form performs the login before the dialog is reported as
        // accepted.
        form->cmdOK_Click(0);
        return int(QDialog::Accepted);
    });
    MessageRecorder messages;
    m_main->mnu_parm_user_Click();
    EXPECT_EQ(logins, 1);
    // A successful log-off shows no message; if one does appear, its texts are printed to aid
    // diagnosis.
    EXPECT_TRUE(messages.empty()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(childCount(), 0);
    QTreeWidget& tree = *m_main->trvReport();
    // The rebuilt tree shows 头衔, the one module zhang was granted, once, and no longer shows 用户管理.
    EXPECT_EQ(tree.findItems(QStringLiteral("头衔"), Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    EXPECT_TRUE(tree.findItems(QStringLiteral("用户管理"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    auto* panel = m_main->statusBar()->findChild<QLabel*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    // The status bar's first panel now names the new operator.
    EXPECT_EQ(panel->text(), "用户：张三");
}

TEST_F(MDIMainTest, PasswordAndBackupOpenTheirDialogsModally) {
    MessageRecorder messages;
    m_main->mnu_parm_con_Click();
    m_main->mnu_parm_bak_Click();
    // With no factory registered, each click shows one "not installed" message naming the form.
    EXPECT_EQ(messages.texts(), (QStringList{"窗口“frmAdd_UserPwd”尚未安装，暂时不能打开。",
                                             "窗口“frmBackData”尚未安装，暂时不能打开。"}));

    QStringList ran;
    // The hook records each modal dialog by object name and accepts it without showing it.
    ScopedHook<int(QDialog&)> modal(ModalRunner::handler(), [&](QDialog& dialog) {
        ran << dialog.objectName();
        return int(QDialog::Accepted);
    });
    // Each factory captures its own name by value, so the dialog it makes carries that name.
    for (const QString& name : {QStringLiteral("frmAdd_UserPwd"), QStringLiteral("frmBackData")})
        FormFactory::registerForm(name, [name] {
            auto* dialog = new QDialog;
            dialog->setObjectName(name);
            return dialog;
        });
    m_main->mnu_parm_con_Click();
    m_main->mnu_parm_bak_Click();
    // The feedback window is one instance, shown modally each time.
    m_main->mnu_question_Click();
    m_main->mnu_question_Click();
    // The factory registry outlives this test, so both names are reset to factories that return
    // nothing, the state the first half of this test started from.
    for (const QString& name : {QStringLiteral("frmAdd_UserPwd"), QStringLiteral("frmBackData")})
        FormFactory::registerForm(name, [] { return nullptr; });
    EXPECT_EQ(ran, (QStringList{"frmAdd_UserPwd", "frmBackData", "frmBBS", "frmBBS"}));
    // The second round shows no message: the two from the first round are all there are.
    EXPECT_EQ(messages.messages().size(), 2);
}

TEST_F(MDIMainTest, ExitAndCloseEmptyTheTemporaryFolder) {
    const QString temp = AppInfo::tempFolder();
    ASSERT_TRUE(QDir().mkpath(temp));
    auto makeFile = [&](const QString& name) {
        QFile file(QDir(temp).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // A read-only file is still expected to be removed.
        file.setPermissions(QFileDevice::ReadOwner); // read-only goes too
    };
    makeFile(QStringLiteral("a.doc"));
    makeFile(QStringLiteral("b.xls"));
    m_main->show();
    openChild(QStringLiteral("管理提醒"));
    // Exiting empties the temporary folder, closes the children and hides the main window.
    m_main->mnu_system_exit_Click();
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(childCount(), 0);
    EXPECT_FALSE(m_main->isVisible());

    // Closing the window by its close box does the same.
    auto second = std::make_unique<MDIMain>();
    // gMDIMain follows the window in use and is set back afterwards, so TearDown clears a pointer
    // to a window that still exists.
    gMDIMain = second.get();
    second->show();
    makeFile(QStringLiteral("c.txt"));
    // close() sends the same close event the title bar's close box sends.
    second->close();
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty());
    gMDIMain = m_main.get();
}

} // namespace

namespace {

// An exit whose clean-up cannot run says why and still ends.
TEST_F(MDIMainTest, ExitTellsWhyTheTemporaryFolderCouldNotBeEmptied) {
    // A plain file at the folder's path means the folder cannot be listed or emptied.
    QFile notAFolder(AppInfo::tempFolder());
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    MessageRecorder messages;
    m_main->show();
    openChild(QStringLiteral("管理提醒"));
    m_main->mnu_system_exit_Click();
    // Exactly one message, giving the folder in the platform's native separators, with an
    // information icon and the default title.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.last().text.contains(QDir::toNativeSeparators(AppInfo::tempFolder())));
    EXPECT_EQ(messages.last().icon, MsgIcon::Information);
    EXPECT_EQ(messages.last().title, AppInfo::AppTitle); // the program's default title
    // The exit still closes the children and hides the window after the message.
    EXPECT_EQ(childCount(), 0);
    EXPECT_FALSE(m_main->isVisible());
}

} // namespace

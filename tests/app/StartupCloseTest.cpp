// A close of the main window asked for during the start is never lost: it ends the program as a close
// does once the reminder list is up, the list's read stopped first, and nothing is said.
#include "app/Startup.h"
#include "core/Globals.h"
#include "core/clsMDB.h"
#include "lists/ListWindowBase.h"
#include "shell/MDIMain.h"
#include "tests/app/StartupScript.h"
#include "tests/fixtures/HeldRead.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/RecordedProgress.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

using namespace startuptests;

namespace {

// Closes the main window at once when it is first shown, as a user who closes it the moment it appears.
class CloseOnShow : public QObject {
public:
    CloseOnShow() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == gMDIMain && gMDIMain)
            QTimer::singleShot(0, gMDIMain, &QWidget::close);
        return false;
    }
};

// The rows of each list window's grid when the window is closed: what its loads left in it.
class RowsAtClose : public QObject {
public:
    RowsAtClose() { qApp->installEventFilter(this); }

    QList<int> rows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            if (const auto* list = qobject_cast<ListWindowBase*>(watched))
                rows << list->dbView->Rows();
        return false;
    }
};

class StartupCloseTest : public StartupFixture {
protected:
    // Customers who are all due.
    void addDueCustomers(int count) {
        ASSERT_TRUE(t.db().ExecSQL(
            QStringLiteral(
                "insert into customer_info (cardname, company, etid, duty, jp, dateday, nextdate, "
                "sign_date, address, isdel) "
                "with recursive n(i) as (select 1 union all select i + 1 from n limit %1) "
                "select '联系人' || i, '客户' || i, 2, 1, 'KH' || i, '30', '2020-01-01', '2019-01-01', "
                "'人民路' || i || '号', 0 from n")
                .arg(count)));
    }
};

} // namespace

TEST_F(StartupCloseTest, AMainWindowClosedAsItAppearsEndsTheStart) {
    ScriptedDialogs dialogs(rightLogin);
    const CloseOnShow closing;
    Startup startup;
    EXPECT_FALSE(startup.run());
    EXPECT_TRUE(startup.mainWindow()->isShutDown());
    EXPECT_FALSE(startup.mainWindow()->isVisible());
    EXPECT_TRUE(startup.mainWindow()->mdiArea()->subWindowList().isEmpty()) << "no reminder list opened";
    EXPECT_EQ(ended.code, -1);
    EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
}

// The reminder list's read (ahead, on a thread and a connection of its own) is held before its first row
// until it is stopped: one that the close does not stop ends after 10 s with its rows.
TEST_F(StartupCloseTest, AMainWindowClosedWhileTheReminderListReadsStopsTheReadAndEndsTheProgram) {
    addDueCustomers(100);
    const HeldRead held([] { return true; });
    ASSERT_TRUE(HeldRead::holdReadsOf(t.db(), QStringLiteral("customer_info_view")));
    ScriptedDialogs dialogs(rightLogin);
    RecordedProgress displays;
    bool closed = false;
    bool closedUnderTheRead = false;
    displays.goOn = [&] {
        if (!std::exchange(closed, true)) {
            gMDIMain->close(); // while the read goes on
            closedUnderTheRead = gMDIMain->isShutDown();
        }
        return true;
    };
    const RowsAtClose lists;
    QStringList readAfterTheClose;
    const ScopedHook<void(const QString&)> queries(clsMDB::queryObserver(), [&](const QString& sql) {
        if (closed)
            readAfterTheClose << sql;
    });
    Startup startup;
    ASSERT_TRUE(startup.run());
    // The program's events, until the close is carried out (which would end its event loop).
    ASSERT_TRUE(QTest::qWaitFor([&] { return startup.mainWindow()->isShutDown(); }, 60000));
    EXPECT_EQ(displays.log, QStringList({QStringLiteral("start 管理提醒 0"), QStringLiteral("finish")}));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(closedUnderTheRead);
    // The read stopped: the list closed with its header row alone, not the 100 customers.
    EXPECT_FALSE(held.outlasted()) << "the read ran on until it had run 10 s";
    EXPECT_EQ(lists.rows, QList<int>{1});
    EXPECT_TRUE(readAfterTheClose.isEmpty())
        << "nothing more is read: " << readAfterTheClose.join('|').toStdString();
    EXPECT_TRUE(startup.mainWindow()->isShutDown());
    EXPECT_FALSE(startup.mainWindow()->isVisible());
    EXPECT_EQ(ended.code, -1);
    EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
}

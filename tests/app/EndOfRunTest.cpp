// Every way the program ends leaves its folder clean: the attachment copies in temp/ (those of the run
// and those a killed run left) are gone and the single-instance lock is released, at the moment the
// program ends. An end from inside the run goes through std::exit, which skips what the end of main()
// would do, so the folder is looked at as the end is asked for.
#include "app/Startup.h"
#include "core/AppInfo.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "shell/MDIMain.h"
#include "tests/app/StartupScript.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace startuptests;

namespace {

struct FolderState {
    QStringList copies; // the files in temp/
    bool lockFree = false;
};

FolderState folderNow() {
    FolderState state;
    state.copies = QDir(AppInfo::tempFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QLockFile probe(QDir(AppInfo::programFolder()).filePath(QStringLiteral("crm.lock")));
    state.lockFree = probe.tryLock(0);
    return state;
}

// Attachment copies as a run leaves them, a read-only one among them.
void leaveCopies() {
    ASSERT_TRUE(QDir().mkpath(AppInfo::tempFolder()));
    for (const QString& name : {QStringLiteral("报价.xls"), QStringLiteral("合同.doc")}) {
        QFile file(QDir(AppInfo::tempFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("copy");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner);
    }
}

void damageTheDatabase(TestDatabase& t) {
    t.db().CloseDatabase();
    QFile file(t.file());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
}

} // namespace

TEST(EndOfRun, EveryEndEmptiesTheTemporaryFolderAndReleasesTheLock) {
    const QList<Attempt> rightLogin{{QStringLiteral("veziz"), QStringLiteral("123456")}};
    const struct Route {
        const char* what;
        std::function<void(TestDatabase&)> before; // the folder and database as the start finds them
        QList<Attempt> logins;
        std::function<void()> during; // what the user does once the main window stands
        QString said;                 // the first message of the run; empty: none
    } routes[] = {
        {"the first start",
         [](TestDatabase&) {
             Settings::SaveSetting(AppInfo::ConfigSection, QStringLiteral("abcd1234"), QStringLiteral("0"));
         },
         {},
         nullptr,
         QStringLiteral("配置成功！请重新启动系统!")},
        {"取消 at the login", nullptr, {Attempt{}}, nullptr, {}},
        {"a damaged database file",
         damageTheDatabase,
         {},
         nullptr,
         QStringLiteral("文件不是数据库，或者已经损坏：file is not a database")},
        {"an unknown error after the login",
         [](TestDatabase& t) {
             ASSERT_TRUE(t.db().ExecSQL(QStringLiteral("delete from info_parameter where name='回访周期'")));
         },
         rightLogin, nullptr, QStringLiteral("系统发生未知错误，不能运行！")},
        {"注销用户, then 取消 at the login",
         nullptr,
         rightLogin + QList<Attempt>{Attempt{}},
         [] {
             leaveCopies(); // attachments opened during the run
             gMDIMain->mnu_parm_user_Click();
         },
         {}},
        {"the main window closed", nullptr, rightLogin, [] { gMDIMain->close(); }, {}},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        TestDatabase t;
        MessageRecorder messages;
        leaveCopies(); // by a run that was killed
        if (route.before)
            route.before(t);
        std::optional<FolderState> atEnd;
        const ScopedHook<void(int)> ending(ProgramEnd::handler(), [&](int) {
            if (!atEnd)
                atEnd = folderNow();
        });
        ScriptedDialogs dialogs(route.logins);
        {
            Startup startup;
            if (startup.run() && route.during)
                route.during();
        }
        // The end of main(), where the run ended by returning there.
        if (!atEnd)
            atEnd = folderNow();
        EXPECT_EQ(messages.texts().value(0), route.said);
        EXPECT_TRUE(atEnd->copies.isEmpty()) << atEnd->copies.join(u' ').toStdString();
        EXPECT_TRUE(atEnd->lockFree);
    }
}

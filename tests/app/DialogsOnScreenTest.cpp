// Every dialog the program opens fits the screen it opens on, with names as long as the program takes
// in every list that its pickers and fields show.
#include "app/FormRegistration.h"
#include "core/Globals.h"
#include "core/clsApp.h"
#include "tests/app/ProgramWindows.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(DialogsOnScreen, EveryDialogFitsItsScreenWithLongNamesListed) {
    TestDatabase t;
    MessageRecorder messages;
    // `gMDB` points at the test database until it is restored below. `registerAllForms` fills the
    // registry that `ProgramWindows::all` reads.
    clsMDB* previous = std::exchange(gMDB, &t.db());
    registerAllForms();
    // The 18-character phrase repeated nine times gives 162 characters, and `left(150)` cuts it to
    // 150. All of them are single UTF-16 units.
    const QString name = QStringLiteral("华东区域重点战略合作伙伴客户关系管理").repeated(9).left(150);
    // Each statement binds the long name to `?1`, filling types, parameters 1, 4 and 27, a
    // department, a user, a role name, a module and a role. It also moves `veziz` into department
    // 99.
    for (const char* sql :
         {"insert into customer_type (etid,name,description,pid) values (99,?1,?1,1)",
          "insert into info_parameter (pmid,name) values (1,?1),(4,?1),(27,?1)",
          "insert into manage_dept (mdid,name,description,pid) values (99,?1,?1,1)",
          "insert into manage_user (userid,name,pwd,mdid) values (?1,?1,'',99)",
          "insert into manage_module_roleName (name,remark) values (?1,?1)",
          "insert into manage_module (name) values (?1)", "insert into manage_role (name) values (?1)",
          "update manage_user set name=?1, mdid=99 where userid='veziz'"})
        ASSERT_TRUE(t.db().ExecSQL(QString::fromLatin1(sql), {name})) << sql;
    // The operator, whose names the About window shows.
    clsApp app(t.db());
    // The login must succeed so `gApp` holds an operator while the dialogs load; it is restored
    // after the loop.
    ASSERT_TRUE(app.CheckUserPassword(QStringLiteral("veziz"), QStringLiteral("123456")));
    clsApp* previousApp = std::exchange(gApp, &app);

    QString current;
    QStringList seen;
    // Instead of a modal run, each dialog is shown, laid out and its frame, window border
    // included, checked against its screen's available area. Returning `Rejected` at once keeps
    // anything from waiting for input.
    ScopedHook<int(QDialog&)> runner(ModalRunner::handler(), [&](QDialog& dialog) {
        seen << current;
        dialog.show();
        QApplication::processEvents(); // the layout takes in what the showing loaded
        const QRect area = dialog.screen()->availableGeometry();
        const QRect shown = dialog.frameGeometry();
        EXPECT_TRUE(area.contains(shown)) << current.toStdString() << ": " << shown.width() << " x "
                                          << shown.height() << " at " << shown.x() << ", " << shown.y();
        dialog.hide();
        return int(QDialog::Rejected);
    });
    // Windows that are not dialogs are made and destroyed without being shown.
    for (const auto& [windowName, make] : ProgramWindows::all()) {
        current = windowName;
        const std::unique_ptr<QWidget> window = make();
        if (auto* dialog = qobject_cast<QDialog*>(window.get()))
            ModalRunner::run(*dialog);
    }
    gMDB = previous;
    gApp = previousApp;
    // At least 30 dialogs must reach the hook, the named ones among them.
    EXPECT_GE(seen.size(), 30);
    for (const char* dialog :
         {"frmadd_client", "frmadd_info_records", "frmadd_user", "frmtotal_rpt", "frmAbout"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(dialog))) << dialog;
}

} // namespace

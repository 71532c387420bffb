// links: crm_app
// The list queries and the time of each step of a user's opening sequence over 100,000 customers:
// login to the reminder list "管理提醒", open "所有客户", open the report "分类清单" (its condition
// dialog answered with 查询), switch back to "所有客户", preview the report, close the report. Only the
// window the user goes to should run its list query, and closing the report gives its memory back (to
// within 50 MiB of what was resident before it opened). --customers N sets the number of customers.
#include "app/FormRegistration.h"
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
#include "core/Globals.h"
#include "core/clsApp.h"
#include "core/clsMDB.h"
#include "reports/frmReport.h"
#include "shell/ApplicationShell.h"
#include "shell/MDIMain.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/ProcessMemory.h"
#include "tests/fixtures/SampleData.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/MemoryRelease.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

QMdiSubWindow* child(MDIMain& main, const QString& caption) {
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (sub->windowTitle() == caption || (sub->widget() && sub->widget()->windowTitle() == caption))
            return sub;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::Arguments arguments(QStringLiteral("The time of each step of a user's opening sequence."));
    arguments.addNumber(QStringLiteral("customers"), QStringLiteral("customers in the database"), 100000, 1,
                        10000000);
    return bench::run<QApplication>(argc, argv, arguments, [&](bench::Limits& limits) {
        const int customers = arguments.number(QStringLiteral("customers"));
        TestDatabase tdb;
        if (!SampleData::fillCustomers(tdb.db(), customers)) {
            limits.fail("the sample database filled", tdb.db().lastError().toStdString());
            return;
        }
        MessageRecorder messages;
        registerAllForms();
        ApplicationShell::installShellServices();
        // The report's condition dialog runs its query.
        ModalRunner::handler().install([](QDialog& dialog) {
            if (auto* query = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK_0")))
                query->click();
            return int(QDialog::Rejected);
        });
        // BENCH_NO_TRIM=1: closed windows keep their memory with the process, as before it was given back.
        if (qEnvironmentVariableIsSet("BENCH_NO_TRIM"))
            MemoryRelease::handler().install([] {});
        QStringList queries;
        clsMDB::queryObserver().install([&](const QString& sql) {
            if (sql.startsWith(QLatin1String("SELECT ciid,sign_date,nextdate")))
                queries << (sql.contains(QLatin1String("Nextdate<")) ? QStringLiteral("管理提醒")
                                                                     : QStringLiteral("所有客户"));
        });

        gMDB = &tdb.db();
        clsApp session(tdb.db());
        gApp = &session;
        MDIMain main;
        gMDIMain = &main;
        main.resize(1400, 900);
        main.show();
        QApplication::setActiveWindow(&main);
        settle();

        bench::Figure residentKiB = bench::Figure::missing("no step ran");
        // Each step, and the one list query it may run: that of the window the user goes to, if any.
        QStringList stepsWithOtherQueries;
        const auto step = [&](const char* name, const QString& goesTo, const std::function<void()>& action) {
            queries.clear();
            const auto start = std::chrono::steady_clock::now();
            action();
            settle();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            residentKiB = bench::processKiB("VmRSS:");
            std::printf("%-34s %9.1f ms  resident %5.0f MiB  list queries %lld: %s\n", name, ms,
                        residentKiB.value() / 1024, static_cast<long long>(queries.size()),
                        qPrintable(queries.join(QStringLiteral(", "))));
            if (queries != (goesTo.isEmpty() ? QStringList() : QStringList{goesTo}))
                stepsWithOtherQueries << QString::fromUtf8(name);
        };
        std::printf("opening sequence over %d customers\n", customers);
        step("login -> 管理提醒", QStringLiteral("管理提醒"), [&] {
            session.CheckUserPassword(QStringLiteral("veziz"), QStringLiteral("123456"));
            main.OpenReportNode(QStringLiteral("管理提醒"));
        });
        step("open 所有客户", QStringLiteral("所有客户"),
             [&] { main.OpenReportNode(QStringLiteral("所有客户")); });
        const bench::Figure beforeReportKiB = residentKiB;
        step("open 分类清单 (report, built)", QString(),
             [&] { main.OpenReportNode(QStringLiteral("分类清单")); });
        step("switch back to 所有客户", QStringLiteral("所有客户"),
             [&] { main.mdiArea()->setActiveSubWindow(child(main, QStringLiteral("所有客户"))); });
        QMdiSubWindow* report = child(main, QStringLiteral("分类清单报表"));
        limits.holds("分类清单 opened in a window of its own", report != nullptr);
        if (report) {
            main.mdiArea()->setActiveSubWindow(report);
            settle();
            if (auto* window = qobject_cast<frmReport*>(report->widget()))
                step("print preview of 分类清单, closed", QString(),
                     [&] { window->Toolbar1_ButtonClick(QStringLiteral("bt_Preview")); });
            step("close 分类清单", QString(), [&] { report->close(); });
            limits.atMost("resident after 分类清单 closed, less before it opened",
                          (residentKiB - beforeReportKiB) / bench::Figure(1024), 50, " MiB");
        }
        limits.holds("each step ran the list query of the window it goes to alone, once",
                     stepsWithOtherQueries.isEmpty(),
                     qPrintable(stepsWithOtherQueries.join(QStringLiteral("; "))));
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            std::printf("open: %s\n", qPrintable(sub->windowTitle()));
        for (const QString& text : messages.texts())
            std::printf("message: %s\n", qPrintable(text));
        limits.holds("the sequence showed no message", messages.empty());
        gMDIMain = nullptr;
        gApp = nullptr;
        gMDB = nullptr;
    });
}

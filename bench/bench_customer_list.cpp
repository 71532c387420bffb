// links: crm_lists
// The customer list "所有客户" over 100,000 customers: the reload against a bare sqlite3_step read of the
// same query, the two taking turns, the pinyin search on "客户名称" from the button to the filled grid, the
// export of the whole grid (the writer alone, and as the user runs it: busy cursor and, past half a second,
// the progress dialog counting rows), and the peak memory with the list open. The number of customers may be
// given (--customers 1000000).
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
#include "core/NodeCatalogue.h"
#include "core/WaitCursor.h"
#include "core/clsMDB.h"
#include "lists/GridExport.h"
#include "lists/ListSearch.h"
#include "lists/frmDBListPact.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/ProcessMemory.h"
#include "tests/fixtures/SampleData.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv) {
    bench::Arguments arguments(
        QStringLiteral("The customer list 所有客户: reload, pinyin search, export, memory."));
    arguments.addNumber(QStringLiteral("customers"), QStringLiteral("customers in the database"), 100000, 1,
                        10000000);
    return bench::run<QApplication>(argc, argv, arguments, [&](bench::Limits& limits) {
        const int customers = arguments.number(QStringLiteral("customers"));
        TestDatabase tdb;
        if (!SampleData::fillCustomers(tdb.db(), customers)) {
            limits.fail("the sample database filled", tdb.db().lastError().toStdString());
            return;
        }
        tdb.db().CloseDatabase();
        const long peakBefore = processStatusKiB("VmHWM:");
        MessageRecorder messages;

        const ListWindowParams params = NodeCatalogue::configFor(QStringLiteral("所有客户")).list;
        int bareRows = 0;

        // The window opened (its first load runs as it is shown), then reloaded in turn with the bare read,
        // each load painted as the user sees it.
        frmDBListPact list;
        list.setListParams(params);
        list.resize(1200, 800);
        const double firstMs = bench::millis([&] {
            list.show();
            QApplication::processEvents();
        });
        const long peakFirstLoad = processStatusKiB("VmHWM:");
        const bench::SideBySide reload = bench::sideBySide(
            3,
            [&] {
                list.loadList();
                list.dbView->viewport()->repaint();
            },
            // As the reload, which opens the window's connection, reads and closes it: the statement
            // read on a connection opened in the step as the program opens its own, with its engine
            // settings.
            [&] { bareRows = bench::readOnOwnConnection(params.txtSQL); });
        const int loadedRows = list.dbView->Rows() - 1;

        QApplication::processEvents();      // the activation's own load, before the search
        list.cmbSearch->setCurrentIndex(0); // 客户名称
        list.txtSearchValue->setText(QStringLiteral("成都"));
        const double searchMs = bench::millis([&] {
            list.btnSearch->click();
            QApplication::processEvents();
        });
        const int found = list.dbView->Rows() - 1;
        // For a profiler: the search again and again from the whole list.
        for (int i = qEnvironmentVariableIntValue("SEARCH_REPEAT"); i > 0; --i) {
            list.txtSearchValue->clear();
            list.loadList();
            list.txtSearchValue->setText(QStringLiteral("成都"));
            list.btnSearch->click();
            QApplication::processEvents();
        }
        for (const QString& text : messages.texts())
            std::printf("message: %s\n", qPrintable(text));
        list.txtSearchValue->clear();
        list.loadList();

        {
            const long peakLoaded = processStatusKiB("VmHWM:");
            const SearchQuery q = ListSearch::likeCondition(QStringLiteral("jp"), QStringLiteral("CD"));
            const QString sql = ListSearch::spliceCondition(params.txtSQL, q.sql);
            clsMDB db;
            QString openError;
            const double openMs = bench::millis([&] { db.OpenDatabase(openError); });
            int n = 0;
            const double queryMs = bench::millis([&] {
                const auto rs = db.GetRS(sql, q.params);
                n = rs ? rs->RecordCount() : -1;
            });
            const double countMs = bench::millis(
                [&] { db.GetRS(QStringLiteral("select count(*) from customer_info where jp like '%CD%'")); });
            std::printf("  parts: open %.1f ms, search query %.1f ms (%d rows), bare like count %.1f ms; "
                        "peak %ld KiB\n",
                        openMs, queryMs, n, countMs, peakLoaded);
        }
        const TemporaryFolder out;
        QString exportError;
        bool exported = false;
        const double exportMs = bench::millis([&] {
            exported = GridExport::writeFile(list.dbView->grid(), out.filePath(QStringLiteral("all.xls")),
                                             exportError);
        });
        const long exportBytes = QFile(out.filePath(QStringLiteral("all.xls"))).size();
        // As the export command runs it: the program's busy cursor and progress dialog.
        WaitCursor::handler().install([](bool on) {
            if (on)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QGuiApplication::restoreOverrideCursor();
        });
        QString error;
        GridExport::Outcome saved = GridExport::Outcome::Nothing;
        const double saveMs = bench::millis([&] {
            saved = GridExport::save(list.dbView->grid(), out.filePath(QStringLiteral("all2.xls")), error);
        });
        QApplication::processEvents();
        const long peak = processStatusKiB("VmHWM:");

        std::printf("customer list \"所有客户\" over %d customers\n", customers);
        std::printf("window shown with its first load, painted:  %8.1f ms (%d rows)\n", firstMs, loadedRows);
        std::printf("  process peak after it: %ld KiB\n", peakFirstLoad);
        std::printf("reload (loadList, painted), fastest of 3:   %8.1f ms\n", reload.program);
        std::printf("bare sqlite3_step read of the list query:   %8.1f ms, fastest of 3, in turn with the "
                    "reloads (%d "
                    "rows)\n",
                    reload.bare, bareRows);
        std::printf("pinyin search 客户名称=成都, button to grid: %8.1f ms (%d rows)\n", searchMs, found);
        std::printf("export of the whole grid, writer alone:     %8.1f ms (%ld bytes)\n", exportMs,
                    exportBytes);
        std::printf("  with busy cursor and progress dialog:     %8.1f ms (%s)\n", saveMs,
                    saved == GridExport::Outcome::Saved ? "saved" : "NOT saved");
        std::printf(
            "process peak: %ld KiB with the list open, searched and exported (%ld KiB before the window, "
            "the sample database filled)\n",
            peak, peakBefore);
        limits.holds("the list opened, searched and exported without a message", messages.empty());
        limits.holds("the reload and the bare read read the same rows",
                     loadedRows > 0 && loadedRows == bareRows,
                     std::to_string(loadedRows) + " and " + std::to_string(bareRows));
        limits.holds("the whole grid exported by the writer alone", exported && exportBytes > 0,
                     exported ? std::to_string(exportBytes) + " bytes" : exportError.toStdString());
        limits.holds("the whole grid exported", saved == GridExport::Outcome::Saved, error.toStdString());
        limits.atMost("reload of 所有客户 / bare read", reload.ratio(), 1.3);
    });
}

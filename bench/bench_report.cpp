// links: crm_reports
// The report window over 100,000 customers: the list report of "分类清单"'s statement from the
// confirmed conditions to the filled and fitted grid, in turn with a bare sqlite3_step read of the same
// statement, and what the build adds to memory; saving it; the print preview of 1,000, 10,000 and
// 100,000 rows (from the window's preview button to the first page painted on screen, turning pages
// with "下一页" and jumping to the last page and back, each painted, memory with the preview open), and
// of the "分类清单" cross table, each held to the same limits (a preview that never opens, shows no page
// or is not painted misses them); the preview of "分类统计" without conditions (its first page and a
// repaint) and its print to PDF; and printing the 100,000-row report to PDF with its progress dialog,
// the file holding the pages laid out (read back from it), with its time and the process's peak
// memory. A save or a print that fails is a limit missed.
// --million (or REPORT_BENCH_1M=1) runs the list report over 100,000 and then 1,000,000 customers, for
// its growth, the preview over the 1,000,000 rows (49 columns, 181,824 pages), and the preview and print
// of "分类统计" over them. --customers N runs it all over N customers instead of 100,000, the laid-out
// previews over a hundredth and a tenth of them.
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
#include "bench/ReportPreview.h"
#include "core/Globals.h"
#include "core/NodeCatalogue.h"
#include "core/clsMDB.h"
#include "lists/GridExport.h"
#include "reports/ListConditions.h"
#include "reports/PrintControl.h"
#include "reports/StatisticsConditions.h"
#include "reports/clsPreView.h"
#include "reports/frmReport.h"
#include "tests/fixtures/ProcessMemory.h"
#include "tests/fixtures/SampleData.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/reports/ConfirmedCondition.h"
#include "tests/reports/ListReportWindow.h"
#include "tests/reports/TestPrinters.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <malloc.h>

namespace {

// Printing the 100,000-row report (18,184 pages) to PDF took 42 s here on a quiet and on a busy machine
// alike (one thread, 2.3 ms a page): the limit leaves room for the machine and catches a printing half
// again as slow.
constexpr double PdfPrintLimitMs = 60000;

int pdfPages(const QString& file) {
    QProcess run;
    run.start(QStringLiteral("pdfinfo"), {file});
    run.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(run.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Prints a grid under a page header with the preview flag off, as the report window's print button
// does; the pages laid out.
int printedPages(DataGrid& grid, const QString& header) {
    clsPreView job;
    job.setPreView(false);
    job.setHeader(header);
    job.setVsGridHWnd(&grid);
    job.PrintGrid();
    return job.PageCount();
}

// The text of a PDF file as pdftotext reads it, all pages.
QString pdfText(const QString& file) {
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    run.waitForFinished(60000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The "分类清单" report window: a one-axis cross table with a member per customer and 18 measures, over
// the statement of its condition dialog.
std::unique_ptr<frmReport> categoryListWindow() {
    auto window = std::make_unique<frmReport>();
    window->setCondForm(new ConfirmedCondition(
        QStringLiteral(" SELECT  * from customer_info_view order by typename,epname desc ")));
    window->setReportType(1);
    window->setCrossTableType(1);
    window->setXAxisField(QStringLiteral("epcode"));
    window->setXAxisTitle(QStringLiteral("epcode"));
    window->setCalcFields(QStringLiteral(
        "epname:分类名称,specs:型号规格,ephostno:出厂编号,typename:分类类型,user_dept:使用部门,"
        "installaddr:安装地点,timelimit:使用年限(年),buy_date:购置日期,produce_date:出厂日期,"
        "user_date:启用日期,buyer:采购员,provider:供应商,tel:联系电话,repairtel:售后电话,"
        "produce_company:制造厂家,epmoney:分类原值,epcheckstatus:验收状态,status:分类状态"));
    window->setReportTitle(QStringLiteral("分类清单报表"));
    window->Form_Load();
    return window;
}

// The "分类统计" report window as its navigation entry opens it, confirmed without conditions: a row per
// customer type whose name cells hold every company name of the type joined (some 3 characters a
// customer).
std::unique_ptr<frmReport> categoryStatisticsWindow() {
    const ReportNodeParams entry = NodeCatalogue::configFor(QStringLiteral("分类统计")).report;
    auto window = std::make_unique<frmReport>();
    window->setCondForm(new ConfirmedCondition(
        StatisticsConditions().execCond(StatisticsConditions::Statement::GroupedCount)));
    window->setReportType(entry.ReportType);
    window->setCrossTableType(entry.CrossTableType);
    window->setXAxisTitle(entry.XAxisTitle);
    window->setXAxisField(entry.XAxisField);
    window->setCalcFields(entry.CalcFields);
    window->setReportTitle(entry.Title);
    window->Form_Load();
    return window;
}

// No cell of a printed table shows this many characters: a longer text is cut.
constexpr qsizetype LongestShownText = 1000;

// The preview of "分类统计" (its cells of hundreds of thousands of characters, millions at 1,000,000
// customers): its first page within `limitMs` (a quarter of a second at 1,000,000 customers, a tenth at
// 100,000: as quick as the other previews), a repaint within 50 ms; and its print to PDF within
// `limitMs`, the file holding what the pages show, each long cell ended by "…", no cell's whole text.
void categoryStatisticsPrinted(bench::Limits& limits, const QString& folder, double limitMs) {
    std::unique_ptr<frmReport> window = categoryStatisticsWindow();
    window->SelectCond();
    const GridModel& grid = window->Grid()->grid();
    qsizetype longest = 0;
    int longCells = 0;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            const qsizetype length = grid.TextMatrix(r, c).size();
            longest = std::max(longest, length);
            longCells += length > LongestShownText;
        }
    std::printf(
        "\"分类统计\": %d rows x %d columns, %d cells longer than %lld characters, the longest %lld\n",
        grid.Rows(), grid.Cols(), longCells, static_cast<long long>(LongestShownText),
        static_cast<long long>(longest));
    const bench::RepaintFigures preview = bench::previewRepaintOf(*window);
    std::printf(
        "print preview of \"分类统计\": first page %8.1f ms, a repaint %8.2f ms (median of 5), %d pages\n",
        preview.firstPageMs.value(), preview.repaintMs.value(), preview.pages);
    limits.holds("print preview of 分类统计: it opened with its pages", preview.opened && preview.pages > 0);
    limits.atMost("print preview of 分类统计: first page", preview.firstPageMs, limitMs, " ms");
    limits.atMost("print preview of 分类统计: a repaint", preview.repaintMs, 50, " ms");

    const QString pdf = QDir(folder).filePath(QStringLiteral("分类统计报表.pdf"));
    const TestPrinters printer(pdf);
    int pages = 0;
    const double print =
        bench::millis([&] { pages = printedPages(*window->Grid(), QStringLiteral("分类统计报表")); });
    const QString text = pdfText(pdf);
    const qsizetype cut = text.count(QStringLiteral("…"));
    std::printf("\"分类统计\" printed to PDF: %8.1f ms (%d pages, %lld bytes, %lld characters of text, %lld "
                "\"…\")\n",
                print, pages, static_cast<long long>(QFile(pdf).size()), static_cast<long long>(text.size()),
                static_cast<long long>(cut));
    limits.atMost("printing 分类统计 to PDF",
                  pages > 0 ? bench::Figure(print) : bench::Figure::missing("no page laid out"), limitMs,
                  " ms");
    const qsizetype cells = qsizetype(grid.Rows()) * grid.Cols();
    limits.holds("the PDF of 分类统计 shows what its pages show, each long cell ended by \"…\"",
                 pages > 0 && cut >= longCells && text.size() <= cells * LongestShownText,
                 std::to_string(cut) + " \"…\" for " + std::to_string(longCells) + " long cells, " +
                     std::to_string(text.size()) + " characters of text");
}

// The list report over the customers of one database, as a user meets it: from the confirmed
// conditions to the filled and fitted grid, in turn with the bare read of its statement; and what the
// build adds to the process's memory.
struct ListFigures {
    bench::SideBySide build;
    bench::Figure addedMb = bench::Figure::missing("not measured");
};

ListFigures measureList(TestDatabase& base, const QString& sql, std::unique_ptr<frmReport>& window) {
    ListFigures figures;
    const bench::BareReader bare(base.db().Connection());
    {
        std::optional<Recordset> rs;
        const double get = bench::millis([&] { rs = base.db().GetRS(sql); });
        if (!rs) {
            std::printf("parts of the build: GetRS failed: %s\n", qPrintable(base.db().lastError()));
            return figures;
        }
        GridModel grid;
        grid.setCols(rs->FieldCount() + 1);
        const double load = bench::millis([&] { grid.adoptRecordset(std::move(*rs), 1, 1); });
        const double numbers = bench::millis([&] { grid.setRowNumberCol(0); });
        const double fit = bench::millis([&] { grid.AutoSize(0, grid.Cols() - 1); });
        std::printf("parts of the build, timed apart: GetRS %.1f ms, adoptRecordset %.1f ms, the row-number "
                    "column %.3f ms, AutoSize %.1f ms\n",
                    get, load, numbers, fit);
    }
    malloc_trim(0);
    window = listReportWindow(sql);
    const bench::Figure before = bench::processKiB("VmRSS:");
    const bench::Figure highest = bench::highestRssDuring([&] { window->SelectCond(); });
    figures.addedMb = (highest - before) / bench::Figure(1024);
    int rows = 0;
    figures.build = bench::sideBySide(
        3, [&] { window->SelectCond(); }, [&] { rows = bare.read(sql); });
    std::printf("\"分类清单\" statement, bare sqlite3_step read:  %8.1f ms, fastest of 3 (%d rows)\n",
                figures.build.bare, rows);
    std::printf("list report, confirmed conditions to the filled and fitted grid: %8.1f ms, fastest of 3, in "
                "turn with the bare read (%d rows x %d columns)\n",
                figures.build.program, window->Grid()->Rows(), window->Grid()->Cols());
    std::printf("  memory: resident %.1f MB before the first build; the build adds %.1f MB at its highest\n",
                before.value() / 1024.0, figures.addedMb.value());
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    bench::Arguments arguments(
        QStringLiteral("The report window's list report, its preview, saving and printing."));
    arguments.addFlag(
        QStringLiteral("million"),
        QStringLiteral("the list report over 100,000 and then 1,000,000 customers, and the preview "
                       "of the 1,000,000 rows (also REPORT_BENCH_1M=1)"));
    arguments.addNumber(QStringLiteral("customers"), QStringLiteral("customers in the database"), 100000, 100,
                        10000000);
    return bench::run<QApplication>(argc, argv, arguments, [&](bench::Limits& limits) {
        ScopedHook<int(QDialog&)> noWait(ModalRunner::handler(), [](QDialog&) { return 0; });
        const QString sql = ListConditions().execCond();
        const bool million = arguments.isSet(QStringLiteral("million")) ||
                             qEnvironmentVariableIntValue("REPORT_BENCH_1M") == 1;
        if (million && arguments.isSet(QStringLiteral("customers"))) {
            limits.fail("the arguments understood", "--million and --customers exclude each other");
            return;
        }
        // With --million, the list report over 100,000 customers first, for the growth to 1,000,000.
        bench::SideBySide buildOf100k;
        if (million) {
            std::printf("== 100,000 customers\n");
            TestDatabase small;
            if (!limits.holds("the sample data of 100,000 customers filled",
                              SampleData::fillCustomers(small.db(), 100000)))
                return;
            gMDB = &small.db();
            std::unique_ptr<frmReport> window;
            const ListFigures figures = measureList(small, sql, window);
            buildOf100k = figures.build;
            limits.atMost("list report of 100,000 customers / bare read", figures.build.ratio(), 1.5);
            limits.atMost("memory the list report of 100,000 customers adds", figures.addedMb, 100, " MB");
            window.reset();
            gMDB = nullptr;
            std::printf("== 1,000,000 customers\n");
        }
        const int customers = million ? 1000000 : arguments.number(QStringLiteral("customers"));
        const std::string rows = bench::thousands(customers) + " rows";
        TestDatabase base;
        if (!limits.holds("the sample data filled", SampleData::fillCustomers(base.db(), customers)))
            return;
        gMDB = &base.db();
        std::unique_ptr<frmReport> window;
        const ListFigures figures = measureList(base, sql, window);
        if (!window) {
            limits.fail("the list report built", "its statement could not be read");
            return;
        }
        if (million) {
            limits.atMost("list report of 1,000,000 customers / bare read", figures.build.ratio(), 1.5);
            limits.atMost("memory the list report of 1,000,000 customers adds", figures.addedMb, 1024, " MB");
            std::printf("growth from 100,000 to 1,000,000 customers of the statement's bare read: %.2fx\n",
                        figures.build.bare / buildOf100k.bare);
            limits.atMost("list report growth from 100,000 to 1,000,000 customers",
                          bench::Figure(figures.build.program) / bench::Figure(buildOf100k.program), 13, "x");
        } else {
            const std::string of = bench::thousands(customers) + " customers";
            limits.atMost("list report of " + of + " / bare read", figures.build.ratio(), 1.5);
            limits.atMost("memory the list report of " + of + " adds", figures.addedMb, 100, " MB");
        }

        if (qEnvironmentVariableIsSet("REPORT_BENCH_LIST_ONLY")) {
            gMDB = nullptr;
            return;
        }
        if (million) {
            malloc_trim(0);
            const bench::Figure beforePreview = bench::processKiB("VmRSS:") / bench::Figure(1024);
            const bench::PreviewFigures preview = bench::previewOf(*window);
            bench::printPreview("print preview, 1,000,000 rows", preview);
            bench::checkPreview(limits, "print preview of 1,000,000 rows", preview);
            limits.atMost(
                "print preview of 1,000,000 rows: its share of memory (peak while open, less before)",
                preview.peakMb - beforePreview, 128, " MB");
            window.reset();
            malloc_trim(0);
            categoryStatisticsPrinted(limits, base.folder(), 250);
            gMDB = nullptr;
            return;
        }
        const QString file = QDir(base.folder()).filePath(QStringLiteral("分类清单报表.xls"));
        QString error;
        bool saved = false;
        const double save =
            bench::millis([&] { saved = GridExport::writeFile(window->Grid()->grid(), file, error); });
        const qint64 savedBytes = QFile(file).size();
        std::printf("saving it as a file: %lld bytes\n", static_cast<long long>(savedBytes));
        limits.holds("the list report of " + rows + " saved as a file", saved && savedBytes > 0,
                     saved ? std::to_string(savedBytes) + " bytes" : error.toStdString());
        // A save that failed is no time of a save.
        limits.atMost("saving the list report of " + rows + " as a file",
                      saved ? bench::Figure(save) : bench::Figure::missing("not saved"), 500, " ms");

        // Print preview of a 1,000-row and a 10,000-row report (a hundredth and a tenth of the customers),
        // laid out (the preview window is not shown); one that lays out no page took no time of a layout.
        const int fewer = customers / 100, more = customers / 10;
        int laidOut = 0;
        const auto previewMs = [&](int rows) -> bench::Figure {
            auto small = listReportWindow(sql + QStringLiteral(" limit %1").arg(rows));
            small->SelectCond();
            clsPreView job;
            job.setPreView(true);
            job.setHeader(QStringLiteral("分类清单报表"));
            job.setVsGridHWnd(small->Grid());
            const double ms = bench::millis([&] { job.PrintGrid(); });
            std::printf("print preview, %6d rows:                   %8.1f ms (%d pages)\n", rows, ms,
                        job.PageCount());
            laidOut += job.PageCount() > 0;
            return job.PageCount() > 0 ? bench::Figure(ms) : bench::Figure::missing("no page laid out");
        };
        const bench::Figure p1 = previewMs(fewer);
        const bench::Figure p10 = previewMs(more);
        const std::string fewerToMore = bench::thousands(fewer) + " and " + bench::thousands(more) + " rows";
        limits.holds("print previews of " + fewerToMore + " laid out their pages", laidOut == 2);
        limits.atMost("print preview growth from " + bench::thousands(fewer) + " to " +
                          bench::thousands(more) + " rows",
                      p10 / p1, 12, "x");
        const long beforePreview = processStatusKiB("VmRSS:") / 1024;
        const bench::PreviewFigures preview = bench::previewOf(*window);
        bench::printPreview(("print preview, " + rows).c_str(), preview);
        std::printf("  (%ld MB in use before the preview)\n", beforePreview);
        bench::checkPreview(limits, "print preview of " + rows, preview);
        limits.atMost("print preview of " + rows + ": process memory with it open", preview.openRssMb, 250,
                      " MB");
        {
            std::unique_ptr<frmReport> category = categoryListWindow();
            category->SelectCond();
            std::printf("\"分类清单\" cross table: %d rows x %d columns\n", category->Grid()->Rows(),
                        category->Grid()->Cols());
            const bench::PreviewFigures categoryPreview = bench::previewOf(*category);
            bench::printPreview("print preview of \"分类清单\"", categoryPreview);
            bench::checkPreview(limits, "print preview of \"分类清单\"", categoryPreview);
        }
        categoryStatisticsPrinted(limits, base.folder(), 100);

        // The report of all the rows printed to PDF.
        const QString pdf = QDir(base.folder()).filePath(QStringLiteral("report.pdf"));
        const TestPrinters printer(pdf);
        const long peakBefore = bench::trueRunPeakKb();
        // Memory freed by the earlier steps goes back to the system, so that the peak of printing shows.
        malloc_trim(0);
        const long before = processStatusKiB("VmRSS:");
        bench::resetPeak();
        int pages = 0;
        QString progressText;
        bench::ProgressSeen seen(progressText);
        const double print =
            bench::millis([&] { pages = printedPages(*window->Grid(), QStringLiteral("分类清单报表")); });
        const int pagesInFile = pdfPages(pdf);
        std::printf("%s printed to PDF:                   %8.1f ms (%d pages laid out, %d pages in the "
                    "file by pdfinfo, %lld bytes); last progress text \"%s\"\n",
                    rows.c_str(), print, pages, pagesInFile, static_cast<long long>(QFile(pdf).size()),
                    qPrintable(progressText));
        limits.holds("the PDF of " + rows + " holds the pages laid out", pages > 0 && pagesInFile == pages,
                     std::to_string(pagesInFile) + " of " + std::to_string(pages));
        // A printing that laid out no page printed nothing: no time of a printing.
        limits.atMost("printing " + rows + " to PDF",
                      pages > 0 ? bench::Figure(print) : bench::Figure::missing("no page laid out"),
                      PdfPrintLimitMs, " ms");
        std::printf(
            "memory: peak %ld MB up to the printing (database filling and list load included), %ld MB in use "
            "when printing starts, peak %ld MB while printing (the printing's own share %ld MB)\n",
            peakBefore / 1024, before / 1024, processStatusKiB("VmHWM:") / 1024,
            (processStatusKiB("VmHWM:") - before) / 1024);
        std::printf("process true peak (VmHWM, the highest of every reading, whole run): %ld MB\n",
                    bench::trueRunPeakKb() / 1024);
        gMDB = nullptr;
    });
}

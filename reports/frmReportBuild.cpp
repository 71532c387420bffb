// The report window's conditions and building: the condition dialog, the build of a list or a cross
// table, the axis exchange, and the status bar that tells the result.
#include "core/BlankTrim.h"
#include "core/DbError.h"
#include "core/Globals.h"
#include "core/ReadWatch.h"
#include "core/WaitCursor.h"
#include "core/clsMDB.h"
#include "reports/CrossTableCharts.h"
#include "reports/ReportWindowSteps.h"
#include "reports/clsCrossTable.h"
#include "reports/clsSelectCond.h"
#include "reports/frmReport.h"
#include "ui/DataGrid.h"
#include "ui/ReadProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopedValueRollback>
#include <optional>

using namespace ReportWindowSteps;

void frmReport::SelectCond() {
    // While the window reads, new conditions would only wait for a read that they cannot start.
    if (!CondDriver || m_reading)
        return;
    // A dialog that cannot be shown (its database cannot be read) leaves no report standing, and
    // its reason in one message.
    bool shown = false;
    {
        const QScopedValueRollback<bool> selecting(m_selecting, true);
        shown = reportStep([&] { CondDriver->Show(); }, BuildFailure);
    }
    // The window was closed while its dialog was up: it has nothing more to build.
    if (m_unloaded) {
        CondDriver.reset();
        return;
    }
    if (!shown || CondDriver->result() != 0)
        return;
    // A confirmation without a statement counts as cancelled: the rebuild would only ask again, and
    // a dialog that answers so at once would go round without end.
    const QString sql = CondDriver->GetExecSqlString();
    if (trimBlanks(sql).isEmpty())
        return;
    // A build whose read the user stops leaves the report of before standing, with its conditions.
    const QString earlierCondition = m_lblTitle->text();
    const QString earlierSql = std::exchange(ReportSql, sql);
    m_lblTitle->setText(CondDriver->GetCondString());
    if (!buildReport()) {
        ReportSql = earlierSql;
        m_lblTitle->setText(earlierCondition);
    }
}

void frmReport::RefreshReport() {
    buildReport();
}

bool frmReport::buildReport() {
    return timedBuild(
        [&] {
            if (m_reportType != 0)
                ShowCrossReport();
            else
                ShowListReport();
        },
        m_reportType != 0 ? BuildFailure : LoadFailure);
}

bool frmReport::timedBuild(const std::function<void()>& build, const QString& failureText) {
    QElapsedTimer start;
    start.start();
    QCoreApplication::processEvents();
    bool cancelled = false;
    const bool built = reportStep([&] { cancelled = !untilCancelled(build); }, failureText);
    m_grid->grid().setRedraw(true);
    if (!built || cancelled)
        return !cancelled;
    UpdateStatusBar();
    showBuildTime(start);
    emit reportRebuilt();
    return true;
}

bool frmReport::untilCancelled(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const ReadCancelled&) {
        // Stopped before anything of the report of before was touched: no failure to tell.
        return false;
    }
}

void frmReport::watchedRead(const std::function<void()>& read) {
    // A read asked for while this window reads (an event that the progress dialog let through) would
    // only step the connection that is busy reading: it ends before it touches anything, as a read
    // that the user stopped, and the read under way goes on.
    if (m_reading)
        throw ReadCancelled();
    const QScopedValueRollback<bool> reading(m_reading, true);
    std::optional<ReadProgress> progress;
    if (gMDB)
        progress.emplace(*gMDB, this, ReportName);
    read();
    // A read that answers its failure (GetRS) rather than throwing it.
    if (progress && progress->cancelled())
        throw ReadCancelled();
}

bool frmReport::reportStep(const std::function<void()>& body, const QString& failureText) {
    return guardStep(
        [&] {
            try {
                body();
            } catch (...) {
                // Cleared before the message is shown, so that no half-built table stands behind it.
                clearReport();
                throw;
            }
        },
        failureText);
}

void frmReport::clearReport() {
    m_grid->grid().setRedraw(true);
    m_grid->grid().ResetTable();
    m_emptyResult = false;
    for (int panel = 1; panel <= 3; ++panel)
        setPanelText(panel, QString());
    emit reportRebuilt();
}

void frmReport::crossTableBuilt() {
    m_emptyResult = m_engine->Data() == nullptr;
    // As in every table type, the first chart asked for finds figures, not a title or a text.
    GridModel& grid = m_grid->grid();
    if (const QPoint cell = CrossTableCharts::firstChartedCell(grid); cell.x() >= 0)
        grid.setCurrentCell(cell.y(), cell.x());
    // The table opens where its rows begin, with their names in sight, not scrolled to that cell.
    m_grid->scrollToTopLeft();
}

void frmReport::ShowCrossReport() {
    if (trimBlanks(ReportSql).isEmpty()) {
        SelectCond();
        return;
    }
    WaitCursor hourglass;
    // A rebuild reads the file, not pages the connection remembers: a file damaged since is noticed.
    if (gMDB)
        gMDB->ReleaseCache();
    watchedRead([&] {
        m_engine->setSql(ReportSql);
        m_engine->ShowData(ReportName);
    });
    crossTableBuilt();
}

void frmReport::ShowListReport() {
    if (trimBlanks(ReportSql).isEmpty()) {
        SelectCond();
        return;
    }
    WaitCursor hourglass;
    if (!gMDB)
        throw DbError(QStringLiteral("数据库没有打开"), QStringLiteral("GetRS"));
    gMDB->ReleaseCache();
    std::optional<Recordset> rs;
    watchedRead([&] { rs = gMDB->GetRS(ReportSql, 3, 1); });
    if (!rs)
        throw DbError(gMDB->lastError(), QStringLiteral("GetRS"));
    GridModel& grid = m_grid->grid();
    const int records = rs->RecordCount();
    grid.setRedraw(false);
    grid.setRows(1);
    grid.setCols(rs->FieldCount() + 1);
    grid.setRows(records + 1);
    grid.setFixedRows(1);
    grid.setTextMatrix(0, 0, QStringLiteral("行号"));
    for (int c = 0; c < rs->FieldCount(); ++c)
        grid.setTextMatrix(0, c + 1, rs->FieldName(c));
    // The grid shows the cells from the result as read and each row's number from the row, so a long
    // list costs no more than its rows as read.
    grid.adoptRecordset(std::move(*rs), 1, 1);
    grid.setRowNumberCol(0);
    grid.setRedraw(true);
    grid.AutoSize(0, grid.Cols() - 1);
    m_emptyResult = records == 0;
}

void frmReport::ExchangeAxes() {
    timedBuild(
        [&] {
            WaitCursor hourglass;
            // A stopped exchange leaves the table of before and the engine's axes standing.
            if (m_reportType == 1) {
                watchedRead([&] { m_engine->交换轴(ReportName); });
                crossTableBuilt();
            }
        },
        BuildFailure);
}

void frmReport::showBuildTime(const QElapsedTimer& start) {
    // A monotonic clock: a step of the system clock during the build does not show in the time.
    const qint64 seconds = start.elapsed() / 1000;
    setPanelText(3, QStringLiteral("报表执行时间：") + QString::number(seconds) + QStringLiteral(" 秒"));
}

void frmReport::UpdateStatusBar() {
    // An empty result says so, lest the empty grid pass for a fault.
    setPanelText(1, m_emptyResult ? QStringLiteral("没有符合条件的数据")
                                  : QStringLiteral("表格：") + QString::number(m_grid->Rows()) +
                                        QStringLiteral(" 行，") + QString::number(m_grid->Cols()) +
                                        QStringLiteral(" 列"));
    setPanelText(2, QStringLiteral("当前：") + QString::number(m_grid->Row() + 1) + QStringLiteral(" 行，") +
                        QString::number(m_grid->Col() + 1) + QStringLiteral(" 列"));
}

QString frmReport::panelText(int panel) const {
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1]->text() : QString();
}

void frmReport::setPanelText(int panel, const QString& text) {
    m_panels[panel - 1]->setText(text);
}

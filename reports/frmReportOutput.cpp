// The report window's output: saving the grid as a file, printing and previewing it, fitting its
// columns.
#include "core/AppInfo.h"
#include "core/BlankTrim.h"
#include "core/FileDialogs.h"
#include "core/Messages.h"
#include "reports/PrintControl.h"
#include "reports/PrintError.h"
#include "reports/ReportWindowSteps.h"
#include "reports/clsPreView.h"
#include "reports/frmReport.h"
#include "ui/DataGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>

using namespace ReportWindowSteps;

namespace {

// The grid's three background colours (fixed cells, cells, the area past the cells), white while a
// print job draws it and given back on every way out.
class WhiteGridWhilePrinting {
public:
    explicit WhiteGridWhilePrinting(QWidget& grid) : m_grid(grid), m_palette(grid.palette()) {
        QPalette white = m_palette;
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            white.setColor(role, Qt::white);
        m_grid.setPalette(white);
    }
    ~WhiteGridWhilePrinting() { m_grid.setPalette(m_palette); }
    WhiteGridWhilePrinting(const WhiteGridWhilePrinting&) = delete;
    WhiteGridWhilePrinting& operator=(const WhiteGridWhilePrinting&) = delete;

private:
    QWidget& m_grid;
    QPalette m_palette;
};

} // namespace

// Saving has two steps: SaveToFile asks for a name and writes the grid, filling the error text
// when it fails, and GridExport::showOutcome then tells the user the outcome.
void frmReport::SaveReport() {
    QString error;
    GridExport::showOutcome(SaveToFile(error), error);
}

GridExport::Outcome frmReport::SaveToFile(QString& error) {
    // The proposed name is the panel caption plus ".xls", in the program folder; for example, a
    // caption of 销售 proposes 销售.xls there.
    const QString suggested =
        QDir(AppInfo::programFolder()).filePath(m_panelCaption->text() + QStringLiteral(".xls"));
    QString fileName = trimBlanks(FileDialogs::getSaveFileName(
        this, QStringLiteral("Insert文本保存文件"), suggested, QStringLiteral("电子表格文件 (*.xls)")));
    // A cancelled dialog, or a name of blanks only, trims to empty and saves nothing.
    if (fileName.isEmpty())
        return GridExport::Outcome::Nothing;
    // Only a name without a suffix gets ".xls": "report" becomes "report.xls", while "report.txt"
    // is kept as typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xls");
    return GridExport::save(m_grid->grid(), fileName, error);
}

void frmReport::PrintReport(bool preview) {
    // Made before guardStep, so the palette is given back after guardStep has returned, whether
    // the print succeeded, failed or was only previewed.
    WhiteGridWhilePrinting white(*m_grid);
    guardStep(
        [&] {
            try {
                clsPreView job;
                job.VSPrinter().setDevice(QString());
                job.setPreView(preview);
                job.setHeader(ReportName);
                job.setHeadParagraph(m_lblTitle->text());
                job.setVsGridHWnd(m_grid);
                job.PrintGrid();
            } catch (const PrintError& error) {
                Messages::show(error.text(), MsgIcon::Information, MsgButtons::OK,
                               QStringLiteral("打印预览"));
            }
        },
        QStringLiteral("打印失败！"));
}

void frmReport::AutoSizeGrid() {
    guardStep(
        [&] {
            GridModel& grid = m_grid->grid();
            // With no columns there is no range to fit, so nothing is done.
            if (grid.Cols() > 0)
                grid.AutoSize(0, grid.Cols() - 1);
        },
        BuildFailure);
}

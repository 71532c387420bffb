/*
 * Composes a report document of paragraphs and grids, lays it out for a printer and either shows
 * the pages in the preview widget or paints them to a printer or a PDF file. StartDoc, then
 * Paragraph and RenderControl calls in order, then EndDoc choose the path. The preview path goes
 * through Refresh and paginate. The print path goes PrintDoc, choosePrinter, printOn, paginate,
 * then paintPages, either on the printer or through printToFile. One QPrinter serves both preview
 * layout and printing, so page settings made for the preview carry over to a job. Failures are
 * thrown as PrintError, while a cancel by the user answers false.
 */
#include "reports/PrintControl.h"
#include "core/AppInfo.h"
#include "core/ReplacingFile.h"
#include "reports/PreviewPages.h"
#include "reports/PrintError.h"
#include "reports/PrintProgress.h"
#include "reports/PrinterSystem.h"
#include "ui/ModalRunner.h"

#include <QDir>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>

const QString PrintControl::NoPrinterText = QStringLiteral("您没有安装打印机！");

QString PrintControl::missingPrinterText(const QString& name) {
    return QStringLiteral("找不到打印机“%1”！").arg(name);
}

PrintControl::PrintControl(QWidget* parent)
    : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("vsPrint"));
    setUpDefaultPrinter();
    // Full-page mode puts the painter's origin at the paper's corner, since frameFor works out the
    // content area from the margins itself.
    m_printer->setFullPage(true);
    applyPageSettings();
    m_view = new PreviewPages(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

PrintControl::~PrintControl() = default;

void PrintControl::setUpDefaultPrinter() {
    const PrinterSystem& system = PrinterSystem::current();
    const QString name = system.defaultPrinterName();
    // Without a usable default printer the layout is made for a PDF page, so a preview still works
    // on a machine with no printer.
    if (name.isEmpty() || !system.setUp(*m_printer, name))
        m_printer->setOutputFormat(QPrinter::PdfFormat);
}

QString PrintControl::choosePrinter() {
    const PrinterSystem& system = PrinterSystem::current();
    const QStringList names = system.printerNames();
    QString name = m_device;
    // A named device must be installed; it never falls back to another printer.
    if (!name.isEmpty() && !names.contains(name))
        throw PrintError(missingPrinterText(name));
    if (name.isEmpty()) {
        if (names.isEmpty())
            throw PrintError(NoPrinterText);
        name = system.defaultPrinterName();
        if (!names.contains(name))
            name = names.first();
    }
    // The paper and margins are saved before switching printers and put back after, so the page
    // setup chosen earlier survives the switch.
    const QPageLayout layout = m_printer->pageLayout();
    if (!system.setUp(*m_printer, name))
        throw PrintError(unfinishedText(name));
    m_printer->setPageLayout(layout);
    m_printer->setFullPage(true);
    return name;
}

QString PrintControl::jobName() const {
    QStringList parts;
    // For example, the header "|Sales| North |" gives the job name "Sales North"; an empty or
    // blank header gives the program title.
    for (const QString& part : m_settings.header.split(QLatin1Char('|')))
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.isEmpty() ? AppInfo::ProgramTitle : parts.join(QLatin1Char(' '));
}

void PrintControl::applyPageSettings() {
    // Paper is given in twips, 1440 to an inch; a zero or negative side keeps the printer's paper.
    // ExactMatch keeps the size as given instead of snapping it to a standard one.
    if (m_settings.paperWidth > 0 && m_settings.paperHeight > 0)
        m_printer->setPageSize(
            QPageSize(QSizeF(m_settings.paperWidth / 1440.0, m_settings.paperHeight / 1440.0),
                      QPageSize::Inch, QString(), QPageSize::ExactMatch));
    // Twips to points: 20 to a point.
    m_printer->setPageMargins(QMarginsF(m_settings.marginLeft / 20.0, m_settings.marginTop / 20.0,
                                        m_settings.marginRight / 20.0, m_settings.marginBottom / 20.0),
                              QPageLayout::Point);
}

PageFrame PrintControl::frameFor(QPrinter& printer) const {
    PageFrame frame;
    frame.dpi = printer.resolution();
    frame.paper = printer.paperRect(QPrinter::DevicePixel).size();
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Point);
    // Points to device pixels: at 1200 dpi a 36 pt margin is 600 pixels.
    const qreal toDevice = frame.dpi / 72.0;
    frame.content = QRectF(margins.left() * toDevice, margins.top() * toDevice,
                           frame.paper.width() - (margins.left() + margins.right()) * toDevice,
                           frame.paper.height() - (margins.top() + margins.bottom()) * toDevice);
    // A content area under one inch wide or high falls back to the whole paper less a quarter inch
    // on each side.
    if (frame.content.width() < frame.dpi || frame.content.height() < frame.dpi)
        frame.content = QRectF(QPointF(0, 0), frame.paper)
                            .adjusted(frame.dpi / 4, frame.dpi / 4, -frame.dpi / 4, -frame.dpi / 4);
    frame.headerTop = frame.twips(m_settings.marginHeader);
    // The footer line is measured up from the paper's bottom edge.
    frame.footerBottom = frame.paper.height() - frame.twips(m_settings.marginFooter);
    return frame;
}

void PrintControl::StartDoc() {
    m_document.clear();
}

void PrintControl::Paragraph(const QString& text) {
    m_document.addParagraph(text);
}

void PrintControl::RenderControl(const DataGrid* grid) {
    m_document.addGrid(grid);
}

bool PrintControl::EndDoc() {
    return m_preview ? Refresh() : PrintDoc();
}

bool PrintControl::paginate(QPrinter& printer, PrintProgress& progress) {
    // The view reads the layout on every paint (the progress dialog lets it paint): it shows none
    // while the layout is rebuilt.
    m_view->setDocument(nullptr);
    // The counting callback may cancel, which leaves zero pages and makes this answer false.
    const int pages = m_document.paginate(printer, frameFor(printer), m_settings,
                                          [&progress](int counted) { return progress.counting(counted); });
    m_pageCount = m_document.pageCount();
    // The view gets the document back only when it has pages, so an empty or cancelled layout
    // shows nothing.
    m_view->setDocument(m_pageCount > 0 ? &m_document : nullptr);
    return pages > 0;
}

bool PrintControl::Refresh() {
    PrintProgress progress(window());
    return paginate(*m_printer, progress);
}

bool PrintControl::PrintDoc() {
    const QString name = choosePrinter();
    m_printer->setDocName(jobName());
    return printOn(*m_printer, name);
}

bool PrintControl::printOn(QPrinter& printer, const QString& printerName) {
    PrintProgress progress(window());
    if (!paginate(printer, progress))
        return false;
    // A printer set up to write PDF is printed through a replacing file instead of the print
    // queue.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printToFile(printer, progress);
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(unfinishedText(printerName));
    if (!paintPages(
            painter, [&printer] { return printer.newPage(); }, progress)) {
        // A cancelled job is aborted so that the pages already sent are discarded.
        printer.abort();
        painter.end();
        return false;
    }
    // A painter that fails to end, or a printer left in its error state, counts as an unfinished
    // job.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw PrintError(unfinishedText(printerName));
    return true;
}

bool PrintControl::printToFile(const QPrinter& printer, PrintProgress& progress) {
    // The file is written beside the chosen one and takes its name only once it is complete and on
    // the disk: a file of that name from before stays as it was until then, and after any failure.
    if (printer.outputFileName().isEmpty())
        throw PrintError(NoPrinterText);
    ReplacingFile file(printer.outputFileName());
    if (!file.open())
        throw PrintError(fileFailureText(file));
    QPdfWriter writer(&file);
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setCreator(printer.creator());
    writer.setTitle(printer.docName());
    QPainter painter;
    if (!painter.begin(&writer))
        throw PrintError(fileFailureText(file));
    // On a cancel the half-written file is dropped, and an earlier file of the target name stays
    // as it was.
    if (!paintPages(
            painter, [&writer] { return writer.newPage(); }, progress)) {
        painter.end();
        file.cancelWriting();
        return false;
    }
    // Ending the painter finishes the PDF before commit gives the file its own name.
    painter.end();
    if (!file.commit())
        throw PrintError(fileFailureText(file));
    return true;
}

bool PrintControl::paintPages(QPainter& painter, const std::function<bool()>& newPage,
                              PrintProgress& progress) {
    const bool complete = m_document.paint(
        painter, newPage, [&progress](int page, int pages) { return progress.printing(page, pages); });
    // The final progress report is made only for a complete print.
    if (complete)
        progress.printed(m_document.pageCount());
    return complete;
}

QString PrintControl::unfinishedText(const QString& name) {
    // An empty printer name gets the text without a name.
    return name.isEmpty() ? QStringLiteral("打印机没有完成打印。")
                          : QStringLiteral("打印机“%1”没有完成打印。").arg(name);
}

QString PrintControl::fileFailureText(const ReplacingFile& file) {
    const QString reason = file.failure();
    // The file's own failure reason is preferred; without one the target path is shown in native
    // form.
    return QStringLiteral("打印文件没有写成：") +
           (reason.isEmpty() ? QDir::toNativeSeparators(file.target()) : reason);
}

bool PrintControl::PageSetup() {
    // The page-setup dialog sets up the printer a print goes to.
    choosePrinter();
    QPageSetupDialog dialog(m_printer.get(), this);
    return ModalRunner::run(dialog) == QDialog::Accepted;
}

int PrintControl::CurrentPage() const {
    return m_view->currentPage();
}

// Answers the same page as CurrentPage.
int PrintControl::PreviewPage() const {
    return m_view->currentPage();
}

void PrintControl::setPreviewPage(int page) {
    m_view->setCurrentPage(page);
}

double PrintControl::Zoom() const {
    // A zoom factor of 1.0 reads as 100 percent.
    return m_view->zoomFactor() * 100.0;
}

void PrintControl::setZoom(double percent) {
    m_view->setZoomFactor(percent / 100.0);
}

void PrintControl::setZoomMode(int mode) {
    // Any mode other than 2 or 3 is stored but leaves the view's mode as it was.
    m_zoomMode = mode;
    if (mode == 2)
        m_view->setMode(PreviewPages::Mode::SeveralPages);
    else if (mode == 3)
        m_view->setMode(PreviewPages::Mode::OnePage);
}

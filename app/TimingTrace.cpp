#include "app/TimingTrace.h"
#include "core/ReadAhead.h"
#include "core/clsMDB.h"
#include "shell/MDIMain.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTreeWidget>
#include <QWindow>
#include <chrono>

TimingTrace* TimingTrace::installFromEnvironment() {
    const QByteArray path = qgetenv("VELMORA_TIMING_TRACE");
    if (path.isEmpty())
        return nullptr;
    std::FILE* file = std::fopen(path.constData(), "a");
    if (!file)
        return nullptr;
    auto* trace = new TimingTrace(file);
    trace->setParent(qApp);
    qApp->installEventFilter(trace);
    const auto oneLine = [](const QString& sql) {
        return QString(sql).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    trace->m_queries = clsMDB::queryObserver().install(
        [trace, oneLine](const QString& sql) { trace->write(QStringLiteral("query ") + oneLine(sql)); });
    // Told by the read ahead once the list has its rows, after any wait for the read's end: the time
    // the rows are there for the list, which the line "query" at the list's asking for them is not.
    trace->m_taken = ReadAhead::rowsTaken().install(
        [trace, oneLine](const QString& sql) { trace->write(QStringLiteral("rows taken ") + oneLine(sql)); });
    return trace;
}

TimingTrace::TimingTrace(std::FILE* file) : m_file(file) {}

TimingTrace::~TimingTrace() {
    clsMDB::queryObserver().install(std::move(m_queries));
    ReadAhead::rowsTaken().install(std::move(m_taken));
    std::fclose(m_file);
}

void TimingTrace::write(const QString& text) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::fprintf(m_file, "%.3f %s\n", ms, text.toUtf8().constData());
    std::fflush(m_file);
}

bool TimingTrace::eventFilter(QObject* watched, QEvent* event) {
    if (!m_drawing && isDrawingOfMainWindow(watched, event)) {
        // Delivered here, so that the end of the drawing is known: the frame is told as soon as it is
        // painted, also when the program goes on with a long piece of work right after it.
        m_drawing = true;
        QCoreApplication::sendEvent(watched, event);
        m_drawing = false;
        if (std::exchange(m_painted, false))
            write(QStringLiteral("frame"));
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            write(QStringLiteral("key Enter"));
        break;
    }
    case QEvent::Show:
        if (widget->isWindow()) {
            const auto* box = qobject_cast<QMessageBox*>(widget);
            write(QStringLiteral("window %1 %2")
                      .arg(QString::fromLatin1(widget->metaObject()->className()),
                           box ? box->text() : widget->windowTitle())
                      .replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
        break;
    case QEvent::WindowActivate:
        if (widget->isWindow())
            write(QStringLiteral("active ") + QString::fromLatin1(widget->metaObject()->className()));
        break;
    case QEvent::Paint:
        painted(widget);
        break;
    default:
        break;
    }
    return false;
}

bool TimingTrace::isDrawingOfMainWindow(QObject* watched, QEvent* event) {
    // The widgets of a window are painted in one go when the window system shows the window (an
    // exposure of its native window) and when the window's pending updates are drawn (an update
    // request to the window's widget).
    if (event->type() == QEvent::UpdateRequest)
        return qobject_cast<MDIMain*>(watched);
    if (event->type() != QEvent::Expose)
        return false;
    auto* window = qobject_cast<QWindow*>(watched);
    return window && gMDIMain && window == gMDIMain->windowHandle();
}

void TimingTrace::painted(QWidget* widget) {
    auto* main = qobject_cast<MDIMain*>(widget->window());
    if (!main)
        return;
    m_painted = true;
    const auto within = [widget](const QWidget* part) {
        return part == widget || part->isAncestorOf(widget);
    };
    if (within(main->trvReport())) {
        write(QStringLiteral("paint tree"));
        tellTreePlace(main->trvReport());
    } else if (within(main->tblReportHead())) {
        write(QStringLiteral("paint toolbar"));
    }
    for (QWidget* w = widget; w && w != main; w = w->parentWidget())
        if (const auto* grid = qobject_cast<const DataGrid*>(w)) {
            write(QStringLiteral("paint grid %1 %2 %3")
                      .arg(grid->objectName())
                      .arg(grid->Rows())
                      .arg(grid->Cols()));
            break;
        }
}

void TimingTrace::tellTreePlace(const QTreeWidget* tree) {
    // The drawing area, without the frame: what a window over the tree uncovers and the tree draws again.
    const QWidget* area = tree->viewport();
    // In the screen's own pixels, which a scaled screen has more of than the widgets' coordinates.
    const qreal ratio = area->devicePixelRatioF();
    const QPoint topLeft = area->mapToGlobal(QPoint(0, 0));
    const QRect place(qRound(topLeft.x() * ratio), qRound(topLeft.y() * ratio), qRound(area->width() * ratio),
                      qRound(area->height() * ratio));
    if (place == m_treePlace)
        return;
    m_treePlace = place;
    write(QStringLiteral("place tree %1 %2 %3 %4")
              .arg(place.x())
              .arg(place.y())
              .arg(place.width())
              .arg(place.height()));
}

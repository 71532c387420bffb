#pragma once
// The print preview of a report window as the user meets it, measured and checked: from the window's
// preview button to the preview shown and its first page painted on screen, then turning pages with
// "下一页" and jumping to the last page and back to the first (each painted), and the memory while it
// is open. A preview that never opens, shows no page or is not painted misses its limits.
#include "bench/BenchFigures.h"
#include "core/ServiceHook.h"
#include "reports/PreviewPages.h"
#include "reports/PrintControl.h"
#include "reports/ReportDocument.h"
#include "reports/frmPreView.h"
#include "reports/frmReport.h"
#include "tests/fixtures/ProcessMemory.h"
#include "ui/ModalRunner.h"
#include "ui/ProgressService.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// The process's peak since it started, whatever resetPeak did to VmHWM: the larger of every peak read
// before a reset and the one now.
inline long peakBeforeResetsKb = 0;

inline long trueRunPeakKb() {
    return std::max(peakBeforeResetsKb, processStatusKiB("VmHWM:"));
}

inline void resetPeak() {
    peakBeforeResetsKb = trueRunPeakKb();
    resetPeakMemory();
}

// The progress display of the work as it shows (the program's dialog after half a second): its last
// text is kept. It watches the display that was installed before it.
class ProgressSeen {
public:
    explicit ProgressSeen(QString& last)
        : m_previous(ProgressService::factory().install(
              [this, &last] { return std::make_unique<Watch>(last, m_previous()); })) {}
    ~ProgressSeen() { ProgressService::factory().install(std::move(m_previous)); }
    ProgressSeen(const ProgressSeen&) = delete;
    ProgressSeen& operator=(const ProgressSeen&) = delete;

private:
    class Watch final : public ProgressService {
    public:
        Watch(QString& last, std::unique_ptr<ProgressService> display)
            : m_display(std::move(display)), m_last(last) {}
        void start(const QString& title, const QString& label, int maximum) override {
            m_clock.start();
            m_label = label;
            m_display->start(title, label, maximum);
        }
        bool setValue(int value) override {
            if (m_clock.elapsed() >= 500)
                m_last = m_label;
            return m_display->setValue(value);
        }
        void finish() override { m_display->finish(); }
        void setLabel(const QString& label) override {
            m_label = label;
            m_display->setLabel(label);
        }
        void setMaximum(int maximum) override { m_display->setMaximum(maximum); }
        void setOwner(QWidget* window) override { m_display->setOwner(window); }

    private:
        std::unique_ptr<ProgressService> m_display;
        QString& m_last;
        QString m_label;
        QElapsedTimer m_clock;
    };
    ServiceHook<std::unique_ptr<ProgressService>()>::Handler m_previous;
};

// Waits for a widget to paint itself on the screen: armed before the step that changes it, then
// handling the events until its paint event has run (false after 10 s without one).
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    void arm() { m_painted = false; }
    bool waitForPaint() {
        QElapsedTimer clock;
        clock.start();
        while (!m_painted && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return m_painted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QWidget* m_widget;
    bool m_painted = false;
};

// What the preview showed. Until it opens, nothing counts as shown or painted, and no time or memory
// with it open is a figure.
struct PreviewFigures {
    bool opened = false;
    Figure firstPageMs = Figure::missing("the preview never opened");
    Figure turnMs = Figure::missing("the preview never opened");
    Figure jumpMs =
        Figure::missing("the preview never opened"); // the slower of the jumps to the last page and back
    int pages = 0;
    int lastPageReached = 0; // the page shown after the jump to the last page
    bool painted = false;    // every step was painted
    QString footer;          // the page number text of the page reached
    Figure openRssMb = Figure::missing("the preview never opened");
    Figure peakMb = Figure::missing("no VmHWM: in /proc/self/status");
    QString progress; // the last text of the progress dialog, if it showed
};

inline PreviewFigures previewOf(frmReport& window) {
    PreviewFigures figures;
    malloc_trim(0);
    resetPeak();
    const auto start = std::chrono::steady_clock::now();
    ProgressSeen seen(figures.progress);
    ScopedHook<int(QDialog&)> shown(ModalRunner::handler(), [&](QDialog& dialog) {
        auto& preview = static_cast<frmPreView&>(dialog);
        figures.opened = true;
        PreviewPages* pages = preview.vsPrint().view();
        PaintWatch watch(pages->viewport());
        watch.arm();
        preview.resize(1400, 900);
        preview.show();
        figures.painted = watch.waitForPaint();
        figures.firstPageMs = Figure(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        figures.pages = preview.vsPrint().PageCount();
        const auto paintedAfter = [&](const std::function<void()>& step) {
            return millis([&] {
                watch.arm();
                step();
                figures.painted = watch.waitForPaint() && figures.painted;
            });
        };
        constexpr int Turns = 20;
        double turns = 0;
        for (int i = 0; i < Turns; ++i)
            turns += paintedAfter([&] { preview.tbPrnBar_ButtonClick(QStringLiteral("下一页")); });
        figures.turnMs = Figure(turns / Turns);
        const auto press = [&](Qt::Key key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(pages, &event);
        };
        const double toLast = paintedAfter([&] { press(Qt::Key_End); });
        figures.lastPageReached = pages->currentPage();
        figures.footer = ReportDocument::pageNumberText(figures.lastPageReached, figures.pages);
        figures.jumpMs = Figure(std::max(toLast, paintedAfter([&] { press(Qt::Key_Home); })));
        figures.openRssMb = processKiB("VmRSS:") / Figure(1024);
        return 0;
    });
    window.Toolbar1_ButtonClick(QStringLiteral("bt_Preview"));
    figures.peakMb = processKiB("VmHWM:") / Figure(1024);
    return figures;
}

// The preview of a report of a few pages: from the window's preview button to the first page painted on
// the screen, then that page painted again whole, as a wheel notch or a window moved over it has it
// drawn (the median of five). A preview that never opens or is not painted gives no figure.
struct RepaintFigures {
    bool opened = false;
    Figure firstPageMs = Figure::missing("the preview never opened");
    Figure repaintMs = Figure::missing("the preview never opened");
    int pages = 0;
};

inline RepaintFigures previewRepaintOf(frmReport& window) {
    RepaintFigures figures;
    const auto start = std::chrono::steady_clock::now();
    ScopedHook<int(QDialog&)> shown(ModalRunner::handler(), [&](QDialog& dialog) {
        auto& preview = static_cast<frmPreView&>(dialog);
        figures.opened = true;
        QWidget* viewport = preview.vsPrint().view()->viewport();
        PaintWatch watch(viewport);
        watch.arm();
        preview.resize(1400, 900);
        preview.show();
        if (!watch.waitForPaint()) {
            figures.firstPageMs = figures.repaintMs = Figure::missing("the preview was not painted");
            return 0;
        }
        figures.firstPageMs = Figure(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        figures.pages = preview.vsPrint().PageCount();
        std::vector<Figure> repaints;
        for (int i = 0; i < 5; ++i)
            repaints.push_back(Figure(millis([&] { viewport->repaint(); })));
        figures.repaintMs = median(repaints);
        return 0;
    });
    window.Toolbar1_ButtonClick(QStringLiteral("bt_Preview"));
    return figures;
}

inline void printPreview(const char* what, const PreviewFigures& f) {
    if (!f.opened) {
        std::printf("%s: NOT OPENED\n", what);
        return;
    }
    std::printf("%s: first page %8.1f ms, page turn %6.2f ms, jump to the last page and back %6.2f ms (%d "
                "pages, the last \"%s\")%s; memory with the preview open %.0f MB, peak %.0f MB%s%s\n",
                what, f.firstPageMs.value(), f.turnMs.value(), f.jumpMs.value(), f.pages,
                qPrintable(f.footer), f.painted ? "" : " NOT PAINTED", f.openRssMb.value(), f.peakMb.value(),
                f.progress.isEmpty() ? "" : "; progress dialog: ", qPrintable(f.progress));
}

// The limits of a preview the user waits for: it opens with its pages, the first page within a second,
// a page turn and a jump far within 50 ms, the jump reaching the last page, each step painted.
inline void checkPreview(Limits& limits, const std::string& what, const PreviewFigures& f) {
    limits.holds(what + ": it opened with its pages", f.opened && f.pages > 0,
                 f.opened ? std::to_string(f.pages) + " pages" : "it never opened");
    limits.atMost(what + ": first page", f.firstPageMs, 1000, " ms");
    limits.atMost(what + ": a page turn", f.turnMs, 50, " ms");
    limits.atMost(what + ": jump to the last page", f.jumpMs, 50, " ms");
    limits.holds(what + ": the jump reached the last page", f.pages > 0 && f.lastPageReached == f.pages,
                 "page " + std::to_string(f.lastPageReached) + " of " + std::to_string(f.pages));
    limits.holds(what + ": every step painted", f.painted);
}

} // namespace bench

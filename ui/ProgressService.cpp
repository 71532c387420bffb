#include "ui/ProgressService.h"
#include "ui/WorkUnderWay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <optional>

namespace {

// Work shorter than this shows no dialog.
constexpr int DefaultShowAfterMs = 500;
int g_showAfterMs = DefaultShowAfterMs;
// The dialog is updated (and the events it needs processed) at most this often.
constexpr qint64 updateEveryMs = 50;
// The progress dialog is never narrower than this.
constexpr int MinimumWidth = 360;

class ProgressDialogDisplay final : public ProgressService {
public:
    ~ProgressDialogDisplay() override { finish(); }

    void start(const QString& title, const QString& label, int maximum) override {
        finish();
        m_title = title;
        m_label = label;
        m_maximum = maximum;
        m_countInLabel = false;
        m_cancelled = false;
        m_started.start();
        m_lastUpdate = 0;
        m_work.emplace(m_owner ? m_owner.data() : QApplication::activeWindow());
    }

    bool setValue(int value) override {
        // The dialog went with the window it stood over (the events it processed destroyed that
        // window): nobody is left to see the work, which stops as if cancelled.
        if ((m_shown && !m_dialog) || WorkUnderWay::stopAsked())
            m_cancelled = true;
        if (m_cancelled)
            return false;
        const qint64 elapsed = m_started.elapsed();
        if (elapsed < ProgressService::showAfterMs()) {
            answerWindows(elapsed);
            return !WorkUnderWay::stopAsked();
        }
        // The last value of a counted piece of work always shows.
        const bool last = m_maximum > 0 && value >= m_maximum;
        if (!m_dialog)
            show();
        else if (elapsed - m_lastUpdate < updateEveryMs && !last)
            return !m_dialog->wasCanceled();
        m_lastUpdate = elapsed;
        update(value);
        m_cancelled = !m_dialog || m_dialog->wasCanceled();
        return !m_cancelled;
    }

    void setLabel(const QString& label) override {
        m_label = label;
        m_countInLabel = true;
    }

    void setMaximum(int maximum) override {
        // A new stage of the work shows at once.
        if (maximum != m_maximum)
            m_lastUpdate = -updateEveryMs;
        m_maximum = maximum;
    }

    void setOwner(QWidget* window) override { m_owner = window; }

    void finish() override {
        delete m_dialog.data();
        m_shown = false;
        m_work.reset();
    }

private:
    void show() {
        QWidget* over = m_owner && m_owner->isVisible() ? m_owner.data() : QApplication::activeWindow();
        m_dialog = new QProgressDialog(m_label, QStringLiteral("取消"), 0, m_maximum, over);
        m_bar = new QProgressBar(m_dialog);
        m_dialog->setBar(m_bar);
        m_dialog->setWindowTitle(m_title);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        fitSize();
        // Escape rejects the dialog, which only hides it: it cancels the work as 取消 does.
        QObject::connect(m_dialog, &QDialog::rejected, m_dialog, &QProgressDialog::cancel);
        m_dialog->show();
        m_shown = true;
    }

    // Before the dialog shows, the windows still answer what the window system asks of them (drawing
    // what was covered, a close, which waits for the work): user input waits for the end of the work.
    void answerWindows(qint64 elapsed) {
        if (elapsed - m_lastUpdate < updateEveryMs)
            return;
        m_lastUpdate = elapsed;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // The dialog takes the size its texts need, at least MinimumWidth wide, and keeps it: the user
    // cannot resize it, so that a window manager draws no resize handle along its bottom edge. A longer
    // text widens it (the dialog grows to its size hint by itself only while it can be resized).
    void fitSize() {
        QSize size = m_dialog->sizeHint().expandedTo(QSize(MinimumWidth, 0));
        if (m_dialog->isVisible())
            size = size.expandedTo(m_dialog->size());
        m_dialog->setFixedSize(size);
    }

    // Shows the value, then processes the events that the dialog and the windows behind it need. They
    // are processed here, not by the dialog's own setValue: they may destroy the window the dialog
    // stands over, and the dialog with it, which must not happen inside a member of the dialog.
    void update(int value) {
        m_bar->setFormat(m_countInLabel ? QStringLiteral("%p%") : QStringLiteral("%v / %m"));
        m_dialog->setLabelText(m_label);
        fitSize();
        m_dialog->setRange(0, m_maximum); // a new bar counts to 100
        // Without an end the busy bar takes any value.
        m_bar->setValue(m_maximum > 0 ? qBound(0, value, m_maximum) : value);
        QCoreApplication::processEvents();
    }

    QPointer<QProgressDialog> m_dialog;
    QProgressBar* m_bar = nullptr; // the dialog's
    QPointer<QWidget> m_owner;
    QElapsedTimer m_started;
    qint64 m_lastUpdate = 0;
    QString m_title;
    QString m_label;
    int m_maximum = 0;
    bool m_countInLabel = false;
    bool m_cancelled = false;
    bool m_shown = false;               // the dialog was shown for the current work
    std::optional<WorkUnderWay> m_work; // from start to finish
};

} // namespace

std::unique_ptr<ProgressService> ProgressService::create() {
    return factory()();
}

ServiceHook<std::unique_ptr<ProgressService>()>& ProgressService::factory() {
    static ServiceHook<std::unique_ptr<ProgressService>()> hook(&ProgressService::dialog);
    return hook;
}

std::unique_ptr<ProgressService> ProgressService::dialog() {
    return std::make_unique<ProgressDialogDisplay>();
}

int ProgressService::showAfterMs() {
    return g_showAfterMs;
}

void ProgressService::setShowAfterMs(int ms) {
    g_showAfterMs = ms;
}

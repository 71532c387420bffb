// The progress of a long read: the display counts the rows, the program's dialog shows them and its
// Escape stops the read; a short read makes no display at all.
#include "ui/ReadProgress.h"
#include "core/clsMDB.h"
#include "tests/fixtures/HeldRead.h"
#include "tests/fixtures/PaintCounter.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/ProgressService.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// What the read's display was told, and the program's dialog behind it when `real` is set.
struct Seen {
    QStringList log;
    QStringList labels;
    int made = 0;
    std::function<bool(int value)> onValue = [](int) { return true; };
};

class SeenDisplay final : public ProgressService {
public:
    SeenDisplay(Seen& seen, bool real) : m_seen(seen), m_dialog(real ? ProgressService::dialog() : nullptr) {}
    void start(const QString& title, const QString& label, int maximum) override {
        m_seen.log << QStringLiteral("start %1 %2 %3").arg(title, label).arg(maximum);
        if (m_dialog)
            m_dialog->start(title, label, maximum);
    }
    bool setValue(int value) override {
        const bool goOn = !m_dialog || m_dialog->setValue(value);
        return m_seen.onValue(value) && goOn;
    }
    void setLabel(const QString& label) override {
        m_seen.labels << label;
        if (m_dialog)
            m_dialog->setLabel(label);
    }
    void setOwner(QWidget* owner) override {
        if (m_dialog)
            m_dialog->setOwner(owner);
    }
    void finish() override {
        m_seen.log << QStringLiteral("finish");
        if (m_dialog)
            m_dialog->finish();
    }

private:
    Seen& m_seen;
    std::unique_ptr<ProgressService> m_dialog;
};

ScopedHook<std::unique_ptr<ProgressService>()> seenDisplays(Seen& seen, bool real) {
    return ScopedHook<std::unique_ptr<ProgressService>()>(ProgressService::factory(), [&seen, real] {
        ++seen.made;
        return std::unique_ptr<ProgressService>(new SeenDisplay(seen, real));
    });
}

// The program's dialog shows as soon as the work reports, while it lives.
class DialogAtOnce {
public:
    DialogAtOnce() : m_before(ProgressService::showAfterMs()) { ProgressService::setShowAfterMs(0); }
    ~DialogAtOnce() { ProgressService::setShowAfterMs(m_before); }

private:
    int m_before;
};

QProgressDialog* shownProgressDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

// The count of the display goes on from the rows of the reads before it under the same progress: the
// long read is held until its display counts its own rows, which a display that showed no more than the
// short read's never does.
TEST(ReadProgress, ALongReadCountsItsRowsAndAShortOneMakesNoDisplay) {
    TestDatabase t;
    Seen seen;
    const auto hook = seenDisplays(seen, false);
    constexpr int LongRows = 1000;
    QString longCount;
    const HeldRead held(t.db(), [&] { return !seen.labels.contains(longCount); });
    {
        ReadProgress progress(t.db(), nullptr, QStringLiteral("分类清单报表"));
        const std::optional<Recordset> shortRead =
            t.db().GetRS(QStringLiteral("select name from manage_module"));
        ASSERT_TRUE(shortRead);
        EXPECT_EQ(seen.made, 0) << "a short read makes no display";
        longCount = QStringLiteral("正在读取数据：已读取 %1 行").arg(shortRead->RecordCount() + LongRows);

        const std::optional<Recordset> rs = t.db().GetRS(HeldRead::sql(QStringLiteral("i"), LongRows));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->RecordCount(), LongRows);
        EXPECT_FALSE(progress.cancelled());
    }
    EXPECT_FALSE(held.outlasted()) << "the display counted the long read's rows: "
                                   << seen.labels.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.made, 1);
    ASSERT_EQ(seen.log.size(), 2) << "one display for the read, finished as it ends";
    EXPECT_TRUE(seen.log.first().startsWith(QStringLiteral("start 分类清单报表 ")))
        << seen.log.first().toStdString();
    EXPECT_TRUE(seen.log.first().endsWith(QStringLiteral(" 0"))) << "counting without an end";
    EXPECT_EQ(seen.log.last(), QStringLiteral("finish"));
    ASSERT_FALSE(seen.labels.isEmpty());
    EXPECT_EQ(seen.labels.last().toStdString(), longCount.toStdString());
}

// The program's dialog over the read (shown at once here): it shows the rows read so far, the window
// behind it repaints, and its Escape stops the read, which fails as cancelled. The read is held until a
// report after the Escape, and so returns its row if the Escape does not stop it.
TEST(ReadProgress, TheProgramsDialogShowsTheRowsAndItsEscapeStopsTheRead) {
    TestDatabase t;
    const DialogAtOnce atOnce;
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    QApplication::processEvents();
    PaintCounter painted(&owner);
    Seen seen;
    QString shownLabel;
    int reportsAfterTheEscape = 0;
    seen.onValue = [&](int) {
        if (!shownLabel.isEmpty()) {
            ++reportsAfterTheEscape;
            return true;
        }
        owner.update();
        QProgressDialog* dialog = shownProgressDialog();
        if (!dialog || painted.paints == 0)
            return true;
        const auto* label = dialog->findChild<QLabel*>();
        if (label && label->text().contains(QStringLiteral("已读取"))) {
            shownLabel = label->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
        return true;
    };
    const auto hook = seenDisplays(seen, true);
    const HeldRead held(t.db(), [&] { return reportsAfterTheEscape == 0; });
    {
        ReadProgress progress(t.db(), &owner, QStringLiteral("所有客户"));
        EXPECT_FALSE(t.db().GetRS(HeldRead::sql()));
        EXPECT_TRUE(progress.cancelled());
    }
    EXPECT_FALSE(held.outlasted()) << "the dialog showed the rows over the repainted window";
    EXPECT_GT(painted.paints, 0) << "the window behind the dialog repaints during the read";
    EXPECT_TRUE(shownLabel.startsWith(QStringLiteral("正在读取数据：已读取 "))) << shownLabel.toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownProgressDialog(), nullptr);
    EXPECT_TRUE(t.db().GetRS(QStringLiteral("select name from manage_module")));
}

// The window that the dialog stands over is destroyed by an event that the dialog processes, and the
// dialog with it: the read stops as cancelled, the program goes on. The read lasts until the window is
// gone, and so returns its row if that does not stop it.
TEST(ReadProgress, AnOwnerDestroyedWhileTheDialogProcessesEventsCancelsTheRead) {
    TestDatabase t;
    const DialogAtOnce atOnce;
    auto* owner = new QWidget;
    owner->resize(400, 300);
    owner->show();
    QPointer<QWidget> watched = owner;
    QTimer destroyer;
    QObject::connect(&destroyer, &QTimer::timeout, [&] {
        if (watched && shownProgressDialog())
            delete watched.data();
    });
    destroyer.start(0);
    const HeldRead held(t.db(), [&] { return !watched.isNull(); });
    {
        ReadProgress progress(t.db(), owner, QStringLiteral("所有客户"));
        EXPECT_FALSE(t.db().GetRS(HeldRead::sql()));
        EXPECT_TRUE(progress.cancelled());
    }
    EXPECT_FALSE(held.outlasted()) << "the window went under the dialog";
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(shownProgressDialog(), nullptr);
    EXPECT_TRUE(t.db().GetRS(QStringLiteral("select name from manage_module")));
}

// Before its dialog shows, a read lets the program answer what the window system asks (here the timers
// of the windows run on); a close of the window whose read it is waits for the read, which stops as
// cancelled, and follows it. The read lasts until the timers have run twice, or is stopped by the close
// after the first.
TEST(ReadProgress, BeforeItsDialogAReadLetsTheWindowsAnswerAndACloseWaitsForIt) {
    TestDatabase t;
    const int showAfter = ProgressService::showAfterMs();
    ProgressService::setShowAfterMs(600000); // the dialog never shows here
    const auto restore = qScopeGuard([showAfter] { ProgressService::setShowAfterMs(showAfter); });
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close);
        QWidget window;
        auto* owner = new QWidget(&window);
        window.resize(400, 300);
        window.show();
        QApplication::processEvents();
        int ticks = 0;
        bool shownDuringTheRead = true;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [&] {
            ++ticks;
            if (close && ticks == 1) {
                window.close();
                shownDuringTheRead = window.isVisible();
            }
        });
        clock.start(5);
        // A read that the close does not stop ends after a third tick, and is seen to have ended.
        const HeldRead held(t.db(), [&] { return ticks < (close ? 3 : 2); });
        std::optional<Recordset> rows;
        {
            ReadProgress progress(t.db(), owner, QStringLiteral("所有客户"));
            rows = t.db().GetRS(HeldRead::sql());
            EXPECT_EQ(progress.cancelled(), close);
        }
        clock.stop();
        EXPECT_FALSE(held.outlasted()) << "the timers ran during the read";
        EXPECT_GE(ticks, close ? 1 : 2);
        EXPECT_EQ(rows.has_value(), !close);
        EXPECT_EQ(shownProgressDialog(), nullptr);
        EXPECT_TRUE(shownDuringTheRead) << "not closed under the read";
        EXPECT_TRUE(window.isVisible());
        QApplication::processEvents();
        EXPECT_EQ(window.isVisible(), !close) << "closed once the read has returned";
    }
}

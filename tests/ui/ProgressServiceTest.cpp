// The progress display of long work: the program's dialog leaves nothing behind, and a display that
// tests install is the one long work gets.
#include "ui/ProgressService.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {
int progressDialogs() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<QProgressDialog*>(widget) != nullptr;
    return count;
}
} // namespace

TEST(ProgressService, TheProgramsDisplayRunsToTheEndAndLeavesNoDialog) {
    std::unique_ptr<ProgressService> progress = ProgressService::create();
    progress->start(QStringLiteral("导出"), QStringLiteral("正在导出…"), 1000);
    bool going = true;
    for (int i = 0; i <= 1000; ++i)
        going = going && progress->setValue(i);
    progress->finish();
    EXPECT_TRUE(going);
    EXPECT_EQ(progressDialogs(), 0);
}

// Work that runs on: the dialog comes up counting to the work's maximum (or without an end), and its
// 取消, Escape or closing the dialog stops the work.
TEST(ProgressService, TheProgramsDialogCountsTheWorkAndItsCancelStopsIt) {
    struct Case {
        const char* how;
        int maximum;
        std::function<void(QProgressDialog&)> cancel;
    };
    const auto cancelButton = [](QProgressDialog& dialog) {
        auto* cancel = dialog.findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
        cancel->click();
    };
    const auto escape = [](QProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); };
    const QList<Case> cases = {
        {"取消", 1000, cancelButton},
        {"Escape", 1000, escape},
        {"Escape while counting without an end", 0, escape},
        {"the dialog closed", 1000, [](QProgressDialog& dialog) { dialog.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::unique_ptr<ProgressService> progress = ProgressService::create();
        progress->start(QStringLiteral("导出Excel"), QStringLiteral("正在导出"), c.maximum);
        QProgressDialog* dialog = nullptr;
        int value = 0;
        for (; value < 1000 && !dialog; ++value) {
            ASSERT_TRUE(progress->setValue(value));
            QThread::msleep(10); // the dialog waits for half a second of work
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QProgressDialog*>(widget))
                    dialog = shown;
        }
        ASSERT_NE(dialog, nullptr) << "no progress dialog within 1,000 steps of 10 ms";
        EXPECT_EQ(dialog->maximum(), c.maximum);
        if (c.maximum > 0) {
            EXPECT_EQ(dialog->value(), value - 1);
            auto* bar = dialog->findChild<QProgressBar*>();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->text(), QStringLiteral("%1 / 1000").arg(value - 1));
        }
        c.cancel(*dialog);
        EXPECT_FALSE(progress->setValue(value + 1));
        progress->finish();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(progressDialogs(), 0);
    }
}

// The dialog has the size its texts need and keeps it: the user cannot resize it (a window manager then
// draws no resize handle along its bottom edge), nothing in it is cut, and a longer text widens it.
TEST(ProgressService, TheProgramsDialogHasTheFixedSizeOfItsTexts) {
    const auto restore = qScopeGuard(
        [showAfter = ProgressService::showAfterMs()] { ProgressService::setShowAfterMs(showAfter); });
    ProgressService::setShowAfterMs(0);
    std::unique_ptr<ProgressService> progress = ProgressService::create();
    progress->start(QStringLiteral("管理提醒"), QStringLiteral("正在查询数据……"), 0);
    ASSERT_TRUE(progress->setValue(1));
    QProgressDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QProgressDialog*>(widget))
            dialog = shown;
    ASSERT_NE(dialog, nullptr);
    const auto holdsItsTexts = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_EQ(dialog->size(), dialog->minimumSize());
        EXPECT_GE(dialog->width(), 360);
        for (QWidget* part : {static_cast<QWidget*>(dialog->findChild<QLabel*>()),
                              static_cast<QWidget*>(dialog->findChild<QProgressBar*>()),
                              static_cast<QWidget*>(dialog->findChild<QPushButton*>())}) {
            ASSERT_NE(part, nullptr);
            EXPECT_TRUE(dialog->rect().contains(part->geometry())) << part->metaObject()->className();
            EXPECT_GE(part->width(), part->sizeHint().width()) << part->metaObject()->className();
            EXPECT_GE(part->height(), part->sizeHint().height()) << part->metaObject()->className();
        }
    };
    holdsItsTexts("the first text");
    const QString longer = QStringLiteral("正在读取数据：已读取 %1 行，").arg(123456789).repeated(3);
    progress->setLabel(longer);
    int value = 1;
    // QTest's own waiting macros end the test without a failure that GoogleTest sees.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return progress->setValue(++value), dialog->labelText() == longer; }, 10000));
    holdsItsTexts("a longer text");
}

TEST(ProgressService, AnInstalledDisplayIsTheOneWorkGets) {
    struct Scripted : ProgressService {
        void start(const QString&, const QString&, int maximum) override { last = -maximum; }
        bool setValue(int value) override { return (last = value) < 3; }
        void finish() override { finished = true; }
        int last = 0;
        bool finished = false;
    };
    Scripted* made = nullptr;
    ScopedHook<std::unique_ptr<ProgressService>()> hook(ProgressService::factory(), [&] {
        auto display = std::make_unique<Scripted>();
        made = display.get();
        return std::unique_ptr<ProgressService>(std::move(display));
    });
    std::unique_ptr<ProgressService> progress = ProgressService::create();
    ASSERT_EQ(progress.get(), made);
    progress->start(QString(), QString(), 10);
    EXPECT_EQ(made->last, -10);
    EXPECT_TRUE(progress->setValue(2));
    EXPECT_FALSE(progress->setValue(3));
    progress->finish();
    EXPECT_TRUE(made->finished);
}

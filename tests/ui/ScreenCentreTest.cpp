// Every dialog opens within the available area of its screen: larger than the area, it is made to
// fit where its layout lets it; where its minimum size does not, its title bar stays on the screen.
#include "ui/CentredDialog.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PlainCentredDialog : public CentredDialog {
protected:
    void onShown() override {}
};

TEST(ScreenCentre, ADialogOpensWithinTheAvailableAreaOfItsScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize huge = area.size() * 3;
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        bool fits; // false: its minimum size is larger than the area
    } cases[] = {
        {"centred, made too large",
         [&] {
             auto dialog = std::make_unique<PlainCentredDialog>();
             dialog->resize(huge);
             return std::unique_ptr<QDialog>(std::move(dialog));
         },
         true},
        {"centred, larger than the area at its smallest",
         [&] {
             auto dialog = std::make_unique<PlainCentredDialog>();
             dialog->setMinimumSize(area.width() + 200, area.height() + 100);
             return std::unique_ptr<QDialog>(std::move(dialog));
         },
         false},
        {"placed by Qt, made too large",
         [&] {
             auto dialog = std::make_unique<QDialog>();
             dialog->resize(huge);
             return dialog;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make();
        QRect shown;
        ScopedHook<int(QDialog&)> runner(ModalRunner::handler(), [&](QDialog& d) {
            d.show();
            QApplication::processEvents();
            shown = d.frameGeometry();
            return int(QDialog::Rejected);
        });
        ModalRunner::run(*dialog);
        if (c.fits) {
            EXPECT_TRUE(area.contains(shown)) << shown.width() << " x " << shown.height();
        } else {
            EXPECT_EQ(dialog->size(), dialog->minimumSize());
            EXPECT_EQ(shown.topLeft(), area.topLeft());
        }
    }
}

} // namespace

// A read-only one-line box shows the start of a long text ending in "…", and the whole text in its
// tooltip; a box that can be typed into stays as Qt draws it.
#include "ui/ReadOnlyTextStart.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QImage drawn(QLineEdit& box) {
    return box.grab().toImage();
}

TEST(ReadOnlyTextStart, ALongTextShowsItsStartEndingInAnEllipsisAndWholeInTheTooltip) {
    const QString shortText = QStringLiteral("成都");
    const QString longText = QStringLiteral("四川省成都市高新区天府大道北段1700号环球中心").repeated(6);
    enum class Made { ReadOnlyFirst, ReadOnlyAfterTheText, Editable };
    const struct {
        QString text;
        Made made;
        bool cut;
    } cases[] = {{shortText, Made::ReadOnlyFirst, false},
                 {longText, Made::ReadOnlyFirst, true},
                 {longText, Made::ReadOnlyAfterTheText, true},
                 {longText, Made::Editable, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        SCOPED_TRACE(int(c.made));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit;
        auto* reference = new QLineEdit; // as Qt draws the text the box should show
        for (QLineEdit* line : {box, reference}) {
            line->setFixedWidth(200);
            layout->addWidget(line);
        }
        auto* focus = new QLineEdit;
        layout->addWidget(focus);
        ReadOnlyTextStart::watchAll(window);
        box->setReadOnly(c.made == Made::ReadOnlyFirst);
        box->setText(c.text);
        if (c.made == Made::ReadOnlyAfterTheText)
            box->setReadOnly(true);
        window.show();
        focus->setFocus();
        QApplication::processEvents();

        EXPECT_EQ(box->text(), c.text); // what the program reads stays whole
        EXPECT_EQ(box->toolTip(), c.cut ? c.text : QString());
        if (c.made == Made::Editable)
            continue;
        reference->setReadOnly(true);
        QString expected = c.text;
        if (c.cut) {
            // The longest start of the text that fits with "…" after it, as the box shows it.
            for (int n = 1; n < c.text.size(); ++n) {
                expected = c.text.left(n) + QStringLiteral("…");
                reference->setText(expected);
                reference->setCursorPosition(0);
                if (drawn(*reference) == drawn(*box))
                    break;
            }
        } else {
            reference->setText(expected);
        }
        reference->setCursorPosition(0);
        EXPECT_EQ(drawn(*box), drawn(*reference)) << expected.toStdString();
        if (c.cut) {
            EXPECT_GE(expected.size(), 8) << expected.toStdString();
        }

        // With the focus the box is an ordinary one, its cursor at the start of the text.
        box->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(box->cursorPosition(), 0);
    }
}

} // namespace

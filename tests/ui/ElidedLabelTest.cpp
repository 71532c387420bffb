// A label of a stored text asks for the room of a short one whatever its text, and shows a long text's
// start ending in "…" with the whole text in its tooltip.
#include "ui/ElidedLabel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

TEST(ElidedLabel, ALongTextShowsItsStartAndWholeInTheTooltipWithoutWideningTheLabel) {
    const QString longText = QStringLiteral("华东区域重点战略合作伙伴客户关系管理部门").repeated(8);
    ElidedLabel label;
    label.setText(longText);
    const QSize hint = label.sizeHint();
    EXPECT_LT(hint.width(), label.fontMetrics().horizontalAdvance(longText) / 4);
    label.setText(longText + longText);
    EXPECT_EQ(label.sizeHint(), hint);
    EXPECT_LE(label.minimumSizeHint().width(), hint.width());
    label.resize(240, label.sizeHint().height());
    label.show();
    for (const QString& text : {QStringLiteral("成都"), longText}) {
        SCOPED_TRACE(text.size());
        label.setText(text);
        const bool cut = text == longText;
        const QString shown = label.shownText();
        EXPECT_EQ(shown.endsWith(QStringLiteral("…")), cut) << shown.toStdString();
        EXPECT_TRUE(text.startsWith(cut ? shown.chopped(1) : shown)) << shown.toStdString();
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, label.rect().center(), label.mapToGlobal(label.rect().center()));
        QApplication::sendEvent(&label, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), cut ? text : QString());
    }
    QToolTip::hideText();
}

} // namespace

// A row of a list or tree cut at its cell's edge shows its whole text in its tooltip; a row that fits shows
// none, and a row's own tooltip stays.
#include "ui/ElidedItemTips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(ElidedItemTips, ARowCutAtTheEdgeShowsItsWholeTextInItsTooltip) {
    const QString longName = QStringLiteral("华东区域重点战略合作伙伴客户").repeated(11).left(150);
    const struct {
        QString text;
        QString ownTip;
        QString tip; // the tooltip shown over the row
    } cases[] = {{QStringLiteral("普通客户"), QString(), QString()},
                 {longName, QString(), longName},
                 {longName, QStringLiteral("自己的提示"), QStringLiteral("自己的提示")}};
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.setItemDelegate(new ElidedItemTips(&tree));
    tree.resize(200, 200);
    for (const auto& c : cases) {
        auto* item = new QTreeWidgetItem(&tree, QStringList{c.text});
        if (!c.ownTip.isEmpty())
            item->setToolTip(0, c.ownTip);
    }
    tree.show();
    QApplication::processEvents();
    for (int row = 0; row < tree.topLevelItemCount(); ++row) {
        SCOPED_TRACE(row);
        QToolTip::hideText();
        const QPoint at = tree.visualItemRect(tree.topLevelItem(row)).center();
        QHelpEvent help(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), cases[row].tip);
    }
    QToolTip::hideText();
}

} // namespace

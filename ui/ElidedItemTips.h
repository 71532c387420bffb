#pragma once
#include <QStyledItemDelegate>

// The rows of a list or tree drawn as Qt draws them, a text cut at its cell's edge ending in "…";
// such a row shows its whole text in its tooltip (Qt shows none unless the item has one of its own).
class ElidedItemTips : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

/*
 * A dialog for picking one node of a SelectionTree. The current or clicked node is recorded in
 * m_choice at once: its text, plus its KeyRole data when handsBackKey is true. A double-click,
 * Enter/Return on the tree, or OK then accepts with what was recorded. Cancelling clears the
 * choice, so a rejected dialog hands back nothing. LoadTree empties both tree and choice before
 * each load, then makes the first node current.
 */
#include "pickers/SelectTreeDialog.h"
#include "pickers/PickerIcons.h"
#include "pickers/SelectionTreeView.h"
#include "ui/DialogButtons.h"
#include "ui/ElidedItemTips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

SelectTreeDialog::SelectTreeDialog(SelectionTree source, QWidget* parent)
    : ActivatingDialog(parent), m_source(std::move(source)), m_tree(new QTreeWidget(this)),
      m_btnAdd(DialogButtons::make(QStringLiteral("btnAdd"), QStringLiteral("  添加(&A)"), this)),
      m_cmdOK(DialogButtons::make(QStringLiteral("cmdOK"), QStringLiteral("  选定(&O)"), this)) {
    m_tree->setObjectName(QStringLiteral("trvReport"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setUniformRowHeights(true);
    m_tree->setItemDelegate(new ElidedItemTips(m_tree)); // a long name cut at the edge, whole in its tip
    m_btnAdd->setToolTip(QStringLiteral("添加"));
    m_btnAdd->setIcon(PickerIcons::root());

    // Clearing the tree reports a null current item, which is skipped. itemClicked is also
    // connected because a click on the node already current fires no change.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current)
            selectNode(current);
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { selectNode(item); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { chooseNode(item); });
    m_tree->installEventFilter(this);
    connect(m_cmdOK, &QPushButton::clicked, this, &SelectTreeDialog::cmdOK_Click);
    connect(m_btnAdd, &QPushButton::clicked, this, &SelectTreeDialog::btnAdd_Click);
}

void SelectTreeDialog::LoadTree() {
    m_tree->clear();
    m_choice.clear();
    if (!SelectionTreeView::load(*m_tree, m_source)) {
        closeAfterFailure(); // choosing nothing
        return;
    }
    m_tree->setFocus();
    // An empty tree leaves the choice cleared.
    if (QTreeWidgetItem* first = m_tree->topLevelItem(0)) {
        m_tree->setCurrentItem(first);
        selectNode(first);
    }
}

void SelectTreeDialog::selectNode(QTreeWidgetItem* node) {
    if (!node)
        return;
    m_choice.pickNode(node->text(0), handsBackKey() ? node->data(0, KeyRole).toString() : QString());
}

void SelectTreeDialog::chooseNode(QTreeWidgetItem* node) {
    // A double-click passes its item; a null item falls back to the current one.
    selectNode(node ? node : m_tree->currentItem());
    accept();
}

// Enter or Return with a current node accepts that node. Returning true ends the event there, so
// neither the tree nor the dialog handles the key as well. Without a current node the key passes
// on.
bool SelectTreeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree && event->type() == QEvent::KeyPress && m_tree->currentItem()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseNode(m_tree->currentItem());
            return true;
        }
    }
    return ActivatingDialog::eventFilter(watched, event);
}

// Accepts with whatever selectNode last recorded.
void SelectTreeDialog::cmdOK_Click() {
    accept();
}

// The choice is cleared before rejecting.
void SelectTreeDialog::reject() {
    m_choice.clear();
    ActivatingDialog::reject();
}

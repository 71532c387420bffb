/*
 * Shows one detail grid for the customer in the owner's current row, filled from the selected
 * DetailTab, and runs that tab's record commands. Every command ends by reloading the grid from
 * the tab's SQL, header and widths, using the customer key the owner supplies. Record dialogs open
 * through frmDBListPact::openDialog, and deletes go through ListDeletion::deleteRow. Visit records
 * also write a next visit date back into column 2 of the owner's grid. Each signal handler runs
 * inside guardSlot.
 */
#include "lists/CustomerDetailTabs.h"
#include "core/DbError.h"
#include "core/Messages.h"
#include "core/NextVisitDate.h"
#include "core/clsMDB.h"
#include "lists/DbSession.h"
#include "lists/GridExport.h"
#include "lists/ListDeletion.h"
#include "lists/ListLoader.h"
#include "lists/frmDBListPact.h"
#include "ui/DataGrid.h"
#include "ui/SlotGuard.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {
// The button is parented, so the widget owns it and no caller deletes it.
QPushButton* detailButton(QWidget* parent, const char* name, const QString& text, const QString& toolTip) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(toolTip);
    return button;
}
} // namespace

CustomerDetailTabs::CustomerDetailTabs(frmDBListPact& owner, QWidget* parent)
    : QWidget(parent), m_owner(owner) {
    setObjectName(QStringLiteral("CustomerDetailTabs"));
    tabButton = new QTabBar(this);
    tabButton->setObjectName(QStringLiteral("tabButton"));
    tabButton->setExpanding(false);
    tabButton->setDrawBase(false);
    // Tabs are added in DetailTab::all() order, so a tab index is also an index into that list;
    // currentTab and the VisitTab comparisons rely on this.
    for (const DetailTab& tab : DetailTab::all())
        tabButton->addTab(tab.caption);
    btnAddPay = detailButton(this, "btnAddPay", QStringLiteral("  添加"), QStringLiteral("添加"));
    btnDelPay = detailButton(this, "btnDelPay", QStringLiteral("   删除"), QStringLiteral("删除"));
    btnModifyPay = detailButton(this, "btnModifyPay", QStringLiteral("   修改"), QStringLiteral("修改"));
    btnListPay = detailButton(this, "btnListPay", QStringLiteral("   浏览"), QStringLiteral("浏览"));
    btnExport_list =
        detailButton(this, "btnExport_list", QStringLiteral("   导出Excel(&E)"), QStringLiteral("导出Excel"));
    // The first tab offers no export; a load shows the button on a tab that does.
    btnExport_list->setVisible(currentTab().exportable);
    dbView_pay = new DataGrid(this);
    dbView_pay->setObjectName(QStringLiteral("dbView_pay"));

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 0);
    top->addWidget(tabButton);
    for (QPushButton* button : {btnAddPay, btnDelPay, btnModifyPay, btnListPay, btnExport_list})
        top->addWidget(button);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(dbView_pay, 1);

    // Connections are made after the tabs exist, so the first addTab, which sets the current
    // index, does not start a load before the grid and layouts are built.
    connect(tabButton, &QTabBar::currentChanged, this, [this](int) { guardSlot([this] { loadDetails(); }); });
    connect(btnAddPay, &QPushButton::clicked, this, [this] { guardSlot([this] { addRecord(); }); });
    connect(btnDelPay, &QPushButton::clicked, this, [this] { guardSlot([this] { deleteRecord(); }); });
    connect(btnModifyPay, &QPushButton::clicked, this, [this] { guardSlot([this] { modifyRecord(); }); });
    connect(btnListPay, &QPushButton::clicked, this, [this] { guardSlot([this] { browseRecord(); }); });
    connect(btnExport_list, &QPushButton::clicked, this, [this] { guardSlot([this] { exportGrid(); }); });
    connect(dbView_pay, &DataGrid::gridDoubleClicked, this, [this] {
        // Row 0 is the header, so fewer than two rows means there is no record to browse.
        if (dbView_pay->Rows() >= 2)
            guardSlot([this] { browseRecord(); });
    });
    connect(dbView_pay, &DataGrid::rightButtonReleased, this,
            [this](const QPoint& pos) { guardSlot([this, pos] { showPopupMenu(pos); }); });
    // The first tab's header shows before any customer is loaded.
    cutToHeader();
}

const DetailTab& CustomerDetailTabs::currentTab() const {
    // The clamp keeps the lookup in range when the tab bar reports -1 for no current tab; -1
    // becomes 0.
    return DetailTab::all().at(std::clamp(tabButton->currentIndex(), 0, int(DetailTab::all().size()) - 1));
}

void CustomerDetailTabs::cutToHeader() {
    const DetailTab& tab = currentTab();
    // Columns are built only while the grid has none; after that only the data rows are dropped,
    // and the column layout stays.
    if (dbView_pay->Cols() == 0)
        ListLoader::fillFromRecordset(dbView_pay->grid(), nullptr, tab.header, ListWidthRule::FieldWidthList,
                                      tab.widths);
    dbView_pay->setRows(1);
}

void CustomerDetailTabs::followListButtons(const QPushButton& add, const QPushButton& del,
                                           const QPushButton& modify, const QPushButton& exporter) {
    const std::pair<QPushButton*, const QPushButton*> followers[] = {
        {btnAddPay, &add}, {btnDelPay, &del}, {btnModifyPay, &modify}, {btnExport_list, &exporter}};
    for (const auto& [follower, leader] : followers) {
        // The export button of a tab without export would show, and be drawn, while the list reads.
        const bool offered = follower != btnExport_list || currentTab().exportable;
        // isHidden rather than isVisible, so a leader in a window not yet shown still counts as
        // offered.
        follower->setVisible(offered && !leader->isHidden());
        follower->setEnabled(leader->isEnabled());
    }
}

void CustomerDetailTabs::loadDetails() {
    QString failure;
    readDetails(failure);
    // The failure string stays empty when the read succeeded; it is passed on either way.
    m_owner.reportFailure(failure);
}

bool CustomerDetailTabs::readDetails(QString& failure) {
    const DetailTab& tab = currentTab();
    dbView_pay->setVisible(true);
    if (tab.exportable)
        m_owner.showByRight(btnExport_list, QStringLiteral("导出excel"));
    else
        btnExport_list->hide();
    const QString customer = m_owner.customerKey();
    // A customer whose records cannot be read shows none rather than another customer's.
    ListLoader::fillFromRecordset(dbView_pay->grid(), nullptr, tab.header, ListWidthRule::FieldWidthList,
                                  tab.widths);
    // With no customer only the header remains, and this counts as success.
    if (customer.isEmpty())
        return true;
    try {
        clsMDB db;
        DbSession session(db);
        // The customer key is bound as the query's only parameter.
        const Recordset rs = db.Query(tab.listSql, {customer});
        ListLoader::fillFromRecordset(dbView_pay->grid(), &rs, tab.header, ListWidthRule::FieldWidthList,
                                      tab.widths);
        fitColumns(tab);
    } catch (const DbError& error) {
        failure = error.description();
        return false;
    }
    // Selects the first data row, so modify, browse and delete have a current row right after a
    // load.
    if (dbView_pay->Rows() >= 2)
        dbView_pay->Select(1, 1, 1, 1);
    return true;
}

void CustomerDetailTabs::fitColumns(const DetailTab& tab) {
    GridModel& grid = dbView_pay->grid();
    // AutoSize can shrink a column below the width the tab gave it, and that width is then
    // restored, so a column only grows. A given 1200 autosized to 800 returns to 1200; autosized
    // to 1500 it stays 1500.
    for (int col : tab.fitColumns) {
        const int given = grid.ColWidth(col);
        grid.AutoSize(col, col);
        if (grid.ColWidth(col) < given)
            grid.setColWidth(col, given);
    }
}

void CustomerDetailTabs::takeNextVisitDate(const RecordDialogOutcome& outcome) {
    // A dialog closed without saving hands nothing back and the cell keeps its date.
    showNextVisitDate(outcome.listResult.isValid() ? outcome.listResult.toString().trimmed() : QString());
}

void CustomerDetailTabs::showNextVisitDate(const QString& date) {
    // Row 0 of the owner's grid is its header, so only a data row is written.
    const int row = m_owner.dbView->Row();
    if (!date.isEmpty() && row >= 1)
        m_owner.dbView->setTextMatrix(row, 2, date);
}

void CustomerDetailTabs::addRecord() {
    const DetailTab& tab = currentTab();
    const QString customer = m_owner.customerKey();
    if (customer.isEmpty()) {
        Messages::show(QStringLiteral("请先输入客户信息,然后再添加对应客户的") + tab.caption +
                           QStringLiteral("信息!"),
                       MsgIcon::Information, MsgButtons::OK, QStringLiteral("提示信息"));
        return;
    }
    const bool visit = tabButton->currentIndex() == DetailTab::VisitTab;
    const RecordDialogOutcome outcome = frmDBListPact::openDialog(
        {tab.dialogForm, tab.key}, {QString(), RecordMode::Add, tab.caption, QString(), customer});
    // A dialog that never opened changes nothing in the owner's grid.
    if (visit && outcome.opened) {
        takeNextVisitDate(outcome);
        // In the reminder list a customer who is no longer due leaves the list.
        if (m_owner.listParams().lbFormName == QStringLiteral("管理提醒")) {
            m_owner.loadList();
            return;
        }
    }
    loadDetails();
}

void CustomerDetailTabs::openRecord(RecordMode mode) {
    const QString customer = m_owner.customerKey();
    // A command needs both a customer and a selected data row; otherwise it does nothing and shows
    // no message.
    if (customer.isEmpty() || dbView_pay->Rows() < 2 || dbView_pay->Row() < 1)
        return;
    const DetailTab& tab = currentTab();
    // Column 0 of the detail grid holds the record key, which is appended as text to the tab's
    // record SQL.
    const QString record = dbView_pay->TextMatrix(dbView_pay->Row(), 0);
    const RecordDialogOutcome outcome = frmDBListPact::openDialog(
        {tab.dialogForm, tab.key}, {QString(), mode, tab.caption, tab.recordSql + record, customer});
    // Only an edit on the visit tab takes a date back.
    if (outcome.opened && mode == RecordMode::Edit && tabButton->currentIndex() == DetailTab::VisitTab)
        takeNextVisitDate(outcome);
    // Reloads even after a browse, so the grid shows what the dialog saved and the selection
    // returns to the first row.
    loadDetails();
}

void CustomerDetailTabs::modifyRecord() {
    openRecord(RecordMode::Edit);
}

void CustomerDetailTabs::browseRecord() {
    openRecord(RecordMode::Browse);
}

void CustomerDetailTabs::deleteRecord() {
    const int row = dbView_pay->Row();
    if (dbView_pay->Rows() < 2 || row < 1)
        return;
    if (Messages::show(QStringLiteral("是否真的要删除选定记录？Y/N"), MsgIcon::Question, MsgButtons::YesNo,
                       QStringLiteral("提示信息")) != MsgAnswer::Yes)
        return;
    // A deleted visit no longer counts for the customer's next visit date: it is worked out again
    // from the visits left, in the delete's transaction.
    const bool visit = tabButton->currentIndex() == DetailTab::VisitTab;
    const QString customer = m_owner.customerKey();
    QString nextDate;
    clsMDB db;
    // Captures by reference and runs inside deleteRow's transaction, after the delete statement.
    const auto renewDate = [&] {
        if (visit)
            nextDate = NextVisitDate::renew(db, customer);
    };
    // The key comes from column 0 of the selected row. On any failure deleteRow has already shown
    // its message, so the grid and the owner's cell stay as they are.
    if (!ListDeletion::deleteRow(db, currentTab().deleteSql, dbView_pay->TextMatrix(row, 0), renewDate))
        return;
    // The row is removed from the grid directly rather than by reloading.
    dbView_pay->RemoveItem(row);
    // nextDate stays empty outside the visit tab, and an empty date leaves the owner's cell
    // unchanged.
    showNextVisitDate(nextDate);
}

void CustomerDetailTabs::exportGrid() {
    GridExport::run(this, *dbView_pay);
}

QMenu* CustomerDetailTabs::buildPopupMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dbViewPayPopup"));
    // A button whose right could not be read stands disabled: its command is not offered either.
    const auto offered = [](const QPushButton* button) { return !button->isHidden() && button->isEnabled(); };
    // Add and delete follow the owner's list buttons. Modify follows this widget's own
    // btnModifyPay, which mirrors the list's modify button through followListButtons.
    if (offered(m_owner.btnAdd))
        connect(menu->addAction(QStringLiteral("添加信息")), &QAction::triggered, this,
                [this] { guardSlot([this] { addRecord(); }); });
    if (offered(m_owner.btnDel))
        connect(menu->addAction(QStringLiteral("删除信息")), &QAction::triggered, this,
                [this] { guardSlot([this] { deleteRecord(); }); });
    if (offered(btnModifyPay))
        connect(menu->addAction(QStringLiteral("修改信息")), &QAction::triggered, this,
                [this] { guardSlot([this] { modifyRecord(); }); });
    menu->addSeparator();
    // Browse needs no right, so its action is added without a check.
    connect(menu->addAction(QStringLiteral("浏览信息")), &QAction::triggered, this,
            [this] { guardSlot([this] { browseRecord(); }); });
    return menu;
}

void CustomerDetailTabs::showPopupMenu(const QPoint& globalPos) {
    // The menu is deleted once exec returns, so each right-click builds a new menu from the
    // buttons' current state.
    std::unique_ptr<QMenu> menu(buildPopupMenu());
    menu->exec(globalPos);
}

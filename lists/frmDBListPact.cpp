/*
 * A customer list window. The inherited grid (dbView) sits in a splitter above a tab area of
 * customer details. Header buttons, a right-click menu and a double-click add, edit or browse
 * through the customer card, soft-delete a row, or export the grid, each run inside guardSlot. The
 * details follow the grid's current row, except while a read is filling rows; afterLoad then
 * selects the first data row with the grid's signals blocked and reads the details once. A search
 * on the customer-name choice matches the converted name in the jp column, spliced onto the list's
 * current query.
 */
#include "lists/frmDBListPact.h"
#include "core/ClassPy.h"
#include "core/DbError.h"
#include "core/Messages.h"
#include "core/clsMDB.h"
#include "lists/CustomerDetailTabs.h"
#include "lists/GridExport.h"
#include "lists/ListDeletion.h"
#include "ui/DataGrid.h"
#include "ui/SlotGuard.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
const QString CustomerCard = QStringLiteral("frmadd_client");
// The smallest height of the customer grid's panel and of the detail panel: 1400 twips.
constexpr int MinimumPaneHeight = 1400 / 15;
} // namespace

frmDBListPact::frmDBListPact(QWidget* parent)
    : ListWindowBase(QStringLiteral("frmDBListPact"), 435, ListWidthRule::FieldWidthList, parent) {
    btnSearch->setText(QStringLiteral("  查询"));
    btnAdd = addHeaderButton("btnAdd", QStringLiteral("  添加"), QStringLiteral("添加"));
    btnDel = addHeaderButton("btnDel", QStringLiteral("   删除"), QStringLiteral("删除"));
    btnEdit = addHeaderButton("btnEdit", QStringLiteral("   修改"), QStringLiteral("修改"));
    btnList = addHeaderButton("btnList", QStringLiteral("   浏览"), QStringLiteral("浏览"));
    btnExport = addHeaderButton("btnExport", QStringLiteral("   导出Excel(&E)"), QStringLiteral("导出Excel"));

    // The customer grid in its own panel, the detail area below it.
    SSPanel2 = new QWidget;
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setMinimumHeight(MinimumPaneHeight);
    auto* gridLayout = new QVBoxLayout(SSPanel2);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(dbView);
    // Index 1 places the grid panel after the splitter's existing first pane; the detail panel,
    // created next as a child of the splitter, is added as the third pane.
    SSSplitter1->insertWidget(1, SSPanel2);

    SSPanel1 = new QWidget(SSSplitter1);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setMinimumHeight(MinimumPaneHeight);
    auto* detailLayout = new QVBoxLayout(SSPanel1);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    details = new CustomerDetailTabs(*this, SSPanel1);
    detailLayout->addWidget(details);

    // Only the grid and detail panes stretch; pane 0 keeps stretch 0, so it holds its height when
    // the window is resized.
    SSSplitter1->setStretchFactor(1, 1);
    SSSplitter1->setStretchFactor(2, 1);
    // The first pane gets 435 / 15 = 29, and the other two share the rest 300 to 200.
    SSSplitter1->setSizes({435 / 15, 300, 200});

    connect(btnAdd, &QPushButton::clicked, this, [this] { guardSlot([this] { addCustomer(); }); });
    connect(btnDel, &QPushButton::clicked, this, [this] { guardSlot([this] { deleteCustomer(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { guardSlot([this] { editCustomer(); }); });
    connect(btnList, &QPushButton::clicked, this, [this] {
        // Rows() counts the header row, so 2 means at least one customer row exists to browse.
        if (dbView->Rows() >= 2)
            guardSlot([this] { browseCustomer(); });
    });
    connect(btnExport, &QPushButton::clicked, this, [this] { guardSlot([this] { exportGrid(); }); });
    connect(dbView, &DataGrid::gridDoubleClicked, this, [this] { guardSlot([this] { browseCustomer(); }); });
    connect(dbView, &DataGrid::rightButtonReleased, this,
            [this](const QPoint& pos) { guardSlot([this, pos] { showPopupMenu(pos); }); });
    connect(dbView, &DataGrid::currentRowChanged, this, [this](int row) {
        // The rows a read fills in leave the details to the end of the load, which reads them once, for
        // the row it selects.
        if (row >= 1 && isReading())
            return;
        // Outside a read, and for a move back to row 0, the details reload for the new current
        // row.
        guardSlot([this] { details->loadDetails(); });
    });
}

// Passes the text, mode and separator to ClassPy::MSPYReverse and upper-cases the result, the form
// in which searchQuery matches the jp column.
QString frmDBListPact::To_PY(const QString& text, qint16 mode, const QString& separator) {
    const ClassPy py;
    return py.MSPYReverse(text, mode, separator).toUpper();
}

// Column 0 of the current row. The result is empty when only the header row exists or the current
// row is the header, row 0.
QString frmDBListPact::customerKey() const {
    if (dbView->Rows() < 2 || dbView->Row() < 1)
        return QString();
    return dbView->TextMatrix(dbView->Row(), 0);
}

void frmDBListPact::applyButtonRights() {
    showByRight(btnAdd, QStringLiteral("添加"));
    showByRight(btnDel, QStringLiteral("删除"));
    showByRight(btnEdit, QStringLiteral("修改"));
    showByRight(btnExport, QStringLiteral("导出excel"));
    details->followListButtons(*btnAdd, *btnDel, *btnEdit, *btnExport);
}

// The detail tabs are cut back before anything is selected. The blocker keeps Select from firing
// currentRowChanged, which would load the details a second time. readDetails then reads them once,
// and any failure text it sets is returned to the caller.
QString frmDBListPact::afterLoad() {
    details->cutToHeader();
    const QSignalBlocker quiet(dbView);
    if (dbView->Rows() >= 2)
        dbView->Select(1, 1, 1, 1);
    // Taking the focus would bring this window forward over a window opened since the load began.
    if (isActiveChild())
        dbView->setFocus();
    QString failure;
    details->readDetails(failure);
    return failure;
}

// Only the 客户名称 choice is handled here; every other choice goes to the base search. For a name,
// the value is converted with mode 0 and no separator, made a like condition on jp, and spliced
// into the loader's current query.
std::optional<SearchQuery> frmDBListPact::searchQuery(const QString& value, QString& error) const {
    if (cmbSearch->currentText() != QStringLiteral("客户名称"))
        return ListWindowBase::searchQuery(value, error);
    SearchQuery query = ListSearch::likeCondition(QStringLiteral("jp"), To_PY(value, 0, QString()));
    query.sql = ListSearch::spliceCondition(loader().currentQuery(), query.sql);
    return query;
}

// Works only when this list's record dialog is the customer card. The list's form name is passed
// both as the title and as the starting type, and the list reloads only if the dialog actually
// opened.
void frmDBListPact::addCustomer() {
    if (dialogName() != CustomerCard)
        return;
    // A card opened from a customer-type list starts on that type.
    const QString title = listParams().lbFormName;
    const RecordDialogOutcome outcome =
        openDialog({QStringLiteral("frmAdd_client")}, {QString(), RecordMode::Add, title, QString(), title});
    if (outcome.opened)
        loadList();
}

// Shared by Edit and Browse. The dialog gets a query that picks the current row by the key column
// and customerKey, joined with " and ". Only an opened Edit reloads the list; Browse leaves it as
// it is.
void frmDBListPact::openCustomer(RecordMode mode) {
    if (dbView->Rows() < 2 || dialogName() != CustomerCard)
        return;
    const QString query =
        recordRowQuery(listParams().txtTableSql, keyColumn(), customerKey(), QStringLiteral(" and "));
    const RecordDialogOutcome outcome = openDialog(
        {QStringLiteral("frmAdd_client")}, {QString(), mode, listParams().lbFormName, query, std::nullopt});
    if (outcome.opened && mode == RecordMode::Edit)
        loadList();
}

void frmDBListPact::editCustomer() {
    openCustomer(RecordMode::Edit);
}

void frmDBListPact::browseCustomer() {
    openCustomer(RecordMode::Browse);
}

// Asks Yes/No first, then soft-deletes by setting isdel=1 for the ciid in column 0. If deleteRow
// reports failure, the grid is left untouched. On success the row is removed locally instead of
// reloading, and the details reload for whichever row is current after the removal.
void frmDBListPact::deleteCustomer() {
    const int row = dbView->Row();
    if (dbView->Rows() < 2 || row < 1)
        return;
    if (Messages::show(QStringLiteral("是否真的要删除选定记录？Y/N"), MsgIcon::Question, MsgButtons::YesNo,
                       QStringLiteral("提示信息")) != MsgAnswer::Yes)
        return;
    if (!ListDeletion::deleteRow(db(), QStringLiteral("update customer_info set isdel=1 where ciid=?"),
                                 dbView->TextMatrix(row, 0)))
        return;
    dbView->RemoveItem(row);
    details->loadDetails();
}

void frmDBListPact::exportGrid() {
    GridExport::run(this, *dbView);
}

// Add, delete and edit items appear only with the matching module right; browse is always present,
// after a separator. The returned menu is parented to this window.
QMenu* frmDBListPact::buildPopupMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dbViewPopup"));
    if (hasModuleRight(QStringLiteral("添加")))
        connect(menu->addAction(QStringLiteral("添加信息")), &QAction::triggered, this,
                [this] { guardSlot([this] { addCustomer(); }); });
    if (hasModuleRight(QStringLiteral("删除")))
        connect(menu->addAction(QStringLiteral("删除信息")), &QAction::triggered, this,
                [this] { guardSlot([this] { deleteCustomer(); }); });
    if (hasModuleRight(QStringLiteral("修改")))
        connect(menu->addAction(QStringLiteral("修改信息")), &QAction::triggered, this,
                [this] { guardSlot([this] { editCustomer(); }); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("浏览信息")), &QAction::triggered, this,
            [this] { guardSlot([this] { browseCustomer(); }); });
    return menu;
}

void frmDBListPact::showPopupMenu(const QPoint& globalPos) {
    showRightsMenu([this] { return buildPopupMenu(); }, globalPos);
}

/*
 * A generic maintenance list window that adds, deletes, edits and browses the rows of its table
 * through record dialogs chosen by the dialog name in its parameters. The header buttons and the
 * right-click menu route to the same four commands, each wrapped in guardSlot. The add, delete and
 * edit buttons are shown by the operator's rights at every load, while browse is always offered. A
 * delete confirms, hands the selected keys and names to ListDeletion in one database session,
 * reports its notices and outcome, and reloads with the search kept. A change to customer types
 * also rebuilds the navigation tree.
 */
#include "lists/frmDBList.h"
#include "core/Messages.h"
#include "lists/ListDeletion.h"
#include "pickers/PickerServices.h"
#include "ui/DataGrid.h"
#include "ui/SlotGuard.h"

#include <QMenu>
#include <QPushButton>

namespace {
const QString DocTypeDialog = QStringLiteral("frmadd_doc_type");
// This name still serves an add; openRow gives it no forms, so its edit and browse do nothing.
const QString DeptForAddOnly = QStringLiteral("frmadd_type");

// The tree editors add, edit and delete in whatever mode they were opened, browsing included.
bool editsInEveryMode(const QString& dialogName) {
    return dialogName == DocTypeDialog || dialogName == QLatin1String("frmadd_dept");
}
} // namespace

frmDBList::frmDBList(QWidget* parent)
    : ListWindowBase(QStringLiteral("frmDBList"), 540, ListWidthRule::CaptionTimes28, parent) {
    btnSearch->setText(QStringLiteral("  查询(&Q)"));
    btnAdd = addHeaderButton("btnAdd", QStringLiteral("   添加(&A)"), QStringLiteral("添加"));
    btnDel = addHeaderButton("btnDel", QStringLiteral("   删除(&D)"), QStringLiteral("删除"));
    btnEdit = addHeaderButton("btnEdit", QStringLiteral("   修改(&M)"), QStringLiteral("修改"));
    btnList = addHeaderButton("btnList", QStringLiteral("   浏览(&L)"), QStringLiteral("浏览"));

    connect(btnAdd, &QPushButton::clicked, this, [this] { guardSlot([this] { addRecord(); }); });
    connect(btnDel, &QPushButton::clicked, this, [this] { guardSlot([this] { deleteRecords(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { guardSlot([this] { editRecord(); }); });
    connect(btnList, &QPushButton::clicked, this, [this] { guardSlot([this] { browseRecord(); }); });
    connect(dbView, &DataGrid::gridDoubleClicked, this, [this] { guardSlot([this] { browseRecord(); }); });
    connect(dbView, &DataGrid::rightButtonReleased, this,
            [this](const QPoint& pos) { guardSlot([this, pos] { showPopupMenu(pos); }); });
}

// Looks up the row whose first element equals the lower-case dialog name and answers the rest in
// order of preference; openDialog takes the first one registered. For example, "frmadd_dept" gives
// "frmAdd_DeptManage" then "frmAdd_Dept". An unknown name gives an empty list, and the command
// then does nothing.
QStringList frmDBList::dialogFormsFor(const QString& dialogName) {
    static const QList<QStringList> table = {
        {"frmadd_doc_type", "frmAdd_doc_type"},
        {"frmadd_client_type", "frmAdd_client_type"},
        {"frmadd_module", "frmAdd_Module"},
        {"frmadd_role", "frmAdd_role"},
        {"frmadd_dept", "frmAdd_DeptManage", "frmAdd_Dept"},
        {"frmadd_user", "frmAdd_User"},
        {"frmadd_userrole", "frmAdd_UserRole"},
        {"frmadd_roleuser", "frmAdd_RoleUser"},
        {"frmadd_client", "frmAdd_client"},
        {"frmadd_type", "frmAdd_DeptManage", "frmAdd_Dept"},
    };
    for (const QStringList& row : table)
        if (row[0] == dialogName)
            return row.mid(1);
    return {};
}

// A rights query that fails leaves a button visible but disabled (see showByRight). btnList has no
// right and stays as it is.
void frmDBList::applyButtonRights() {
    showByRight(btnAdd, QStringLiteral("添加"));
    showByRight(btnDel, QStringLiteral("删除"));
    showByRight(btnEdit, QStringLiteral("修改"));
}

void frmDBList::addRecord() {
    const QString name = dialogName();
    const QStringList forms = dialogFormsFor(name);
    if (forms.isEmpty())
        return;
    const RecordDialogOutcome outcome =
        openDialog(forms, {QString(), RecordMode::Add, listParams().lbFormName, QString(), std::nullopt});
    if (!outcome.opened)
        return;
    // An add reloads the full list and empties the search box. A delete instead keeps the search.
    loadList();
    // New customer types become entries of the navigation tree.
    if (name == DocTypeDialog)
        PickerServices::rebuildNavigationTree()();
}

void frmDBList::openRow(RecordMode mode) {
    // One row is the header alone, so there is no record to open.
    if (dbView->Rows() < 2)
        return;
    if (!dbView->hasSelection()) {
        Messages::show(mode == RecordMode::Edit ? QStringLiteral("请选择要修改的记录！")
                                                : QStringLiteral("请选择记录！"),
                       MsgIcon::Information, MsgButtons::OK, QStringLiteral("提示信息"));
        return;
    }
    const QString name = dialogName();
    // The type editor opened to edit starts browsing: it offers its own edit.
    if (mode == RecordMode::Edit && name == DocTypeDialog)
        mode = RecordMode::Browse;
    const QStringList forms = name == DeptForAddOnly ? QStringList() : dialogFormsFor(name);
    if (forms.isEmpty())
        return;
    // Only the current row's key is used, even when several rows are selected.
    const QString key = dbView->TextMatrix(dbView->Row(), 0);
    RecordDialogRequest request{QString(), mode, listParams().lbFormName,
                                recordRowQuery(listParams().txtTableSql, keyColumn(), key), std::nullopt};
    const RecordDialogOutcome outcome = openDialog(forms, request);
    // The tree editors can change rows while only browsing, so they reload after any mode. The
    // other dialogs reload only after an edit.
    if (outcome.opened && (mode == RecordMode::Edit || editsInEveryMode(name)))
        loadList();
}

void frmDBList::editRecord() {
    openRow(RecordMode::Edit);
}

void frmDBList::browseRecord() {
    openRow(RecordMode::Browse);
}

void frmDBList::deleteRecords() {
    // selectedDataRows leaves out the header row, so a selection of the header alone counts as
    // none.
    const QList<int> rows = selectedDataRows();
    if (rows.isEmpty()) {
        Messages::show(QStringLiteral("请选择删除记录！"), MsgIcon::Information, MsgButtons::OK,
                       QStringLiteral("提示信息"));
        return;
    }
    if (dbView->Rows() < 2)
        return;
    if (Messages::show(QStringLiteral("是否真的要删除选定记录？Y/N"), MsgIcon::Question, MsgButtons::YesNo,
                       QStringLiteral("提示信息")) != MsgAnswer::Yes)
        return;
    // Column 0 holds the key; column 1 is the name that ListDeletion tests for the company
    // department.
    QList<DeletionRow> selection;
    for (int row : rows)
        selection << DeletionRow{dbView->TextMatrix(row, 0), dbView->TextMatrix(row, 1)};
    DeletionResult result;
    {
        DbSession session(db());
        result = ListDeletion::run(session.db(), tableName(), keyColumn(), selection);
    }
    // The notices for rows left out come first, whatever the outcome.
    for (const QString& notice : result.notices)
        Messages::show(notice, MsgIcon::Information, MsgButtons::OK, QStringLiteral("提示信息"));
    switch (result.kind) {
    // A failure was rolled back as a whole, so the rows are unchanged and no reload follows.
    case DeletionResult::Kind::Failed:
        Messages::show(QStringLiteral("删除失败，错误描述:【") + result.message + QStringLiteral("】."),
                       MsgIcon::Critical, MsgButtons::OK, QStringLiteral("提示信息"));
        return;
    // A refusal wrote nothing but falls through to the reload like a delete.
    case DeletionResult::Kind::Refused:
        Messages::show(result.message, MsgIcon::Information, MsgButtons::OK, QStringLiteral("提示信息"));
        break;
    case DeletionResult::Kind::Deleted:
        break;
    }
    reloadKeepingSearch();
    // A deleted customer type leaves the navigation tree.
    if (result.deleted > 0 && tableName().compare(QLatin1String("customer_type"), Qt::CaseInsensitive) == 0)
        PickerServices::rebuildNavigationTree()();
}

QMenu* frmDBList::buildPopupMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dbViewPopup"));
    // Without this right the menu offers browsing alone. A rights query that fails makes
    // showRightsMenu report the failure instead of showing the menu.
    if (hasModuleRight(QStringLiteral("管理"))) {
        connect(menu->addAction(QStringLiteral("添加信息")), &QAction::triggered, this,
                [this] { guardSlot([this] { addRecord(); }); });
        connect(menu->addAction(QStringLiteral("删除信息")), &QAction::triggered, this,
                [this] { guardSlot([this] { deleteRecords(); }); });
        connect(menu->addAction(QStringLiteral("修改信息")), &QAction::triggered, this,
                [this] { guardSlot([this] { editRecord(); }); });
        menu->addSeparator();
    }
    connect(menu->addAction(QStringLiteral("浏览信息")), &QAction::triggered, this,
            [this] { guardSlot([this] { browseRecord(); }); });
    return menu;
}

void frmDBList::showPopupMenu(const QPoint& globalPos) {
    showRightsMenu([this] { return buildPopupMenu(); }, globalPos);
}

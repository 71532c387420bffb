/*
 * The department tree editor, built on TreeEditorDialog with department captions. fillTree loads
 * the departments into the base's tree. isFixedNode marks top-level departments for the base.
 * remarkOf, removeNode and btnSave_Click each open their own database connection through
 * ActionDatabase and work through DeptStore. Every DeptStore answer is a SaveResult: a refusal is
 * shown as information, a failure as a critical message, and only a successful save goes on to
 * afterChange.
 */
#include "admin/frmAdd_DeptManage.h"
#include "admin/DeptStore.h"
#include "core/ActionDatabase.h"
#include "core/Messages.h"
#include "core/clsMDB.h"
#include "pickers/SelectionTreeView.h"
#include "ui/SlotGuard.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Used both as the message for a failed save and as the text handed to the save's guard.
const QString SaveFailed = QStringLiteral("添加或修改数据失败！");

// Shows a critical message with a single OK button and the common caption.
void critical(const QString& text) {
    Messages::show(text, MsgIcon::Critical, MsgButtons::OK, QStringLiteral("提示信息"));
}

// The row of the options is labelled for what they place: departments.
const TreeEditorDialog::Texts Captions{.frame = QStringLiteral("部门名称"),
                                       .nameLabel = QStringLiteral("部门名称:"),
                                       .optionsLabel = QStringLiteral("部门名称:"),
                                       .sibling = QStringLiteral("同级部门"),
                                       .child = QStringLiteral("下级部门"),
                                       .add = QStringLiteral("  添加(&A)"),
                                       .del = QStringLiteral("  删除(&D)"),
                                       .edit = QStringLiteral("  修改(&M)"),
                                       .save = QStringLiteral("  保存(&S)"),
                                       .cancel = QStringLiteral("  取消(&C)")};

} // namespace

frmAdd_DeptManage::frmAdd_DeptManage(QWidget* parent) : TreeEditorDialog(Captions, parent) {
    setObjectName(QStringLiteral("frmAdd_DeptManage"));
    setWindowTitle(QStringLiteral("添加部门名称"));
    // Neither Enter nor Escape does anything of its own.
    setClosesOnEscape(false);
    // Fixes the window at 560 by 360.
    setFixedSize(8400 / 15, 5400 / 15);
}

// Only Adding and Editing map to a mode, so callers get an empty answer while the editor is idle.
std::optional<RecordMode> frmAdd_DeptManage::windowMode() const {
    switch (state()) {
    case State::Adding:
        return RecordMode::Add;
    case State::Editing:
        return RecordMode::Edit;
    case State::Idle:
        break;
    }
    return std::nullopt;
}

// Reloads the base's tree with the department selection tree and answers whether the load
// succeeded.
bool frmAdd_DeptManage::fillTree() {
    return SelectionTreeView::load(*trvReport(), SelectionTree::departments());
}

// A node counts as fixed when it has no parent, so every top-level department is fixed and a null
// node is not.
bool frmAdd_DeptManage::isFixedNode(const QTreeWidgetItem* node) const {
    return node && !node->parent();
}

std::optional<QString> frmAdd_DeptManage::remarkOf(qint64 id) {
    return DeptStore(*ActionDatabase::open()).description(id);
}

// Stays false when the guarded block throws before the outcome is read, so a failure in the guard
// reports nothing removed.
bool frmAdd_DeptManage::removeNode(qint64 id) {
    bool removed = false;
    guardSlot([&] {
        const SaveResult outcome = DeptStore(*ActionDatabase::open()).remove(id);
        // A refusal and a query failure each get their own message here; any other failure kind
        // shows nothing more in this method.
        if (outcome.isRefused())
            inform(outcome.text);
        else if (outcome.kind == SaveResult::Kind::QueryFailed)
            critical(guardedFailureText(QStringLiteral("删除数据失败！"), outcome.text));
        // A failed delete statement has shown its own message.
        removed = outcome.isSaved();
    });
    return removed;
}

// With nothing being added or edited, Save does nothing.
void frmAdd_DeptManage::btnSave_Click() {
    if (state() == State::Idle)
        return;
    DeptStore::Save request;
    request.adding = state() == State::Adding;
    request.name = txtName()->text();
    request.description = txtRemark()->toPlainText();
    request.selectedId = SelectionTreeView::idOfNode(trvReport()->currentItem());
    request.shownId = shownId();
    request.targetId = referenceId();
    request.sibling = Option1()->isChecked();
    // When neither placement option can be chosen, the request asks to keep the department's
    // present parent.
    request.keepParent = !Option1()->isEnabled() && !Option2()->isEnabled();
    guardSlot(
        [&] {
            const SaveResult outcome = DeptStore(*ActionDatabase::open()).save(request);
            if (outcome.isRefused()) {
                inform(outcome.text);
                return;
            }
            if (outcome.isFailure()) {
                critical(SaveFailed);
                return;
            }
            // Reached only when the store neither refused nor failed.
            afterChange();
        },
        SaveFailed);
}

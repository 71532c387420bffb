#pragma once
#include "pickers/TreeEditorDialog.h"

#include <optional>

// The department tree editor: the whole tree of departments, with add, edit and delete on the one the
// user selects. A list window opens it as its record dialog (neither its mode nor its row query is
// used); the department picker opens it to add. Every activation loads the tree again. A top-level
// department takes new departments only beneath it.
class frmAdd_DeptManage : public TreeEditorDialog {
    Q_OBJECT
public:
    explicit frmAdd_DeptManage(QWidget* parent = nullptr);

    // Adding, editing, or nothing (idle).
    std::optional<RecordMode> windowMode() const;
    // The department last shown in the fields.
    using TreeEditorDialog::shownId;
    // Editing: the department current last (the new parent for "下级部门").
    std::optional<qint64> targetId() const { return referenceId(); }

public slots:
    void LoadDeptTree() { loadTree(); }
    void btnSave_Click() override;

protected:
    bool fillTree() override;
    bool isFixedNode(const QTreeWidgetItem* node) const override;
    std::optional<QString> remarkOf(qint64 id) override;
    bool removeNode(qint64 id) override;
};

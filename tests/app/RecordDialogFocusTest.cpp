// Where the keyboard focus is when a record dialog opens, as the lists open them: on the control that
// comes first in the dialog's tab order, so that typing goes into it and Enter presses no button. Where
// a mode locks that control (browse), it is the next control that can take the focus, or the one the
// dialog names for that mode.
#include "app/FormRegistration.h"
#include "core/Globals.h"
#include "core/ListWindowParams.h"
#include "core/NodeCatalogue.h"
#include "lists/DetailTab.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/FormFactory.h"
#include "ui/IRecordDialog.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>

namespace {

// `expected` when the focus is on that control or on a part of it (the drop-down of a value picker);
// otherwise the name of the widget that has the focus and of its parent.
QString focusIn(const QDialog& dialog, const QString& expected) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    if (QWidget* control = dialog.findChild<QWidget*>(expected);
        control && (control == focus || control->isAncestorOf(focus)))
        return expected;
    return focus->objectName() + QStringLiteral(" in ") +
           (focus->parentWidget() ? focus->parentWidget()->objectName() : QString());
}

class RecordDialogFocus : public ::testing::Test {
protected:
    RecordDialogFocus() : m_previous(std::exchange(gMDB, &t.db())) { registerAllForms(); }
    ~RecordDialogFocus() override { gMDB = m_previous; }

    // A customer with one record of each kind, and a role: each under key 1.
    void SetUp() override {
        for (const char* sql : {
                 "insert into customer_info (ciid, company, cardname, etid, dateday, sign_date, isdel) "
                 "values (1, '甲公司', '王伟', 2, '30', '2024-01-01', 0)",
                 "insert into customer_access_records (arid, ciid, acess_type, linkman, acess_date) "
                 "values (1, 1, 0, '王伟', '2024-01-02')",
                 "insert into customer_sales_info (siid, ciid, productname, saledate) "
                 "values (1, 1, '打印机', '2024-01-03')",
                 "insert into customer_complaints_info (cciid, ciid, content, complaintdate) "
                 "values (1, 1, '送货太慢', '2024-01-04')",
                 "insert into customer_services_info (siid, ciid, service, content, service_date) "
                 "values (1, 1, '李强', '更换硒鼓', '2024-01-05')",
                 "insert into customer_info_linkman (cilid, ciid, linkman, linktel, duty) "
                 "values (1, 1, '赵敏', '6543210', 0)",
                 "insert into manage_module_roleName (pmrid, name, remark) values (1, '销售', '')",
             })
            ASSERT_TRUE(t.db().ExecSQL(QString::fromUtf8(sql))) << sql;
    }

    // Opens the dialog as its list does and answers where the focus is once it is shown and active.
    QString focusOnOpening(const QString& form, RecordMode mode, const QString& expected) {
        QString focused = QStringLiteral("(not shown)");
        ScopedHook<int(QDialog&)> runner(ModalRunner::handler(), [&](QDialog& dialog) {
            dialog.show();
            if (!QTest::qWaitForWindowActive(&dialog)) {
                focused = QStringLiteral("(not active)");
                return int(QDialog::Rejected);
            }
            // What the showing left to the event loop runs before the focus is looked at.
            QApplication::processEvents();
            focused = focusIn(dialog, expected);
            dialog.hide();
            return int(QDialog::Rejected);
        });
        RecordDialogRequest request{form, mode, QStringLiteral("所有客户"), QString(), std::nullopt};
        if (mode != RecordMode::Add)
            request.rowQuery = rowQuery(form);
        // The detail tabs hand over the customer's key, the customer list its title.
        if (detailTab(form))
            request.ownerKey = QStringLiteral("1");
        else if (form.compare(QStringLiteral("frmAdd_client"), Qt::CaseInsensitive) == 0)
            request.ownerKey = QStringLiteral("所有客户");
        const RecordDialogOutcome outcome = openRecordDialog(request);
        EXPECT_TRUE(outcome.opened);
        // Edited and browsed, the record was there to load (a role browsed keeps no key).
        const bool keepsKey = mode == RecordMode::Edit ||
                              (mode == RecordMode::Browse &&
                               form.compare(QStringLiteral("frmAdd_RoleUser"), Qt::CaseInsensitive) != 0);
        EXPECT_EQ(outcome.loadedKey.toStdString(), keepsKey ? "1" : "");
        return focused;
    }

    TestDatabase t;
    MessageRecorder messages;

private:
    static std::optional<DetailTab> detailTab(const QString& form) {
        for (const DetailTab& tab : DetailTab::all())
            if (tab.key.compare(form, Qt::CaseInsensitive) == 0 ||
                tab.dialogForm.compare(form, Qt::CaseInsensitive) == 0)
                return tab;
        return std::nullopt;
    }

    // The query of record 1 as the dialog's list hands it over: a detail tab's, or that of the list
    // of the customers or of the roles.
    static QString rowQuery(const QString& form) {
        if (const auto tab = detailTab(form))
            return tab->recordSql + QStringLiteral("1");
        const bool customers = form.compare(QStringLiteral("frmAdd_client"), Qt::CaseInsensitive) == 0;
        const ListWindowParams list =
            NodeCatalogue::configFor(customers ? QStringLiteral("所有客户") : QStringLiteral("角色管理"))
                .list;
        return recordRowQuery(list.txtTableSql, list.txtTableNameAndID.section(u',', 1), QStringLiteral("1"),
                              customers ? QStringLiteral(" and ") : QStringLiteral(" where "));
    }

    clsMDB* m_previous;
};

TEST_F(RecordDialogFocus, EveryRecordDialogOpensOnTheFirstControlOfItsTabOrder) {
    using enum RecordMode;
    const struct {
        const char* form;
        RecordMode mode;
        const char* focus;
    } openings[] = {
        // The customer card and the records of a customer.
        {"frmAdd_client", Add, "cmbClientType"},
        {"frmAdd_client", Edit, "cmbClientType"},
        {"frmAdd_client", Browse, "cmbClientType"},
        {"frmAdd_info_records", Add, "cmbAcessType"},
        // A visit loaded to edit or browse puts the focus on the person met.
        {"frmAdd_info_records", Edit, "txtLinkman"},
        {"frmAdd_info_records", Browse, "txtLinkman"},
        {"frmAdd_info_sale", Add, "txtProductname"},
        {"frmAdd_info_sales", Add, "txtProductname"},
        {"frmAdd_info_sales", Edit, "txtProductname"},
        // Read-only, a text box still takes the focus.
        {"frmAdd_info_sales", Browse, "txtProductname"},
        {"frmAdd_info_complaints", Add, "dtpComplaintdate"},
        {"frmAdd_info_complaints", Edit, "dtpComplaintdate"},
        // Browsing disables the date picker: the next control in the tab order.
        {"frmAdd_info_complaints", Browse, "txtComplainter"},
        {"frmAdd_info_services", Add, "txtService"},
        {"frmAdd_info_services", Edit, "txtService"},
        {"frmAdd_info_services", Browse, "txtService"},
        {"frmAdd_info_linkman", Add, "txtName"},
        {"frmAdd_info_linkman", Edit, "txtName"},
        {"frmAdd_info_linkman", Browse, "txtName"},
        {"frmAdd_client_type", Add, "txtName"},
        // The tree editors open on their tree.
        {"frmAdd_doc_type", Add, "trvReport"},
        // Administration.
        {"frmAdd_Dept", Add, "trvReport"},
        {"frmAdd_DeptManage", Add, "trvReport"},
        {"frmAdd_Module", Add, "txtDptName"},
        {"frmAdd_role", Add, "txtDptName"},
        {"frmAdd_User", Add, "txtUser"},
        {"frmAdd_RoleUser", Add, "txtDptName"},
        // A role opened to browse: only Cancel is left to press.
        {"frmAdd_RoleUser", Browse, "btnCancel"},
        {"frmAdd_UserRole", Add, "lvModule"},
    };
    QSet<QString> covered;
    for (const auto& o : openings)
        covered << QString::fromLatin1(o.form).toLower();

    // Every record dialog the lists can open is in the table.
    for (const QString& form : FormFactory::registeredNames()) {
        const std::unique_ptr<QWidget> window(FormFactory::create(form));
        const bool recordDialog =
            qobject_cast<QDialog*>(window.get()) && dynamic_cast<IRecordDialog*>(window.get());
        EXPECT_TRUE(!recordDialog || covered.contains(form)) << form.toStdString() << " is not in the table";
    }

    for (const auto& o : openings) {
        const QString form = QString::fromLatin1(o.form);
        SCOPED_TRACE(form.toStdString() + " " + recordModeTag(o.mode).toStdString());
        EXPECT_EQ(focusOnOpening(form, o.mode, QString::fromLatin1(o.focus)).toStdString(), o.focus);
        EXPECT_TRUE(messages.empty()) << messages.texts().join('|').toStdString();
        messages.clear();
    }
}

} // namespace

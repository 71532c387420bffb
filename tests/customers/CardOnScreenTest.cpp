// The customer card on a small screen: however long the names of the types and titles it lists, it
// opens within the screen's available area with every control on it; a long type shows its start
// ending in "…" and whole in the picker's tooltip.
#include "customers/CustomerForms.h"
#include "customers/frmAdd_client.h"
#include "pickers/ctrl_SelectValue_Single.h"
#include "tests/customers/CustomerCardSupport.h"
#include "ui/ElidingComboBox.h"
#include "ui/IRecordDialog.h"
#include "ui/ModalRunner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// A name of `length` characters made of `piece` over and over.
QString longName(const QString& piece, int length) {
    return piece.repeated(length / piece.size() + 1).left(length);
}

QRect onScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

TEST_F(CardTest, OpensWithinTheScreenWhateverTheLengthOfTheNamesItLists) {
    const QString type = longName(QStringLiteral("华东区域重点战略合作伙伴客户"), 150);
    const QString duty = longName(QStringLiteral("大区销售总监兼客户关系负责人"), 150);
    ASSERT_TRUE(db.ExecSQL(
        QStringLiteral("insert into customer_type (etid,name,description,pid) values (99,?,'',1)"), {type}));
    ASSERT_TRUE(db.ExecSQL(QStringLiteral("insert into info_parameter (pmid,name) values (1,?)"), {duty}));
    registerCustomerForms();

    int shown = 0;
    ScopedHook<int(QDialog&)> runner(ModalRunner::handler(), [&](QDialog& dialog) {
        ++shown;
        dialog.show();
        QCoreApplication::processEvents(); // the layout takes in what the showing loaded
        auto& card = dynamic_cast<frmAdd_client&>(dialog);
        const QRect area = dialog.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(dialog.frameGeometry()))
            << dialog.frameGeometry().width() << " x " << dialog.frameGeometry().height() << " on "
            << area.width() << " x " << area.height();
        const QWidget* controls[] = {card.cmbClientType, card.cmdduty, card.txtNextDate, card.btnSave,
                                     card.btnCancel};
        for (const QWidget* control : controls)
            EXPECT_TRUE(area.contains(onScreen(control))) << control->objectName().toStdString();

        // The chosen long names: their start, ending in "…", the whole name in the tooltip.
        card.cmbClientType->locate(type);
        card.cmdduty->locate(duty);
        for (const auto& [picker, name] :
             {std::pair{card.cmbClientType, type}, std::pair{card.cmdduty, duty}}) {
            const auto* box = qobject_cast<const ElidingComboBox*>(picker->ImgCombo());
            if (!box) {
                ADD_FAILURE() << "the picker's drop-down sizes itself to its longest item";
                continue;
            }
            const QString shownText = box->shownText();
            EXPECT_TRUE(shownText.endsWith(QStringLiteral("…"))) << shownText.toStdString();
            EXPECT_TRUE(name.startsWith(shownText.chopped(1))) << shownText.toStdString();
            EXPECT_GE(shownText.size(), 4);
            EXPECT_EQ(box->toolTip(), name);
        }
        return int(QDialog::Rejected);
    });
    const QString list = QStringLiteral("所有客户");
    const RecordDialogOutcome outcome =
        openRecordDialog({QStringLiteral("frmAdd_client"), RecordMode::Add, list, QString(), list});
    EXPECT_TRUE(outcome.opened);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(messages.empty());
}

} // namespace

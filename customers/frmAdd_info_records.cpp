/*
 * Visit record dialog that adds, edits or browses one customer visit. Every show reloads both
 * pickers. Outside add mode it then reads the visit from rowQuery() through VisitRecord::load. The
 * save builds VisitRecord::Fields from the widgets, taking the customer key from ownerKey(), and
 * passes them to VisitRecord::validate and VisitRecord::save. The next visit date returned by a
 * successful save is kept in m_nextDate and offered through listResult.
 */
#include "customers/frmAdd_info_records.h"
#include "core/ActionDatabase.h"
#include "core/DbError.h"
#include "core/clsMDB.h"
#include "customers/RecordFormWidgets.h"
#include "customers/RecordMessages.h"
#include "customers/VisitRecord.h"
#include "pickers/ctrl_SelectValue_Single.h"
#include "ui/DialogButtons.h"
#include "ui/PlainTextLimit.h"
#include "ui/SlotGuard.h"
#include "ui/TabOrder.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using RecordFormWidgets::lineEdit;
using RecordFormWidgets::multiLine;

} // namespace

frmAdd_info_records::frmAdd_info_records(QWidget* parent)
    : CentredDialog(parent), m_today(QDate::currentDate()) {
    setObjectName(QStringLiteral("frmAdd_info_records"));
    setWindowTitle(QStringLiteral("添加客户拜访记录信息"));
    // Escape has no effect of its own: the buttons answer to their access keys.
    setClosesOnEscape(false);

    Frame1 = new QGroupBox(QStringLiteral("拜访信息"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    QWidget* f = Frame1;
    cmbAcessType = new ctrl_SelectValue_Single(f);
    cmbAcessType->setObjectName(QStringLiteral("cmbAcessType"));
    txtAddress = lineEdit(f, "txtAddress", 64);
    // Room for an 11-digit mobile number and more.
    txtLinkman = lineEdit(f, "txtLinkman", 32);
    cmbDuty = new ctrl_SelectValue_Single(f);
    cmbDuty->setObjectName(QStringLiteral("cmbDuty"));
    txtLinktel = lineEdit(f, "txtLinktel", 32);
    dtpAcess_date = new QDateEdit(f);
    dtpAcess_date->setObjectName(QStringLiteral("dtpAcess_date"));
    dtpAcess_date->setCalendarPopup(true);
    dtpAcess_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpAcess_date->setDate(m_today);
    txtContent = multiLine(f, "txtContent", 70);
    txtResults = multiLine(f, "txtResults", 70);
    // Both long fields are capped at 128 characters.
    limitPlainText(txtContent, 128);
    limitPlainText(txtResults, 128);

    btnSave = DialogButtons::make(QStringLiteral("btnSave"), QStringLiteral("   保存(&S)"), this);
    btnCancel = DialogButtons::make(QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"), this);

    auto* grid = new QGridLayout(Frame1);
    const auto label = [&](const char* text, int row, int column) {
        RecordFormWidgets::addCaption(grid, f, text, row, column);
    };
    label("拜访方式:", 0, 0);
    grid->addWidget(cmbAcessType, 0, 1);
    label("日    期:", 0, 2);
    grid->addWidget(dtpAcess_date, 0, 3);
    label("拜访地点:", 1, 0);
    grid->addWidget(txtAddress, 1, 1, 1, 3);
    label("联 系 人:", 2, 0);
    grid->addWidget(txtLinkman, 2, 1);
    label("头    衔:", 2, 2);
    grid->addWidget(cmbDuty, 2, 3);
    label("联系电话:", 3, 0);
    grid->addWidget(txtLinktel, 3, 1);
    label("拜访内容:", 4, 0);
    grid->addWidget(txtContent, 4, 1, 1, 3);
    label("拜访结果:", 5, 0);
    grid->addWidget(txtResults, 5, 1, 1, 3);
    for (int column : {1, 3})
        grid->setColumnMinimumWidth(column, 160);

    DialogButtons::layOutBelowFrame(this, Frame1, {btnSave, btnCancel});

    TabOrder::set({cmbAcessType, txtAddress, txtLinkman, cmbDuty, txtLinktel, dtpAcess_date, txtContent,
                   txtResults, btnSave, btnCancel});

    connect(btnSave, &QPushButton::clicked, this, &frmAdd_info_records::btnSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmAdd_info_records::btnCancel_Click);
}

// Null until a save has returned a next date, then that 'yyyy-MM-dd' text.
QVariant frmAdd_info_records::listResult() const {
    return m_nextDate.isEmpty() ? QVariant() : QVariant(m_nextDate);
}

// Also resets the date box, which the constructor set from the clock.
void frmAdd_info_records::setToday(const QDate& today) {
    m_today = today;
    dtpAcess_date->setDate(today);
}

// Form_Activate runs on every show, so the pickers and the visit are read afresh each time.
void frmAdd_info_records::onShown() {
    // A visit whose lists cannot be read says so once and goes.
    if (!guardSlot([this] { Form_Activate(); }))
        closeAfterFailure();
}

// Text boxes become read-only rather than disabled, so their text can still be selected. The
// pickers, the date and the save button are disabled.
void frmAdd_info_records::setEditable(bool editable) {
    for (QLineEdit* box : {txtAddress, txtLinkman, txtLinktel})
        box->setReadOnly(!editable);
    for (QPlainTextEdit* box : {txtContent, txtResults})
        box->setReadOnly(!editable);
    cmbAcessType->setEnabled(editable);
    cmbDuty->setEnabled(editable);
    dtpAcess_date->setEnabled(editable);
    btnSave->setEnabled(editable);
}

void frmAdd_info_records::Form_Activate() {
    const auto opened = ActionDatabase::open();
    clsMDB& db = *opened;
    cmbAcessType->setQuery(QStringLiteral("拜访方式"),
                           QStringLiteral("select prid,name from info_parameter where pmid=27"),
                           QStringLiteral("name"), QStringLiteral("prid"));
    QString error;
    if (!cmbAcessType->LoadData(db, error))
        throw DbError(error, QStringLiteral("frmAdd_info_records"));
    // The date resets to today before a stored visit may replace it, so a reused dialog does not
    // show an earlier date.
    dtpAcess_date->setDate(m_today);
    cmbDuty->setQuery(QStringLiteral("头衔"),
                      QStringLiteral("select prid,name from info_parameter where pmid=1 "),
                      QStringLiteral("name"), QStringLiteral("prid"));
    if (!cmbDuty->LoadData(db, error))
        throw DbError(error, QStringLiteral("frmAdd_info_records"));
    // Add mode stops here, leaving the fields and their editable state as they were.
    if (mode() == RecordMode::Add)
        return;
    if (const std::optional<VisitRecord::Loaded> visit = VisitRecord::load(db, rowQuery())) {
        // The stored keys pick the items, so that two kinds or titles of the same name cannot swap.
        if (!cmbAcessType->locateByValue(visit->fields.acessType))
            cmbAcessType->locate(visit->acessTypeName);
        txtAddress->setText(visit->fields.address);
        txtLinkman->setText(visit->fields.linkman);
        if (!cmbDuty->locateByValue(visit->fields.duty))
            cmbDuty->locate(visit->dutyName);
        txtLinktel->setText(visit->fields.linktel);
        // The visit's customer becomes the owner key, which btnSave_Click reads as ciid. An edit
        // therefore keeps the visit on the same customer.
        setOwnerKey(visit->fields.ciid);
        txtContent->setPlainText(visit->fields.content);
        txtResults->setPlainText(visit->fields.results);
        // An invalid stored date keeps today's date in the box.
        if (visit->fields.acessDate.isValid())
            dtpAcess_date->setDate(visit->fields.acessDate);
        setLoadedKey(visit->arid);
    }
    // Also reached when no row was found, so browse still locks the form.
    setEditable(mode() == RecordMode::Edit);
    txtLinkman->setFocus();
}

void frmAdd_info_records::btnSave_Click() {
    guardSlot([this] {
        VisitRecord::Fields fields;
        // The customer key comes from no widget. An empty owner key fails validation with the
        // category message.
        fields.ciid = ownerKey();
        fields.acessType = cmbAcessType->GetValues();
        fields.address = txtAddress->text();
        fields.acessDate = dtpAcess_date->date();
        fields.linkman = txtLinkman->text();
        fields.linktel = txtLinktel->text();
        fields.duty = cmbDuty->GetValues();
        fields.content = txtContent->toPlainText();
        fields.results = txtResults->toPlainText();
        if (const auto check = VisitRecord::validate(fields)) {
            RecordMessages::inform(check->message);
            // Field::None moves no focus, since no widget holds the customer key.
            if (check->focus == VisitRecord::Field::AcessType)
                cmbAcessType->setFocus();
            else if (check->focus == VisitRecord::Field::Linkman)
                txtLinkman->setFocus();
            return;
        }
        try {
            const auto opened = ActionDatabase::open();
            clsMDB& db = *opened;
            // m_nextDate changes only when save returns. A DbError leaves the earlier value in
            // place.
            m_nextDate = VisitRecord::save(db, mode(), fields, loadedKey());
        } catch (const DbError&) {
            // Neither the visit nor the date was written; the dialog stays in its mode.
            RecordMessages::saveFailed();
            return;
        }
        accept();
    });
}

void frmAdd_info_records::btnCancel_Click() {
    reject();
}

/*
 * A single-choice picker: a combo box locked to the items of m_list, a ValuePickerList that holds
 * the items and the current index. Loads, lookups and resets go to m_list first. Then showList()
 * rebuilds the combo from its items, or showSelection() copies its current index across. Both set
 * m_filling while they change the combo, so the combo's own index signal does not write back into
 * m_list, while a pick by the user does. Activation and typed keys are passed on as Click and
 * KeyPress.
 */
#include "pickers/ctrl_SelectValue_Single.h"
#include "core/Messages.h"
#include "pickers/KeyAsciiFilter.h"
#include "pickers/PickerIcons.h"
#include "ui/ElidingComboBox.h"

#include <QHBoxLayout>

ctrl_SelectValue_Single::ctrl_SelectValue_Single(QWidget* parent)
    : QWidget(parent), m_combo(new ElidingComboBox(this)) {
    m_combo->setObjectName(QStringLiteral("ImgCombo"));
    // Locked against typing: only listed items can be picked. It shows no text until the host
    // resets or fills it. However long the names listed, it asks for the room of a short one.
    m_combo->setEditable(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo);
    setFocusProxy(m_combo);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Only a change the user makes reaches m_list. While showList() or showSelection() clears,
    // refills or moves the combo, m_filling is set, so those index changes leave the list's
    // current index as it was.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling)
            m_list.setCurrentIndex(index);
    });
    connect(m_combo, &QComboBox::activated, this, [this] { emit Click(); });
    new KeyAsciiFilter(m_combo, [this](qint16* keyAscii) { emit KeyPress(keyAscii); });
}

void ctrl_SelectValue_Single::showList() {
    m_filling = true;
    m_combo->clear();
    // The placeholder is what the combo shows while its index is -1, for instance when m_list has
    // no current item.
    m_combo->setPlaceholderText(ValuePickerList::EmptyText);
    for (const ValuePickerList::Item& item : m_list.items()) {
        if (item.hasPicture)
            m_combo->addItem(PickerIcons::root(), item.text, item.key);
        else
            m_combo->addItem(item.text, item.key);
    }
    m_filling = false;
    // The selection is copied only once the items it points at exist in the combo.
    showSelection();
}

void ctrl_SelectValue_Single::showSelection() {
    m_filling = true;
    m_combo->setCurrentIndex(m_list.currentIndex());
    m_filling = false;
}

bool ctrl_SelectValue_Single::LoadData() {
    QString error;
    // The combo is refilled even when the load fails, so it shows whatever m_list holds then; the
    // error box comes after.
    const bool loaded = m_list.LoadData(error);
    showList();
    if (!loaded)
        Messages::show(error, MsgIcon::Critical, MsgButtons::OK, QStringLiteral("错误提示"));
    return loaded;
}

void ctrl_SelectValue_Single::setQuery(const QString& title, const QString& sql, const QString& showField,
                                       const QString& returnField) {
    // Reset() comes first, so items and a selection from an earlier query are gone before the new
    // title, SQL and fields are set; nothing is read until a LoadData call.
    Reset();
    setTitle(title);
    setBaseSql(sql);
    setShowField(showField);
    setReturnField(returnField);
}

bool ctrl_SelectValue_Single::LoadData(const clsMDB& db) {
    // The connection is set for this load only and cleared once it returns, whether or not it
    // succeeded.
    setConnection(&db);
    const bool loaded = LoadData();
    setConnection(nullptr);
    return loaded;
}

// Unlike LoadData(db), this shows no message: the error is left in errorText for the caller to
// report.
bool ctrl_SelectValue_Single::LoadData(const clsMDB& db, QString& errorText) {
    setConnection(&db);
    const bool loaded = m_list.LoadData(errorText);
    setConnection(nullptr);
    showList();
    return loaded;
}

bool ctrl_SelectValue_Single::Setvalues(const QString& value, const QString& unused) {
    // The combo follows m_list's current index whether or not the value was found.
    const bool found = m_list.Setvalues(value, unused);
    showSelection();
    return found;
}

void ctrl_SelectValue_Single::locate(const QString& text) {
    m_list.locate(text);
    showSelection();
}

bool ctrl_SelectValue_Single::locateByValue(const QString& value) {
    const bool found = m_list.locateByValue(value);
    showSelection();
    return found;
}

void ctrl_SelectValue_Single::Reset() {
    m_list.Reset();
    showList();
}

// The enabled state is the combo's; the wrapping widget itself is not disabled by setEnabled here.
bool ctrl_SelectValue_Single::Enabled() const {
    return m_combo->isEnabled();
}

void ctrl_SelectValue_Single::setEnabled(bool enabled) {
    m_combo->setEnabled(enabled);
}

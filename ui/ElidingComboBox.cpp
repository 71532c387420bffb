#include "ui/ElidingComboBox.h"
#include "ui/ElidedItemTips.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScreen>
#include <QStyleOptionComboBox>

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {
    // Without this the box measures every item and asks for the width of the longest one.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(ContentsLength);
    // Rows as a list draws them: the menu-like rows some styles draw run past the edge without a mark.
    setItemDelegate(new ElidedItemTips(this));
    view()->setTextElideMode(Qt::ElideRight);
    connect(this, &QComboBox::currentTextChanged, this, &ElidingComboBox::showWholeTextAsTip);
}

int ElidingComboBox::textRoom(const QStyleOptionComboBox& option) const {
    QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int width = room.width() - 2; // the label keeps a pixel free at either side
    if (!option.currentIcon.isNull())
        width -= option.iconSize.width() + 4;
    return qMax(0, width);
}

QString ElidingComboBox::elided(const QStyleOptionComboBox& option) const {
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, textRoom(option));
}

void ElidingComboBox::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    if (!option->editable)
        option->currentText = elided(*option);
}

QString ElidingComboBox::shownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return option.currentText;
}

void ElidingComboBox::showWholeTextAsTip() {
    const QString whole = currentText();
    setToolTip(shownText() == whole ? QString() : whole);
}

void ElidingComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    showWholeTextAsTip();
}

void ElidingComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showWholeTextAsTip();
}

void ElidingComboBox::showPopup() {
    QComboBox::showPopup();
    boundPopup();
}

void ElidingComboBox::boundPopup() {
    QWidget* popup = view()->window();
    if (!popup || popup == window() || !popup->isVisible())
        return;
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int widest = qMin(qMax(width(), window()->width()), area.width());
    QRect shown = popup->geometry();
    if (shown.width() <= widest && area.contains(shown))
        return;
    // Under the box's left edge, moved left only as far as the screen's right edge asks.
    shown.setWidth(qMin(shown.width(), widest));
    shown.moveLeft(mapToGlobal(QPoint(0, 0)).x());
    shown.moveRight(qMin(shown.right(), area.right()));
    shown.moveLeft(qMax(shown.left(), area.left()));
    popup->setGeometry(shown);
}

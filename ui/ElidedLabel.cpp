/*
 * Keeps a plain one-line label narrow: its size hints are capped at the width of a short text. The
 * text it paints and the text it shows whole in its tooltip are both measured against the same
 * text room.
 */
#include "ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QSize ElidedLabel::bounded(QSize size) const {
    const QMargins around = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    // Caps the width at ContentsLength widths of 'x' plus both margins. For example, with 'x' 7
    // pixels wide, no hint asks for more than 70 pixels plus margins.
    const int shortText = fontMetrics().horizontalAdvance(QLatin1Char('x')) * ContentsLength;
    size.setWidth(qMin(size.width(), shortText + around.left() + around.right()));
    return size;
}

QSize ElidedLabel::sizeHint() const {
    return bounded(QLabel::sizeHint());
}

QSize ElidedLabel::minimumSizeHint() const {
    return bounded(QLabel::minimumSizeHint());
}

QRect ElidedLabel::textRoom() const {
    // Both painting and elision use this room, so shownText() is exactly what paintEvent draws.
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRoom().width());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textRoom(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

bool ElidedLabel::event(QEvent* event) {
    // Shows the whole text only when the label has no tooltip of its own and the text was cut.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

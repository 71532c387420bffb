/*
 * Draws the picker icons in code with QPainter on a 16-unit square through DrawnPicture::icon.
 * Each public function draws its icon on the first call, keeps it in a function-local static, and
 * returns that same icon afterwards. box, the outlined white square, is drawn alone by unCheck and
 * under the mark by the two check icons.
 */
#include "pickers/PickerIcons.h"
#include "ui/DrawnPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int Size = 16;

QIcon draw(const std::function<void(QPainter&)>& paint) {
    return DrawnPicture::icon(Size, paint);
}

void box(QPainter& painter) {
    painter.setPen(QPen(QColor(0x50, 0x60, 0x78), 1));
    painter.setBrush(Qt::white);
    // The .5 offsets centre one-unit pen lines on pixels so they stay sharp. The square runs from
    // 2.5 to 13.5, leaving 2.5 on each side of 16.
    painter.drawRect(QRectF(2.5, 2.5, 11, 11));
}

} // namespace

namespace PickerIcons {

QIcon root() {
    static const QIcon icon = draw([](QPainter& painter) {
        painter.setPen(QPen(QColor(0xa0, 0x78, 0x20), 1));
        painter.setBrush(QColor(0xf4, 0xc8, 0x50));
        QPainterPath folder;
        // A tab along the top from x 1.5 to 6.5 steps down to the body's top edge at y 6; the body
        // spans to 14.5 and down to 13.5.
        folder.moveTo(1.5, 4.5);
        folder.lineTo(6.5, 4.5);
        folder.lineTo(8, 6);
        folder.lineTo(14.5, 6);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        painter.drawPath(folder);
    });
    return icon;
}

QIcon report() {
    static const QIcon icon = draw([](QPainter& painter) {
        painter.setPen(QPen(QColor(0x50, 0x60, 0x78), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(3.5, 1.5, 9, 13));
        painter.setPen(QPen(QColor(0x40, 0x70, 0xc0), 1));
        // y takes 5, 8 and 11: three lines drawn half a unit down.
        for (int y = 5; y <= 11; y += 3)
            painter.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    });
    return icon;
}

QIcon unCheck() {
    static const QIcon icon = draw(box);
    return icon;
}

QIcon singleCheck() {
    static const QIcon icon = draw([](QPainter& painter) {
        box(painter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x20, 0x60, 0xc0));
        painter.drawEllipse(QRectF(5, 5, 6, 6));
    });
    return icon;
}

QIcon multiCheck() {
    static const QIcon icon = draw([](QPainter& painter) {
        box(painter);
        painter.setPen(QPen(QColor(0x20, 0x60, 0xc0), 2));
        // A tick: down from 4.5,8 to 7,10.5, then up to 11.5,5, drawn with a 2-unit pen.
        painter.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
    });
    return icon;
}

} // namespace PickerIcons

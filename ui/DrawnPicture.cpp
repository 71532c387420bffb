/*
 * Draws pictures at the device pixel ratio they will be shown at: a pixmap sized in device pixels
 * and painted in logical ones, and an icon made of such pixmaps.
 */
#include "ui/DrawnPicture.h"

#include <QGuiApplication>
#include <QList>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace DrawnPicture {

QPixmap pixmap(QSize size, qreal ratio, const Paint& paint, const QColor& background) {
    // Rounds up, so a 15-pixel side at ratio 1.5 takes 23 device pixels rather than 22.
    QPixmap picture(static_cast<int>(std::ceil(size.width() * ratio)),
                    static_cast<int>(std::ceil(size.height() * ratio)));
    picture.setDevicePixelRatio(ratio);
    picture.fill(background);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return picture;
}

QIcon icon(int size, const Paint& paint) {
    QList<qreal> ratios = {1.0, 2.0};
    // Adds each screen's ratio not already listed, so the icon holds one pixmap per distinct
    // ratio.
    for (const QScreen* screen : QGuiApplication::screens())
        if (!ratios.contains(screen->devicePixelRatio()))
            ratios << screen->devicePixelRatio();
    QIcon drawn;
    for (const qreal ratio : ratios)
        drawn.addPixmap(pixmap(QSize(size, size), ratio, paint));
    return drawn;
}

} // namespace DrawnPicture

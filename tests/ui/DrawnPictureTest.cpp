// A picture the program draws is drawn at the pixel ratio it is shown at: at 2x it has twice the pixels
// each way, with detail that a 1x picture stretched to that size lacks.
#include "ui/DrawnPicture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Whether some 2 x 2 block of pixels (on even coordinates) is not of one colour, as every block of a
// picture stretched from half the size is.
bool finerThanHalfSize(const QImage& image) {
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb corner = image.pixel(x, y);
            if (image.pixel(x + 1, y) != corner || image.pixel(x, y + 1) != corner ||
                image.pixel(x + 1, y + 1) != corner)
                return true;
        }
    return false;
}

} // namespace

TEST(DrawnPicture, AnIconIsDrawnAtTheRatioItIsShownAt) {
    const QIcon icon = DrawnPicture::icon(16, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(2, 3), QPointF(13, 11));
    });
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap shown = icon.pixmap(QSize(16, 16), ratio);
        EXPECT_EQ(shown.size(), QSize(16, 16) * ratio);
        EXPECT_EQ(shown.devicePixelRatio(), ratio);
    }
    EXPECT_TRUE(finerThanHalfSize(icon.pixmap(QSize(16, 16), 2.0).toImage()));

    // A picture keeps its size in logical pixels at any ratio.
    const QPixmap banner =
        DrawnPicture::pixmap(QSize(40, 10), 1.5, [](QPainter& p) { p.drawEllipse(1, 1, 38, 8); });
    EXPECT_EQ(banner.size(), QSize(60, 15));
    EXPECT_EQ(banner.deviceIndependentSize(), QSizeF(40, 10));
}

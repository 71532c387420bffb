/*
 * Draws the report window's toolbar icons in code rather than loading image files. painters() maps
 * each image key to a lambda that draws on coordinates between 0 and 20, using three shared
 * colours and the helper shapes page, printer and arrow. icon() looks a key up, hands its painter
 * to DrawnPicture::icon with size 20, and keeps the resulting QIcon in a static hash, so each key
 * is drawn at most once. An unknown key gives an empty QIcon and is not cached.
 */
#include "reports/ReportIcons.h"
#include "ui/DrawnPicture.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace ReportIcons {

namespace {

const QColor Ink(40, 60, 110);
const QColor Paper(255, 255, 255);
const QColor Accent(40, 140, 60);

// A white sheet with ruled lines inset 2 from each side, every 2.5 units from 3 below the top
// while y < bottom - 1. For QRectF(4, 1.5, 12, 17), the bottom is 18.5, so lines fall at y = 4.5,
// 7, 9.5, 12, 14.5 and 17: six lines.
void page(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(r);
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// Order matters: the output sheet (y 12 to 18) is drawn after the body (y 7 to 14), so it covers
// the body's lower edge.
void printer(QPainter& p) {
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(QRectF(5, 2, 10, 6));
    p.setBrush(QColor(170, 180, 200));
    p.drawRoundedRect(QRectF(2, 7, 16, 7), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(5, 12, 10, 6));
}

void arrow(QPainter& p, QPointF from, QPointF to) {
    p.setPen(QPen(Accent, 2));
    p.drawLine(from, to);
    // Unit direction of the shaft. The max with 1 avoids a division by zero when from equals to;
    // shafts shorter than 1 keep a shorter vector. From (4,10) to (15,10), d is (1,0).
    const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
    // Perpendicular to d. With d = (1,0), n is (0,1), and the head is a triangle with its tip 2
    // beyond `to` and its base 3 behind it, 6 wide. For `to` = (15,10), the corners are (17,10),
    // (12,13) and (12,7).
    const QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(to + d * 2);
    head.lineTo(to - d * 3 + n * 3);
    head.lineTo(to - d * 3 - n * 3);
    head.closeSubpath();
    p.fillPath(head, Accent);
}

// Built once, on the first call, as a function-local static. The keys are the image names the
// report window asks ReportIcons::icon for.
const QHash<QString, std::function<void(QPainter&)>>& painters() {
    static const QHash<QString, std::function<void(QPainter&)>> all = {
        {QStringLiteral("IMG_FILTER"),
         [](QPainter& p) {
             QPainterPath funnel;
             funnel.moveTo(2, 3);
             funnel.lineTo(18, 3);
             funnel.lineTo(12, 10);
             funnel.lineTo(12, 17);
             funnel.lineTo(8, 15);
             funnel.lineTo(8, 10);
             funnel.closeSubpath();
             p.setPen(QPen(Ink, 1.2));
             p.setBrush(QColor(240, 200, 60));
             p.drawPath(funnel);
         }},
        {QStringLiteral("IMG_REFRESH"),
         [](QPainter& p) {
             p.setPen(QPen(Accent, 2.2));
             // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock.
             // The arc starts at 60° and sweeps 270°, leaving a 90° gap where the arrow head sits.
             p.drawArc(QRectF(3, 3, 14, 14), 60 * 16, 270 * 16);
             arrow(p, QPointF(15, 3), QPointF(16.5, 7));
         }},
        {QStringLiteral("IMG_EXCHANGE"),
         [](QPainter& p) {
             arrow(p, QPointF(3, 6), QPointF(15, 6));
             arrow(p, QPointF(17, 14), QPointF(5, 14));
         }},
        {QStringLiteral("IMG_PRINT"), [](QPainter& p) { printer(p); }},
        {QStringLiteral("IMG_PRINTSETUP"),
         [](QPainter& p) {
             printer(p);
             // A cog over the printer's corner: its settings.
             const QPointF centre(14.5, 14.5);
             p.setPen(QPen(QColor(190, 110, 40), 1.6));
             // Eight teeth, π/4 (45°) apart, each running from radius 2.5 to radius 5 around the
             // centre. The disc of radius 3.3 drawn next covers their inner ends, leaving 1.7 of
             // each tooth showing.
             for (int tooth = 0; tooth < 8; ++tooth) {
                 const qreal angle = tooth * M_PI / 4;
                 const QPointF way(std::cos(angle), std::sin(angle));
                 p.drawLine(centre + way * 2.5, centre + way * 5);
             }
             p.setBrush(QColor(240, 170, 60));
             p.drawEllipse(centre, 3.3, 3.3);
             p.setBrush(Paper);
             p.drawEllipse(centre, 1.2, 1.2);
         }},
        {QStringLiteral("IMG_PREVIEW"),
         [](QPainter& p) {
             page(p, QRectF(2, 1.5, 11, 16));
             p.setPen(QPen(Ink, 2));
             p.setBrush(QColor(200, 230, 255));
             // The lens overlaps the page's lower right; the handle runs from (15,14) out to
             // (18.5,18).
             p.drawEllipse(QRectF(9, 8, 7, 7));
             p.drawLine(QPointF(15, 14), QPointF(18.5, 18));
         }},
        {QStringLiteral("IMG_SAVE"),
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.2));
             p.setBrush(QColor(70, 110, 190));
             p.drawRect(QRectF(2.5, 2.5, 15, 15));
             p.setBrush(Paper);
             p.drawRect(QRectF(5, 2.5, 10, 6));
             p.drawRect(QRectF(6, 12, 8, 5.5));
         }},
        {QStringLiteral("IMG_RESIZE"),
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.2));
             p.setBrush(Paper);
             p.drawRect(QRectF(2.5, 4.5, 15, 11));
             p.drawLine(QPointF(10, 4.5), QPointF(10, 15.5));
             arrow(p, QPointF(6, 10), QPointF(3.5, 10));
             arrow(p, QPointF(14, 10), QPointF(16.5, 10));
         }},
        {QStringLiteral("IMG_EXIT"),
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.2));
             p.setBrush(QColor(200, 160, 110));
             p.drawRect(QRectF(3, 2.5, 9, 15));
             arrow(p, QPointF(9, 10), QPointF(17, 10));
         }},
        {QStringLiteral("IMG_SETUP"),
         [](QPainter& p) {
             page(p, QRectF(3, 1.5, 12, 16));
             p.setPen(QPen(QColor(190, 60, 50), 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(5, 4, 8, 11));
         }},
        {QStringLiteral("IMG_PAGES"),
         [](QPainter& p) {
             page(p, QRectF(1.5, 3, 8, 12));
             page(p, QRectF(10.5, 3, 8, 12));
         }},
        {QStringLiteral("IMG_PAGE"), [](QPainter& p) { page(p, QRectF(4, 1.5, 12, 17)); }},
        {QStringLiteral("IMG_PREV"), [](QPainter& p) { arrow(p, QPointF(16, 10), QPointF(5, 10)); }},
        {QStringLiteral("IMG_NEXT"), [](QPainter& p) { arrow(p, QPointF(4, 10), QPointF(15, 10)); }},
        {QStringLiteral("IMG_CHART"),
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1));
             p.setBrush(QColor(70, 130, 200));
             p.drawRect(QRectF(3, 10, 3.5, 7));
             p.setBrush(QColor(230, 150, 50));
             p.drawRect(QRectF(8.25, 5, 3.5, 12));
             p.setBrush(Accent);
             p.drawRect(QRectF(13.5, 8, 3.5, 9));
         }},
    };
    return all;
}

} // namespace

QIcon icon(const QString& key) {
    // Icons already drawn, by key, shared by every caller for the program's lifetime.
    static QHash<QString, QIcon> made;
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    const auto painter = painters().constFind(key);
    // An unknown key is not cached, so each later call for it searches painters() again.
    if (painter == painters().constEnd())
        return QIcon();
    // QHash::insert returns an iterator to the stored entry, so the icon returned is the one now
    // held in the cache.
    return made.insert(key, DrawnPicture::icon(20, *painter)).value();
}

} // namespace ReportIcons

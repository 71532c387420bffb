#pragma once
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <functional>

class QPainter;

// Pictures the program draws itself, sharp on a screen of any pixel ratio: drawn in logical pixels at
// the ratio they are shown at, rather than drawn at 1x and stretched (soft at 2x).
namespace DrawnPicture {

// Draws in logical pixels, antialiased.
using Paint = std::function<void(QPainter&)>;

// A picture of `size` logical pixels at the device pixel ratio `ratio`, filled with `background`
// before `paint` draws on it.
QPixmap pixmap(QSize size, qreal ratio, const Paint& paint, const QColor& background = Qt::transparent);

// An icon of size x size logical pixels, drawn at 1x, 2x and the ratio of every screen.
QIcon icon(int size, const Paint& paint);

} // namespace DrawnPicture

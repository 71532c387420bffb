/*
 * A chart view that draws a list of items as a pie or as one bar series, with a label per item,
 * and lets the user move and zoom it. draw() or drawNothing() store the items and call rebuild(),
 * which swaps in a fresh QChart through clearSeries() and builds series, axes and labels from
 * m_items; setters for labels and legend work on what is built. Moving and zooming never change
 * the scene rect: applyTransform() scales the whole chart item by m_scale and places it at
 * m_offset, and view points are mapped back through that for hit tests. Bar labels are separate
 * text items placed by placeBarLabels() whenever the plot area or the view size changes.
 */
#include "reports/CrossChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLegendMarker>
#include <QLocale>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QRubberBand>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QColor ChartBackground(173, 216, 230);

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // t projects p onto the segment, clamped to [0, 1] so the nearest point stays between a and b;
    // a zero-length segment measures from a.
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// Decimals that tell the ticks apart: none for steps of 1 and more, one for 0.5, two for 0.05.
int tickDecimals(const QValueAxis& axis) {
    // A single tick divides by 1 rather than 0.
    const double step = (axis.max() - axis.min()) / std::max(axis.tickCount() - 1, 1);
    // A flat or reversed range gives no decimals. For example, a step of 0.1 gives ceil(1 - 1e-9)
    // = 1 and a step of 0.02 gives ceil(1.699) = 2; the small subtraction keeps an exact power of
    // ten from rounding up one decimal too many.
    return step >= 1 || step <= 0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

// A member without a title keeps an empty caption in the legend: an empty marker label would show
// the slice's label (its share) instead.
QString legendCaption(const QString& caption) {
    return caption.isEmpty() ? QStringLiteral(" ") : caption;
}

double distanceToRect(const QPointF& p, const QRectF& r) {
    // Each term is zero while p lies between that pair of edges, so a point inside the rectangle
    // is at distance 0.
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// A point on the pie's rim at an angle in degrees, clockwise from twelve o'clock.
QPointF rimPoint(const QPointF& center, double radius, double degrees) {
    const double radians = qDegreesToRadians(degrees);
    // Screen y grows downward, hence the negated cosine: 0 degrees points straight up and 90 to
    // the right, the convention of QPieSlice's angles.
    return center + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}
} // namespace

CrossChart::CrossChart(QWidget* parent) : QChartView(new QChart, parent) {
    setRenderHint(QPainter::Antialiasing);
    // Moves reach m_onMove without a button held.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    // Qt's own rubber band would zoom the axes; zooming here goes through m_scale, with a separate
    // band for the zoom drag.
    setRubberBand(QChartView::NoRubberBand);
    // Axes and labels of the chart before leave no traces when a chart replaces another.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The band is a child of the viewport, so its geometry is in view coordinates, like mouse
    // positions.
    m_rubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_rubberBand->hide();
    // Made for this first chart only; clearSeries() makes the same connection for each later one.
    connect(chart(), &QChart::plotAreaChanged, this, [this] { placeBarLabels(); });
}

void CrossChart::applyStyle() {
    // Remembered so that clearSeries() styles every fresh chart the same way.
    m_styled = true;
    QChart* c = chart();
    c->setBackgroundRoundness(0);
    c->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    c->setLocalizeNumbers(true);
    c->setBackgroundBrush(ChartBackground);
    c->setBackgroundPen(QPen(QColor(60, 60, 60), 2));
    QFont headerFont = c->titleFont();
    headerFont.setBold(true);
    headerFont.setPointSize(14);
    c->setTitleFont(headerFont);
    QLegend* legend = c->legend();
    legend->setBackgroundVisible(true);
    legend->setBrush(ChartBackground.lighter(110));
    legend->setPen(QPen(QColor(90, 90, 90), 1));
}

QString CrossChart::header() const {
    return m_header;
}

void CrossChart::draw(Kind kind, const QString& header, const QString& seriesLabel,
                      const QList<CrossChartItem>& items) {
    m_kind = kind;
    m_header = header;
    m_seriesLabel = seriesLabel;
    // The items are kept so the chart can be rebuilt when the bar direction changes, and so label
    // visibility can be recorded on them.
    m_items = items;
    rebuild();
}

void CrossChart::drawNothing(const QString& note) {
    // With no items, rebuild() shows the note as the title alone.
    m_items.clear();
    m_header = note;
    m_seriesLabel.clear();
    rebuild();
}

void CrossChart::clearSeries() {
    // A fresh chart each time: Qt Charts leaves the drawing of removed axes behind.
    QChart* old = chart();
    auto* fresh = new QChart;
    // The pointers are dropped before the old chart is deleted, since its series and label items
    // go with it.
    m_barLabels.clear();
    m_pie = nullptr;
    m_bars = nullptr;
    // setChart releases the old chart without deleting it, so the delete comes after the new chart
    // is in place.
    setChart(fresh);
    delete old;
    if (m_styled)
        applyStyle();
    // Legend visibility set before carries over to the new chart.
    fresh->legend()->setVisible(m_legendVisible);
    connect(fresh, &QChart::plotAreaChanged, this, [this] { placeBarLabels(); });
    setSceneRect(QRectF(QPointF(0, 0), viewport()->size()));
    // The current zoom and offset carry over to the new chart.
    applyTransform();
}

void CrossChart::rebuild() {
    clearSeries();
    QChart* c = chart();
    // The header is kept even when hidden, so setHeaderVisible(true) can restore it.
    c->setTitle(m_headerVisible ? m_header : QString());
    viewport()->update();
    if (m_items.isEmpty()) {
        // A chart cleared for a reason shows that reason alone, without an empty legend frame.
        c->legend()->setVisible(false);
        return;
    }
    if (m_kind == Kind::Pie) {
        m_pie = new QPieSeries;
        for (const CrossChartItem& item : m_items) {
            // The slice starts with its caption as label, then shows shownLabel; since the legend
            // takes slice labels, refreshPieLegend() puts the captions back on the markers.
            QPieSlice* slice = m_pie->append(item.caption, item.value);
            slice->setLabel(item.shownLabel);
            slice->setLabelVisible(item.labelVisible);
            slice->setLabelPosition(QPieSlice::LabelOutside);
        }
        c->addSeries(m_pie);
        c->legend()->setAlignment(Qt::AlignRight);
        c->legend()->setBackgroundVisible(true);
        refreshPieLegend();
        return;
    }
    auto* set = new QBarSet(m_seriesLabel);
    QStringList categories;
    // Both bounds start at 0, so the value axis always includes zero.
    double low = 0;
    double high = 0;
    for (const CrossChartItem& item : m_items) {
        *set << item.value;
        categories << item.caption;
        low = std::min(low, item.value);
        high = std::max(high, item.value);
    }
    if (m_verticalBars)
        m_bars = new QBarSeries;
    else
        m_bars = new QHorizontalBarSeries;
    m_bars->append(set);
    c->addSeries(m_bars);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    auto* valueAxis = new QValueAxis;
    // Room above the longest bar for its label, then ticks on round numbers, written as the bar
    // labels are (digits grouped).
    valueAxis->setRange(low, high > low ? high + (high - low) * 0.15 : low + 1);
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(QStringLiteral("%.") + QString::number(tickDecimals(*valueAxis)) +
                              QLatin1Char('f'));
    // Categories run along the bars' base: bottom for vertical bars, left for horizontal ones.
    c->addAxis(categoryAxis, m_verticalBars ? Qt::AlignBottom : Qt::AlignLeft);
    c->addAxis(valueAxis, m_verticalBars ? Qt::AlignLeft : Qt::AlignBottom);
    m_bars->attachAxis(categoryAxis);
    m_bars->attachAxis(valueAxis);
    c->legend()->setAlignment(Qt::AlignBottom);
    // Without a series label, the single bar set needs no legend entry or frame.
    for (QLegendMarker* marker : c->legend()->markers(m_bars))
        marker->setVisible(!m_seriesLabel.isEmpty());
    c->legend()->setBackgroundVisible(!m_seriesLabel.isEmpty());
    for (const CrossChartItem& item : m_items) {
        // Parented to the chart, so each label is deleted with it; the z value keeps it above the
        // bars.
        auto* label = new QGraphicsSimpleTextItem(item.shownLabel, c);
        label->setZValue(10);
        label->setVisible(item.labelVisible);
        m_barLabels.append(label);
    }
    placeBarLabels();
}

void CrossChart::refreshPieLegend() {
    if (!m_pie)
        return;
    const QList<QLegendMarker*> markers = chart()->legend()->markers(m_pie);
    // Markers and items are paired by index, stopping at the shorter list.
    for (int i = 0; i < markers.size() && i < m_items.size(); ++i)
        markers[i]->setLabel(legendCaption(m_items[i].caption));
}

void CrossChart::setHeaderVisible(bool visible) {
    m_headerVisible = visible;
    chart()->setTitle(visible ? m_header : QString());
}

bool CrossChart::legendVisible() const {
    return m_legendVisible;
}

void CrossChart::setLegendVisible(bool visible) {
    m_legendVisible = visible;
    // The legend shows only with items, as in rebuild(), while the wish is kept for later charts.
    chart()->legend()->setVisible(visible && !m_items.isEmpty());
}

void CrossChart::setLabelVisible(int item, bool visible) {
    // An index out of range is ignored.
    if (item < 0 || item >= m_items.size())
        return;
    // Recorded on the item, so a rebuild keeps it.
    m_items[item].labelVisible = visible;
    if (m_pie && item < m_pie->count()) {
        m_pie->slices().at(item)->setLabelVisible(visible);
        refreshPieLegend();
    } else if (item < m_barLabels.size()) {
        m_barLabels[item]->setVisible(visible);
    }
}

void CrossChart::setLabelAnchor(LabelAnchor anchor) {
    m_anchor = anchor;
    placeBarLabels();
}

void CrossChart::setVerticalBars(bool vertical) {
    if (vertical == m_verticalBars)
        return;
    m_verticalBars = vertical;
    // A pie keeps the direction for its next bar build.
    if (m_kind == Kind::Bar)
        rebuild();
}

QRectF CrossChart::barRect(int item) const {
    if (!m_bars || item < 0 || item >= m_items.size())
        return QRectF();
    // Bar i stands on category i, at x = i in series coordinates, half its width each side. For
    // example, a width of 0.5 spans 1.75 to 2.25 for item 2.
    const double half = m_bars->barWidth() / 2;
    const double value = m_items[item].value;
    QChart* c = chart();
    QPointF a, b;
    if (m_verticalBars) {
        a = c->mapToPosition(QPointF(item - half, 0), m_bars);
        b = c->mapToPosition(QPointF(item + half, value), m_bars);
    } else {
        a = c->mapToPosition(QPointF(0, item - half), m_bars);
        b = c->mapToPosition(QPointF(value, item + half), m_bars);
    }
    // Normalized, so negative values and the downward screen y still give a positive size.
    return QRectF(a, b).normalized();
}

void CrossChart::placeBarLabels() {
    for (int i = 0; i < m_barLabels.size(); ++i) {
        const QRectF bar = barRect(i);
        QGraphicsSimpleTextItem* label = m_barLabels[i];
        const QRectF size = label->boundingRect();
        // Horizontal bars always get their label past the bar's end, vertically centred; vertical
        // bars get theirs centred above the top unless anchored right.
        if (m_anchor == LabelAnchor::Right || !m_verticalBars)
            label->setPos(bar.right() + 3, bar.center().y() - size.height() / 2);
        else
            label->setPos(bar.center().x() - size.width() / 2, bar.top() - size.height() - 2);
    }
}

void CrossChart::setMouseMode(MouseMode mode) {
    m_mode = mode;
    // A drag under way is dropped on a change of mode.
    m_dragging = false;
    m_rubberBand->hide();
}

void CrossChart::resetView() {
    m_scale = 1.0;
    m_offset = QPointF();
    applyTransform();
}

void CrossChart::zoomTo(qreal scale, const QPointF& fixed, const QPointF& viewPoint) {
    m_scale = std::clamp(scale, MinZoom, MaxZoom);
    // The scene point of a chart point is m_offset + point * m_scale, so this offset puts `fixed`
    // at viewPoint. For example, scale 2, fixed (100, 50) and viewPoint (100, 50) give offset
    // (-100, -50). The clamp comes first, so the point stays put even at a bound.
    m_offset = viewPoint - fixed * m_scale;
    applyTransform();
}

void CrossChart::applyTransform() {
    // The chart item scales about its own origin, which the scene formula in zoomTo relies on.
    chart()->setScale(m_scale);
    chart()->setPos(m_offset);
}

void CrossChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    // The scene stays the view's own rectangle, so moving and zooming the chart show inside it.
    setSceneRect(QRectF(QPointF(0, 0), viewport()->size()));
    // Zoom and offset are applied again after the base class has resized the chart.
    applyTransform();
    placeBarLabels();
}

QPointF CrossChart::toChart(const QPoint& viewPoint) const {
    // View to scene to chart coordinates, which undoes the offset and scale.
    return chart()->mapFromScene(mapToScene(viewPoint));
}

int CrossChart::nearestItem(const QPoint& point, double& distance) const {
    distance = std::numeric_limits<double>::infinity();
    int nearest = -1;
    const QPointF p = toChart(point);
    if (m_pie) {
        const QRectF plot = chart()->plotArea();
        // The centre and radius follow the pie's layout: positions are fractions of the plot area,
        // and pieSize is a fraction of its shorter side.
        const QPointF center(plot.left() + plot.width() * m_pie->horizontalPosition(),
                             plot.top() + plot.height() * m_pie->verticalPosition());
        const double radius = m_pie->pieSize() * std::min(plot.width(), plot.height()) / 2;
        const QPointF d = p - center;
        const double r = std::hypot(d.x(), d.y());
        // atan2(x, -y) measures clockwise from straight up, as rimPoint does; negative angles move
        // into 0 to 360.
        double angle = qRadiansToDegrees(std::atan2(d.x(), -d.y()));
        if (angle < 0)
            angle += 360;
        const QList<QPieSlice*> slices = m_pie->slices();
        for (int i = 0; i < slices.size(); ++i) {
            const double start = slices[i]->startAngle();
            const double end = start + slices[i]->angleSpan();
            double here;
            // Within the slice's angle, the distance is how far p lies outside the rim, or 0
            // inside the pie; otherwise it is the distance to the nearer of the slice's two edges.
            if (angle >= start && angle <= end)
                here = std::max(0.0, r - radius);
            else
                here = std::min(distanceToSegment(p, center, rimPoint(center, radius, start)),
                                distanceToSegment(p, center, rimPoint(center, radius, end)));
            if (here < distance) {
                distance = here;
                nearest = i;
            }
        }
    } else if (m_bars) {
        for (int i = 0; i < m_items.size(); ++i) {
            const double here = distanceToRect(p, barRect(i));
            if (here < distance) {
                distance = here;
                nearest = i;
            }
        }
    }
    if (nearest >= 0)
        distance *= m_scale;
    return nearest;
}

QPoint CrossChart::itemPoint(int item) const {
    QPointF at;
    if (m_pie && item >= 0 && item < m_pie->count()) {
        const QRectF plot = chart()->plotArea();
        const QPointF center(plot.left() + plot.width() * m_pie->horizontalPosition(),
                             plot.top() + plot.height() * m_pie->verticalPosition());
        const double radius = m_pie->pieSize() * std::min(plot.width(), plot.height()) / 2;
        const QPieSlice* slice = m_pie->slices().at(item);
        // A point six tenths of the way out along the slice's middle angle; a bar's point lies one
        // pixel inside its end.
        at = rimPoint(center, radius * 0.6, slice->startAngle() + slice->angleSpan() / 2);
    } else if (m_bars) {
        const QRectF bar = barRect(item);
        at = m_verticalBars ? QPointF(bar.center().x(), bar.top() + 1)
                            : QPointF(bar.right() - 1, bar.center().y());
    }
    return mapFromScene(chart()->mapToScene(at));
}

void CrossChart::mousePressEvent(QMouseEvent* event) {
    // Other buttons, and no mouse mode, keep the view's own handling.
    if (event->button() != Qt::LeftButton || m_mode == MouseMode::None) {
        QChartView::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (m_mode == MouseMode::ZoomOut) {
        // The point under the pointer stays where it is.
        zoomTo(m_scale / 1.5, toChart(at), at);
        event->accept();
        return;
    }
    m_dragging = true;
    m_dragStart = at;
    // The start offset serves both the move drag and Escape.
    m_offsetAtStart = m_offset;
    if (m_mode == MouseMode::Zoom) {
        m_rubberBand->setGeometry(QRect(at, QSize()));
        m_rubberBand->show();
    }
    event->accept();
}

void CrossChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Every move is reported, dragged or not.
    if (m_onMove)
        m_onMove(at);
    if (!m_dragging) {
        QChartView::mouseMoveEvent(event);
        return;
    }
    if (m_mode == MouseMode::Move) {
        // The chart follows the pointer's travel since the press.
        m_offset = m_offsetAtStart + QPointF(at - m_dragStart);
        applyTransform();
    } else if (m_mode == MouseMode::Zoom) {
        m_rubberBand->setGeometry(QRect(m_dragStart, at).normalized());
    }
    event->accept();
}

void CrossChart::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    if (m_mode == MouseMode::Zoom) {
        m_rubberBand->hide();
        const QRect rect = QRect(m_dragStart, event->position().toPoint()).normalized();
        // A band of 4 pixels or less on a side counts as a click and zooms nothing.
        if (rect.width() > 4 && rect.height() > 4) {
            // The dragged rectangle fills the view, its middle in the view's middle; at the bound the
            // chart grows no further and a drag changes nothing.
            const double factor = std::min(double(viewport()->width()) / rect.width(),
                                           double(viewport()->height()) / rect.height());
            if (m_scale < MaxZoom)
                zoomTo(m_scale * factor, toChart(rect.center()), QRectF(viewport()->rect()).center());
        }
    }
    event->accept();
}

void CrossChart::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_dragging) {
        // Escape cancels a drag under way and leaves the view as it was before it.
        m_dragging = false;
        m_rubberBand->hide();
        // A zoom drag changes the scale only on release, so restoring the offset and hiding the
        // band undo either kind of drag.
        m_offset = m_offsetAtStart;
        applyTransform();
        event->accept();
        return;
    }
    QChartView::keyPressEvent(event);
}

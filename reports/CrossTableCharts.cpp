/*
 * Turns a cell of the cross table into chart items, hands them to an ICrossChart, and keeps the
 * chart's options and hover labels in step. A request picks a source from the table type: one-axis
 * grid text, or the two- or three-axis sum table. It gathers caption and value pairs, makes them
 * numbers with two-decimal labels and pie shares, and draws; any case that cannot be charted ends
 * in drawNothing with a note. The charted line is kept in m_charted so RedrawCharted can find it
 * in a rebuilt table. Option setters store their flag and forward it, so applyChartOptions can
 * replay them.
 */
#include "reports/CrossTableCharts.h"
#include "core/Messages.h"
#include "reports/CrossTableState.h"
#include "ui/GridModel.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {
using Kind = ICrossChart::Kind;

// A cell before it is charted: its caption and its value.
struct RawItem {
    QString caption;
    CrossValue value;
};

// Whether a text of digits begins with a zero that a number would not write ("0000000334", "007"): a
// telephone number or a code, which names no quantity.
bool isCodeOfDigits(const QString& text) {
    // One sign is skipped, so "-012" counts as a code; "0" and "0.5" do not, since the second
    // character must be a digit.
    const qsizetype start = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    return text.size() > start + 1 && text[start] == QLatin1Char('0') && text[start + 1].isDigit();
}

// Whether a value is a number or a text that reads as one.
bool numericOf(const CrossValue& value, double& number) {
    if (value.isNumber()) {
        number = value.number();
        return true;
    }
    if (!value.isText())
        return false;
    const QString text = value.textValue().trimmed();
    if (isCodeOfDigits(text))
        return false;
    bool ok = false;
    number = text.toDouble(&ok);
    return ok;
}

QString twoDecimals(double value) {
    return QLocale(QLocale::Chinese, QLocale::China).toString(value, 'f', 2);
}

double roundedToTwoDecimals(double value) {
    // Rounds half away from zero: 1.236 becomes 123.6, then 124, then 1.24.
    return std::round(value * 100) / 100;
}

int memberOf(const AxisMemberList& members, const QVariant& key) {
    const int index = members.indexOf(CrossValue::fromVariant(key));
    // A key not among the members falls back to member 0.
    return index < 0 ? 0 : index;
}
} // namespace

QPoint CrossTableCharts::firstChartedCell(const GridModel& g) {
    const int row = g.FixedRows();
    // Answers (-1, -1) when the table has no body row or no body column.
    if (row >= g.Rows() || g.FixedCols() >= g.Cols())
        return QPoint(-1, -1);
    // A title or a text names no figure: the first chart would only say so.
    double number = 0;
    // Scans the first body row for a visible column (width not 0) whose text reads as a number; if
    // there is none, the first body column is answered.
    for (int col = g.FixedCols(); col < g.Cols(); ++col)
        if (g.ColWidth(col) != 0 && numericOf(CrossValue(g.TextMatrix(row, col)), number))
            return QPoint(col, row);
    return QPoint(g.FixedCols(), row);
}

void CrossTableCharts::setChart(ICrossChart* chart) {
    m_chart = chart;
    if (!chart)
        return;
    chart->applyStyle();
    // Hover reports are ignored until a chart request clears m_waiting.
    chart->setMouseMoveHandler([this](const QPoint& point) { mouseMoved(point); });
    m_waiting = true;
}

bool CrossTableCharts::drawNothing(const QString& why) {
    // No earlier chart stays standing as if it answered this request.
    m_charted.reset();
    if (m_chart)
        m_chart->drawNothing(why);
    // Returns false so callers can end with it directly.
    return false;
}

QPoint CrossTableCharts::currentCell() const {
    return m_s.grid ? QPoint(m_s.grid->Col(), m_s.grid->Row()) : QPoint(-1, -1);
}

bool CrossTableCharts::ShowChartPie(bool vertical) {
    return showChart(Kind::Pie, vertical, currentCell());
}

bool CrossTableCharts::ShowChartBar(bool vertical) {
    return showChart(Kind::Bar, vertical, currentCell());
}

bool CrossTableCharts::showChart(Kind kind, bool vertical, QPoint cell) {
    m_kind = kind;
    // The table type decides the source; a type without one charts nothing.
    const std::optional<Source> source = chartSourceOf(m_s.CrossTableType);
    const bool drawn =
        source ? build(*source, kind, vertical, cell) : drawNothing(QString::fromUtf8(NoChartForType));
    // Cleared even when nothing was drawn, so hovering works after any request.
    m_waiting = false;
    return drawn;
}

bool CrossTableCharts::RedrawCharted() {
    if (!m_charted)
        return false;
    // Copied, because showChart and drawNothing reassign or reset m_charted.
    const ChartedLine line = *m_charted;
    const std::optional<QPoint> cell = line.findIn(m_s);
    // No answer means the remembered line is not in the current table.
    if (!cell)
        return drawNothing(QString::fromUtf8(NoData));
    return showChart(line.kind, line.vertical, *cell);
}

bool CrossTableCharts::ShowChartPieOne(bool vertical) {
    // These take the source as given: unlike showChart they neither consult the table type nor set
    // m_kind or m_waiting.
    return build(Source::One, Kind::Pie, vertical, currentCell());
}
bool CrossTableCharts::ShowChartBarOne(bool vertical) {
    return build(Source::One, Kind::Bar, vertical, currentCell());
}
bool CrossTableCharts::ShowChartPieTwo(bool vertical) {
    return build(Source::Two, Kind::Pie, vertical, currentCell());
}
bool CrossTableCharts::ShowChartBarTwo(bool vertical) {
    return build(Source::Two, Kind::Bar, vertical, currentCell());
}
bool CrossTableCharts::ShowChartPieThree(bool vertical) {
    return build(Source::Three, Kind::Pie, vertical, currentCell());
}
bool CrossTableCharts::ShowChartBarThree(bool vertical) {
    return build(Source::Three, Kind::Bar, vertical, currentCell());
}

bool CrossTableCharts::build(Source source, Kind kind, bool vertical, QPoint cell) {
    if (!m_chart || !m_s.grid)
        return false;
    const GridModel& g = *m_s.grid;
    // An empty build left nothing to chart: say so rather than draw figures of an older table.
    const int k = m_s.measures.count();
    if (m_s.results.isEmpty() || k < 1)
        return drawNothing(QString::fromUtf8(NoData));
    const int row = cell.y();
    const int col = cell.x();
    // A title cell (a fixed row or column) names no figure.
    if (row < std::max(g.FixedRows(), 1) || col < std::max(g.FixedCols(), 1))
        return drawNothing(QString::fromUtf8(NoDataCell));
    const bool pie = kind == Kind::Pie;
    const auto tooMany = [this] {
        Messages::show(QString::fromUtf8(TooManyItems), MsgIcon::Exclamation, MsgButtons::OK,
                       QStringLiteral("提示信息"));
        return drawNothing(QString::fromUtf8(TooManyItems));
    };
    try {
        QString title;
        QString seriesLabel;
        QList<RawItem> raw;
        double total = 0;
        bool totalFromTable = false;
        if (source == Source::One) {
            const int m = measureOfColumn(m_s, source, col);
            title = m_s.measures.captions[m];
            // One axis refuses an x list of 101 or more entries, whatever the direction; the
            // sum-table check below refuses only 102 or more.
            if (m_s.xMembers.size() - 1 >= 100)
                return tooMany();
            if (vertical) {
                // Every member row: type 5 ends with an empty row that is no member.
                const int n = g.Rows() - (m_s.CrossTableType == 5 ? 2 : 1);
                for (int r = 1; r <= n; ++r)
                    raw.append({g.TextMatrix(r, 0), CrossValue(g.TextMatrix(r, col))});
            } else {
                // Along a row: every column after column 0, captioned from row 0.
                for (int c = 1; c < g.Cols(); ++c)
                    raw.append({g.TextMatrix(0, c), CrossValue(g.TextMatrix(row, c))});
            }
        } else {
            const bool three = source == Source::Three;
            const AxisMemberList& xs = m_s.xMembers;
            const AxisMemberList& ys = m_s.yMembers;
            if (xs.empty() || ys.empty())
                return drawNothing(QString::fromUtf8(NoData));
            const int x = memberOf(xs, g.ColData(col));
            const int y = memberOf(ys, g.RowData(row));
            const int m = measureOfColumn(m_s, source, col);
            const int z = three ? zMemberOfRow(m_s, row) : 0;
            // A column with no measure, or a three-axis row without a valid z member, names no
            // figure.
            if (m < 0 || (three && (z < 0 || z >= m_s.zMembers.size())))
                return drawNothing(QString::fromUtf8(NoDataCell));
            if ((vertical ? ys.size() : xs.size()) - 1 > 100)
                return tooMany();
            // A vertical chart runs down the y members at column member x, so x captions it; along
            // a row the y member does.
            const QString memberCaption = vertical ? xs[x].Title.text() : ys[y].Title.text();
            const QString prefix = three ? m_s.zMembers[z].Title.text() + QStringLiteral("---") : QString();
            const QString measure = m_s.measures.captions[m];
            // E.g. z title A, member B, measure M: a pie is titled "A---B [M]"; bars get "A---B"
            // with M as the series label.
            title = pie ? prefix + memberCaption + QStringLiteral(" [") + measure + QStringLiteral("]")
                        : prefix + memberCaption;
            if (!pie)
                seriesLabel = measure;
            const auto cell = [&](int xi, int yi) -> const CrossValue& {
                return three ? m_s.sums.at(xi, yi, z, m) : m_s.sums.at(xi, yi, m);
            };
            // The last entry of each member list holds the totals, so the loops stop one short and
            // the total is read from that entry.
            if (vertical) {
                for (int i = 0; i < ys.size() - 1; ++i)
                    raw.append({ys[i].Title.text(), cell(x, i)});
                total = cell(x, ys.size() - 1).subtotalValue();
            } else {
                for (int i = 0; i < xs.size() - 1; ++i)
                    raw.append({xs[i].Title.text(), cell(i, y)});
                total = cell(xs.size() - 1, y).subtotalValue();
            }
            // Pie shares use this subtotal from the table instead of a sum of the items.
            totalFromTable = true;
        }

        QList<CrossChartItem> items;
        for (const RawItem& r : raw) {
            CrossChartItem item;
            item.caption = r.caption;
            double value = 0;
            const bool numeric = numericOf(r.value, value);
            if (!numeric) {
                // Only the one-axis bars along a row chart a text as nothing; elsewhere it cannot be charted.
                if (!(source == Source::One && !pie && !vertical))
                    return drawNothing(QString::fromUtf8(NotNumbers));
                // Such an item keeps no label text, so ShowLable never toggles it.
                value = 0;
            } else if (value != 0 && !(source == Source::One && pie && !vertical)) {
                // E.g. 3.14159 is labelled "3.14" and charted as 3.14.
                item.labelText = twoDecimals(value);
                value = roundedToTwoDecimals(value);
            } else {
                // Zero values, and the one-axis pie along a row, keep the cell's own text and
                // their unrounded value.
                item.labelText = r.value.text();
            }
            item.value = value;
            items.append(item);
        }
        if (pie) {
            if (!totalFromTable)
                for (const CrossChartItem& item : items)
                    total += item.value;
            for (CrossChartItem& item : items) {
                // E.g. 1 of a total 3 gives 33.333, rounded to 33.33 and shown as "33.33%"; a zero
                // total gives "0.00%".
                const double share = total == 0 ? 0 : roundedToTwoDecimals(item.value / total * 100);
                item.shownLabel = QString::number(share, 'f', 2) + QLatin1Char('%');
                item.labelText.clear(); // pie labels carry no text of their own
                // Slices under 1% stay unlabelled even when labels are on.
                item.labelVisible = m_chartTitle && share >= 1;
            }
        } else {
            for (CrossChartItem& item : items) {
                item.shownLabel = item.labelText;
                item.labelVisible = m_chartTitle;
            }
        }
        m_chart->draw(kind, title, seriesLabel, items);
        // The line is remembered only once the chart has been drawn.
        m_charted = ChartedLine::through(m_s, kind, vertical, source, cell);
        // The new items replace the old indexes, so no earlier hovered label is hidden later.
        m_lastHovered = -1;
        if (!pie) {
            SetAxesWay();
            SetLableWay();
        } else if (source == Source::One) {
            // Only the one-axis pie replays all stored options; a two- or three-axis pie keeps the
            // chart's current settings.
            applyChartOptions();
        }
        return true;
    } catch (const std::exception&) {
        // Any standard exception while reading or drawing ends in the not-numbers note instead of
        // leaving the call.
        return drawNothing(QString::fromUtf8(NotNumbers));
    }
}

void CrossTableCharts::ShowLable(bool visible) {
    if (!m_chart)
        return;
    const QList<CrossChartItem> items = m_chart->items();
    for (int i = 0; i < items.size(); ++i)
        if (!items[i].labelText.isEmpty())
            m_chart->setLabelVisible(i, visible);
}

void CrossTableCharts::resetChartActions() {
    // Each mode action first returns the chart to no mode, so switching one on replaces another
    // and switching off leaves none; only the called action's flag changes.
    if (m_chart)
        m_chart->setMouseMode(ICrossChart::MouseMode::None);
}

void CrossTableCharts::MoveChart(bool on) {
    resetChartActions();
    m_isMoved = on;
    if (on && m_chart)
        m_chart->setMouseMode(ICrossChart::MouseMode::Move);
}

void CrossTableCharts::ZoomChart(bool on) {
    resetChartActions();
    m_isZoomed = on;
    if (on && m_chart)
        m_chart->setMouseMode(ICrossChart::MouseMode::Zoom);
}

void CrossTableCharts::ZoomOutChart(bool on) {
    resetChartActions();
    m_isZoomOuted = on;
    if (on && m_chart)
        m_chart->setMouseMode(ICrossChart::MouseMode::ZoomOut);
}

void CrossTableCharts::ResetChart() {
    if (m_chart)
        m_chart->resetView();
}

void CrossTableCharts::SetLableWay() {
    if (!m_chart)
        return;
    if (m_kind == Kind::Pie)
        m_chart->setLabelAnchor(ICrossChart::LabelAnchor::Outside);
    else
        m_chart->setLabelAnchor(m_chartWay ? ICrossChart::LabelAnchor::Above
                                           : ICrossChart::LabelAnchor::Right);
}

void CrossTableCharts::SetAxesWay() {
    if (m_chart)
        m_chart->setVerticalBars(m_chartWay);
}

void CrossTableCharts::setChartWay(bool way) {
    m_chartWay = way;
    SetAxesWay();
    SetLableWay();
}

void CrossTableCharts::setChartHeader(bool shown) {
    m_chartHeader = shown;
    if (m_chart)
        m_chart->setHeaderVisible(shown);
}

void CrossTableCharts::setChartTitle(bool shown) {
    m_chartTitle = shown;
    // With labels off, mouseMoved shows them one at a time on hover.
    ShowLable(shown);
}

void CrossTableCharts::setChartLegend(bool shown) {
    m_chartLegend = shown;
    if (m_chart)
        m_chart->setLegendVisible(shown);
}

void CrossTableCharts::applyChartOptions() {
    setChartHeader(m_chartHeader);
    setChartLegend(m_chartLegend);
    setChartTitle(m_chartTitle);
    // The way goes last; it sets both the bar direction and the label anchor from the stored flag.
    setChartWay(m_chartWay);
}

void CrossTableCharts::mouseMoved(const QPoint& point) {
    // Works only while labels are hidden and after a chart has been requested.
    if (m_chartTitle || m_waiting || !m_chart)
        return;
    double distance = 0;
    const int item = m_chart->nearestItem(point, distance);
    const bool onItem = item >= 0 && distance < HoverDistance;
    // The label hovered before is hidden once another item becomes the nearest.
    if (m_lastHovered >= 0 && m_lastHovered != item)
        m_chart->setLabelVisible(m_lastHovered, false);
    // The nearest item within HoverDistance shows its label; a nearest item farther away has its
    // label hidden.
    if (onItem)
        m_chart->setLabelVisible(item, true);
    else if (item >= 0)
        m_chart->setLabelVisible(item, false);
    m_lastHovered = item;
}

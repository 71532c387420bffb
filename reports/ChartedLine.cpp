#include "reports/ChartedLine.h"
#include "reports/CrossTableState.h"
#include "ui/GridModel.h"

#include <algorithm>

std::optional<ChartSource> chartSourceOf(int crossTableType) {
    switch (crossTableType) {
    case 1:
    case 5:
        return ChartSource::One;
    case 2:
    case 4:
        return ChartSource::Two;
    case 3:
    case 6:
        return ChartSource::Three;
    default:
        return std::nullopt;
    }
}

int measureOfColumn(const CrossTableState& s, ChartSource source, int col) {
    const int k = s.measures.count();
    if (k < 1)
        return -1;
    // The columns of measures begin after the title columns: one of them, or two in three axes.
    const int first = source == ChartSource::Three ? s.grid->FixedCols() : 1;
    return col < first ? -1 : (col - first) % k;
}

int zMemberOfRow(const CrossTableState& s, int row) {
    // Below the two header rows, each Z member has a block of a row per Y member.
    return s.yMembers.empty() || row < 2 ? -1 : (row - 2) / s.yMembers.size();
}

ChartedLine ChartedLine::through(const CrossTableState& s, ICrossChart::Kind kind, bool vertical,
                                 ChartSource source, QPoint cell) {
    const GridModel& g = *s.grid;
    ChartedLine line;
    line.kind = kind;
    line.vertical = vertical;
    line.source = source;
    line.measureIndex = measureOfColumn(s, source, cell.x());
    line.measure = s.measures.names.value(line.measureIndex);
    line.byMember = source != ChartSource::One || !vertical;
    line.memberField = line.expectedMemberField(s);
    if (line.memberInColumn())
        line.memberKey = CrossValue::fromVariant(g.ColData(cell.x()));
    else if (line.memberInRow())
        line.memberKey = CrossValue::fromVariant(g.RowData(cell.y()));
    if (source == ChartSource::Three) {
        line.zField = s.ZField;
        const int z = zMemberOfRow(s, cell.y());
        if (z >= 0 && z < s.zMembers.size())
            line.zKey = s.zMembers.key(z);
    }
    return line;
}

QString ChartedLine::expectedMemberField(const CrossTableState& s) const {
    if (!byMember)
        return QString();
    // Rows of a one-axis table and columns of the others are X members; rows of the others Y members.
    return source == ChartSource::One || vertical ? s.XField : s.YField;
}

std::optional<QPoint> ChartedLine::findIn(const CrossTableState& s) const {
    if (!s.grid || s.results.isEmpty() || chartSourceOf(s.CrossTableType) != source)
        return std::nullopt;
    // An exchange of the axes puts other members where this line's stood: they are not its members.
    if (memberField != expectedMemberField(s) || (source == ChartSource::Three && zField != s.ZField))
        return std::nullopt;
    if (measureIndex < 0 || s.measures.names.value(measureIndex) != measure)
        return std::nullopt;
    const GridModel& g = *s.grid;
    std::optional<int> row;
    for (int r = std::max(g.FixedRows(), 1); r < g.Rows() && !row; ++r) {
        if (memberInRow() && !CrossValue::fromVariant(g.RowData(r)).sameKey(memberKey))
            continue;
        if (source == ChartSource::Three) {
            const int z = zMemberOfRow(s, r);
            if (z < 0 || z >= s.zMembers.size() || !s.zMembers.key(z).sameKey(zKey))
                continue;
        }
        row = r;
    }
    if (!row)
        return std::nullopt;
    for (int c = std::max(g.FixedCols(), 1); c < g.Cols(); ++c) {
        if (measureOfColumn(s, source, c) != measureIndex)
            continue;
        if (memberInColumn() && !CrossValue::fromVariant(g.ColData(c)).sameKey(memberKey))
            continue;
        return QPoint(c, *row);
    }
    return std::nullopt;
}

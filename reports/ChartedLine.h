#pragma once
#include "reports/CrossValue.h"
#include "reports/ICrossChart.h"

#include <QPoint>
#include <QString>
#include <optional>

struct CrossTableState;

// Where a chart's items come from: the grid cells of a one-axis table, or the sum table of a two- or
// three-axis table.
enum class ChartSource { One, Two, Three };
// The source of a table type: 1 and 5 one axis, 2 and 4 two, 3 and 6 three; none for a type that has
// no chart.
std::optional<ChartSource> chartSourceOf(int crossTableType);

// The measure a data column of the table shows, and the Z member of a row of a three-axis table
// (outside the members' range for a row outside their blocks).
int measureOfColumn(const CrossTableState& s, ChartSource source, int col);
int zMemberOfRow(const CrossTableState& s, int row);

// The row or column a chart shows, named by what it charts rather than by its place in the grid: the
// measure, the member of the row or column by its axis column and key (the grid's row or column
// data), and in a three-axis table the Z member of its block. A table built again, whose members came
// and went or changed their order, is searched for the same line by these names.
struct ChartedLine {
    ICrossChart::Kind kind = ICrossChart::Kind::Pie;
    bool vertical = true;
    ChartSource source = ChartSource::One;
    // The measure by its place in the measure list and its column.
    int measureIndex = -1;
    QString measure;
    // False for a column of a one-axis table, which its measure alone names.
    bool byMember = false;
    QString memberField;
    CrossValue memberKey;
    QString zField;
    CrossValue zKey;

    // The line through `cell` (column x, row y) that a chart of this kind and direction shows.
    static ChartedLine through(const CrossTableState& s, ICrossChart::Kind kind, bool vertical,
                               ChartSource source, QPoint cell);
    // A data cell of the table as it is now that lies on the same line; none when the line is gone.
    std::optional<QPoint> findIn(const CrossTableState& s) const;

private:
    // The axis column whose members stand along the charted line's rows (false) or columns (true).
    QString expectedMemberField(const CrossTableState& s) const;
    bool memberInColumn() const { return byMember && vertical; }
    bool memberInRow() const { return byMember && !vertical; }
};

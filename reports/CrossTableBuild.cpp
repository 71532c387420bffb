/*
 * Runs one cross-table build from the grid reset to the query result while the last table can
 * still be restored. The constructor sets the state's axis members aside. When rows are read or
 * the query fails, run lets go of them; when the user stops the read, they stay aside and the
 * destructor swaps them back. A requested grid reset waits in m_reset and is applied at most once,
 * by letGoOfEarlier or by the destructor.
 */
#include "reports/CrossTableBuild.h"
#include "core/DbError.h"
#include "core/ReadWatch.h"
#include "core/clsMDB.h"
#include "reports/CrossTableError.h"
#include "ui/GridModel.h"

CrossTableBuild::CrossTableBuild(CrossTableState& state) : m_state(state) {
    if (!m_state.grid)
        throw CrossTableError(QStringLiteral("没有设置表格"));
    swapMembers();
    m_earlierAside = true;
}

CrossTableBuild::~CrossTableBuild() {
    // A build that read nothing keeps the members of before; one whose read was stopped, its table too.
    if (m_earlierAside)
        swapMembers();
    // A stopped read leaves the grid as it was drawn; any other ending performs a reset not yet
    // done.
    if (!m_cancelled)
        applyReset();
    redrawOn();
}

void CrossTableBuild::swapMembers() {
    std::swap(m_state.xMembers, m_xEarlier);
    std::swap(m_state.yMembers, m_yEarlier);
    std::swap(m_state.zMembers, m_zEarlier);
}

void CrossTableBuild::letGoOfEarlier() {
    applyReset();
    m_state.results.clear();
    m_state.sums.clear();
    m_earlierAside = false;
    m_xEarlier.clear();
    m_yEarlier.clear();
    m_zEarlier.clear();
}

void CrossTableBuild::resetGrid(int rows, int cols, Header header) {
    m_reset = Reset{rows, cols, header};
}

void CrossTableBuild::applyReset() {
    if (!m_reset)
        return;
    // Taking the value out empties m_reset, so the destructor's later call does nothing once
    // letGoOfEarlier has reset the grid.
    const Reset reset = *std::exchange(m_reset, std::nullopt);
    GridModel& g = grid();
    g.ResetTable();
    g.setFixedRowsInBody(reset.header == Header::Cells);
    g.setRows(reset.rows);
    g.setCols(reset.cols);
}

bool CrossTableBuild::run() {
    if (!m_state.connect)
        throw CrossTableError(QStringLiteral("数据库没有打开"));
    QList<std::shared_ptr<const Recordset>> results;
    try {
        for (Recordset& result : m_state.connect->ExecuteResults(m_state.Sql))
            results << std::make_shared<const Recordset>(std::move(result));
    } catch (const ReadCancelled&) {
        m_cancelled = true;
        // Rethrown with the earlier members still aside, so the destructor restores them and skips
        // the reset.
        throw;
    } catch (const DbError& error) {
        results.clear();
        // A failed query still ends the last table, so no stale figures remain beside the error.
        letGoOfEarlier();
        throw CrossTableError(error.description());
    }
    // The reset happens before the record count is checked, so the 0 x 0 sizing below overrides
    // the requested size.
    letGoOfEarlier();
    m_state.results = std::move(results);
    if (m_state.results.first()->RecordCount() > 0)
        return true;
    m_state.results.clear();
    m_state.xMembers.clear();
    m_state.yMembers.clear();
    m_state.zMembers.clear();
    m_state.sums.clear();
    grid().setRows(0);
    grid().setCols(0);
    return false;
}

int CrossTableBuild::column(const Recordset& rs, const QString& name) const {
    const int index = rs.FieldIndex(name);
    if (index < 0)
        throw CrossTableError(QStringLiteral("在对应所需名称或序数的集合中，未找到项目：%1").arg(name));
    return index;
}

int CrossTableBuild::column(const QString& name) const {
    return column(data(), name);
}

QList<int> CrossTableBuild::columns(const QStringList& names) const {
    QList<int> indexes;
    for (const QString& name : names)
        indexes << column(name);
    return indexes;
}

int CrossTableBuild::collect(AxisMemberList& members, int record, int keyColumn, int titleColumn) const {
    const int found = members.indexOfCell(cell(record, keyColumn));
    if (found >= 0)
        return found;
    return members.appendRecordNotFound(m_state.results.first(), record, keyColumn, titleColumn);
}

void CrossTableBuild::redrawOff() {
    grid().setRedraw(false);
    m_redrawOff = true;
}

void CrossTableBuild::redrawOn() {
    // Only a build that turned repainting off turns it back on.
    if (!m_redrawOff)
        return;
    m_redrawOff = false;
    grid().setRedraw(true);
}

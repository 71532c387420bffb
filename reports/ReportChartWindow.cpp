#include "reports/ReportChartWindow.h"
#include "core/Messages.h"
#include "reports/CrossChart.h"
#include "reports/clsCrossTable.h"
#include "ui/SlotGuard.h"

#include <QAction>
#include <QActionGroup>
#include <QToolBar>
#include <QVBoxLayout>

ReportChartWindow::ReportChartWindow(clsCrossTable& engine, const QString& reportName, QWidget* parent)
    : QWidget(parent, Qt::Window), m_engine(engine), m_chart(new CrossChart(this)) {
    setWindowTitle(reportName + QStringLiteral(" - 图形分析"));
    resize(900, 620);
    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_chart, 1);
    m_engine.setChart(m_chart);

    // The three mouse modes exclude each other; a click on the checked one switches it off.
    auto* modes = new QActionGroup(this);
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Each slot is a lambda of its own that names the engine's member it calls: GCC 12's sanitizers
    // report faults that are not there in slots made inside another lambda that carry a pointer to a
    // member.
    modes->addAction(addToggle(toolbar, QStringLiteral("移动"), QStringLiteral("move"), true,
                               [this](bool on) { m_engine.setIsMoved(on); }));
    modes->addAction(addToggle(toolbar, QStringLiteral("放大"), QStringLiteral("zoom"), false,
                               [this](bool on) { m_engine.setIsZoomed(on); }));
    modes->addAction(addToggle(toolbar, QStringLiteral("缩小"), QStringLiteral("zoomOut"), false,
                               [this](bool on) { m_engine.setIsZoomOuted(on); }));
    m_engine.setIsMoved(true);
    QAction* reset = toolbar->addAction(QStringLiteral("还原"));
    reset->setObjectName(QStringLiteral("reset"));
    connect(reset, &QAction::triggered, this, [this] { m_engine.ResetChart(); });
    toolbar->addSeparator();

    addToggle(toolbar, QStringLiteral("显示标题"), QStringLiteral("header"), m_engine.ChartHeader(),
              [this](bool on) { guardSlot([this, on] { m_engine.setChartHeader(on); }); });
    // Pie labels follow the option only when the chart is drawn again: the same row or column,
    // wherever the report's current cell stands now.
    addToggle(toolbar, QStringLiteral("显示标签"), QStringLiteral("labels"), m_engine.ChartTitle(),
              [this](bool on) {
                  guardSlot([this, on] {
                      m_engine.setChartTitle(on);
                      m_engine.RedrawCharted();
                  });
              });
    addToggle(toolbar, QStringLiteral("显示图例"), QStringLiteral("legend"), m_engine.ChartLegend(),
              [this](bool on) { guardSlot([this, on] { m_engine.setChartLegend(on); }); });
    addToggle(toolbar, QStringLiteral("竖直柱形"), QStringLiteral("way"), m_engine.ChartWay(),
              [this](bool on) { guardSlot([this, on] { m_engine.setChartWay(on); }); });

    m_chart->addActions(toolbar->actions());
    m_chart->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction* ReportChartWindow::addToggle(QToolBar* toolbar, const QString& text, const QString& name, bool on,
                                      const std::function<void(bool)>& toggled) {
    QAction* a = toolbar->addAction(text);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(on);
    connect(a, &QAction::toggled, this, toggled);
    return a;
}

QAction* ReportChartWindow::action(const QString& name) const {
    return findChild<QAction*>(name);
}

bool ReportChartWindow::showEntry(const QString& key) {
    m_lastKey = key;
    if (!redraw()) {
        // No empty window opens; one that is open shows its chart cleared, the reason as its header.
        tellWhyNothingDrawn();
        return false;
    }
    show();
    raise();
    activateWindow();
    return true;
}

void ReportChartWindow::followReport() {
    // A closed window draws afresh when it is asked again; one that shows why nothing was drawn shows
    // no figures that could be old.
    if (!isVisible() || !m_engine.Charted())
        return;
    // A row or column that the report no longer has leaves its chart closed, which says enough; one
    // that is there but cannot be drawn any more says why.
    const bool gone = !m_engine.Charted()->findIn(m_engine.state());
    if (m_engine.RedrawCharted())
        return;
    close();
    if (!gone)
        tellWhyNothingDrawn();
}

void ReportChartWindow::tellWhyNothingDrawn() {
    // The item limit has had its own message box already.
    const QString why = m_chart->header();
    if (!why.isEmpty() && why != QString::fromUtf8(CrossTableCharts::TooManyItems))
        Messages::show(why, MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("提示信息"));
}

bool ReportChartWindow::redraw() {
    const QString key = m_lastKey.toLower();
    const bool vertical = key.startsWith(QStringLiteral("bt_v_"));
    if (key.endsWith(QStringLiteral("_pie")))
        return m_engine.ShowChartPie(vertical);
    if (key.endsWith(QStringLiteral("_bar")))
        return m_engine.ShowChartBar(vertical);
    return false;
}

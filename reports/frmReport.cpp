// The report window itself: its controls, its settings, its loading, activation and unloading, and the
// toolbar's commands; building, and saving and printing, stand in frmReportBuild and frmReportOutput.
#include "reports/frmReport.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "reports/I_SelectCond.h"
#include "reports/ReportIcons.h"
#include "reports/ReportWindowSteps.h"
#include "reports/clsCrossTable.h"
#include "reports/clsSelectCond.h"
#include "ui/DataGrid.h"
#include "ui/FormFactory.h"
#include "ui/MainWindowService.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ReportWindowSteps;

namespace {

// One toolbar button. key becomes the action's object name and the key passed to
// Toolbar1_ButtonClick; image is a ReportIcons key; an empty toolTip means the caption serves as
// the tool tip.
struct ToolButton {
    QString caption;
    QString key;
    QString image;
    QString toolTip;
};

} // namespace

// One hook shared by every report window. It starts as a lambda that does nothing, so chart
// entries clicked before the charts install a handler are ignored.
ServiceHook<void(frmReport&, const QString&)>& frmReport::chartHandler() {
    static ServiceHook<void(frmReport&, const QString&)> hook([](frmReport&, const QString&) {});
    return hook;
}

// The initialisers rely on the header's field order: m_toolbar comes before m_chartButton,
// m_splitter before m_panel and m_grid, and m_panel before its two labels. Reordering those fields
// would give a child an unset parent. Each widget is parented to the window, and the engine is
// owned through m_engine.
frmReport::frmReport(QWidget* parent)
    : QWidget(parent), m_engine(std::make_unique<clsCrossTable>()), m_toolbar(new QToolBar(this)),
      m_chartButton(new QToolButton(m_toolbar)), m_splitter(new QSplitter(Qt::Vertical, this)),
      m_panel(new QFrame(m_splitter)), m_panelCaption(new QLabel(QStringLiteral("报表名称"), m_panel)),
      m_lblTitle(new QLabel(QStringLiteral("报表条件："), m_panel)), m_grid(new DataGrid(m_splitter)),
      m_sBar(new QStatusBar(this)) {
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("报表"));
    setWindowState(Qt::WindowMaximized);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(20, 20));
    m_splitter->setObjectName(QStringLiteral("SSSplitter1"));
    m_panel->setObjectName(QStringLiteral("pan报表头"));
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_sBar->setObjectName(QStringLiteral("sBar"));
    m_sBar->setSizeGripEnabled(false);

    const QList<ToolButton> buttons = {
        {QStringLiteral("条件选择"), QStringLiteral("bt_SelectCond"), QStringLiteral("IMG_FILTER"),
         QString()},
        {QStringLiteral("刷新"), QStringLiteral("bt_Refresh"), QStringLiteral("IMG_REFRESH"), QString()},
        {QStringLiteral("调换数轴"), QStringLiteral("bt_Exchange"), QStringLiteral("IMG_EXCHANGE"),
         QStringLiteral("调换数轴")},
        {QStringLiteral("打印"), QStringLiteral("bt_Print"), QStringLiteral("IMG_PRINT"), QString()},
        {QStringLiteral("打印设置"), QStringLiteral("bt_PrintSetup"), QStringLiteral("IMG_PRINTSETUP"),
         QString()},
        {QStringLiteral("打印预览"), QStringLiteral("bt_Preview"), QStringLiteral("IMG_PREVIEW"), QString()},
        {QStringLiteral("另存为"), QStringLiteral("bt_Save"), QStringLiteral("IMG_SAVE"), QString()},
        {QStringLiteral("调整尺寸"), QStringLiteral("bt_Resize"), QStringLiteral("IMG_RESIZE"), QString()},
    };
    for (const ToolButton& button : buttons) {
        QAction* action = m_toolbar->addAction(ReportIcons::icon(button.image), button.caption);
        action->setObjectName(button.key);
        action->setToolTip(button.toolTip.isEmpty() ? button.caption : button.toolTip);
        // The key is captured by value, so each action reports its own button key even though the
        // loop variable changes.
        connect(action, &QAction::triggered, this, [this, key = button.key] { Toolbar1_ButtonClick(key); });
    }
    // "图形分析": a drop-down of four chart entries.
    auto* chartMenu = new QMenu(m_chartButton);
    chartMenu->setObjectName(QStringLiteral("图形分析"));
    const QList<std::pair<QString, QString>> charts = {
        {QStringLiteral("横向－饼图"), QStringLiteral("bt_H_Pie")},
        {QStringLiteral("横向－柱状图"), QStringLiteral("bt_H_Bar")},
        {QStringLiteral("纵向－饼图"), QStringLiteral("bt_V_Pie")},
        {QStringLiteral("纵向－柱状图"), QStringLiteral("bt_V_Bar")},
    };
    for (const auto& [caption, key] : charts) {
        QAction* entry = chartMenu->addAction(caption);
        entry->setObjectName(key);
        connect(entry, &QAction::triggered, this, [this, entryKey = key] { ChartMenu_Click(entryKey); });
    }
    m_chartButton->setObjectName(QStringLiteral("bt_Chart"));
    m_chartButton->setText(QStringLiteral("图形分析"));
    m_chartButton->setToolTip(QStringLiteral("图形分析"));
    m_chartButton->setIcon(ReportIcons::icon(QStringLiteral("IMG_CHART")));
    m_chartButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_chartButton->setPopupMode(QToolButton::InstantPopup);
    m_chartButton->setMenu(chartMenu);
    m_toolbar->addWidget(m_chartButton);
    // Added after the chart button, so the exit button sits last on the toolbar.
    QAction* exit =
        m_toolbar->addAction(ReportIcons::icon(QStringLiteral("IMG_EXIT")), QStringLiteral("退出"));
    exit->setObjectName(QStringLiteral("bt_Exit"));
    exit->setToolTip(QStringLiteral("退出"));
    connect(exit, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("bt_Exit")); });

    // The heading panel: the report title over the condition text.
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);
    // The sizes are in twips divided by 15: 1035 / 15 gives a 69-pixel heading. Likewise 90 / 15
    // below gives a left margin of 6.
    m_panel->setFixedHeight(1035 / 15);
    QFont titleFont = m_panelCaption->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    m_panelCaption->setFont(titleFont);
    m_panelCaption->setAlignment(Qt::AlignCenter);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(90 / 15, 4, 6, 4);
    panelLayout->addWidget(m_panelCaption, 1);
    panelLayout->addWidget(m_lblTitle);
    m_splitter->addWidget(m_panel);
    m_splitter->addWidget(m_grid);
    // Index 1 is the grid, so extra height goes to the grid, while the panel keeps its fixed
    // height.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);

    // Status-bar labels panel1 to panel3. The third has stretch 2, so it takes twice the spare
    // width of each of the others.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(m_sBar);
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        m_sBar->addWidget(m_panels[i], i == 2 ? 2 : 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_sBar);
    // 11880 / 15 by 6735 / 15 gives 792 by 449 pixels. This matters only while the window is not
    // maximized.
    resize(11880 / 15, 6735 / 15);

    // Moving the current cell refreshes the status bar.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateStatusBar(); });
}

// Form_Unload is guarded by m_unloaded, so a close followed by destruction unloads only once.
frmReport::~frmReport() {
    Form_Unload();
}

// reset deletes any dialog held before. A widget that is not an I_SelectCond is still owned, but
// leaves m_condForm null. The driver exists only after Form_Load, which then hands it the dialog
// itself.
void frmReport::setCondForm(QWidget* dialog) {
    m_condWidget.reset(dialog);
    m_condForm = dynamic_cast<I_SelectCond*>(dialog);
    if (CondDriver)
        CondDriver->setDialog(m_condForm);
}

// Only the name is stored here; Form_Load makes the dialog from it if none was set by then.
void frmReport::setConditionForm(const QString& formName) {
    m_condFormName = formName;
}

// ---- properties; each one but the report type reaches the engine at once ----

void frmReport::setCrossTableType(int crossTableType) {
    m_crossTableType = crossTableType;
    m_engine->setCrossTableType(static_cast<qint16>(crossTableType));
}

void frmReport::setCombinationType(int type) {
    m_combinationType = type;
    m_engine->setCombinationType(static_cast<qint16>(type));
}

void frmReport::setXAxisTitle(const QString& title) {
    m_xTitle = title;
    m_engine->setX轴标题(title);
}

void frmReport::setXAxisField(const QString& field) {
    m_xField = field;
    m_engine->setX轴字段(field);
}

void frmReport::setYAxisTitle(const QString& title) {
    m_yTitle = title;
    m_engine->setY轴标题(title);
}

void frmReport::setYAxisField(const QString& field) {
    m_yField = field;
    m_engine->setY轴字段(field);
}

void frmReport::setZAxisTitle(const QString& title) {
    m_zTitle = title;
    m_engine->setZ轴标题(title);
}

void frmReport::setZAxisField(const QString& field) {
    m_zField = field;
    m_engine->setZ轴字段(field);
}

void frmReport::setCalcFields(const QString& calcFields) {
    m_calcFields = calcFields;
    // guardStep shows a refused measure text, such as an empty one, under BuildFailure.
    // m_calcFields holds the new text even then, while the engine keeps its previous measures.
    guardStep([&] { m_engine->set计算字段(calcFields); }, BuildFailure);
}

void frmReport::set计算字段_组合(const QString& measureText) {
    m_combinationCalcFields = measureText;
    guardStep([&] { m_engine->set计算字段_组合(measureText); }, BuildFailure);
}

void frmReport::setX轴字段_组合(const QString& column) {
    m_combinationXField = column;
    m_engine->setX轴字段_组合(column);
}

// ---- showing, loading, activation, unloading ----

void frmReport::setVisible(bool visible) {
    // Shown without a parent by its opener, the window takes its place in the main window's MDI area,
    // maximized.
    if (visible && !m_placed && !parentWidget()) {
        // Set before the window is added, so any later call, with or without a parent, skips this
        // branch. Showing the maximized sub-window shows this widget with it, so
        // QWidget::setVisible is not called. Without an MDI area, the window is shown on its own
        // below.
        m_placed = true;
        if (QMdiArea* area = MainWindowService::mdiArea()) {
            // The sub-window takes over the window's delete-on-close setting, so closing the frame
            // disposes of the report the same way closing the window would.
            const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
            QMdiSubWindow* sub = area->addSubWindow(this);
            sub->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
            sub->setWindowIcon(windowIcon());
            sub->showMaximized();
            area->setActiveSubWindow(sub);
            return;
        }
    }
    m_placed = true;
    QWidget::setVisible(visible);
}

void frmReport::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later show events, for instance after a restore, neither reload nor ask for conditions
    // again.
    if (m_loaded)
        return;
    Form_Load();
    // The first activation follows once the window is on the screen.
    QMetaObject::invokeMethod(this, &frmReport::Form_Activate, Qt::QueuedConnection);
}

void frmReport::Form_Load() {
    if (m_loaded)
        return;
    // Set first, so a call during loading returns at once.
    m_loaded = true;
    InitGrid();
    // A made widget that is not an I_SelectCond is deleted at once; a missing form (null) passes
    // through the delete harmlessly.
    if (!m_condWidget && !m_condFormName.isEmpty()) {
        QWidget* dialog = FormFactory::create(m_condFormName);
        if (dynamic_cast<I_SelectCond*>(dialog))
            setCondForm(dialog);
        else
            delete dialog;
    }
    // Made after the dialog, so setDialog receives it; m_condForm can still be null here.
    CondDriver = std::make_unique<clsSelectCond>();
    CondDriver->setDialog(m_condForm);
    m_panelCaption->setText(ReportName);
    setWindowTitle(ReportName);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(ReportName);
    // Lets the queued Form_Activate run the condition step exactly once.
    m_firstActivation = true;
    // The engine needs its connection and grid before any build; setGrid also empties the grid.
    m_engine->setConnect(gMDB);
    m_engine->setGrid(&m_grid->grid());
}

void frmReport::Form_Activate() {
    if (!m_firstActivation)
        return;
    // Cleared first, so that the dialog can never be shown twice by its own activation.
    m_firstActivation = false;
    SelectCond();
}

void frmReport::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

// While the condition dialog is up (m_selecting), the driver is closed but kept, because
// SelectCond still uses it when the dialog returns.
void frmReport::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (CondDriver)
        CondDriver->CloseWin();
    if (!m_selecting)
        CondDriver.reset();
}

void frmReport::InitGrid() {
    GridModel& grid = m_grid->grid();
    // One fixed header row and no fixed columns: row 0 holds the column captions.
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setAlternatingRowColors(false);
}

// ---- the toolbar ----

void frmReport::Toolbar1_ButtonClick(const QString& key) {
    // Lower-cased, so "bt_Exit" and "bt_exit" match alike. An unknown key does nothing, and print
    // setup only shows the message keyed "bt_PrintSetup".
    const QString k = key.toLower();
    if (k == QStringLiteral("bt_selectcond"))
        SelectCond();
    else if (k == QStringLiteral("bt_refresh"))
        RefreshReport();
    else if (k == QStringLiteral("bt_exchange"))
        ExchangeAxes();
    else if (k == QStringLiteral("bt_print"))
        PrintReport(false);
    else if (k == QStringLiteral("bt_preview"))
        PrintReport(true);
    else if (k == QStringLiteral("bt_printsetup"))
        Messages::show(QStringLiteral("bt_PrintSetup"));
    else if (k == QStringLiteral("bt_save"))
        SaveReport();
    else if (k == QStringLiteral("bt_exit")) {
        // Inside the MDI area, the sub-window is closed so the frame goes with the report.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    } else if (k == QStringLiteral("bt_resize"))
        AutoSizeGrid();
}

void frmReport::ChartMenu_Click(const QString& key) {
    // A failing chart handler is reported under BuildFailure and the system title.
    guardStep([&] { chartHandler()(*this, key); }, BuildFailure);
}

/*
 * Builds the main window: a left panel that holds a wrapping toolbar and a tree of menu nodes, a
 * splitter that joins it to an MDI area, and the menu bar. Opening a node runs from the tree's
 * selection (the EXEC button or a double-click) through a rights check. An open child of the same
 * caption is then brought forward; otherwise NodeCatalogue gives a config, and FormFactory makes
 * either a list window inside the MDI area or a top-level report window. One event filter serves
 * both viewports: it sets the closing keys of each new child and catches double-clicks. The
 * m_shutDown flag makes exit and window close share a single clean-up.
 */
#include "shell/MDIMain.h"
#include "core/AppInfo.h"
#include "core/Globals.h"
#include "core/ListWindowParams.h"
#include "core/Messages.h"
#include "core/NodeCatalogue.h"
#include "core/ShellUtils.h"
#include "core/clsApp.h"
#include "shell/ApplicationShell.h"
#include "shell/CloseAllChildForms.h"
#include "shell/frmBBS.h"
#include "ui/ElidedItemTips.h"
#include "ui/FlowLayout.h"
#include "ui/FormFactory.h"
#include "ui/IReportWindow.h"
#include "ui/MdiChildWatcher.h"
#include "ui/ModalRunner.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString SystemTitle = QStringLiteral("系统提示");

// Twips become pixels rounded up, so a part pixel counts whole: at 15 twips per pixel, for
// example, 100 twips give 6.67, and the result is 7.
int pixels(int twips) {
    return static_cast<int>(std::ceil(double(twips) / MDIMain::TwipsPerPixel));
}

// A window that the factory cannot make yet is named plainly instead of failing without a word.
void reportMissing(const QString& formName) {
    Messages::show(QStringLiteral("窗口“%1”尚未安装，暂时不能打开。").arg(formName), MsgIcon::Information,
                   MsgButtons::OK, SystemTitle);
}

// Programs of many windows close the one in front with Ctrl+F4, and many with Ctrl+W; Qt binds the close
// of its child windows to the platform's key alone (Ctrl+W on Linux desktops): both close it here.
void closeWithCtrlF4AndCtrlW(QMdiSubWindow* sub) {
    const QMenu* menu = sub->systemMenu();
    // A sub-window without a system menu keeps its default keys.
    if (!menu)
        return;
    // The action is matched by its text passed through QMdiSubWindow's own translation, so the
    // match holds under any loaded translation; setShortcuts replaces the default key with both
    // keys.
    for (QAction* action : menu->actions())
        if (action->text() == QMdiSubWindow::tr("&Close"))
            action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)});
}

// The caption of a child window: that of the window it holds.
QString captionOf(const QMdiSubWindow* sub) {
    // A frame that holds no widget is known by its own title.
    return sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
}

} // namespace

MDIMain::MDIMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MDIMain"));
    setWindowTitle(QStringLiteral("Velmora客户关系管理系统CRM"));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));

    // The watcher and the viewport filter are set up before any child can be added, so no child
    // window misses them.
    m_mdiArea = new QMdiArea;
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Memory of closed child windows goes back to the system; lists reload only when the user goes to them.
    MdiChildWatcher::of(m_mdiArea);
    // Every child window, whoever adds it, is polished as it is first shown: its closing keys are set then.
    m_mdiArea->viewport()->installEventFilter(this);

    // buildPanel must run first, because the splitter takes m_panReportList as its first widget.
    buildPanel();
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    // Neither the panel nor the MDI area can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(5);
    m_splitter->addWidget(m_panReportList);
    m_splitter->addWidget(m_mdiArea);
    // The stretch factors give any extra width to the MDI area, and the panel keeps its design
    // width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Handle 1 lies between the two widgets; QSplitter never shows handle 0.
    m_splitter->handle(1)->setObjectName(QStringLiteral("barFG"));
    m_splitter->setSizes({pixels(PanelDesignTwips), 1000});
    setCentralWidget(m_splitter);

    buildMenus();
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Opens maximised; the screen's size serves where no window manager maximises.
    if (const QScreen* screen = this->screen())
        resize(screen->availableGeometry().size());
    setWindowState(Qt::WindowMaximized);
}

MDIMain::~MDIMain() = default;

void MDIMain::buildPanel() {
    m_panReportList = new QWidget;
    m_panReportList->setObjectName(QStringLiteral("panReportList"));
    m_panReportList->setMinimumWidth(pixels(PanelMinTwips));
    // The minimum width is rounded up through pixels(), while this maximum uses plain integer
    // division, which drops any part pixel.
    m_panReportList->setMaximumWidth(PanelMaxTwips / TwipsPerPixel);

    // A toolbar that wraps: its buttons go on in a second row when the panel is too narrow for them,
    // so the captions "执行报表", "展开" and "收缩" stay under their pictures at every panel width.
    m_tblReportHead = new QWidget(m_panReportList);
    m_tblReportHead->setObjectName(QStringLiteral("tblReportHead"));
    auto* buttonRows = new FlowLayout(m_tblReportHead, 0);
    // Each button is defined by a key, an optional caption and an icon; a null caption makes an
    // icon-only button.
    const struct {
        const char* key;
        const char16_t* text;
        QStyle::StandardPixmap icon;
    } buttons[] = {{"EXEC", u"执行报表", QStyle::SP_MediaPlay},
                   {"ADD", u"展开", QStyle::SP_ArrowDown},
                   {"MINUS", u"收缩", QStyle::SP_ArrowUp},
                   {"REFREASH", nullptr, QStyle::SP_BrowserReload},
                   {"EXITSYS", nullptr, QStyle::SP_DialogCloseButton}};
    for (const auto& button : buttons) {
        const QString key = QString::fromLatin1(button.key);
        auto* action =
            new QAction(style()->standardIcon(button.icon),
                        button.text ? QString::fromUtf16(button.text) : QString(), m_tblReportHead);
        // The key serves as the action's object name and data; the button is named "btn" plus the
        // key, for example btnEXEC.
        action->setObjectName(key);
        action->setData(key);
        m_tblReportHead->addAction(action);
        // The key is captured by value, so each action passes its own key to the dispatcher.
        connect(action, &QAction::triggered, this, [this, key] { tblReportHead_ButtonClick(key); });
        auto* tool = new QToolButton(m_tblReportHead);
        tool->setObjectName(QStringLiteral("btn") + key);
        // As its default action, the action gives the button its icon and caption, and a click
        // triggers it.
        tool->setDefaultAction(action);
        tool->setAutoRaise(true);
        tool->setIconSize(QSize(16, 16));
        tool->setToolButtonStyle(button.text ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        tool->setMinimumHeight(40);
        buttonRows->addWidget(tool);
    }

    m_trvReport = new QTreeWidget(m_panReportList);
    m_trvReport->setObjectName(QStringLiteral("trvReport"));
    m_trvReport->setHeaderHidden(true);
    m_trvReport->setColumnCount(1);
    m_trvReport->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click on a group both expands it and reaches the event filter, where OpenReportNode
    // ignores top-level nodes.
    m_trvReport->setExpandsOnDoubleClick(true);
    m_trvReport->setItemDelegate(new ElidedItemTips(m_trvReport)); // a long type name whole in its tip
    // A double-click anywhere on the tree runs the dispatcher on the selected node, so a double-click
    // beside the entries with nothing selected asks for one.
    m_trvReport->viewport()->installEventFilter(this);

    // The toolbar 100 twips in from the top left, the tree right below it down to the bottom.
    auto* layout = new QVBoxLayout(m_panReportList);
    // The margins are given in twips and converted here; there is no bottom margin, so the tree
    // reaches the panel's bottom edge.
    layout->setContentsMargins(pixels(100), pixels(100), pixels(20), 0);
    layout->setSpacing(0);
    layout->addWidget(m_tblReportHead);
    layout->addWidget(m_trvReport, 1);
}

QAction* MDIMain::addItem(QMenu* menu, const QString& name, const QString& caption) {
    // The object name lets menuAction find the item later by name.
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QAction* MDIMain::addSeparator(QMenu* menu, const QString& name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(name);
    return action;
}

void MDIMain::buildMenus() {
    QMenuBar* bar = menuBar();

    // The separators are named as well, so every entry of a menu can be found by name.
    QMenu* parm = bar->addMenu(QStringLiteral("操作"));
    parm->menuAction()->setObjectName(QStringLiteral("mnu_parm"));
    connect(addItem(parm, QStringLiteral("mnu_parm_user"), QStringLiteral("注销用户")), &QAction::triggered,
            this, &MDIMain::mnu_parm_user_Click);
    addSeparator(parm, QStringLiteral("mnu_system_ll"));
    connect(addItem(parm, QStringLiteral("mnu_parm_con"), QStringLiteral("修改密码")), &QAction::triggered,
            this, &MDIMain::mnu_parm_con_Click);
    addSeparator(parm, QStringLiteral("mnu_system_l"));
    connect(addItem(parm, QStringLiteral("mnu_parm_bak"), QStringLiteral("备份数据")), &QAction::triggered,
            this, &MDIMain::mnu_parm_bak_Click);
    addSeparator(parm, QStringLiteral("mnu_system_lll"));
    connect(addItem(parm, QStringLiteral("mnu_system_exit"), QStringLiteral("退出系统")), &QAction::triggered,
            this, &MDIMain::mnu_system_exit_Click);

    QMenu* report = bar->addMenu(QStringLiteral("菜单"));
    report->menuAction()->setObjectName(QStringLiteral("mnu_report"));
    QAction* list = addItem(report, QStringLiteral("mnu_report_List"), QStringLiteral("菜单目录"));
    list->setCheckable(true);
    // The item is checked before the connection exists, so no signal fires here and the panel
    // stays visible as it was built.
    list->setChecked(true);
    // A click turns the check mark; the panel follows it.
    connect(list, &QAction::toggled, this, [this](bool checked) { m_panReportList->setVisible(checked); });
    QAction* clear = addItem(report, QStringLiteral("menu_clear_tempfile"), QStringLiteral("删除临时文件"));
    // The item is hidden from the menu, but shutDown still runs its slot.
    clear->setVisible(false);
    connect(clear, &QAction::triggered, this, &MDIMain::menu_clear_tempfile_Click);

    QMenu* sync = bar->addMenu(QStringLiteral("辅助"));
    sync->menuAction()->setObjectName(QStringLiteral("mnu_Sync"));
    addItem(sync, QStringLiteral("mnu_Sync_DownLoad"), QStringLiteral("数据下载"));
    addSeparator(sync, QStringLiteral("mnu_Sync_bar1"));
    addItem(sync, QStringLiteral("mnu_Sync_UpLoad"), QStringLiteral("数据上传"));
    addSeparator(sync, QStringLiteral("mnu_Sync_bar2"));
    addItem(sync, QStringLiteral("mnu_Sync_structure"), QStringLiteral("同步数据结构"));
    addSeparator(sync, QStringLiteral("mnu_Sync_bar3"));
    addItem(sync, QStringLiteral("mnu_Sync_Log"), QStringLiteral("数据同步日志"));
    sync->menuAction()->setVisible(false);

    m_windowsMenu = bar->addMenu(QStringLiteral("窗口"));
    m_windowsMenu->menuAction()->setObjectName(QStringLiteral("mnu_Windows"));
    // Arrange codes: 1 for horizontal tiling, 2 for vertical tiling, 0 for cascade, 3 for lining
    // up minimised windows.
    connect(addItem(m_windowsMenu, QStringLiteral("mnu_Windows_LayH"), QStringLiteral("水平平铺")),
            &QAction::triggered, this, [this] { Arrange(1); });
    connect(addItem(m_windowsMenu, QStringLiteral("mnu_Windows_LayV"), QStringLiteral("垂直平铺")),
            &QAction::triggered, this, [this] { Arrange(2); });
    connect(addItem(m_windowsMenu, QStringLiteral("mnu_Windows_LayC"), QStringLiteral("层叠")),
            &QAction::triggered, this, [this] { Arrange(0); });
    connect(addItem(m_windowsMenu, QStringLiteral("mnu_Windows_LayA"), QStringLiteral("排列图标")),
            &QAction::triggered, this, [this] { Arrange(3); });
    addSeparator(m_windowsMenu, QStringLiteral("mnu_Windows_bar1"));
    connect(addItem(m_windowsMenu, QStringLiteral("mnu_Windows_CloseAll"), QStringLiteral("全部关闭")),
            &QAction::triggered, this, &MDIMain::mnu_Windows_CloseAll_Click);
    // The list of windows is built again each time the menu opens, so it always shows the children
    // as they are at that moment.
    connect(m_windowsMenu, &QMenu::aboutToShow, this, &MDIMain::fillWindowList);

    QMenu* help = bar->addMenu(QStringLiteral("帮助"));
    help->menuAction()->setObjectName(QStringLiteral("mnu_Help"));
    connect(addItem(help, QStringLiteral("mnu_About"), QStringLiteral("关于")), &QAction::triggered, this,
            &MDIMain::mnu_About_Click);

    // This action is placed on the menu bar itself, with no menu under it, so a click on it runs
    // its slot at once.
    QAction* question = bar->addAction(QStringLiteral("意见反馈"));
    question->setObjectName(QStringLiteral("mnu_question"));
    connect(question, &QAction::triggered, this, &MDIMain::mnu_question_Click);
}

QAction* MDIMain::menuAction(const QString& name) const {
    // findChildren searches recursively, so actions owned by the menus under the bar are found
    // too; when two actions share a name, the first found is returned.
    const QList<QAction*> actions = menuBar()->findChildren<QAction*>(name);
    return actions.isEmpty() ? nullptr : actions.first();
}

// The open child windows at the end of "窗口", the active one checked.
void MDIMain::fillWindowList() {
    for (QAction* action : std::as_const(m_windowListActions)) {
        m_windowsMenu->removeAction(action);
        // The old entries are removed now and deleted later, after the event being handled
        // returns.
        action->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> children = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (children.isEmpty())
        return;
    m_windowListActions << m_windowsMenu->addSeparator();
    int number = 0;
    for (QMdiSubWindow* child : children) {
        // Only visible children are numbered: with three children where the second is hidden, the
        // entries are &1 and &2.
        if (child->isHidden())
            continue;
        ++number;
        QString caption = captionOf(child);
        // An & in a caption is doubled so it shows as it is; "A&B" would otherwise make B a
        // mnemonic, and the number keeps its own leading & as the entry's mnemonic.
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* action = m_windowsMenu->addAction(QStringLiteral("&%1 %2").arg(number).arg(caption));
        action->setObjectName(QStringLiteral("mnu_Windows_List"));
        action->setCheckable(true);
        action->setChecked(child == m_mdiArea->activeSubWindow());
        // If the child is closed while the menu still holds the entry, the guarded pointer becomes
        // null and a click does nothing.
        QPointer<QMdiSubWindow> target = child;
        connect(action, &QAction::triggered, this, [this, target] {
            if (target) {
                // A minimised child is restored before it is activated, so it comes back at its
                // normal size.
                if (target->isMinimized())
                    target->showNormal();
                m_mdiArea->setActiveSubWindow(target);
            }
        });
        m_windowListActions << action;
    }
}

void MDIMain::showChild(QWidget* window) {
    if (!window)
        return;
    // The state is read before addSubWindow wraps the window, so a window made maximised opens
    // maximised in the area.
    const bool maximized = window->windowState() & Qt::WindowMaximized;
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(window);
    // Closing the frame deletes it together with the window inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (maximized)
        sub->showMaximized();
    else
        sub->show();
    m_mdiArea->setActiveSubWindow(sub);
}

void MDIMain::OpenReportNode() {
    // The tree allows one selected item, so only the first item counts.
    const QList<QTreeWidgetItem*> selected = m_trvReport->selectedItems();
    if (selected.isEmpty()) {
        Messages::show(QStringLiteral("请选择一菜单项。"), MsgIcon::Information, MsgButtons::OK, SystemTitle);
        return;
    }
    // A top-level group opens nothing.
    if (!selected.first()->parent())
        return;
    OpenReportNode(selected.first()->text(0));
}

void MDIMain::OpenReportNode(const QString& nodeText) {
    // Without gApp, nothing is allowed. Otherwise the node's report right is enough, as is an
    // operator name that, lowercased, equals the single fixed name in the test.
    const bool allowed = gApp && (gApp->HaveReportRight(nodeText) ||
                                  gApp->OperatorName().toLower() == QStringLiteral("veziz"));
    if (!allowed) {
        Messages::show(QStringLiteral("你没有该菜单项的执行权限！"), MsgIcon::Information, MsgButtons::OK,
                       SystemTitle);
        return;
    }
    // An open, visible window of that caption comes forward, the last opened first.
    const QList<QMdiSubWindow*> children = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    // The search walks from the newest to the oldest child, so of several matches the last one
    // created comes forward.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        QMdiSubWindow* child = children[i];
        if (!child->isHidden() && captionOf(child) == nodeText) {
            m_mdiArea->setActiveSubWindow(child);
            if (child->widget())
                child->widget()->setFocus();
            return;
        }
    }
    const NodeWindowConfig config = NodeCatalogue::configFor(nodeText);
    // Report nodes get top-level windows and every other kind gets a list window; a report window
    // lies outside the MDI area, so the caption search above never finds one.
    if (config.kind == NodeWindowConfig::Kind::Report)
        openReportWindow(config);
    else
        openListWindow(config.formName, config.list);
}

void MDIMain::openListWindow(const QString& formName, const ListWindowParams& params) {
    QWidget* window = FormFactory::create(formName);
    // The factory may return null or a widget that is not a list window; either way, whatever it
    // made is deleted and the form is named as not installed.
    auto* list = dynamic_cast<IListWindow*>(window);
    if (!list) {
        delete window;
        reportMissing(formName);
        return;
    }
    // The caption and the parameters are set before showChild, so the window already has them when
    // it is first shown.
    window->setWindowTitle(params.caption);
    list->setListParams(params);
    showChild(window);
}

void MDIMain::openReportWindow(const NodeWindowConfig& config) {
    QWidget* window = FormFactory::create(config.formName);
    auto* report = dynamic_cast<IReportWindow*>(window);
    if (!report) {
        delete window;
        reportMissing(config.formName);
        return;
    }
    const ReportNodeParams& p = config.report;
    // Every parameter is set before the window is shown.
    report->setReportType(p.ReportType);
    report->setCrossTableType(p.CrossTableType);
    report->setXAxisTitle(p.XAxisTitle);
    report->setXAxisField(p.XAxisField);
    report->setYAxisTitle(p.YAxisTitle);
    report->setYAxisField(p.YAxisField);
    report->setZAxisTitle(p.ZAxisTitle);
    report->setZAxisField(p.ZAxisField);
    report->setCalcFields(p.CalcFields);
    report->setConditionForm(p.ConditionForm);
    report->setReportTitle(p.Title);
    // Modeless, without owner; it goes when it is closed.
    window->setParent(nullptr, window->windowFlags() | Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void MDIMain::tblReportHead_ButtonClick(const QString& key) {
    if (key == QStringLiteral("EXEC"))
        OpenReportNode();
    else if (key == QStringLiteral("ADD"))
        m_trvReport->expandAll();
    else if (key == QStringLiteral("MINUS"))
        m_trvReport->collapseAll();
    else if (key == QStringLiteral("EXITSYS"))
        mnu_system_exit_Click();
    else if (key == QStringLiteral("REFREASH")) {
        // Without gApp, the refresh does nothing.
        if (gApp)
            ApplicationShell::ReloadReportList(*gApp, *m_trvReport);
    }
}

void MDIMain::mnu_parm_user_Click() {
    // The previous operator's windows are closed before the login dialog appears.
    CloseAllChildForms();
    if (!gApp)
        return;
    // The previous operator's tree and rights never stay for the new one: a tree that cannot be read
    // for the new operator is emptied, with the failure shown, and the window stays usable.
    if (!ApplicationShell::UserLogin(*gApp) || !ApplicationShell::ReloadReportList(*gApp, *m_trvReport)) {
        ApplicationShell::ClearReportLise(*m_trvReport);
        gApp->ClearRights();
    }
    // The status bar is set up again whether or not the login succeeded.
    ApplicationShell::InitStatusBar(*gApp, *statusBar());
}

void MDIMain::openDialog(const QString& formName) {
    QWidget* window = FormFactory::create(formName);
    // A form that is not a QDialog is deleted and named as not installed.
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!dialog) {
        delete window;
        reportMissing(formName);
        return;
    }
    // The dialog may unload itself when it closes.
    QPointer<QDialog> shown = dialog;
    ModalRunner::run(*dialog);
    // If the dialog deleted itself, the guarded pointer is null and this delete does nothing;
    // otherwise the dialog is deleted here.
    delete shown.data();
}

void MDIMain::mnu_parm_con_Click() {
    openDialog(QStringLiteral("frmAdd_UserPwd"));
}

void MDIMain::mnu_parm_bak_Click() {
    openDialog(QStringLiteral("frmBackData"));
}

void MDIMain::mnu_report_List_Click() {
    QAction* item = menuAction(QStringLiteral("mnu_report_List"));
    // Flipping the check emits toggled, and the connection made in buildMenus then shows or hides
    // the panel.
    item->setChecked(!item->isChecked());
}

void MDIMain::menu_clear_tempfile_Click() {
    // A clean-up that could not run says why (information icon, the default title).
    EmptyTempFolder();
}

void MDIMain::Arrange(int arrangement) {
    QList<QMdiSubWindow*> shown;
    QList<QMdiSubWindow*> icons;
    // Visible children are split, in stacking order, into normal windows to tile and minimised
    // ones to line up.
    for (QMdiSubWindow* child : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (child->isHidden())
            continue;
        (child->isMinimized() ? icons : shown) << child;
    }
    const QRect area = m_mdiArea->viewport()->rect();
    switch (arrangement) {
    case 0:
        m_mdiArea->cascadeSubWindows();
        return;
    case 1:   // one above the other, each the whole width
    case 2: { // side by side, each the whole height
        const qsizetype count = shown.size();
        if (count == 0)
            return;
        for (qsizetype i = 0; i < count; ++i) {
            QMdiSubWindow* child = shown[i];
            // A maximised child is restored first, so the geometry set next applies to it as a
            // normal window.
            if (child->isMaximized())
                child->showNormal();
            if (arrangement == 1) {
                // The integer division spreads any remainder over the rows: for a height of 100
                // and three windows, the rows are 0–33, 33–66 and 66–100.
                const int top = int(area.height() * i / count);
                const int bottom = int(area.height() * (i + 1) / count);
                child->setGeometry(0, top, area.width(), bottom - top);
            } else {
                const int left = int(area.width() * i / count);
                const int right = int(area.width() * (i + 1) / count);
                child->setGeometry(left, 0, right - left, area.height());
            }
        }
        return;
    }
    case 3: { // the minimised windows in a row along the bottom
        // The icons go left to right in one row, each resting on the bottom edge at its own
        // height; the row does not wrap.
        int left = 0;
        for (QMdiSubWindow* child : icons) {
            child->move(left, area.height() - child->height());
            left += child->width();
        }
        return;
    }
    default:
        return;
    }
}

void MDIMain::mnu_Windows_CloseAll_Click() {
    CloseAllChildForms();
}

void MDIMain::mnu_About_Click() {
    if (gApp)
        ApplicationShell::HospAbout();
}

void MDIMain::mnu_question_Click() {
    // The feedback dialog is made once, on first use, and kept by the window, so it is reused by
    // later clicks.
    if (!m_bbs)
        m_bbs = std::make_unique<frmBBS>();
    ModalRunner::run(*m_bbs);
}

// Exit and unload both empty the temporary folder and close the child windows, once.
void MDIMain::shutDown() {
    // A second call returns at once, so the temporary folder is emptied and the children are
    // closed only once.
    if (m_shutDown)
        return;
    m_shutDown = true;
    menu_clear_tempfile_Click();
    CloseAllChildForms();
}

void MDIMain::mnu_system_exit_Click() {
    // close() then reaches closeEvent, whose shutDown call returns at once thanks to the flag.
    shutDown();
    close();
    QCoreApplication::quit();
}

bool MDIMain::eventFilter(QObject* watched, QEvent* event) {
    // Sub-windows are children of the viewport, so ChildPolished arrives here once for each new
    // child frame.
    if (watched == m_mdiArea->viewport() && event->type() == QEvent::ChildPolished)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
            closeWithCtrlF4AndCtrlW(sub);
    // m_trvReport is checked because the MDI viewport filter is installed before buildPanel
    // creates the tree. The event is passed on, not consumed, so the tree still handles the
    // double-click itself.
    if (m_trvReport && watched == m_trvReport->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        OpenReportNode();
    return QMainWindow::eventFilter(watched, event);
}

void MDIMain::closeEvent(QCloseEvent* event) {
    shutDown();
    // The close is always accepted; shutDown has already closed the children and emptied the
    // temporary folder.
    event->accept();
    QCoreApplication::quit();
}

// The pointer starts null, and RebuildNavigationTree does nothing until both it and gApp are set.
MDIMain* gMDIMain = nullptr;

void RebuildNavigationTree() {
    if (gApp && gMDIMain)
        ApplicationShell::ReloadReportList(*gApp, *gMDIMain->trvReport());
}

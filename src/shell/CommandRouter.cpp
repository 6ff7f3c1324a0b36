#include "shell/CommandRouter.h"

#include "core/ChangePasswordDialog.h"
#include "core/ChildWindow.h"
#include "core/ConnectionDialog.h"
#include "core/WindowRegisters.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "shell/AboutDialog.h"
#include "shell/MainWindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <optional>

namespace k7::shell {

const std::vector<Route>& Routes()
{
    using W = Way;
    static const std::vector<Route> routes = {
        {"menuMaster", "mnuCompany", W::Generic, "Company"},
        {"menuMaster", "mnuDept", W::Generic, "Dept"},
        {"menuMaster", "mnuClient", W::Generic, "Client"},
        {"menuMaster", "mnuProduct", W::Generic, "Product"},
        {"menuMaster", "mnuMaterial", W::Generic, "Material"},
        {"menuMaster", "mnuMarket", W::Generic, "Market"},
        {"menuMaster", "mnuMedia", W::Generic, "Media"},
        {"menuMaster", "mnuVendor", W::Generic, "Vendor"},

        {"menuSource", "mnuTime", W::List, "frm0201"},
        {"menuSource", "mnuSource", W::List, "frm0203"},
        {"menuSource", "mnuTimeAdd", W::List, "frm0204"},
        {"menuSource", "mnuTimeMaintenance", W::List, "frm0205"},
        {"menuSource", "mnuRatecard", W::Generic, "Ratecard"},
        {"menuSource", "mnuPackage", W::Generic, "Package"},
        {"menuSource", "mnuTimeActive", W::List, "frm0208"},
        {"menuSource", "mnuTimeUse", W::List, "frm0209"},
        {"menuSource", "mnuAdList", W::List, "frm0210"},
        {"menuSource", "mnuAdListQuery", W::List, "frm0211"},
        {"menuSource", "mnuAdPos", W::List, "frm0212"},
        {"menuSource", "mnuAdPosQuery", W::List, "frm0213"},

        {"menuCRM", "mnuCRM", W::List, "frm0301"},
        {"menuCRM", "mnuClientProctect", W::List, "frm0309"},
        {"menuCRM", "mnuClientBelong", W::List, "frm0310"},
        {"menuCRM", "mnuClientConflict", W::List, "frm0311"},
        {"menuCRM", "mnuClientChance", W::List, "frm0308"},
        {"menuCRM", "mnuClientAnalysis", W::List, "frm0302"},
        {"menuCRM", "mnuClientContactAnalysis", W::List, "frm0304"},
        {"menuCRM", "mnuSendMail", W::List, "frm0306"},
        {"menuCRM", "mnuCaption", W::List, "frm0307"},

        {"menuSMS", "mnuVendor", W::List, "frm0401"},
        {"menuSMS", "mnuVendorCheck", W::List, "frm0408"},
        {"menuSMS", "mnuVendorConflict", W::List, "frm0409"},
        {"menuSMS", "mnuVendorAnalysis", W::List, "frm0402"},
        {"menuSMS", "mnuVendorContactAnalysis", W::List, "frm0404"},
        {"menuSMS", "mnuVendorMail", W::List, "frm0406"},
        {"menuSMS", "mnuVendorCaption", W::List, "frm0407"},

        {"menuImplement", "mnuTimeOrder", W::List, "frm0501"},
        {"menuImplement", "mnuOrder", W::List, "frm0502"},
        {"menuImplement", "mnuTimeAudit", W::List, "frm0506"},
        {"menuImplement", "mnuMediaOrder", W::List, "frm0503"},
        {"menuImplement", "mnuMonitor", W::List, "frm0504"},
        {"menuImplement", "mnuOrderConflict", W::List, "frm0505"},

        {"menuFinance", "mnuClientAccount", W::List, "frmClientAccount"},
        {"menuFinance", "mnuReceiveQuery", W::List, "frm0602"},
        {"menuFinance", "mnuAlter", W::List, "frm0603"},
        {"menuFinance", "mnuBadAccount", W::List, "frm0604"},
        {"menuFinance", "mnuClientInvoice", W::List, "frm0611"},
        {"menuFinance", "mnuReceive", W::List, "frm0605"},
        {"menuFinance", "mnuReceiveAnalysis1", W::Generic, "ReceiveAnalysis1"},
        {"menuFinance", "mnuReceiveAnalysis", W::List, "frm0607"},
        {"menuFinance", "mnuPayQuery", W::List, "frm0608"},
        {"menuFinance", "mnuPayAlter", W::Generic, "PayAlter"},
        {"menuFinance", "mnuVendorApply", W::List, "frm0612"},
        {"menuFinance", "mnuPay", W::List, "frm0613"},
        {"menuFinance", "mnuPayAnalysis", W::List, "frm0610"},
        {"menuFinance", "mnuPayAnalysis1", W::Generic, "PayAnalysis1"},

        {"menuAnalysis", "mnuGoalUser", W::Generic, "GoalUser"},
        {"menuAnalysis", "mnuGoalDept", W::Generic, "GoalDept"},
        {"menuAnalysis", "mnuGoalCompany", W::Generic, "GoalCompany"},
        {"menuAnalysis", "mnuReachUser", W::List, "frm0704"},
        {"menuAnalysis", "mnuReachDept", W::List, "frm0705"},
        {"menuAnalysis", "mnuReachCompany", W::List, "frm0706"},
        {"menuAnalysis", "mnuSalesDay", W::List, "frm0707"},
        {"menuAnalysis", "mnuSalesWeek", W::List, "frm0708"},
        {"menuAnalysis", "mnuSalesMonth", W::List, "frm0709"},
        {"menuAnalysis", "mnuSalesPackageMonth", W::List, "frm0712"},
        {"menuAnalysis", "mnuSalesPakcageTime", W::List, "frm0713"},
        {"menuAnalysis", "mnuSalesProjectAnalysis", W::List, "frm0714"},
        {"menuAnalysis", "mnuSalesCompanyAnalysis", W::List, "frm0715"},
        {"menuAnalysis", "mnuSalesBandAnalysis", W::List, "frm0717"},
        {"menuAnalysis", "mnuSalesPerformanceAnylysis", W::List, "frm0718"},
        {"menuAnalysis", "mnuSalesDetailAnalysis", W::List, "frm0719"},

        {"menuSystem", "mnuDatabase", W::Modal, "frmConnection"},
        {"menuSystem", "mnuSystem", W::Modal, "frmSystem"},
        {"menuSystem", "mnuSummary1", W::List, "frm0804"},
        {"menuSystem", "mnuSummary", W::List, "frm0803"},
        {"menuSystem", "mnuFlow", W::Modal, "frmFlow"},
        {"menuSystem", "mnuGroup", W::Generic, "Group"},
        {"menuSystem", "mnuUser", W::Generic, "User"},
        {"menuSystem", "mnuNews", W::Generic, "News"},
        {"menuSystem", "mnuChangePassword", W::Modal, "frmChangePW"},
        {"menuSystem", "mnuLogin", W::Action, "Login"},

        {"menuAssistant", "mnuMessage", W::None, ""},
        {"menuAssistant", "mnuCalendar", W::None, ""},
        {"menuAssistant", "mnuLog", W::Action, "Log"},
        {"menuAssistant", "mnuCalculator", W::Action, "Calculator"},

        {"menuHelp", "mnuHelp", W::Action, "Help"},
        {"menuHelp", "mnuAbout", W::Modal, "frmAbout"},

        {"menuWindows", "mnuCascade", W::Action, "Cascade"},
        {"menuWindows", "mnuTileHorizontal", W::Action, "TileHorizontal"},
        {"menuWindows", "mnuTileVertical", W::Action, "TileVertical"},
        {"menuWindows", "mnuArrangeIcons", W::Action, "ArrangeIcons"},

        {"ToolBar", "mnuNew", W::Action, "Key"},
        {"ToolBar", "mnuEdit", W::Action, "Key"},
        {"ToolBar", "mnuDelete", W::Action, "Key"},
        {"ToolBar", "mnuSave", W::Action, "Key"},
        {"ToolBar", "mnuFilter", W::Action, "Key"},
        {"ToolBar", "mnuFind", W::Action, "Key"},
        {"ToolBar", "mnuLock", W::Action, "Key"},
        {"ToolBar", "mnuUnlock", W::Action, "Key"},
        {"ToolBar", "mnuForward", W::Action, "Key"},
        {"ToolBar", "mnuBack", W::Action, "Key"},
        {"ToolBar", "mnuRefresh", W::Action, "Key"},
        {"ToolBar", "mnuPrint", W::Action, "Key"},
        {"ToolBar", "mnuLog", W::Action, "Log"},
        {"ToolBar", "mnuMessage", W::List, "frmMessage"},
        {"ToolBar", "mnuNavig", W::List, "frmView"},
        {"ToolBar", "mnuClose", W::Action, "Close"},

        {"StatusBar", "mnuUserName", W::Modal, "frmUserSetting"},
    };
    return routes;
}

const Route* FindRoute(const QString& band, const QString& tool)
{
    for (const Route& r : Routes())
        if (band == QLatin1String(r.band) && tool == QLatin1String(r.tool))
            return &r;
    return nullptr;
}

CommandRouter::CommandRouter(MainWindow* main)
    : QObject(main)
    , m_main(main)
{
    setObjectName(QStringLiteral("CommandRouter"));
    m_factories.insert(QStringLiteral("frmConnection"), [](QWidget* p) { return new core::ConnectionDialog(p); });
    m_factories.insert(QStringLiteral("frmChangePW"), [](QWidget* p) { return new core::ChangePasswordDialog(p); });
    m_factories.insert(QStringLiteral("frmAbout"), [](QWidget* p) { return new AboutDialog(p); });

    m_actions.insert(QStringLiteral("Login"), [this] { m_main->relogin(); });
    m_actions.insert(QStringLiteral("Calculator"), [this] { startCalculator(); });
    m_actions.insert(QStringLiteral("Help"), [this] {
        ui::information(m_main, m_main->windowTitle(), QStringLiteral("不能显示帮助!\n请咨询系统供应商!"));
    });
    for (const char* how : {"Cascade", "TileHorizontal", "TileVertical", "ArrangeIcons"}) {
        const QString h = QLatin1String(how);
        m_actions.insert(h, [this, h] { arrange(h); });
    }
    updateAvailability();
}

void CommandRouter::setWindow(const QString& name, Factory make)
{
    m_factories.insert(name, std::move(make));
    updateAvailability();
}

void CommandRouter::setOpener(const QString& name, std::function<void()> open)
{
    m_openers.insert(name, std::move(open));
    updateAvailability();
}

QWidget* CommandRouter::openWindow(const QString& name) const { return m_lists.value(name); }

bool CommandRouter::isAvailable(const Route& route) const
{
    const QString target = QLatin1String(route.target);
    switch (route.way) {
    case Way::List:
    case Way::Modal:
        return hasWindow(target);
    case Way::Generic:
        return static_cast<bool>(core::windowFactories().templateWindow);
    case Way::Action:
        if (target == QLatin1String("Key") || target == QLatin1String("Close"))
            return true;
        // Without a child window the log command opens the log viewer.
        if (target == QLatin1String("Log"))
            return hasWindow(QStringLiteral("frmViewLog"));
        return m_actions.contains(target);
    case Way::None:
        return false;
    }
    return false;
}

void CommandRouter::updateAvailability()
{
    CommandBar* bar = m_main->commandBar();
    for (const Route& r : Routes()) {
        if (r.way == Way::Action && qstrcmp(r.target, "Key") == 0)
            continue;  // the toolbar state decides
        if (Tool* t = bar->tool(QLatin1String(r.band), QLatin1String(r.tool)))
            t->setEnabled(isAvailable(r));
    }
}

void CommandRouter::dispatch(Tool* tool)
{
    Session::current().strRights = tool->tag().isEmpty() ? QStringLiteral("0000") : tool->tag();
    const Route* route = FindRoute(tool->category(), tool->name());
    if (!route || !isAvailable(*route))
        return;
    run(*route);
}

void CommandRouter::run(const Route& route)
{
    const QString band = QLatin1String(route.band);
    const QString target = QLatin1String(route.target);
    std::optional<ui::BusyCursor> busy;
    if (band == QLatin1String("menuMaster") || band == QLatin1String("menuFinance"))
        busy.emplace();
    if (band == QLatin1String("ToolBar")) {
        toolbarCommand(QLatin1String(route.tool));
        return;
    }
    switch (route.way) {
    case Way::List:
        openList(target);
        break;
    case Way::Modal:
        openModal(target);
        break;
    case Way::Generic:
        core::OpenTemplateWindow(target);
        break;
    case Way::Action:
        if (target == QLatin1String("Log")) {
            toolbarCommand(QStringLiteral("mnuLog"));
        } else if (auto it = m_actions.constFind(target); it != m_actions.constEnd()) {
            (*it)();
        }
        break;
    case Way::None:
        break;
    }
}

QWidget* CommandRouter::openList(const QString& name)
{
    if (const auto opener = m_openers.value(name)) {
        opener();
        return nullptr;
    }
    if (QWidget* open = m_lists.value(name)) {
        core::BringChildToFront(open);
        return open;
    }
    const auto make = m_factories.value(name);
    if (!make)
        return nullptr;
    QWidget* w = make(m_main);
    if (!w)
        return nullptr;
    m_lists.insert(name, w);
    core::ShowChildWindow(w);
    return w;
}

void CommandRouter::openModal(const QString& name)
{
    if (const auto opener = m_openers.value(name)) {
        opener();
        return;
    }
    const auto make = m_factories.value(name);
    if (!make)
        return;
    std::unique_ptr<QWidget> w(make(m_main));
    if (auto* dlg = qobject_cast<QDialog*>(w.get()))
        dlg->exec();
}

void CommandRouter::openHomePage()
{
    if (hasWindow(QStringLiteral("frmView")))
        openList(QStringLiteral("frmView"));
}

void CommandRouter::toolbarCommand(const QString& tool)
{
    QMdiSubWindow* frame = m_main->mdiArea()->activeSubWindow();
    QWidget* child = frame ? frame->widget() : nullptr;
    const bool usable = child && child->isEnabled();
    if (usable)
        child->setFocus();

    if (tool == QLatin1String("mnuClose")) {
        if (frame) {
            frame->close();
        } else if (ui::question(m_main, m_main->windowTitle(), QStringLiteral("您确定要离开系统吗?"), ui::Buttons::YesNo,
                                ui::Answer::Yes)
                   == ui::Answer::Yes) {
            m_main->close();
        }
        return;
    }
    if (tool == QLatin1String("mnuMessage")) {
        openList(QStringLiteral("frmMessage"));
        return;
    }
    if (tool == QLatin1String("mnuNavig")) {
        if (QWidget* home = openList(QStringLiteral("frmView"))) {
            if (auto* f = qobject_cast<QMdiSubWindow*>(home->parentWidget()))
                f->show();
            core::BringChildToFront(home);
        }
        return;
    }
    if (tool == QLatin1String("mnuLog") && !frame) {
        openModal(QStringLiteral("frmViewLog"));
        return;
    }
    const core::ToolbarKeyDef* key = core::FindToolbarTool(tool);
    if (!key || !usable)
        return;
    // The same key event the user would type: the window's own handling decides.
    QKeyEvent press(QEvent::KeyPress, key->qtKey, key->modifiers);
    QCoreApplication::sendEvent(child, &press);
    QKeyEvent release(QEvent::KeyRelease, key->qtKey, key->modifiers);
    QCoreApplication::sendEvent(child, &release);
}

void CommandRouter::arrange(const QString& how)
{
    QMdiArea* area = m_main->mdiArea();
    // The home page takes no part in the arrangement.
    if (QWidget* home = m_lists.value(QStringLiteral("frmView")))
        if (auto* f = qobject_cast<QMdiSubWindow*>(home->parentWidget()))
            f->hide();
    if (how == QLatin1String("Cascade")) {
        area->cascadeSubWindows();
    } else if (how == QLatin1String("ArrangeIcons")) {
        // Minimised windows in a row along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder)) {
            if (!w->isMinimized() || !w->isVisible())
                continue;
            w->move(x, area->viewport()->height() - w->height());
            x += w->width();
        }
    } else {
        // Tiling in rows (horizontally) or in columns (vertically).
        const auto windows = area->subWindowList(QMdiArea::CreationOrder);
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* w : windows)
            if (w->isVisible() && !w->isMinimized())
                shown << w;
        if (shown.isEmpty())
            return;
        const QRect r = area->viewport()->rect();
        const bool rows = how == QLatin1String("TileHorizontal");
        const int n = static_cast<int>(shown.size());
        for (int i = 0; i < n; ++i) {
            shown[i]->showNormal();
            if (rows)
                shown[i]->setGeometry(0, r.height() * i / n, r.width(), r.height() * (i + 1) / n - r.height() * i / n);
            else
                shown[i]->setGeometry(r.width() * i / n, 0, r.width() * (i + 1) / n - r.width() * i / n, r.height());
        }
    }
}

void CommandRouter::startCalculator()
{
    // The desktop's own calculator; none found or not started is ignored.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty()) {
            ui::desktop().startProgram(path, {});
            return;
        }
    }
}

} // namespace k7::shell

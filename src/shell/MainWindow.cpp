#include "shell/MainWindow.h"

#include "core/ChildWindow.h"
#include "core/DbHelpers.h"
#include "core/Hooks.h"
#include "core/LoginDialog.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "shell/CommandRouter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace k7::shell {

namespace {

const QString kTitle = QStringLiteral("K7 Velm");

QIcon themed(const char* name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}

struct Item {
    const char* name;
    const char* caption;
};
// A null name is a separator.
constexpr Item kSep{nullptr, nullptr};

const char* const kStyledButtons[] = {"mnuNew",    "mnuEdit",    "mnuDelete", "mnuSave",    "mnuFilter",  "mnuFind",
                                      "mnuLock",   "mnuUnlock",  "mnuForward", "mnuBack",   "mnuRefresh", "mnuPrint"};

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    ui::BusyCursor busy;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kTitle);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiMain"));
    setCentralWidget(m_mdi);
    m_bar = new CommandBar(this);
    m_bar->setObjectName(QStringLiteral("MenuBar"));
    m_bar->setWindowArea(m_mdi);
    buildLayout();

    core::mainFrame() = {this, m_bar, m_mdi};
    core::ChildWindow::trackActivation(m_mdi);

    m_router = new CommandRouter(this);
    connect(m_bar, &CommandBar::toolClicked, m_router, &CommandRouter::dispatch);

    signInDialog = [](QWidget* owner) {
        core::LoginDialog login(owner);
        // Closing it must not end the program while the main window is hidden.
        login.setAttribute(Qt::WA_QuitOnClose, false);
        login.exec();
    };
    endProgram = [] { QCoreApplication::quit(); };

    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    applyScreenHeight(screen ? screen->geometry().height() * 1440.0 / dpi : 0.0);
    if (Tool* about = m_bar->tool(QStringLiteral("menuHelp"), QStringLiteral("mnuAbout")))
        about->setCaption(QStringLiteral("关于 ") + kTitle + QStringLiteral("(&A)..."));
    core::ClearToolbar();
    resize(1100, 720);
}

MainWindow::~MainWindow()
{
    if (core::mainFrame().window == this)
        core::mainFrame() = {};
}

void MainWindow::buildLayout()
{
    CommandBar& bar = *m_bar;
    const QString main = QStringLiteral("menuMain");
    bar.addBand(main, BandKind::MenuBar, QStringLiteral("窗口菜单"));
    bar.addBand(QStringLiteral("menuMaster"), BandKind::Popup);
    bar.addBand(QStringLiteral("menuImplement"), BandKind::Popup);
    bar.addBand(QStringLiteral("menuAnalysis"), BandKind::Popup);
    bar.addBand(QStringLiteral("ToolBar"), BandKind::ToolBar, QStringLiteral("工具栏"));
    bar.addBand(QStringLiteral("menuWindows"), BandKind::Popup);
    bar.addBand(QStringLiteral("StatusBar"), BandKind::StatusBar, QStringLiteral("状态栏"));
    for (const char* b : {"menuAssistant", "menuHelp", "menuSystem", "menuFinance", "menuSource", "menuCRM", "menuSMS"})
        bar.addBand(QLatin1String(b), BandKind::Popup);

    const Item entries[] = {
        {"menuMaster", "基本资料(&M)"},   {"menuSource", "广告资源(&R)"}, {"menuCRM", "客户关系(&C)"},
        {"menuSMS", "供应管理(&V)"},      {"menuImplement", "运营管理(&I)"}, {"menuFinance", "财务管理(&F)"},
        {"menuAnalysis", "决策支持(&A)"}, {"menuAssistant", "辅助工具(&T)"}, {"menuSystem", "系统(&S)"},
        {"menuWindows", "窗口(&W)"},      {"menuHelp", "帮助(&H)"},
    };
    for (const Item& e : entries) {
        CommandBar::ToolSpec spec;
        spec.name = QLatin1String(e.name);
        spec.caption = QString::fromUtf8(e.caption);
        spec.subBand = spec.name;
        bar.addTool(main, spec);
    }

    auto popup = [&bar](const char* band, std::initializer_list<Item> items) {
        for (const Item& it : items) {
            CommandBar::ToolSpec spec;
            if (it.name) {
                spec.name = QLatin1String(it.name);
                spec.caption = QString::fromUtf8(it.caption);
                spec.category = QLatin1String(band);
            } else {
                spec.kind = ToolKind::Separator;
            }
            bar.addTool(QLatin1String(band), spec);
        }
    };
    popup("menuMaster", {{"mnuCompany", "公司信息"}, {"mnuDept", "部门信息"}, kSep, {"mnuClient", "客户信息"},
                         {"mnuProduct", "产品信息"}, {"mnuMaterial", "广告材料"}, kSep, {"mnuMarket", "市场管理"},
                         {"mnuMedia", "媒体管理"}, {"mnuVendor", "供应商管理"}});
    popup("menuSource", {{"mnuTime", "时段/版面管理"}, {"mnuSource", "广告资源管理"}, kSep,
                         {"mnuTimeAdd", "扩版资源管理"}, {"mnuTimeMaintenance", "时段/版面维护管理"}, kSep,
                         {"mnuRatecard", "广告刊例管理"}, {"mnuPackage", "广告套播管理"}, kSep,
                         {"mnuTimeActive", "可用资源查询"}, {"mnuTimeUse", "占用资源查询"}, kSep,
                         {"mnuAdList", "广告播出编排"}, {"mnuAdListQuery", "广告串联单查询"}, kSep,
                         {"mnuAdPos", "划版管理"}, {"mnuAdPosQuery", "见报业务明细查询"}});
    popup("menuCRM", {{"mnuCRM", "客户关系"}, {"mnuClientProctect", "客户审核"}, {"mnuClientBelong", "所属人员分配"},
                      {"mnuClientConflict", "客户冲突查询"}, {"mnuClientChance", "销售机会"}, kSep,
                      {"mnuClientAnalysis", "客户分类分析"}, {"mnuClientContactAnalysis", "客户跟进分析"}, kSep,
                      {"mnuSendMail", "邮件群发"}, {"mnuCaption", "信封标签打印"}});
    popup("menuSMS", {{"mnuVendor", "供应商关系"}, {"mnuVendorCheck", "供应商审核"},
                      {"mnuVendorConflict", "供应商冲突查询"}, kSep, {"mnuVendorAnalysis", "供应商分类分析"},
                      {"mnuVendorContactAnalysis", "供应商跟进分析"}, kSep, {"mnuVendorMail", "供应商邮件群发"},
                      {"mnuVendorCaption", "供应商标签打印"}});
    popup("menuImplement", {{"mnuTimeOrder", "时段(版面)预订管理"}, kSep, {"mnuOrder", "客户订单管理"}, kSep,
                            {"mnuTimeAudit", "资源审核管理"}, {"mnuMediaOrder", "媒介订单管理"}, kSep,
                            {"mnuMonitor", "广告监播管理"}, {"mnuOrderConflict", "订单冲突管理"}});
    popup("menuFinance", {{"mnuClientAccount", "客户帐户管理"}, {"mnuReceiveQuery", "客户应收款"},
                          {"mnuAlter", "应收款调帐"}, {"mnuBadAccount", "应收款坏帐"}, kSep,
                          {"mnuClientInvoice", "发票申请管理"}, {"mnuReceive", "入帐单管理"}, kSep,
                          {"mnuReceiveAnalysis1", "客户帐款统计表"}, {"mnuReceiveAnalysis", "应收款分析统计"}, kSep,
                          {"mnuPayQuery", "供应商应付款"}, {"mnuPayAlter", "应付款调整"}, kSep,
                          {"mnuVendorApply", "付款申请管理"}, {"mnuPay", "付款单管理"}, kSep,
                          {"mnuPayAnalysis", "应付款分析统计"}, {"mnuPayAnalysis1", "供应商帐款统计表"}});
    popup("menuAnalysis", {{"mnuGoalUser", "个人销售目标设置"}, {"mnuGoalDept", "部门销售目标设置"},
                           {"mnuGoalCompany", "公司销售目标设置"}, kSep, {"mnuReachUser", "个人销售目标达成分析"},
                           {"mnuReachDept", "部门销售目标达成分析"}, {"mnuReachCompany", "公司销售目标达成分析"}, kSep,
                           {"mnuSalesDay", "广告销售日报表"}, {"mnuSalesWeek", "广告销售周报表"},
                           {"mnuSalesMonth", "广告销售月报表"}, kSep, {"mnuSalesPackageMonth", "电视套播销售月报表"},
                           {"mnuSalesPakcageTime", "电视套播时间统计月报表"}, kSep,
                           {"mnuSalesProjectAnalysis", "项目销售统计分析表"}, kSep,
                           {"mnuSalesCompanyAnalysis", "公司销售统计分析表"}, {"mnuSalesBandAnalysis", "品牌业务统计分析表"},
                           kSep, {"mnuSalesPerformanceAnylysis", "销售员业绩分析统计表"},
                           {"mnuSalesDetailAnalysis", "广告销售明细分析统计表"}});
    popup("menuAssistant", {{"mnuMessage", "消息管理器"}, {"mnuCalendar", "日程安排"}, {"mnuLog", "日志管理"}, kSep,
                            {"mnuCalculator", "计算器"}});
    popup("menuSystem", {{"mnuDatabase", "数据库连接属性"}, {"mnuSystem", "系统参数设置"}, {"mnuSummary1", "系统分类定义"},
                         {"mnuSummary", "常用摘要管理"}, kSep, {"mnuFlow", "流程设置"}, kSep, {"mnuGroup", "用户组管理"},
                         {"mnuUser", "用户及密码管理"}, kSep, {"mnuNews", "新闻公告发布"},
                         {"mnuChangePassword", "改变密码"}, {"mnuLogin", "注销登录"}});
    popup("menuWindows", {{"mnuTileHorizontal", "水平平铺(&H)"}, {"mnuTileVertical", "垂直平铺(&V)"},
                          {"mnuCascade", "层叠(&C)"}, {"mnuArrangeIcons", "排列图标(&A)"}});
    {
        CommandBar::ToolSpec list;
        list.name = QStringLiteral("mnuList");
        list.caption = QStringLiteral("窗口列表");
        list.kind = ToolKind::WindowList;
        bar.addTool(QStringLiteral("menuWindows"), list);
    }
    popup("menuHelp", {{"mnuHelp", "帮助主题(&H)"}, {"mnuAbout", "关于"}});

    struct Button {
        const char* name;
        const char* caption;
        const char* tooltip;
        QIcon icon;
    };
    const Button buttons[] = {
        {"mnuNew", "新建", "新增", themed("document-new", QStyle::SP_FileIcon)},
        {"mnuEdit", "打开", "编辑", themed("document-open", QStyle::SP_DialogOpenButton)},
        {"mnuDelete", "删除", "删除", themed("edit-delete", QStyle::SP_TrashIcon)},
        {"mnuSave", "保存", "保存", themed("document-save", QStyle::SP_DialogSaveButton)},
        {nullptr, nullptr, nullptr, {}},
        {"mnuFilter", "筛选", "过滤", themed("view-filter", QStyle::SP_FileDialogContentsView)},
        {"mnuFind", "查找", "查找", themed("edit-find", QStyle::SP_FileDialogDetailedView)},
        {nullptr, nullptr, nullptr, {}},
        {"mnuUnlock", "解除锁定", "解除锁定", themed("object-unlocked", QStyle::SP_DialogYesButton)},
        {"mnuLock", "锁定", "锁定", themed("object-locked", QStyle::SP_DialogNoButton)},
        {"mnuBack", "后退", "", themed("go-previous", QStyle::SP_ArrowBack)},
        {"mnuForward", "向前", "", themed("go-next", QStyle::SP_ArrowForward)},
        {nullptr, nullptr, nullptr, {}},
        {"mnuRefresh", "刷新", "刷新", themed("view-refresh", QStyle::SP_BrowserReload)},
        {"mnuPrint", "打印", "打印", themed("document-print", QStyle::SP_FileDialogListView)},
        {nullptr, nullptr, nullptr, {}},
        {"mnuMessage", "消息", "消息", themed("mail-message", QStyle::SP_MessageBoxInformation)},
        {"mnuLog", "日志", "", themed("text-x-generic", QStyle::SP_FileDialogInfoView)},
    };
    const QString toolbar = QStringLiteral("ToolBar");
    for (const Button& b : buttons) {
        CommandBar::ToolSpec spec;
        if (b.name) {
            spec.name = QLatin1String(b.name);
            spec.caption = QString::fromUtf8(b.caption);
            spec.tooltip = QString::fromUtf8(b.tooltip);
            spec.category = toolbar;
            spec.style = StyleIconCaption;
            spec.icon = b.icon;
        } else {
            spec.kind = ToolKind::Separator;
        }
        bar.addTool(toolbar, spec);
    }
    bar.addTool(toolbar, {QStringLiteral("txtEmpty"), QString(), ToolKind::Label, QString(), StyleStandard, QString(), {}, {}});
    bar.addTool(toolbar, {QStringLiteral("mnuNavig"), QStringLiteral("导航栏"), ToolKind::Button, toolbar, StyleCaption,
                          QString(), {}, {}});
    bar.addTool(toolbar, {QStringLiteral("mnuClose"), QStringLiteral("关闭"), ToolKind::Button, toolbar,
                          StyleIconCaption, QStringLiteral("关闭"),
                          themed("window-close", QStyle::SP_DialogCloseButton), {}});

    const QString status = QStringLiteral("StatusBar");
    bar.addTool(status, {QStringLiteral("mnuLock"), QString(), ToolKind::Label, QString(), StyleCaption, QString(),
                         themed("object-locked", QStyle::SP_MessageBoxWarning), {}});
    bar.addTool(status, {QStringLiteral("mnuInfo"), QStringLiteral("  "), ToolKind::Label, QString(), StyleCaption,
                         QString(), {}, {}});
    bar.addTool(status, {QStringLiteral("mnuGroupName"), QStringLiteral("当前组:"), ToolKind::Label, QString(),
                         StyleCaption, QString(), {}, {}});
    bar.addTool(status, {QStringLiteral("mnuUserName"), QStringLiteral("当前用户:"), ToolKind::Button, status,
                         StyleCaption, QString(), {}, {}});
    bar.addTool(status, {QStringLiteral("mnuDate"), QStringLiteral(K7_BUILD_DATE), ToolKind::Label, QString(),
                         StyleCaption, QString(), {}, {}});
}

void MainWindow::applyScreenHeight(double heightTwips)
{
    const bool isShort = isShortScreen(heightTwips);
    const QString toolbar = QStringLiteral("ToolBar");
    for (const char* name : kStyledButtons) {
        Tool* t = m_bar->tool(toolbar, QLatin1String(name));
        const bool keepsCaption = qstrcmp(name, "mnuForward") == 0 || qstrcmp(name, "mnuBack") == 0;
        if (t)
            t->setStyle(isShort && !keepsCaption ? StyleIcon : StyleIconCaption);
    }
    const struct {
        const char* entry;
        const char* full;
        const char* shortCaption;
    } captions[] = {
        {"menuImplement", "运营管理(&I)", "运营(&I)"},
        {"menuFinance", "财务管理(&F)", "财务(&I)"},
        {"menuAssistant", "辅助工具(&T)", "辅助(&T)"},
        {"menuAnalysis", "决策支持(&A)", "决策(&S)"},
    };
    for (const auto& c : captions)
        if (Tool* t = m_bar->tool(QStringLiteral("menuMain"), QLatin1String(c.entry)))
            t->setCaption(QString::fromUtf8(isShort ? c.shortCaption : c.full));
    m_bar->recalcLayout();
}

bool MainWindow::closeChildWindows()
{
    QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    bool allClosed = true;
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QPointer<QMdiSubWindow> w(*it);
        if (w && !w->close())
            allClosed = false;
    }
    return allClosed;
}

void MainWindow::relogin()
{
    Session& s = Session::current();
    if (!closeChildWindows()) {
        ui::information(this, windowTitle(), QStringLiteral("请关闭当前活动窗体!"));
        return;
    }
    s.intLoginState = 0;
    core::WriteLog(QStringLiteral("Login"), QStringLiteral("Logout"), QString(), QStringLiteral("退出登录"), this);
    if (s.hasDb())
        s.dropDb();
    hide();
    // The poll must not read while nobody is signed in; the sign-in starts it again.
    if (core::hooks().stopMessageTimer)
        core::hooks().stopMessageTimer();
    QCoreApplication::processEvents();

    if (signInDialog)
        signInDialog(this);
    QCoreApplication::processEvents();

    if (s.intLoginState == 1) {
        s.lngMessageCount = 0;
        show();
        m_router->openHomePage();
    } else {
        close();
        if (endProgram)
            endProgram();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!closeChildWindows()) {
        event->ignore();
        return;
    }
    SignOut(this);
    event->accept();
}

void SignOut(QWidget* parent)
{
    Session& s = Session::current();
    if (s.intLoginState != 1)
        return;
    core::WriteLog(QStringLiteral("Login"), QStringLiteral("Logout"), QString(), QStringLiteral("退出登录"), parent);
    s.intLoginState = 0;
    if (s.hasDb())
        s.dropDb();
}

} // namespace k7::shell

/*
 * Builds the application's main window: an MDI area as the central widget, a command bar whose
 * bands (menu bar, pop-ups, toolbar, status bar) and tools are laid out from the command table and
 * fixed lists, and a CommandRouter that receives every tool click. The constructor publishes the
 * window, bar and MDI area through core::mainFrame() so other code can reach them, and the
 * destructor clears that entry only while it still points at this window. relogin and closeEvent
 * first close every child window and stop if any refuses; the sign-out then writes a logout log
 * entry, drops the database and resets the login state. relogin shows the sign-in dialog and ends
 * the program through the signInDialog and endProgram callables set in the constructor.
 */
#include "shell/MainWindow.h"

#include "core/ChildWindow.h"
#include "core/DbHelpers.h"
#include "core/StoreCalls.h"
#include "core/Hooks.h"
#include "core/LoginDialog.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "shell/CommandRouter.h"
#include "shell/Commands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace k7::shell {

namespace {

const QString kTitle = QStringLiteral("K7 Velm");

// The named theme icon, or the style's standard pixmap when the current theme has none by that
// name.
QIcon themed(const char* name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}

struct Item {
    const char* name;
    const char* caption;
};

// The toolbar buttons whose style applyScreenHeight switches between icon only and icon with
// caption.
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
    // The layout must exist before the about-tool lookup and applyScreenHeight below, which find
    // tools by band and name and skip any they do not find.
    buildLayout();

    core::mainFrame() = {this, m_bar, m_mdi};
    core::ChildWindow::trackActivation(m_mdi);

    m_router = new CommandRouter(this);
    // Every tool click of the bar goes to the router's dispatch.
    connect(m_bar, &CommandBar::toolClicked, m_router, &CommandRouter::dispatch);

    signInDialog = [](QWidget* owner) {
        core::LoginDialog login(owner);
        // Closing it must not end the program while the main window is hidden.
        login.setAttribute(Qt::WA_QuitOnClose, false);
        login.exec();
    };
    endProgram = [] { QCoreApplication::quit(); };

    // A connection open all day refreshes the planner's statistics now and
    // then, not only when it closes.
    auto* statistics = new QTimer(this);
    // Hourly; the timeout does nothing while no database is open.
    statistics->setInterval(std::chrono::hours(1));
    connect(statistics, &QTimer::timeout, this, [] {
        if (Session::current().hasDb())
            Session::current().db().optimize();
    });
    statistics->start();

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Screen height in pixels converted to twips at 1440 per inch: 1080 pixels at 96 dpi give 1080
    // × 1440 / 96 = 16200. A nonpositive dpi falls back to 96, and no screen passes 0.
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
    // All pop-up bands must exist before the command loop, which skips commands whose band is
    // missing or is not a pop-up.
    for (const char* b : {"menuAssistant", "menuHelp", "menuSystem", "menuFinance", "menuSource", "menuCRM", "menuSMS"})
        bar.addBand(QLatin1String(b), BandKind::Popup);

    const Item entries[] = {
        {"menuMaster", "基本资料(&M)"},   {"menuSource", "广告资源(&R)"}, {"menuCRM", "客户关系(&C)"},
        {"menuSMS", "供应管理(&V)"},      {"menuImplement", "运营管理(&I)"}, {"menuFinance", "财务管理(&F)"},
        {"menuAnalysis", "决策支持(&A)"}, {"menuAssistant", "辅助工具(&T)"}, {"menuSystem", "系统(&S)"},
        {"menuWindows", "窗口(&W)"},      {"menuHelp", "帮助(&H)"},
    };
    // Each top-level menu entry opens the pop-up band of the same name through subBand.
    for (const Item& e : entries) {
        CommandBar::ToolSpec spec;
        spec.name = QLatin1String(e.name);
        spec.caption = QString::fromUtf8(e.caption);
        spec.subBand = spec.name;
        bar.addTool(main, spec);
    }

    // Every pop-up command from the command table, in its order.
    for (const Command& c : Commands()) {
        const Band* band = bar.band(c.bandName());
        if (!band || band->kind() != BandKind::Popup)
            continue;
        // A command flagged separatorBefore gets a separator tool just ahead of it in the same
        // band.
        if (c.separatorBefore) {
            CommandBar::ToolSpec sep;
            sep.kind = ToolKind::Separator;
            bar.addTool(c.bandName(), sep);
        }
        CommandBar::ToolSpec spec;
        spec.name = c.toolName();
        spec.caption = c.captionText();
        spec.category = c.bandName();
        bar.addTool(c.bandName(), spec);
    }
    {
        CommandBar::ToolSpec list;
        list.name = QStringLiteral("mnuList");
        list.caption = QStringLiteral("窗口列表");
        list.kind = ToolKind::WindowList;
        bar.addTool(QStringLiteral("menuWindows"), list);
    }

    // The toolbar's layout; captions come from the command table.
    struct Button {
        const char* name;  // null: a separator
        const char* tooltip;
        QIcon icon;
        int style = StyleIconCaption;
    };
    const Button buttons[] = {
        {"mnuNew", "新增", themed("document-new", QStyle::SP_FileIcon)},
        {"mnuEdit", "编辑", themed("document-open", QStyle::SP_DialogOpenButton)},
        {"mnuDelete", "删除", themed("edit-delete", QStyle::SP_TrashIcon)},
        {"mnuSave", "保存", themed("document-save", QStyle::SP_DialogSaveButton)},
        {nullptr, nullptr, {}},
        {"mnuFilter", "过滤", themed("view-filter", QStyle::SP_FileDialogContentsView)},
        {"mnuFind", "查找", themed("edit-find", QStyle::SP_FileDialogDetailedView)},
        {nullptr, nullptr, {}},
        {"mnuUnlock", "解除锁定", themed("object-unlocked", QStyle::SP_DialogYesButton)},
        {"mnuLock", "锁定", themed("object-locked", QStyle::SP_DialogNoButton)},
        {"mnuBack", "", themed("go-previous", QStyle::SP_ArrowBack)},
        {"mnuForward", "", themed("go-next", QStyle::SP_ArrowForward)},
        {nullptr, nullptr, {}},
        {"mnuRefresh", "刷新", themed("view-refresh", QStyle::SP_BrowserReload)},
        {"mnuPrint", "打印", themed("document-print", QStyle::SP_FileDialogListView)},
        {nullptr, nullptr, {}},
        {"mnuMessage", "消息", themed("mail-message", QStyle::SP_MessageBoxInformation)},
        {"mnuLog", "", themed("text-x-generic", QStyle::SP_FileDialogInfoView)},
        {"", nullptr, {}},  // the empty label before the navigation button
        {"mnuNavig", "", {}, StyleCaption},
        {"mnuClose", "关闭", themed("window-close", QStyle::SP_DialogCloseButton)},
    };
    const QString toolbar = QStringLiteral("ToolBar");
    for (const Button& b : buttons) {
        CommandBar::ToolSpec spec;
        if (!b.name) {
            spec.kind = ToolKind::Separator;
        } else if (!*b.name) {
            spec.name = QStringLiteral("txtEmpty");
            spec.kind = ToolKind::Label;
            spec.style = StyleStandard;
        } else {
            // The caption comes from the command table; a toolbar name with no command there gets
            // an empty caption but keeps its tooltip and icon.
            const Command* c = FindCommand(toolbar, QLatin1String(b.name));
            spec.name = QLatin1String(b.name);
            spec.caption = c ? c->captionText() : QString();
            spec.tooltip = QString::fromUtf8(b.tooltip);
            spec.category = toolbar;
            spec.style = b.style;
            spec.icon = b.icon;
        }
        bar.addTool(toolbar, spec);
    }

    const QString status = QStringLiteral("StatusBar");
    bar.addTool(status, {QStringLiteral("mnuLock"), QString(), ToolKind::Label, QString(), StyleCaption, QString(),
                         themed("object-locked", QStyle::SP_MessageBoxWarning), {}, QStringLiteral("只读提示")});
    bar.addTool(status, {QStringLiteral("mnuInfo"), QStringLiteral("  "), ToolKind::Label, QString(), StyleCaption,
                         QString(), {}, {}, QStringLiteral("状态信息")});
    bar.addTool(status, {QStringLiteral("mnuGroupName"), QStringLiteral("当前组:"), ToolKind::Label, QString(),
                         StyleCaption, QString(), {}, {}});
    const Command* user = FindCommand(status, QStringLiteral("mnuUserName"));
    // Unlike the other status bar tools this is a button, filed under the status bar category,
    // with its caption taken from the command table.
    bar.addTool(status, {QStringLiteral("mnuUserName"), user->captionText(), ToolKind::Button, status,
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
        // Back and forward keep icon and caption even on a short screen; the other listed buttons
        // drop to icon only.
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
    // Top-level entries get shorter captions on a short screen and their full captions otherwise;
    // entries not found are skipped.
    for (const auto& c : captions)
        if (Tool* t = m_bar->tool(QStringLiteral("menuMain"), QLatin1String(c.entry)))
            t->setCaption(QString::fromUtf8(isShort ? c.shortCaption : c.full));
    // Styles and captions changed above change tool sizes, so the bar's layout is recomputed
    // afterwards.
    m_bar->recalcLayout();
}

bool MainWindow::closeChildWindows()
{
    // Windows are closed newest first by walking the creation order backwards.
    QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    bool allClosed = true;
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        // The QPointer turns null if the window was destroyed while an earlier one was closing, so
        // such a window is skipped.
        QPointer<QMdiSubWindow> w(*it);
        // A window that refuses makes the result false, but the loop still tries all the rest.
        if (w && !w->close())
            allClosed = false;
    }
    return allClosed;
}

void MainWindow::relogin()
{
    Session& s = Session::current();
    // Nothing is signed out while any child window stays open.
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
    // Lets the hide and any pending events be handled before the modal sign-in dialog runs.
    QCoreApplication::processEvents();

    if (signInDialog)
        signInDialog(this);
    QCoreApplication::processEvents();

    // The dialog's outcome is read only from intLoginState: 1 shows the window again with the home
    // page, and any other value closes the window and ends the program.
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
    // A child window that refuses to close cancels the whole close, so the main window stays open
    // and signed in.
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
    // Only a signed-in session (state 1) is logged out; since the state is then reset to 0, a
    // second call writes no further log entry.
    if (s.intLoginState != 1)
        return;
    core::WriteLog(QStringLiteral("Login"), QStringLiteral("Logout"), QString(), QStringLiteral("退出登录"), parent);
    s.intLoginState = 0;
    if (s.hasDb())
        s.dropDb();
}

} // namespace k7::shell

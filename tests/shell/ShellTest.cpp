// The main window: layout, command routing, re-login, leaving, about box.
#include "core/ChildWindow.h"
#include "core/Hooks.h"
#include "core/Passwords.h"
#include "core/SignIn.h"
#include "core/WindowRegisters.h"
#include "core/Settings.h"
#include "lists/ListHooks.h"
#include "platform/commandbar/CommandBar.h"
#include "shell/AboutDialog.h"
#include "shell/CommandRouter.h"
#include "shell/HomePage.h"
#include "shell/MainWindow.h"
#include "shell/Messaging.h"
#include "shell/Registration.h"
#include "support/TestDb.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QToolBar>
#include <QRegularExpression>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

using namespace k7;
using namespace k7::shell;

namespace {

class Child : public core::ChildWindow {
public:
    explicit Child(const QString& title)
    {
        setWindowTitle(title);
        initToolbar(QStringLiteral("111111111111"));
    }
    std::vector<core::ToolbarKey> ran;
    bool refuse = false;

protected:
    void runCommand(core::ToolbarKey k) override { ran.push_back(k); }
    // While refuse is set the window won't close, which also keeps the main window open in the
    // session tests.
    bool canClose() override { return !refuse; }
};

// Lists a band's tools by name, with "-" for each separator, so a whole layout compares as one
// list.
QStringList names(const Band* band)
{
    QStringList out;
    for (const Tool* t : band->tools())
        out << (t->kind() == ToolKind::Separator ? QStringLiteral("-") : t->name());
    return out;
}

// A folder on PATH holding one fake program.
struct FakePath {
    // Points PATH at a temporary folder; with a name, an executable script of that name is written
    // there so a PATH lookup finds it, and with an empty name the folder stays empty so nothing is
    // found.
    explicit FakePath(const QString& program)
    {
        // The old PATH is kept and restored by the destructor, so later tests see the usual PATH.
        old = qgetenv("PATH");
        if (!program.isEmpty()) {
            QFile f(dir.filePath(program));
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\n");
            f.close();
            // The user-execute bit makes the script count as a program during the PATH search.
            f.setPermissions(f.permissions() | QFileDevice::ExeUser);
        }
        qputenv("PATH", dir.path().toLocal8Bit());
    }
    ~FakePath() { qputenv("PATH", old); }
    QTemporaryDir dir;
    QByteArray old;
};

// Same session installation as the command-menu fixture, without a database.
class LayoutTest : public ::testing::Test {
protected:
    Session session;
    ui::ScopedSeams seams;
    void SetUp() override { Session::install(&session); }
    void TearDown() override { Session::install(nullptr); }
};

TEST_F(LayoutTest, BandsToolsCaptionsAndStyles)
{
    MainWindow main;
    CommandBar& bar = *main.commandBar();
    EXPECT_EQ(main.windowTitle(), "K7 Velm");
    QStringList bands;
    for (const Band* b : bar.bands())
        bands << b->name();
    // Bands are listed in the order the bar holds them.
    EXPECT_EQ(bands, QStringList({"menuMain", "menuMaster", "menuImplement", "menuAnalysis", "ToolBar", "menuWindows",
                                  "StatusBar", "menuAssistant", "menuHelp", "menuSystem", "menuFinance", "menuSource",
                                  "menuCRM", "menuSMS"}));
    EXPECT_EQ(names(bar.band("menuMain")),
              QStringList({"menuMaster", "menuSource", "menuCRM", "menuSMS", "menuImplement", "menuFinance",
                           "menuAnalysis", "menuAssistant", "menuSystem", "menuWindows", "menuHelp"}));
    EXPECT_EQ(names(bar.band("menuSystem")),
              QStringList({"mnuDatabase", "mnuSystem", "mnuSummary1", "mnuSummary", "-", "mnuFlow", "-", "mnuGroup",
                           "mnuUser", "-", "mnuNews", "mnuChangePassword", "mnuLogin"}));
    EXPECT_EQ(names(bar.band("ToolBar")),
              QStringList({"mnuNew", "mnuEdit", "mnuDelete", "mnuSave", "-", "mnuFilter", "mnuFind", "-", "mnuUnlock",
                           "mnuLock", "mnuBack", "mnuForward", "-", "mnuRefresh", "mnuPrint", "-", "mnuMessage",
                           "mnuLog", "txtEmpty", "mnuNavig", "mnuClose"}));
    EXPECT_EQ(names(bar.band("StatusBar")),
              QStringList({"mnuLock", "mnuInfo", "mnuGroupName", "mnuUserName", "mnuDate"}));

    // Every command of a pop-up is routed on its band's name.
    int commands = 0;
    // Each button on a pop-up band must carry its band's name as category and resolve through
    // FindCommand.
    for (const Band* b : bar.bands()) {
        if (b->kind() != BandKind::Popup)
            continue;
        for (const Tool* t : b->tools())
            if (t->kind() == ToolKind::Button) {
                ++commands;
                EXPECT_EQ(t->category(), b->name()) << t->name().toStdString();
                EXPECT_NE(FindCommand(b->name(), t->name()), nullptr) << t->name().toStdString();
            }
    }
    // 92 buttons across all pop-up bands; adding or removing a command must change this count.
    EXPECT_EQ(commands, 92);

    // An empty tooltip in a sample means the tool has none.
    const struct {
        const char *band, *tool, *caption, *tooltip;
    } samples[] = {
        {"ToolBar", "mnuNew", "新建", "新增"},   {"ToolBar", "mnuEdit", "打开", "编辑"},
        {"ToolBar", "mnuFilter", "筛选", "过滤"}, {"ToolBar", "mnuBack", "后退", ""},
        {"ToolBar", "mnuClose", "关闭", "关闭"}, {"menuFinance", "mnuAlter", "应收款调帐", ""},
        {"menuHelp", "mnuAbout", "关于 K7 Velm(&A)...", ""},
    };
    for (const auto& s : samples) {
        const Tool* t = bar.tool(s.band, s.tool);
        ASSERT_NE(t, nullptr) << s.tool;
        EXPECT_EQ(t->caption(), s.caption) << s.tool;
        EXPECT_EQ(t->tooltip(), s.tooltip) << s.tool;
    }
    // The status bar's date caption must parse as yyyy-MM-dd.
    const QString date = bar.tool("StatusBar", "mnuDate")->caption();
    EXPECT_TRUE(QDate::fromString(date, "yyyy-MM-dd").isValid()) << date.toStdString();
    EXPECT_EQ(bar.tool("menuWindows", "mnuList")->kind(), ToolKind::WindowList);
    EXPECT_EQ(bar.tool("StatusBar", "mnuUserName")->category(), "StatusBar");
}

TEST_F(LayoutTest, ShortScreensShowIconsAndShortCaptions)
{
    MainWindow main;
    CommandBar& bar = *main.commandBar();
    const struct {
        double twips;
        int newStyle;
        const char* finance;
    } cases[] = {{10000, StyleIcon, "财务(&I)"}, {9000, StyleIcon, "财务(&I)"}, {10001, StyleIconCaption, "财务管理(&F)"}};
    for (const auto& c : cases) {
        main.applyScreenHeight(c.twips);
        EXPECT_EQ(bar.tool("ToolBar", "mnuNew")->style(), c.newStyle) << c.twips;
        EXPECT_EQ(bar.tool("ToolBar", "mnuPrint")->style(), c.newStyle) << c.twips;
        EXPECT_EQ(bar.tool("menuMain", "menuFinance")->caption(), c.finance) << c.twips;
        // These keep their layout style on any screen.
        EXPECT_EQ(bar.tool("ToolBar", "mnuForward")->style(), StyleIconCaption);
        EXPECT_EQ(bar.tool("ToolBar", "mnuBack")->style(), StyleIconCaption);
        EXPECT_EQ(bar.tool("ToolBar", "mnuClose")->style(), StyleIconCaption);
        EXPECT_EQ(bar.tool("ToolBar", "mnuNavig")->style(), StyleCaption);
    }
    // On a short screen the other main menus take their short captions too.
    main.applyScreenHeight(10000);
    EXPECT_EQ(bar.tool("menuMain", "menuImplement")->caption(), "运营(&I)");
    EXPECT_EQ(bar.tool("menuMain", "menuAssistant")->caption(), "辅助(&T)");
    EXPECT_EQ(bar.tool("menuMain", "menuAnalysis")->caption(), "决策(&S)");
}

// Commands whose window is not registered start disabled; those listed true need no window.
TEST_F(LayoutTest, CommandsWithoutTheirWindowStayDisabledUntilRegistered)
{
    MainWindow main;
    CommandBar& bar = *main.commandBar();
    const struct {
        const char *band, *tool;
        bool enabled;
    } cases[] = {
        {"menuSystem", "mnuDatabase", true},     {"menuSystem", "mnuChangePassword", true},
        {"menuSystem", "mnuLogin", true},        {"menuHelp", "mnuAbout", true},
        {"menuHelp", "mnuHelp", true},           {"menuWindows", "mnuCascade", true},
        {"menuAssistant", "mnuCalculator", true}, {"ToolBar", "mnuClose", true},
        {"menuSystem", "mnuSystem", false},      {"menuCRM", "mnuCRM", false},
        {"menuMaster", "mnuClient", false},      {"menuAssistant", "mnuLog", false},
        {"menuAssistant", "mnuMessage", false},  {"ToolBar", "mnuNavig", false},
        {"ToolBar", "mnuMessage", false},        {"StatusBar", "mnuUserName", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bar.tool(c.band, c.tool)->isEnabled(), c.enabled) << c.tool;

    // Registering frm0301 and a template factory enables their commands, but only once
    // updateAvailability recomputes; mnuCaption stays disabled with no window of its own.
    main.router()->setWindow("frm0301", [](QWidget*) { return new Child("客户关系"); });
    core::windowFactories().templateWindow = [](const QString& id) { return static_cast<QWidget*>(new Child(id)); };
    main.router()->updateAvailability();
    EXPECT_TRUE(bar.tool("menuCRM", "mnuCRM")->isEnabled());
    EXPECT_TRUE(bar.tool("menuMaster", "mnuClient")->isEnabled());
    EXPECT_FALSE(bar.tool("menuCRM", "mnuCaption")->isEnabled());
    // The global factories are cleared so later tests start without a template window.
    core::windowFactories() = {};
}

TEST_F(LayoutTest, MenuCommandsOpenTheirWindowOnceWithTheirRights)
{
    MainWindow main;
    main.show();
    CommandBar& bar = *main.commandBar();
    int made = 0;
    main.router()->setWindow("frm0301", [&made](QWidget*) {
        ++made;
        return new Child("客户关系");
    });
    main.router()->setWindow("frm0401", [](QWidget*) { return new Child("供应商关系"); });
    Tool* crm = bar.tool("menuCRM", "mnuCRM");
    // The tag is the rights string: triggering copies it into the new window and the session's
    // rights.
    crm->setTag("1010");
    crm->action()->trigger();
    auto* first = dynamic_cast<Child*>(main.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rights(), "1010");
    EXPECT_EQ(session.strRights, "1010");

    bar.tool("menuSMS", "mnuVendor")->action()->trigger();
    // A tool with no tag gives rights "0000".
    EXPECT_EQ(session.strRights, "0000");  // no tag
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget()->windowTitle(), "供应商关系");

    // A second trigger activates the existing window instead of building one: made stays 1.
    crm->action()->trigger();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget(), first);

    // A disabled command does nothing even when its signal fires.
    bar.tool("menuCRM", "mnuCaption")->action()->trigger();
    // Firing a disabled action opens nothing: still the two windows from before.
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 2);
}

TEST_F(LayoutTest, ToolbarSendsKeystrokesToTheActiveChild)
{
    MainWindow main;
    main.show();
    CommandBar& bar = *main.commandBar();
    auto click = [&](const char* tool) { bar.tool("ToolBar", tool)->action()->trigger(); };
    // With no child window, a toolbar key neither acts nor shows a message.
    click("mnuNew");  // no child: nothing
    EXPECT_TRUE(seams.messages.shown.empty());

    // Of the five keys, only Print, Refresh and Filter reach the child under these rights.
    session.strRights = "0010";
    auto* child = new Child("甲");
    core::ShowChildWindow(child);
    for (const char* t : {"mnuNew", "mnuPrint", "mnuRefresh", "mnuDelete", "mnuFilter"})
        click(t);
    // The window's own key handling decides from its state.
    EXPECT_EQ(child->ran, (std::vector<core::ToolbarKey>{core::ToolbarKey::Print, core::ToolbarKey::Refresh,
                                                         core::ToolbarKey::Filter}));
    // After the keys, the session rights are no longer the value set before the child was shown.
    EXPECT_EQ(session.strRights, "0000");

    // Close acts on the active child, which may refuse.
    child->refuse = true;
    // A refusing child stays open; once it allows, Close removes it.
    click("mnuClose");
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    child->refuse = false;
    click("mnuClose");
    // Closing deletes the window later, so pending deletions are flushed before the list is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(seams.messages.shown.empty());
}

// A modal dialog blocks mouse and keys, not a screen reader's actions: a
// tool pressed under the dialog does nothing, and acts again once it closed.
TEST_F(LayoutTest, ToolsDoNothingWhileAModalDialogIsOpen)
{
    MainWindow main;
    main.show();
    CommandBar& bar = *main.commandBar();
    int made = 0;
    main.router()->setWindow("frm0301", [&made](QWidget*) {
        ++made;
        return new Child("客户关系");
    });
    session.strRights = "1111";
    auto* child = new Child("甲");
    core::ShowChildWindow(child);
    // Turns null if the child is deleted, so ASSERT_TRUE(alive) shows no press closed it.
    QPointer<Child> alive(child);
    // What a reader does: the press action of the toolbar's button.
    auto press = [&](const char* tool) {
        auto* toolbar = qobject_cast<QToolBar*>(bar.band("ToolBar")->widget());
        QWidget* button = toolbar->widgetForAction(bar.tool("ToolBar", tool)->action());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    int signIns = 0;
    // The sign-in dialog is replaced so a re-login under the dialog would show up as a count.
    main.signInDialog = [&signIns](QWidget*) { ++signIns; };
    // Rights set to a value no command would leave, so any command acting under the dialog would
    // change them.
    session.strRights = "0101";
    {
        QDialog dialog(child);
        // A zero-delay timer runs once exec() has started the dialog's loop, so every press
        // happens while it is modal; reject() then ends exec().
        QTimer::singleShot(0, &dialog, [&] {
            for (const char* tool : {"mnuNew", "mnuForward", "mnuPrint", "mnuLog", "mnuClose"})
                press(tool);
            bar.tool("menuCRM", "mnuCRM")->action()->trigger();
            bar.tool("menuWindows", "mnuTileVertical")->action()->trigger();
            bar.tool("menuSystem", "mnuLogin")->action()->trigger();
            // Pending deletions are flushed inside the dialog, so a close that had acted would
            // already show in the window list.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialog.reject();
        });
        dialog.exec();
    }
    ASSERT_TRUE(alive);
    EXPECT_TRUE(child->ran.empty());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(session.strRights, "0101");
    EXPECT_EQ(signIns, 0);
    EXPECT_TRUE(seams.messages.shown.empty());

    // Once the dialog is gone, presses reach the child again, and the CRM command builds its
    // window.
    press("mnuNew");
    press("mnuForward");
    EXPECT_EQ(child->ran, (std::vector<core::ToolbarKey>{core::ToolbarKey::New, core::ToolbarKey::Forward}));
    bar.tool("menuCRM", "mnuCRM")->action()->trigger();
    EXPECT_EQ(made, 1);
}

TEST_F(LayoutTest, WindowArrangement)
{
    MainWindow main;
    main.resize(800, 600);
    main.show();
    for (const char* t : {"甲", "乙"})
        core::ShowChildWindow(new Child(t));
    // Creation order keeps windows[0] the first child, whichever is active.
    const auto windows = main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    main.commandBar()->tool("menuWindows", "mnuTileVertical")->action()->trigger();
    // Tiling vertically puts the two side by side, horizontally stacks them, and cascading offsets
    // the second.
    EXPECT_EQ(windows[0]->geometry().y(), windows[1]->geometry().y());
    EXPECT_LT(windows[0]->geometry().right(), windows[1]->geometry().left());
    main.commandBar()->tool("menuWindows", "mnuTileHorizontal")->action()->trigger();
    EXPECT_EQ(windows[0]->geometry().x(), windows[1]->geometry().x());
    EXPECT_LT(windows[0]->geometry().bottom(), windows[1]->geometry().top());
    main.commandBar()->tool("menuWindows", "mnuCascade")->action()->trigger();
    EXPECT_LT(windows[0]->geometry().topLeft().x(), windows[1]->geometry().topLeft().x());
}

TEST_F(LayoutTest, HelpCalculatorAndAboutBox)
{
    MainWindow main;
    main.commandBar()->tool("menuHelp", "mnuHelp")->action()->trigger();
    // Help can't be shown, so an information message with the program's title appears instead.
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "不能显示帮助!\n请咨询系统供应商!");
    EXPECT_EQ(seams.messages.shown[0].title, "K7 Velm");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Information);
    seams.messages.clear();

    {
        // The calculator is started by the full path found on PATH, recorded by the desktop seam.
        FakePath path("xcalc");
        main.commandBar()->tool("menuAssistant", "mnuCalculator")->action()->trigger();
        EXPECT_EQ(seams.desktop.started, QStringList({path.dir.filePath("xcalc")}));
    }
    {
        // With no calculator on PATH, nothing is started and no message shown.
        FakePath none("");
        main.commandBar()->tool("menuAssistant", "mnuCalculator")->action()->trigger();
        EXPECT_EQ(seams.desktop.started.size(), 1);
        EXPECT_TRUE(seams.messages.shown.empty());  // quietly nothing
    }

    AboutDialog about;
    EXPECT_EQ(about.windowTitle(), "关于 K7 Velm");
    EXPECT_EQ(about.findChild<QLabel*>("lblTitle")->text(), "K7 Velm");
    // The version label must read 版本 followed by three dot-separated numbers.
    EXPECT_TRUE(QRegularExpression("^版本 \\d+\\.\\d+\\.\\d+$").match(about.findChild<QLabel*>("lblVersion")->text()).hasMatch());
    EXPECT_EQ(about.findChild<QLabel*>("labInfo_1")->text(), CompanyName());
    {
        // System info starts the program found on PATH without a message.
        FakePath path("hardinfo");
        about.onSysInfo();
        EXPECT_EQ(seams.desktop.started.last(), path.dir.filePath("hardinfo"));
        EXPECT_TRUE(seams.messages.shown.empty());
        // A false result from the desktop seam stands for a start that failed, which shows the
        // message.
        seams.desktop.result = false;  // found but would not start
        about.onSysInfo();
        ASSERT_EQ(seams.messages.shown.size(), 1u);
        seams.desktop.result = true;
    }
    {
        // A missing program shows the same message, so both failures read alike.
        FakePath none("");
        about.onSysInfo();
        ASSERT_EQ(seams.messages.shown.size(), 2u);
    }
    // Both messages share text, title and no icon.
    for (const auto& m : seams.messages.shown) {
        EXPECT_EQ(m.text, "此时系统信息不可用");
        EXPECT_EQ(m.icon, ui::Icon::None);
        EXPECT_EQ(m.title, "K7 Velm");
    }
}

// Signed in on a real database: leaving and signing in again.
class SessionTest : public test::DbTest {
protected:
    // Writes connection settings into a temporary ini, leaves the catalogue with two programs,
    // gives groups A and B rights on them, adds users ua and ub with password pw, and signs in as
    // ua before showing the main window.
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strAppPath = dir.path() + "/";
        session().strIniFile = dir.filePath("config_R4.ini");
        core::WriteConnectionSettings(testDb().settings(), session().strIniFile);
        ASSERT_TRUE(db().exec("DELETE FROM sys_Program_List"));
        ASSERT_TRUE(db().exec("DELETE FROM Security_Group"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES ('A', '甲组', 1), ('B', '乙组', 1)"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_Program_List (Program_ID, Program_Name, Order_ID, Band_ID, Menu_ID) VALUES "
                              "('Client', '客户资料', 1, 'menuMaster', 'mnuClient'), ('Order', '订单', 2, 'menuImplement', 'mnuOrder')"));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) VALUES "
                                             "('A', 'Client', 1, 1, 1, 1), ('A', 'Order', 1, 0, 0, 0), ('B', 'Order', 0, 1, 0, 0)")
                                  .arg(Dialect::quote("Read"), Dialect::quote("Lock"))));
        const QString today = QDate::currentDate().toString("yyyyMMdd");
        for (const char* u : {"ua", "ub"})
            ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Is_Active, PW_Status, PW_Date) "
                                  "VALUES (?, ?, ?, ?, 1, 1, ?)",
                                  {u, QString(u) + "名", core::HashPassword("pw"), QString(u).right(1).toUpper(), today}));
        main = std::make_unique<MainWindow>();
        // Ending the program only counts, so a test can see it asked without the test process
        // ending.
        main->endProgram = [this] { ++ended; };
        core::SignIn s;
        ASSERT_TRUE(s.attempt("ua", "pw", "x").signedIn);
        main->show();
    }
    void TearDown() override
    {
        // The main window is destroyed before the database fixture tears down.
        main.reset();
        test::DbTest::TearDown();
    }
    // Counts Login log rows through a separate connection, so the count still works after the
    // session's own database has been closed.
    int logRows(const char* key)
    {
        Database check;
        check.open(testDb().settings());
        return check.scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Login' AND %1 = ?").arg(Dialect::quote("Key")),
                            {QString(key)})
            .toInt();
    }
    Tool* tool(const char* band, const char* name) { return main->commandBar()->tool(band, name); }
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> main;
    int ended = 0;
};
K7_DB_TEST_SUITE(SessionTest);

TEST_P(SessionTest, LeavingAsksOnlyFromTheToolbarWithoutAChild)
{
    // The queued answer No keeps the program running; the question is asked only because no child
    // window is open.
    seams.messages.answers = {ui::Answer::No};
    tool("ToolBar", "mnuClose")->action()->trigger();
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "您确定要离开系统吗?");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Question);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(logRows("Logout"), 0);

    // Yes hides the window, writes one Logout row, resets the login state and drops the session's
    // database.
    seams.messages.answers = {ui::Answer::Yes};
    tool("ToolBar", "mnuClose")->action()->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(logRows("Logout"), 1);
    EXPECT_EQ(session().intLoginState, 0);
    EXPECT_FALSE(session().hasDb());
    // A later close finds no signed-in user and writes no second Logout.
    main->close();  // no user: nothing more written
    EXPECT_EQ(logRows("Logout"), 1);
}

TEST_P(SessionTest, OrderEntryTileOpensANewOrderEachTime)
{
    Messaging messaging(main.get(), main->mdiArea());
    registerWindows(*main, messaging);
    int made = 0;
    // Each open numbers its window, so two opens must give two distinct titles.
    core::windowFactories().orderWindow = [&made] { return new Child(QStringLiteral("订单%1").arg(++made)); };
    const HomeTile entry{4, 6, QStringLiteral("录入订单"), QStringLiteral("menuImplement"), QStringLiteral("mnuOrder")};
    HomePage::hooks().openTile(entry);
    HomePage::hooks().openTile(entry);
    // Cleared before the checks, so the factory that captures made can't outlive the test.
    core::windowFactories().orderWindow = nullptr;
    EXPECT_EQ(made, 2);
    QStringList titles;
    for (QMdiSubWindow* w : main->mdiArea()->subWindowList())
        titles << w->widget()->windowTitle();
    EXPECT_TRUE(titles.contains("订单1") && titles.contains("订单2")) << titles.join(',').toStdString();
}

TEST_P(SessionTest, ClientRegistrationTileOpensTheDialogForANewClient)
{
    Messaging messaging(main.get(), main->mdiArea());
    registerWindows(*main, messaging);
    QList<RecordRequest> asked;
    lists::RegisterRecordDialog(QStringLiteral("Client"), [&asked](QWidget*, const RecordRequest& r) {
        asked << r;
        return RecordResult{};
    });
    const int before = int(main->mdiArea()->subWindowList().size());
    HomePage::hooks().openTile(HomeTile{2, 2, QStringLiteral("客户登记"), QStringLiteral("menuMaster"),
                                        QStringLiteral("mnuClient")});
    lists::RegisterRecordDialog(QStringLiteral("Client"), nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].isNew());
    EXPECT_EQ(int(main->mdiArea()->subWindowList().size()), before);  // no client list
}

TEST_P(SessionTest, AChildThatRefusesKeepsTheMainWindowOpen)
{
    auto* stubborn = new Child("甲");
    stubborn->refuse = true;
    core::ShowChildWindow(stubborn);
    core::ShowChildWindow(new Child("乙"));
    // A refusing child stops the main window closing: no Logout, and only the other child closes,
    // leaving one.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(logRows("Logout"), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);

    // The same for a re-login: the others close, the user stays signed in.
    core::ShowChildWindow(new Child("丙"));
    int signIns = 0;
    main->signInDialog = [&](QWidget*) { ++signIns; };
    // With a refusing child a re-login only asks for it to be closed: no sign-in dialog, and the
    // user stays signed in with the database open.
    tool("menuSystem", "mnuLogin")->action()->trigger();
    EXPECT_EQ(seams.messages.texts(), QStringList({"请关闭当前活动窗体!"}));
    EXPECT_EQ(signIns, 0);
    EXPECT_EQ(session().intLoginState, 1);
    EXPECT_TRUE(session().hasDb() && db().isOpen());
    EXPECT_EQ(logRows("Logout"), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
}

TEST_P(SessionTest, ReloginShowsTheNewGroupsMenus)
{
    EXPECT_TRUE(tool("menuMaster", "mnuClient")->isVisible());
    EXPECT_EQ(tool("menuMaster", "mnuClient")->caption(), "客户资料");
    core::ShowChildWindow(new Child("甲"));
    // The sign-in dialog runs with the main window hidden and the old database closed, then signs
    // in as ub.
    main->signInDialog = [this](QWidget*) {
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(session().hasDb());
        core::SignIn s;
        s.attempt("ub", "pw", "x");
    };
    int pollStops = 0;
    // Re-login stops the message poll exactly once.
    core::hooks().stopMessageTimer = [&] { ++pollStops; };
    tool("menuSystem", "mnuLogin")->action()->trigger();
    core::hooks().stopMessageTimer = nullptr;
    EXPECT_EQ(pollStops, 1);
    EXPECT_EQ(session().intLoginState, 1);
    EXPECT_EQ(session().strGroupID, "B");
    EXPECT_TRUE(main->isVisible());
    // Group B has no Client row, so that command and the whole master menu are hidden.
    EXPECT_FALSE(tool("menuMaster", "mnuClient")->isVisible());
    EXPECT_FALSE(tool("menuMain", "menuMaster")->isVisible());
    // B's Order row has Change 0, Read 1, Print 0, Lock 0, which gives the tag "0100".
    EXPECT_EQ(tool("menuImplement", "mnuOrder")->tag(), "0100");
    EXPECT_EQ(tool("StatusBar", "mnuUserName")->caption(), "当前用户:ub名");
    EXPECT_EQ(session().lngMessageCount, 0);
    // One Logout for ua and a Login for each of ua and ub.
    EXPECT_EQ(logRows("Logout"), 1);
    EXPECT_EQ(logRows("Login"), 2);
    EXPECT_EQ(ended, 0);
}

TEST_P(SessionTest, CancelledReloginEndsTheProgramWithOneSignOut)
{
    // A dialog that signs no one in stands for cancelling: the program ends once, hidden, with a
    // single Logout.
    main->signInDialog = [](QWidget*) {};
    tool("menuSystem", "mnuLogin")->action()->trigger();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(session().intLoginState, 0);
    EXPECT_EQ(logRows("Logout"), 1);
}

} // namespace

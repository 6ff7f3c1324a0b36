// Rights strings, toolbar state and the menus a group's rights show.
#include "core/Menus.h"
#include "core/Passwords.h"
#include "core/Rights.h"
#include "core/SignIn.h"
#include "CoreTestUtil.h"
#include "platform/commandbar/CommandBar.h"
#include "shell/MainWindow.h"
#include "support/TestDb.h"

using namespace k7;
using namespace k7::core;

namespace {

const QString kAll = QStringLiteral("111111111111");

// Each row gives a 12-character mask, a rights string and the 12-character state expected. Rights
// are four flags in the order Change, Read, Print, Lock, the same order grant() writes them below.
// With full rights the last position is '0', while read-only "0100" sets it to '1'.
TEST(ToolbarState, WorkedExamplesAndMalformedInput)
{
    const struct {
        QString mask, rights, state;
    } cases[] = {
        {kAll, "1100", "111111011100"},  // Change wins over Read
        {kAll, "0100", "000011011101"},  // read-only: Edit through position 12
        {kAll, "0010", "000011011110"},
        {kAll, "1111", "111111111110"},
        {kAll, "0001", "000011111100"},
        {kAll, "", "000011011100"},
        {kAll, "0000", "000011011100"},
        {kAll, "11111", "000011011100"},     // not 4 characters: no rights
        {"11111111111", "1111", "000000000000"},  // mask of 11: nothing
        {"000010000100", "1111", "000010000100"},
        {"000010000100", "0100", "000010000100"},
        {"000010000100", "", "000010000100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolbarStateFor(c.mask, c.rights), c.state) << c.mask.toStdString() << " " << c.rights.toStdString();

    // AndFlags works character by character over n positions. A missing or non-'1' character
    // counts as '0', so "11" is padded to "1100" and the 'x' in "1x1" reads as '0'.
    EXPECT_EQ(AndFlags("1101", "1011", 4), "1001");
    EXPECT_EQ(AndFlags("11", "1111", 4), "1100");
    EXPECT_EQ(AndFlags("1x1", "111", 3), "101");
}

TEST(ToolbarState, StateAllowsEditThroughReadOnly)
{
    // Edit is allowed by its own position (the second character) or by the last position. A state
    // that is not 12 characters long allows nothing, shown here for New.
    EXPECT_TRUE(StateAllows("000000000001", ToolbarCommand::Edit));
    EXPECT_TRUE(StateAllows("010000000000", ToolbarCommand::Edit));
    EXPECT_FALSE(StateAllows("000000000001", ToolbarCommand::New));
    EXPECT_FALSE(StateAllows("1111", ToolbarCommand::New));
}

class ToolbarOnWindow : public ::testing::Test {
protected:
    shell::MainWindow main;
    CommandBar& bar = *main.commandBar();
    // on() reads a ToolBar tool's enabled flag. notice() is the StatusBar tool mnuLock, which
    // shows the read-only caption.
    bool on(const char* tool) { return bar.tool("ToolBar", tool)->isEnabled(); }
    Tool* notice() { return bar.tool("StatusBar", "mnuLock"); }
};

TEST_F(ToolbarOnWindow, StartsClearedAndFollowsTheState)
{
    // The twelve tools the state governs, in the order readOnly lists them below.
    const char* governed[] = {"mnuNew",     "mnuEdit", "mnuDelete",  "mnuSave",    "mnuFilter", "mnuFind",
                              "mnuLock",    "mnuUnlock", "mnuForward", "mnuBack", "mnuRefresh", "mnuPrint"};
    for (const char* t : governed)
        EXPECT_FALSE(on(t)) << t;
    EXPECT_TRUE(notice()->caption().isEmpty());

    // Read-only: only Edit of the changing commands, and the notice with its icon.
    EXPECT_EQ(ApplyToolbarRights(kAll, "0100"), "000011011101");
    const bool readOnly[] = {false, true, false, false, true, true, false, false, true, true, true, false};
    for (size_t i = 0; i < std::size(governed); ++i)
        EXPECT_EQ(on(governed[i]), readOnly[i]) << governed[i];
    EXPECT_EQ(notice()->caption(), "您的权限被设定成只读");
    EXPECT_EQ(notice()->style(), StyleIconCaption);

    ApplyToolbarRights(kAll, "1111");
    for (const char* t : governed)
        EXPECT_TRUE(on(t)) << t;
    EXPECT_TRUE(notice()->caption().isEmpty());
    // Full rights empty the notice's caption and set its style back to StyleCaption.
    EXPECT_EQ(notice()->style(), StyleCaption);

    SetToolbarState("1111");  // malformed: everything off
    for (const char* t : governed)
        EXPECT_FALSE(on(t)) << t;
    // Tools outside the state keep theirs.
    EXPECT_TRUE(bar.tool("ToolBar", "mnuClose")->isEnabled());
}

// Rights and menus read from the database.
class MenuRightsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Both tables are emptied so only the rows below count. Some catalogue rows point nowhere:
        // Ghost names a band that does not exist, Bogus a command that does not exist, NoBand an
        // empty band and Report an empty command. Client2 is a second row for mnuClient.
        ASSERT_TRUE(db().exec("DELETE FROM Security_Group"));
        ASSERT_TRUE(db().exec("DELETE FROM sys_Program_List"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES "
                              "('SALES', '销售', 1), ('FEW', '少', 1), ('NONE', '无', 1)"));
        const struct {
            const char *id, *name;
            int order;
            const char *band, *menu;
        } catalogue[] = {
            {"Company", "公司", 10, "menuMaster", "mnuCompany"},
            {"Dept", "部门", 20, "menuMaster", "mnuDept"},
            {"Client", "客户", 30, "menuMaster", "mnuClient"},
            {"Order", "订单", 40, "menuImplement", "mnuOrder"},
            {"Ghost", "幽灵", 50, "menuNope", "mnuCompany"},
            {"Bogus", "无此命令", 60, "menuCRM", "mnuNothing"},
            {"NoBand", "无带", 70, "", "mnuCRM"},
            {"Client2", "客户二", 80, "menuMaster", "mnuClient"},
            {"Report", "报表", 90, "menuFinance", ""},
        };
        for (const auto& c : catalogue)
            ASSERT_TRUE(db().exec("INSERT INTO sys_Program_List (Program_ID, Program_Name, Order_ID, Band_ID, Menu_ID) "
                                  "VALUES (?, ?, ?, ?, ?)",
                                  {c.id, c.name, c.order, c.band, c.menu}));
        grant("SALES", "Company", "0000");
        grant("SALES", "Client", "1100");
        grant("SALES", "Client2", "0100");
        grant("SALES", "Order", "0010");
        // Full rights on the rows that point nowhere must neither fail the apply nor show
        // anything.
        for (const char* p : {"Ghost", "Bogus", "NoBand", "Report"})
            grant("SALES", p, "1111");
        grant("FEW", "Order", "0010");
        grant("NONE", "Missing", "1111");  // a program the catalogue does not list
    }
    void grant(const QString& group, const QString& program, const QString& rights)
    {
        // Turns a four-character rights string into four 0/1 values in the order Change, Read,
        // Print, Lock. Read and Lock go through Dialect::quote, so each engine gets its own
        // quoting of those column names.
        QVariantList v{group, program};
        for (int i = 0; i < 4; ++i)
            v << (rights[i] == QLatin1Char('1') ? 1 : 0);
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) "
                                             "VALUES (?, ?, ?, ?, ?, ?)")
                                  .arg(Dialect::quote("Read"), Dialect::quote("Lock")),
                              v));
    }
    bool shown(const char* band, const char* tool) { return main.commandBar()->tool(band, tool)->isVisible(); }
    Tool* tool(const char* band, const char* name) { return main.commandBar()->tool(band, name); }
    // Sets the session's group, then requires ApplyMenuRights to succeed.
    void applyFor(const QString& group)
    {
        session().strGroupID = group;
        ASSERT_TRUE(ApplyMenuRights(*main.commandBar()));
    }
    shell::MainWindow main;
};
K7_DB_TEST_SUITE(MenuRightsTest);

// GetProgramRights reads only the current group's row for a program and returns "0000" when there
// is none. An id full of quotes is matched as a plain value. No message is shown for any of these.
TEST_P(MenuRightsTest, ProgramRightsOfTheCurrentGroup)
{
    session().strGroupID = "SALES";
    EXPECT_EQ(GetProgramRights("Client"), "1100");
    EXPECT_EQ(GetProgramRights("Order"), "0010");
    EXPECT_EQ(GetProgramRights("Dept"), "0000");      // no row
    EXPECT_EQ(GetProgramRights("Missing"), "0000");   // another group's row
    EXPECT_EQ(GetProgramRights("x' OR '1'='1"), "0000");
    session().strGroupID = "NONE";
    EXPECT_EQ(GetProgramRights("Missing"), "1111");
    EXPECT_TRUE(seams.messages.shown.empty());
}

TEST_P(MenuRightsTest, CommandsFollowTheGroupsRights)
{
    applyFor("SALES");
    EXPECT_FALSE(shown("menuMaster", "mnuCompany"));  // "0000"
    EXPECT_FALSE(shown("menuMaster", "mnuDept"));     // no row
    // Two rows for one command: the later one decides.
    EXPECT_TRUE(shown("menuMaster", "mnuClient"));
    // Client has Order_ID 30 and Client2 has 80, so Client2 gives mnuClient its caption and its
    // tag "0100". The tag holds the rights string.
    EXPECT_EQ(tool("menuMaster", "mnuClient")->caption(), "客户二");
    EXPECT_EQ(tool("menuMaster", "mnuClient")->tag(), "0100");
    // Print alone is enough to show a command.
    EXPECT_TRUE(shown("menuImplement", "mnuOrder"));
    EXPECT_EQ(tool("menuImplement", "mnuOrder")->caption(), "订单");
    EXPECT_EQ(tool("menuImplement", "mnuOrder")->tag(), "0010");

    // A menuMain entry shows only when one of its band's commands shows. menuCRM stays hidden
    // although Bogus has full rights there. menuFinance stays hidden although Report does.
    // menuAssistant, menuWindows and menuHelp show without any rights.
    const struct {
        const char* entry;
        bool visible;
    } entries[] = {
        {"menuMaster", true},   {"menuImplement", true}, {"menuCRM", false},      {"menuSource", false},
        {"menuSMS", false},     {"menuFinance", false},  {"menuAnalysis", false}, {"menuSystem", false},
        {"menuAssistant", true}, {"menuWindows", true},  {"menuHelp", true},
    };
    for (const auto& e : entries)
        EXPECT_EQ(shown("menuMain", e.entry), e.visible) << e.entry;
    // The unknown band's row did not touch the command of the same name elsewhere.
    EXPECT_EQ(tool("menuMaster", "mnuCompany")->tag(), "");
}

TEST_P(MenuRightsTest, NoRightsLeaveOnlyTheUngovernedMenus)
{
    // NONE's only row is for a program the catalogue does not list, so every band
    // RightsGovernedBands names stays hidden.
    applyFor("NONE");
    for (const QString& band : RightsGovernedBands())
        EXPECT_FALSE(main.commandBar()->tool("menuMain", band)->isVisible()) << band.toStdString();
    for (const char* e : {"menuAssistant", "menuWindows", "menuHelp"})
        EXPECT_TRUE(shown("menuMain", e)) << e;
}

TEST_P(MenuRightsTest, AGroupWithFewerRightsLosesThePreviousCommands)
{
    applyFor("SALES");
    // FEW applied after SALES hides the commands SALES showed, so each apply resets visibility
    // instead of only adding to it.
    applyFor("FEW");
    EXPECT_FALSE(shown("menuMaster", "mnuClient"));
    EXPECT_FALSE(shown("menuMain", "menuMaster"));
    EXPECT_TRUE(shown("menuImplement", "mnuOrder"));
}

TEST_P(MenuRightsTest, UnreadableRightsHideTheGovernedMenus)
{
    applyFor("SALES");
    ASSERT_TRUE(db().exec("DROP TABLE Security_Group"));
    // With Security_Group dropped, ApplyMenuRights returns false and hides every governed band
    // rather than leaving SALES's menus in place. Exactly one message is shown.
    EXPECT_FALSE(ApplyMenuRights(*main.commandBar()));
    for (const QString& band : RightsGovernedBands())
        EXPECT_FALSE(main.commandBar()->tool("menuMain", band)->isVisible()) << band.toStdString();
    EXPECT_EQ(seams.messages.shown.size(), 1u);  // the read reports itself
}

TEST_P(MenuRightsTest, SignInBuildsMenusAndStatusBar)
{
    QTemporaryDir dir;
    // Sign-in reads the settings file, so the session's ini is pointed at the test database from a
    // temporary folder. The user belongs to SALES, and the attempt must build its menus, fill the
    // status bar and leave the main window enabled.
    test::writeSettingsFile(session(), dir, testDb().settings());
    ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Is_Active, PW_Status, PW_Date) "
                          "VALUES ('li', '李四', ?, 'SALES', 1, 1, ?)",
                          {HashPassword("pw"), QDate::currentDate().toString("yyyyMMdd")}));
    SignIn s;
    ASSERT_TRUE(s.attempt("li", "pw", "x").signedIn);
    EXPECT_TRUE(shown("menuImplement", "mnuOrder"));
    EXPECT_EQ(tool("StatusBar", "mnuUserName")->caption(), "当前用户:李四");
    EXPECT_EQ(tool("StatusBar", "mnuGroupName")->caption(), "当前组:销售");
    EXPECT_TRUE(main.isEnabled());
}

} // namespace

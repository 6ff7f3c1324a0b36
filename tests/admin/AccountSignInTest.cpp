// An administrator makes a group and a user in it; the user signs in with
// the initial password, must change it, and meets exactly what was granted.
#include "AdminTestUtil.h"
#include "admin/data/GroupStore.h"
#include "admin/data/UserStore.h"
#include "core/CoreTestUtil.h"
#include "core/Hooks.h"
#include "core/PasswordChange.h"
#include "core/RowScopes.h"
#include "core/SignIn.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/session/UserContext.h"
#include "shell/MainWindow.h"
#include "support/TestDb.h"

#include <QSet>
#include <QTemporaryDir>

using namespace k7;
using namespace k7::admin;

// Seeds one company and four clients. Client 1 is owned by the user the test creates, client 2 has
// an empty owner, and clients 3 and 4 belong to another user, of whom the test grants client 3
// only.
class AccountSignIn : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Sets the session user to ADMIN for the setup and the administrator's stores.
        session().strUserID = "ADMIN";
        const char* rows[] = {
            "INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '总公司')",
            "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) VALUES "
            "(1, '自己的', 'C1', 'zhang'), (2, '无主的', 'C1', ''), (3, '授权的', 'C1', 'other'), (4, '别人的', 'C1', 'other')",
        };
        // A failing insert stops the test during setup and reports its statement.
        for (const char* sql : rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
    void TearDown() override
    {
        // Clears every hook so that the password-change lambda, which captures the test's locals,
        // does not outlive the test.
        core::hooks() = core::Hooks{};
        test::DbTest::TearDown();
    }
    // Holds the settings file that sign-in reads; the directory goes with the fixture.
    QTemporaryDir dir;
};
K7_DB_TEST_SUITE(AccountSignIn);

TEST_P(AccountSignIn, ANewMemberChangesTheInitialPasswordAndSeesOnlyWhatWasGranted)
{
    // One main window serves the whole test, and its command bar is read after the second sign-in.
    shell::MainWindow main;
    const UserContext admin{.userId = "ADMIN", .userName = "系统管理员", .today = session().strToday};

    // The group: Read on clients, Change on companies and the user list.
    const QMap<QString, Right> granted = {{"Client", Right::Read}, {"Company", Right::Change}, {"User", Right::Change}};
    RightsTable rights;
    GroupStore groups(db(), admin);
    ASSERT_TRUE(groups.loadRights(QString(), rights));
    // Each rights row whose program is in granted gets that right; every other row keeps what
    // loadRights gave for a new group.
    for (int r = 0; r < int(rights.rows.size()); ++r) {
        if (granted.contains(rights.rows[size_t(r)].programId)) {
            ASSERT_TRUE(rights.edit(r, granted[rights.rows[size_t(r)].programId], true));
        }
    }
    GroupStore::Problem gp;
    ASSERT_TRUE(groups.save({"SALES", "销售组", "", true}, rights, true, true, &gp));

    // The user, granted client 3 of another user.
    UserStore users(db(), admin);
    ScopeLists lists = MakeScopeLists();
    ASSERT_TRUE(users.loadScopes(QString(), lists));
    // Only the row whose first cell is "3" is ticked, which grants client 3 of the other owner;
    // every other row is cleared.
    for (ScopeRow& row : lists[0].rows)
        row.ticked = row.cells[0] == "3";
    UserStore::SaveRequest req;
    req.isNew = true;
    req.account.userId = "zhang";
    req.account.userName = "张三";
    req.account.companyId = "C1";
    req.account.companyName = "总公司";
    req.account.groupId = "SALES";
    req.account.groupName = "销售组";
    req.newPassword = "Init-pw1";
    UserStore::Problem up;
    ASSERT_TRUE(users.save(req, lists, nullptr, &up)) << int(up);

    // First sign-in: told the password is an initial one and made to change it.
    test::writeSettingsFile(session(), dir, testDb().settings());
    bool asked = false;
    // Takes the place of the password dialog: when sign-in asks for a change, it applies the new
    // password so the second sign-in can use it.
    core::hooks().changePassword = [&](QWidget*) {
        asked = true;
        const auto changed = core::PasswordChange::apply("Init-pw1", "New-pw22", "New-pw22");
        ASSERT_TRUE(changed);
        EXPECT_TRUE(changed->changed);
    };
    core::SignIn first;
    ASSERT_TRUE(first.attempt("zhang", "Init-pw1", "x").signedIn);
    EXPECT_TRUE(asked);
    // On failure, every shown message is printed, joined.
    EXPECT_TRUE(seams.messages.texts().contains("您的密码为管理员分配的初始密码,请及时修改!"))
        << seams.messages.texts().join("; ").toStdString();

    // Own, ownerless and granted clients; not the other user's.
    Recordset rs;
    // The scope is built from the session after sign-in, so it is the new user's; the expected 1,
    // 2, 3 covers own, ownerless and granted clients, while 4 stays out.
    const SqlFragment scope = core::ClientScopeSQL(UserContext::fromSession(session()));
    ASSERT_TRUE(session().db().select("SELECT Client_ID FROM crm_Client WHERE Client_ID IN " + scope.text +
                                          " ORDER BY Client_ID",
                                      scope.params, rs));
    QStringList seen;
    for (int r = 0; r < rs.size(); ++r)
        seen << rs.text(r, 0);
    EXPECT_EQ(seen, QStringList({"1", "2", "3"}));

    // Next sign-in with the changed password: no question, exactly the granted commands.
    asked = false;
    seams.messages.shown.clear();
    core::SignIn second;
    // The initial password must now be refused, which proves the change was stored.
    EXPECT_FALSE(second.attempt("zhang", "Init-pw1", "x").signedIn);
    ASSERT_TRUE(second.attempt("zhang", "New-pw22", "x").signedIn);
    EXPECT_FALSE(asked);
    Recordset catalogue;
    ASSERT_TRUE(session().db().select("SELECT Program_ID, Band_ID, Menu_ID FROM sys_Program_List WHERE Menu_ID<>''", {},
                                      catalogue));
    QSet<QString> expected, shown;
    // Every granted catalogue program must have a tool, and any visible tool is collected, so
    // shown equals expected only if no tool outside the grant is visible.
    for (int r = 0; r < catalogue.size(); ++r) {
        const QString band = catalogue.text(r, 1), menu = catalogue.text(r, 2);
        Tool* t = main.commandBar()->tool(band, menu);
        if (granted.contains(catalogue.text(r, 0))) {
            ASSERT_NE(t, nullptr) << menu.toStdString();
            expected << menu;
        }
        if (t && t->isVisible())
            shown << menu;
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(expected, QSet<QString>({"mnuClient", "mnuCompany", "mnuUser"}));
    // Read on clients shows as the tag 0100.
    EXPECT_EQ(main.commandBar()->tool("menuMaster", "mnuClient")->tag(), "0100");
}

// How a failed store call reaches the user, and the stores of sign-in,
// rights and the user's row.
#include "core/AccessStore.h"
#include "core/Hooks.h"
#include "core/Passwords.h"
#include "core/StoreCalls.h"
#include "support/StoreResults.h"
#include "support/TestDb.h"

using namespace k7;
using namespace k7::core;

namespace {

// A database error flagged connectionLost, the only kind Reported answers with a reconnect and one
// more try.
StoreError lostConnection()
{
    StoreError e = StoreError::database(DbError{});
    e.text = QStringLiteral("连接已中断");
    e.connectionLost = true;
    return e;
}

// A database error without the flag: shown to the user, never retried.
StoreError brokenRead()
{
    StoreError e = StoreError::database(DbError{});
    e.text = QStringLiteral("no such table");
    return e;
}

TEST(Reported, ShowsDatabaseFailuresAndRepeatsOnlyAfterALostConnection)
{
    // answers.at(tries++) throws if Reported tries more often than the case lists answers, so
    // extra retries cannot pass unnoticed.
    const struct {
        const char* name;
        std::vector<Result<int>> answers;  // one per try
        int tries, reconnects;
        QStringList shown;
        bool ok;
    } cases[] = {
        {"success", {1}, 1, 0, {}, true},
        {"missing is the window's to tell", {StoreError::missing()}, 1, 0, {}, false},
        {"refusal is the window's to tell", {StoreError::refused("x")}, 1, 0, {}, false},
        {"a plain failure", {brokenRead()}, 1, 0, {"no such table"}, false},
        {"lost, then read again", {lostConnection(), 7}, 2, 1, {"连接已中断"}, true},
        {"lost twice", {lostConnection(), lostConnection()}, 2, 1, {"连接已中断", "连接已中断"}, false},
        {"lost, then gone", {lostConnection(), StoreError::missing()}, 2, 1, {"连接已中断"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScopedSeams seams;
        int reconnects = 0;
        hooks().reconnect = [&](QWidget*) { ++reconnects; };
        size_t tries = 0;
        const Result<int> r = Reported(nullptr, [&] { return c.answers.at(tries++); });
        // The hooks are reset straight after the call because the lambda holds a reference to the
        // loop-local reconnects.
        hooks() = Hooks{};
        EXPECT_EQ(int(tries), c.tries);
        EXPECT_EQ(reconnects, c.reconnects);
        EXPECT_EQ(seams.messages.texts(), c.shown);
        for (const auto& m : seams.messages.shown)
            EXPECT_EQ(m.title, "错误");
        EXPECT_EQ(r.ok(), c.ok);
    }
}

// Fixture rows: o'brien active with PW_Status 0 and PW_Date '20261201', idle inactive, old in the
// inactive group, and plain holding 'pw' unhashed.
class AccessStores : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES "
                              "('SALES', '销售', 1), ('OLD', '旧', 0)"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Is_Active, PW_Status, PW_Date) "
                              "VALUES ('o''brien', '奥', ?, 'SALES', 1, 0, '20261201'), "
                              "('idle', '闲', ?, 'SALES', 0, 1, ''), ('old', '老', ?, 'OLD', 1, 1, ''), "
                              "('plain', '旧密码', 'pw', 'SALES', 1, 1, '')",
                              {HashPassword("pw"), HashPassword("pw"), HashPassword("pw")}));
    }
    // Builds an AccessStore on the fixture's database for the given user and group.
    AccessStore as(const QString& user, const QString& group)
    {
        UserContext u;
        u.userId = user;
        u.groupId = group;
        return AccessStore(db(), u);
    }
};
K7_DB_TEST_SUITE(AccessStores);

// Inactive users and users of inactive groups get the same UnknownUser verdict as a nonexistent
// id. ASSERT_TRUE(v) requires the query itself to succeed.
TEST_P(AccessStores, SignInVerdicts)
{
    using V = SignInStore::Verdict;
    const struct {
        const char *user, *password;
        V verdict;
    } cases[] = {
        {"o'brien", "pw", V::Accepted},
        {"o'brien", "PW", V::WrongPassword},
        {"o'brien", "", V::WrongPassword},
        {"nobody", "pw", V::UnknownUser},
        {"idle", "pw", V::UnknownUser},  // an inactive user
        {"old", "pw", V::UnknownUser},   // of an inactive group
        {"x' OR '1'='1", "pw", V::UnknownUser},
    };
    const SignInStore store(db());
    for (const auto& c : cases) {
        const auto v = store.verify(c.user, c.password);
        ASSERT_TRUE(v) << c.user;
        EXPECT_EQ(v.value(), c.verdict) << c.user << " / " << c.password;
    }
}

TEST_P(AccessStores, APasswordKeptInPlainIsHashedOnlyWhenItSignsIn)
{
    const SignInStore store(db());
    // Each valueOr default is the opposite verdict, so a failed call cannot pass by accident.
    EXPECT_EQ(test::valueOr(store.verify("plain", "wrong"), SignInStore::Verdict::Accepted),
              SignInStore::Verdict::WrongPassword);
    // A wrong password leaves the plain text stored. Only a successful verify rewrites it as a
    // hash.
    EXPECT_EQ(db().scalar("SELECT Password FROM sys_User WHERE User_ID = 'plain'").toString(), "pw");
    EXPECT_EQ(test::valueOr(store.verify("plain", "pw"), SignInStore::Verdict::WrongPassword),
              SignInStore::Verdict::Accepted);
    const QString stored = db().scalar("SELECT Password FROM sys_User WHERE User_ID = 'plain'").toString();
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword(stored, "pw"));
}

TEST_P(AccessStores, RightsMenusAndTheUsersRow)
{
    ASSERT_TRUE(db().exec("DELETE FROM sys_Program_List"));
    ASSERT_TRUE(db().exec("INSERT INTO sys_Program_List (Program_ID, Program_Name, Order_ID, Band_ID, Menu_ID) VALUES "
                          "('Client', '客户', 20, 'menuMaster', 'mnuClient'), ('Order', '订单', 10, 'menuImplement', 'mnuOrder'), "
                          "('Hidden', '无菜单', 5, 'menuMaster', '')"));
    // Read and Lock are quoted through Dialect::quote. The columns go in the order Change, Read,
    // Print, Lock, so SALES on Client gives 1, 0, 1, 0.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) VALUES "
                                         "('SALES', 'Client', 1, 0, 1, 0), ('OTHER', 'Order', 1, 1, 1, 1)")
                              .arg(Dialect::quote("Read"), Dialect::quote("Lock"))));
    const AccessStore sales = as("o'brien", "SALES");
    // The rights string is the four flags in that order, e.g. "1010". A program without a row for
    // the group gives "0000".
    EXPECT_EQ(test::valueOr(sales.programRights("Client"), QString("?")), "1010");
    EXPECT_EQ(test::valueOr(sales.programRights("Order"), QString("?")), "0000");  // another group's row
    EXPECT_EQ(test::valueOr(sales.programOfTool("menuMaster", "mnuClient"), QString("?")), "Client");
    // An unknown menu item yields an empty program id rather than an error.
    EXPECT_EQ(test::valueOr(sales.programOfTool("menuMaster", "mnuNone"), QString("?")), "");

    std::vector<MenuEntry> menu;
    ASSERT_TRUE(test::take(sales.menuEntries(), menu));
    // Order_ID 10 sorts Order before Client at 20. Hidden, with an empty Menu_ID, is left out.
    ASSERT_EQ(menu.size(), 2u);  // in catalogue order, the entry without a menu left out
    EXPECT_EQ(menu[0].menu, "mnuOrder");
    EXPECT_EQ(menu[0].rights, "0000");
    EXPECT_EQ(menu[1].programName, "客户");
    EXPECT_EQ(menu[1].rights, "1010");

    Recordset row;
    ASSERT_TRUE(test::take(sales.userRow(), row));
    EXPECT_EQ(row.text(0, "Group_Name"), "销售");
    AccessStore::PasswordState pw;
    ASSERT_TRUE(test::take(sales.passwordState(), pw));
    EXPECT_EQ(pw.status, 0);
    EXPECT_EQ(pw.changed, "20261201");

    // A user with no row gives the Missing error kind from both the row read and the
    // password-state read.
    const AccessStore gone = as("gone", "SALES");
    EXPECT_EQ(gone.userRow().error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(gone.passwordState().error().kind, StoreError::Kind::Missing);
}

} // namespace

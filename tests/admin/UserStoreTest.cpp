// The user account store: accounts, initial passwords and the nine grant
// tables, against both databases.
#include "AdminTestUtil.h"
#include "admin/data/UserStore.h"
#include "core/Passwords.h"
#include "support/StoredValues.h"
#include "support/HeldValues.h"
#include "support/TestDb.h"
#include "support/TextWidths.h"

#include <functional>

using namespace k7;
using namespace k7::admin;

// li starts with client 3 granted twice, client 99 (which has no crm_Client row), user boss and
// medium GONE (which has no m_Media row). boss is the only user whose Flag_Client is 1, and
// company C3 has no clients.
class UserStoreTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        const char* rows[] = {
            "INSERT INTO sys_Group (Group_ID, Group_Name) VALUES ('SALES', '销售')",
            "INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', 'Acme'), ('C2', 'Beta'), ('C3', '无客户')",
            "INSERT INTO m_Dept (Dept_ID, Dept_Name, Company_ID) VALUES ('D1', '一部', 'C1'), ('D2', '二部', 'C2')",
            // Client 4 has no company row; client 99 (granted below) has no row at all.
            "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) VALUES "
            "(1, 'one', 'C1', 'other'), (2, 'two', 'C1', ''), (3, 'three', 'C2', 'other'), (4, 'four', 'CX', 'other')",
            "INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Company_ID, Dept_ID, Flag_Client, PW_Status, PW_Date) VALUES "
            "('other', '别人', 'x', 'SALES', 'C2', 'D2', 0, 1, '20260101'), "
            "('boss', '老板', 'x', 'SALES', 'C1', 'D1', 1, 1, '20260101'), "
            "('li', '李', 'x', 'SALES', 'C1', 'D1', 0, 1, '20260101')",
            "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV1', '一台', '电视'), ('NP1', '日报', '报纸')",
            "INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('li', 3), ('li', 99), ('li', 3)",
            "INSERT INTO security_User (User_ID, \"user\") VALUES ('li', 'boss')",
            "INSERT INTO Security_Media (User_ID, Media_ID) VALUES ('li', 'GONE')",
        };
        for (const char* sql : rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
    // A new store is built on every call, acting as admin/管理员 on 20261214. These values appear in
    // log rows and mails.
    UserStore store() { return UserStore(db(), {.userId = "admin", .userName = "管理员", .today = "20261214"}); }
    QStringList grants(const char* table, const char* column, const QString& user)
    {
        // Sorted by the selected column so comparisons do not depend on insert order. Duplicate
        // grants stay in the list.
        return test::column(db(), QStringLiteral("SELECT %1 FROM %2 WHERE User_ID=? ORDER BY 1").arg(column, table),
                            {user});
    }
    // A request that passes every check: a new user with ID, name, company, group, their names and
    // a password, and no mail.
    UserStore::SaveRequest newUser(const QString& id)
    {
        UserStore::SaveRequest r;
        r.isNew = true;
        r.account.userId = id;
        r.account.userName = "张三";
        r.account.companyId = "C1";
        r.account.companyName = "Acme";
        r.account.groupId = "SALES";
        r.account.groupName = "销售";
        r.newPassword = "Init-pw1";
        return r;
    }
    // Sets the tick on every row whose key matches, not only the first.
    static void tick(ScopeList& list, const QString& key, bool on = true)
    {
        for (size_t i = 0; i < list.rows.size(); ++i)
            if (list.key(int(i)) == key)
                list.rows[i].ticked = on;
    }
};
K7_DB_TEST_SUITE(UserStoreTest);

TEST_P(UserStoreTest, GridsListEveryMasterRowAndGrantsWhoseRowIsGone)
{
    ScopeLists lists = MakeScopeLists();
    ASSERT_TRUE(store().loadScopes("li", lists));
    // Each row becomes its cells joined by "|", followed by "*" when ticked, such as
    // "3|Beta|three*".
    auto rowsOf = [&](ScopeKind k) {
        QStringList out;
        const ScopeList& l = lists[size_t(k)];
        for (const ScopeRow& r : l.rows)
            out << (r.cells.join('|') + (r.ticked ? "*" : ""));
        return out;
    };
    // By company name then key; the client without a company row is listed,
    // and so is the grant of a client that is gone (once, though stored twice).
    EXPECT_EQ(rowsOf(ScopeKind::Client),
              QStringList({"4||four", "99||*", "1|Acme|one", "2|Acme|two", "3|Beta|three*"}));
    // C3 is listed even though no client belongs to it.
    EXPECT_EQ(rowsOf(ScopeKind::Company), QStringList({"C1|Acme", "C2|Beta", "C3|无客户"}));
    EXPECT_EQ(rowsOf(ScopeKind::Dept), QStringList({"D1|Acme|一部", "D2|Beta|二部"}));
    // Not the user being edited; a user who sees every client only when granted.
    EXPECT_EQ(rowsOf(ScopeKind::User), QStringList({"boss|Acme|一部|老板*", "other|Beta|二部|别人"}));
    // The media type column is filled; a granted medium that is gone stays.
    EXPECT_EQ(rowsOf(ScopeKind::Media), QStringList({"GONE||*", "NP1|日报|报纸", "TV1|一台|电视"}));
    // Branches are 所有 followed by the named companies of client rows. Client 4's unknown company
    // CX adds none.
    EXPECT_EQ(lists[0].branches(), QStringList({"所有", "Acme", "Beta"}));

    // A new user: the same rows, nothing ticked, every user listed.
    ScopeLists fresh = MakeScopeLists();
    // An empty ID loads the lists for a new user. Client 99 then drops out, leaving the four
    // crm_Client rows.
    ASSERT_TRUE(store().loadScopes(QString(), fresh));
    EXPECT_EQ(fresh[0].rows.size(), 4u);
    EXPECT_EQ(fresh[size_t(ScopeKind::User)].rows.size(), 2u);  // boss sees all clients
    for (const ScopeList& l : fresh)
        for (const ScopeRow& r : l.rows)
            EXPECT_FALSE(r.ticked);
}

TEST_P(UserStoreTest, ANewUserGetsAnInitialPasswordItsGrantsAndALogRow)
{
    ScopeLists lists = MakeScopeLists();
    ASSERT_TRUE(store().loadScopes(QString(), lists));
    tick(lists[size_t(ScopeKind::Client)], "2");
    tick(lists[size_t(ScopeKind::Dept)], "D2");
    tick(lists[size_t(ScopeKind::Media)], "TV1");
    // "w,a,ng" is saved as "wang": every comma is dropped from the ID.
    auto req = newUser("w,a,ng");
    QString saved;
    UserStore::Problem problem;
    ASSERT_TRUE(store().save(req, lists, &saved, &problem)) << int(problem);
    EXPECT_EQ(saved, "wang");

    Recordset rs;
    ASSERT_TRUE(db().select("SELECT * FROM sys_User WHERE User_ID='wang'", {}, rs));
    ASSERT_EQ(rs.size(), 1);
    // Only a hash is stored, and it verifies against the typed password. PW_Status 0 and today's
    // date mark a password set by the administrator.
    EXPECT_TRUE(core::IsPasswordHash(rs.text(0, "Password")));
    EXPECT_TRUE(core::VerifyPassword(rs.text(0, "Password"), "Init-pw1"));
    EXPECT_EQ(rs.integer(0, "PW_Status"), Held<int>(0));
    EXPECT_EQ(rs.text(0, "PW_Date"), "20261214");
    // A new user gets these five flags set to 1.
    for (const char* c : {"Flag_Receive", "Flag_Pay", "Flag_Order", "Flag_Contact", "Is_Active"})
        EXPECT_EQ(rs.integer(0, c), Held<int>(1)) << c;
    EXPECT_EQ(grants("Security_Client", "Client_ID", "wang"), QStringList({"2"}));
    EXPECT_EQ(grants("security_Dept", "Dept_ID", "wang"), QStringList({"D2"}));
    EXPECT_EQ(grants("Security_Media", "Media_ID", "wang"), QStringList({"TV1"}));
    // Key goes through Dialect::quote so the same query runs on each engine. The log row records
    // the action, the user's name and the acting user, admin.
    EXPECT_EQ(test::column(db(), "SELECT Action_Name || ':' || Description || ':' || User_ID FROM Log "
                                 "WHERE Program_ID='User' AND " + Dialect::quote("Key") + "='wang'"),
              QStringList({"新增:用户名称[张三]:admin"}));

    // The same ID again, typed with other commas, is refused before writing.
    auto again = newUser(",wang,");
    EXPECT_FALSE(store().save(again, lists, &saved, &problem));
    EXPECT_EQ(problem, UserStore::Problem::IdExists);
}

TEST_P(UserStoreTest, ChecksRunInOrderAndStopAtTheFirst)
{
    using P = UserStore::Problem;
    // Each case changes one fresh valid request. Most changes also break a later check, which
    // shows the earlier check is the one reported.
    struct Case {
        std::function<void(UserStore::SaveRequest&)> change;
        P expected;
    } cases[] = {
        {[](auto& r) { r.account.userId = " , ,"; r.account.userName = ""; }, P::EmptyId},
        {[](auto& r) { r.account.userName = "  "; r.account.groupName = ""; }, P::EmptyName},
        {[](auto& r) { r.newPassword.clear(); }, P::NoPassword},
        {[](auto& r) { r.account.companyName = " "; }, P::EmptyCompany},
        // A group that is gone loads with its ID and no name.
        {[](auto& r) { r.account.groupName.clear(); }, P::EmptyGroup},
        {[](auto& r) { r.account.mail = " a@b.cn"; }, P::BadMail},
        {[](auto& r) { r.mail = true; }, P::NoMailAddress},
        {[](auto& r) { r.account.userId = "l,i"; }, P::IdExists},
        {[](auto& r) { r.account.mail = "a@b.cn"; r.mail = true; }, P::None},
    };
    for (const Case& c : cases) {
        auto r = newUser("new");
        c.change(r);
        // The problem's own text is streamed so a failure names the check in words.
        EXPECT_EQ(store().check(r), c.expected) << UserStore::problemText(c.expected).toStdString();
    }
    // An existing user keeps the stored password when none is typed; its ID
    // is never tested for uniqueness.
    auto r = newUser("li");
    r.isNew = false;
    r.newPassword.clear();
    EXPECT_EQ(store().check(r), P::None);
}

// Every typed text takes as many characters as its column holds and is
// refused, naming the field, one beyond: the same on both engines, nothing
// written, for a new user and for an existing one.
TEST_P(UserStoreTest, TextsBeyondTheirColumnsAreRefusedNamingTheField)
{
    struct Field {
        const char* column;
        // A pointer to member lets one loop write any of the text fields of the account.
        QString UserAccount::*member;
        int width;
        const char* field;
    };
    const Field fields[] = {
        {"User_Name", &UserAccount::userName, 50, "用户名称"},
        {"Title", &UserAccount::title, 50, "部门职务"},
        {"Mobile_Phone", &UserAccount::mobile, 50, "移动电话"},
        {"Remark", &UserAccount::remark, 200, "备注"},
    };
    ScopeLists lists = MakeScopeLists();
    for (const bool isNew : {true, false})
        for (const Field& f : fields)
            for (const test::TextAtWidth& t : test::textsAround(f.width)) {
                SCOPED_TRACE(QStringLiteral("%1 %2: %3 x %4")
                                 .arg(isNew ? "new" : "edit", f.column, t.text.left(1))
                                 .arg(t.text.size())
                                 .toStdString());
                // "zhang" is new and deleted after every try so the next insert starts over. li
                // exists and is simply overwritten.
                auto r = newUser(isNew ? "zhang" : "li");
                r.isNew = isNew;
                r.account.*f.member = t.text;
                QString saved;
                UserStore::Problem problem = UserStore::Problem::None;
                DbError e;
                const bool ok = store().save(r, lists, &saved, &problem, &e);
                // The column is read back whatever the outcome, to show whether anything was
                // written.
                const QString stored = db().scalar(QStringLiteral("SELECT %1 FROM sys_User WHERE User_ID=?").arg(f.column),
                                                   {r.account.userId}).toString();
                if (t.fits) {
                    ASSERT_TRUE(ok) << e.text.toStdString();
                    EXPECT_EQ(stored, t.text);
                } else {
                    EXPECT_FALSE(ok);
                    // The refusal is TooLong, and its text names the field's label and width.
                    // checkColumns refuses the same account, naming the column.
                    EXPECT_EQ(problem, UserStore::Problem::TooLong);
                    EXPECT_EQ(e.text, test::tooLongText(QString::fromUtf8(f.field), f.width));
                    const Status refused = store().checkColumns(r);
                    ASSERT_FALSE(refused.ok());
                    EXPECT_EQ(refused.error().field, QString::fromLatin1(f.column));
                    EXPECT_NE(stored, t.text);
                }
                // Only the inserted user is removed; li keeps whatever its last fitting save
                // wrote.
                ASSERT_TRUE(db().exec("DELETE FROM sys_User WHERE User_ID='zhang'"));
            }
    // The ID as stored (without its commas) is what must fit.
    auto r = newUser(QString(20, QLatin1Char('z')) + ",");
    QString saved;
    ASSERT_TRUE(store().save(r, lists, &saved, nullptr));
    EXPECT_EQ(saved, QString(20, QLatin1Char('z')));
    // Twenty-one 张 exceed the same limit of 20, so the error names 用户代号 and no row is written.
    r = newUser(QString(21, QChar(u'张')));
    UserStore::Problem problem = UserStore::Problem::None;
    DbError e;
    EXPECT_FALSE(store().save(r, lists, &saved, &problem, &e));
    EXPECT_EQ(e.text, test::tooLongText("用户代号", 20));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sys_User WHERE User_ID=?", {r.account.userId}).toInt(), 0);
}

TEST_P(UserStoreTest, AnAdministratorsSaveSetsThePasswordStatus)
{
    ScopeLists lists = MakeScopeLists();
    const QString oldHash = core::HashPassword("mine");
    // Whatever status the row held before, 0 or 1, the result is the same.
    for (int status : {0, 1}) {
        ASSERT_TRUE(db().exec("UPDATE sys_User SET Password=?, PW_Status=?, PW_Date='20250505' WHERE User_ID='li'",
                              {oldHash, status}));
        UserAccount a;
        ASSERT_EQ(store().load("li", a), UserStore::Loaded::Row);
        // The password left alone: it counts as the user's own, whatever it was.
        UserStore::SaveRequest r{false, a, QString(), false};
        r.account.userName = "李四";
        ASSERT_TRUE(store().save(r, lists, nullptr, nullptr));
        EXPECT_EQ(db().scalar("SELECT PW_Status FROM sys_User WHERE User_ID='li'").toInt(), 1) << status;
        EXPECT_EQ(db().scalar("SELECT PW_Date FROM sys_User WHERE User_ID='li'").toString(), "20250505");
        EXPECT_EQ(db().scalar("SELECT Password FROM sys_User WHERE User_ID='li'").toString(), oldHash);

        // "Mine" verifies and "mine" does not, so the case of letters counts. Status goes to 0 as
        // an administrator's password, but PW_Date keeps 20250505 rather than today.
        r.newPassword = "Mine";  // differs only in letter case: still a new one
        ASSERT_TRUE(store().save(r, lists, nullptr, nullptr));
        Recordset rs;
        ASSERT_TRUE(db().select("SELECT * FROM sys_User WHERE User_ID='li'", {}, rs));
        EXPECT_EQ(rs.integer(0, "PW_Status"), Held<int>(0));
        EXPECT_EQ(rs.text(0, "PW_Date"), "20250505");
        EXPECT_TRUE(core::VerifyPassword(rs.text(0, "Password"), "Mine"));
        EXPECT_FALSE(core::VerifyPassword(rs.text(0, "Password"), "mine"));
        EXPECT_EQ(rs.text(0, "User_Name"), "李四");
    }
}

TEST_P(UserStoreTest, EachPriceSwitchAndShowAllSwitchRoundTripsToItsOwnColumn)
{
    UserAccount a;
    ASSERT_EQ(store().load("li", a), UserStore::Loaded::Row);
    EXPECT_EQ(a.groupName, "销售");
    EXPECT_EQ(a.companyName, "Acme");
    EXPECT_EQ(a.deptName, "一部");
    const char* switchCols[] = {"Flag_Client", "Flag_City", "Flag_Vendor", "Flag_Media", "Flag_Media_Type", "Flag_Daypart"};
    const char* priceCols[] = {"Cost_ShowClient", "Cost_ChangeClient", "Cost_ShowVendor", "Cost_ChangeVendor",
                               "Flag_Start", "Flag_End"};
    // In each of twelve rounds exactly one switch is on, and every column is checked. A switch
    // written to the wrong column shows up as two mismatches.
    for (int on = 0; on < 12; ++on) {
        UserAccount b = a;
        // showAll's six entries map in order onto Flag_Client through Flag_Daypart.
        b.showAll = {on == 0, on == 1, on == 2, on == 3, on == 4, on == 5};
        b.costShowClient = on == 6;
        b.costChangeClient = on == 7;
        b.costShowVendor = on == 8;
        b.costChangeVendor = on == 9;
        b.remindStart = on == 10;
        b.remindEnd = on == 11;
        ScopeLists lists = MakeScopeLists();
        ASSERT_TRUE(store().save({false, b, QString(), false}, lists, nullptr, nullptr));
        for (int i = 0; i < 12; ++i) {
            const char* col = i < 6 ? switchCols[i] : priceCols[i - 6];
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT %1 FROM sys_User WHERE User_ID='li'").arg(col)).toInt(),
                      i == on ? 1 : 0)
                << col << " with switch " << on;
        }
        // Loading again must give back the same switches, so reading and writing use the same
        // columns.
        UserAccount back;
        ASSERT_EQ(store().load("li", back), UserStore::Loaded::Row);
        EXPECT_EQ(back.showAll, b.showAll);
        EXPECT_EQ(back.costShowVendor, b.costShowVendor);
        EXPECT_EQ(back.costChangeClient, b.costChangeClient);
        EXPECT_EQ(back.remindEnd, b.remindEnd);
    }
}

TEST_P(UserStoreTest, AKindSwitchedToAllKeepsNoRows)
{
    UserAccount a;
    ASSERT_EQ(store().load("li", a), UserStore::Loaded::Row);
    ScopeLists lists = MakeScopeLists();
    ASSERT_TRUE(store().loadScopes("li", lists));
    ScopeList& cl = lists[size_t(ScopeKind::Client)];
    tick(cl, "1");
    tick(cl, "3", false);
    tick(lists[size_t(ScopeKind::User)], "other");
    tick(lists[size_t(ScopeKind::Media)], "TV1");
    // Rows another window wrote go as well.
    ASSERT_TRUE(db().exec("INSERT INTO security_Company (User_ID, Company_ID) VALUES ('li', 'C2')"));
    ASSERT_TRUE(db().exec("INSERT INTO Security_Media (User_ID, Media_ID) VALUES ('li', 'NP1')"));
    // Client show-all empties the client, company, dept and user tables. Media show-all empties
    // Security_Media.
    a.showAll[0] = true;  // every client: the four client tables end empty
    a.showAll[3] = true;  // every medium
    ASSERT_TRUE(store().save({false, a, QString(), false}, lists, nullptr, nullptr));
    for (const char* table : {"Security_Client", "security_Company", "security_Dept", "security_User", "Security_Media"})
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE User_ID='li'").arg(table)).toInt(), 0)
            << table;
    // Another user's rows stay.
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('other', 1)"));

    // Switched off again, the ticks the grids still hold are written anew.
    a.showAll[0] = false;
    a.showAll[3] = false;
    ASSERT_TRUE(store().save({false, a, QString(), false}, lists, nullptr, nullptr));
    // Turning the switches off writes what the grids still hold: clients 1 and 99 (3 was
    // unticked), users boss and other, media GONE and TV1. NP1 is not restored.
    EXPECT_EQ(grants("Security_Client", "Client_ID", "li"), QStringList({"1", "99"}));
    EXPECT_EQ(grants("security_User", "\"user\"", "li"), QStringList({"boss", "other"}));
    EXPECT_EQ(grants("Security_Media", "Media_ID", "li"), QStringList({"GONE", "TV1"}));
    // Other's client row, inserted between the saves, is left alone.
    EXPECT_EQ(grants("Security_Client", "Client_ID", "other"), QStringList({"1"}));
}

TEST_P(UserStoreTest, AGrantAddedElsewhereWhileTheDialogIsOpenSurvivesTheSave)
{
    UserAccount a;
    ASSERT_EQ(store().load("li", a), UserStore::Loaded::Row);
    ScopeLists lists = MakeScopeLists();
    ASSERT_TRUE(store().loadScopes("li", lists));
    tick(lists[0], "2");

    // The ownership window of another workstation grants client 1 meanwhile.
    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    ASSERT_TRUE(other.exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('li', 1)"));
    ASSERT_TRUE(store().save({false, a, QString(), false}, lists, nullptr, nullptr));
    // Only the tick change is written: client 1, added elsewhere, stays, and so do both stored
    // copies of 3.
    EXPECT_EQ(grants("Security_Client", "Client_ID", "li"), QStringList({"1", "2", "3", "3", "99"}));

    // The account deleted meanwhile: the save is refused and writes nothing.
    ASSERT_TRUE(other.exec("DELETE FROM sys_User WHERE User_ID='li'"));
    tick(lists[0], "4");
    DbError e;
    EXPECT_FALSE(store().save({false, a, QString(), false}, lists, nullptr, nullptr, &e));
    EXPECT_EQ(e.text, "数据已被删除,请重新查询!");
    EXPECT_EQ(grants("Security_Client", "Client_ID", "li").count("4"), 0);
}

TEST_P(UserStoreTest, ASaveFailingMidwayLeavesTheOldRows)
{
    UserAccount a;
    ASSERT_EQ(store().load("li", a), UserStore::Loaded::Row);
    ScopeLists lists = MakeScopeLists();
    ASSERT_TRUE(store().loadScopes("li", lists));
    // Every visible row is unticked first, so the save has removals as well as the two additions.
    for (ScopeList& l : lists)
        l.setVisibleTicks(false);
    tick(lists[0], "1");
    tick(lists[size_t(ScopeKind::Media)], "NP1");
    // The time-slot grid is written last; its table is gone, so that write fails.
    ScopeList& dayparts = lists[size_t(ScopeKind::Daypart)];
    // A ticked row keyed 7 is added to the time-slot grid, so the save reaches the dropped table
    // and fails there.
    dayparts.rows.push_back({{"7", "", ""}, true, false, false});
    ASSERT_TRUE(db().exec("DROP TABLE security_Daypart"));
    a.userName = "改名";
    DbError e;
    EXPECT_FALSE(store().save({false, a, QStringLiteral("new-pw"), false}, lists, nullptr, nullptr, &e));
    EXPECT_TRUE(e.isSet());
    // The account row, password, grants and log are all as before, so the whole save was undone
    // together.
    EXPECT_EQ(db().scalar("SELECT User_Name FROM sys_User WHERE User_ID='li'").toString(), "李");
    EXPECT_EQ(db().scalar("SELECT Password FROM sys_User WHERE User_ID='li'").toString(), "x");
    EXPECT_EQ(grants("Security_Client", "Client_ID", "li"), QStringList({"3", "3", "99"}));
    EXPECT_EQ(grants("Security_Media", "Media_ID", "li"), QStringList({"GONE"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Log WHERE Program_ID='User'").toInt(), 0);
    // Nothing was marked saved: the same ticks are written by the next save.
    EXPECT_EQ(lists[0].addedKeys(), QStringList({"1"}));
}

TEST_P(UserStoreTest, ManyGrantsAreWrittenInBatches)
{
    // Twice the batch size plus 37 gives two full batches and a partial last one.
    const int n = UserStore::kBatchRows * 2 + 37;
    {
        // A single transaction keeps the bulk insert of test clients quick.
        Transaction tx(db());
        for (int i = 1000; i < 1000 + n; ++i)
            ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID) VALUES (?, ?, 'C2')",
                                  {i, QStringLiteral("c%1").arg(i)}));
        ASSERT_TRUE(tx.commit());
    }
    UserAccount a;
    ASSERT_EQ(store().load("li", a), UserStore::Loaded::Row);
    ScopeLists lists = MakeScopeLists();
    ASSERT_TRUE(store().loadScopes("li", lists));
    // The filter narrows the grid to the C2 clients, so ticking the visible rows grants the new
    // clients and client 3.
    lists[0].filter(ScopeDisplay::All, "beta");
    lists[0].setVisibleTicks(true);   // the n new clients and client 3
    ASSERT_TRUE(store().save({false, a, QString(), false}, lists, nullptr, nullptr));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT Client_ID) FROM Security_Client WHERE User_ID='li' AND Client_ID >= 1000")
                  .toInt(),
              n);
    // Unticking the same rows removes them in batches too. Only 99, which has no company, stays.
    lists[0].setVisibleTicks(false);
    ASSERT_TRUE(store().save({false, a, QString(), false}, lists, nullptr, nullptr));
    EXPECT_EQ(grants("Security_Client", "Client_ID", "li"), QStringList({"99"}));
}

TEST_P(UserStoreTest, TheAccountMailCarriesAPasswordOnlyWhenOneWasSet)
{
    auto r = newUser("wang");
    r.account.mail = "wang@k7.example";
    const AccountMail m = store().accountMail(r, "wang");
    EXPECT_EQ(m.to, "wang@k7.example");
    EXPECT_EQ(m.subject, "欢迎使用 K7 Velm");
    // The body uses CRLF line ends, names the acting user, and gives today as 2026-12-14.
    EXPECT_EQ(m.body, "尊敬的 张三:\r\n\r\n管理员 开通了您登录 K7 Velm 系统的帐号,请您及时登录系统重新设置密码相关信息.\r\n"
                      "用户代号:wang,登录密码:Init-pw1.\r\n\r\n管理员\r\n2026-12-14\r\n");
    r.isNew = false;
    r.newPassword.clear();
    // Without a new password the mail says the account was changed, ends the ID line with a period
    // and has no password part.
    const AccountMail edit = store().accountMail(r, "wang");
    EXPECT_TRUE(edit.body.contains(" 修改了您登录 "));
    EXPECT_TRUE(edit.body.contains("用户代号:wang.\r\n"));
    EXPECT_FALSE(edit.body.contains("登录密码:"));
}

// A stored user the column checks cannot read (its table is gone) fails the
// save as a failed read, not as a text too long, and nothing is written.
TEST_P(UserStoreTest, AStoredUserThatCannotBeReadIsAFailedReadNotARefusal)
{
    auto r = newUser("li");
    r.isNew = false;
    // The remark is one past its width of 200 on purpose, to show the read failure is reported
    // first.
    r.account.remark = QString(201, QChar(u'备'));
    ScopeLists lists = MakeScopeLists();
    UserStore::Problem problem = UserStore::Problem::None;
    DbError e;
    {
        // The table is hidden only inside this block, so the final check can read li again.
        const test::HiddenTable hidden(db(), "sys_User");
        EXPECT_FALSE(store().save(r, lists, nullptr, &problem, &e));
    }
    // Reported as ReadFailed with a database error text, not as the too-long message. The name is
    // unchanged.
    EXPECT_EQ(problem, UserStore::Problem::ReadFailed);
    EXPECT_FALSE(e.text.isEmpty());
    EXPECT_NE(e.text, test::tooLongText("备注", 200));
    EXPECT_EQ(db().scalar("SELECT User_Name FROM sys_User WHERE User_ID='li'").toString(), "李");
}

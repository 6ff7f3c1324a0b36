// Row scopes, lookup queries, filter field definitions and field schemes
// against a real database.
#include "core/FilterFields.h"
#include "core/PickCatalogue.h"
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "platform/session/UserContext.h"
#include "support/StoredValues.h"
#include "support/TestDb.h"
#include "support/TextWidths.h"
#include "platform/session/UserContext.h"

#include <QSet>
#include <map>

using namespace k7;
using namespace k7::core;

namespace {

// Runs the fragment with its bound parameters and returns the first column as sorted ints. Sorting
// lets expectations ignore row order. A failed select reports the SQL text.
QList<int> ids(Database& db, const SqlFragment& q)
{
    Recordset rs;
    EXPECT_TRUE(db.select(q.text, q.params, rs)) << q.text.toStdString();
    QList<int> out;
    for (int r = 0; r < rs.size(); ++r)
        out << rs.value(r, 0).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class Scopes : public test::DbTest {
protected:
    // The test's user as the session holds it just now.
    UserContext me() { return UserContext::fromSession(session()); }

    void SetUp() override
    {
        test::DbTest::SetUp();
        // User a'x carries a quote, written doubled in SQL, so every scope built from the user id
        // must cope with it. a'x and b share company C1. Grants: e gets client 6, f gets user b, g
        // gets department D3, h gets company C1. Vendor v1 is a'x's, v2 has no owner, and v3 is
        // b's, unaudited and granted to a'x. Product 2 points at client 12, which does not exist.
        const char* rows[] = {
            "INSERT INTO sys_User (User_ID, User_Name, Dept_ID, Company_ID) VALUES "
            "('a''x', 'A', 'D1', 'C1'), ('b', 'B', 'D2', 'C1'), ('c', 'C', 'D3', 'C2'), ('d', 'D', 'D4', 'C3')",
            // Clients 1..5 owned by a'x, b, c, d and nobody; 6 by d too.
            "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Checked_Flag) VALUES "
            "(1, 'one', 'a''x', 1), (2, 'two', 'b', 0), (3, 'three', 'c', 1), (4, 'four', 'd', 1), (5, 'five', '', 1), "
            "(6, 'six', 'd', 1)",
            "INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('e', 6)",
            "INSERT INTO security_User (User_ID, \"user\") VALUES ('f', 'b')",
            "INSERT INTO security_Dept (User_ID, Dept_ID) VALUES ('g', 'D3')",
            "INSERT INTO security_Company (User_ID, Company_ID) VALUES ('h', 'C1')",
            "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User, Checked_Flag) VALUES "
            "(1, 'v1', 'a''x', 1), (2, 'v2', '', 1), (3, 'v3', 'b', 0)",
            "INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('a''x', 3)",
            "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (1, 1, 'p1'), (2, 12, 'p12'), (3, 3, 'p3')",
        };
        for (const char* sql : rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
};
K7_DB_TEST_SUITE(Scopes);

TEST_P(Scopes, ClientScopeByUser)
{
    struct Case {
        const char* user;
        bool all;
        bool ownOnly;
        QList<int> expected;
    } cases[] = {
        {"a'x", false, false, {1, 5}},          // own and ownerless
        {"a'x", false, true, {1}},              // own only
        {"a'x", true, false, {1, 2, 3, 4, 5, 6}},
        {"a'x", true, true, {1}},               // own-only wins over the all flag
        {"e", false, false, {5, 6}},            // one granted client
        {"f", false, false, {2, 5}},            // clients created by user b
        {"g", false, false, {3, 5}},            // department D3 (user c)
        {"h", false, false, {1, 2, 5}},         // company C1 (users a'x and b)
        {"nobody", false, false, {5}},
        {"'; DROP TABLE crm_Client; --", false, false, {5}},
    };
    // Client 5 has an empty Create_User, and every restricted user sees it.
    for (const Case& c : cases) {
        session().strUserID = QString::fromUtf8(c.user);
        session().blnAllClients = c.all;
        const SqlFragment scope = ClientScopeSQL(me(), c.ownOnly);
        // The scope always comes wrapped in " (" and ") ", so it can follow IN directly.
        EXPECT_TRUE(scope.text.startsWith(" (") && scope.text.endsWith(") "));
        EXPECT_EQ(ids(db(), "SELECT Client_ID FROM crm_Client WHERE Client_ID IN " + scope), c.expected) << c.user;
    }
    // The last case's user id would end an SQL string. It still sees only client 5, and crm_Client
    // still exists afterwards.
    EXPECT_TRUE(db().tableExists("crm_Client"));
}

TEST_P(Scopes, VendorAndPlainScopes)
{
    session().strUserID = "a'x";
    // Unlike clients, the ownerless vendor v2 is left out: a'x sees own v1 and granted v3.
    // Own-only leaves just v1, and blnAllVendors opens all three.
    EXPECT_EQ(ids(db(), "SELECT Vendor_ID FROM sms_Vendor WHERE Vendor_ID IN " + VendorScopeSQL(me())), (QList<int>{1, 3}));
    EXPECT_EQ(ids(db(), "SELECT Vendor_ID FROM sms_Vendor WHERE Vendor_ID IN " + VendorScopeSQL(me(), true)), (QList<int>{1}));
    session().blnAllVendors = true;
    EXPECT_EQ(ids(db(), "SELECT Vendor_ID FROM sms_Vendor WHERE Vendor_ID IN " + VendorScopeSQL(me())), (QList<int>{1, 2, 3}));

    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart (Daypart_ID, Media_ID) VALUES (7, 'M1'), (8, 'M2')"));
    ASSERT_TRUE(db().exec("INSERT INTO security_Daypart (User_ID, Daypart_ID) VALUES ('a''x', 8)"));
    // blnAllMediaTypes alone does not widen dayparts: only granted 8 shows. blnAllDayparts then
    // adds 7.
    session().blnAllMediaTypes = true;
    EXPECT_EQ(ids(db(), "SELECT Daypart_ID FROM s_Daypart WHERE Daypart_ID IN " + DaypartScopeSQL(me())), (QList<int>{8}));
    session().blnAllDayparts = true;
    EXPECT_EQ(ids(db(), "SELECT Daypart_ID FROM s_Daypart WHERE Daypart_ID IN " + DaypartScopeSQL(me())), (QList<int>{7, 8}));
    // No grant and no flag: nothing.
    for (const SqlFragment& s : {MarketScopeSQL(me()), MediaScopeSQL(me())})
        EXPECT_TRUE(ids(db(), "SELECT COUNT(*) FROM sys_User WHERE User_ID IN " + s).value(0) == 0);
}

TEST_P(Scopes, ConditionsAddNothingForAUserWhoSeesEverything)
{
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart (Daypart_ID, Media_ID) VALUES (7, 'M1'), (8, 'M2')"));
    ASSERT_TRUE(db().exec("INSERT INTO security_Daypart (User_ID, Daypart_ID) VALUES ('a''x', 8)"));
    session().strUserID = "a'x";
    struct Case {
        const char* name;
        bool Session::*all;
        // Daypart's condition matches this pointer type directly. Client and vendor go through
        // lambdas because they take a further parameter, and a default argument is not part of a
        // function's type.
        SqlFragment (*condition)(const UserContext&, const QString&);
        const char* query;  // keys of the kind, the condition appended
        QList<int> restricted, everything;
    } cases[] = {
        {"client", &Session::blnAllClients, [](const UserContext& u, const QString& c) { return ClientScopeCondition(u, c); },
         "SELECT Client_ID FROM crm_Client C WHERE ", {1, 5}, {1, 2, 3, 4, 5, 6}},
        {"vendor", &Session::blnAllVendors, [](const UserContext& u, const QString& c) { return VendorScopeCondition(u, c); },
         "SELECT Vendor_ID FROM sms_Vendor C WHERE ", {1, 3}, {1, 2, 3}},
        {"daypart", &Session::blnAllDayparts, DaypartScopeCondition, "SELECT Daypart_ID FROM s_Daypart C WHERE ", {8},
         {7, 8}},
    };
    const QStringList columns = {"C.Client_ID", "C.Vendor_ID", "C.Daypart_ID"};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        // Each flag is switched through a pointer to a Session member. Restricted, the condition
        // must be non-empty and give the restricted keys. With the flag on it must be empty.
        session().*c.all = false;
        const SqlFragment limited = c.condition(me(), columns[i]);
        ASSERT_FALSE(limited.isEmpty()) << c.name;
        EXPECT_EQ(ids(db(), c.query + limited), c.restricted) << c.name;
        session().*c.all = true;
        EXPECT_TRUE(c.condition(me(), columns[i]).isEmpty()) << c.name;
        // andWith() an empty condition leaves "1=1", so the WHERE still holds and every row is
        // returned.
        EXPECT_EQ(ids(db(), c.query + SqlFragment("1=1").andWith(c.condition(me(), columns[i]))), c.everything) << c.name;
    }
    // Own-only keeps its condition whatever the flag.
    EXPECT_EQ(ids(db(), "SELECT Client_ID FROM crm_Client C WHERE " + ClientScopeCondition(me(), "C.Client_ID", true)),
              (QList<int>{1}));
    session().blnAllMarkets = session().blnAllMedia = session().blnAllMediaTypes = false;
    // These conditions are exactly "X IN" followed by the scope SQL, which supplies its own
    // leading " (".
    EXPECT_EQ(MarketScopeCondition(me(), "X"), SqlFragment("X IN" + MarketScopeSQL(me())));
    EXPECT_EQ(MediaScopeCondition(me(), "X"), SqlFragment("X IN" + MediaScopeSQL(me())));
    EXPECT_EQ(MediaTypeScopeCondition(me(), "X"), SqlFragment("X IN" + MediaTypeScopeSQL(me())));
    session().blnAllMarkets = session().blnAllMedia = session().blnAllMediaTypes = true;
    EXPECT_TRUE(MarketScopeCondition(me(), "X").isEmpty());
    EXPECT_TRUE(MediaScopeCondition(me(), "X").isEmpty());
    EXPECT_TRUE(MediaTypeScopeCondition(me(), "X").isEmpty());

    // Lookup lists of a user who sees everything read every row, and callers
    // can still go on with " And ...".
    session().blnAllClients = session().blnAllVendors = session().blnAllDayparts = true;
    for (const char* kind : {"CLIENT", "VENDOR", "MEDIA", "MARKET", "DAYPART", "PRODUCT", "MEDIATYPE"}) {
        const SqlFragment q = LookupListSQL(me(), kind);
        // For a user who sees everything, the lookup SQL has no IN clause and no parameters, yet
        // it ends so that " And ..." can follow.
        EXPECT_FALSE(q.text.contains(" IN ", Qt::CaseInsensitive)) << kind << ": " << q.text.toStdString();
        EXPECT_TRUE(q.params.isEmpty()) << kind;
    }
    Recordset rs;
    ASSERT_TRUE(OpenRecordset(rs, LookupListSQL(me(), "CLIENT") + SqlFragment(" And Client_Name<>?", {"six"})));
    // Six clients minus the one named "six" leaves 5.
    EXPECT_EQ(rs.size(), 5);
    ASSERT_TRUE(OpenRecordset(rs, LookupListSQL(me(), "DAYPART")));
    EXPECT_EQ(rs.size(), 0);  // no media rows to join
}

TEST_P(Scopes, LookupLists)
{
    session().strUserID = "a'x";
    session().blnAllClients = true;
    Recordset rs;
    // The kind ignores case. A fourth argument of 1 keeps only audited rows: 5 of 6, since client
    // 2 has Checked_Flag 0. An argument of 2 drops the Checked_Flag test altogether.
    ASSERT_TRUE(OpenRecordset(rs, LookupListSQL(me(), "client", "", 1)));
    EXPECT_EQ(rs.fieldName(0), "客户代号");
    EXPECT_EQ(rs.size(), 5);  // audited only
    EXPECT_FALSE(LookupListSQL(me(), "CLIENT", "", 2).text.contains("Checked_Flag"));

    // The product key's leading digits become the bound Client_ID: "12abc" gives 12, and an empty
    // key gives 0. An unknown kind yields an empty fragment.
    const SqlFragment product = LookupListSQL(me(), "product", "12abc", 1);
    EXPECT_TRUE(product.text.endsWith(" And P.Client_ID=?"));
    EXPECT_EQ(product.params.last().toLongLong(), 12);
    EXPECT_EQ(LookupListSQL(me(), "Product", "", 1).params.last().toLongLong(), 0);
    EXPECT_TRUE(LookupListSQL(me(), "nothing").isEmpty());

    // Callers append their own bound conditions.
    ASSERT_TRUE(OpenRecordset(rs, LookupListSQL(me(), "VENDOR") + SqlFragment(" And Vendor_Name=?", {"v3"})));
    EXPECT_EQ(rs.size(), 1);
    for (const char* kind : {"MEDIATYPE", "MARKET", "MEDIA", "DAYPART", "PRODUCT"})
        EXPECT_TRUE(OpenRecordset(rs, LookupListSQL(me(), kind))) << kind;
}

TEST_P(Scopes, PickCatalogue)
{
    // Every list reads on both engines, under a key met once.
    session().strUserID = "a'x";
    // A context with every flag on, built without the session, so the lists below do not depend on
    // session state.
    const UserContext everything = [] {
        UserContext c;
        c.userId = "a'x";
        c.allClients = c.allMarkets = c.allVendors = c.allMedia = c.allMediaTypes = c.allDayparts = true;
        return c;
    }();
    QSet<QString> keys;
    // Keys must be unique ignoring case and captions non-empty. Every plain query must run with no
    // parameters and return at least one column.
    for (const PickDef& d : PickCatalogue()) {
        EXPECT_FALSE(keys.contains(d.key.toUpper())) << d.key.toStdString();
        keys << d.key.toUpper();
        EXPECT_FALSE(d.caption.isEmpty()) << d.key.toStdString();
        Recordset rs;
        EXPECT_TRUE(db().select(PickQuery(d.key, everything).text, {}, rs)) << d.key.toStdString();
        EXPECT_GT(rs.fieldCount(), 0) << d.key.toStdString();
    }
    // Each narrowed list reads with arguments of the types its callers bind.
    const std::map<QString, QVariantList> narrowArgs = {
        {"Client", {}},
        {"Product", {3}},
        {"Vendor", {}},
        {"MediaTypeLength", {"TV"}},
        {"Users", {}},
        {"PackageMedia", {"TV", 7}},
        {"OrderMedia", {"TV", "BJ"}},
        {"MediaVendors", {"TV1", "TV2"}},
        {"SlotVendor", {"TV1"}},
        {"GroupOrders", {"TV", 1, 2, "20260101", "20261231", "20260101"}},
        {"OrderVersion", {1, "TV"}},
    };
    for (const PickDef& d : PickCatalogue()) {
        if (d.narrow.isEmpty())
            continue;
        const auto args = narrowArgs.find(d.key);
        ASSERT_NE(args, narrowArgs.end()) << "no arguments for " << d.key.toStdString();
        const SqlFragment q = NarrowedPickQuery(d.key, everything, args->second);
        // The number of bound values must equal the number of '?' placeholders, or the select
        // would fail on binding.
        EXPECT_EQ(q.params.size(), q.text.count(QLatin1Char('?'))) << d.key.toStdString();
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << d.key.toStdString() << ": " << q.text.toStdString();
    }
    // FindPick ignores case and returns nullptr for an unknown key.
    EXPECT_EQ(FindPick("usergroup"), FindPick("UserGroup"));
    EXPECT_EQ(FindPick("nothing"), nullptr);
    EXPECT_TRUE(PickQuery("nothing", everything).isEmpty());

    // The scope comes from the context it is given.
    struct Case {
        bool contextSeesAll;
        bool narrowed;
        QList<int> expected;
    } cases[] = {
        {true, false, {1, 2, 3, 4, 5, 6}},
        {true, true, {1, 3, 4, 5, 6}},  // audited only
        {false, false, {1, 5}},         // own and ownerless
        {false, true, {1, 5}},
    };
    // The session flag is off while the contexts vary, so the result must come from the context's
    // allClients. Narrowing drops unchecked client 2. For a restricted user, clients 1 and 5 are
    // both audited, so narrowing changes nothing.
    session().blnAllClients = false;
    for (const Case& c : cases) {
        UserContext user = everything;
        user.allClients = c.contextSeesAll;
        EXPECT_EQ(ids(db(), PickQuery("Client", user, c.narrowed)), c.expected)
            << c.contextSeesAll << " " << c.narrowed;
    }

    // A narrowed list binds its argument; the plain list ignores it.
    const SqlFragment product = PickQuery("Product", everything, true, 3);
    EXPECT_EQ(product.params, (QVariantList{3}));
    EXPECT_EQ(ids(db(), product), (QList<int>{3}));
    EXPECT_TRUE(PickQuery("Product", everything, false, 12).params.isEmpty());
    // Fixed conditions and order stay in place.
    EXPECT_TRUE(PickQuery("UserGroup", everything).text.endsWith("Where Is_Active=1 Order By Group_ID"));
}

// The booking grid's slot list: active slots of every medium, whatever the
// user's slot scope, in slot order, headed as the booking grid's columns.
TEST_P(Scopes, BookingSlotListShowsEveryActiveSlotInOrder)
{
    // Slot 7 is inactive, and 10 is on medium M9, which the user has no grant for. The list still
    // shows 3, 10 and 12 for a context with daypart and media flags off. They come in Daypart_ID
    // order, not in Start_Time order (0700, 2200, 1900).
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart (Daypart_ID, Media_ID, Is_Active, Start_Time) VALUES "
                          "(12, 'M2', 1, '1900'), (3, 'M1', 1, '0700'), (7, 'M1', 0, '0800'), (10, 'M9', 1, '2200')"));
    UserContext scoped = me();
    scoped.allDayparts = scoped.allMedia = false;
    Recordset rs;
    ASSERT_TRUE(db().select(PickQuery("BookingSlot", scoped).text, {}, rs));
    QStringList names;
    for (int f = 0; f < rs.fieldCount(); ++f)
        names << rs.fieldName(f);
    // Seventeen column titles, ending with five c_Field and five n_Field columns.
    EXPECT_EQ(names, (QStringList{"时段代号", "开始时间", "结束时间", "节目名称", "位置", "播出星期", "长度", "c_Field1",
                                  "c_Field2", "c_Field3", "c_Field4", "c_Field5", "n_Field1", "n_Field2", "n_Field3",
                                  "n_Field4", "n_Field5"}));
    QStringList rows;
    for (int r = 0; r < rs.size(); ++r)
        rows << rs.text(r, 0) + "|" + rs.text(r, 1);
    EXPECT_EQ(rows, (QStringList{"3|0700", "10|2200", "12|1900"}));
    EXPECT_EQ(FindPick("BookingSlot")->caption, "选择时段");
}

TEST_P(Scopes, NarrowedPickListsKeepTheirConditionScopeAndOrder)
{
    // v1 a'x's, v2 nobody's, v3 b's and granted to a'x but not audited.
    ASSERT_TRUE(db().exec("INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) VALUES "
                          "('TV1', 1), ('TV1', 2), ('TV1', 3), ('TV2', 1), ('TV2', 2), ('NP1', 2), ('NP1', 3)"));
    UserContext all = me();
    all.userId = "a'x";
    all.allVendors = true;
    UserContext mine = all;
    mine.allVendors = false;
    struct Case {
        const char* key;
        const UserContext* user;
        QVariantList arguments;
        QList<int> expected;
    } cases[] = {
        // Audited vendors selling every medium given.
        {"MediaVendors", &all, {}, {1, 2}},
        {"MediaVendors", &all, {"TV1", "TV2"}, {1, 2}},
        {"MediaVendors", &all, {"TV1", "NP1"}, {2}},
        {"MediaVendors", &mine, {"TV1"}, {1}},
        {"MediaVendors", &mine, {"NP1"}, {}},
        // Audited vendors of one medium.
        {"SlotVendor", &all, {"NP1"}, {2}},
        {"SlotVendor", &mine, {"NP1"}, {}},
        {"SlotVendor", &mine, {"TV2"}, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(db(), NarrowedPickQuery(c.key, *c.user, c.arguments)), c.expected)
            << c.key << " " << c.user->allVendors << " " << c.arguments.size();

    // A store's own conditions come after the narrowing and before the order.
    const SqlFragment q = NarrowedPickQuery("SlotVendor", all, {"TV1"}, SqlFragment(" And Vendor_ID<>?", {1}));
    // The narrowing's argument is bound before the store's own, and the store's condition sits
    // just before Order By. TV1's audited vendors 1 and 2, minus 1, leave 2.
    EXPECT_EQ(q.params, (QVariantList{"TV1", 1}));
    EXPECT_TRUE(q.text.endsWith(" And Vendor_ID<>? Order By Vendor_ID")) << q.text.toStdString();
    EXPECT_EQ(ids(db(), q), (QList<int>{2}));
    EXPECT_TRUE(NarrowedPickQuery("nothing", all, {}).isEmpty());
}

TEST_P(Scopes, FilterFieldDefinitions)
{
    // The outer result is true when the read worked; the inner optional is empty when the program
    // has no rows.
    const auto none = LoadFilterFields("P1");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());
    ASSERT_TRUE(db().exec(
        "INSERT INTO sys_Filter (Program_ID, \"row\", Field_ID, Field_Name, Field_Type, Combo_SQL, Combo_List, "
        "Condition_Type, Allow_Mulit, Field_Default_Flag, Field_Default, Field_Default_Flag1, Field_Default1) VALUES "
        "('P1', 3, 'C.Three', 'three', 'STRING', '', '', '', 0, 3, '{当前用户}', 0, 'x'), "
        "('P1', 1, 'C.One', 'one', 'NUMBER', 'SELECT Client_Name FROM crm_Client WHERE Client_ID < 3 ORDER BY Client_ID', "
        "'ignored', '区间', 1, 1, 'fixed', 2, 'SELECT Client_Name FROM crm_Client WHERE Client_ID = 4'), "
        "('P1', 2, 'C.Two', 'two', 'DATE', '', ' |a|b', '', 0, 2, 'SELECT Client_Name FROM crm_Client WHERE 1 = 0', 0, '')"));
    const auto read = LoadFilterFields("P1");
    ASSERT_TRUE(read);
    const auto& t = read.value();
    ASSERT_TRUE(t.has_value());
    ASSERT_EQ(t->size(), 3);
    // Rows come back in "row" order, so row 1 (C.One) is first. Its Combo_SQL result "one|two"
    // replaces the given list. Flag 1 keeps Field_Default "fixed" as text. Flag 2 runs
    // Field_Default1 as a query and yields client 4's name, "four".
    EXPECT_EQ((*t)[0], (QStringList{"C.One", "one", "NUMBER", "one|two", "", "", "区间", "0", "1", "fixed", "four"}));
    // Without Combo_SQL the stored list " |a|b" is kept as it is.
    EXPECT_EQ((*t)[1][SlotComboList], " |a|b");
    EXPECT_EQ((*t)[1][SlotDefault1], "");
    EXPECT_EQ((*t)[2][SlotFieldId], "C.Three");
    // A second default with flag 0 comes back empty even though 'x' was stored.
    EXPECT_EQ((*t)[2][SlotDefault1], "");
}

// A scheme's name and a field's typed sort kind take as many characters as
// their columns hold and are refused one beyond, naming the field: no
// scheme row and no field row is written.
TEST_P(Scopes, FieldSchemeTextsBeyondTheirColumnsAreRefused)
{
    // textsAround(100) yields texts at and around 100 characters, each marked by whether it fits.
    // A name that is too long is refused naming Filter_Name, and no scheme row with that name
    // exists afterwards.
    for (const test::TextAtWidth& t : test::textsAround(100)) {
        SCOPED_TRACE(QStringLiteral("name %1 x %2").arg(t.text.left(1)).arg(t.text.size()).toStdString());
        const auto saved = SaveFieldScheme(0, "frm0302_Filter", t.text, "u1", {{"C.Client_ID", "代号", "ID", "", "", 1, ""}});
        const int stored = db().scalar("SELECT COUNT(*) FROM re_Filter WHERE Filter_Name = ?", {t.text}).toInt();
        if (t.fits) {
            ASSERT_TRUE(saved) << saved.error().text.toStdString();
            EXPECT_EQ(stored, 1);
        } else {
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.error().text, test::tooLongText("方案名称", 100));
            EXPECT_EQ(saved.error().field, "Filter_Name");
            EXPECT_EQ(stored, 0);
        }
    }
    const int schemes = db().scalar("SELECT COUNT(*) FROM re_Filter").toInt();
    const int rows = db().scalar("SELECT COUNT(*) FROM re_Filter_Detail").toInt();
    for (const test::TextAtWidth& t : test::textsAround(10)) {
        SCOPED_TRACE(QStringLiteral("kind %1 x %2").arg(t.text.left(1)).arg(t.text.size()).toStdString());
        const std::vector<FieldSchemeRow> fields = {{"C.Client_ID", "代号", "ID", "1", "升序", 1, ""},
                                                    {"C.Client_Name", "名称", "Name", "2", t.text, 1, ""}};
        const auto saved = SaveFieldScheme(0, "frm0302_Filter", "方案", "u1", fields);
        if (t.fits) {
            ASSERT_TRUE(saved) << saved.error().text.toStdString();
            EXPECT_EQ(db().scalar("SELECT Field_Order_Kind FROM re_Filter_Detail WHERE ID = ? AND Field_Key = 'Name'",
                                  {saved.value()})
                          .toString(),
                      t.text);
        } else {
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.error().text, test::tooLongText("排序类型", 10));
            // The counts match only the saves that fitted, each adding one header and two detail
            // rows. The refused save adds neither.
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM re_Filter").toInt(), schemes + 2);
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM re_Filter_Detail").toInt(), rows + 4);
        }
    }
}

// A field's name an older version stored beyond what its column takes today
// goes back as it was when the user saves the scheme again with another
// change; typed anew, one that long is refused naming the field.
TEST_P(Scopes, FieldSchemeTextsTheUserDidNotChangeAreSavedBackAsTheyWere)
{
    // The widened column lets a value longer than the usual limit be stored, like older data.
    // widenColumn asserts inside a helper, and an ASSERT there returns only from the helper. So
    // HasFatalFailure stops the test here.
    test::widenColumn(db(), "re_Filter_Detail", "Field_Name", 200);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<FieldSchemeRow> fields = {{"C.Client_ID", "代号", "ID", "1", "升序", 1, ""},
                                          {"C.Client_Name", "名称", "Name", "", "", 1, ""}};
    const int id = SaveFieldScheme(0, "frm0302_Filter", "方案", "u1", fields).value();
    // 120 characters is beyond the 100 the field may take when typed anew.
    const QString older(120, QChar(u'名'));
    ASSERT_TRUE(db().exec("UPDATE re_Filter_Detail SET Field_Name = ? WHERE ID = ? AND Field_Key = 'Name'", {older, id}));
    const auto kept = [&] {
        // Each detail row reads as name and order kind joined by "|"; an empty order kind leaves a
        // trailing "|".
        return rows("SELECT Field_Name, Field_Order_Kind FROM re_Filter_Detail WHERE ID = ? ORDER BY \"row\"", {id});
    };
    fields[1].name = older;
    fields[0].orderKind = "降序";
    // Only the first field's order kind changed, so the second field's over-long name goes back
    // unchanged.
    const auto saved = SaveFieldScheme(id, "frm0302_Filter", "方案", "u1", fields);
    ASSERT_TRUE(saved) << saved.error().text.toStdString();
    EXPECT_EQ(kept(), (QStringList{"代号|降序", older + "|"}));

    // A new 101-character name is refused naming Field_Name, and the stored rows stay exactly as
    // before.
    fields[0].name = QString(101, QChar(u'新'));
    const auto refused = SaveFieldScheme(id, "frm0302_Filter", "方案", "u1", fields);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, test::tooLongText("字段名字", 100));
    EXPECT_EQ(refused.error().field, "Field_Name");
    EXPECT_EQ(kept(), (QStringList{"代号|降序", older + "|"}));
}

TEST_P(Scopes, SaveFieldSchemes)
{
    // The quoted expression must be stored verbatim, and a flag of -1 comes back as 1. Rows are
    // numbered from 1 in the order given, so the second field has "row" 2.
    const std::vector<FieldSchemeRow> fields = {
        {"C.Client_Name || 'x''s'", "名称", "Name", "1", "升序", -1, ""},
        {"C.Client_ID", "代号", "ID", "0", "未排序", 0, "#,##0"},
    };
    const auto saved = SaveFieldScheme(0, "frm0302_Filter", "方案", "u1", fields);
    ASSERT_TRUE(saved);
    const int id = saved.value();
    ASSERT_GT(id, 0);
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Field_ID, Field_Flag, \"row\" FROM re_Filter_Detail WHERE ID = ? ORDER BY \"row\"", {id}, rs));
    ASSERT_EQ(rs.size(), 2);
    EXPECT_EQ(rs.text(0, 0), "C.Client_Name || 'x''s'");
    EXPECT_EQ(rs.value(0, 1).toInt(), 1);
    EXPECT_EQ(rs.value(1, 2).toInt(), 2);

    // Replacing keeps the header and the id; a header-only grid empties it.
    EXPECT_EQ(SaveFieldScheme(id, "other", "other", "", {}).value(), id);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM re_Filter_Detail WHERE ID = ?", {id}).toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT Program_Name FROM re_Filter WHERE ID = ?", {id}).toString(), "frm0302_Filter");

    // A refused detail row leaves no new header behind.
    ASSERT_TRUE(db().exec("DROP TABLE re_Filter_Detail"));
    // The failure comes back to the caller; the data side shows nothing.
    const auto refused = SaveFieldScheme(0, "frm0302_Filter", "坏", "", fields);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Database);
    EXPECT_FALSE(refused.error().text.isEmpty());
    // Only the scheme saved earlier remains, so the new header was undone along with the failing
    // detail rows.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM re_Filter").toInt(), 1);
    EXPECT_TRUE(seams.messages.shown.empty());
}

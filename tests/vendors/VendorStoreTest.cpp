/*
 * Checks the vendor stores on each backend the suite is instantiated with: saving a vendor with
 * its media, owner change and grant; the width and name checks; the list query's quick search,
 * filter and scope; lookup lists; the detail pages and their totals; contact deletion; week
 * numbering; and the weekly report, read and then written into a workbook, with cancellation. Each
 * test starts from the fixture's three vendors and adds its own rows with SQL. Stores take a
 * UserContext read from the session when they are built, and one test shows they keep it after the
 * session changes.
 */
#include "ReadBack.h"
#include "core/PickCatalogue.h"
#include "VendorFixture.h"
#include "platform/workbook/Output.h"
#include "clients/data/ClientStore.h"
#include "vendors/data/VendorStore.h"
#include "vendors/data/WeeklyReport.h"
#include "vendors/data/WorkspaceStore.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace k7;
using namespace k7::vendors;

class VendorData : public test::VendorFixture {
protected:
    // Snapshots the session's user and flags as they stand now. A store built from it does not
    // follow later changes to the session.
    UserContext me() { return UserContext::fromSession(session()); }
    // Returns the Vendor_Name column of a fragment's rows in Vendor_ID order, so the expected
    // lists read vendor 1, 2, 3. A select that fails is recorded as a test failure naming the
    // query.
    QStringList names(const SqlFragment& q)
    {
        Recordset rs;
        // ORDER BY is appended to the fragment's text, so a fragment passed here must not already
        // end in an ORDER BY.
        EXPECT_TRUE(db().select(q.text + QStringLiteral(" ORDER BY Vendor_ID"), q.params, rs)) << q.text.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, QStringLiteral("Vendor_Name"));
        return out;
    }
    // A new vendor with only a name, company HQ and creator me. The name goes in untrimmed; the
    // store trims it, so " 新台 " is stored as 新台.
    clients::Party party(const QString& name)
    {
        clients::Party p;
        p.text.insert(QStringLiteral("Vendor_Name"), name);
        p.text.insert(QStringLiteral("Company_ID"), QStringLiteral("HQ"));
        p.text.insert(QStringLiteral("Create_User"), QStringLiteral("me"));
        return p;
    }
};
// Runs every TEST_P below once for each backend.
K7_DB_TEST_SUITE(VendorData);

TEST_P(VendorData, AVendorIsSavedWithItsMediaOwnerHistoryAndGrant)
{
    VendorStore store(db(), me());
    // Each code is checked: a code given twice is refused even when it exists, and an unknown code
    // is named in the message.
    EXPECT_EQ(store.checkMedia({"TV1", "TV2", "TV1"}).error().text, "媒体输入重复!");
    EXPECT_EQ(store.checkMedia({"TV1", "XX"}).error().text, "媒体代号[XX]不存在!");
    // Surrounding spaces are ignored, so " TV1 " counts as the existing TV1.
    EXPECT_TRUE(store.checkMedia({"TV2", " TV1 "}).ok());

    const QStringList media{"TV2", "TV1"};
    // Saved as a new vendor (true). The callback writes the media under the key the save has just
    // assigned.
    auto saved = store.save(party(" 新台 "), true, std::nullopt,
                            [&](Database&, qint64 key) { return store.writeMedia(key, media); });
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const qint64 key = *saved;
    // The fixture holds vendors 1 to 3, so the next key is 4.
    EXPECT_EQ(key, 4);
    auto listed = store.media(key);
    ASSERT_TRUE(listed.ok());
    // Read back as TV1 then TV2, each with its name from m_Media, not in the order they were
    // written.
    EXPECT_EQ(*listed, (std::vector<VendorMedium>{{"TV1", "一套"}, {"TV2", "二套"}}));
    // Create_Date comes from the session's strToday, 20240911, because the party sets none.
    EXPECT_EQ(text("SELECT Vendor_Name || '/' || Create_Date FROM sms_Vendor WHERE Vendor_ID = ?", {key}), "新台/20240911");
    // A new vendor logs an owner change from an empty User_1 to me, and its creator gets one
    // Security_Vendor grant.
    EXPECT_EQ(text("SELECT User_1 || '>' || User_2 FROM sms_Vendor_Change WHERE Vendor_ID = ?", {key}), ">me");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Vendor WHERE Vendor_ID = ? AND User_ID = 'me'", {key}), 1);

    // Saved again with an empty list and a new owner who sees every vendor.
    auto loaded = store.load(key);
    // The reloaded party is saved as an existing vendor (false) with ann as its owner and an empty
    // media list.
    ASSERT_TRUE(loaded.ok());
    clients::Party p = *loaded;
    p.text.insert(QStringLiteral("Create_User"), QStringLiteral("ann"));
    ASSERT_TRUE(store.save(p, false, std::nullopt,
                           [&](Database&, qint64 k) { return store.writeMedia(k, {}); })
                    .ok());
    // An empty list removes every media link the first save wrote.
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Media_Vendor WHERE Vendor_ID = ?", {key}), 0);
    EXPECT_EQ(text("SELECT User_1 || '>' || User_2 FROM sms_Vendor_Change WHERE Vendor_ID = ? AND User_2 = 'ann'", {key}),
              "me>ann");
    // Unlike the first save, this owner change adds no grant row for the new owner.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Vendor WHERE Vendor_ID = ? AND User_ID = 'ann'", {key}), 0);
}

// A client's and a vendor's texts through the store on either engine: n
// characters of the column's width are stored whole, Latin or Chinese; n+1
// and 3n are refused before anything is written, naming the field.
TEST_P(VendorData, PartyTextsFitTheirColumnsOrAreRefusedNamingTheField)
{
    const clients::ClientStore clientStore(db(), me());
    const VendorStore vendorStore(db(), me());
    struct Column {
        const char* name;
        int width;
        const char* field;
    };
    struct Kind {
        const clients::PartyStore& store;
        std::vector<Column> columns;
    };
    // Each column's width and the label its refusal names. Every column is tried with n, n+1 and
    // 3n copies of a Latin and a Chinese character; for Remark that is 500, 501 and 1500.
    const Kind kinds[] = {
        {clientStore, {{"Client_Name", 100, "客户名称"}, {"Remark", 500, "备注"}, {"Add_Register", 200, "注册地址"},
                       {"Add_Invoice", 200, "经营地址"}}},
        {vendorStore, {{"Vendor_Name", 100, "供应商名称"}, {"Remark", 500, "备注"}, {"Add_Register", 200, "注册地址"},
                       {"Add_Invoice", 200, "经营地址"}}},
    };
    for (const Kind& k : kinds) {
        const clients::PartyKind& kind = k.store.kind();
        for (const Column& c : k.columns) {
            for (const QChar ch : {QChar(u'a'), QChar(u'广')}) {
                for (const int length : {c.width, c.width + 1, 3 * c.width}) {
                    const QString column = QString::fromLatin1(c.name);
                    SCOPED_TRACE(QStringLiteral("%1.%2 %3×%4").arg(kind.table, column).arg(ch).arg(length).toStdString());
                    clients::Party p;
                    // When the column under test is the name column itself, the insert below puts
                    // the tested text under this same key.
                    p.text.insert(kind.nameColumn(), QStringLiteral("名称"));
                    p.text.insert(QStringLiteral("Company_ID"), QStringLiteral("HQ"));
                    p.text.insert(QStringLiteral("Create_User"), QStringLiteral("me"));
                    const QString typed(length, ch);
                    p.text.insert(column, typed);
                    // The row count before the save shows that a refused save wrote nothing.
                    const int before = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kind.table));
                    auto saved = k.store.save(p, true, std::nullopt);
                    if (length == c.width) {
                        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
                        // Read back by the returned key, the text comes back unchanged. Each
                        // Chinese character counts as one, so 100 of 广 fit Vendor_Name.
                        EXPECT_EQ(text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, kind.table, kind.keyColumn),
                                       {*saved}),
                                  typed);
                    } else {
                        ASSERT_FALSE(saved.ok());
                        EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
                        // For example, a 501-character remark gives 备注不能超过500个字符!, and
                        // error().field holds the column key Remark.
                        EXPECT_EQ(saved.error().text, QStringLiteral("%1不能超过%2个字符!").arg(QString::fromUtf8(c.field)).arg(c.width));
                        EXPECT_EQ(saved.error().field, column);
                        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kind.table)), before);
                    }
                }
            }
        }
    }
}

TEST_P(VendorData, TheNameIsCheckedTrimmedAgainstTheLengthSetting)
{
    VendorStore store(db(), me());
    struct Case { const char* name; int length; const char* message; };
    // The name is trimmed before it is checked. "   " becomes empty; " abc " has 3 characters,
    // fewer than 4; a length of 0 sets no minimum; " O'Brien 传媒" matches vendor 1. An empty
    // message means accepted.
    const Case cases[] = {
        {"   ", 4, "供应商名称不能不空!"}, {" abc ", 4, "供应商名称长度不能小于4!"}, {"abcd", 4, ""},
        {"a", 0, ""}, {" O'Brien 传媒", 0, "该供应商已经存在!"}};
    for (const Case& c : cases) {
        // Checked as a new vendor (true), with the minimum length setting taken from the case.
        const Status s = store.check(party(QString::fromUtf8(c.name)), true, c.length);
        EXPECT_EQ(s.ok() ? QString() : s.error().text, QString::fromUtf8(c.message)) << c.name;
    }
}

TEST_P(VendorData, TheListQueryBindsTheQuickSearchOnTopOfFilterAndScope)
{
    // The grant shows ann's vendor 3 to me even though blnAllVendors is false.
    ASSERT_TRUE(db().exec("INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('me', 3)"));
    WorkspaceStore store(db(), me());
    // The quick-search field indexes the list query takes: 0 searches the name, 4 the owner.
    const int name = 0, owner = 4;
    struct Case { SqlFragment where; bool today; int field; const char* value; bool own; QStringList expected; };
    // Rows of the table, traced: own=true keeps only my vendors 1 and 2; today=true keeps Date1
    // 20240911 (vendors 1 and 3); the search ignores case, treats ' % _ as plain characters and
    // drops the CR LF; "安" is in no owner code; the date filter keeps vendors 2 and 3, and the
    // search then picks one of them.
    const Case cases[] = {
        {{}, false, name, "", false, {"O'Brien 传媒", "100%_广告", "安的台"}},
        {{}, false, name, "", true, {"O'Brien 传媒", "100%_广告"}},
        {{}, true, name, "", false, {"O'Brien 传媒", "安的台"}},
        {{}, false, name, "o'brien", false, {"O'Brien 传媒"}},
        {{}, false, name, "%", false, {"100%_广告"}},
        {{}, false, name, "_", false, {"100%_广告"}},
        {{}, false, name, "O'Bri\r\nen", false, {"O'Brien 传媒"}},
        {{}, false, owner, "ann", false, {"安的台"}},
        {{}, false, owner, "安", false, {}},
        // A filter's condition and the quick search both apply.
        {{"Where Create_Date >= ? ", {"20240903"}}, false, name, "广", false, {"100%_广告"}},
        {{"Where Create_Date >= ? ", {"20240903"}}, false, name, "台", false, {"安的台"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(store.listQuery(c.where, c.today, c.field, QString::fromUtf8(c.value), c.own)), c.expected)
            << c.value;
    // Three either way, because the grant above already shows vendor 3 to me.
    session().blnAllVendors = true;
    EXPECT_EQ(names(store.listQuery({}, false, name, "", false)).size(), 3);
    EXPECT_EQ(names(store.listQuery({}, false, name, "", true)), (QStringList{"O'Brien 传媒", "100%_广告"}));
}

TEST_P(VendorData, AStoreAnswersForTheUserItWasMadeForNotTheSignedInOne)
{
    // Made for "me" (own vendors, one medium granted), then the session goes to
    // "ann", who sees every vendor and medium: the store keeps to "me".
    ASSERT_TRUE(db().exec("INSERT INTO security_Media (User_ID, Media_ID) VALUES ('me', 'TV2')"));
    // me is limited to the granted media before the context is captured on the next line.
    session().blnAllMedia = false;
    const UserContext mine = me();
    const WorkspaceStore workspace(db(), mine);
    const VendorStore vendors(db(), mine);
    session().strUserID = "ann";
    session().blnAllVendors = session().blnAllMedia = true;

    // Still only vendors 1 and 2: the context holds me with blnAllVendors false, and this test
    // grants no vendor 3.
    EXPECT_EQ(names(workspace.listQuery({}, false, 0, "", false)), (QStringList{"O'Brien 传媒", "100%_广告"}));
    EXPECT_EQ(names(workspace.listQuery({}, false, 0, "", true)), (QStringList{"O'Brien 传媒", "100%_广告"}));
    // The medium pick list built for the store's user yields only the granted TV2, not the three
    // media ann could pick.
    const SqlFragment media = core::PickQuery("VendorMedium", vendors.user());
    Recordset rs;
    ASSERT_TRUE(db().select(media.text, media.params, rs)) << media.text.toStdString();
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, 0), "TV2");

    // And a store made for "ann" sees what she sees.
    EXPECT_EQ(names(WorkspaceStore(db(), me()).listQuery({}, false, 0, "", false)).size(), 3);
}

TEST_P(VendorData, TheFilterListsComeFromTheLookupTables)
{
    // Empties both lookup tables and adds one level, so the lists show exactly what the tables
    // hold now.
    for (const char* sql : {"DELETE FROM t_Vendor_Level", "DELETE FROM t_Vendor_Type",
                            "INSERT INTO t_Vendor_Level (Vendor_Level) VALUES ('A级')"})
        ASSERT_TRUE(db().exec(sql)) << sql;
    WorkspaceStore store(db(), me());
    auto lists = store.filterLists();
    ASSERT_TRUE(lists.ok()) << lists.error().text.toStdString();
    EXPECT_EQ(lists->companies, "#1*0;HQ\t总部");
    EXPECT_EQ(lists->levels, "A级");
    // An empty lookup table gives an empty string.
    EXPECT_EQ(lists->types, "");
    Recordset owners;
    ASSERT_TRUE(db().select(WorkspaceStore::ownerPickQuery(), {}, owners));
    // The owner pick query heads its first column 用户代号.
    EXPECT_EQ(owners.fieldName(0), "用户代号");
}

TEST_P(VendorData, PagesShowTheirRowsWithTotalsAndAmountsToEveryUser)
{
    contact(1, 1, "张");
    contact(2, 1, "李");
    // Contact 2 becomes Sex 2 with Flag set; contact 3 gets Sex 0.
    ASSERT_TRUE(db().exec("UPDATE sms_Contact SET Sex = 2, Flag = 1 WHERE ID = 2"));
    ASSERT_TRUE(db().exec("INSERT INTO sms_Contact (ID, Vendor_ID, Linkman, Sex) VALUES (3, 1, '无', 0)"));
    visit(1, 1, 1, "2024-09-03 10:00:00", "me", 1, "谈价");
    // This visit names contact 99, which does not exist.
    visit(2, 1, 99, "2024-09-04 10:00:00", "me", 1, "人已删");
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (5, '客户甲')"));
    ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (6, 5, '产品甲')"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Order_Status) VALUES ('O1', 5, 6, 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, Cost_Net) VALUES "
                          "('P1', 'O1', 1, '202409', '20240901', 1200.5), ('P2', 'O1', 1, '202409', '20240902', 100)"));
    // Payments of P1 (1000) and P2 (1000 and 50). The alter and balance details below refer to
    // them by ID.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost) VALUES "
                          "(1, 'P1', '首款', '20240930', 1000), (2, 'P2', '尾款', '20240910', 1000), (3, 'P2', '全款', '20240920', 50)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Alter_Detail (Alter_ID, ID, Cost) VALUES (1, 1, -200), (1, 2, -200)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (1, 1, 800), (1, 2, 700)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID, Balance_Date, Cost, Remark) VALUES "
                          "(2, 1, '20240905', 100, '备'), (1, 1, '20240901', 1200.5, '')"));
    ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor_Change (Vendor_ID, User_1, User_2, Change_Date) VALUES (1, '', 'me', '20240902')"));

    WorkspaceStore store(db(), me());
    auto contacts = store.page(VendorPage::Contacts, 1);
    ASSERT_TRUE(contacts.ok());
    QStringList sexes;
    for (const auto& r : contacts->rows)
        sexes << r.value("LinkMan").toString() + r.value("Sex").toString() + (r.value("Flag").toBool() ? "*" : "");
    // Sex is shown as text: 2 reads 女, 0 reads empty, and the helper's contacts read 男. A set Flag
    // adds *.
    EXPECT_EQ(sexes, (QStringList{"张男", "李女*", "无"}));
    auto visits = store.page(VendorPage::Visits, 1);
    // Only the visit whose contact exists is listed.
    ASSERT_EQ(visits->rows.size(), 1u);
    EXPECT_EQ(visits->rows[0].value("Visit_Date").toString(), "2024-09-03 10:00:00");

    // The status names are indexed by Order_Status, so status 1 reads 审核.
    auto purchases = store.page(VendorPage::Purchases, 1, {"录入", "审核"});
    ASSERT_EQ(purchases->rows.size(), 2u);
    // Months and dates are shown with dashes, and the total adds P1 and P2: 1200.5 + 100 = 1300.5.
    EXPECT_EQ(purchases->rows[0].value("Order_Month").toString(), "2024-09");
    EXPECT_EQ(purchases->rows[0].value("Start_Date").toString(), "2024-09-01");
    EXPECT_EQ(purchases->rows[0].value("Order_Status").toString(), "审核");
    EXPECT_EQ(purchases->total.toDouble(), 1300.5);
    auto payments = store.page(VendorPage::Payments, 1);
    ASSERT_EQ(payments->rows.size(), 2u);
    // Balance 1 comes first although it was inserted after balance 2; its date, 20240901, is the
    // earlier one.
    EXPECT_EQ(payments->rows[0].value("Balance_ID").toString(), "1");
    EXPECT_EQ(payments->rows[1].value("Remark").toString(), "备");
    EXPECT_EQ(payments->labelKey, "Balance_ID");
    EXPECT_EQ(payments->total.toDouble(), 1300.5);
    // 1000 - 200 - 800 is paid; 1000 - 200 - 700 leaves 100; due dates in order.
    auto payables = store.page(VendorPage::Payables, 1);
    QStringList open;
    for (const auto& r : payables->rows)
        open << r.value("Payment1").toString() + "=" + QString::number(r.value("Cost_Left").toDouble());
    // Payment 1 has nothing left, so it is not listed. The rows follow their deadlines, 20240910
    // before 20240920.
    EXPECT_EQ(open, (QStringList{"尾款=100", "全款=50"}));
    EXPECT_EQ(payables->total.toDouble(), 150);
    auto changes = store.page(VendorPage::OwnerChanges, 1);
    EXPECT_EQ(changes->rows.at(0).value("Change_Date").toString(), "2024-09-02");

    auto info = store.info(1);
    ASSERT_TRUE(info.ok());
    // create_user is shown as 我 while owner_id keeps the code me; Date1 is shown with dashes.
    EXPECT_EQ(info->value("create_user"), "我");
    EXPECT_EQ(info->value("owner_id"), "me");
    EXPECT_EQ(info->value("date1"), "2024-09-11");
    // An unknown key is reported as Missing, not as an empty record.
    EXPECT_EQ(store.info(42).error().kind, StoreError::Kind::Missing);

    // A user who may see neither side's prices reads the same amounts.
    session().blnCostShowVendor = session().blnCostShowClient = false;
    // Built after the price flags are cleared, so this store reads them off.
    WorkspaceStore plain(db(), me());
    const std::pair<VendorPage, double> firsts[] = {
        {VendorPage::Purchases, 1200.5}, {VendorPage::Payments, 1200.5}, {VendorPage::Payables, 100}};
    for (const auto& [p, first] : firsts) {
        auto rows = plain.page(p, 1);
        ASSERT_FALSE(rows->rows.empty());
        // amountKey names each page's amount column; the first rows hold 1200.5, 1200.5 and 100 as
        // for the store with prices shown.
        EXPECT_EQ(rows->rows[0].value(rows->amountKey).toDouble(), first) << int(p);
        EXPECT_EQ(rows->total, store.page(p, 1)->total) << int(p);
        EXPECT_FALSE(rows->total.isNull()) << int(p);
    }
}

TEST_P(VendorData, DeletingAContactTakesItsContactRecordsWithIt)
{
    contact(1, 1, "张");
    contact(2, 1, "李");
    visit(1, 1, 1, "2024-09-03 10:00:00", "me", 1);
    visit(2, 1, 1, "2024-09-04 10:00:00", "me", 1);
    visit(3, 1, 2, "2024-09-04 10:00:00", "me", 1);
    WorkspaceStore store(db(), me());
    // Counts contact 1's two visits only, not visit 3 of contact 2; those two are what
    // deleteContact removes with the contact.
    EXPECT_EQ(*store.visitCount(1), 2);
    ASSERT_TRUE(store.deleteContact(1, 1).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM sms_Contact"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sms_Visit"), 1);
    ASSERT_TRUE(store.deleteVisit(3, 1).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM sms_Visit"), 0);
}

TEST_P(VendorData, TheWeekStartsOnTheMondayBeforeAndIsCountedFromTheFirstSaturday)
{
    // The default start is the Monday of the latest Monday–Sunday week that has ended by today,
    // counting a Sunday today. Wednesday 9-11 and Saturday 9-14 give 9-2 (the week ending 9-8),
    // Sunday 9-8 gives 9-2, and Saturday 9-7 gives 8-26.
    const std::pair<QDate, QDate> starts[] = {{{2024, 9, 11}, {2024, 9, 2}}, {{2024, 9, 8}, {2024, 9, 2}},
                                              {{2024, 9, 14}, {2024, 9, 2}}, {{2024, 9, 7}, {2024, 8, 26}}};
    for (const auto& [today, start] : starts)
        EXPECT_EQ(weeklyDefaultStart(today), start) << today.toString().toStdString();
    // September 2024 begins on a Sunday, October 2024 on a Tuesday.
    const std::pair<QDate, int> weeks[] = {
        {{2024, 9, 6}, 1},  {{2024, 9, 7}, 2},   {{2024, 9, 10}, 2},  {{2024, 9, 11}, 3}, {{2024, 9, 17}, 3},
        {{2024, 9, 18}, 4}, {{2024, 9, 25}, 5},  {{2024, 9, 30}, 5},  {{2024, 10, 7}, 2}, {{2024, 10, 9}, 3},
        {{2024, 10, 14}, 3}};
    const WeekNumbering rule = vendorWorkspaceTables().reportWeeks;
    for (const auto& [day, week] : weeks)
        EXPECT_EQ(weekOfMonth(day, rule), week) << day.toString().toStdString();
    // Titled by the week its start falls in: 9-2 lies before September's first Saturday, so week
    // 1.
    EXPECT_EQ(weeklyTitle(weeklyDefaultStart({2024, 9, 11}), rule), "2024 年 9 月第 1 周");
}

TEST_P(VendorData, TheWeeklyReportCountsAndListsTheSameSevenDays)
{
    // Created the day after and the day before the week 9-2..9-8, so only vendors 1 and 2 (mine,
    // 9-2 and 9-8) are new; vendor 3 is ann's.
    ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User, Create_Date) VALUES "
                          "(4, '晚一天', 'me', '20240909'), (5, '早一天', 'me', '20240901')"));
    contact(1, 1, "张");
    contact(2, 2, "李");
    // Twelve visits of contact 1 spread over 9-2..9-8. Only the first is made with 0 where the
    // rest pass 1.
    for (int i = 0; i < 12; ++i)
        visit(10 + i, 1, 1, QStringLiteral("2024-09-0%1 0%2:00:00").arg(2 + i % 7).arg(i % 10), "me", i == 0 ? 0 : 1,
              QStringLiteral("第%1次").arg(i + 1));
    visit(30, 2, 2, "2024-09-08 23:59:00", "me", 1, "最后");
    visit(31, 2, 99, "2024-09-05 10:00:00", "me", 1);   // counted, not listed: its person is gone
    visit(32, 2, 2, "2024-09-09 00:00:00", "me", 1);    // the eighth day
    visit(33, 2, 2, "2024-09-01 23:00:00", "me", 1);    // the day before
    visit(34, 2, 2, "2024-09-05 10:00:00", "ann", 1);   // someone else's
    // With Date1 empty, vendor 2's lines show no next-contact date.
    ASSERT_TRUE(db().exec("UPDATE sms_Vendor SET Date1 = '' WHERE Vendor_ID = 2"));

    const QDate start(2024, 9, 2);
    auto data = WeeklyReportStore(db(), me()).read(start);
    ASSERT_TRUE(data.ok()) << data.error().text.toStdString();
    EXPECT_EQ(data->newParties, 2);
    // Fourteen of my visits fall in the week (the twelve, 30 and 31), and 13 are counted. The only
    // one made differently is the first loop visit, which passes 0.
    EXPECT_EQ(data->validVisits, 13);
    // The twelve loop visits plus visit 30. Lines are ordered by vendor and then time, so vendor
    // 2's 23:59 visit comes last.
    ASSERT_EQ(data->lines.size(), 13u);
    EXPECT_EQ(data->lines.back().remark, "最后");

    session().strAppPath = QStringLiteral(K7_APP_DIR);
    QTemporaryDir tmp;
    const QString logo = tmp.filePath("logo.png");
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(logo));
    // A cancel counts at the checks before the header, before the logo and
    // before the lines; one asked for once the lines have begun stops nothing.
    struct Run { LogoPlace place; int cancelAfter; bool cancelInLines; };
    for (const Run& run : {Run{LogoPlace::Right, -1, false}, Run{LogoPlace::None, 1, false},
                           Run{LogoPlace::Right, -1, true}}) {
        QString message;
        auto wb = xl::openTemplate(QStringLiteral("销售部业务人员工作周报表"), vendorWorkspaceTables().reportTemplate,
                                   &message);
        ASSERT_TRUE(wb) << message.toStdString();
        xl::Worksheet ws = wb->sheet(0);
        int steps = 0, checks = 0;
        bool linesBegun = false;
        // With cancelAfter 1, the first check answers false (0 >= 1 fails) and the second answers
        // true. In the third run, every check answers true once the reported steps pass 4.
        WeeklyProgress progress{[&] { return (run.cancelAfter >= 0 && checks++ >= run.cancelAfter) || linesBegun; },
                                [&](int n) {
                                    steps += n;
                                    linesBegun = run.cancelInLines && steps > 4;
                                },
                                {}};
        const bool done = writeWeeklyReport(ws, "我", start, vendorWorkspaceTables().reportWeeks, *data, run.place, logo,
                                            progress);
        // Each run saves its own file: w-10, w10 and w-11.
        const QString path = tmp.filePath(QStringLiteral("w%1%2.xlsx").arg(run.cancelAfter).arg(int(run.cancelInLines)));
        ASSERT_TRUE(wb->save(path));
        // The saved book is read back as JSON, with sheet 周报's cells keyed by address and each
        // value under "v".
        const QJsonObject book = test::readBack(path);
        const QJsonObject sheet = book["data"].toObject()["周报"].toObject();
        const QJsonObject cells = sheet["cells"].toObject();
        auto v = [&](const char* cell) { return cells[cell].toObject()["v"].toVariant().toString(); };
        EXPECT_EQ(v("B3"), "我");
        EXPECT_EQ(v("D3"), "2024 年 9 月第 1 周");
        EXPECT_EQ(v("C4"), "2");
        EXPECT_EQ(v("E4"), "13");
        // The vendor's own headings.
        EXPECT_EQ(v("B4"), "新增供应商:");
        EXPECT_EQ(v("B6"), "供应商名称");
        // Only the second run sets cancelAfter. The cancel before the logo leaves the header
        // written and no line or image.
        if (run.cancelAfter >= 0) {
            // Stopped after the header: no line, the footer where the template has it.
            EXPECT_FALSE(done);
            EXPECT_EQ(v("A7"), "");
            // With no lines, the footer stays at the template's row 20.
            EXPECT_EQ(v("A20"), "部门经理签字:");
            EXPECT_TRUE(sheet["images"].toArray().isEmpty());
            continue;
        }
        EXPECT_TRUE(done);
        // All 17 steps are reported, even in the run whose cancel callback answered true after
        // step 4.
        EXPECT_EQ(steps, 2 + 2 + 13);
        EXPECT_EQ(v("A7") + v("B7") + v("D7") + v("E7") + v("F7") + v("H7"), "1O'Brien 传媒2024-09-02张初访第1次");
        // The thirteenth line sits on a copy of row 18; the footer moved down.
        EXPECT_EQ(v("A19") + v("B19") + v("H19"), "13100%_广告最后");
        EXPECT_EQ(cells["A19"].toObject()["border"].toArray(), cells["A18"].toObject()["border"].toArray());
        EXPECT_TRUE(sheet["merges"].toArray().contains(QJsonValue("H19:J19")));
        EXPECT_EQ(v("A21"), "部门经理签字:");
        // The next-contact date on each vendor's last line only; none when it is empty.
        for (int r = 7; r <= 17; ++r)
            EXPECT_EQ(v(QStringLiteral("K%1").arg(r).toLatin1().constData()), "") << r;
        // Row 18 is vendor 1's twelfth and last line, so it carries Date1 20240911 shown with
        // dashes.
        EXPECT_EQ(v("K18"), "2024-09-11");
        EXPECT_EQ(v("K19"), "");
        const QJsonArray images = sheet["images"].toArray();
        ASSERT_EQ(images.size(), 1);
        // LogoPlace::Right puts the single image at the row and column readBack reports, 1 and 11.
        EXPECT_EQ(images[0]["row"].toInt(), 1);
        EXPECT_EQ(images[0]["col"].toInt(), 11);
    }
}

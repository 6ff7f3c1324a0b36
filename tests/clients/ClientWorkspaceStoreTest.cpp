/*
 * Exercises ClientWorkspaceStore and the stores beside it on the fixture's clients. It covers the
 * filtered list query, the per-client pages with their totals, deletes and their refusals, and
 * lock waits between two connections on Postgres. It also covers the information panel and the
 * weekly report, which is written into a workbook template, saved and read back cell by cell. Each
 * test builds its store from the session's user, so scope and ownership rules follow the fixture's
 * session. A separate demo suite loads the demo data and checks that one client fills its tabs.
 */
#include "ClientFixture.h"
#include "ReadBack.h"
#include "clients/data/ClientWorkspaceStore.h"
#include "clients/data/PartyRecords.h"
#include "clients/data/WeeklyReport.h"
#include "platform/workbook/Output.h"
#include "support/LockWait.h"
#include "support/Office.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

using namespace k7;
using namespace k7::clients;

class ClientWorkspaceData : public test::ClientFixture {
protected:
    UserContext me() { return UserContext::fromSession(session()); }
    // Appends ORDER BY Client_ID so results compare in key order, which requires that q.text not
    // end in its own ORDER BY; a failing query is reported with its SQL.
    QStringList names(const SqlFragment& q)
    {
        Recordset rs;
        EXPECT_TRUE(db().select(q.text + QStringLiteral(" ORDER BY Client_ID"), q.params, rs)) << q.text.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, QStringLiteral("Client_Name"));
        return out;
    }
    // Collects one field of every page row as text, in row order.
    static QStringList column(const PageRows& rows, const char* key)
    {
        QStringList out;
        for (const auto& r : rows.rows)
            out << r.value(QString::fromLatin1(key)).toString();
        return out;
    }
};
K7_DB_TEST_SUITE(ClientWorkspaceData);

TEST_P(ClientWorkspaceData, TheListBindsTheQuickSearchInOneFieldOnTopOfFilterAndScope)
{
    ClientWorkspaceStore store(db(), me());
    // Indexes of the searchable fields passed to listQuery.
    const int name = 0, group = 1;
    // where is an extra filter, today limits the list to clients due for contact today, field and
    // value are the quick search, and own limits it to the user's own clients.
    struct Case { SqlFragment where; bool today; int field; const char* value; bool own; QStringList expected; };
    const Case cases[] = {
        // My clients to contact today: how the window opens.
        {{}, true, name, "", true, {"O'Neil 广告"}},
        {{}, false, name, "", true, {"O'Neil 广告", "100%_传媒"}},
        {{}, false, name, "  ", false, {"O'Neil 广告", "100%_传媒"}},
        {{}, false, name, "o'neil", false, {"O'Neil 广告"}},
        // One chosen field only: the group of client 2 holds the same text.
        {{}, false, group, "o'neil", false, {"100%_传媒"}},
        // Typed wildcards stay wildcards.
        {{}, false, name, "O%广", false, {"O'Neil 广告"}},
        {{}, false, name, "10_%", false, {"100%_传媒"}},
        {{}, false, name, "O'Ne\r\nil", false, {"O'Neil 广告"}},
        {{"Where Create_Date >= ? ", {"20110105"}}, false, name, "传", false, {"100%_传媒"}},
        {{"Where Create_Date >= ? ", {"20110105"}}, false, name, "广", false, {}},
    };
    // The value "  " behaves like no search, "o'neil" matches regardless of case and quote, and
    // the typed line break is dropped before matching. The Create_Date filter leaves only client
    // 2, so a match on client 1 returns nothing.
    for (const Case& c : cases)
        EXPECT_EQ(names(store.listQuery(c.where, c.today, c.field, QString::fromUtf8(c.value), c.own)), c.expected)
            << c.value;
    // All visible clients: a client of another owner only through a grant.
    EXPECT_EQ(names(store.listQuery({}, true, name, "", false)), QStringList{"O'Neil 广告"});
    ASSERT_TRUE(db().exec("INSERT INTO security_Client (User_ID, Client_ID) VALUES ('me', 3)"));
    EXPECT_EQ(names(store.listQuery({}, true, name, "", false)), (QStringList{"O'Neil 广告", "安的客户"}));
}

TEST_P(ClientWorkspaceData, TheRelationPagesShowTheirRowsAsStored)
{
    contact(1, 1, "张", 1, 1);
    contact(2, 1, "李", 2);
    contact(3, 1, "无", 0);
    contact(4, 1, "怪", 7);
    visit(1, 1, 1, "2011-01-04 10:00:00", "me", 1, "谈价");
    // This record names contact 99, which does not exist, and the expected visits page leaves it
    // out.
    visit(2, 1, 99, "2011-01-05 10:00:00", "me", 1, "人已删");
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject, Chance_Date, Cost, Flag) VALUES "
                          "(1, 1, '春季', '20110501', 12345.6, 1), (2, 1, '秋季', '', 0, 0)"));
    ASSERT_TRUE(db().exec("INSERT INTO crm_File (ID, Client_ID, File_Path, File_Name, Create_Date) VALUES "
                          "(1, 1, 'c:/a.doc', 'a.doc', '20110104')"));
    ClientWorkspaceStore store(db(), me());

    auto contacts = store.page(ClientPage::Contacts, 1);
    ASSERT_TRUE(contacts.ok()) << contacts.error().text.toStdString();
    QStringList sexes;
    for (const auto& r : contacts->rows)
        sexes << r.value("LinkMan").toString() + r.value("Sex").toString() + (r.value("Flag").toBool() ? "*" : "");
    // Anything but 1 and 2 shows no sex.
    EXPECT_EQ(sexes, (QStringList{"张男*", "李女", "无", "怪"}));
    auto visits = store.page(ClientPage::Visits, 1);
    EXPECT_EQ(column(*visits, "Remark"), QStringList{"谈价"});
    auto chances = store.page(ClientPage::Chances, 1);
    // Stored dates are shown with dashes; an empty date stays empty.
    EXPECT_EQ(column(*chances, "Chance_Date"), (QStringList{"2011-05-01", ""}));
    EXPECT_EQ(chances->rows[0].value("Cost").toDouble(), 12345.6);
    EXPECT_TRUE(chances->rows[0].value("Flag").toBool());
    EXPECT_FALSE(chances->hasTotal());
    auto files = store.page(ClientPage::Files, 1);
    EXPECT_EQ(column(*files, "Create_Date"), QStringList{"2011-01-04"});
    // A client without contacts gives an empty page, not an error.
    EXPECT_TRUE(store.page(ClientPage::Contacts, 2)->rows.empty());
}

TEST_P(ClientWorkspaceData, TheBusinessPagesSumTheirAmountsAndListWhatIsStillOwed)
{
    order("O1", 1, "1000");
    order("O2", 1, "2345.5");
    // Order O3 belongs to client 2 and stays out of client 1's pages.
    order("O3", 2, "9");
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Remark) VALUES "
                          "(1, 'O1', '首款', '20110320', 500, '三月'), (2, 'O1', '尾款', '20110105', 200, ''), "
                          "(3, 'O2', '全款', '20110210', 100, '')"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Balance_Date, Cost, Cost_Balance) VALUES "
                          "(1, 1, '20110110', 400, 400), (2, 1, '20110111', 50, 0)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (1, 1, 200), (1, 3, 200)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost) VALUES (1, 1, 300), (1, 3, 20)"));
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Change (Client_ID, User_1, User_2, Change_Date) VALUES (1, 'ann', 'me', '20110102')"));
    ClientWorkspaceStore store(db(), me());

    auto orders = store.page(ClientPage::Orders, 1);
    ASSERT_TRUE(orders.ok()) << orders.error().text.toStdString();
    EXPECT_EQ(column(*orders, "Order_ID"), (QStringList{"O1", "O2"}));
    EXPECT_EQ(column(*orders, "Start_Date"), (QStringList{"2011-03-01", "2011-03-01"}));
    EXPECT_EQ(orders->labelKey, "Order_ID");
    // The total is 1000 + 2345.5 = 3345.5.
    EXPECT_EQ(orders->total.toDouble(), 3345.5);

    auto receipts = store.page(ClientPage::Receipts, 1);
    ASSERT_TRUE(receipts.ok()) << receipts.error().text.toStdString();
    ASSERT_EQ(receipts->rows.size(), 2u);
    // Receipt 1 pays lines 1 and 3, invoiced 300 + 20; receipt 2 pays nothing.
    EXPECT_EQ(receipts->rows[0].value("Cost_Invoice").toDouble(), 320);
    EXPECT_TRUE(receipts->rows[1].value("Cost_Invoice").isNull());
    // The main total sums Cost, 400 + 50 = 450; the extra totals sum the balance, 400 + 0, and the
    // invoiced amount, 320.
    EXPECT_EQ(receipts->total.toDouble(), 450);
    EXPECT_EQ(receipts->moreTotals.value("Cost_Balance").toDouble(), 400);
    EXPECT_EQ(receipts->moreTotals.value("Cost_Invoice").toDouble(), 320);

    // Line 1: 500 - 200 = 300 open; line 2 open in full; line 3 paid off.
    auto owed = store.page(ClientPage::Receivables, 1);
    ASSERT_TRUE(owed.ok()) << owed.error().text.toStdString();
    EXPECT_EQ(column(*owed, "payment1"), (QStringList{"尾款", "首款"}));
    EXPECT_EQ(owed->rows[1].value("Cost").toDouble(), 300);
    EXPECT_EQ(owed->rows[1].value("Period").toString(), "2011-03-01-2011-03-31");
    EXPECT_EQ(owed->rows[1].value("User_Name").toString(), "我");
    EXPECT_EQ(owed->rows[1].value("Payment_Remark").toString(), "三月");
    EXPECT_EQ(owed->total.toDouble(), 500);

    auto changes = store.page(ClientPage::OwnerChanges, 1);
    EXPECT_EQ(column(*changes, "User_1") + column(*changes, "Change_Date"), (QStringList{"ann", "2011-01-02"}));
    for (ClientPage p : {ClientPage::Orders, ClientPage::Receipts, ClientPage::Receivables})
        EXPECT_FALSE(store.page(p, 3)->hasTotal());
}

TEST_P(ClientWorkspaceData, DeletesTakeWhatGoesWithThemAndRefuseWhatIsStillUsed)
{
    contact(1, 1, "张");
    contact(2, 1, "李");
    for (int i = 0; i < 3; ++i)
        visit(10 + i, 1, 1, "2011-01-04 10:00:00", "me", 1);
    visit(20, 1, 2, "2011-01-04 10:00:00", "me", 1);
    ClientWorkspaceStore store(db(), me());
    EXPECT_EQ(*store.visitCount(1), 3);
    // Deleting contact 1 also deletes its three records, leaving one contact and one record.
    ASSERT_TRUE(store.deleteContact(1, 1).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Contact"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Visit"), 1);

    // Gone meanwhile: the message says so and nothing else happens.
    for (const Status& s : {store.deleteContact(1, 1), store.deleteVisit(10, 1), store.deleteFile(5, 1), store.deleteChance(5, 1)}) {
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, "数据已被删除,请重新查询!");
    }

    // An opportunity with quotes stays; the records naming it stay with the other.
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (1, 1, '甲'), (2, 1, '乙')"));
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject) VALUES (1, 1, '报价')"));
    // Every remaining record now names opportunity 2.
    ASSERT_TRUE(db().exec("UPDATE crm_Visit SET Chance_ID = 2"));
    const Status quoted = store.deleteChance(1, 1);
    ASSERT_FALSE(quoted.ok());
    EXPECT_EQ(quoted.error().text, "该销售机会已有报价,不能删除!");
    ASSERT_TRUE(store.deleteChance(2, 1).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Chance"), 1);
    // The record naming the deleted opportunity is itself kept.
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Visit WHERE Chance_ID = 2"), 1);

    // The client goes through its deletion check.
    order("O1", 1, "10");
    const Status used = store.deleteParty(1);
    ASSERT_FALSE(used.ok());
    EXPECT_EQ(used.error().text, "该记录已被使用,不能删除!");
    contact(5, 2, "王");
    // Client 2's contact is deleted together with the client.
    ASSERT_TRUE(store.deleteParty(2).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client WHERE Client_ID = 2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Contact WHERE Client_ID = 2"), 0);
    // Deleting the same client again reports the Missing kind.
    EXPECT_EQ(store.deleteParty(2).error().kind, StoreError::Kind::Missing);
}

// A quote saved meanwhile holds the opportunity's row: the delete waits for
// it and then sees the quote.
TEST_P(ClientWorkspaceData, AnOpportunityDeleteWaitsForAQuoteBeingSaved)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (1, 1, '甲')"));
    // The transaction holds the row lock until commit.
    Transaction tx(db());
    Recordset locked;
    ASSERT_TRUE(db().select("SELECT ID FROM crm_Client_Chance WHERE ID = 1 FOR UPDATE", {}, locked));
    // The quote exists only inside the uncommitted transaction, out of sight of the second
    // connection.
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject) VALUES (1, 1, '报价')"));
    QString otherError;
    // Runs the delete over a second connection; join() waits for it to end.
    test::SecondConnection other(testDb().settings(), [&](Database& second) {
        const Status s = ClientWorkspaceStore(second, UserContext{}).deleteChance(1, 1);
        otherError = s.ok() ? QString() : s.error().text;
    });
    // The second connection must be blocked waiting on this transaction before the commit, which
    // proves the delete waited.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(tx.commit());
    other.join();
    EXPECT_EQ(other.openError(), "");
    // After the commit the delete sees the quote and is refused.
    EXPECT_EQ(otherError, "该销售机会已有报价,不能删除!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Chance"), 1);
}

// A record's number may name another client's record by the time a page
// read earlier deletes it: the delete goes only under the client (and the
// opportunity) the page was read for, and touches nothing else.
TEST_P(ClientWorkspaceData, ADeleteGoesOnlyUnderTheClientItsPageWasReadFor)
{
    // Every record below belongs to client 2, and the file and record belong to opportunity 7.
    contact(1, 2, "李");
    visit(10, 2, 1, "2011-01-04 10:00:00", "me", 1);
    ASSERT_TRUE(db().exec("INSERT INTO crm_File (ID, Client_ID, Chance_ID, File_Path, File_Name, File_Type) "
                          "VALUES (5, 2, 7, '/a', 'a', '方案')"));
    ASSERT_TRUE(db().exec("UPDATE crm_Visit SET Chance_ID = 7"));
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (7, 2, '乙')"));
    // Joins the four table counts with slashes so one string shows whether any delete touched
    // anything.
    const QString everything = "SELECT (SELECT COUNT(*) FROM crm_Contact) || '/' || (SELECT COUNT(*) FROM crm_Visit) || '/' || "
                               "(SELECT COUNT(*) FROM crm_File) || '/' || (SELECT COUNT(*) FROM crm_Client_Chance)";
    const QString all = db().scalar(everything).toString();
    ClientWorkspaceStore store(db(), me());
    struct Case {
        const char* what;
        std::function<Status()> remove;
    };
    // Each call names an existing record under the wrong client or the wrong opportunity.
    const Case cases[] = {
        {"contact", [&] { return store.deleteContact(1, 1); }},
        {"contact record", [&] { return store.deleteVisit(10, 1); }},
        {"contact record of another opportunity", [&] { return store.deleteVisit(10, 2, 8); }},
        {"document", [&] { return store.deleteFile(5, 3); }},
        {"document of another opportunity", [&] { return store.deleteFile(5, 2, 8); }},
        {"opportunity", [&] { return store.deleteChance(7, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status s = c.remove();
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, "数据已被删除,请重新查询!");
        EXPECT_EQ(db().scalar(everything).toString(), all);
    }
    // The right client and opportunity succeed; file and record go before the contact, and
    // opportunity 7 remains.
    ASSERT_TRUE(store.deleteFile(5, 2, 7).ok());
    ASSERT_TRUE(store.deleteVisit(10, 2, 7).ok());
    ASSERT_TRUE(store.deleteContact(1, 2).ok());
    EXPECT_EQ(db().scalar(everything).toString(), "0/0/0/1");
}

// A contact record holds its contact's row while it is saved: a deletion of
// the contact committed meanwhile is waited for, and the record, naming a
// contact that is gone, is refused.
TEST_P(ClientWorkspaceData, AContactRecordWaitsForItsContactsDeletionAndIsRefused)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    contact(1, 1, "张");
    Transaction tx(db());
    // The contact's deletion stays uncommitted while the second connection saves a record naming
    // it.
    ASSERT_TRUE(db().exec("DELETE FROM crm_Contact WHERE ID = 1"));
    // Starts as success so a failure can only come from the save.
    Status saved = ok();
    const UserContext user = me();
    test::SecondConnection other(testDb().settings(), [&](Database& second) {
        Visit v;
        v.party = 1;
        v.linkman = 1;
        v.kind = "电话";
        v.type = "初访";
        v.userId = "me";
        v.remark = "谈过";
        saved = statusOf(VisitStore(second, user, clientVisitKind()).save(v, true, "张"));
    });
    // The save must block on the deleting transaction before it commits.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(tx.commit());
    other.join();
    EXPECT_EQ(other.openError(), "");
    ASSERT_FALSE(saved.ok());
    // The save is refused with the updated message, not the deleted one, and no record is written.
    EXPECT_EQ(saved.error().text, "数据已被更新,请重新查询!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Visit"), 0);
}

TEST_P(ClientWorkspaceData, TheInformationPanelReadsTheClientWithItsOwnersName)
{
    // Both values carry seconds, which the panel must drop.
    ASSERT_TRUE(db().exec("UPDATE crm_Client SET Date2 = ?, Date3 = ? WHERE Client_ID = 1",
                          {"2011-01-04 09:30:00", "2011-01-10 17:05:00"}));
    ClientWorkspaceStore store(db(), me());
    auto info = store.info(1);
    ASSERT_TRUE(info.ok()) << info.error().text.toStdString();
    // create_user holds the owner's name; owner_id holds the id.
    EXPECT_EQ(info->value("create_user"), "我");
    EXPECT_EQ(info->value("owner_id"), "me");
    EXPECT_EQ(info->value("date1"), "2011-01-12");
    EXPECT_EQ(info->value("create_date"), "2011-01-03");
    EXPECT_EQ(info->value("date2"), "2011-01-04 09:30");
    EXPECT_EQ(info->value("date3"), "2011-01-10 17:05");
    // An unset date shows as an empty string.
    EXPECT_EQ(store.info(2)->value("date2"), "");
    // An unknown client reports the Missing kind.
    EXPECT_EQ(store.info(42).error().kind, StoreError::Kind::Missing);
}

TEST_P(ClientWorkspaceData, TheWeeklyReportOfTheClientsRunsMondayToSunday)
{
    const QDate today(2011, 1, 12);
    // The default start is the Monday of today's week.
    const QDate start = weeklyDefaultStart(today);
    EXPECT_EQ(start, QDate(2011, 1, 3));
    const WeekNumbering rule = clientWorkspaceTables().reportWeeks;
    EXPECT_EQ(weeklyTitle(start, rule), "2011 年 1 月第 2 周");
    // Weeks of the month run Sunday to Saturday, the one holding the 1st
    // being week 1 (January 2011 begins on a Saturday, May 2011 on a Sunday).
    const std::pair<QDate, int> weeks[] = {
        {{2011, 1, 1}, 1}, {{2011, 1, 2}, 2}, {{2011, 1, 5}, 2}, {{2011, 1, 8}, 2}, {{2011, 1, 9}, 3},
        {{2011, 1, 10}, 3}, {{2011, 1, 31}, 6}, {{2011, 5, 1}, 1}, {{2011, 5, 7}, 1}, {{2011, 5, 8}, 2}};
    for (const auto& [day, week] : weeks)
        EXPECT_EQ(weekOfMonth(day, rule), week) << day.toString().toStdString();

    contact(1, 1, "张");
    contact(2, 2, "李");
    // Twelve records of client 1 and one of client 2 in the week; the
    // next Monday and the Sunday before stay out.
    for (int i = 0; i < 12; ++i)
        visit(10 + i, 1, 1, QStringLiteral("2011-01-0%1 0%2:00:00").arg(3 + i % 7).arg(i % 10), "me", i == 0 ? 0 : 1,
              QStringLiteral("第%1次").arg(i + 1));
    visit(30, 2, 2, "2011-01-09 23:59:00", "me", 1, "最后");
    visit(31, 2, 2, "2011-01-10 00:00:00", "me", 1);
    visit(32, 2, 2, "2011-01-02 23:00:00", "me", 1);
    // A record of another user within the week stays out.
    visit(33, 2, 2, "2011-01-05 10:00:00", "ann", 1);
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Create_Date) VALUES "
                          "(4, '周日', 'me', '20110109'), (5, '下周一', 'me', '20110110')"));
    auto data = WeeklyReportStore(db(), me(), clientWorkspaceTables()).read(start);
    ASSERT_TRUE(data.ok()) << data.error().text.toStdString();
    EXPECT_EQ(data->newParties, 3);  // clients 1, 2 and 4
    EXPECT_EQ(data->validVisits, 12);
    // 12 records of client 1 plus one of client 2 make 13 lines.
    ASSERT_EQ(data->lines.size(), 13u);

    // The report template is found under the application path.
    session().strAppPath = QStringLiteral(K7_APP_DIR);
    QTemporaryDir tmp;
    const QString logo = tmp.filePath("logo.png");
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(logo));
    QString message;
    auto wb = xl::openTemplate(QStringLiteral("销售部业务人员工作周报表"), clientWorkspaceTables().reportTemplate, &message);
    ASSERT_TRUE(wb) << message.toStdString();
    xl::Worksheet ws = wb->sheet(0);
    // A logo placed on the right lands in column 11, as checked below.
    ASSERT_TRUE(writeWeeklyReport(ws, "我", start, rule, *data, LogoPlace::Right, logo));
    const QString path = tmp.filePath("week.xlsx");
    ASSERT_TRUE(wb->save(path));

    // readBack returns the saved workbook as JSON; the sheet is looked up by its name.
    const QJsonObject sheet = test::readBack(path)["data"].toObject()["周报"].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    // Reads one cell's value as text; a missing cell gives an empty string.
    auto v = [&](const QString& cell) { return cells[cell].toObject()["v"].toVariant().toString(); };
    EXPECT_EQ(v("D3"), "2011 年 1 月第 2 周");
    // The client's own headings.
    EXPECT_EQ(v("B4"), "新增客户:");
    EXPECT_EQ(v("B6"), "客户名称");
    EXPECT_EQ(v("C4"), "3");
    EXPECT_EQ(v("E4"), "12");
    EXPECT_EQ(v("B7") + v("D7"), "O'Neil 广告2011-01-03");
    // The thirteenth line pushes the footer one row down.
    EXPECT_EQ(v("A19") + v("B19") + v("H19"), "13100%_传媒最后");
    EXPECT_EQ(v("A21"), "部门经理签字:");
    // Each client's next contact date on its last line only.
    for (int r = 7; r <= 17; ++r)
        EXPECT_EQ(v(QStringLiteral("K%1").arg(r)), "") << r;
    EXPECT_EQ(v("K18"), "2011-01-12");
    EXPECT_EQ(v("K19"), "2011-01-20");
    const QJsonArray images = sheet["images"].toArray();
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0]["col"].toInt(), 11);

    // A spreadsheet program reads the same workbook.
    EXPECT_TRUE(test::calcShows(path, {"2011 年 1 月第 2 周", "100%_传媒", "部门经理签字:"}));
}

// The demo's beverage client fills every tab but the opportunities (their
// rows come with the opportunity demo).
class ClientWorkspaceDemo : public test::DbTest {
protected:
    // Loads the demo data into the test database.
    bool withDemo() const override { return true; }
};
K7_DB_TEST_SUITE(ClientWorkspaceDemo);

TEST_P(ClientWorkspaceDemo, TheBeverageClientShowsRowsOnItsTabs)
{
    session().strUserID = "zhangwei";
    ClientWorkspaceStore store(db(), UserContext::fromSession(session()));
    Recordset rs;
    ASSERT_TRUE(db().select(store.listQuery({}, false, 0, "", true).text, store.listQuery({}, false, 0, "", true).params, rs));
    // 张伟 owns the beverage client and, since the ownership demo, a mineral water client.
    QStringList own;
    for (int r = 0; r < rs.size(); ++r)
        own << rs.text(r, "Client_Name");
    // Sorted so the check does not depend on the query's order.
    own.sort();
    EXPECT_EQ(own, (QStringList{"清泉矿泉水有限公司", "清泉饮品股份有限公司"}));
    ASSERT_TRUE(store.info(1).ok());
    // Every tab but the opportunities must return rows for client 1.
    for (ClientPage p : {ClientPage::Contacts, ClientPage::Visits, ClientPage::Files, ClientPage::Orders, ClientPage::Receipts,
                         ClientPage::Receivables, ClientPage::OwnerChanges}) {
        auto rows = store.page(p, 1);
        ASSERT_TRUE(rows.ok()) << rows.error().text.toStdString();
        EXPECT_FALSE(rows->rows.empty()) << static_cast<int>(p);
    }
}

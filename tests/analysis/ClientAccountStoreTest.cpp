/*
 * Tests the client account store against seven clients of known payment lines, adjustments, bad
 * debts and receipts. The helper accounts() builds a user context from the session and chooses
 * whether all clients are visible. It then reads the store's accounts and flattens each row into
 * id, company, name and four amounts. One list comparison therefore checks both the figures and
 * the row order. The tests cover the amounts per client, the narrower list for a user without the
 * all flag, and the single Log row that logRun writes.
 */
#include "analysis/data/ClientAccount.h"
#include "platform/money/Money.h"
#include "platform/session/UserContext.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace k7::test {
namespace {

// Clients of two companies: one without lines or receipts, one with a line
// of 1 000 and a receipt of 600 of which 400 went to the line, one with an
// unaudited line carrying an adjustment and a bad debt and receipts only
// partly applied, one with receipts alone, an inactive one, one of a company
// that does not exist, and one outside a salesman's scope.
class ClientAccountStoreTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        // Each statement runs on its own, and a failing one is printed with the assertion so the
        // broken row is named.
        for (const char* sql : {
                 "INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('A1', '甲公司')",
                 "INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('B2', '乙公司')",
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 1)",
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('bob', '鲍勃', 'ADMIN', 1)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) VALUES (1, 'Quiet', 'B2', 'ann')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) VALUES (2, 'Paid', 'A1', 'ann')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) VALUES (3, 'Adjusted', 'A1', 'ann')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) VALUES (4, 'Prepaid', 'B2', 'ann')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User, Is_Active) "
                 "VALUES (5, 'Dormant', 'B2', 'ann', 0)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) VALUES (6, 'Orphan', 'ZZ', 'ann')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) VALUES (7, 'Others', 'A1', 'bob')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID) VALUES ('O2', 2)",
                 "INSERT INTO ad_Order (Order_ID, Client_ID) VALUES ('O3', 3)",
                 "INSERT INTO ad_Order (Order_ID, Client_ID) VALUES ('O7', 7)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Cost, Audit_Flag) VALUES (21, 'O2', 1000, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Cost, Audit_Flag) VALUES (31, 'O3', 800, 0)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Cost, Audit_Flag) VALUES (32, 'O3', 200.5, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Cost, Audit_Flag) VALUES (71, 'O7', 90, 1)",
                 "INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost) VALUES (1, 31, 150)",
                 "INSERT INTO fa_Client_Bad_Detail (Bad_ID, ID, Cost) VALUES (1, 32, 50.5)",
                 "INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Cost, Cost_Balance) VALUES (2, 2, 600, 400)",
                 "INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2, 21, 400)",
                 "INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Cost, Cost_Balance) VALUES (3, 3, 300, 300)",
                 "INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (3, 31, 300)",
                 "INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Cost, Cost_Balance) VALUES (30, 3, 100, 0)",
                 "INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Cost, Cost_Balance) VALUES (4, 4, 250, 0)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    // "id|company|name|Cost1|Cost2|Cost3|Cost4", amounts to two places, empty for NULL.
    QStringList accounts(bool allClients)
    {
        // Built from the session, so user ann set in SetUp decides the scope when allClients is
        // false.
        UserContext user = UserContext::fromSession(session());
        user.allClients = allClients;
        auto rs = analysis::ClientAccountStore(db(), user).accounts();
        // On an error the message is reported, and an empty list is returned so the comparison
        // fails instead of the rows being read.
        EXPECT_TRUE(rs.ok()) << rs.error().text.toStdString();
        QStringList out;
        if (!rs)
            return out;
        for (int r = 0; r < rs->size(); ++r) {
            QStringList cells{rs->text(r, QStringLiteral("Client_ID")), rs->text(r, QStringLiteral("Company_Name")),
                              rs->text(r, QStringLiteral("Client_Name"))};
            for (const char* k : {"Cost1", "Cost2", "Cost3", "Cost4"}) {
                const QVariant v = rs->value(r, QString::fromLatin1(k));
                // NULL stays an empty cell instead of 0.00. That tells a client with no rows apart
                // from one whose total is zero.
                cells << (v.isNull() ? QString() : Money::fromVariant(v).toPlain(2));
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_P(ClientAccountStoreTest, AmountsSayWhatTheHeadersSay)
{
    // Receivable, received, unapplied, owed; grouped by company code, then name.
    EXPECT_EQ(accounts(true), (QStringList{
                                  "3|甲公司|Adjusted|1100.00|400.00|100.00|700.00",
                                  "7|甲公司|Others|90.00|||90.00",
                                  "2|甲公司|Paid|1000.00|600.00|200.00|400.00",
                                  "5|乙公司|Dormant||||0.00",
                                  "4|乙公司|Prepaid||250.00|250.00|-250.00",
                                  "1|乙公司|Quiet||||0.00",
                              }));
}

// Without the all flag, bob's client 7 drops out while the company-then-name order stays.
TEST_P(ClientAccountStoreTest, AUserWithoutTheAllFlagSeesTheClientScope)
{
    QStringList ids;
    for (const QString& row : accounts(false))
        ids << row.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(ids, (QStringList{"3", "2", "5", "4", "1"}));
}

TEST_P(ClientAccountStoreTest, EachLoadLogsOneBrowseRow)
{
    // logRun is called on its own, with no accounts() read before it, and must succeed.
    ASSERT_TRUE(analysis::ClientAccountStore(db(), UserContext::fromSession(session())).logRun().ok());
    // Exactly one row, written by ann with an empty key.
    EXPECT_EQ(rows("SELECT User_ID, Action_Name, Description, \"key\" FROM Log WHERE Program_ID='Account'"),
              (QStringList{"ann|浏览|客户账户信息|"}));
}

K7_DB_TEST_SUITE(ClientAccountStoreTest);

} // namespace
} // namespace k7::test

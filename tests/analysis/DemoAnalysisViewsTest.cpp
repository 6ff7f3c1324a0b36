/*
 * Runs the follow-up and client account stores directly against the demo database, under the user
 * contexts of named demo users. userOf points the shared session at a user id, builds a context
 * from it and clears both all-party flags, so only direct grant rows decide which parties are
 * listed. The follow-up test checks the sorted client ids, that client 1's summary count equals
 * its drill-down size, and the vendor count. The account test turns allClients back on and counts
 * rows that carry lines (Cost1) and receipts (Cost2).
 */
#include "analysis/data/ClientAccount.h"
#include "analysis/data/FollowUp.h"
#include "platform/session/UserContext.h"
#include "support/TestDb.h"

#include <QDate>
#include <gtest/gtest.h>

namespace k7::test {
namespace {

// The demo database gives every new window rows: a salesman's granted
// clients with today's contact records, a manager's granted vendors, and
// client accounts with lines and receipts.
class DemoAnalysisViewsTest : public DbTest {
protected:
    bool withDemo() const override { return true; }

    UserContext userOf(const QString& id)
    {
        session().strUserID = id;
        UserContext u = UserContext::fromSession(session());
        // Both flags are cleared whatever the demo user's own settings are, so the report is
        // narrowed by grant rows alone.
        u.allClients = u.allVendors = false;
        return u;
    }
};

TEST_P(DemoAnalysisViewsTest, FollowUpsListGrantedPartiesWithTodaysRecords)
{
    const QDate today = QDate::currentDate();
    analysis::FollowUpConditions period;
    // The period runs from yesterday to tomorrow, so today's demo records fall inside it whatever
    // time of day they carry.
    period.from = today.addDays(-1);
    period.to = today.addDays(1);
    const analysis::FollowUpStore clients(db(), userOf(QStringLiteral("zhangwei")), analysis::clientFollowUp());
    auto rs = clients.report(period);
    ASSERT_TRUE(rs.ok()) << rs.error().text.toStdString();
    QStringList listed;
    int row = -1;
    for (int r = 0; r < rs->size(); ++r) {
        listed << rs->text(r, QStringLiteral("Client_ID"));
        if (listed.last() == QLatin1String("1"))
            row = r;
    }
    // Sorting makes the comparison independent of the report's row order.
    listed.sort();
    // Granted directly: the beverage and estate clients, and the ownership demo's two.
    EXPECT_EQ(listed, (QStringList{"1", "3", "5", "6"}));
    ASSERT_GE(row, 0);
    EXPECT_GE(rs->value(row, QStringLiteral("Num")).toInt(), 1);
    auto detail = clients.detail(period, 1);
    ASSERT_TRUE(detail.ok());
    // The drill-down for party 1 uses the same period, so it returns one row per record the
    // summary counted.
    EXPECT_EQ(detail->size(), rs->value(row, QStringLiteral("Num")).toInt());

    const analysis::FollowUpStore vendors(db(), userOf(QStringLiteral("lina")), analysis::vendorFollowUp());
    auto vs = vendors.report({});
    ASSERT_TRUE(vs.ok()) << vs.error().text.toStdString();
    EXPECT_EQ(vs->size(), 2);
}

TEST_P(DemoAnalysisViewsTest, AccountsShowLinesAndReceipts)
{
    UserContext finance = userOf(QStringLiteral("liuyang"));
    // The finance user sees every client, so the account list is not narrowed by grants.
    finance.allClients = true;
    auto rs = analysis::ClientAccountStore(db(), finance).accounts();
    ASSERT_TRUE(rs.ok()) << rs.error().text.toStdString();
    int withLines = 0, withReceipts = 0;
    for (int r = 0; r < rs->size(); ++r) {
        // A null Cost1 or Cost2 means the account has no lines or no receipts.
        withLines += rs->value(r, QStringLiteral("Cost1")).isNull() ? 0 : 1;
        withReceipts += rs->value(r, QStringLiteral("Cost2")).isNull() ? 0 : 1;
    }
    // The checks are lower bounds only, so extra demo rows do not break them.
    EXPECT_GE(rs->size(), 4);
    EXPECT_GE(withLines, 3);
    EXPECT_GE(withReceipts, 2);
}

K7_DB_TEST_SUITE(DemoAnalysisViewsTest);

} // namespace
} // namespace k7::test

#include "ClientFixture.h"
#include "clients/data/ChanceListStore.h"
#include "clients/data/ChanceStore.h"
#include "support/LockWait.h"

using namespace k7;
using namespace k7::clients;

class ChanceData : public test::ClientFixture {};
K7_DB_TEST_SUITE(ChanceData);

// A quote holds its opportunity's row: saved while the opportunity is being
// deleted, it waits and is then refused instead of left without one.
TEST_P(ChanceData, ANewQuoteWaitsForItsOpportunitysDeleteAndIsRefused)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (1, 1, '甲')"));
    Transaction tx(db());
    ASSERT_TRUE(db().exec("DELETE FROM crm_Client_Chance WHERE ID = 1"));
    StoreError::Kind kind = StoreError::Kind::Database;
    bool saved = false;
    test::SecondConnection other(testDb().settings(), [&](Database& second) {
        UserContext me;
        me.userId = QStringLiteral("me");
        Quote q;
        q.chance = 1;
        q.subject = QStringLiteral("报价");
        auto r = QuoteStore(second, me).save(q, true);
        saved = r.ok();
        if (!r)
            kind = r.error().kind;
    });
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(tx.commit());
    other.join();
    EXPECT_EQ(other.openError(), "");
    EXPECT_FALSE(saved);
    EXPECT_EQ(kind, StoreError::Kind::Missing);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Quote"), 0);
}

/*
 * Tests the opportunity and quote stores against a real database, in three areas. On Postgres, a
 * second connection's save or delete is made to block on a row lock held by an open transaction,
 * and the outcome is checked after that transaction commits. Deleting a client also removes its
 * opportunities and quotes, and their numbers are not handed out again. A client whose product is
 * still in use cannot be deleted.
 */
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
    // The test needs a second connection to block on a row while the first one's transaction is
    // still open.
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (1, 1, '甲')"));
    // The uncommitted delete in this transaction holds opportunity 1's row, so the other
    // connection's save has to wait on it.
    Transaction tx(db());
    ASSERT_TRUE(db().exec("DELETE FROM crm_Client_Chance WHERE ID = 1"));
    // Starting from Database means a passing check proves that the save itself reported Missing.
    StoreError::Kind kind = StoreError::Kind::Database;
    bool saved = false;
    // The lambda runs on its own connection and writes into captured locals, which are read only
    // after join().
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
    // In Postgres this lock type means the save is blocked on this transaction rather than on some
    // other lock.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    // Committing releases the lock; the waiting save then finds the opportunity gone and must
    // write no quote.
    ASSERT_TRUE(tx.commit());
    other.join();
    EXPECT_EQ(other.openError(), "");
    EXPECT_FALSE(saved);
    EXPECT_EQ(kind, StoreError::Kind::Missing);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Quote"), 0);
}

namespace {

// Only the client and subject vary; level and status are fixed so that every save gets the same
// values.
Chance opportunity(qint64 client, const char* subject)
{
    Chance c;
    c.client = client;
    c.subject = QString::fromUtf8(subject);
    c.level = QStringLiteral("A");
    c.status = QStringLiteral("跟进");
    return c;
}

Quote quote(qint64 chance, const char* subject)
{
    Quote q;
    q.chance = chance;
    q.subject = QString::fromUtf8(subject);
    return q;
}

} // namespace

// A deleted client takes its opportunities' quotes along, and its numbers
// are not given again: the next opportunity of another client shows none.
TEST_P(ChanceData, ADeletedClientsQuotesGoWithItAndItsNumbersAreNotGivenAgain)
{
    const UserContext me = UserContext::fromSession(session());
    ChanceStore chances(db(), me);
    QuoteStore quotes(db(), me);
    ASSERT_TRUE(chances.save(opportunity(1, "甲"), true).ok());
    ASSERT_TRUE(chances.save(opportunity(2, "乙"), true).ok());
    // MAX(ID) picks client 2's opportunity, which is the last one saved.
    const qint64 last = db().scalar("SELECT MAX(ID) FROM crm_Client_Chance WHERE Client_ID = 2").toLongLong();
    auto dropped = quotes.save(quote(last, "撤回的报价"), true);
    ASSERT_TRUE(dropped.ok());
    ASSERT_TRUE(ChanceListStore(db(), me).deleteQuote(*dropped, last).ok());
    // A deleted quote's number is not reused: if the dropped quote was 5, this one gets 6.
    auto q = quotes.save(quote(last, "报价"), true);
    ASSERT_TRUE(q.ok());
    EXPECT_EQ(*q, *dropped + 1);

    ASSERT_TRUE(ClientWorkspaceStore(db(), me).deleteParty(2).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Chance WHERE Client_ID = 2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Quote"), 0);

    // Client 3's new opportunity must get last + 1, not a freed number, and its Quotes page must
    // not show client 2's old quotes.
    ASSERT_TRUE(chances.save(opportunity(3, "丙"), true).ok());
    const qint64 fresh = db().scalar("SELECT ID FROM crm_Client_Chance WHERE Client_ID = 3").toLongLong();
    EXPECT_EQ(fresh, last + 1);
    auto page = ChanceListStore(db(), me).chancePage(ChancePage::Quotes, fresh);
    ASSERT_TRUE(page.ok());
    EXPECT_TRUE(page->rows.empty());
    auto next = quotes.save(quote(fresh, "新报价"), true);
    ASSERT_TRUE(next.ok());
    // Quote numbering continues from the last one issued, even though that quote went away with
    // its client.
    EXPECT_EQ(*next, *q + 1);
}

// A client whose product another record still uses keeps it and itself.
TEST_P(ChanceData, AClientWhoseProductIsUsedIsNotDeleted)
{
    // The material row points at product 6, so deleting client 1 must fail and leave both the
    // client and the product in place.
    ASSERT_TRUE(db().exec("INSERT INTO m_Material (Material_ID, Product_ID, Material_Name) VALUES (1, 6, '片头')"));
    const Status s = ClientWorkspaceStore(db(), UserContext::fromSession(session())).deleteParty(1);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "该记录已被使用,不能删除!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client WHERE Client_ID = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Product WHERE Product_ID = 6"), 1);
}

// A record saved under a client's opportunity, or a new opportunity of the
// client, while the client is being deleted: the delete waits for it and
// takes it along instead of leaving it without its client.
TEST_P(ChanceData, AClientDeleteWaitsForARecordBeingSavedUnderItAndTakesIt)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    // hold and write replay, inside this transaction, the lock and insert that the saving side
    // performs.
    struct Case {
        const char* what;
        const char* hold;   // what the saving side holds, as its save does
        const char* write;
        const char* left;   // what must not be left
    };
    // A quote locks its opportunity's row, and a new opportunity locks its client's row.
    const Case cases[] = {
        {"a quote", "SELECT ID FROM crm_Client_Chance WHERE ID = 1 FOR UPDATE",
         "INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject) VALUES (1, 1, '报价')",
         "SELECT COUNT(*) FROM crm_Client_Quote"},
        {"an opportunity", "SELECT Client_ID FROM crm_Client WHERE Client_ID = 2 FOR UPDATE",
         "INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (2, 2, '乙')",
         "SELECT COUNT(*) FROM crm_Client_Chance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from opportunity 1 under client 2; client 2 is added only if absent,
        // since the previous case's delete removed it.
        ASSERT_TRUE(db().exec("DELETE FROM crm_Client_Chance"));
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (1, 2, '甲')"));
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name) SELECT 2, '100%_传媒' WHERE NOT EXISTS "
                              "(SELECT 1 FROM crm_Client WHERE Client_ID = 2)"));
        Transaction tx(db());
        Recordset held;
        ASSERT_TRUE(db().select(QString::fromUtf8(c.hold), {}, held));
        ASSERT_TRUE(db().exec(QString::fromUtf8(c.write)));
        // Starting from "not run" makes the empty-error check fail if the delete never ran.
        QString error = QStringLiteral("not run");
        test::SecondConnection other(testDb().settings(), [&](Database& second) {
            const Status s = ClientWorkspaceStore(second, UserContext{}).deleteParty(2);
            error = s.ok() ? QString() : s.error().text;
        });
        EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
        ASSERT_TRUE(tx.commit());
        other.join();
        EXPECT_EQ(other.openError(), "");
        EXPECT_EQ(error, "");
        // The delete ran after the commit, so it must also have removed the row this transaction
        // added.
        EXPECT_EQ(count(QString::fromUtf8(c.left)), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client WHERE Client_ID = 2"), 0);
    }
}

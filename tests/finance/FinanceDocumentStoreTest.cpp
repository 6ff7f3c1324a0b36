/*
 * Checks the finance document layer below the dialogs. It covers checkDocument's field checks in
 * their order, FinanceDocumentStore's save and load for adjustments, bad debts and invoice
 * applications, the per-kind delete functions, and how saves and deletes reread amounts under
 * locks. lineOf and docOf build documents with a stated open amount and a raw typed amount, and
 * store() binds a store to one kind and the session user. The last three tests use a second
 * connection and run only on postgres, where one transaction can wait on another's lock.
 */
#include "platform/database/KeyAllocator.h"
#include "platform/session/UserContext.h"
#include "finance/data/FinanceDocuments.h"
#include "DocumentsFixture.h"
#include "support/LockWait.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace k7;
using namespace k7::receivables;

namespace {

// open is the amount the line showed as still open when read. amountText stays the raw typed text,
// so the checks can refuse unreadable input.
DocumentLine lineOf(qint64 id, const char* open, const char* amount)
{
    DocumentLine l;
    l.id = id;
    l.open = Money::fromString(QString::fromLatin1(open));
    l.amountText = QString::fromLatin1(amount);
    return l;
}

// The November date differs from the fixture's December today, which the numbering test relies on.
// The apostrophes in the name and remark must survive the SQL writes.
FinanceDocument docOf(std::vector<DocumentLine> lines, int client = 1, const QString& name = "O'Neil")
{
    FinanceDocument d;
    d.clientId = client;
    d.clientName = name;
    d.date = "20261130";
    d.kind = "价格调整";
    d.remark = "it's noted";
    d.lines = std::move(lines);
    return d;
}

class FinanceDocumentStoreTest : public k7::test::DocumentsDb {
protected:
    FinanceDocumentStore store(const DocumentKind& kind) { return {db(), UserContext::fromSession(session()), kind}; }
};

// Runs checkDocument without a database. Each case gives the expected message and field, both
// empty when the document passes. The field names the client or the first offending line by index.
TEST(FinanceDocumentChecks, RefuseInTheirOrderAndPointAtTheLine)
{
    struct Case {
        const DocumentKind* kind;
        std::vector<DocumentLine> lines;
        int client;
        QString text, field;
    };
    const Case cases[] = {
        {&adjustmentKind(), {lineOf(11, "500", "-500")}, 1, "", ""},
        {&adjustmentKind(), {lineOf(11, "500", "-500.01")}, 1, "调整后余额不能小于0!", "line:0"},
        {&adjustmentKind(), {lineOf(11, "-80", "79.99")}, 1, "调整后余额不能小于0!", "line:0"},
        {&adjustmentKind(), {lineOf(11, "-80", "80")}, 1, "", ""},
        {&adjustmentKind(), {lineOf(11, "500", "100"), lineOf(12, "900", "-100")}, 1, "调整金额不能为0!", ""},
        // What is typed is read whole or refused by its column's name.
        {&adjustmentKind(), {lineOf(11, "500", "100"), lineOf(12, "900", "word")}, 1, "调整金额必须是数字!", "line:1"},
        {&adjustmentKind(), {lineOf(11, "500", "1,5")}, 1, "调整金额必须是数字!", "line:0"},
        {&adjustmentKind(), {lineOf(11, "500", "0.004"), lineOf(12, "900", "0.004")}, 1,
         "调整金额最多只能有2位小数!", "line:0"},
        {&adjustmentKind(), {lineOf(11, "500", "")}, 1, "调整金额不能为0!", ""},
        {&adjustmentKind(), {}, 1, "调整金额不能为0!", ""},
        {&adjustmentKind(), {lineOf(11, "500", "100")}, 0, "调整客户不能不空!", "client"},
        {&badDebtKind(), {lineOf(12, "1000", "1000")}, 1, "", ""},
        {&badDebtKind(), {lineOf(12, "1000", "1,000.01")}, 1, "坏帐金额不能大于未付金额!", "line:0"},
        // A negative amount is taken as entered, when the total is not 0.
        {&badDebtKind(), {lineOf(12, "1000", "200"), lineOf(13, "600", "-1")}, 1, "", ""},
        {&badDebtKind(), {lineOf(12, "-50", "-49.99")}, 1, "坏帐金额不能大于未付金额!", "line:0"},
        {&invoiceKind(), {lineOf(13, "600", "600.01")}, 1, "发票金额不能大于未开票金额!", "line:0"},
        {&invoiceKind(), {lineOf(13, "600", "-50")}, 1, "", ""},
    };
    // Bad debts: 1,000.01 exceeds the 1,000.00 open. On a -50 open line, -49.99 is still above it.
    // 200 and -1 total 199 and pass. An invoice may not exceed 600.00 but may go negative.
    for (const Case& c : cases) {
        const Status s = checkDocument(*c.kind, docOf(c.lines, c.client, c.client ? "O'Neil" : ""));
        EXPECT_EQ(s.ok() ? QString() : s.error().text, c.text) << c.kind->programId.toStdString();
        EXPECT_EQ(s.ok() ? QString() : s.error().field, c.field);
    }
}

TEST_P(FinanceDocumentStoreTest, NumbersByTheMonthOfTodayPerKind)
{
    // A November adjustment number already exists. Numbers follow today's month, so December
    // starts again at 2026120001, and the bad-debt kind counts on its own from 2026120001.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Alter (Alter_ID, Client_ID) VALUES (2026110007, 1)"));
    auto a = store(adjustmentKind());
    const auto first = a.save(docOf({lineOf(11, "500", "-100")}));
    const auto second = a.save(docOf({lineOf(12, "1000", "50")}));
    const auto bad = store(badDebtKind()).save(docOf({lineOf(13, "600", "10")}));
    ASSERT_TRUE(first.ok() && second.ok() && bad.ok()) << (first.ok() ? "" : first.error().text.toStdString());
    EXPECT_EQ(*first, 2026120001);
    EXPECT_EQ(*second, 2026120002);
    EXPECT_EQ(*bad, 2026120001);
    // The document's own date (November) plays no part; creation is today's.
    EXPECT_EQ(rows("SELECT Alter_Date, Create_Date, Create_User, Remark FROM fa_Client_Alter WHERE Alter_ID = 2026120001"),
              QStringList{"20261130|20261215|ann|it's noted"});
    EXPECT_EQ(rows("SELECT Key, Action_Name, Description FROM Log WHERE Program_ID = 'Alter' ORDER BY Key"),
              (QStringList{"2026120001|新增|调帐单号[2026120001] 客户名称[O'Neil]",
                           "2026120002|新增|调帐单号[2026120002] 客户名称[O'Neil]"}));
}

TEST_P(FinanceDocumentStoreTest, ReopenedDocumentShowsTheOpenAmountBeforeItself)
{
    const auto adj = store(adjustmentKind()).save(docOf({lineOf(11, "500", "-200")}));
    const auto bad = store(badDebtKind()).save(docOf({lineOf(12, "1000", "300")}));
    ASSERT_TRUE(adj.ok() && bad.ok());
    EXPECT_EQ(outstanding(11), "300.00");
    EXPECT_EQ(outstanding(12), "700.00");
    const auto a = store(adjustmentKind()).load(*adj);
    const auto b = store(badDebtKind()).load(*bad);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a->lines.size(), 1u);
    // load gives each line's open amount with the document's own amount left out: 500.00, not
    // 300.00. The amount text comes back with two decimals, and order fields such as the project
    // code come along.
    EXPECT_EQ(a->lines[0].open.toPlain(2), "500.00");
    EXPECT_EQ(a->lines[0].amountText, "-200.00");
    EXPECT_EQ(a->lines[0].projectCode, "P-1");
    EXPECT_EQ(b->lines[0].open.toPlain(2), "1000.00");
    // So the write-off may be raised to the whole line on that document.
    FinanceDocument again = *b;
    again.lines[0].amountText = "1000";
    ASSERT_TRUE(store(badDebtKind()).save(again).ok());
    EXPECT_EQ(outstanding(12), "0.00");
}

TEST_P(FinanceDocumentStoreTest, SaveRereadsTheOpenAmountsUnderTheLock)
{
    // Another user lowered line 11 after this document read it as 500.00.
    ASSERT_TRUE(store(adjustmentKind()).save(docOf({lineOf(11, "500", "-300")})).ok());
    const auto stale = store(adjustmentKind()).save(docOf({lineOf(11, "500", "-300")}));
    ASSERT_FALSE(stale.ok());
    EXPECT_EQ(stale.error().text, "调整后余额不能小于0!");
    EXPECT_EQ(outstanding(11), "200.00");
    // A line of another client is refused whatever the dialog showed.
    const auto foreign = store(badDebtKind()).save(docOf({lineOf(21, "300", "10")}));
    ASSERT_FALSE(foreign.ok());
    EXPECT_EQ(foreign.error().text, "所选订单客户必须一致!");
}

TEST_P(FinanceDocumentStoreTest, DocumentDeletedMeanwhileWritesNoOrphanLines)
{
    auto s = store(adjustmentKind());
    const auto saved = s.save(docOf({lineOf(11, "500", "-100")}));
    ASSERT_TRUE(saved.ok());
    auto doc = s.load(*saved);
    ASSERT_TRUE(doc.ok());
    // The document is deleted after being loaded. Saving the loaded copy must report Missing and
    // leave no detail rows behind.
    ASSERT_TRUE(deleteAdjustment(db(), *saved).ok());
    const auto again = s.save(*doc);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(rows("SELECT ID FROM fa_Client_Alter_Detail"), QStringList{});
}

TEST_P(FinanceDocumentStoreTest, LineWhoseReceivableLineLeftIsReportedNotDropped)
{
    auto s = store(badDebtKind());
    const auto saved = s.save(docOf({lineOf(12, "1000", "100"), lineOf(13, "600", "50")}));
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Payment WHERE ID = 12"));
    const auto doc = s.load(*saved);
    ASSERT_TRUE(doc.ok());
    ASSERT_EQ(doc->lines.size(), 2u);
    EXPECT_FALSE(doc->lines[0].missing);
    EXPECT_TRUE(doc->lines[1].missing);
    EXPECT_EQ(doc->lines[1].id, 12);
    EXPECT_FALSE(s.save(*doc).ok());
}

TEST_P(FinanceDocumentStoreTest, DeletionChecksPerKind)
{
    const auto adj = store(adjustmentKind()).save(docOf({lineOf(11, "500", "100")}));
    const auto bad = store(badDebtKind()).save(docOf({lineOf(12, "1000", "100")}));
    ASSERT_TRUE(adj.ok() && bad.ok());
    // A receipt wrote off all 600.00 of line 11: the raise cannot be taken back.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120001, 11, 600)"));
    const Status refused = deleteAdjustment(db(), *adj);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(rows("SELECT Alter_ID FROM fa_Client_Alter_Detail"), QStringList{QString::number(*adj)});
    // The bad debt has no such conflict and goes with its lines; a second delete reports Missing.
    EXPECT_TRUE(deleteBadDebt(db(), *bad).ok());
    EXPECT_EQ(rows("SELECT Bad_ID FROM fa_Client_Bad_Detail"), QStringList{});
    EXPECT_EQ(deleteBadDebt(db(), *bad).error().kind, StoreError::Kind::Missing);
    // An application stored with Status 1, the state an issue writes, cannot be deleted.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Status) VALUES (2026120001, 1, 1)"));
    EXPECT_FALSE(deleteInvoiceApplication(db(), 2026120001).ok());
}

TEST_P(FinanceDocumentStoreTest, NegativeLinesNeverLeaveALineOwingLessThanWrittenOffOrInvoiced)
{
    struct Case {
        const DocumentKind* kind;
        qint64 line;
        const char* owed;     // receivable, as the dialog shows it for the second document
        const char* removed;  // the first document saved again without the line
        const char* deleted;  // the first document deleted
    };
    const Case cases[] = {
        {&badDebtKind(), 11, "500", "移除订单后应收款余额将小于0,不能保存!", "删除后应收款余额将小于0,不能删除该坏帐单!"},
        {&invoiceKind(), 13, "600", "移除订单后开票金额将大于应收金额,不能保存!",
         "删除后开票金额将大于应收金额,不能删除该申请单!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind->programId.toStdString());
        auto s = store(*c.kind);
        const Money owed = Money::fromString(QString::fromLatin1(c.owed));
        // The first document gives the line 50 back, the second takes all of it.
        const auto first = s.save(docOf({lineOf(c.line, c.owed, "-50"), lineOf(12, "1000", "10")}));
        ASSERT_TRUE(first.ok()) << first.error().text.toStdString();
        const QString all = (owed + Money::fromInt(50)).toPlain(2);
        const auto second = s.save(docOf({lineOf(c.line, all.toLatin1().constData(), all.toLatin1().constData())}));
        ASSERT_TRUE(second.ok()) << second.error().text.toStdString();

        auto doc = s.load(*first);
        ASSERT_TRUE(doc.ok());
        ASSERT_EQ(doc->lines.size(), 2u);
        // Raising the first document's -50 on the line is refused on that line.
        FinanceDocument raised = *doc;
        // Lowering -50 to -10 gives back only 10. For bad debt that leaves 550 written off against
        // 510 owed, so the save fails with the kind's overLimit text.
        for (DocumentLine& l : raised.lines)
            l.amountText = l.id == c.line ? "-10" : "30";
        const auto up = s.save(raised);
        ASSERT_FALSE(up.ok());
        EXPECT_EQ(up.error().text, c.kind->overLimit);
        // Taking the line out, or deleting the document, would do the same.
        FinanceDocument without = *doc;
        without.lines.erase(std::remove_if(without.lines.begin(), without.lines.end(),
                                           [&](const DocumentLine& l) { return l.id == c.line; }),
                            without.lines.end());
        // Dropping the line loses the whole -50, and so does deleting the document; each is
        // refused with its own message. Both documents' detail rows for the line remain.
        const auto out = s.save(without);
        ASSERT_FALSE(out.ok());
        EXPECT_EQ(out.error().text, c.removed);
        const Status gone = deleteDocument(*c.kind, db(), *first);
        ASSERT_FALSE(gone.ok());
        EXPECT_EQ(gone.error().text, c.deleted);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(c.kind->detailTable), {c.line}),
                  QStringList{"2"});
        // The second document going first frees the first.
        ASSERT_TRUE(deleteDocument(*c.kind, db(), *second).ok());
        // Once the second document is gone, nothing rests on the -50, so the first can be deleted.
        ASSERT_TRUE(deleteDocument(*c.kind, db(), *first).ok());
    }
}

TEST_P(FinanceDocumentStoreTest, ALineTakenOutOfAnAdjustmentMayNotLeaveItReceivedBeyondWhatItOwes)
{
    auto s = store(adjustmentKind());
    const auto raised = s.save(docOf({lineOf(11, "500", "100"), lineOf(12, "1000", "10")}));
    ASSERT_TRUE(raised.ok());
    // A receipt wrote off all 600.00 of line 11.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120001, 11, 600)"));
    auto doc = s.load(*raised);
    ASSERT_TRUE(doc.ok());
    FinanceDocument without = *doc;
    without.lines.erase(std::remove_if(without.lines.begin(), without.lines.end(),
                                       [](const DocumentLine& l) { return l.id == 11; }),
                        without.lines.end());
    const auto out = s.save(without);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().text, "移除订单后应收款余额将小于0,不能保存!");
    EXPECT_EQ(outstanding(11), "0.00");
    // Taking out a line that keeps enough is saved.
    FinanceDocument other = *doc;
    other.lines.erase(std::remove_if(other.lines.begin(), other.lines.end(),
                                     [](const DocumentLine& l) { return l.id == 12; }),
                      other.lines.end());
    EXPECT_TRUE(s.save(other).ok());
}

TEST_P(FinanceDocumentStoreTest, DeletingANegativeBadDebtWaitsForAReceiptOnItsLine)
{
    // This test needs a backend where one transaction can block on another's lock.
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite serialises every write";
    const auto bad = store(badDebtKind()).save(docOf({lineOf(11, "500", "-50")}));
    ASSERT_TRUE(bad.ok());
    // A receipt's save holds line 11 and has written off all 550.00 it now owes.
    Transaction tx(db());
    DbError e;
    ASSERT_TRUE(lockReceivableLines(db(), {11}, &e)) << e.text.toStdString();
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120001, 11, 550)"));
    QString secondError;
    k7::test::SecondConnection second(testDb().settings(), [&](Database& other) {
        const Status s = deleteBadDebt(other, *bad);
        secondError = s.ok() ? QString() : s.error().text;
    });
    // The second connection's delete blocks until the commit, then sees 550 received. Taking the
    // -50 back would leave 500 owed against that, so the delete is refused.
    EXPECT_EQ(second.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(tx.commit());
    second.join();
    EXPECT_EQ(secondError, "删除后应收款余额将小于0,不能删除该坏帐单!");
    EXPECT_EQ(outstanding(11), "0.00");
}

TEST_P(FinanceDocumentStoreTest, TwoUsersCannotTogetherOverAdjustALine)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite serialises every write";
    // The first user's save holds line 11 and has written its -500.00.
    Transaction tx(db());
    DbError e;
    ASSERT_TRUE(lockReceivableLines(db(), {11}, &e)) << e.text.toStdString();
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Alter (Alter_ID, Client_ID) VALUES (2026120001, 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost) VALUES (2026120001, 11, -500)"));
    QString secondError;
    k7::test::SecondConnection second(testDb().settings(), [&](Database& other) {
        UserContext u = UserContext::fromSession(session());
        const auto r = FinanceDocumentStore(other, u, adjustmentKind()).save(docOf({lineOf(11, "500", "-500")}));
        secondError = r.ok() ? QString() : r.error().text;
    });
    // The second user's -500 on a claimed 500.00 open waits for the lock. It then rereads 0.00 and
    // is refused, since 0 - 500 is below zero.
    EXPECT_EQ(second.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(tx.commit());
    second.join();
    EXPECT_EQ(secondError, "调整后余额不能小于0!");
    EXPECT_EQ(outstanding(11), "0.00");
}

TEST_P(FinanceDocumentStoreTest, TwoConcurrentFirstSavesGetDifferentNumbers)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite serialises every write";
    Transaction tx(db());
    DbError e;
    // This transaction takes December's first bad-debt number and inserts it without committing.
    const auto n = KeyAllocator(db()).monthlyNumber("fa_Client_Bad", "Bad_ID", "20261215", &e);
    ASSERT_EQ(n.value_or(0), 2026120001);
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Bad (Bad_ID, Client_ID) VALUES (2026120001, 1)"));
    qint64 secondNumber = 0;
    k7::test::SecondConnection second(testDb().settings(), [&](Database& other) {
        const auto r = FinanceDocumentStore(other, UserContext::fromSession(session()), badDebtKind())
                           .save(docOf({lineOf(13, "600", "10")}));
        secondNumber = r.ok() ? *r : -1;
    });
    // The second save waits on the allocator's advisory lock for fa_Client_Bad, not a row lock.
    // After the commit it numbers past the committed 2026120001.
    EXPECT_EQ(second.waitUntilWaitingOnLock(), k7::test::advisoryLock(KeyAllocator::lockKey("fa_Client_Bad")));
    ASSERT_TRUE(tx.commit());
    second.join();
    EXPECT_EQ(secondNumber, 2026120002);
}

K7_DB_TEST_SUITE(FinanceDocumentStoreTest);

} // namespace

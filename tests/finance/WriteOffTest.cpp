/*
 * Tests the write-off of a receipt against receivable lines. Pure checks on the spread and
 * validation functions run from tables of cases. Store tests then save and load through
 * WriteOffStore on the fixture's database and compare the outstanding amounts afterwards. The
 * spread functions only change the lines in memory; saving is the step that rereads the open
 * amounts, checks them and writes. The store suite runs once for each database backend. The lock
 * test needs a real second connection and runs only on postgres.
 */
#include "ReceiptFixture.h"
#include "finance/data/WriteOff.h"
#include "support/LockWait.h"

#include <gtest/gtest.h>
#include <optional>

namespace k7::test {
namespace {

using receivables::WriteOffLine;
using receivables::WriteOffStore;

// Every amount in these tests is written as decimal text and parsed here, so cases read like the
// amounts a user would type.
Money m(const char* text) { return Money::fromString(QString::fromLatin1(text)); }

// Fresh lines "due/others/amount" as the picker gives them (amount "" = empty).
std::vector<WriteOffLine> lines(std::initializer_list<std::tuple<const char*, const char*, const char*>> spec)
{
    // Lines get ids 1, 2, 3, … in the order they are given, so a case's line order is also its id
    // order.
    std::vector<WriteOffLine> out;
    qint64 id = 1;
    for (const auto& [due, others, amount] : spec) {
        WriteOffLine l;
        l.id = id++;
        l.due = m(due);
        l.others = m(others);
        // Only an empty amount text marks a line as having no amount, which is how the picker
        // hands over fresh lines.
        l.hasAmount = *amount != 0;
        l.amount = m(amount);
        out.push_back(l);
    }
    return out;
}

QString amountsOf(const std::vector<WriteOffLine>& ls)
{
    // Builds the compact form each case compares against, with one token per line separated by
    // spaces.
    QStringList out;
    for (const WriteOffLine& l : ls)
        out << (l.hasAmount ? l.amount.toPlain(2) + (l.userId.isEmpty() ? "" : "*") : QString("-"));
    return out.join(' ');
}

// Under the receipt rule the rest is the receipt minus the amounts already given, handed out line
// by line in order. Each line gets the smaller of its open amount (due minus others) and the rest.
// A line whose open amount is zero or negative gets exactly that amount, and the rest grows by
// what it gives back.
TEST(WriteOffSpread, GivesTheRestInOrderAsTheReceiptRuleSays)
{
    struct Case {
        const char* what;
        std::vector<WriteOffLine> lines;
        const char* receipt;
        // With nullopt the rest is spread over all lines. An index spreads onto that line alone.
        // -1 means there is no current line, so nothing changes but the call still reports that it
        // ran.
        std::optional<int> only;
        bool ran;
        const char* after;  // amounts, "*" where stamped, "-" where empty
    };
    // For the third case the rest starts at 100. The first line is open 300 - 300 = 0 and gets 0.
    // The second is open 500 - 600 = -100 and gets -100, which raises the rest to 200. The third
    // is open 400 and gets min(400, 200) = 200.
    const Case cases[] = {
        {"the last line takes what is left", lines({{"300", "0", ""}, {"500", "0", ""}, {"1000", "0", ""}}), "1000",
         std::nullopt, true, "300.00* 500.00* 200.00*"},
        {"a rest is left over", lines({{"300", "0", ""}, {"500", "0", ""}}), "1000", std::nullopt, true,
         "300.00* 500.00*"},
        {"a line with nothing or less open gets that amount with the stamps and raises the rest",
         lines({{"300", "300", ""}, {"500", "600", ""}, {"400", "0", ""}}), "100", std::nullopt, true,
         "0.00* -100.00* 200.00*"},
        {"a line owing less than nothing is given all of it", lines({{"-100", "0", ""}, {"500", "0", ""}}), "100",
         std::nullopt, true, "-100.00* 200.00*"},
        {"one line open below 0: its own amount is replaced", lines({{"500", "600", "50"}}), "100", 0, true,
         "-100.00*"},
        {"a line with nothing open keeps the rest for the next", lines({{"300", "300", "40"}, {"400", "0", ""}}),
         "500", std::nullopt, true, "0.00* 400.00*"},
        {"one line: its own amount is replaced by the rest", lines({{"1000", "200", "600"}}), "1000", 0, true,
         "400.00*"},
        {"no rest: nothing is touched", lines({{"300", "0", "300"}, {"500", "0", ""}}), "300.004", std::nullopt,
         false, "300.00 -"},
        {"no current line", lines({{"300", "0", ""}}), "100", -1, true, "-"},
    };
    for (const Case& c : cases) {
        std::vector<WriteOffLine> ls = c.lines;
        // In the "no rest" case 300.004 - 300 leaves less than a cent, so the call returns false
        // and no line is changed or stamped. Each case works on its own copy of the lines, so
        // cases cannot affect each other.
        const bool ran = receivables::spreadRest(receivables::receiptWriteOff(), ls, m(c.receipt), c.only, "ann",
                                                 "20261215");
        EXPECT_EQ(ran, c.ran) << c.what;
        EXPECT_EQ(amountsOf(ls), QString::fromLatin1(c.after)) << c.what;
    }
}

// With EmptyLinesOnly, lines that already have an amount keep it and are not stamped. The rest is
// 1050 - 50 = 1000. The first empty line gets 300, leaving 700. The third gets 400, leaving 300.
// The last gets min(900, 300) = 300.
TEST(WriteOffSpread, TheVoucherRuleFillsOnlyEmptyOwedLines)
{
    receivables::WriteOffKind voucher = receivables::receiptWriteOff();
    voucher.spread = receivables::WriteOffKind::Spread::EmptyLinesOnly;
    auto ls = lines({{"300", "0", ""}, {"200", "0", "50"}, {"400", "0", ""}, {"900", "0", ""}});
    ASSERT_TRUE(receivables::spreadRest(voucher, ls, m("1050"), std::nullopt, "ann", "20261215"));
    EXPECT_EQ(amountsOf(ls), "300.00* 50.00 400.00* 300.00*");
}

TEST(WriteOffCheck, RefusesTheFirstFaultWithItsLine)
{
    struct Case {
        std::vector<WriteOffLine> lines;
        const char* receipt;
        const char* message;  // empty: may be saved
        int row;
    };
    const Case cases[] = {
        {lines({{"300", "0", "300"}, {"500", "100", "400"}}), "700", "", 0},
        {lines({{"300", "0", "300"}, {"500", "0", "400.01"}}), "700", "核销余额不能小于0!", -1},
        {lines({{"300", "0", "300"}, {"500", "100", "400.01"}}), "800", "核销金额不能大于未销金额!", 1},
        // Amounts of either sign, each not above what is open.
        {lines({{"300", "0", "-1"}, {"500", "0", "1"}}), "800", "", 0},
        {lines({{"300", "400", "-100"}}), "0", "", 0},
        {lines({{"300", "400", "-99.99"}}), "0", "核销金额不能大于未销金额!", 0},
        {lines({{"-100", "0", "-100"}, {"500", "0", "200.01"}}), "100", "核销余额不能小于0!", -1},
        // A line given nothing is never over its open amount.
        {lines({{"300", "400", "0"}}), "800", "", 0},
    };
    for (const Case& c : cases) {
        const auto issue = receivables::checkWriteOff(c.lines, m(c.receipt));
        // No issue compares as an empty message, which matches the cases that may be saved.
        EXPECT_EQ(issue ? issue->message : QString(), QString::fromUtf8(c.message)) << amountsOf(c.lines).toStdString();
        // The row is checked only when an issue is reported, so the row of a case that may be
        // saved is ignored.
        if (issue) {
            EXPECT_EQ(issue->row, c.row) << c.message;
        }
    }
}

class WriteOffStoreTest : public ReceiptFixture {
protected:
    // Each call builds a new store on the fixture's database and user with the receipt rule, so no
    // state is carried between calls.
    WriteOffStore store() { return WriteOffStore(db(), user(), receivables::receiptWriteOff()); }
    std::vector<WriteOffLine> load(qint64 receipt)
    {
        auto loaded = store().load(receipt);
        EXPECT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
        // On a failed load the error is reported and an empty list is returned, so the test fails
        // on its assertions instead of dereferencing a failed result.
        return loaded ? *loaded : std::vector<WriteOffLine>{};
    }
    // Builds a line as the picker would give it: id, due and others set, with the amount fields
    // left at their defaults.
    static WriteOffLine picked(qint64 id, const char* due, const char* others)
    {
        WriteOffLine l;
        l.id = id;
        l.due = m(due);
        l.others = m(others);
        return l;
    }
};

TEST_P(WriteOffStoreTest, SavedLinesMoveTheOutstandingAmountsAndTheReceiptsSum)
{
    addReceipt(2026120001, 1, "1000");
    addReceipt(2026120002, 1, "100");
    addLine(2026120002, 12, "100");
    std::vector<WriteOffLine> ls{picked(11, "300", "0"), picked(12, "500", "100"), picked(13, "1000", "0")};
    ASSERT_TRUE(receivables::spreadRest(store().kind(), ls, m("1000"), std::nullopt, "ann", "20261215"));
    // The remark contains an apostrophe so that the save has to store it exactly as typed.
    ls[1].remark = "O'Neil 付";
    auto saved = store().save(2026120001, ls);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(outstanding(), (QStringList{"11|0.00", "12|0.00", "13|700.00", "21|700.00"}));
    EXPECT_EQ(amounts("SELECT Balance_ID, Cost_Balance FROM fa_Client_Balance WHERE Balance_ID = 2026120001"),
              QStringList{"2026120001|1000.00"});

    // Read back: this receipt's lines only, the others' part apart.
    const auto back = load(2026120001);
    QStringList seen;
    for (const WriteOffLine& l : back)
        seen << QStringList{QString::number(l.id), l.shown.value("Order_ID"), l.shown.value("Payment1"),
                            l.due.toPlain(2), l.others.toPlain(2), l.amount.toPlain(2), l.remark, l.userId, l.date}
                    .join('|');
    EXPECT_EQ(seen, (QStringList{"11|O1|首期|300.00|0.00|300.00||ann|20261215",
                                 "12|O1|二期|500.00|100.00|400.00|O'Neil 付|ann|20261215",
                                 "13|O1|尾款|1000.00|0.00|300.00||ann|20261215"}));
    // Loading the other receipt shows only its own single line, with its 100.
    ASSERT_EQ(load(2026120002).size(), 1u);
    EXPECT_EQ(load(2026120002)[0].amount, m("100"));

    // Without lines: the stored ones go and the sum is 0.
    ASSERT_TRUE(store().save(2026120001, {}).ok());
    EXPECT_EQ(amounts("SELECT Balance_ID, Cost_Balance FROM fa_Client_Balance WHERE Balance_ID = 2026120001"),
              QStringList{"2026120001|0.00"});
    EXPECT_EQ(outstanding(), (QStringList{"11|300.00", "12|400.00", "13|1000.00", "21|700.00"}));
}

TEST_P(WriteOffStoreTest, TheSaveReadsTheOpenAmountsAgain)
{
    addReceipt(2026120001, 1, "1000");
    addReceipt(2026120002, 1, "1000");
    // Receipt 1 was loaded when line 12 had 500 open ...
    std::vector<WriteOffLine> stale{picked(12, "500", "0")};
    stale[0].amount = m("300");
    // ... and receipt 2 took 400 of it since.
    ASSERT_TRUE(store().save(2026120002, {[] { auto l = picked(12, "500", "0"); l.amount = m("400"); return l; }()}).ok());
    auto saved = store().save(2026120001, stale);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(saved.error().text, "核销金额不能大于未销金额!");
    // The field holds the index of the refused line as text.
    EXPECT_EQ(saved.error().field, "0");
    // Only the other receipt's detail row exists, so the refused save wrote nothing.
    EXPECT_EQ(amounts("SELECT Balance_ID, Cost FROM fa_Client_Balance_Detail"), QStringList{"2026120002|400.00"});
}

TEST_P(WriteOffStoreTest, NegativeAmountsAreSavedWhileEachLineStaysBetweenNothingAndWhatItOwes)
{
    addReceipt(2026120001, 1, "1000");
    addLine(2026120001, 12, "300");
    addReceipt(2026120002, 1, "100");
    // Receipt 2 takes back 100 of what receipt 1 wrote off on line 12.
    std::vector<WriteOffLine> ls{picked(12, "500", "300")};
    ls[0].amount = m("-100");
    ASSERT_TRUE(store().save(2026120002, ls).ok());
    EXPECT_EQ(outstanding(), (QStringList{"11|300.00", "12|300.00", "13|1000.00", "21|700.00"}));
    EXPECT_EQ(amounts("SELECT Balance_ID, Cost_Balance FROM fa_Client_Balance WHERE Balance_ID = 2026120002"),
              QStringList{"2026120002|-100.00"});
    // Taking back more than was received is refused, as the line's own.
    ls[0].amount = m("-300.01");
    const auto below = store().save(2026120002, ls);
    ASSERT_FALSE(below.ok());
    EXPECT_EQ(below.error().text, "核销后已收金额将超出应收金额范围,不能保存!");
    EXPECT_EQ(below.error().field, "0");

    // A line owing less than nothing: 自动核销 gives it all of that, and the rest grows by it.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Payment SET Cost = -100 WHERE ID = 13"));
    addReceipt(2026120003, 1, "100");
    const auto added = store().linesFor({13, 11});
    ASSERT_TRUE(added.ok());
    std::vector<WriteOffLine> spread = *added;
    ASSERT_TRUE(receivables::spreadRest(store().kind(), spread, m("100"), std::nullopt, "ann", "20261215"));
    EXPECT_EQ(amountsOf(spread), "-100.00* 200.00*");
    ASSERT_TRUE(store().save(2026120003, spread).ok());
    EXPECT_EQ(outstanding(), (QStringList{"11|100.00", "12|300.00", "13|0.00", "21|700.00"}));
}

TEST_P(WriteOffStoreTest, RefusesLinesOfAnotherClientAndReceiptsDeletedMeanwhile)
{
    addReceipt(2026120001, 1, "1000");
    auto other = store().save(2026120001, {picked(21, "700", "0")});
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().text, "所选订单客户必须一致!");
    // The receipt id was never added, so the save reports the Missing kind.
    auto gone = store().save(2026120009, {picked(11, "300", "0")});
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().kind, StoreError::Kind::Missing);
    // Neither refused save wrote any detail row.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Client_Balance_Detail"), QStringList{"0"});
}

TEST_P(WriteOffStoreTest, ALineWhoseReceivableLeftTheViewIsKeptAndMarked)
{
    addReceipt(2026120001, 1, "1000");
    addLine(2026120001, 11, "300");
    addLine(2026120001, 99, "200");
    auto ls = load(2026120001);
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_FALSE(ls[0].gone);
    // The line that left the view is still loaded after the one still present, with its id kept
    // and flagged as gone.
    EXPECT_TRUE(ls[1].gone);
    EXPECT_EQ(ls[1].id, 99);
    // Saving the loaded lines unchanged writes both rows back, so a line that left the view is not
    // dropped by a save.
    ASSERT_TRUE(store().save(2026120001, ls).ok());
    EXPECT_EQ(amounts("SELECT ID, Cost FROM fa_Client_Balance_Detail ORDER BY ID"),
              (QStringList{"11|300.00", "99|200.00"}));
}

TEST_P(WriteOffStoreTest, TwoReceiptsWritingOffOneLineAtOnceCannotBothHaveIt)
{
    // Only postgres can block a second writer on a row lock; on SQLite the test is skipped.
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite has one writer at a time by itself";
    addReceipt(2026120001, 1, "1000");
    addReceipt(2026120002, 1, "1000");
    // The first user's save, held inside its transaction after writing 400 of line 12.
    Transaction first(db());
    ASSERT_TRUE(db().exec("SELECT ID FROM ad_Order_Payment WHERE ID = 12 FOR UPDATE"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120001, 12, 400)"));

    std::optional<Status> second;
    const UserContext u = user();
    std::vector<WriteOffLine> mine{picked(12, "500", "0")};
    mine[0].amount = m("300");
    // The second save runs on its own connection and thread and stores its result in `second` for
    // the main thread to read.
    SecondConnection other(testDb().settings(), [&](Database& db2) {
        second = WriteOffStore(db2, u, receivables::receiptWriteOff()).save(2026120002, mine);
    });
    // The second save has to be blocked on the first transaction's lock before the commit, so the
    // test really covers the concurrent case.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    // After the commit the second save sees only 500 - 400 = 100 open and refuses its 300.
    ASSERT_TRUE(first.commit());
    other.join();
    ASSERT_TRUE(second.has_value());
    ASSERT_FALSE(second->ok());
    EXPECT_EQ(second->error().text, "核销金额不能大于未销金额!");
    EXPECT_EQ(outstanding(), (QStringList{"11|300.00", "12|100.00", "13|1000.00", "21|700.00"}));
}

// Instantiates every TEST_P above once for each database parameter; GetParam names the backend.
K7_DB_TEST_SUITE(WriteOffStoreTest);

} // namespace
} // namespace k7::test

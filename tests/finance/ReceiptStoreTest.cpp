/*
 * Tests the receipt store on each database the suite runs: numbering new receipts by month,
 * refusing bad input in a fixed order with the failing field named, keeping stored amounts it
 * cannot hold, and deleting receipts with their write-off lines. Each test builds a receipt from
 * fresh(), saves it through a new ReceiptStore on the fixture's connection, and reads the tables
 * back as text rows. The concurrency test keeps one transaction open on the numbering lock while a
 * second connection saves, so its insert, commit and join must come in that order.
 */
#include "ReceiptFixture.h"
#include "platform/database/KeyAllocator.h"
#include "finance/data/FinanceLists.h"
#include "finance/data/CashDocuments.h"
#include "support/LockWait.h"
#include "support/StoredValues.h"

#include <gtest/gtest.h>
#include <optional>

namespace k7::test {
namespace {

using receivables::Receipt;
using receivables::ReceiptSaved;
using receivables::ReceiptStore;

class ReceiptStoreTest : public ReceiptFixture {
protected:
    // A new store per call, bound to the fixture's connection and user; no test keeps one across
    // saves.
    ReceiptStore store() { return ReceiptStore(db(), user()); }
    // A receipt that passes every check, with balanceId left at its default so that save creates a
    // new row.
    static Receipt fresh()
    {
        Receipt r;
        r.partyId = 1;
        r.partyName = "Alpha";
        // Numbering and Create_Date follow the user's day (20261215 below), not this balance date.
        r.balanceDate = "20261214";
        r.accountKind = "基本帐户";
        r.payKind = "电汇";
        r.cost = Money::fromInt(1000);
        r.payUser = "ann";
        r.documentNo = "PZ-1";
        r.remark = "首付";
        return r;
    }
};

TEST_P(ReceiptStoreTest, NewReceiptsAreNumberedInTheMonthOfTheUsersDay)
{
    addReceipt(2026110007, 1, "50");  // an earlier month does not count
    auto first = store().save(fresh());
    ASSERT_TRUE(first.ok()) << first.error().text.toStdString();
    auto second = store().save(fresh());
    ASSERT_TRUE(second.ok()) << second.error().text.toStdString();
    // The number is year, month and a four-digit count: 2026, 12, then 0001 and 0002.
    EXPECT_EQ(first->balanceId, 2026120001);
    EXPECT_EQ(second->balanceId, 2026120002);
    // A new receipt starts with nothing written off, so Cost_Balance is 0.00.
    EXPECT_EQ(amounts("SELECT Client_ID, Cost, Cost_Balance FROM fa_Client_Balance WHERE Balance_ID = 2026120001"),
              QStringList{"1|1000.00|0.00"});
    EXPECT_EQ(rows("SELECT Status, Create_User, Create_Date, Pay_Kind, Account_Kind FROM fa_Client_Balance "
                   "WHERE Balance_ID = 2026120002"),
              QStringList{"0|ann|20261215|电汇|基本帐户"});
    // Each save logs one 新增 row under program Receive, keyed by the new number and naming the
    // client.
    EXPECT_EQ(rows("SELECT Program_ID, \"key\", Action_Name, Description FROM Log ORDER BY \"key\""),
              (QStringList{"Receive|2026120001|新增|入帐单号[2026120001] 客户名称[Alpha]",
                           "Receive|2026120002|新增|入帐单号[2026120002] 客户名称[Alpha]"}));
}

TEST_P(ReceiptStoreTest, TwoFirstSavesAtOnceGetDifferentNumbers)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite has one writer at a time by itself";
    // This transaction takes the month's number and keeps the advisory lock for fa_Client_Balance
    // until it commits.
    Transaction first(db());
    KeyAllocator keys(db());
    DbError e;
    const auto mine = keys.monthlyNumber("fa_Client_Balance", "Balance_ID", "20261215", &e);
    ASSERT_TRUE(mine.has_value()) << e.text.toStdString();
    EXPECT_EQ(*mine, 2026120001);

    std::optional<Result<ReceiptSaved>> other;
    const UserContext u = user();
    // The second connection's save must block on that lock; other is read only after join returns.
    SecondConnection second(testDb().settings(), [&](Database& db2) { other = ReceiptStore(db2, u).save(fresh()); });
    EXPECT_EQ(second.waitUntilWaitingOnLock(), advisoryLock(KeyAllocator::lockKey("fa_Client_Balance")));
    // The number is inserted before the commit, so the blocked save, once it gets the lock, finds
    // 2026120001 taken and takes 0002; without this insert both saves would get 0001.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Cost) VALUES (?, 1, 10)", {*mine}));
    ASSERT_TRUE(first.commit());
    second.join();
    ASSERT_TRUE(other.has_value() && other->ok()) << (other ? other->error().text.toStdString() : "");
    EXPECT_EQ((*other)->balanceId, 2026120002);
}

TEST_P(ReceiptStoreTest, ChecksRefuseInTheDialogsOrder)
{
    // Some cases break several fields at once, so that only the right order of checks gives the
    // expected message: with no client the handler is cleared too, yet the client's refusal must
    // come first.
    struct Case {
        const char* what;
        void (*change)(Receipt&);
        const char* message;
        const char* field;
    };
    // Money counts ten-thousandths: 40 units is 0.004, which rounds to 0.00 and fails the positive
    // check, while 10050 units is 1.005 and fails only on its third decimal; amountLimit plus 100
    // units is the limit plus 0.01.
    const Case cases[] = {
        {"no client", [](Receipt& r) { r.partyId = 0; r.partyName.clear(); r.payUser.clear(); },
         "收款客户不能为空!", "Client_ID"},
        {"no booking type", [](Receipt& r) { r.accountKind = " "; r.payKind.clear(); }, "记帐类型不能为空!",
         "Account_Kind"},
        {"no payment method", [](Receipt& r) { r.payKind.clear(); }, "付款方式不能为空!", "Pay_Kind"},
        {"0.004 rounds to nothing", [](Receipt& r) { r.cost = Money::fromUnits(40); }, "收款金额必须大于0!", "Cost"},
        {"negative", [](Receipt& r) { r.cost = -Money::fromInt(5); }, "收款金额必须大于0!", "Cost"},
        // Never rounded where it is written.
        {"half a cent", [](Receipt& r) { r.cost = Money::fromUnits(10050); }, "收款金额最多只能有2位小数!", "Cost"},
        {"beyond what can be held", [](Receipt& r) { r.cost = Money::amountLimit() + Money::fromUnits(100); },
         "收款金额不能大于9,999,999,999,999.99!", "Cost"},
        {"no handler", [](Receipt& r) { r.payUser = " "; }, "收款人员不能为空!", "Pay_User"},
    };
    for (const Case& c : cases) {
        Receipt r = fresh();
        c.change(r);
        auto saved = store().save(r);
        ASSERT_FALSE(saved.ok()) << c.what;
        EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused) << c.what;
        EXPECT_EQ(saved.error().text, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(saved.error().field, QString::fromLatin1(c.field)) << c.what;
    }
    // No refused case wrote a row.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Client_Balance"), QStringList{"0"});
}

// The typed texts at their columns' widths and one beyond, Latin and
// Chinese: stored whole, or refused by the field's name with nothing stored.
TEST_P(ReceiptStoreTest, TextsAreStoredWholeOrRefusedBeyondTheirColumns)
{
    // The member pointer lets one loop set and read back either text field.
    const struct {
        const char* column;
        int width;
        const char* refusal;
        QString Receipt::*member;
    } cases[] = {
        {"Document_No", 50, "凭证编号不能超过50个字符!", &Receipt::documentNo},
        {"Remark", 500, "备注不能超过500个字符!", &Receipt::remark},
    };
    int stored = 0;
    // Both a Latin and a Chinese character at full width are stored whole, so the width counts
    // characters, not bytes.
    for (const auto& c : cases)
        for (QChar ch : {QChar(u'x'), QChar(u'汉')})
            for (int n : {c.width, c.width + 1}) {
                Receipt r = fresh();
                r.*c.member = QString(n, ch);
                auto saved = store().save(r);
                if (n > c.width) {
                    ASSERT_FALSE(saved.ok()) << c.column;
                    EXPECT_EQ(saved.error().text, QString::fromUtf8(c.refusal));
                    EXPECT_EQ(saved.error().field, QString::fromLatin1(c.column));
                    // A refusal leaves the count at the number of saves that succeeded so far.
                    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Client_Balance"), QStringList{QString::number(stored)});
                    continue;
                }
                ASSERT_TRUE(saved.ok()) << c.column << ": " << saved.error().text.toStdString();
                ++stored;
                // Read back to show the text came out unchanged, not cut to its column.
                EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM fa_Client_Balance WHERE Balance_ID = ?").arg(c.column),
                               {saved->balanceId}),
                          QStringList{r.*c.member});
            }
}

TEST_P(ReceiptStoreTest, AnUpdateKeepsTheClientAndTakesTheWrittenOffSumFromTheLines)
{
    // An 800 receipt with lines of 300 and 200, so 500 is written off.
    addReceipt(2026120005, 1, "800");
    addLine(2026120005, 11, "300");
    addLine(2026120005, 12, "200");
    Receipt r = fresh();
    r.balanceId = 2026120005;
    r.partyId = 2;  // the dialog cannot change it; the store does not either
    // Set to 1 only to show that the store ignores it and takes 300 + 200 = 500 from the lines.
    r.costBalance = Money::fromInt(1);
    r.cost = Money::fromUnits(5000100);  // 500.01
    auto saved = store().save(r);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_FALSE(saved->created);
    // Client 1 is kept though partyId said 2, and Cost_Balance is the 500 from the lines.
    EXPECT_EQ(amounts("SELECT Client_ID, Cost, Cost_Balance FROM fa_Client_Balance"),
              QStringList{"1|500.01|500.00"});

    // Below what is written off: refused, nothing changes.
    r.cost = Money::fromUnits(4999900);
    // 4999900 units is 499.99, below the 500 written off.
    auto lowered = store().save(r);
    ASSERT_FALSE(lowered.ok());
    EXPECT_EQ(lowered.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(lowered.error().field, "Cost");
    EXPECT_EQ(amounts("SELECT Client_ID, Cost, Cost_Balance FROM fa_Client_Balance"),
              QStringList{"1|500.01|500.00"});
}

// A stored amount beyond what may be typed today, or beyond the money type,
// is no amount of 0: a receipt saved with only its remark changed keeps it
// as stored. Typed anew, or over a row that holds another amount now, it is
// refused for what it is, naming the amount.
TEST_P(ReceiptStoreTest, AStoredAmountItCannotHoldIsKeptOrRefusedForWhatItIs)
{
    // Both texts lie beyond 9,999,999,999,999.99; SQLite columns take any value, so there a float
    // of 1e20 and a text that is no number are stored as well.
    QVariantList odd{QStringLiteral("100000000000000.00"), QStringLiteral("1000000000000000.00")};
    if (GetParam() == "sqlite")
        odd << 1e20 << QStringLiteral("abc");
    for (const QVariant& v : odd) {
        SCOPED_TRACE(v.toString().toStdString());
        ASSERT_TRUE(db().exec("DELETE FROM fa_Client_Balance"));
        addReceipt(2026120005, 1, "800");
        ASSERT_TRUE(db().exec("UPDATE fa_Client_Balance SET Cost = ? WHERE Balance_ID = 2026120005", {v}));
        // The cell is read as stored, so the check below catches any rewrite, even of its form
        // alone.
        const QStringList before = storedAsIs(db(), "fa_Client_Balance", {"Cost"}, "Balance_ID = 2026120005");
        const auto loaded = store().load(2026120005);
        ASSERT_TRUE(loaded.ok());
        Receipt r = loaded->document;
        // A loaded amount that reads as zero would write 0 over the stored value on the next save.
        EXPECT_FALSE(r.cost.isZero());
        r.remark = "只改备注";
        const auto saved = store().save(r);
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(storedAsIs(db(), "fa_Client_Balance", {"Cost"}, "Balance_ID = 2026120005"), before);
        EXPECT_EQ(rows("SELECT Remark FROM fa_Client_Balance"), QStringList{"只改备注"});

        Receipt typed = r;
        // An amount the money type holds is typed one higher; one it does not hold is replaced by
        // 100000000000000, the first whole amount beyond the limit.
        typed.cost = r.cost.isHeld() ? r.cost + Money::fromInt(1) : Money::fromInt(100000000000000LL);
        auto refused = store().save(typed);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().field, "Cost");
        EXPECT_EQ(refused.error().text, "收款金额不能大于9,999,999,999,999.99!");
        // Only an amount that could not be read goes on to the last check.
        if (!r.cost.isUnread())
            continue;
        // With the row changed to 5 underneath, the loaded amount no longer matches what is
        // stored, so the save cannot keep it and must refuse it.
        ASSERT_TRUE(db().exec("UPDATE fa_Client_Balance SET Cost = 5"));
        refused = store().save(r);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().field, "Cost");
        EXPECT_EQ(refused.error().text, "收款金额" + Money::unreadText() + ",请重新输入!");
    }
}

// The day is judged and written without the blanks around it, on a new
// receipt and over a stored one alike: never stored with them (SQLite) nor
// refused by the column (PostgreSQL).
TEST_P(ReceiptStoreTest, TheDayIsWrittenAsItWasJudged)
{
    Receipt r = fresh();
    // A leading blank on the new receipt, a trailing blank on the update.
    r.balanceDate = " 20261231";
    auto saved = store().save(r);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(rows("SELECT Balance_Date FROM fa_Client_Balance"), QStringList{"20261231"});
    r.balanceId = saved->balanceId;
    r.balanceDate = "20261230 ";
    saved = store().save(r);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(rows("SELECT Balance_Date FROM fa_Client_Balance"), QStringList{"20261230"});
}

TEST_P(ReceiptStoreTest, SavingAReceiptDeletedMeanwhileWritesNothing)
{
    Receipt r = fresh();
    // No row holds this number, so the save is an update of a receipt that is gone, and it must
    // not insert one.
    r.balanceId = 2026120009;
    auto saved = store().save(r);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Client_Balance"), QStringList{"0"});
}

TEST_P(ReceiptStoreTest, LoadNamesTheClientAndTheHandler)
{
    // Client 2 is Beta; 2026120004 is never added, so its load reports Missing.
    addReceipt(2026120003, 2, "700");
    auto loaded = store().load(2026120003);
    ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
    const Receipt& r = loaded->document;
    // payUserName comes from the user ann, not from the receipt row.
    EXPECT_EQ(QStringList({r.partyName, r.payUser, r.payUserName, r.payKind, r.accountKind, r.balanceDate,
                           r.cost.toPlain(2)}),
              QStringList({"Beta", "ann", "安妮", "现金", "基本帐户", "20261201", "700.00"}));
    EXPECT_EQ(store().load(2026120004).error().kind, StoreError::Kind::Missing);
}

TEST_P(ReceiptStoreTest, DeletionTakesTheLinesAndNeverAVoucherOfTheSameNumber)
{
    addReceipt(2026120001, 1, "800");
    addLine(2026120001, 11, "300");
    // The last argument marks this receipt audited, so its deletion is refused.
    addReceipt(2026120002, 1, "100", 1);  // audited
    // A vendor balance and its detail share the number 2026120001; deleting the receipt must leave
    // them.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID, Cost) VALUES (2026120001, 1, 9)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120001, 11, 9)"));

    const Status removed = receivables::deleteReceipt(db(), 2026120001);
    ASSERT_TRUE(removed.ok()) << removed.error().text.toStdString();
    const Status refused = receivables::deleteReceipt(db(), 2026120002);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
    // A second deletion of the same receipt finds nothing and reports Missing.
    EXPECT_EQ(receivables::deleteReceipt(db(), 2026120001).error().kind, StoreError::Kind::Missing);

    EXPECT_EQ(rows("SELECT Balance_ID FROM fa_Client_Balance"), QStringList{"2026120002"});
    // The deleted receipt's lines are gone, and the audited receipt had none.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Client_Balance_Detail"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Vendor_Balance_Detail WHERE Balance_ID = 2026120001"), QStringList{"1"});
}

TEST_P(ReceiptStoreTest, TheListKeepsToTheScopeAndSumsTheLinesWholeInvoicedAmounts)
{
    addReceipt(2026120001, 1, "800");
    addLine(2026120001, 11, "100");
    addLine(2026120001, 12, "0");
    addReceipt(2026120002, 1, "50");
    addLine(2026120002, 11, "50");
    addReceipt(2026120003, 2, "700");
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost) VALUES (1, 11, 250)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost) VALUES (1, 12, 40)"));

    const auto list = [&](bool all) {
        UserContext u = user();
        // With allClients false the scope condition drops Beta's receipt, which is not among the
        // user's clients.
        u.allClients = all;
        const SqlFragment q = receivables::receiptListSelect() + receivables::financeListCondition(u) +
                              QStringLiteral(" Order By P.Balance_ID");
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i) {
            // A receipt without lines gets a null Cost_Invoice, shown as an empty text rather than
            // 0.00.
            const QVariant inv = rs.value(i, QStringLiteral("Cost_Invoice"));
            out << rs.text(i, QStringLiteral("Balance_ID")) + '|' + rs.text(i, QStringLiteral("Client_Name")) + '|' +
                       (inv.isNull() ? QString() : Money::fromVariant(inv).toPlain(2));
        }
        return out;
    };
    // Both receipts on line 11 show its whole invoiced 250; no lines, nothing.
    EXPECT_EQ(list(true), (QStringList{"2026120001|Alpha|290.00", "2026120002|Alpha|250.00", "2026120003|Beta|"}));
    EXPECT_EQ(list(false), (QStringList{"2026120001|Alpha|290.00", "2026120002|Alpha|250.00"}));
}

K7_DB_TEST_SUITE(ReceiptStoreTest);

} // namespace
} // namespace k7::test

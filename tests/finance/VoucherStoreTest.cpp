// Payment vouchers: the header with its invoices, the allocation onto
// payable lines, and the deletion.
#include "VoucherFixture.h"
#include "finance/data/FinanceDocuments.h"
#include "finance/data/Vouchers.h"
#include "support/LockWait.h"

#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace k7::test {
namespace {

using receivables::CashDocument;
using receivables::VoucherInvoice;
using receivables::VoucherStore;
using receivables::WriteOffLine;
using receivables::WriteOffStore;

// Builds Money from an ASCII literal, so amounts in the tests read as decimals such as "599.99".
Money money(const char* text) { return Money::fromString(QString::fromLatin1(text)); }

class VoucherStoreTest : public VoucherFixture {
protected:
    // A new store object per call, built on the fixture's database with the all-vendors user.
    VoucherStore store() { return VoucherStore(db(), vendorUser()); }
    // An allocation store of the voucher allocation kind, built for the same user.
    WriteOffStore allocation() { return WriteOffStore(db(), vendorUser(), receivables::voucherAllocation()); }
    // A valid new voucher of 1000 for Alpha Media, handled by ann, with balanceId left at its
    // default. The checks test breaks one field of it per case.
    static CashDocument fresh()
    {
        CashDocument v;
        v.partyId = 1;
        v.partyName = "Alpha Media";
        v.balanceDate = "20261214";
        v.accountKind = "基本帐户";
        v.payKind = "电汇";
        v.cost = money("1000");
        v.payUser = "ann";
        return v;
    }
    static VoucherInvoice invoice(const QString& number, const char* cost = "100")
    {
        return {.invoiceNo = number, .cost = money(cost)};
    }
    QStringList storedInvoices(qint64 voucher)
    {
        return rows("SELECT Item, Invoice_No, Del_Flag FROM fa_Vendor_Balance_Invoice WHERE Balance_ID = ? ORDER BY Item",
                    {voucher});
    }
    // A payable line as a dialog sends it: due is what the line owes and others is what other
    // vouchers hold on it. The amount is set, together with hasAmount, only when one is given.
    static WriteOffLine picked(qint64 id, const char* due, const char* others, const char* amount = nullptr)
    {
        WriteOffLine l;
        l.id = id;
        l.due = money(due);
        l.others = money(others);
        if (amount) {
            l.amount = money(amount);
            l.hasAmount = true;
        }
        return l;
    }
};

TEST_P(VoucherStoreTest, InvoiceItemsKeepTheirNumbersAndARemovedOneIsGoneAfterTheSave)
{
    addVoucher(2026110007, 1, "50");  // another month does not count
    std::vector<VoucherInvoice> invoices{invoice("F-1"), invoice("F-2"), invoice("F-3")};
    int highest = 0;
    // highest starts at 0, and the three invoices take items 1 to 3 in order.
    auto first = store().save(fresh(), invoices, highest);
    ASSERT_TRUE(first.ok()) << first.error().text.toStdString();
    EXPECT_EQ(first->balanceId, 2026120001);
    EXPECT_EQ(storedInvoices(2026120001), (QStringList{"1|F-1|0", "2|F-2|0", "3|F-3|0"}));

    // Reopened: item 2 removed, two new rows, one of them void with a number
    // as long as the column holds; one longer is refused, never cut.
    auto loaded = store().invoices(2026120001);
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ(loaded->size(), 3u);
    // Keeps items 1 and 3 from the reload, drops item 2 and adds two new rows. The last row's
    // number has 101 characters, one past the 100 the message names.
    std::vector<VoucherInvoice> edited{(*loaded)[0], (*loaded)[2], invoice("F-4"), invoice(QString(101, u'号'))};
    edited[3].voided = true;
    CashDocument again = fresh();
    again.balanceId = 2026120001;
    // highest is the item the window last handed out. The refused save leaves it at 3 and writes
    // nothing, so the retry numbers from the same point.
    highest = 3;
    const auto tooLong = store().save(again, edited, highest);
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().text, "发票号码不能超过100个字符!");
    // The field names the invoice by its index in the edited vector, 3, and then the column.
    EXPECT_EQ(tooLong.error().field, "invoice:3:Invoice_No");
    EXPECT_EQ(storedInvoices(2026120001), (QStringList{"1|F-1|0", "2|F-2|0", "3|F-3|0"}));
    EXPECT_EQ(highest, 3);
    edited[3].invoiceNo = QString(100, 'x');
    // With exactly 100 characters the save passes. The new rows take items 4 and 5 after highest,
    // item 2 is gone, and the void row is stored with Del_Flag 1.
    ASSERT_TRUE(store().save(again, edited, highest).ok());
    EXPECT_EQ(storedInvoices(2026120001),
              (QStringList{"1|F-1|0", "3|F-3|0", "4|F-4|0", "5|" + QString(100, 'x') + "|1"}));
    // The save writes the new item back into the caller's vector and raises highest to 5.
    EXPECT_EQ(edited[3].item, Held<int>(5));
    EXPECT_EQ(highest, 5);

    // The highest item given in the window counts even when its row was removed.
    std::vector<VoucherInvoice> last{edited[0], invoice("F-6")};
    // F-6 gets item 6, not 4, because highest is still 5 even though rows 3, 4 and 5 are no longer
    // passed.
    ASSERT_TRUE(store().save(again, last, highest).ok());
    EXPECT_EQ(storedInvoices(2026120001), (QStringList{"1|F-1|0", "6|F-6|0"}));

    // The one-argument save creates the next voucher, 2026120002. The Log then holds one 新增 per
    // new voucher and one 编辑 per edit that saved; the refused edit left none.
    auto second = store().save(fresh());
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->balanceId, 2026120002);
    EXPECT_EQ(rows("SELECT Program_ID, \"key\", Action_Name, Description FROM Log ORDER BY \"key\", Action_Name"),
              (QStringList{"Pay|2026120001|新增|付款单号[2026120001] 供应商名称[Alpha Media]",
                           "Pay|2026120001|编辑|付款单号[2026120001] 供应商名称[Alpha Media]",
                           "Pay|2026120001|编辑|付款单号[2026120001] 供应商名称[Alpha Media]",
                           "Pay|2026120002|新增|付款单号[2026120002] 供应商名称[Alpha Media]"}));
}

// An invoice its columns cannot hold is refused inside the save's
// transaction, after the header was written: the new voucher, its number
// and its invoices are all rolled back.
TEST_P(VoucherStoreTest, ARefusedInvoiceLeavesNoVoucher)
{
    std::vector<VoucherInvoice> invoices{invoice("F-1"), invoice(QString(101, u'号'))};
    int highest = 0;
    // The second invoice's 101-character number is refused inside the same save that writes the
    // new header.
    const auto refused = store().save(fresh(), invoices, highest);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(refused.error().field, "invoice:1:Invoice_No");
    // No header, invoice or Log row is left after the rollback.
    for (const char* table : {"fa_Vendor_Balance", "fa_Vendor_Balance_Invoice", "Log"})
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), QStringList{"0"}) << table;
    EXPECT_EQ(highest, 0);
    // The refused save left no item on the first invoice, and highest stays 0.
    EXPECT_EQ(invoices[0].item, Held<int>(0));
    const auto saved = store().save(fresh());
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    // The number of the rolled-back voucher is taken by the next save.
    EXPECT_EQ(saved->balanceId, 2026120001);
}

TEST_P(VoucherStoreTest, ChecksRefuseInTheDialogsOrder)
{
    struct Case {
        const char* what;
        void (*change)(CashDocument&);
        const char* message;
        const char* field;
    };
    // Each case breaks fresh() and expects one message. The first cases break several fields, so
    // the order counts. No vendor also clears the handler, yet only the vendor is named. A blank
    // booking type with no payment method names the booking type. 0.004 is under a cent and is
    // refused like zero.
    const Case cases[] = {
        {"no vendor", [](CashDocument& v) { v.partyId = 0; v.partyName.clear(); v.payUser.clear(); },
         "付款供应商不能为空!", "Vendor_ID"},
        {"no booking type", [](CashDocument& v) { v.accountKind = " "; v.payKind.clear(); }, "记帐类型不能为空!",
         "Account_Kind"},
        {"no payment method", [](CashDocument& v) { v.payKind.clear(); }, "付款方式不能为空!", "Pay_Kind"},
        {"zero", [](CashDocument& v) { v.cost = Money(); }, "付款金额必须大于0!", "Cost"},
        {"under a cent", [](CashDocument& v) { v.cost = money("0.004"); }, "付款金额必须大于0!", "Cost"},
        {"no handler", [](CashDocument& v) { v.payUser.clear(); }, "经办人员不能为空!", "Pay_User"},
    };
    for (const Case& c : cases) {
        CashDocument v = fresh();
        c.change(v);
        auto saved = store().save(v);
        ASSERT_FALSE(saved.ok()) << c.what;
        EXPECT_EQ(saved.error().text, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(saved.error().field, QString::fromLatin1(c.field)) << c.what;
    }
    // None of the refused saves wrote a header.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Vendor_Balance"), QStringList{"0"});
}

TEST_P(VoucherStoreTest, TheAmountCannotGoBelowWhatIsAllocated)
{
    addVoucher(2026120001, 1, "1000");
    allocate(2026120001, 31, "300");
    allocate(2026120001, 32, "300");
    CashDocument v = fresh();
    v.balanceId = 2026120001;
    v.partyId = 2;  // the vendor of a stored voucher stays
    // One cent under the allocated 600 is refused, naming 600.00, and the row keeps vendor 1 and
    // its 1000.
    v.cost = money("599.99");
    auto below = store().save(v);
    ASSERT_FALSE(below.ok());
    EXPECT_EQ(below.error().text, "付款金额不能小于已核销金额(600.00)!");
    EXPECT_EQ(amounts("SELECT Vendor_ID, Cost, Cost_Balance FROM fa_Vendor_Balance"), QStringList{"1|1000.00|0.00"});
    // Exactly the allocated sum passes, and Cost and Cost_Balance both read 600.00.
    v.cost = money("600");
    ASSERT_TRUE(store().save(v).ok());
    EXPECT_EQ(amounts("SELECT Vendor_ID, Cost, Cost_Balance FROM fa_Vendor_Balance"), QStringList{"1|600.00|600.00"});
}

TEST_P(VoucherStoreTest, DeletionTakesInvoicesAndAllocationsAndNeverAReceiptOfTheSameNumber)
{
    addVoucher(2026120001, 1, "1000");
    allocate(2026120001, 31, "300");
    allocate(2026120001, 32, "200");
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Invoice (Balance_ID, Item, Invoice_No) "
                          "VALUES (2026120001, 1, 'F-1')"));
    addReceipt(2026120001, 1, "800");
    addLine(2026120001, 11, "300");
    addVoucher(2026120002, 1, "100", 1);
    allocate(2026120002, 33, "100");
    // Before the deletion: 31 owes 300 - 300 = 0, 32 owes 500 - 200 = 300, and 33 owes 400 - 100 =
    // 300.
    EXPECT_EQ(unpaid(), (QStringList{"31|0.00", "32|300.00", "33|300.00", "34|900.00", "41|700.00"}));

    ASSERT_TRUE(receivables::deleteVoucher(db(), 2026120001).ok());
    EXPECT_EQ(unpaid(), (QStringList{"31|300.00", "32|500.00", "33|300.00", "34|900.00", "41|700.00"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Vendor_Balance_Invoice"), QStringList{"0"});
    EXPECT_EQ(amounts("SELECT Balance_ID, Cost FROM fa_Client_Balance_Detail"), QStringList{"2026120001|300.00"});
    EXPECT_EQ(rows("SELECT Balance_ID FROM fa_Client_Balance"), QStringList{"2026120001"});

    // Status 1 makes the deletion refused, so the header and its one allocation stay.
    const Status audited = receivables::deleteVoucher(db(), 2026120002);
    ASSERT_FALSE(audited.ok());
    EXPECT_EQ(audited.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(rows("SELECT Balance_ID FROM fa_Vendor_Balance"), QStringList{"2026120002"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Vendor_Balance_Detail"), QStringList{"1"});
    // A number with no voucher gives a Missing error.
    EXPECT_EQ(receivables::deleteVoucher(db(), 2026120009).error().kind, StoreError::Kind::Missing);
}

// Runs without a database: spreadRest and checkWriteOff work on lines held in memory.
TEST(VoucherAllocationRules, SpreadAndCheckAsThePayablesSideSays)
{
    const auto& kind = receivables::voucherAllocation();
    const auto line = [](const char* due, const char* others, const char* amount = nullptr) {
        WriteOffLine l;
        l.due = money(due);
        l.others = money(others);
        if (amount) {
            l.amount = money(amount);
            l.hasAmount = true;
        }
        return l;
    };
    // Rest 1 000 over open 300 / one with an amount / 400 / 900.
    std::vector<WriteOffLine> ls{line("300", "0"), line("500", "0", "50"), line("400", "0"), line("900", "0")};
    // Spreading 1050: line two keeps its given 50, which leaves 1000 for the other lines in order:
    // 300, then 400, then 300 of the 900. Lines that spreadRest filled carry the user id, shown as
    // * below, so line two has none.
    ASSERT_TRUE(receivables::spreadRest(kind, ls, money("1050"), std::nullopt, "ann", "20261215"));
    QStringList given;
    for (const WriteOffLine& l : ls)
        given << l.amount.toPlain(2) + (l.userId.isEmpty() ? "" : "*");
    EXPECT_EQ(given, (QStringList{"300.00*", "50.00", "400.00*", "300.00*"}));
    // After the spread, the rest of 1050 over these lines is zero.
    EXPECT_EQ(receivables::rest(money("1050"), ls), Money());

    struct Case {
        std::vector<WriteOffLine> lines;
        const char* amount;
        const char* message;  // empty: may be saved
    };
    // 700 against 300 + 400.01 leaves -0.01, so the rest check refuses it. 300.01 is more than the
    // line's 300. In the third case 400 - (-100 + 500) = 0, and in the fourth 800 = 300 + 500.
    const Case cases[] = {
        {{line("300", "0", "300"), line("500", "0", "400.01")}, "700", "核销余额不能小于0!"},
        {{line("300", "0", "300.01")}, "700", "核销金额不能大于未销金额!"},
        // A negative amount stays, and raises the rest.
        {{line("300", "0", "-100"), line("500", "0", "500")}, "400", ""},
        {{line("300", "0", "300"), line("500", "0", "500")}, "800", ""},
    };
    for (const Case& c : cases) {
        // No issue maps to the empty message, which means the lines may be saved.
        const auto issue = receivables::checkWriteOff(c.lines, money(c.amount));
        EXPECT_EQ(issue ? issue->message : QString(), QString::fromUtf8(c.message)) << c.amount;
    }
}

TEST_P(VoucherStoreTest, AnAllocationSaveMovesTheVouchersSumAndTheLinesPaidAmount)
{
    addVoucher(2026120001, 1, "1000");
    addVoucher(2026120002, 1, "100");
    allocate(2026120002, 32, "100");
    auto found = allocation().linesFor({31, 32, 34});
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found->size(), 3u);
    EXPECT_EQ((*found)[1].others, money("100"));
    EXPECT_EQ((*found)[1].shown.value("Vendor_No"), "HT-1");
    std::vector<WriteOffLine> ls = *found;
    // The negative amount raises what the other lines can take, and both the spread and the save
    // keep it.
    ls[1].amount = money("-50");  // a negative allocation is kept
    ls[1].hasAmount = true;
    ASSERT_TRUE(receivables::spreadRest(allocation().kind(), ls, money("1000"), std::nullopt, "ann", "20261215"));
    // After the save the voucher's Cost_Balance is the sum of its lines: 300 - 50 + 750 = 1000.
    const Status saved = allocation().save(2026120001, ls);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(amounts("SELECT Balance_ID, Cost_Balance FROM fa_Vendor_Balance WHERE Balance_ID = 2026120001"),
              QStringList{"2026120001|1000.00"});
    EXPECT_EQ(unpaid(), (QStringList{"31|0.00", "32|450.00", "33|400.00", "34|150.00", "41|700.00"}));
    // 34 took the rest after 31 and the negative line: 1 000 + 50 - 300.
    EXPECT_EQ(amounts("SELECT ID, Cost FROM fa_Vendor_Balance_Detail WHERE Balance_ID = 2026120001 ORDER BY ID"),
              (QStringList{"31|300.00", "32|-50.00", "34|750.00"}));

    // Read back: the other voucher's 100 apart from this one's.
    auto back = allocation().load(2026120001);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[1].others, money("100"));
    EXPECT_EQ((*back)[1].amount, money("-50"));

    // A line of another vendor is refused.
    auto other = allocation().save(2026120001, {picked(41, "700", "0", "10")});
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().text, "所选订单供应商必须一致!");
}

TEST_P(VoucherStoreTest, TwoVouchersOverPayingOneLineAtOnceCannotBothHaveIt)
{
    // Needs two connections writing at once, so the test only runs on postgres.
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite has one writer at a time by itself";
    addVoucher(2026120001, 1, "1000");
    addVoucher(2026120002, 1, "1000");
    // The first user's save, held inside its transaction after giving 400 of line 32.
    Transaction first(db());
    ASSERT_TRUE(db().exec("SELECT ID FROM ad_Purchase_Payment WHERE ID = 32 FOR UPDATE"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120001, 32, 400)"));

    std::optional<Status> second;
    const UserContext u = vendorUser();
    const std::vector<WriteOffLine> mine{picked(32, "500", "0", "300")};
    SecondConnection other(testDb().settings(), [&](Database& db2) {
        second = WriteOffStore(db2, u, receivables::voucherAllocation()).save(2026120002, mine);
    });
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(first.commit());
    other.join();
    ASSERT_TRUE(second.has_value());
    ASSERT_FALSE(second->ok());
    EXPECT_EQ(second->error().text, "核销金额不能大于未销金额!");
    EXPECT_EQ(unpaid(), (QStringList{"31|300.00", "32|100.00", "33|400.00", "34|900.00", "41|700.00"}));
}

TEST_P(VoucherStoreTest, LoweringTheAmountWaitsForAnAllocationBeingSaved)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite has one writer at a time by itself";
    addVoucher(2026120001, 1, "1000");
    // The allocation save holds the voucher and has given 600.00 of it.
    Transaction first(db());
    // Locks the voucher header with 600 allocated and Cost_Balance raised to 600, all uncommitted.
    ASSERT_TRUE(db().exec("SELECT Balance_ID FROM fa_Vendor_Balance WHERE Balance_ID = 2026120001 FOR UPDATE"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120001, 32, 600)"));
    ASSERT_TRUE(db().exec("UPDATE fa_Vendor_Balance SET Cost_Balance = 600 WHERE Balance_ID = 2026120001"));

    std::optional<QString> second;
    CashDocument v = fresh();
    v.balanceId = 2026120001;
    v.cost = money("500");
    const UserContext u = vendorUser();
    // Lowering the amount to 500 on another connection waits on that row lock. After the commit it
    // reads the 600 and refuses, leaving Cost 1000 and Cost_Balance 600.
    SecondConnection other(testDb().settings(), [&](Database& db2) {
        const auto r = VoucherStore(db2, u).save(v);
        second = r.ok() ? QString() : r.error().text;
    });
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(first.commit());
    other.join();
    EXPECT_EQ(second, std::optional<QString>("付款金额不能小于已核销金额(600.00)!"));
    EXPECT_EQ(amounts("SELECT Cost, Cost_Balance FROM fa_Vendor_Balance"), QStringList{"1000.00|600.00"});
}

TEST_P(VoucherStoreTest, TakingANegativeAllocationBackNeverLeavesALinePaidBeyondItsAmount)
{
    // Voucher A holds -50.00 on line 32 (owing 500.00); B then paid 550.00 of it.
    addVoucher(2026120001, 1, "1000");
    addVoucher(2026120002, 1, "1000");
    allocate(2026120001, 32, "-50");
    allocate(2026120001, 33, "100");
    const Status b = allocation().save(2026120002, {picked(32, "500", "-50", "550")});
    ASSERT_TRUE(b.ok()) << b.error().text.toStdString();

    // A's dialog read the line before B saved: it sees nothing paid by others.
    struct Case {
        const char* what;
        std::function<Status()> run;
        QString refusal;
        QString field;
    } cases[] = {
        {"A at 0", [&] { return allocation().save(2026120001, {picked(32, "500", "0", "0"), picked(33, "400", "0", "100")}); },
         "核销金额不能大于未销金额!", "0"},
        {"A at -10", [&] { return allocation().save(2026120001, {picked(33, "400", "0", "100"), picked(32, "500", "0", "-10")}); },
         "核销金额不能大于未销金额!", "1"},
        {"A without the line", [&] { return allocation().save(2026120001, {picked(33, "400", "0", "100")}); },
         "移除订单后已付金额将大于应付金额,不能保存!", ""},
        {"A deleted", [&] { return receivables::deleteVoucher(db(), 2026120001); },
         "删除后已付金额将大于应付金额,不能删除该付款单!", ""},
    };
    for (const Case& c : cases) {
        const Status s = c.run();
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_EQ(s.error().text, c.refusal) << c.what;
        EXPECT_EQ(s.error().field, c.field) << c.what;
    }
    EXPECT_EQ(unpaid(), (QStringList{"31|300.00", "32|0.00", "33|300.00", "34|900.00", "41|700.00"}));

    // Going further from the limit passes, and so does the removal once B paid less.
    EXPECT_TRUE(allocation().save(2026120001, {picked(32, "500", "0", "-60"), picked(33, "400", "0", "100")}).ok());
    EXPECT_TRUE(allocation().save(2026120002, {picked(32, "500", "-60", "500")}).ok());
    EXPECT_TRUE(receivables::deleteVoucher(db(), 2026120001).ok());
    EXPECT_EQ(unpaid(), (QStringList{"31|300.00", "32|0.00", "33|400.00", "34|900.00", "41|700.00"}));
}

TEST_P(VoucherStoreTest, DeletingAVoucherWaitsForAnAllocationBeingSavedOnItsLines)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite has one writer at a time by itself";
    addVoucher(2026120001, 1, "1000");
    addVoucher(2026120002, 1, "1000");
    allocate(2026120001, 32, "-50");
    // The second voucher's save holds line 32 and has given it 550.00.
    Transaction first(db());
    DbError e;
    ASSERT_TRUE(receivables::lockPayableLines(db(), {32}, &e)) << e.text.toStdString();
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120002, 32, 550)"));

    std::optional<Status> removed;
    SecondConnection other(testDb().settings(), [&](Database& db2) { removed = receivables::deleteVoucher(db2, 2026120001); });
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(first.commit());
    other.join();
    ASSERT_TRUE(removed.has_value());
    ASSERT_FALSE(removed->ok());
    EXPECT_EQ(removed->error().text, "删除后已付金额将大于应付金额,不能删除该付款单!");
    EXPECT_EQ(unpaid(), (QStringList{"31|300.00", "32|0.00", "33|400.00", "34|900.00", "41|700.00"}));
}

// Registers the suite for each database parameter.
K7_DB_TEST_SUITE(VoucherStoreTest);

} // namespace
} // namespace k7::test

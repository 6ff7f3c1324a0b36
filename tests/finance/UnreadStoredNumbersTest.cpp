// Stored whole numbers the program cannot read, in the cash documents: a
// status a deletion depends on refuses it naming the status, an invoice's
// item names no invoice, and nothing is written.
#include "VoucherFixture.h"
#include "finance/data/CashDocuments.h"
#include "finance/data/Vouchers.h"
#include "platform/database/Dialect.h"
#include "support/StoredValues.h"

#include <gtest/gtest.h>
#include <functional>

namespace k7::test {
namespace {

using receivables::CashDocument;
using receivables::VoucherInvoice;
using receivables::VoucherStore;

// Adds one snapshot of every cash-document table a case could touch. It is compared before and
// after each refused action to show that nothing was written.
class UnreadCashNumbers : public VoucherFixture {
protected:
    // What the deletions and the voucher's save may write.
    QStringList everything()
    {
        // Joins the rows of the receipt header and lines, the voucher header and lines, and the
        // voucher invoices, each in a fixed order. Two snapshots compare equal only when no row in
        // any of these tables changed.
        return rows("SELECT Balance_ID, Cost FROM fa_Client_Balance ORDER BY Balance_ID")
               + rows("SELECT Balance_ID, ID, Cost FROM fa_Client_Balance_Detail ORDER BY Balance_ID, ID")
               + rows("SELECT Balance_ID, Cost, Remark FROM fa_Vendor_Balance ORDER BY Balance_ID")
               + rows("SELECT Balance_ID, ID, Cost FROM fa_Vendor_Balance_Detail ORDER BY Balance_ID, ID")
               + rows("SELECT Balance_ID, Item, Invoice_No, Cost, Del_Flag FROM fa_Vendor_Balance_Invoice "
                      "ORDER BY Balance_ID, Invoice_No");
    }
};

TEST_P(UnreadCashNumbers, AnUnreadStatusOrInvoiceItemRefusesAndWritesNothing)
{
    addReceipt(2026120001, 1, "800");
    addLine(2026120001, 11, "300");
    addVoucher(2026120001, 1, "1000");
    allocate(2026120001, 31, "300");
    VoucherStore vouchers(db(), vendorUser());
    CashDocument voucher;
    voucher.partyId = 1;
    voucher.partyName = "Alpha Media";
    voucher.balanceDate = "20261214";
    voucher.accountKind = "基本帐户";
    voucher.payKind = "电汇";
    voucher.cost = Money::fromInt(500);
    voucher.payUser = "ann";
    std::vector<VoucherInvoice> invoices{{.invoiceNo = "F-1", .cost = Money::fromInt(100)},
                                         {.invoiceNo = "F-2", .cost = Money::fromInt(200)}};
    int highest = 0;
    // A second voucher with invoices F-1 and F-2 is saved through the store. Its balanceId is kept
    // so the third case can reload its invoices and save them again.
    auto saved = vouchers.save(voucher, invoices, highest);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    voucher.balanceId = saved->balanceId;
    voucher.remark = "改过";

    // Turns a Status into its refusal text, or an empty string on success, so each case compares
    // one QString.
    const auto why = [](const Status& s) { return s ? QString() : s.error().text; };
    struct Case {
        const char* table;
        const char* column;
        QString where;
        std::function<QString()> act;
        QString refusal;
    } cases[] = {
        {"fa_Client_Balance", "Status", "Balance_ID = 2026120001",
         [&] { return why(receivables::deleteReceipt(db(), 2026120001)); }, "审核状态无法读取!"},
        {"fa_Vendor_Balance", "Status", "Balance_ID = 2026120001",
         [&] { return why(receivables::deleteVoucher(db(), 2026120001)); }, "审核状态无法读取!"},
        // The invoices replace the stored ones by item: one that cannot be
        // read names no invoice, as a row deleted meanwhile.
        {"fa_Vendor_Balance_Invoice", "Item",
         QStringLiteral("Balance_ID = %1 AND Invoice_No = 'F-2'").arg(voucher.balanceId),
         [&] {
             // If reading the invoices back already fails, that text is the result. Otherwise the
             // loaded invoices are saved unchanged over the stored ones.
             auto loaded = vouchers.invoices(voucher.balanceId);
             if (!loaded)
                 return loaded.error().text;
             std::vector<VoucherInvoice> shown = *loaded;
             int top = 0;
             auto again = vouchers.save(voucher, shown, top);
             return again ? QString() : again.error().text;
         },
         StoreError::missing().text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Runs the check while the case's column of the filtered rows holds stored whole numbers
        // the program cannot read. Each run must end with the case's refusal and an unchanged
        // snapshot.
        eachUnreadWhole(db(), c.table, c.column, c.where, [&] {
            // The snapshot is taken inside the callback, so each unreadable value is compared with
            // the state it was written into.
            const QStringList before = everything();
            EXPECT_EQ(c.act(), c.refusal);
            EXPECT_EQ(everything(), before);
        });
    }
}

// Registers the suite for each database parameter that GetParam() is compared against.
K7_DB_TEST_SUITE(UnreadCashNumbers);

} // namespace
} // namespace k7::test

// A finance window read an order's (a purchase order's) instalment before
// another user took it out of its order and saved another order, which holds
// the freed number: the lists' audit, the line documents and the write-offs.
#include "app/stale/StaleRows.h"
#include "finance/data/FinanceDocuments.h"
#include "finance/data/PayableLines.h"
#include "finance/data/ReceivableLines.h"
#include "finance/data/Vouchers.h"
#include "finance/data/WriteOff.h"
#include "orders/data/OrderStore.h"
#include "purchase/data/PurchaseStore.h"

#include <gtest/gtest.h>
#include <memory>

namespace k7::test::stale {

// Apart from the other parts' helpers: the parts are built as one unit.
namespace financecases {
namespace {

using receivables::AuditState;
using receivables::FinanceDocument;
using receivables::FinanceDocumentStore;
using receivables::FinanceLine;
using receivables::PayableLines;
using receivables::PaymentState;
using receivables::ReceivableLines;
using receivables::WriteOffKind;
using receivables::WriteOffLine;
using receivables::WriteOffStore;

// An instalment as a finance window read it: its ID under its order.
struct Read {
    qint64 id = 0;
    QString record;  // the order, or the purchase order
};

// Shared between A's window and B's story.
struct Shared {
    Read line;
    QString other;  // the record that holds the freed number
};

// ------------------------------------------------------------- receivables

// The other order's instalments, their sums through every document, and
// the document lines on them.
QStringList orderRows(Database& db, const QString& orderId)
{
    const QString held = QStringLiteral(" WHERE ID IN (SELECT ID FROM ad_Order_Payment WHERE Order_ID = ?) ORDER BY ID");
    QStringList rows = rowsOf(db, QStringLiteral("SELECT * FROM ad_Order_Payment WHERE Order_ID = ? ORDER BY ID"), {orderId})
        + rowsOf(db, QStringLiteral("SELECT * FROM v_OrderPaymentDetail WHERE Order_ID = ? ORDER BY ID"), {orderId});
    for (const char* table : {"fa_Client_Alter_Detail", "fa_Client_Bad_Detail", "fa_Client_Invoice_Detail", "fa_Client_Balance_Detail"})
        rows += rowsOf(db, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)) + held, {orderId});
    return rows;
}

// B saves order X, a copy of a demo order of client 3; A's window reads
// X's last instalment as the receivables list shows it.
std::shared_ptr<Shared> readInstalment(Users& u)
{
    auto shared = std::make_shared<Shared>();
    const orders::OrderDocument x = newOrder(u.b, u.userB);
    EXPECT_FALSE(x.payments.empty());
    if (x.payments.empty())
        return shared;
    const SqlFragment listed = SqlFragment(ReceivableLines::listSelect())
        + ReceivableLines::listCondition(SqlFragment(QStringLiteral("Where v.ID = ?"), {x.payments.back().id}),
                                         PaymentState::All, AuditState::All);
    Recordset rs;
    EXPECT_TRUE(u.a.select(listed.text, listed.params, rs));
    EXPECT_EQ(rs.size(), 1);
    if (rs.size() == 1)
        shared->line = {rs.value(0, QStringLiteral("ID")).toLongLong(), rs.text(0, QStringLiteral("Order_ID"))};
    return shared;
}

// B takes the instalment out of its order and saves order Y, whose last
// instalment holds its number.
void redrawInstalment(Users& u, Shared& shared)
{
    orders::OrderStore store(u.b, u.userB);
    auto loaded = store.load(shared.line.record);
    ASSERT_TRUE(loaded.ok());
    orders::OrderDocument doc = *loaded;
    std::erase_if(doc.payments, [&](const orders::OrderPayment& p) { return p.id == shared.line.id; });
    doc.removedPaymentIds.push_back(shared.line.id);
    doc.changes.modified = doc.changes.payments = true;
    const auto saved = store.save(doc, orders::FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const orders::OrderDocument y = newOrder(u.b, u.userB);
    ASSERT_FALSE(y.payments.empty());
    shared.other = y.header.orderId;
    takeNumber(u.b, QStringLiteral("ad_Order_Payment"), QStringLiteral("ID"), y.payments.back().id, shared.line.id);
}

FinanceLine listed(const Read& r, bool payable)
{
    FinanceLine l;
    l.id = r.id;
    (payable ? l.purchaseId : l.orderId) = r.record;
    return l;
}

// A receivables story: A's window reads X's instalment; `redrawn` follows
// B's redraw; A saves with `save`.
Story receivableStory(Users& u, const std::function<void(Users&, Shared&)>& redrawn,
                      const std::function<std::function<Status()>(Users&, std::shared_ptr<Shared>)>& save)
{
    Story s;
    const auto shared = readInstalment(u);
    s.save = save(u, shared);
    s.removeAndRedraw = [&u, shared, redrawn] {
        redrawInstalment(u, *shared);
        if (redrawn && !::testing::Test::HasFatalFailure())
            redrawn(u, *shared);
    };
    s.otherRows = [&u, shared] { return orderRows(u.b, shared->other); };
    return s;
}

// A write-off window: the document's lines as loaded, with the line added
// through the picker given `amount`.
std::function<Status()> writeOffSave(Users& u, const WriteOffKind& kind, qint64 document, qint64 line)
{
    WriteOffStore store(u.a, u.userA, kind);
    auto lines = store.load(document);
    auto added = store.linesFor({line});
    EXPECT_TRUE(lines.ok() && added.ok());
    EXPECT_EQ(added.ok() ? added->size() : 0u, 1u);
    auto window = std::make_shared<std::vector<WriteOffLine>>(lines.ok() ? *lines : std::vector<WriteOffLine>{});
    for (WriteOffLine l : added.ok() ? *added : std::vector<WriteOffLine>{}) {
        l.amount = Money::fromInt(100);
        l.hasAmount = true;
        l.userId = u.userA.userId;
        l.date = u.userA.today;
        window->push_back(l);
    }
    return [&u, &kind, document, window] { return WriteOffStore(u.a, u.userA, kind).save(document, *window); };
}

// A line document window: a new document of `party` with the line added
// through the picker given 100.
std::function<Status()> documentSave(Users& u, const receivables::DocumentKind& kind, int party, qint64 line)
{
    const FinanceDocumentStore store(u.a, u.userA, kind);
    auto lines = store.receivableLines({line});
    auto name = store.clientName(party);
    EXPECT_TRUE(lines.ok() && name.ok());
    auto doc = std::make_shared<FinanceDocument>();
    doc->clientId = party;
    doc->clientName = name.ok() ? *name : QString();
    doc->date = u.userA.today;
    doc->remark = QStringLiteral("陈旧的明细");
    if (lines.ok())
        doc->lines = *lines;
    for (receivables::DocumentLine& l : doc->lines)
        l.amountText = QStringLiteral("100");
    return [&u, &kind, doc] { return statusOf(FinanceDocumentStore(u.a, u.userA, kind).save(*doc)); };
}

// ---------------------------------------------------------------- payables

constexpr const char* kMinePurchase = "ME261202001";
constexpr const char* kOtherPurchase = "ME261202002";  // the same vendor's

// B's purchase order editor adds an instalment to `purchaseId` (`id` 0) or
// takes instalment `id` out of it; the instalments' IDs come back.
std::vector<qint64> editPlan(Users& u, const QString& purchaseId, qint64 id)
{
    purchase::PurchaseStore store(u.b, u.userB);
    auto loaded = store.load(purchaseId);
    EXPECT_TRUE(loaded.ok());
    if (!loaded.ok())
        return {};
    purchase::PurchaseEdit e = purchaseEditOf(*loaded);
    e.paymentsChanged = true;
    if (id == 0) {
        purchase::PaymentRow row;
        row.payment1 = QStringLiteral("尾款");
        row.deadline = QStringLiteral("20270331");
        row.cost = Money::fromInt(5000);
        e.payments.push_back(row);
    } else {
        std::erase_if(e.payments, [id](const purchase::PaymentRow& p) { return p.id == id; });
    }
    auto saved = store.save(*loaded, e);
    EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
    return saved.ok() ? *saved : std::vector<qint64>{};
}

QStringList purchaseRows(Database& db, const QString& purchaseId)
{
    const QString held = QStringLiteral(" WHERE ID IN (SELECT ID FROM ad_Purchase_Payment WHERE Purchase_ID = ?) ORDER BY ID");
    QStringList rows = rowsOf(db, QStringLiteral("SELECT * FROM ad_Purchase_Payment WHERE Purchase_ID = ? ORDER BY ID"), {purchaseId})
        + rowsOf(db, QStringLiteral("SELECT * FROM v_VendorPaymentDetail WHERE Purchase_ID = ? ORDER BY ID"), {purchaseId});
    for (const char* table : {"fa_Vendor_Alter_Detail", "fa_Vendor_App_Detail", "fa_Vendor_Balance_Detail"})
        rows += rowsOf(db, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)) + held, {purchaseId});
    return rows;
}

// A payables story: B adds an instalment to one purchase order and A's
// window reads it; B takes it out again and adds one to another purchase
// order of the same vendor, which holds its number; A saves with `save`.
Story payableStory(Users& u, const std::function<std::function<Status()>(Users&, const Read&)>& save)
{
    Story s;
    const std::vector<qint64> ids = editPlan(u, QString::fromLatin1(kMinePurchase), 0);
    EXPECT_FALSE(ids.empty());
    const qint64 id = ids.empty() ? 0 : ids.back();
    Recordset rs;
    EXPECT_TRUE(u.a.select(SqlFragment(PayableLines::listSelect()).text + QStringLiteral("Where v.ID = ?"), {id}, rs));
    EXPECT_EQ(rs.size(), 1);
    const Read line{id, rs.size() == 1 ? rs.text(0, QStringLiteral("Purchase_ID")) : QString()};
    EXPECT_EQ(line.record, QString::fromLatin1(kMinePurchase));
    s.save = save(u, line);
    s.removeAndRedraw = [&u, id] {
        editPlan(u, QString::fromLatin1(kMinePurchase), id);
        const std::vector<qint64> others = editPlan(u, QString::fromLatin1(kOtherPurchase), 0);
        ASSERT_FALSE(others.empty());
        takeNumber(u.b, QStringLiteral("ad_Purchase_Payment"), QStringLiteral("ID"), others.back(), id);
    };
    s.otherRows = [&u] { return purchaseRows(u.b, QString::fromLatin1(kOtherPurchase)); };
    return s;
}

// A demo receipt of client 3, the client of the orders copied, with money
// left to write off; a demo voucher of vendor 1 with nothing written off.
constexpr qint64 kReceipt = 11;
constexpr int kReceiptClient = 3;
constexpr qint64 kVoucher = 2026120002;
constexpr int kVoucherVendor = 1;

} // namespace
} // namespace financecases

std::vector<Case> financeCases()
{
    using namespace financecases;
    using namespace receivables;
    return {
        {"receivable_audit",
         [](Users& u) {
             return receivableStory(u, {}, [](Users& u, std::shared_ptr<Shared> shared) -> std::function<Status()> {
                 return [&u, shared] { return ReceivableLines(u.a, u.userA).audit({listed(shared->line, false)}); };
             });
         }},
        {"receivable_unaudit",
         [](Users& u) {
             // Finance has audited the other order's instalments meanwhile.
             const auto audited = [](Users& u, Shared& shared) {
                 QList<FinanceLine> lines;
                 Recordset rs;
                 ASSERT_TRUE(u.b.select(QStringLiteral("SELECT ID FROM ad_Order_Payment WHERE Order_ID = ?"), {shared.other}, rs));
                 for (int r = 0; r < rs.size(); ++r)
                     lines.append(listed({rs.value(r, 0).toLongLong(), shared.other}, false));
                 ASSERT_TRUE(ReceivableLines(u.b, u.userB).audit(lines).ok());
             };
             return receivableStory(u, audited, [](Users& u, std::shared_ptr<Shared> shared) -> std::function<Status()> {
                 return [&u, shared] { return ReceivableLines(u.a, u.userA).unaudit({listed(shared->line, false)}); };
             });
         }},
        {"receivable_adjustment_line",
         [](Users& u) {
             return receivableStory(u, {}, [](Users& u, std::shared_ptr<Shared> shared) {
                 return documentSave(u, adjustmentKind(), kReceiptClient, shared->line.id);
             });
         }},
        {"receivable_invoice_line",
         [](Users& u) {
             return receivableStory(u, {}, [](Users& u, std::shared_ptr<Shared> shared) {
                 return documentSave(u, invoiceKind(), kReceiptClient, shared->line.id);
             });
         }},
        {"receipt_write_off_line",
         [](Users& u) {
             return receivableStory(u, {}, [](Users& u, std::shared_ptr<Shared> shared) {
                 return writeOffSave(u, receiptWriteOff(), kReceipt, shared->line.id);
             });
         }},
        {"payable_audit",
         [](Users& u) {
             return payableStory(u, [](Users& u, const Read& line) -> std::function<Status()> {
                 return [&u, line] { return PayableLines(u.a, u.userA).audit({listed(line, true)}); };
             });
         }},
        {"payment_application_line",
         [](Users& u) {
             return payableStory(u, [](Users& u, const Read& line) {
                 return documentSave(u, paymentApplicationKind(), kVoucherVendor, line.id);
             });
         }},
        {"voucher_write_off_line",
         [](Users& u) {
             return payableStory(u, [](Users& u, const Read& line) {
                 return writeOffSave(u, voucherAllocation(), kVoucher, line.id);
             });
         }},
    };
}

} // namespace k7::test::stale

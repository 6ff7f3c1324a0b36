/*
 * Describes the payables-side payment voucher to the shared cash-document and write-off code, and
 * stores the vendor invoices attached to a voucher. voucherKind and voucherAllocation are
 * descriptions built once and handed to CashDocumentStore and deleteCashDocument. The list,
 * filter, ordering and printed statement give the voucher screens their SQL. VoucherStore::save
 * checks every invoice's item, numbers the new items on a copy, then runs the header save with a
 * callback that checks the invoices against their stored rows and replaces them all in that
 * transaction. The numbered invoices and highest item reach the caller only after success.
 */
#include "finance/data/Vouchers.h"
#include "finance/data/FinanceLists.h"

#include "platform/store/RecordTable.h"

namespace k7::receivables {

// The program name that voucherKind passes as its program.
const QString VoucherStore::Program = QStringLiteral("Pay");

const CashDocumentKind& voucherKind()
{
    // A function-local static, built on first call and returned by reference. alsoDeleted names
    // the invoice table as the one extra table given for deletion.
    static const CashDocumentKind kind{
        .program = VoucherStore::Program,
        .table = QStringLiteral("fa_Vendor_Balance"),
        .lineTable = QStringLiteral("fa_Vendor_Balance_Detail"),
        .partyColumn = QStringLiteral("Vendor_ID"),
        .partyTable = QStringLiteral("sms_Vendor"),
        .partyNameColumn = QStringLiteral("Vendor_Name"),
        .logText = QStringLiteral("付款单号[%1] 供应商名称[%2]"),
        .amountLabel = QStringLiteral("付款金额"),
        .dateLabel = QStringLiteral("付款日期"),
        .noParty = QStringLiteral("付款供应商不能为空!"),
        .noAmount = QStringLiteral("付款金额必须大于0!"),
        .noHandler = QStringLiteral("经办人员不能为空!"),
        .belowWrittenOff = QStringLiteral("付款金额不能小于已核销金额(%1)!"),
        .audited = QStringLiteral("付款单已审核,不能删除!"),
        .alsoDeleted = {QStringLiteral("fa_Vendor_Balance_Invoice")},
    };
    return kind;
}

const WriteOffKind& voucherAllocation()
{
    // Lines come from purchase payments through v_VendorPaymentDetail, and the amount due is cost
    // plus alteration. A line is open while that amount less Cost_Balance is non-zero; for
    // example, 800 + 0 − 300 leaves 500 open. Of the shown columns, only Deadline's entry carries
    // a third value, true.
    static const WriteOffKind kind{
        .documentTable = QStringLiteral("fa_Vendor_Balance"),
        .lineTable = QStringLiteral("fa_Vendor_Balance_Detail"),
        .documentKey = QStringLiteral("Balance_ID"),
        .partyColumn = QStringLiteral("Vendor_ID"),
        .view = QStringLiteral("v_VendorPaymentDetail"),
        .sourceTable = QStringLiteral("ad_Purchase_Payment"),
        .dueExpression = QStringLiteral("v.Cost + v.Cost_Alter"),
        .shown = {{QStringLiteral("v.Purchase_ID"), QStringLiteral("Purchase_ID")},
                  {QStringLiteral("v.Order_Month"), QStringLiteral("Order_Month")},
                  {QStringLiteral("v.Payment1"), QStringLiteral("Payment1")},
                  {QStringLiteral("v.Vendor_No"), QStringLiteral("Vendor_No")},
                  {QStringLiteral("v.Order_ID"), QStringLiteral("Order_ID")},
                  {QStringLiteral("v.Deadline"), QStringLiteral("Deadline"), true},
                  {QStringLiteral("v.Cost_App"), QStringLiteral("Cost_App")},
                  {QStringLiteral("v.Remark"), QStringLiteral("Remark_Payment")}},
        .heldBy = QStringLiteral("Purchase_ID"),
        .order = QStringLiteral("v.Purchase_ID, v.Deadline"),
        .openCondition = QStringLiteral(" And v.Cost+v.Cost_Alter-v.Cost_Balance<>0 "),
        .otherPartyMessage = QStringLiteral("所选订单供应商必须一致!"),
        .spread = WriteOffKind::Spread::EmptyLinesOnly,
        .goneMessage = QStringLiteral("有%1条核销明细的应付款已不存在,仍保留在本单中。"),
        .limits = {{payablePaidLimit(), QStringLiteral("核销金额不能大于未销金额!"),
                    QStringLiteral("移除订单后已付金额将大于应付金额,不能保存!"),
                    QStringLiteral("删除后已付金额将大于应付金额,不能删除该付款单!")}},
    };
    return kind;
}

const DocumentText& voucherInvoiceNumber()
{
    // The column, its width and the field label, in the order the checks read them as column,
    // width and field.
    static const DocumentText t{QStringLiteral("Invoice_No"), 100, QStringLiteral("发票号码")};
    return t;
}

const DocumentText& voucherInvoiceRemark()
{
    static const DocumentText t{QStringLiteral("Remark"), 200, QStringLiteral("备注")};
    return t;
}

namespace {

// The first invoice its columns cannot hold as given, refused by the field;
// a value the voucher's stored invoice of the same item holds unchanged passes.
// Every item is held: the save refused any that could not be read.
Status invoicesFit(Database& db, qint64 balanceId, const std::vector<VoucherInvoice>& invoices,
                   std::vector<KeptValues>& kept)
{
    // One empty entry per invoice, so kept[i] lines up with invoices[i].
    kept.assign(invoices.size(), {});
    for (size_t i = 0; i < invoices.size(); ++i) {
        const VoucherInvoice& v = invoices[i];
        // Each field name carries the invoice's index; for example, the second invoice's cost is
        // "invoice:1:Cost".
        const auto field = [i](const QString& column) { return QStringLiteral("invoice:%1:%2").arg(i).arg(column); };
        // A voucher not yet saved (balanceId 0) or an invoice with no item yet has no stored row,
        // so it gets an empty condition. Otherwise, the three columns of that voucher's row with
        // that item are read.
        StoredOnce stored(db, QStringLiteral("fa_Vendor_Balance_Invoice"),
                          {QStringLiteral("Cost"), voucherInvoiceNumber().column, voucherInvoiceRemark().column},
                          balanceId == 0 || *v.item <= 0
                              ? SqlFragment()
                              : SqlFragment(QStringLiteral("Balance_ID = ? AND Item = ?"), {balanceId, *v.item}));
        const QString amount = QStringLiteral("发票金额");
        // The amount check runs first, and the two-decimal check only if it passed; for example,
        // 12.345 is refused for its decimals.
        QString why = refusalOf(Amount(), QVariant::fromValue(v.cost), amount);
        if (why.isEmpty() && !v.cost.hasAtMostDecimals(2))
            why = NumberReading{NumberReading::Fault::Decimals, {}}.message(amount, NumberRange::amount());
        // The first refusal returns, and the later fields and invoices are not checked.
        if (Status s = stored.refuse(why, QStringLiteral("Cost"), Amount(), QVariant::fromValue(v.cost),
                                     field(QStringLiteral("Cost")));
            !s)
            return s;
        // The invoice number, then the remark, each measured against its own width.
        for (const auto& [text, t] : {std::pair{&v.invoiceNo, &voucherInvoiceNumber()},
                                      std::pair{&v.remark, &voucherInvoiceRemark()}})
            if (Status s = stored.refuse(textTooLong(*text, t->width, t->field), t->column, RawText(t->width), *text,
                                         field(t->column));
                !s)
                return s;
        // What the stored row let pass is kept for save to bind.
        kept[i] = stored.kept();
    }
    return ok();
}

} // namespace

QString voucherLogText(qint64 balanceId, const QString& vendorName)
{
    // The balance id fills %1 and the vendor name fills %2, in that order.
    return voucherKind().logText.arg(balanceId).arg(vendorName);
}

Result<std::vector<VoucherInvoice>> VoucherStore::invoices(qint64 balanceId) const
{
    // Del_Flag is read as the voided tick, and Cost is read through Money.
    auto rs = read(QStringLiteral("SELECT Item, Del_Flag, Invoice_No, Cost, Remark FROM fa_Vendor_Balance_Invoice "
                                  "WHERE Balance_ID = ? ORDER BY Item"),
                   {balanceId});
    if (!rs)
        return rs.error();
    std::vector<VoucherInvoice> out;
    for (int r = 0; r < rs->size(); ++r)
        out.push_back({.item = rs->integer(r, QStringLiteral("Item")),
                       .voided = rs->flag(r, QStringLiteral("Del_Flag")),  // a tick copied back as shown
                       .invoiceNo = rs->text(r, QStringLiteral("Invoice_No")),
                       .cost = Money::fromVariant(rs->value(r, QStringLiteral("Cost"))),
                       .remark = rs->text(r, QStringLiteral("Remark"))});
    return out;
}

Result<CashDocumentSaved> VoucherStore::save(const CashDocument& voucher, std::vector<VoucherInvoice>& invoices,
                                             int& highestItem) const
{
    // Invoices replace the stored ones by item: one whose item could not be
    // read would be written as another's, or as none.
    for (const VoucherInvoice& i : invoices)
        if (Result<int> item = heldKey(i.item); !item)
            return item.error();
    // Numbered on a copy: a failed save leaves the window's rows as they were.
    std::vector<VoucherInvoice> numbered = invoices;
    // For example, with highestItem 3 and items 5, 0, 2, 0, highest becomes 5 and the two zeros
    // take 6 and 7.
    int highest = highestItem;
    for (VoucherInvoice& i : numbered)
        highest = std::max(highest, *i.item);
    for (VoucherInvoice& i : numbered)
        if (*i.item <= 0)
            i.item = ++highest;
    // The header's checks come first (the save's own), then the invoices
    // against their stored rows, in the same transaction before they are
    // written.
    auto saved = CashDocumentStore::save(voucher, [&](Database& d, qint64 number) -> Status {
        std::vector<KeptValues> kept;
        // The check is given the unnumbered list, so an invoice numbered just now is not matched
        // to a stored row under its new item. The index order still matches `numbered`.
        if (Status fits = invoicesFit(d, voucher.balanceId, invoices, kept); !fits)
            return fits;
        DbError e;
        std::vector<QVariantList> rows;
        rows.reserve(numbered.size());
        // Each invoice as judged: what only its stored row held is written back so.
        for (size_t k = 0; k < numbered.size(); ++k) {
            const VoucherInvoice& i = numbered[k];
            rows.push_back({number, *i.item,
                            kept[k].bound(voucherInvoiceNumber().column, RawText(voucherInvoiceNumber().width), i.invoiceNo),
                            // An unread cost passed only as its row holds it.
                            kept[k].bound(QStringLiteral("Cost"), Amount(4), QVariant::fromValue(i.cost)),
                            kept[k].bound(voucherInvoiceRemark().column, RawText(voucherInvoiceRemark().width), i.remark),
                            i.voided ? 1 : 0});
        }
        // Every stored invoice of the voucher is deleted, then the whole list is inserted. A
        // failure of either returns a database error from the callback.
        if (!d.exec(QStringLiteral("DELETE FROM fa_Vendor_Balance_Invoice WHERE Balance_ID = ?"), {number}, &e) ||
            !d.insertRows(QStringLiteral("fa_Vendor_Balance_Invoice"),
                          {QStringLiteral("Balance_ID"), QStringLiteral("Item"), QStringLiteral("Invoice_No"),
                           QStringLiteral("Cost"), QStringLiteral("Remark"), QStringLiteral("Del_Flag")},
                          rows, &e))
            return StoreError::database(e);
        return ok();
    });
    // On failure, the caller's invoices and highestItem stay untouched.
    if (saved) {
        invoices = std::move(numbered);
        highestItem = highest;
    }
    return saved;
}

Status deleteVoucher(Database& db, qint64 balanceId)
{
    // Uses the shared deletion with the voucher's kind and its allocation.
    return deleteCashDocument(db, voucherKind(), voucherAllocation(), balanceId);
}

SqlFragment voucherListSelect()
{
    // Cost_App is summed by a correlated subquery over the voucher's allocation lines. It is NULL
    // for a voucher with none.
    return SqlFragment(QStringLiteral(
        "Select B.Vendor_ID, B.Balance_ID, B.Balance_Date, B.Cost, B.Pay_Kind, B.Cost_Balance, B.Status, B.Remark, "
        "C.Vendor_Name, B.Pay_User, B.Document_No, "
        "(Select Sum(V.Cost_App) From v_VendorPaymentDetail V Inner Join fa_Vendor_Balance_Detail D "
        "ON V.ID = D.ID Where D.Balance_ID = B.Balance_ID) As Cost_App "
        "From fa_Vendor_Balance B Inner Join sms_Vendor C ON B.Vendor_ID = C.Vendor_ID "));
}

QHash<QString, QString> voucherListOrderBy()
{
    // The first list of columns is given with the B. prefix, and Vendor_Name and Cost_App with
    // their own expressions.
    return listOrderBy(QStringLiteral("B."),
                       {"Vendor_ID", "Balance_ID", "Balance_Date", "Cost", "Cost_Balance", "Pay_Kind", "Document_No",
                        "Pay_User", "Remark"},
                       {{QStringLiteral("Vendor_Name"), QStringLiteral("C.Vendor_Name")},
                        {QStringLiteral("Cost_App"), QStringLiteral("Cost_App")}});
}

core::FilterFieldTable voucherFilterFields()
{
    using core::FilterFieldRow;
    // The vendor's number is compared as a number: the column is one.
    return {FilterFieldRow("B.Vendor_ID", "供应商代号", "NUMBER"),
            FilterFieldRow("C.Vendor_Name", "供应商名称", "STRING", {}, {}, "包含"),
            FilterFieldRow("B.Balance_Date", "付款日期", "DATE"),
            FilterFieldRow("B.Cost", "付款金额", "CURR"),
            FilterFieldRow("B.Cost_Balance", "核销金额", "CURR"),
            FilterFieldRow("B.Pay_Kind", "付款方式", "STRING"),
            FilterFieldRow("B.Document_No", "凭证编号", "STRING")};
}

const WriteOffStatement& voucherStatement()
{
    // Lines whose order or product row is missing are printed all the same.
    static const WriteOffStatement s{
        .templateName = QStringLiteral("pay5"),
        .templateWhat = QStringLiteral("入账单报表"),
        .header = QStringLiteral("SELECT B.Balance_Date, B.Cost, B.Pay_Kind, B.Remark, C.Vendor_Name AS Party_Name, "
                                 "B.Document_No FROM fa_Vendor_Balance B "
                                 "INNER JOIN sms_Vendor C ON C.Vendor_ID = B.Vendor_ID WHERE B.Balance_ID = ?"),
        .lines = QStringLiteral("SELECT P.Product_Name, V.Purchase_ID AS Order_No, V.Vendor_No AS Party_No, V.Payment1, "
                                "V.Cost + V.Cost_Alter AS Cost, V.Cost_Balance - D.Cost AS Cost_Pay, "
                                "D.Cost AS Cost_Balance, D.Remark FROM fa_Vendor_Balance_Detail D "
                                "INNER JOIN v_VendorPaymentDetail V ON D.ID = V.ID "
                                "LEFT JOIN ad_Order O ON O.Order_ID = V.Order_ID "
                                "LEFT JOIN m_Product P ON P.Product_ID = O.Product_ID "
                                "WHERE D.Balance_ID = ? ORDER BY V.Purchase_ID, V.Deadline, D.ID"),
    };
    return s;
}

} // namespace k7::receivables

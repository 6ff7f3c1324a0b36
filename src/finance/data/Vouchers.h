#pragma once
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "finance/data/CashDocuments.h"
#include "finance/data/WriteOffStatements.h"
#include "finance/data/WriteOff.h"

#include <vector>

namespace k7::receivables {

// One invoice the vendor gave with a payment voucher (fa_Vendor_Balance_Invoice).
struct VoucherInvoice {
    // 0 until the save numbers it; kept for the invoice's life. A stored one
    // that cannot be read names no invoice: the voucher's save is refused.
    Held<int> item = 0;
    bool voided = false;
    QString invoiceNo;
    Money cost;
    QString remark;
};

// The texts of a voucher's invoice, as its table holds them.
const DocumentText& voucherInvoiceNumber();
const DocumentText& voucherInvoiceRemark();

// The payment voucher: money paid to a vendor, the cash document of the
// payables side.
const CashDocumentKind& voucherKind();
// Its allocation onto the vendor's payable lines.
const WriteOffKind& voucherAllocation();

// "付款单号[n] 供应商名称[name]".
QString voucherLogText(qint64 balanceId, const QString& vendorName);

class VoucherStore : public CashDocumentStore {
public:
    VoucherStore(Database& db, UserContext user) : CashDocumentStore(db, std::move(user), voucherKind()) {}
    static const QString Program;  // "Pay"

    // In item order.
    Result<std::vector<VoucherInvoice>> invoices(qint64 balanceId) const;
    // The header as CashDocumentStore saves it, and the invoices replacing
    // the stored ones in the same transaction. An invoice without an item
    // takes the next above `highestItem` (the highest the window loaded or
    // gave), written back into `invoices` and `highestItem`. An invoice whose
    // amount or text its columns cannot hold (unless its stored row holds
    // it unchanged, read in that transaction) is refused and nothing is
    // written, its field "invoice:<index>:<column>". An invoice whose stored
    // item could not be read refuses the save as Missing.
    Result<CashDocumentSaved> save(const CashDocument& voucher, std::vector<VoucherInvoice>& invoices,
                                   int& highestItem) const;
    using CashDocumentStore::save;
};

// The voucher list's deletion: the voucher with its invoices and its
// allocation lines in one transaction, or Refused with the reason (an
// audited voucher stays). Own to vouchers: a receipt of the same number is
// never touched.
Status deleteVoucher(Database& db, qint64 balanceId);

// The voucher list: one row per voucher (alias B, its vendor C) with the
// amount applied for on the payable lines it pays; the list frame adds the
// vendor scope, the filter and the order.
SqlFragment voucherListSelect();
QHash<QString, QString> voucherListOrderBy();
core::FilterFieldTable voucherFilterFields();

// 核销明细单 of a payment voucher, on template pay5; the scope is a condition
// on B.Vendor_ID.
const WriteOffStatement& voucherStatement();

} // namespace k7::receivables

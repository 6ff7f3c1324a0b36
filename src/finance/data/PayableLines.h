#pragma once
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"
#include "finance/data/FinanceLines.h"
#include "finance/data/ReceivableLines.h"

namespace k7::receivables {

// The payable lines of purchase orders through the payables view: the
// picker's statements; the list's, the totals, audit and unaudit.
class PayableLines : public Store {
public:
    using Store::Store;

    // "Select … From …" of the picker and the condition of a request: the
    // vendor's audited lines under the amount rule, less the lines taken.
    static QString pickerSelect();
    static SqlFragment pickerCondition(const LinePickerRequest& request);
    // The picker filter dialog's fields, the payment items read now.
    Result<core::FilterFieldTable> pickerFilterFields() const;

    // "Select … From …" of the list; its fields are named as the list's columns.
    static QString listSelect();
    // The list's condition: `base` ("Where …" of the scope or the filter)
    // with the two states. A line paid over (unpaid below 0) is only listed
    // under PaymentState::All.
    static SqlFragment listCondition(const SqlFragment& base, PaymentState pay, AuditState audit);
    // The list's statement: its lines under `base` and the two states,
    // ordered by `orderField` (an expression of the view's fields).
    SqlFragment listQuery(const SqlFragment& base, PaymentState pay, AuditState audit, const QString& orderField,
                          bool descending) const;
    // The condition the list starts from: the user's vendors.
    SqlFragment scopeCondition() const;
    // The totals of the lines under `condition` (a listCondition); the
    // invoiced sum holds the amount applied for.
    Result<LineTotals> totals(const SqlFragment& condition) const;
    Result<core::FilterFieldTable> listFilterFields() const;

    // Marks the lines audited or not, each only under the purchase order the
    // list read it under (setLinesAudit). Unaudit is refused while an
    // adjustment or a voucher allocation points at any of them (payment
    // applications do not hold it); the checks and the update run in one
    // transaction holding the lines.
    Status audit(const QList<FinanceLine>& lines) const;
    Status unaudit(const QList<FinanceLine>& lines) const;

    // The documents pointing at one line, for the detail tabs.
    Result<Recordset> applications(qint64 lineId) const;
    Result<Recordset> voucherAllocations(qint64 lineId) const;
};

// The payables side of setLinesAudit: ad_Purchase_Payment held by Purchase_ID.
const LineAudit& payableAudit();

// The delete of a payables adjustment (the generic list "PayAlter"): its
// lines go with it, inside the caller's transaction. Refused while it is
// audited, or when taking its amounts back would leave a line paid or
// applied for beyond what it owes (deletePayableAdjustmentInTransaction).
// False with the reason in `error`.
bool deletePayableAdjustment(Database& db, const QVariant& key, DbError* error);

} // namespace k7::receivables

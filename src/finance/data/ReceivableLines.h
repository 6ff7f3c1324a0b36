#pragma once
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"
#include "finance/data/FinanceLines.h"

#include <QList>

namespace k7::receivables {

// The receivable lines of active orders through the lines view: the list's
// and the picker's statements, the totals, audit and unaudit.
class ReceivableLines : public Store {
public:
    using Store::Store;

    // "Select … From …" of the list; its fields are named as the list's columns.
    static QString listSelect();
    // The list's condition: `base` ("Where …" of the scope or the filter, or
    // empty) with active orders and the two states.
    static SqlFragment listCondition(const SqlFragment& base, PaymentState pay, AuditState audit);
    // The condition the list starts from: the user's clients.
    SqlFragment scopeCondition() const;
    // The totals of the lines under `condition` (a listCondition).
    Result<LineTotals> totals(const SqlFragment& condition) const;

    // "Select … From …" of the picker and the condition of a request: the
    // party's audited lines of active orders under the amount rule, less
    // the lines taken.
    static QString pickerSelect();
    static SqlFragment pickerCondition(const LinePickerRequest& request);

    // The filter dialogs' fields, their drop-down lists read now.
    Result<core::FilterFieldTable> listFilterFields() const;
    Result<core::FilterFieldTable> pickerFilterFields(qint64 partyId) const;

    // Marks the lines audited (1) or not (0). Unaudit is refused while a
    // document line points at any of them; the check and the update run in
    // one transaction holding the lines.
    Status audit(const QList<qint64>& ids) const;
    Status unaudit(const QList<qint64>& ids) const;

    // The documents pointing at one line, for the detail tabs.
    Result<Recordset> adjustments(qint64 lineId) const;
    Result<Recordset> invoiceApplications(qint64 lineId) const;
    Result<Recordset> receiptWriteOffs(qint64 lineId) const;

private:
    Status setAudit(const QList<qint64>& ids, bool audited) const;
};

// "?,?,?" for `n` values, and the values to bind with them.
QString placeholders(qsizetype n);
QVariantList boundIds(const QList<qint64>& ids);
// `c` with the conditions of the two list states; `unpaid` is the line's
// outstanding amount, compared with 0 by `unpaidOp` ("<>" or ">") for Unpaid.
SqlFragment withLineStates(SqlFragment c, const QString& unpaid, const char* unpaidOp, PaymentState pay,
                           AuditState audit);
// `c` with a picker request's amount rule over the side's two amounts and
// without the lines taken.
SqlFragment withPickerRule(SqlFragment c, const LinePickerRequest& request, const QString& outstanding,
                           const QString& notInvoiced);
// The totals of "Select Count(*),Sum(…) x4 …", in LineTotals' order.
LineTotals lineTotalsOf(const Recordset& rs);

} // namespace k7::receivables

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

    // Marks the lines audited (1) or not (0), each only under the order the
    // list read it under (setLinesAudit). Unaudit is refused while a
    // document line points at any of them; the check and the update run in
    // one transaction holding the lines.
    Status audit(const QList<FinanceLine>& lines) const;
    Status unaudit(const QList<FinanceLine>& lines) const;

    // The documents pointing at one line, for the detail tabs.
    Result<Recordset> adjustments(qint64 lineId) const;
    Result<Recordset> invoiceApplications(qint64 lineId) const;
    Result<Recordset> receiptWriteOffs(qint64 lineId) const;
};

// What the audit of one side's lines holds them to, and what refuses their unaudit.
struct LineAudit {
    QString table;                 // the lines' own table: ad_Order_Payment
    QString heldBy;                // its column of the record a line belongs to: Order_ID
    QString FinanceLine::*record;  // that record as the list read it: &FinanceLine::orderId
    // Document line tables that refuse an unaudit of a line they point at,
    // with the refusal.
    std::vector<std::pair<QString, QString>> documents;
};
const LineAudit& receivableAudit();
// Marks `lines` audited or not in one transaction: the lines locked in key
// order, each written only under the record the list read it under, so a
// line gone meanwhile, or whose ID another record's line has drawn since,
// refuses the whole change as Changed with nothing written; then an unaudit
// is refused while a document line points at any of them.
Status setLinesAudit(Database& db, const LineAudit& side, const QList<FinanceLine>& lines, bool audited);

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

#pragma once
#include "platform/money/Money.h"

#include <QList>
#include <QString>

namespace k7::receivables {

// One finance line (a receivable line of an order's payment plan; on the
// vendor side a payable line) as the follow-up documents take it. Amounts
// are those of the lines view at the moment the line was listed.
struct FinanceLine {
    qint64 id = 0;          // ad_Order_Payment.ID: what the document lines point at
    qint64 partyId = 0;     // the order's client (vendor on the payables side)
    QString partyName;
    QString orderId;
    QString productName;
    QString startDate;      // the order's first day, "yyyymmdd"
    QString endDate;        // the order's last day, "yyyymmdd"
    QString payment1;       // payment item
    QString deadline;       // due date, "yyyymmdd"
    QString projectCode;
    QString clientCode;     // the client's own order number
    QString paymentRemark;  // the line's remark
    bool audited = false;
    Money cost;             // receivable: planned + adjustments - bad debts
    Money costBalance;      // received (written off by receipts)
    Money costLeft;         // outstanding: receivable - received
    Money costInvoice;      // applied for on invoices
    // Payable lines only.
    QString purchaseId;     // the purchase order
    QString orderMonth;     // "yyyymm"
    QString vendorNo;       // the vendor's contract number
    QString remark;         // the remark the picker lists
    Money costApplied;      // applied for on payment applications

    Money notInvoiced() const { return cost - costInvoice; }
    bool operator==(const FinanceLine&) const = default;
};

// The ticked lines of one party, in list order: what the list hands to a
// new document and what the picker returns to its opener.
struct FinanceLineSelection {
    qint64 partyId = 0;
    QString partyName;
    QList<FinanceLine> lines;

    bool isEmpty() const { return lines.isEmpty(); }
    QList<qint64> ids() const;
    // Adds the lines whose ID is not held yet, in their order; the party is
    // taken from the first line when none is set.
    void addMissing(const QList<FinanceLine>& more);
};

// Which lines a list shows by their payment and audit state.
enum class PaymentState { Unpaid, Paid, All };
enum class AuditState { Audited, NotAudited, All };

// The sums of the listed lines, counted by the server.
struct LineTotals {
    qint64 count = 0;
    Money cost;         // receivable (payable)
    Money costLeft;     // outstanding (unpaid)
    Money costInvoice;  // applied for on invoices (on payment applications)
    Money costBalance;  // received (paid)
};

// What ticked lines are checked for before a document starts from them.
enum class SelectionPurpose {
    Outstanding,  // adjustment, bad debt, payment reminder: each line still owed
    Invoice,      // invoice application: each line not yet fully applied for
};

// Why the ticked lines (in list order) cannot start such a document: the
// message of the first failing test, one client first, then audit, then the
// amount; empty when they can.
QString selectionProblem(const QList<FinanceLine>& ticked, SelectionPurpose purpose);

// Which lines a document may take, by their amounts.
// On the payables side "outstanding" is the unpaid amount and "not
// invoiced" the amount not yet applied for on payment applications.
enum class LineAmountRule {
    OutstandingAboveZero,   // receipts and bad debts
    OutstandingNotZero,     // adjustments; vouchers' allocation
    NotInvoicedAboveZero,   // invoice applications; payment applications
};

// What a document asks of the line picker: one party's audited lines of
// active orders under the document's amount rule, less the lines it holds.
struct LinePickerRequest {
    qint64 partyId = 0;
    QList<qint64> takenIds;
    LineAmountRule rule = LineAmountRule::OutstandingAboveZero;
};

} // namespace k7::receivables

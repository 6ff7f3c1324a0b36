#pragma once
#include "finance/LinePicker.h"

namespace k7::receivables {

// The payable line picker ("应付款查询") for a document's request: the
// vendor's audited lines less the taken ones. The request's rule reads on
// this side: OutstandingNotZero = unpaid amount not 0 (vouchers' allocation,
// adjustments), NotInvoicedAboveZero = amount not yet applied for above 0
// (payment applications), OutstandingAboveZero = unpaid above 0. The lines
// come back with the vendor as their party.
LinePickerSetup payablePickerSetup(const LinePickerRequest& request);
// Shows it modally; the ticked lines, or nothing when cancelled.
std::optional<QList<FinanceLine>> pickPayableLines(const LinePickerRequest& request, QWidget* parent);

} // namespace k7::receivables

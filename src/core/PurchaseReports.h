#pragma once
#include "core/PurchaseHooks.h"

class QWidget;

namespace k7::core {

// Shows a generation's outcome under kPurchaseGenerationTitle: the
// message of the mode, or its failure whatever the mode (after a lost
// connection the reconnect dialog follows).
void ReportPurchaseGeneration(QWidget* parent, const Result<PurchaseGeneration>& result, int messageMode);

// Shows a failed recomputation of the totals under kPurchaseTotalsTitle.
void ReportPurchaseTotals(QWidget* parent, const Status& totals);

} // namespace k7::core

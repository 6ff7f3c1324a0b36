/*
 * Shows the user how a purchase generation or totals update ended: a failure goes to
 * ReportWriteError, a generation shows its message only when it is non-empty, and successful
 * totals show nothing.
 */
#include "core/PurchaseReports.h"

#include "core/StoreCalls.h"
#include "platform/seams/Seams.h"

namespace k7::core {

void ReportPurchaseGeneration(QWidget* parent, const Result<PurchaseGeneration>& result, int messageMode)
{
    if (!result) {
        ReportWriteError(parent, kPurchaseGenerationTitle, result.error());
        return;
    }
    if (const QString text = purchaseGenerationMessage(*result, messageMode); !text.isEmpty())
        ui::information(parent, kPurchaseGenerationTitle, text);
}

void ReportPurchaseTotals(QWidget* parent, const Status& totals)
{
    if (!totals)
        ReportWriteError(parent, kPurchaseTotalsTitle, totals.error());
}

} // namespace k7::core

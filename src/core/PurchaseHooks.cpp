#include "core/PurchaseHooks.h"

#include "core/Hooks.h"
#include "platform/seams/Seams.h"

namespace k7::core {

PurchaseHooks& purchaseHooks()
{
    static PurchaseHooks h{
        [](Database&, const UserContext&, const QString&) -> Result<PurchaseGeneration> { return PurchaseGeneration{}; },
        [](Database&, const UserContext&, const QString&) -> Status { return ok(); },
    };
    return h;
}

QString purchaseGenerationMessage(const PurchaseGeneration& result, int messageMode)
{
    if (result.created.isEmpty())
        return messageMode == 0 ? QStringLiteral("无媒介订单生成!") : QString();
    if (messageMode == 2)
        return {};
    return QStringLiteral("系统自动生成了媒介订单:") + result.created.join(QLatin1Char(',')) + QLatin1Char('.');
}

namespace {

void reportFailure(QWidget* parent, const QString& title, const StoreError& e)
{
    ui::critical(parent, title, e.text);
    if (e.connectionLost && hooks().reconnect)
        hooks().reconnect(parent);
}

} // namespace

void ReportPurchaseGeneration(QWidget* parent, const Result<PurchaseGeneration>& result, int messageMode)
{
    if (!result) {
        reportFailure(parent, kPurchaseGenerationTitle, result.error());
        return;
    }
    if (const QString text = purchaseGenerationMessage(*result, messageMode); !text.isEmpty())
        ui::information(parent, kPurchaseGenerationTitle, text);
}

void ReportPurchaseTotals(QWidget* parent, const Status& totals)
{
    if (!totals)
        reportFailure(parent, kPurchaseTotalsTitle, totals.error());
}

} // namespace k7::core

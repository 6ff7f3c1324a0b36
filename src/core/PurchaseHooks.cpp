/*
 * Supplies the process-wide purchase hooks, whose defaults generate nothing and succeed, and
 * builds the message shown after a generation.
 */
#include "core/PurchaseHooks.h"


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
    // Nothing was created, and only mode 0 says so.
    if (result.created.isEmpty())
        return messageMode == 0 ? QStringLiteral("无媒介订单生成!") : QString();
    if (messageMode == 2)
        return {};
    return QStringLiteral("系统自动生成了媒介订单:") + result.created.join(QLatin1Char(',')) + QLatin1Char('.');
}

} // namespace k7::core

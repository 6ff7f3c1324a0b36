#pragma once
// The purchase orders of an advertising order as the order folders reach
// them: the purchase folder builds on those folders, so it cannot be linked
// from them; the application points these hooks at it at start-up.
#include "platform/database/Database.h"
#include "platform/session/UserContext.h"
#include "platform/store/Store.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace k7::core {

// What one generation made of an order's purchase orders.
struct PurchaseGeneration {
    QStringList created;  // new purchase numbers, in vendor then month order
    QStringList removed;  // stale purchase numbers taken away
};

struct PurchaseHooks {
    // Creates the order's missing purchase orders and removes its stale
    // ones (its own transaction, or the caller's when one is open).
    std::function<Result<PurchaseGeneration>(Database& db, const UserContext& user, const QString& orderId)> generate;
    // Recomputes the totals and dates of the order's purchase orders and
    // its media cost; creates and removes nothing.
    std::function<Status(Database& db, const UserContext& user, const QString& orderId)> updateTotals;
};

// Until the application sets them: a generation that makes nothing and
// totals that change nothing.
PurchaseHooks& purchaseHooks();

inline const QString kPurchaseGenerationTitle = QStringLiteral("媒介订单设置");
inline const QString kPurchaseTotalsTitle = QStringLiteral("系统错误");

// What follows a generation: messageMode 0 tells either way, 1 only when
// some were created, 2 nothing. Empty when nothing is to be shown.
QString purchaseGenerationMessage(const PurchaseGeneration& result, int messageMode);


} // namespace k7::core

#pragma once
// Purchase orders of an advertising order: one per vendor and month of its
// lines' spots. Generation creates the missing ones, brings the unlocked
// ones up to date and removes the stale ones of that order; the totals
// alone recompute without creating or removing.
#include "platform/database/Database.h"
#include "platform/session/UserContext.h"
#include "platform/store/Store.h"

#include <QStringList>

namespace k7::purchase {

struct GenerationResult {
    QStringList created;  // new purchase numbers, in vendor then month order
    QStringList removed;  // stale purchase numbers taken away
};

// Creates the order's missing purchase orders (numbered prefix + yymmdd of
// user.today + sequence), recomputes the totals of its unlocked ones,
// removes its stale ones (unlocked, no audited payable, no spots left for
// their vendor and month), sets Purchase_Flag when any was created and the
// order's Cost_Media. Other orders are never touched.
//
// Runs in one transaction of its own, or inside the caller's when `db` is
// already in one (the caller then commits or rolls back everything).
Result<GenerationResult> GeneratePurchaseOrders(Database& db, const UserContext& user, const QString& orderId);

// Recomputes the totals and dates of the order's unlocked purchase orders
// and the order's Cost_Media; creates and removes nothing. Transaction as above.
Status UpdatePurchaseTotals(Database& db, const UserContext& user, const QString& orderId);

// Spot_Flag of the order's system media type: 1 day-by-day spots (a
// purchase order spans its airing dates), else 0 (the lines' dates).
Result<int> OrderDateSource(Database& db, const QString& orderId);

inline const QString kGenerationTitle = QStringLiteral("媒介订单设置");

// What the callers show after a generation: 0 always, 1 only when some
// were created, 2 never. Empty when nothing is to be shown.
QString GenerationMessage(const GenerationResult& result, int messageMode);

} // namespace k7::purchase

#pragma once
// Purchase orders of an advertising order: one per vendor and month of its
// lines' spots. Generation creates the missing ones and removes the stale
// ones of that order, and never changes one that stays; the totals
// recompute every one of them without creating or removing.
#include "core/PurchaseHooks.h"
#include "platform/database/Database.h"
#include "platform/session/UserContext.h"
#include "platform/store/Store.h"

#include <QStringList>

namespace k7::purchase {

// New purchase numbers (vendor then month order) and the stale ones removed.
using GenerationResult = core::PurchaseGeneration;

// Creates the order's missing purchase orders (numbered prefix + yymmdd of
// user.today + sequence), removes its stale ones (unlocked, no audited
// payable, no spots left for their vendor and month) with their unaudited
// payables, and then sets Purchase_Flag (when any was created) and the
// order's Cost_Media. A purchase order that stays is not changed: its
// figures are UpdatePurchaseTotals' and the editor's. Other orders are
// never touched.
//
// Runs in one transaction of its own, or inside the caller's when `db` is
// already in one (the caller then commits or rolls back everything).
Result<GenerationResult> GeneratePurchaseOrders(Database& db, const UserContext& user, const QString& orderId);

// Recomputes, from the order's lines and spots, the figures of each of its
// purchase orders (locked ones too) that still has spots of its vendor and
// month: GRPs, spots, cost, Cost_Net = cost - its stored discount, and the
// dates (kept where the chosen date is empty); then the order's Cost_Media.
// A purchase order without spots keeps its figures; an order without any
// spot row is left as it is, Cost_Media included. Creates and removes
// nothing. Transaction as above.
Status UpdatePurchaseTotals(Database& db, const UserContext& user, const QString& orderId);
// The order's Cost_Media anew from its purchase orders' contract amounts,
// in the caller's transaction; one that cannot be read is refused, named.
Status UpdateMediaCost(Database& db, const QString& orderId);

// Spot_Flag of the order's system media type: 1 day-by-day spots (a
// purchase order spans its airing dates), else 0 (the lines' dates).
Result<int> OrderDateSource(Database& db, const QString& orderId);

inline const QString kGenerationTitle = core::kPurchaseGenerationTitle;

// What the callers show after a generation: 0 always, 1 only when some
// were created, 2 never. Empty when nothing is to be shown.
inline QString GenerationMessage(const GenerationResult& result, int messageMode)
{
    return core::purchaseGenerationMessage(result, messageMode);
}

// Points the order folders' purchase hooks (core::purchaseHooks) at the
// generation and the totals above.
void installPurchaseHooks();

} // namespace k7::purchase

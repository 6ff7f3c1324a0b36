#pragma once
// What the order list and the purchase folders both do with purchase orders
// and the airing look-ahead: kept here, below both, so neither reaches the other.
#include "platform/database/Database.h"
#include "platform/store/Store.h"

#include <QString>
#include <utility>

namespace k7::core {

// What deleting a purchase order says: the refusal while one of its
// instalments is audited, and the log row (%1 the purchase order, %2 the vendor).
struct PurchaseDeletionWords {
    QString audited;
    QString logEntry;
};

// A purchase order as a list shows it: its number, and the order and month
// it was listed with. The number is drawn again by the next purchase order
// made that day once this one is deleted, so the number alone may name
// another order's.
struct ListedPurchase {
    QString purchaseId, orderId, orderMonth;
};

// Deletes a purchase order with its instalments and writes the log row as
// `store`'s user, in one transaction. Refused while it is locked or has an
// audited instalment; Missing when it is gone (its number perhaps another
// order's now).
Status deletePurchaseOrder(const Store& store, const ListedPurchase& purchase, const QString& vendorName,
                           const PurchaseDeletionWords& words);

// Days ahead the starting and ending views look (sys_System); 0, 0 when unset.
std::pair<int, int> airingDays(Database& db);

} // namespace k7::core

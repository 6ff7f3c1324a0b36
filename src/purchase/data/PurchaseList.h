#pragma once
// The purchase order list's query pieces and its two writes (lock, delete).
#include "core/PurchaseOrders.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

namespace k7::purchase {

// The views of the list, by their option number.
enum class PurchaseView { Pending = 0, Handled = 1, All = 2, Mine = 3, FirstAiring = 4, LastAiring = 5, Recent = 6 };

// The list's select (without condition and order).
SqlFragment PurchaseListSelect();
// "Where 1=1" and the row scopes of `user`.
SqlFragment PurchaseScopeCondition(const UserContext& user);
// The view's own condition for `today` ("yyyymmdd").
SqlFragment PurchaseViewCondition(PurchaseView view, const QString& userId, const QString& today, int startDays,
                                  int endDays);

class PurchaseListStore : public Store {
public:
    using Store::Store;
    // Sets or clears the lock of a purchase order as the list shows it;
    // Changed when it is gone or its number names another order's.
    Status setLock(const core::ListedPurchase& purchase, bool lock) const;
    // Deletes a purchase order with its unaudited instalments and writes the
    // log row; refused while it is locked or has an audited instalment.
    Status remove(const core::ListedPurchase& purchase, const QString& vendorName) const;
};

} // namespace k7::purchase

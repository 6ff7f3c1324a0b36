/*
 * Deletes a listed purchase order in one transaction, after checking that it still exists and may
 * go, and reads the system's airing look-ahead days.
 */
#include "core/PurchaseOrders.h"
#include "platform/store/RecordTable.h"

namespace k7::core {

Status deletePurchaseOrder(const Store& store, const ListedPurchase& purchase, const QString& vendorName,
                           const PurchaseDeletionWords& words)
{
    Database& db = store.db();
    DbError e;
    Transaction t(db, &e);
    if (!t.started())
        return StoreError::database(e);
    const QString& id = purchase.purchaseId;
    // Number, order and month together, so that a reused number alone cannot match another order's
    // purchase.
    const QVariantList held{id, purchase.orderId, purchase.orderMonth};
    Recordset rs;
    if (!db.select(QStringLiteral("Select P.Lock_Status,(Select Count(*) From ad_Purchase_Payment Where "
                                  "Purchase_ID=P.Purchase_ID And Audit_Flag=1) As Audited From ad_Purchase P "
                                  "Where P.Purchase_ID=? And P.Order_ID=? And P.Order_Month=?"),
                   held, rs, &e))
        return StoreError::database(e);
    if (rs.empty())
        return StoreError::missing();
    // A lock state that cannot be read refuses the delete rather than being taken as unlocked.
    const Held<int> lock = rs.integer(0, QStringLiteral("Lock_Status"));
    if (lock.isUnread())
        return StoreError::refused(unreadStateRefusal(QStringLiteral("锁定状态")));
    if (*lock != 0)
        return StoreError::refused(QStringLiteral("媒介订单已锁定,不能删除!"));
    // Anything but a read count of zero refuses, including a count that could not be read.
    if (!(rs.integer(0, QStringLiteral("Audited")) == Held<int>(0)))  // a count
        return StoreError::refused(words.audited);
    // Instalments go before their purchase order, and both before the log row and the commit; each
    // early return skips the commit.
    if (!db.exec(QStringLiteral("Delete From ad_Purchase_Payment Where Purchase_ID=?"), {id}, &e))
        return StoreError::database(e);
    if (Status s = deleteHeld(db, {QStringLiteral("Delete From ad_Purchase Where Purchase_ID=? And Order_ID=? "
                                                  "And Order_Month=?"),
                                   held});
        !s)
        return s;
    if (Status l = store.writeLog(QStringLiteral("MediaOrder"), id, QStringLiteral("删除"),
                                  words.logEntry.arg(id, vendorName));
        !l)
        return l;
    if (!t.commit(&e))
        return StoreError::database(e);
    return ok();
}

std::pair<int, int> airingDays(Database& db)
{
    Recordset rs;
    if (!db.select(QStringLiteral("Select Start_Date,End_Date From sys_System"), {}, rs) || rs.empty())
        return {0, 0};
    // Settings: one that cannot be read is taken as not set.
    const Held<int> start = rs.integer(0, QStringLiteral("Start_Date")), end = rs.integer(0, QStringLiteral("End_Date"));
    // A failed select or a missing row gives 0, 0, and each unread field gives 0 on its own.
    return {start.isHeld() ? *start : 0, end.isHeld() ? *end : 0};
}

} // namespace k7::core

#include "core/PurchaseOrders.h"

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
    const QVariantList held{id, purchase.orderId, purchase.orderMonth};
    Recordset rs;
    if (!db.select(QStringLiteral("Select P.Lock_Status,(Select Count(*) From ad_Purchase_Payment Where "
                                  "Purchase_ID=P.Purchase_ID And Audit_Flag=1) As Audited From ad_Purchase P "
                                  "Where P.Purchase_ID=? And P.Order_ID=? And P.Order_Month=?"),
                   held, rs, &e))
        return StoreError::database(e);
    if (rs.empty())
        return StoreError::missing();
    if (rs.integer(0, QStringLiteral("Lock_Status")) != 0)
        return StoreError::refused(QStringLiteral("媒介订单已锁定,不能删除!"));
    if (rs.integer(0, QStringLiteral("Audited")) != 0)
        return StoreError::refused(words.audited);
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
    return {rs.integer(0, QStringLiteral("Start_Date")), rs.integer(0, QStringLiteral("End_Date"))};
}

} // namespace k7::core

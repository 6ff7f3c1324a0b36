/*
 * Builds the purchase order list's SQL in pieces and performs its two writes. The select joins
 * each purchase order to its order, client, product and vendor, with the company left-joined. The
 * scope condition opens with "Where 1=1", and the view conditions begin with " And ", so they need
 * that Where before them. PurchaseListStore locks or deletes a purchase order chosen from the
 * list.
 */
#include "purchase/data/PurchaseList.h"

#include "core/RowScopes.h"
#include "core/PurchaseOrders.h"

#include <QDate>

namespace k7::purchase {

SqlFragment PurchaseListSelect()
{
    // Inner joins drop a purchase order whose order, client, product or vendor row is missing;
    // only the client's company may be absent.
    return SqlFragment(QStringLiteral(
        "Select O.Media_Type,O.Order_Status,O.Order_Remark,C.Client_Name,R.Product_Name,C.Company_ID,"
        "P.Purchase_ID,P.Order_ID,P.Vendor_ID,P.Order_Month,P.Start_Date,P.End_Date,P.Cost_Net,P.Vendor_NO,"
        "P.Booking_Flag,P.Material_Status,P.Show_Status,P.Lock_Status,P.Remark,V.Vendor_Name,M.Company_Name "
        "From ad_Purchase P Inner Join ad_Order O ON P.Order_ID=O.Order_ID "
        "Inner Join crm_Client C ON O.Client_ID=C.Client_ID "
        "Inner Join m_Product R ON O.Product_ID=R.Product_ID "
        "Inner Join sms_Vendor V ON P.Vendor_ID=V.Vendor_ID "
        "Left Join m_Company M ON C.Company_ID=M.Company_ID"));
}

SqlFragment PurchaseScopeCondition(const UserContext& user)
{
    // "1=1" lets any number of scopes, including none, be appended the same way, each after " And
    // ".
    SqlFragment c(QStringLiteral("Where 1=1 "));
    for (const SqlFragment& s : {core::ClientScopeCondition(user, QStringLiteral("O.Client_ID")),
                                 core::VendorScopeCondition(user, QStringLiteral("P.Vendor_ID")),
                                 core::MediaTypeScopeCondition(user, QStringLiteral("O.Media_Type")),
                                 core::MarketScopeCondition(user, QStringLiteral("O.Market_ID"))}) {
        // An empty scope adds nothing, so that kind of row is not restricted for this user.
        if (!s.isEmpty())
            c += SqlFragment(QStringLiteral(" And ")) + s + QStringLiteral(" ");
    }
    return c;
}

SqlFragment PurchaseViewCondition(PurchaseView view, const QString& userId, const QString& today, int startDays,
                                  int endDays)
{
    // The air-date windows are counted in days from `today`, which must be "yyyyMMdd".
    const QDate day = QDate::fromString(today, QStringLiteral("yyyyMMdd"));
    const auto ymd = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); };
    switch (view) {
    case PurchaseView::Pending:
        return SqlFragment(QStringLiteral(" And Exists (Select * From ad_Order_User U Where U.Order_ID=O.Order_ID "
                                          "And U.Item=O.Order_Status And U.Audit_Flag=0 And U.User_ID=?) "
                                          "And O.Is_Active=1 And O.Cancel_Status=0 "),
                           {userId});
    case PurchaseView::Handled:
        return SqlFragment(QStringLiteral(" And Exists (Select * From ad_Order_User U Where U.Order_ID=O.Order_ID "
                                          "And U.Audit_Flag=1 And U.User_ID=?) "),
                           {userId});
    case PurchaseView::All:
        return {};
    case PurchaseView::Mine:
        return SqlFragment(QStringLiteral(" And V.Create_User=? "), {userId});
    case PurchaseView::FirstAiring:
        // Both ends are included: startDays 7 covers eight days, today included.
        return SqlFragment(QStringLiteral(" And P.Start_Date>=? And P.Start_Date<=? "),
                           {today, ymd(day.addDays(startDays))});
    case PurchaseView::LastAiring:
        return SqlFragment(QStringLiteral(" And P.End_Date>=? And P.End_Date<=? "), {today, ymd(day.addDays(endDays))});
    case PurchaseView::Recent:
        // Months from three before to three after today's month, compared as "yyyyMM" text: seven
        // months in all.
        return SqlFragment(QStringLiteral(" And P.Order_Month>=? And P.Order_Month<=? "),
                           {day.addMonths(-3).toString(QStringLiteral("yyyyMM")),
                            day.addMonths(3).toString(QStringLiteral("yyyyMM"))});
    }
    return {};
}

Status PurchaseListStore::setLock(const core::ListedPurchase& purchase, bool lock) const
{
    // Matching the order and month as well keeps a purchase number that was drawn again for
    // another order from being locked.
    return writeHeld({QStringLiteral("UPDATE ad_Purchase SET Lock_Status = ? WHERE Purchase_ID = ? AND Order_ID = ? "
                                     "AND Order_Month = ?"),
                      {lock ? 1 : 0, purchase.purchaseId, purchase.orderId, purchase.orderMonth}});
}

Status PurchaseListStore::remove(const core::ListedPurchase& purchase, const QString& vendorName) const
{
    // Only the two message texts are given here: the refusal for an audited payment and the log
    // line's template.
    return core::deletePurchaseOrder(*this, purchase, vendorName,
                                     {QStringLiteral("付款信息入帐已审核,不能删除!"),
                                      QStringLiteral("媒介订单[%1] 供应商名称[%2]")});
}

} // namespace k7::purchase

/*
 * Builds the order list's SQL from bound fragments. orderScope gives the user's client, media-type
 * and market scope, and orderListCondition turns that scope into the list's Where clause.
 * orderListSelect adds each order's pending-row columns for the user, and orderViewCondition
 * narrows the list to one view. orderListQuery joins them in the order select, condition, view and
 * sort, so every view and filter piece must start with " And " to follow the Where. User ids and
 * dates go in as ? parameters and never into the query text.
 */
#include "orderlist/data/OrderListQuery.h"

#include "core/RowScopes.h"

#include <QDate>
#include <QSet>

namespace k7::orderlist {

SqlFragment orderScope(const UserContext& user)
{
    // The unary plus keeps SQLite from driving the list by the client index:
    // read in the order of the order number, the first rows come without a sort.
    SqlFragment s = core::ClientScopeCondition(user, QStringLiteral("+O.Client_ID"));
    s = s.andWith(core::MediaTypeScopeCondition(user, QStringLiteral("O.Media_Type")));
    return s.andWith(core::MarketScopeCondition(user, QStringLiteral("O.Market_ID")));
}

SqlFragment orderListCondition(const SqlFragment& scope)
{
    // An empty scope still yields a Where clause, so the " And …" view and filter conditions
    // appended after it stay valid SQL.
    if (scope.isEmpty())
        return SqlFragment(QStringLiteral(" Where 1=1 "));
    return QStringLiteral(" Where ") + scope + QStringLiteral(" ");
}

SqlFragment orderListSelect(const QString& userId)
{
    // The one bound value is userId for the Audit_User subselect. Audit_User is NULL when the user
    // has no pending row (Audit_Flag=0) at the order's current step, while Audit_Count counts
    // everyone's pending rows there.
    return SqlFragment(
        QStringLiteral(
            "Select O.*,O.Order_Status As Status,C.Client_Name,P.Product_Name,"
            "(Select User_ID From ad_Order_User Where Order_ID=O.Order_ID And Item=O.Order_Status And Audit_Flag=0 "
            "And User_ID=?) As Audit_User,"
            "(Select Count(*) From ad_Order_User Where Order_ID=O.Order_ID And Item=O.Order_Status And Audit_Flag=0) "
            "As Audit_Count "
            "From ad_Order O Inner Join crm_Client C ON O.Client_ID=C.Client_ID "
            "Inner Join m_Product P ON O.Product_ID=P.Product_ID "),
        {userId});
}

SqlFragment notListed(const QString& column, const QStringList& ids)
{
    // With no ids nothing is appended, so no empty IN list is ever written.
    if (ids.isEmpty())
        return {};
    QStringList marks;
    QVariantList values;
    // Each id adds one mark and one value; ids {"a","b"} on column U.User_ID give "And U.User_ID
    // Not IN (?,?) " bound to a and b.
    for (const QString& id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    return SqlFragment(QStringLiteral("And ") + column + QStringLiteral(" Not IN (") + marks.join(QLatin1Char(',')) +
                           QStringLiteral(") "),
                       values);
}

QString addDays(const QString& today, int days)
{
    const QDate d = QDate::fromString(today, QStringLiteral("yyyyMMdd"));
    // QDate handles month and year ends, so the 31st plus 3 days lands on the 3rd of the next
    // month. An unparsable `today` comes back unchanged, which leaves a one-day range.
    return d.isValid() ? d.addDays(days).toString(QStringLiteral("yyyyMMdd")) : today;
}

SqlFragment orderViewCondition(OrderView view, const QString& userId, const QString& today, int startDays,
                               int endDays)
{
    switch (view) {
    // These are the rows whose Audit_User is set: the user has an open row at the order's current
    // step, and the order is active and not cancelled.
    case OrderView::Pending:
        return SqlFragment(QStringLiteral(" And Exists (Select * From ad_Order_User Where Order_ID=O.Order_ID "
                                          "And Item=O.Order_Status And Audit_Flag=0 And User_ID=?) "
                                          " And O.Is_Active=1 And O.Cancel_Status=0 "),
                           {userId});
    case OrderView::Handled:
        // Any row the user has audited counts, at any step and whatever the order's state.
        return SqlFragment(QStringLiteral(" And Exists (Select * From ad_Order_User Where Order_ID=O.Order_ID "
                                          "And Audit_Flag=1 And User_ID=?) "),
                           {userId});
    case OrderView::All:
        return {};
    case OrderView::Mine:
        return SqlFragment(QStringLiteral(" And O.AE=? "), {userId});
    case OrderView::Starting:
        // Inclusive range from today to today+N. The yyyymmdd text is fixed width, so string
        // comparison orders it like dates.
        return SqlFragment(QStringLiteral(" And O.Start_Date>=? And O.Start_Date<=? "),
                           {today, addDays(today, startDays)});
    case OrderView::Ending:
        return SqlFragment(QStringLiteral(" And O.End_Date>=? And O.End_Date<=? "), {today, addDays(today, endDays)});
    }
    // Reached only by a value outside the enum, which adds no condition, as All does.
    return {};
}

QString orderSortExpression(const QString& columnKey)
{
    // Keys are matched in lower case, but an own column goes out as the key was given, with the O.
    // alias.
    const QString k = columnKey.toLower();
    if (k == QLatin1String("product_name"))
        return QStringLiteral("P.Product_Name");
    if (k == QLatin1String("client_name"))
        return QStringLiteral("C.Client_Name");
    if (k == QLatin1String("status"))
        return QStringLiteral("O.Order_Status");
    // Columns of the order itself, by their own names.
    static const QSet<QString> own = {
        QStringLiteral("group_id"),      QStringLiteral("lock_status"),    QStringLiteral("is_active"),
        QStringLiteral("cancel_status"), QStringLiteral("next_item"),      QStringLiteral("order_id"),
        QStringLiteral("media_type"),    QStringLiteral("contract_type"),  QStringLiteral("market_id"),
        QStringLiteral("start_date"),    QStringLiteral("end_date"),       QStringLiteral("ae"),
        QStringLiteral("order_status"),  QStringLiteral("user_name"),      QStringLiteral("cost_net"),
        QStringLiteral("cost_media"),    QStringLiteral("contract_date1"), QStringLiteral("contract_date2"),
        QStringLiteral("create_date"),   QStringLiteral("remark"),         QStringLiteral("order_remark")};
    // Only keys in this set reach the query text. Any other key returns empty, and the caller
    // keeps the list's order.
    if (own.contains(k))
        return QStringLiteral("O.") + columnKey;
    return {};
}

SqlFragment orderListQuery(const QString& userId, const SqlFragment& condition, const SqlFragment& view,
                           const QString& sortExpression, bool descending)
{
    SqlFragment q = orderListSelect(userId);
    q += condition;
    q += view;
    // An empty expression sorts by order number, which then needs no tie-breaker.
    const QString order = sortExpression.isEmpty() ? QStringLiteral("O.Order_ID") : sortExpression;
    q += QStringLiteral(" Order By ") + order + (descending ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    // Equal sort values keep a fixed order across reloads.
    if (order != QLatin1String("O.Order_ID"))
        q += QStringLiteral(",O.Order_ID");
    return q;
}

} // namespace k7::orderlist

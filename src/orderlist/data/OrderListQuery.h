#pragma once
#include "platform/database/SqlFragment.h"
#include "platform/session/UserContext.h"

#include <QString>
#include <QStringList>

namespace k7::orderlist {

// The six views of the order list.
enum class OrderView { Pending = 0, Handled = 1, All = 2, Mine = 3, Starting = 4, Ending = 5 };

// The client, media-type and market scopes of `user` on the order alias O;
// empty for a user who sees every order.
SqlFragment orderScope(const UserContext& user);

// " Where <scope> " (or " Where 1=1 "): the list's own condition, which every
// filter starts from again.
SqlFragment orderListCondition(const SqlFragment& scope);

// The list's select (orders with client and product names, the user's pending
// row at the current step and the number of pending rows), up to its condition.
SqlFragment orderListSelect(const QString& userId);

// The view's condition, starting with " And ". `today` is yyyymmdd; the
// look-ahead days apply to views 4 and 5.
SqlFragment orderViewCondition(OrderView view, const QString& userId, const QString& today, int startDays,
                               int endDays);

// The ORDER BY expression of a list column key; empty for a column that is
// not a stored column (the mark column, the row-header column, the hidden
// pending cells): the list keeps its order then.
QString orderSortExpression(const QString& columnKey);

// The whole query: select + condition + view + " Order By " expression + direction.
SqlFragment orderListQuery(const QString& userId, const SqlFragment& condition, const SqlFragment& view,
                           const QString& sortExpression, bool descending);

// "And <column> Not IN (?,…) " over `ids`, bound; nothing when `ids` is
// empty. Pick lists leave out the rows already listed with it.
SqlFragment notListed(const QString& column, const QStringList& ids);

// yyyymmdd `days` after `today` (yyyymmdd).
QString addDays(const QString& today, int days);

} // namespace k7::orderlist

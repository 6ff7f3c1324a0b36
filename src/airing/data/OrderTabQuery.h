#pragma once
// The order list tab "广告订单" that the resource audit, the monitoring and
// the conflict view share: its select, its order, the scope every one of
// them starts from and the field table of its filter dialog.
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/session/UserContext.h"

#include <QString>

namespace k7::airing {

// The select of the tab up to its condition: the order with its client,
// product, market and the title of its workflow step (aliases O, C, P, K, F).
SqlFragment orderTabSelect();

// The fixed order of the tab, ascending.
QString orderTabOrderBy();

// Active, not cancelled orders that `user` may see: client, market and media
// type scopes on the order, media and slot scopes on some line of it. Starts
// with "O.Is_Active=1"; join further conditions with " And ".
SqlFragment orderTabScope(const UserContext& user);

// The eight fields of the tab's filter dialog over the aliases O and C.
core::FilterFieldTable orderTabFilterFields();

// select + condition + " Order By O.Order_ID"; `condition` starts with "Where ".
SqlFragment orderTabQuery(const SqlFragment& condition);

} // namespace k7::airing

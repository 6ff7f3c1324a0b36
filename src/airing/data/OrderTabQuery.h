#pragma once
// The order list tab "广告订单" that the resource audit, the monitoring and
// the conflict view share: its select, its order, the scope every one of
// them starts from and the field table of its filter dialog.
#include "core/FilterFields.h"
#include "media/data/ColumnSettings.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"
#include "platform/session/UserContext.h"

#include <QString>
#include <vector>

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

// Active orders of the clients `user` may see, no other scope: what
// monitoring and the conflict view start from. Starts with "O.Is_Active=1".
SqlFragment orderTabClientScope(const UserContext& user);

// The eight fields of the tab's filter dialog over the aliases O and C.
core::FilterFieldTable orderTabFilterFields();

// select + condition + " Order By O.Order_ID"; `condition` starts with "Where ".
SqlFragment orderTabQuery(const SqlFragment& condition);

// The column settings of a detail grid (`grid`, the Item of the settings)
// for the system type of `mediaType`, a user's media type; none for an
// unknown type.
Result<std::vector<media::ColumnSetting>> orderTabDetailSettings(Database& db, const QString& mediaType,
                                                                 media::ResourceGrid grid);

// A time of day "hhmm" as the details show it: hours without a leading
// zero ("0930" is "9:30"); a value that is not four digits stays as it is.
QString orderTabClock(const QString& hhmm);

} // namespace k7::airing

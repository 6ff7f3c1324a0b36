#pragma once
// As many more spot rows as an order may hold, made by the server: what the
// lists of single spots must refuse unread.
#include "airing/data/Airing.h"
#include "orders/data/OrderRules.h"
#include "platform/database/Database.h"

namespace k7::test {

// orders::kMaxOrderSpots more rows of `item` on `date`, placed (Pos 1), IDs from 1000 on.
inline bool addOrderLimitOfSpots(Database& db, qint64 item, const QString& date)
{
    return db.exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, Pos) "
                   "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "SELECT CAST(? AS INTEGER), CAST(? AS VARCHAR(8)), i, 1, 1 FROM n",
                   {qint64(999 + orders::kMaxOrderSpots), item, date});
}

} // namespace k7::test

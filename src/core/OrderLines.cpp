/*
 * Draws new order line numbers from ad_Order_Detail.Item while keeping them above every Item that
 * ad_Order_Spot still holds.
 */
#include "core/OrderLines.h"

namespace k7::core {

std::optional<qint64> nextOrderLineItem(KeyAllocator& keys, DbError* error, qint64 count)
{
    return keys.nextKeyAbove(QStringLiteral("ad_Order_Detail"), QStringLiteral("Item"),
                             {{QStringLiteral("ad_Order_Spot"), QStringLiteral("Item")}}, error, count);
}

} // namespace k7::core

#include "core/OrderLines.h"

namespace k7::core {

std::optional<qint64> nextOrderLineItem(KeyAllocator& keys, DbError* error)
{
    return keys.nextKeyAbove(QStringLiteral("ad_Order_Detail"), QStringLiteral("Item"),
                             {{QStringLiteral("ad_Order_Spot"), QStringLiteral("Item")}}, error);
}

} // namespace k7::core

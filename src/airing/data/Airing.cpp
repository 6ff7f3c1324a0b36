#include "airing/data/Airing.h"

namespace k7::airing {

QString dayText(const QString& yyyymmdd)
{
    if (yyyymmdd.size() != 8)
        return yyyymmdd;
    return yyyymmdd.left(4) + QLatin1Char('-') + yyyymmdd.mid(4, 2) + QLatin1Char('-') + yyyymmdd.right(2);
}

} // namespace k7::airing

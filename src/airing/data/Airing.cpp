#include "airing/data/Airing.h"

namespace k7::airing {

QString clockText(const QString& hhmm)
{
    const QString t = hhmm.trimmed();
    if (t.isEmpty())
        return QString();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0)
        return t;
    return QStringLiteral("%1:%2").arg(n / 100, 2, 10, QLatin1Char('0')).arg(n % 100, 2, 10, QLatin1Char('0'));
}

QString dayText(const QString& yyyymmdd)
{
    if (yyyymmdd.size() != 8)
        return yyyymmdd;
    return yyyymmdd.left(4) + QLatin1Char('-') + yyyymmdd.mid(4, 2) + QLatin1Char('-') + yyyymmdd.right(2);
}

} // namespace k7::airing

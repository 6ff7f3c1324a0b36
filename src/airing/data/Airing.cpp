/*
 * Caps spot lists at the order spot limit by counting them before any read, and words the refusal.
 * Also ties a spot row to its order in SQL, and formats hhmm times and yyyymmdd days for display.
 */
#include "airing/data/Airing.h"
#include "orders/data/OrderRules.h"
#include "platform/money/Money.h"

namespace k7::airing {

Status boundSpotList(Database& db, const QString& from, const QVariantList& params, const QString& list)
{
    DbError e;
    // A database error is returned before the limit is checked. A count of exactly kMaxOrderSpots
    // still passes.
    const qint64 n = db.scalar(QStringLiteral("SELECT COUNT(*) ") + from, params, &e).toLongLong();
    if (e.isSet())
        return StoreError::database(e);
    if (n > orders::kMaxOrderSpots)
        return StoreError::refused(spotListRefusal(list, n));
    return ok();
}

QString spotListRefusal(const QString& list, qint64 spots)
{
    return QStringLiteral("%1共%2条,不能多于%3条!")
        .arg(list, fmt::grouped(spots), fmt::grouped(orders::kMaxOrderSpots));
}

SqlFragment spotOfOrder(qint64 item, const QString& showDate, qint64 id, const QString& orderId)
{
    return SqlFragment(QStringLiteral("Item=? AND Show_Date=? AND ID=? "
                                      "AND Item IN (SELECT Item FROM ad_Order_Detail WHERE Order_ID=?)"),
                       {item, showDate, id, orderId});
}

QString clockText(const QString& hhmm)
{
    const QString t = hhmm.trimmed();
    if (t.isEmpty())
        return QString();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0)
        return t;
    // "930" gives 9 and 30, so "09:30". Text that is not a number, or a negative one, comes back
    // trimmed but otherwise unchanged.
    return QStringLiteral("%1:%2").arg(n / 100, 2, 10, QLatin1Char('0')).arg(n % 100, 2, 10, QLatin1Char('0'));
}

QString dayText(const QString& yyyymmdd)
{
    if (yyyymmdd.size() != 8)
        return yyyymmdd;
    // Only the length is checked: "abcdefgh" becomes "abcd-ef-gh".
    return yyyymmdd.left(4) + QLatin1Char('-') + yyyymmdd.mid(4, 2) + QLatin1Char('-') + yyyymmdd.right(2);
}

} // namespace k7::airing

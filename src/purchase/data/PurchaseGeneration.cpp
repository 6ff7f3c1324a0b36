#include "purchase/data/PurchaseGeneration.h"

#include "platform/database/KeyAllocator.h"
#include "purchase/data/PurchaseFigures.h"

#include <QSet>
#include <map>
#include <optional>
#include <utility>

namespace k7::purchase {

namespace {

using GroupKey = std::pair<qint64, QString>;  // vendor, month "yyyymm"

struct Existing {
    QString id;
    qint64 vendor = 0;
    QString month;
    bool locked = false;
};

// The order's spots per line and month, added up into vendor and month groups.
Result<std::map<GroupKey, PurchaseFigures>> readGroups(Database& db, const QString& orderId)
{
    // Read whole: inside a transaction a cursor would not see its own writes.
    Recordset lines, spots;
    DbError e;
    if (!db.select(QStringLiteral("SELECT Item, Vendor_ID, Start_Date, End_Date, GRPs, Price_Net_Media, "
                                  "Production_Media, Package_ID, Package_Item FROM ad_Order_Detail "
                                  "WHERE Order_ID = ? AND Vendor_ID > 0"),
                   {orderId}, lines, &e)
        || !db.select(QStringLiteral("SELECT S.Item, SUBSTR(S.Show_Date, 1, 6), SUM(S.Spot), COUNT(*), "
                                     "MIN(S.Show_Date), MAX(S.Show_Date) FROM ad_Order_Spot S "
                                     "WHERE S.Item IN (SELECT D.Item FROM ad_Order_Detail D "
                                     "WHERE D.Order_ID = ? AND D.Vendor_ID > 0) "
                                     "GROUP BY S.Item, SUBSTR(S.Show_Date, 1, 6)"),
                      {orderId}, spots, &e))
        return StoreError::database(e);
    struct Line {
        qint64 vendor;
        LineSpots spots;
    };
    std::map<qint64, Line> byItem;
    for (int i = 0; i < lines.size(); ++i) {
        LineSpots l;
        l.lineStart = lines.text(i, 2);
        l.lineEnd = lines.text(i, 3);
        l.grps = Money::fromVariant(lines.value(i, 4));
        l.priceNetMedia = Money::fromVariant(lines.value(i, 5));
        l.productionMedia = Money::fromVariant(lines.value(i, 6));
        l.packageHeader = !lines.text(i, 7).isEmpty() && lines.value(i, 8).toLongLong() == 0;
        byItem[lines.value(i, 0).toLongLong()] = {lines.value(i, 1).toLongLong(), l};
    }
    std::map<GroupKey, PurchaseFigures> groups;
    for (int i = 0; i < spots.size(); ++i) {
        const auto it = byItem.find(spots.value(i, 0).toLongLong());
        if (it == byItem.end())
            continue;
        LineSpots l = it->second.spots;
        l.spots = spots.value(i, 2).toLongLong();
        l.spotRows = spots.value(i, 3).toLongLong();
        l.firstShow = spots.text(i, 4);
        l.lastShow = spots.text(i, 5);
        groups[{it->second.vendor, spots.text(i, 1)}].addLine(l);
    }
    return groups;
}

Result<GenerationResult> run(Database& db, const UserContext& user, const QString& orderId, bool create)
{
    DbError e;
    KeyAllocator keys(db);
    QString prefix;
    std::optional<QString> firstNumber;
    if (create) {
        prefix = db.scalar(QStringLiteral("SELECT Start_Code FROM sys_StartCode WHERE Program_ID = ?"),
                           {QStringLiteral("Purchase")}, &e).toString().trimmed();
        if (e.isSet())
            return StoreError::database(e);
        if (prefix.isEmpty())
            prefix = QStringLiteral("ME");
        // Drawing the first number takes the numbering lock before anything is
        // read, so two generations of one order cannot both see a month missing.
        firstNumber = keys.dailyNumber(QStringLiteral("ad_Purchase"), QStringLiteral("Purchase_ID"), prefix,
                                       user.today, &e);
        if (!firstNumber)
            return StoreError::database(e);
    }

    const Result<int> dateSource = OrderDateSource(db, orderId);
    if (!dateSource)
        return dateSource.error();
    auto groups = readGroups(db, orderId);
    if (!groups)
        return groups.error();

    Recordset rs;
    if (!db.select(QStringLiteral("SELECT Purchase_ID, Vendor_ID, Order_Month, Lock_Status FROM ad_Purchase "
                                  "WHERE Order_ID = ? ORDER BY Purchase_ID"),
                   {orderId}, rs, &e))
        return StoreError::database(e);
    std::map<GroupKey, Existing> existing;
    std::vector<Existing> all;
    for (int i = 0; i < rs.size(); ++i) {
        Existing x{rs.text(i, 0), rs.value(i, 1).toLongLong(), rs.text(i, 2), rs.integer(i, "Lock_Status") != 0};
        all.push_back(x);
        existing.emplace(GroupKey{x.vendor, x.month}, x);
    }

    GenerationResult out;
    bool touched = false;
    const int source = *dateSource;
    for (const auto& [key, fig] : *groups) {
        const auto found = existing.find(key);
        if (found == existing.end()) {
            if (!create)
                continue;
            std::optional<QString> number = std::move(firstNumber);
            firstNumber.reset();
            if (!number)
                number = keys.dailyNumber(QStringLiteral("ad_Purchase"), QStringLiteral("Purchase_ID"), prefix,
                                          user.today, &e);
            if (!number)
                return StoreError::database(e);
            if (!db.exec(QStringLiteral("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, "
                                        "Start_Date, End_Date, GRPs, Cost, Cost_Net, Spots) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {*number, orderId, key.first, key.second, fig.startDate(source), fig.endDate(source),
                          fig.grps.toVariant(), fig.cost.toVariant(), fig.cost.toVariant(), fig.spots},
                         &e))
                return StoreError::database(e);
            out.created << *number;
            touched = true;
            continue;
        }
        if (found->second.locked)
            continue;  // a locked purchase order keeps the figures it was locked with
        const QString start = fig.startDate(source), end = fig.endDate(source);
        if (!db.exec(QStringLiteral("UPDATE ad_Purchase SET GRPs = ?, Spots = ?, Cost = ?, Cost_Net = ? - Discount, "
                                    "Start_Date = CASE WHEN ? = '' THEN Start_Date ELSE ? END, "
                                    "End_Date = CASE WHEN ? = '' THEN End_Date ELSE ? END "
                                    "WHERE Purchase_ID = ? AND Lock_Status = 0"),
                     {fig.grps.toVariant(), fig.spots, fig.cost.toVariant(), fig.cost.toVariant(), start, start, end,
                      end, found->second.id},
                     &e))
            return StoreError::database(e);
        touched = true;
    }

    if (create) {
        // Stale: no spots left for its vendor and month, unlocked, nothing audited.
        for (const Existing& x : all) {
            if (x.locked || groups->count({x.vendor, x.month}))
                continue;
            const QVariant audited = db.scalar(
                QStringLiteral("SELECT COUNT(*) FROM ad_Purchase_Payment WHERE Purchase_ID = ? AND Audit_Flag = 1"),
                {x.id}, &e);
            if (e.isSet())
                return StoreError::database(e);
            if (audited.toLongLong() > 0)
                continue;
            int n = 0;
            if (!db.exec(QStringLiteral("DELETE FROM ad_Purchase WHERE Purchase_ID = ? AND Lock_Status = 0"), {x.id},
                         &e, &n)
                || !db.exec(QStringLiteral("DELETE FROM ad_Purchase_Payment WHERE Purchase_ID = ? AND Audit_Flag = 0"),
                            {x.id}, &e))
                return StoreError::database(e);
            if (n > 0)
                out.removed << x.id;
            touched = true;
        }
    }

    if (touched
        && !db.exec(QStringLiteral("UPDATE ad_Order SET Purchase_Flag = CASE WHEN ? = 1 THEN 1 ELSE Purchase_Flag END, "
                                   "Cost_Media = COALESCE((SELECT SUM(P.Cost_Net) FROM ad_Purchase P "
                                   "WHERE P.Order_ID = ?), 0) WHERE Order_ID = ?"),
                    {out.created.isEmpty() ? 0 : 1, orderId, orderId}, &e))
        return StoreError::database(e);
    return out;
}

Result<GenerationResult> inTransaction(Database& db, const UserContext& user, const QString& orderId, bool create)
{
    if (db.inTransaction())
        return run(db, user, orderId, create);
    DbError e;
    Transaction tx(db, &e);
    if (!tx.started())
        return StoreError::database(e);
    auto result = run(db, user, orderId, create);
    if (!result)
        return result;
    if (!tx.commit(&e))
        return StoreError::database(e);
    return result;
}

} // namespace

Result<int> OrderDateSource(Database& db, const QString& orderId)
{
    DbError e;
    const QVariant v = db.scalar(
        QStringLiteral("SELECT C.Spot_Flag FROM ad_Order O "
                       "INNER JOIN re_Media_Type T ON T.Media_Type = O.Media_Type "
                       "INNER JOIN sys_MediaType_Control C ON C.Media_Type_SYS = T.Media_Type_SYS "
                       "WHERE O.Order_ID = ?"),
        {orderId}, &e);
    if (e.isSet())
        return StoreError::database(e);
    return v.isValid() && v.toInt() == 1 ? 1 : 0;
}

Result<GenerationResult> GeneratePurchaseOrders(Database& db, const UserContext& user, const QString& orderId)
{
    return inTransaction(db, user, orderId, true);
}

Status UpdatePurchaseTotals(Database& db, const UserContext& user, const QString& orderId)
{
    auto r = inTransaction(db, user, orderId, false);
    if (!r)
        return r.error();
    return ok();
}

QString GenerationMessage(const GenerationResult& result, int messageMode)
{
    if (result.created.isEmpty())
        return messageMode == 0 ? QStringLiteral("无媒介订单生成!") : QString();
    if (messageMode == 2)
        return {};
    return QStringLiteral("系统自动生成了媒介订单:") + result.created.join(QLatin1Char(',')) + QLatin1Char('.');
}

} // namespace k7::purchase

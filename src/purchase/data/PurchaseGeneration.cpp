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
    const QString sql = QStringLiteral(
        "SELECT D.Vendor_ID, D.Start_Date, D.End_Date, D.GRPs, D.Price_Net_Media, D.Production_Media, "
        "D.Package_ID, D.Package_Item, SUBSTR(S.Show_Date, 1, 6) AS Show_Month, SUM(S.Spot) AS Spot_Sum, "
        "COUNT(*) AS Spot_Rows, MIN(S.Show_Date) AS First_Show, MAX(S.Show_Date) AS Last_Show "
        "FROM ad_Order_Detail D INNER JOIN ad_Order_Spot S ON S.Item = D.Item "
        "WHERE D.Order_ID = ? AND D.Vendor_ID > 0 "
        "GROUP BY D.Item, D.Vendor_ID, D.Start_Date, D.End_Date, D.GRPs, D.Price_Net_Media, D.Production_Media, "
        "D.Package_ID, D.Package_Item, SUBSTR(S.Show_Date, 1, 6)");
    // Read whole: inside a transaction a cursor would not see its own writes.
    Recordset rs;
    DbError e;
    if (!db.select(sql, {orderId}, rs, &e))
        return StoreError::database(e);
    std::map<GroupKey, PurchaseFigures> groups;
    for (int i = 0; i < rs.size(); ++i) {
        LineSpots line;
        line.lineStart = rs.text(i, 1);
        line.lineEnd = rs.text(i, 2);
        line.grps = Money::fromVariant(rs.value(i, 3));
        line.priceNetMedia = Money::fromVariant(rs.value(i, 4));
        line.productionMedia = Money::fromVariant(rs.value(i, 5));
        line.packageHeader = !rs.text(i, 6).isEmpty() && rs.value(i, 7).toLongLong() == 0;
        line.spots = rs.value(i, 9).toLongLong();
        line.spotRows = rs.value(i, 10).toLongLong();
        line.firstShow = rs.text(i, 11);
        line.lastShow = rs.text(i, 12);
        groups[{rs.value(i, 0).toLongLong(), rs.text(i, 8)}].addLine(line);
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

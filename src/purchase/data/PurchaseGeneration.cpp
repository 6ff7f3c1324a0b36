#include "purchase/data/PurchaseGeneration.h"

#include "platform/database/KeyAllocator.h"
#include "platform/store/RecordTable.h"
#include "purchase/data/PurchaseFigures.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <set>
#include <optional>
#include <utility>

namespace k7::purchase {

namespace {

using GroupKey = std::pair<qint64, QString>;  // vendor, month "yyyymm"

struct Existing {
    QString id;
    qint64 vendor = 0;
    QString month;
    Held<int> lock;
};

// The order's spots per line and month, added up into vendor and month
// groups; lines without a vendor make groups of vendor 0.
Result<std::map<GroupKey, PurchaseFigures>> readGroups(Database& db, const QString& orderId)
{
    // Read whole: inside a transaction a cursor would not see its own writes.
    Recordset lines, spots;
    DbError e;
    if (!db.select(QStringLiteral("SELECT Item, Vendor_ID, Start_Date, End_Date, GRPs, Price_Net_Media, "
                                  "Production_Media, Package_ID, Package_Item FROM ad_Order_Detail "
                                  "WHERE Order_ID = ?"),
                   {orderId}, lines, &e)
        || !db.select(QStringLiteral("SELECT S.Item, SUBSTR(S.Show_Date, 1, 6), SUM(S.Spot), COUNT(*), "
                                     "MIN(S.Show_Date), MAX(S.Show_Date) FROM ad_Order_Spot S "
                                     "WHERE S.Item IN (SELECT D.Item FROM ad_Order_Detail D WHERE D.Order_ID = ?) "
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
        byItem[lines.value(i, 0).toLongLong()] = {std::max<qint64>(lines.value(i, 1).toLongLong(), 0), l};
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
    // A purchase order's amount that cannot be held is refused, never written;
    // so are spots beyond their column (INTEGER), summed in 64 bits on either
    // engine, which PostgreSQL would refuse as a failure and SQLite keep whole.
    for (const auto& [key, fig] : groups) {
        for (const auto& [value, field] : {std::pair{fig.cost, QStringLiteral("订单总金额")},
                                           std::pair{fig.grps, QStringLiteral("总收视点")}})
            if (!value.fits())
                return StoreError::refused(QStringLiteral("%1超出了可以保存的范围!").arg(field));
        if (const QString why = refusalOf(Integer(), QVariant(fig.spots), QStringLiteral("播出次数")); !why.isEmpty())
            return StoreError::refused(why, QStringLiteral("Spots"));
    }
    return groups;
}

// Cost_Media: what the order's purchase orders now come to. A contract
// amount that cannot be read is never summed as a number (SQLite takes
// 'abc' for 0, PostgreSQL makes NaN of it): the sum is refused, naming it.
// No store writes one; only a hand or an older version leaves one there.
Status writeMediaCost(Database& db, const QString& orderId, bool created)
{
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("SELECT Cost_Net FROM ad_Purchase WHERE Order_ID = ?"), {orderId}, rs, &e))
        return StoreError::database(e);
    for (int i = 0; i < rs.size(); ++i)
        if (Money::fromVariant(rs.value(i, 0)).isUnread())
            return StoreError::refused(unreadRefusal(QStringLiteral("合同金额")), QStringLiteral("Cost_Net"));
    if (!db.exec(QStringLiteral("UPDATE ad_Order SET Purchase_Flag = CASE WHEN ? = 1 THEN 1 ELSE Purchase_Flag END, "
                                "Cost_Media = COALESCE((SELECT SUM(P.Cost_Net) FROM ad_Purchase P "
                                "WHERE P.Order_ID = ?), 0) WHERE Order_ID = ?"),
                 {created ? 1 : 0, orderId, orderId}, &e))
        return StoreError::database(e);
    return ok();
}

Result<GenerationResult> generate(Database& db, const UserContext& user, const QString& orderId)
{
    DbError e;
    KeyAllocator keys(db);
    const QString prefix = [&] {
        const QString code = db.scalar(QStringLiteral("SELECT Start_Code FROM sys_StartCode WHERE Program_ID = ?"),
                                       {QStringLiteral("Purchase")}, &e).toString().trimmed();
        return code.isEmpty() ? QStringLiteral("ME") : code;
    }();
    if (e.isSet())
        return StoreError::database(e);
    // The numbering lock is taken before anything is read, so two
    // generations of one order cannot both see a month missing. Numbers are
    // drawn only for the purchase orders made: a number given is never
    // given again.
    if (!keys.lockTable(QStringLiteral("ad_Purchase"), &e))
        return StoreError::database(e);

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
    std::set<GroupKey> existing;
    std::vector<Existing> all;
    for (int i = 0; i < rs.size(); ++i) {
        Existing x{rs.text(i, 0), rs.value(i, 1).toLongLong(), rs.text(i, 2), rs.integer(i, "Lock_Status")};
        all.push_back(x);
        existing.insert(GroupKey{x.vendor, x.month});
    }

    GenerationResult out;
    const int source = *dateSource;
    for (const auto& [key, fig] : *groups) {
        if (key.first <= 0 || existing.count(key))
            continue;  // no vendor yet, or bought already: that one keeps its figures
        const std::optional<QString> number =
            keys.dailyNumber(QStringLiteral("ad_Purchase"), QStringLiteral("Purchase_ID"), prefix, user.today, &e);
        if (!number)
            return StoreError::database(e);
        if (!db.exec(QStringLiteral("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, "
                                    "Start_Date, End_Date, GRPs, Cost, Cost_Net, Spots) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {*number, orderId, key.first, key.second, fig.startDate(source), fig.endDate(source),
                      fig.grps.toPlain(4), fig.cost.toPlain(2), fig.cost.toPlain(2), fig.spots},
                     &e))
            return StoreError::database(e);
        out.created << *number;
    }

    // Stale: no spots left for its vendor and month, unlocked, nothing audited.
    for (const Existing& x : all) {
        if (groups->count({x.vendor, x.month}))
            continue;
        // A lock that cannot be read is neither kept nor removed on a guess.
        if (x.lock.isUnread())
            return StoreError::refused(unreadStateRefusal(QStringLiteral("锁定状态")), QStringLiteral("Lock_Status"));
        if (*x.lock != 0)
            continue;
        const QVariant audited = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM ad_Purchase_Payment WHERE Purchase_ID = ? AND Audit_Flag = 1"), {x.id},
            &e);
        if (e.isSet())
            return StoreError::database(e);
        if (audited.toLongLong() > 0)
            continue;
        int n = 0;
        if (!db.exec(QStringLiteral("DELETE FROM ad_Purchase WHERE Purchase_ID = ? AND Lock_Status = 0"), {x.id}, &e, &n)
            || !db.exec(QStringLiteral("DELETE FROM ad_Purchase_Payment WHERE Purchase_ID = ? AND Audit_Flag = 0"), {x.id},
                        &e))
            return StoreError::database(e);
        if (n > 0)
            out.removed << x.id;
    }

    // The media cost counts what is left, never a purchase order just removed.
    if (!out.created.isEmpty() || !out.removed.isEmpty())
        if (Status media = writeMediaCost(db, orderId, !out.created.isEmpty()); !media)
            return media.error();
    return out;
}

Status totals(Database& db, const QString& orderId)
{
    const Result<int> dateSource = OrderDateSource(db, orderId);
    if (!dateSource)
        return dateSource.error();
    auto groups = readGroups(db, orderId);
    if (!groups)
        return groups.error();
    if (groups->empty())
        return ok();  // no spot at all: nothing is written, the media cost included

    DbError e;
    for (const auto& [key, fig] : *groups) {
        const QString start = fig.startDate(*dateSource), end = fig.endDate(*dateSource);
        // Vendor 0 matches no purchase order; a locked one follows as well.
        // Each is locked while its contract amount is made of its discount.
        Recordset stored;
        if (!db.select(QStringLiteral("SELECT Purchase_ID, Cost, Discount FROM ad_Purchase "
                                      "WHERE Order_ID = ? AND Vendor_ID = ? AND Order_Month = ?") +
                           db.dialect().forUpdate(),
                       {orderId, key.first, key.second}, stored, &e))
            return StoreError::database(e);
        for (int i = 0; i < stored.size(); ++i) {
            // The contract amount is the cost less the discount. A discount
            // that cannot be read leaves it as stored while the cost stays
            // the same; a new cost is refused, naming the discount.
            const Money discount = Money::fromVariant(stored.value(i, 2));
            const bool made = !discount.isUnread();
            if (!made && Money::fromVariant(stored.value(i, 1)) != fig.cost)
                return StoreError::refused(unreadRefusal(QStringLiteral("折让金额")), QStringLiteral("Discount"));
            const Money net = fig.cost - discount;
            if (made && !net.fits())
                return StoreError::refused(QStringLiteral("合同金额超出了可以保存的范围!"), QStringLiteral("Cost_Net"));
            QVariantList values{fig.grps.toPlain(4), fig.spots, fig.cost.toPlain(2)};
            if (made)
                values << net.toPlain(2);
            values << start << start << end << end << stored.value(i, 0);
            if (!db.exec(QStringLiteral("UPDATE ad_Purchase SET GRPs = ?, Spots = ?, Cost = ?, %1"
                                        "Start_Date = CASE WHEN ? = '' THEN Start_Date ELSE ? END, "
                                        "End_Date = CASE WHEN ? = '' THEN End_Date ELSE ? END "
                                        "WHERE Purchase_ID = ?")
                             .arg(made ? QStringLiteral("Cost_Net = ?, ") : QString()),
                         values, &e))
                return StoreError::database(e);
        }
    }
    return writeMediaCost(db, orderId, false);
}

template <class Work>
auto inTransaction(Database& db, Work work) -> decltype(work())
{
    if (db.inTransaction())
        return work();
    DbError e;
    Transaction tx(db, &e);
    if (!tx.started())
        return StoreError::database(e);
    auto result = work();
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
    return inTransaction(db, [&] { return generate(db, user, orderId); });
}

Status UpdatePurchaseTotals(Database& db, const UserContext&, const QString& orderId)
{
    return inTransaction(db, [&] { return totals(db, orderId); });
}

Status UpdateMediaCost(Database& db, const QString& orderId)
{
    return writeMediaCost(db, orderId, false);
}

void installPurchaseHooks()
{
    core::purchaseHooks() = {GeneratePurchaseOrders, UpdatePurchaseTotals};
}

} // namespace k7::purchase

/*
 * Sets one vendor on chosen lines of a customer order over a date range, as one transaction.
 * loadOrder and loadLines read the order and its Kind 1 lines for the window. assign then reads
 * the order's state again inside the transaction and refuses on missing rights, bad dates,
 * unreadable or locked states, locked purchase orders in the range's months, and media the vendor
 * does not sell. It groups the ticked lines into units, a whole package counting as one unit. Each
 * unit is either given the vendor in place, skipped, or copied to the vendor with its in-range
 * spots moved to the copy; when the order is purchased, purchase orders and their totals are then
 * rebuilt.
 */
#include "purchase/data/VendorAssignment.h"

#include "core/RowScopes.h"
#include "core/OrderLines.h"
#include "platform/database/KeyAllocator.h"

#include <QSet>
#include <map>
#include <tuple>

namespace k7::purchase {

namespace {

// Every column of a line except those a copy sets itself (Item, Vendor_ID,
// Daypart_Flag, Row).
const QStringList& copiedColumns()
{
    // Built once on first call; the same list names both the target columns and the selected
    // source columns of the copy, so order and count always match.
    static const QStringList cols = {
        "Order_ID", "Kind", "Parent_Order", "Parent_Item", "Media_ID", "Daypart_ID", "Start_Date", "End_Date",
        "Start_Time", "End_Time", "Program_Name", "Program_Type", "Position", "PIB", "Dayofweek", "Version",
        "Material_ID", "Length", "Length_ID", "Type_Code", "Qty", "Price", "Discount", "Price_Net", "Production",
        "Price_Media", "Discount_Media", "Price_Net_Media", "Production_Media", "GRPs", "Second_GRPs",
        "Client_Booking", "Package_ID", "Package_Item", "Package_Spots", "Package_Index", "Spot_Type", "Project",
        "Project_Detail", "Vendor_Code", "c_Field1", "c_Field2", "c_Field3", "c_Field4", "c_Field5", "n_Field1",
        "n_Field2", "n_Field3", "n_Field4", "n_Field5"};
    return cols;
}

// Turns "202405" into "2024-05" for refusal messages; it expects at least six characters.
QString monthText(const QString& yyyymm) { return yyyymm.left(4) + QLatin1Char('-') + yyyymm.mid(4, 2); }

// One Kind 1 line as assign reads it: vendor is the line's present Vendor_ID, used to find locked
// purchase orders that still hold its spots.
struct Line {
    qint64 item = 0;
    QString media, packageId;
    qint64 packageIndex = 0;
    qint64 vendor = 0;
};

} // namespace

// Order header plus the media type's Media_Type_SYS and Spot_Flag, the left joins keeping the
// order when the type has no settings.
Result<VendorOrder> VendorAssignmentStore::loadOrder(const QString& orderId) const
{
    auto rs = readOne(QStringLiteral("SELECT O.Order_ID, O.Media_Type, O.Start_Date, O.End_Date, O.Purchase_Flag, "
                                     "C.Media_Type_SYS, C.Spot_Flag FROM ad_Order O "
                                     "LEFT JOIN re_Media_Type T ON T.Media_Type = O.Media_Type "
                                     "LEFT JOIN sys_MediaType_Control C ON C.Media_Type_SYS = T.Media_Type_SYS "
                                     "WHERE O.Order_ID = ?"),
                      {orderId});
    if (!rs)
        return rs.error();
    VendorOrder o;
    o.orderId = rs->text(0, "Order_ID");
    o.mediaType = rs->text(0, "Media_Type");
    o.mediaTypeSys = rs->text(0, "Media_Type_SYS");
    o.startDate = rs->text(0, "Start_Date");
    o.endDate = rs->text(0, "End_Date");
    o.purchaseFlag = rs->integer(0, "Purchase_Flag");
    o.spotFlag = rs->integer(0, "Spot_Flag");
    return o;
}

Result<Recordset> VendorAssignmentStore::loadLines(const QString& orderId) const
{
    // Only Kind 1 lines, in Row order; Row goes through the dialect's quoting in every query here.
    return read(QStringLiteral("SELECT O.*, M.Media_Name, V.Vendor_Name, P.Length_Name, P.Length_Remark "
                               "FROM ad_Order_Detail O INNER JOIN m_Media M ON M.Media_ID = O.Media_ID "
                               "LEFT JOIN sms_Vendor V ON V.Vendor_ID = O.Vendor_ID "
                               "LEFT JOIN m_Material P ON P.Material_ID = O.Material_ID "
                               "WHERE O.Order_ID = ? AND O.Kind = 1 ORDER BY O.Kind, O.%1")
                    .arg(Dialect::quote(QStringLiteral("Row"))),
                {orderId});
}

Result<AssignOutcome> VendorAssignmentStore::assign(const AssignRequest& r) const
{
    // Refused before any transaction starts when the user's rights do not begin with '1'.
    if (!user().rights.startsWith(QLatin1Char('1')))
        return StoreError::refused(QStringLiteral("您的权限被设定成只读"));
    if (r.vendorId <= 0)
        return StoreError::refused(QStringLiteral("供应商不能为空!"), QStringLiteral("vendor"));

    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);

    // Everything below is read again inside the transaction.
    Recordset order;
    if (!db().select(QStringLiteral("SELECT Start_Date, End_Date, Purchase_Flag, Lock_Status, Is_Active, "
                                    "Cancel_Status, Order_Status FROM ad_Order WHERE Order_ID = ?"),
                     {r.orderId}, order, &e))
        return StoreError::database(e);
    if (order.empty())
        return StoreError::missing();
    const QString start = order.text(0, "Start_Date"), end = order.text(0, "End_Date");
    // Dates are compared as text, which orders same-width "yyyymmdd" values correctly: with the
    // order running 20240301 to 20240331, a from of 20240310 passes and 20240401 is refused.
    if (r.from < start || r.from > end)
        return StoreError::refused(QStringLiteral("开始日期设置错误!"), QStringLiteral("from"));
    if (r.to > end || r.to < start)
        return StoreError::refused(QStringLiteral("结束日期设置错误!"), QStringLiteral("to"));
    if (r.from > r.to)
        return StoreError::refused(QStringLiteral("开始日期不能大小结束日期!"), QStringLiteral("from"));
    // A state the setting depends on that cannot be read refuses it, naming
    // the state: it is never taken for locked, finished or free.
    int lock = 0, active = 0, cancelled = 0, status = 0, purchased = 0;
    // Each triple names the column, the state's name for the refusal message, and the local that
    // receives the value, so one loop covers all five states.
    for (const auto& [column, name, into] :
         {std::tuple{"Lock_Status", "锁定状态", &lock}, std::tuple{"Is_Active", "是否有效", &active},
          std::tuple{"Cancel_Status", "取消状态", &cancelled}, std::tuple{"Order_Status", "订单状态", &status},
          std::tuple{"Purchase_Flag", "媒介订单标志", &purchased}}) {
        const Held<int> v = order.integer(0, QString::fromLatin1(column));
        if (v.isUnread())
            return StoreError::refused(unreadStateRefusal(QString::fromUtf8(name)), QString::fromLatin1(column));
        *into = *v;
    }
    if (lock != 0)
        return StoreError::refused(QStringLiteral("订单已锁定,设置失败!"));
    // An inactive or cancelled order, or one whose Order_Status equals the workflow's last step,
    // counts as finished.
    if (active != 1 || cancelled != 0 || status == m_rules.lastStep)
        return StoreError::refused(QStringLiteral("订单已审核完成,设置失败!"));

    // Month prefixes of the range, e.g. 20240315 gives 202403; any locked purchase order of the
    // chosen vendor in these months blocks the whole assignment, listing each month.
    const QString fromMonth = r.from.left(6), toMonth = r.to.left(6);
    Recordset locked;
    if (!db().select(QStringLiteral("SELECT Order_Month FROM ad_Purchase WHERE Order_ID = ? AND Vendor_ID = ? "
                                    "AND Lock_Status = 1 AND Order_Month >= ? AND Order_Month <= ? "
                                    "ORDER BY Order_Month"),
                     {r.orderId, r.vendorId, fromMonth, toMonth}, locked, &e))
        return StoreError::database(e);
    if (!locked.empty()) {
        QStringList months;
        for (int i = 0; i < locked.size(); ++i)
            months << monthText(locked.text(i, 0));
        return StoreError::refused(QStringLiteral("媒介订单 [") + months.join(QLatin1Char(',')) +
                                   QStringLiteral("]月已锁定,设置失败!"));
    }
    // An empty selection is refused only after the order's state checks.
    if (r.items.empty())
        return StoreError::refused(QStringLiteral("时段选择不能为空!"));

    // The ticked lines and every line of their packages.
    Recordset rs;
    // All Kind 1 lines are read, not just the ticked ones, both to prove each ticked item still
    // belongs to this order and to pull in the unticked members of ticked packages.
    if (!db().select(QStringLiteral("SELECT Item, Media_ID, Package_ID, Package_Index, Vendor_ID FROM ad_Order_Detail "
                                    "WHERE Order_ID = ? AND Kind = 1 ORDER BY %1, Item")
                         .arg(Dialect::quote(QStringLiteral("Row"))),
                     {r.orderId}, rs, &e))
        return StoreError::database(e);
    std::vector<Line> lines;
    for (int i = 0; i < rs.size(); ++i)
        lines.push_back({rs.value(i, 0).toLongLong(), rs.text(i, 1), rs.text(i, 2), rs.value(i, 3).toLongLong(),
                         rs.value(i, 4).toLongLong()});
    const QSet<qint64> ticked(r.items.begin(), r.items.end());
    // A ticked line the order no longer holds (deleted meanwhile, its number
    // perhaps drawn again by another order) is not what the window read.
    QSet<qint64> own;
    for (const Line& l : lines)
        own.insert(l.item);
    for (qint64 item : ticked)
        if (!own.contains(item))
            return StoreError::changed();
    // The key joins Package_ID and Package_Index with a unit separator so that ("A", 12) and
    // ("A1", 2) stay distinct.
    QSet<QString> tickedPackages;
    for (const Line& l : lines)
        if (ticked.contains(l.item) && !l.packageId.isEmpty())
            tickedPackages.insert(l.packageId + QLatin1Char('\x1f') + QString::number(l.packageIndex));
    // Units in line order: a single line, or a whole package.
    std::vector<std::vector<Line>> units;
    std::map<QString, size_t> packageUnit;
    // Units follow row order by their first line; a package line joins its package's unit even
    // when unticked, while a line outside a ticked package forms a unit only when it is ticked
    // itself.
    for (const Line& l : lines) {
        const QString pkg = l.packageId + QLatin1Char('\x1f') + QString::number(l.packageIndex);
        if (!l.packageId.isEmpty() && tickedPackages.contains(pkg)) {
            const auto it = packageUnit.find(pkg);
            if (it == packageUnit.end()) {
                packageUnit[pkg] = units.size();
                units.push_back({l});
            } else {
                units[it->second].push_back(l);
            }
        } else if (ticked.contains(l.item)) {
            units.push_back({l});
        }
    }
    if (units.empty())
        return StoreError::refused(QStringLiteral("时段选择不能为空!"));

    // The vendor must sell every ticked medium.
    for (const auto& unit : units)
        for (const Line& l : unit) {
            // One count per line, unticked package members included; the refusal names the line's
            // Media_ID.
            const QVariant sells = db().scalar(
                QStringLiteral("SELECT COUNT(*) FROM m_Media_Vendor WHERE Media_ID = ? AND Vendor_ID = ?"),
                {l.media, r.vendorId}, &e);
            if (e.isSet())
                return StoreError::database(e);
            if (sells.toLongLong() == 0)
                return StoreError::refused(QStringLiteral("供应商不经营媒体[%1],设置失败!").arg(l.media),
                                           QStringLiteral("vendor"));
        }

    // Spots of the lines in locked purchase orders of their present vendor.
    QStringList lockedIds;
    // Checked against each line's present vendor, not the new one: moving spots out of a locked
    // purchase order of the old vendor is refused, each Purchase_ID listed once.
    for (const auto& unit : units)
        for (const Line& l : unit) {
            Recordset lp;
            if (!db().select(QStringLiteral("SELECT DISTINCT P.Purchase_ID FROM ad_Order_Spot S "
                                            "INNER JOIN ad_Purchase P ON P.Order_ID = ? AND P.Vendor_ID = ? "
                                            "AND P.Order_Month = SUBSTR(S.Show_Date, 1, 6) "
                                            "WHERE S.Item = ? AND P.Lock_Status = 1 AND P.Order_Month >= ? "
                                            "AND P.Order_Month <= ?"),
                             {r.orderId, l.vendor, l.item, fromMonth, toMonth}, lp, &e))
                return StoreError::database(e);
            for (int i = 0; i < lp.size(); ++i)
                if (!lockedIds.contains(lp.text(i, 0)))
                    lockedIds << lp.text(i, 0);
        }
    if (!lockedIds.isEmpty())
        return StoreError::refused(QStringLiteral("媒介订单  [") + lockedIds.join(QLatin1Char(',')) +
                                   QStringLiteral("] 已锁定,设置失败!"));

    AssignOutcome out;
    KeyAllocator keys(db());
    const QString rowCol = Dialect::quote(QStringLiteral("Row"));
    QStringList cols = copiedColumns();
    // Every write below names a line of this order, and one the order no
    // longer holds as read above is refused: nothing of the assignment stays.
    const QString copySql =
        QStringLiteral("INSERT INTO ad_Order_Detail (Item, Vendor_ID, Daypart_Flag, %1, %2) SELECT ?, ?, 0, ?, %2 "
                       "FROM ad_Order_Detail WHERE Item = ? AND Order_ID = ? AND Kind = 1")
            .arg(rowCol, cols.join(QStringLiteral(", ")));
    // The decision is made per unit, so every line of a package is handled the same way.
    for (const auto& unit : units) {
        bool inside = false, outside = false;
        std::vector<qint64> insideRows;  // each line's spot rows in the range
        for (const Line& l : unit) {
            Recordset c;
            if (!db().select(QStringLiteral("SELECT SUM(CASE WHEN Show_Date >= ? AND Show_Date <= ? THEN 1 ELSE 0 END), "
                                            "SUM(CASE WHEN Show_Date < ? OR Show_Date > ? THEN 1 ELSE 0 END) "
                                            "FROM ad_Order_Spot WHERE Item = ?"),
                             {r.from, r.to, r.from, r.to, l.item}, c, &e))
                return StoreError::database(e);
            // Spots in range per line, kept by index so the move below can be checked against this
            // count.
            insideRows.push_back(c.value(0, 0).toLongLong());
            inside = inside || insideRows.back() > 0;
            outside = outside || c.value(0, 1).toLongLong() > 0;
        }
        // Example: a package whose lines have spots only in March, assigned for April, is skipped
        // whole.
        if (outside && !inside)
            continue;  // nothing of it airs in the range
        for (size_t i = 0; i < unit.size(); ++i) {
            const Line& l = unit[i];
            // With no spot outside the range, including a unit with no spots at all, the line
            // keeps its Item and only its Vendor_ID changes.
            if (!outside) {
                if (Status s = writeHeld({QStringLiteral("UPDATE ad_Order_Detail SET Vendor_ID = ? WHERE Item = ? "
                                                         "AND Order_ID = ? AND Kind = 1"),
                                          {r.vendorId, l.item, r.orderId}});
                    !s)
                    return s.error();
                continue;
            }
            // Otherwise the line is split: the copy gets a fresh Item and a Row drawn within this
            // order, and the original keeps its spots outside the range.
            const auto item = core::nextOrderLineItem(keys, &e);
            if (!item)
                return StoreError::database(e);
            const auto row = keys.nextKey(QStringLiteral("ad_Order_Detail"), QStringLiteral("Row"), &e,
                                          {{QStringLiteral("Order_ID"), r.orderId}});
            if (!row)
                return StoreError::database(e);
            if (Status s = writeHeld({copySql, {*item, r.vendorId, *row, l.item, r.orderId}}); !s)
                return s.error();
            // The spots counted above, of the line as this order holds it.
            if (Status s = writeHeld({QStringLiteral("UPDATE ad_Order_Spot SET Item = ?, %1 = ? WHERE Item = ? "
                                                     "AND Show_Date >= ? AND Show_Date <= ? AND Item IN "
                                                     "(SELECT Item FROM ad_Order_Detail WHERE Order_ID = ? AND Kind = 1)")
                                          .arg(rowCol),
                                      {*item, *row, l.item, r.from, r.to, r.orderId}},
                                     insideRows[i]);
                !s)
                return s.error();
            // Lists the new Items only; lines changed in place are not reported.
            out.copies.push_back(*item);
        }
    }

    // Only an order already flagged as purchased has its purchase orders regenerated, and the
    // totals are refreshed after it.
    if (purchased == 1) {
        auto gen = GeneratePurchaseOrders(db(), user(), r.orderId);
        if (!gen)
            return gen.error();
        out.regenerated = true;
        out.generation = *gen;
        // Generation leaves the purchase orders that stay as they were.
        if (Status t = UpdatePurchaseTotals(db(), user(), r.orderId); !t)
            return t.error();
    }
    // The log is written inside the transaction, so it is committed with the changes.
    const Status log = writeLog(QStringLiteral("MediaOrder"), r.orderId, QStringLiteral("设置供应商"),
                                QStringLiteral("客户订单[%1] 供应商名称[%2] 日期范围[%3-%4]")
                                    .arg(r.orderId, r.vendorName, r.from, r.to));
    if (!log)
        return log.error();
    // Every earlier return leaves before this commit.
    if (!tx.commit(&e))
        return StoreError::database(e);
    return out;
}

} // namespace k7::purchase

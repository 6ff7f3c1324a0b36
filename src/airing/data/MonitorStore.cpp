/*
 * Data access for airing monitoring. orders lists orders having an audited slot line; spots reads
 * each spot of one order's audited slot lines; save writes the user's marks back to ad_Order_Spot.
 * save first checks the Change right. Inside one transaction it then checks every typed reason and
 * remark against its column width, and only after that updates each spot. One log row per mark is
 * written after the commit. A failed log row does not undo the save; it comes back in
 * MonitorSaved::logError beside the count written.
 */
#include "airing/data/MonitorStore.h"
#include "platform/money/TypedNumber.h"
#include "platform/store/RecordTable.h"

#include "airing/data/OrderTabQuery.h"
#include "airing/data/Airing.h"
#include "core/RowScopes.h"

#include <optional>
#include <tuple>

namespace k7::airing {

namespace {

// Item 4 of the media type column settings: the monitoring detail grid.
constexpr auto kMonitorSpotsGrid = static_cast<media::ResourceGrid>(4);

// The Exists refers to O.Order_ID, so the outer query must alias ad_Order as O. An order qualifies
// when at least one of its lines on a slot has Daypart_Flag=1.
SqlFragment monitorAuditedExists()
{
    return SqlFragment(QStringLiteral("EXISTS (SELECT 1 FROM ad_Order_Detail OD WHERE OD.Order_ID=O.Order_ID "
                                      "AND OD.Daypart_ID>0 AND OD.Daypart_Flag=1)"));
}

QString monitorDayShown(const QString& d)
{
    // Only an eight-character date is split: 20270115 becomes 2027-01-15; a date of any other
    // length is shown unchanged.
    return d.size() == 8 ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6) : d;
}

} // namespace

QString monitorLogText(const MonitorMark& mark)
{
    return QStringLiteral("设置") + (mark.aired ? kMonitorAiredText : kMonitorMissedText) +
           QStringLiteral(" 明细序号[%1] 编号[%2] 播出日期[%3]")
               .arg(QString::number(mark.item), QString::number(mark.id), monitorDayShown(mark.showDate));
}

SqlFragment monitorOrderCondition(const UserContext& user)
{
    // Active orders within the user's client scope only: unlike orderTabScope, it adds no cancel,
    // market, media-type, media or slot test.
    return orderTabClientScope(user);
}

SqlFragment monitorAuditedLines()
{
    // The leading " And " lets the caller append it directly to a condition text.
    return QStringLiteral(" And ") + monitorAuditedExists();
}

Result<std::vector<MonitorOrder>> MonitorStore::orders(const SqlFragment& condition) const
{
    SqlFragment q(QStringLiteral(
        "SELECT O.Order_ID, O.Start_Date, O.Order_Status, O.Media_Type, O.End_Date, O.Contract_Type, O.AE, "
        "F.Flow_Title, O.Order_Remark, O.Remark, O.Create_Date, C.Client_Name, P.Product_Name, M.Market_Name "
        "FROM ad_Order O INNER JOIN crm_Client C ON C.Client_ID=O.Client_ID "
        "INNER JOIN m_Product P ON P.Product_ID=O.Product_ID INNER JOIN m_Market M ON M.Market_ID=O.Market_ID "
        "INNER JOIN sys_Flow F ON F.Item=O.Order_Status WHERE "));
    // The caller's condition is joined to the audited-line test by andWith. The columns below are
    // read by position in the order of the Select list.
    q += condition.andWith(monitorAuditedExists());
    q += QStringLiteral(" ORDER BY O.Order_ID");
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<MonitorOrder> out;
    out.reserve(size_t(rs->size()));
    for (int i = 0; i < rs->size(); ++i) {
        MonitorOrder o;
        o.orderId = rs->text(i, 0);
        o.startDate = rs->text(i, 1);
        o.status = rs->value(i, 2).toInt();
        o.mediaType = rs->text(i, 3);
        o.endDate = rs->text(i, 4);
        o.contractType = rs->text(i, 5);
        o.ae = rs->text(i, 6);
        o.statusName = rs->text(i, 7);
        o.orderRemark = rs->text(i, 8);
        o.remark = rs->text(i, 9);
        o.createDate = rs->text(i, 10);
        o.clientName = rs->text(i, 11);
        o.productName = rs->text(i, 12);
        o.marketName = rs->text(i, 13);
        out.push_back(std::move(o));
    }
    return out;
}

Result<std::vector<MonitorSpot>> MonitorStore::spots(const QString& orderId) const
{
    // Lines are taken with Daypart_Flag>0 here, while orders() asks for a line with
    // Daypart_Flag=1.
    const QString from = QStringLiteral(
        "FROM ad_Order_Detail OD INNER JOIN ad_Order O ON O.Order_ID=OD.Order_ID "
        "INNER JOIN ad_Order_Spot OS ON OS.Item=OD.Item "
        "INNER JOIN crm_Client C ON C.Client_ID=O.Client_ID "
        "INNER JOIN m_Product P ON P.Product_ID=O.Product_ID "
        "INNER JOIN m_Media M ON M.Media_ID=OD.Media_ID "
        "INNER JOIN m_Material Ma ON Ma.Material_ID=OD.Material_ID "
        "WHERE OD.Order_ID=? AND OD.Daypart_ID>0 AND OD.Daypart_Flag>0 ");
    // One row per spot, group copies' too: counted before any is read.
    if (Status bounded = boundSpotList(db(), from, {orderId}, QStringLiteral("排期明细")); !bounded)
        return bounded.error();
    // Ordered by the spot's key after the names, so one line's spots come in
    // date and number order on both databases.
    auto rs = read(QStringLiteral(
                       "SELECT OD.Order_ID, OS.Item, OS.Show_Date, OS.ID, P.Product_Name || '-' || Ma.Material_Name, "
                       "OD.Length, OD.Daypart_ID, OD.Start_Time, OD.End_Time, OD.Program_Name, OD.Position, OD.PIB, "
                       "OD.Dayofweek, OD.c_Field1, OD.c_Field2, OD.c_Field3, OD.c_Field4, OD.c_Field5, "
                       "OD.n_Field1, OD.n_Field2, OD.n_Field3, OD.n_Field4, OD.n_Field5, "
                       "OS.Show_Flag, OS.Reason, OS.Show_Remark ")
                       + from
                       + QStringLiteral("ORDER BY C.Client_Name, P.Product_Name || '-' || Ma.Material_Name, OS.Item, "
                                        "OS.Show_Date, OS.ID"),
                   {orderId});
    if (!rs)
        return rs.error();
    std::vector<MonitorSpot> out;
    out.reserve(size_t(rs->size()));
    for (int i = 0; i < rs->size(); ++i) {
        MonitorSpot s;
        s.orderId = rs->text(i, 0);
        s.item = rs->value(i, 1).toInt();
        s.showDate = rs->text(i, 2);
        s.id = rs->value(i, 3).toInt();
        s.productName = rs->text(i, 4);
        s.length = rs->text(i, 5);
        // The slot ID is kept as text, as the grid shows it.
        s.daypartId = rs->text(i, 6);
        s.startTime = rs->text(i, 7);
        s.endTime = rs->text(i, 8);
        s.programName = rs->text(i, 9);
        s.position = rs->text(i, 10);
        s.pib = rs->text(i, 11);
        s.dayOfWeek = rs->text(i, 12);
        for (int f = 0; f < 5; ++f) {
            s.textFields << rs->text(i, 13 + f);
            // Number fields are read as text here, unlike ConflictSpot, which keeps their values.
            s.numberFields << rs->text(i, 18 + f);
        }
        // Only a Show_Flag whose text is "1" counts as aired; 0, null or any other value shows as
        // not aired.
        s.aired = rs->text(i, 23) == QLatin1String("1");
        s.reason = rs->text(i, 24);
        s.remark = rs->text(i, 25);
        out.push_back(std::move(s));
    }
    return out;
}

Result<std::vector<media::ColumnSetting>> MonitorStore::detailSettings(const QString& mediaType) const
{
    return orderTabDetailSettings(db(), mediaType, kMonitorSpotsGrid);
}

Result<QStringList> MonitorStore::reasons() const
{
    // The rows come in whatever order the database returns, since the query has no Order By.
    return readColumn(QStringLiteral("SELECT Reason FROM t_Reason"));
}

Result<MonitorSaved> MonitorStore::save(const std::vector<MonitorMark>& marks) const
{
    // The Change right is the first character of the user's rights string. The check comes before
    // the empty-list return, so an empty save without the right is still refused.
    if (!user().rights.startsWith(QLatin1Char('1')))
        return StoreError::refused(QStringLiteral("您没有修改的权限!"));
    MonitorSaved out;
    // No marks: a zero count, no transaction and no log rows.
    if (marks.empty())
        return out;
    Database& d = db();
    DbError e;
    {
        // The block holds the transaction; every early return below leaves it before tx.commit.
        Transaction tx(d, &e);
        if (!tx.started())
            return StoreError::database(e);
        // kept[i] holds what the check pass read for marks[i], so the update pass must walk marks
        // in the same order.
        std::vector<KeptValues> kept;
        for (const MonitorMark& m : marks) {
            // A text the spot holds unchanged, as this transaction reads it,
            // passes: only what the user typed is held to its column.
            StoredOnce stored(d, QStringLiteral("ad_Order_Spot"), {QStringLiteral("Reason"), QStringLiteral("Show_Remark")},
                              spotOfOrder(m.item, m.showDate, m.id, m.orderId));
            // Reason is checked before remark, so when both are too long the error names the
            // reason. Every mark is checked before the first UPDATE runs.
            for (const auto& [text, width, field, column] :
                 {std::tuple{&m.reason, kMonitorReasonWidth, QStringLiteral("错漏播原因"), QStringLiteral("Reason")},
                  std::tuple{&m.remark, kMonitorRemarkWidth, QStringLiteral("备注"), QStringLiteral("Show_Remark")}})
                if (Status s = stored.refuse(textTooLong(*text, width, field), column, RawText(width), *text); !s)
                    return s.error();
            kept.push_back(stored.kept());
        }
        // Each spot held to its order as the detail read it: one removed
        // since, or now another order's, refuses the save and nothing of it
        // stays. Each text as judged.
        for (size_t i = 0; i < marks.size(); ++i) {
            const MonitorMark& m = marks[i];
            // The parameters are Show_Flag as 1 or 0, then the remark and the reason, each bound
            // as kept[i] decides from the value the check pass read.
            SqlFragment update(QStringLiteral("UPDATE ad_Order_Spot SET Show_Flag=?, Show_Remark=?, Reason=? WHERE "),
                               {m.aired ? 1 : 0,
                                kept[i].bound(QStringLiteral("Show_Remark"), RawText(kMonitorRemarkWidth), m.remark),
                                kept[i].bound(QStringLiteral("Reason"), RawText(kMonitorReasonWidth), m.reason)});
            // The WHERE names the spot by item, date and ID together with its order, so a spot
            // removed since, or moved to another order, matches no row.
            if (Status s = writeHeld(update + spotOfOrder(m.item, m.showDate, m.id, m.orderId)); !s)
                return s.error();
            // The count is returned only when the whole transaction commits.
            ++out.written;
        }
        // A failed commit returns a database error and writes no log rows.
        if (!tx.commit(&e))
            return StoreError::database(e);
    }
    // Logging stops at the first failed row, so later marks get none; the error is returned beside
    // the written count.
    for (const MonitorMark& m : marks)
        if (Status logged = writeLog(kMonitorProgram, m.orderId, QStringLiteral("编辑"), monitorLogText(m)); !logged) {
            out.logError = logged.error();
            break;
        }
    return out;
}

} // namespace k7::airing

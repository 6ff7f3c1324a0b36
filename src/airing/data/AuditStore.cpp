#include "airing/data/AuditStore.h"

#include "airing/data/OrderTabQuery.h"

namespace k7::airing {

namespace {

// An unaudited slot line of O, group copies and lines without spots
// included: what the approval refuses the order for.
const QString kAuditOpenLine = QStringLiteral(
    "Select * From ad_Order_Detail AD Where AD.Order_ID=O.Order_ID And AD.Daypart_ID>0 And AD.Daypart_Flag=0");

// Item 4 of the media type column settings: the audit's detail grid.
constexpr auto kAuditLinesGrid = static_cast<media::ResourceGrid>(4);

} // namespace

SqlFragment auditBaseCondition(const UserContext& user, int flowDaypart, int lastStep)
{
    SqlFragment c = QStringLiteral("Where ") + orderTabScope(user);
    // The steps as an expression (+0): SQLite, without statistics, would
    // otherwise collect every order of those steps through their index and
    // sort them all before the first row; walking the orders by number
    // gives the first screen at once.
    c += SqlFragment(QStringLiteral(" And O.Order_Status+0>=? And O.Order_Status+0<? "
                                    "And Exists (Select * From ad_Order_Detail AB Where AB.Order_ID=O.Order_ID "
                                    "And AB.Daypart_ID>0) "),
                     {flowDaypart, lastStep});
    return c;
}

SqlFragment auditKindCondition(AuditKind kind)
{
    switch (kind) {
    case AuditKind::Unaudited:
        return SqlFragment(QStringLiteral(" And Exists (") + kAuditOpenLine + QStringLiteral(") "));
    case AuditKind::Audited:
        return SqlFragment(QStringLiteral(" And Not Exists (") + kAuditOpenLine + QStringLiteral(") "));
    case AuditKind::All:
        break;
    }
    return {};
}

Result<std::vector<AuditLine>> AuditStore::lines(const QString& orderId) const
{
    // Every slot line the approval counts: group copies first, as the order
    // shows them, and lines without spots (one row without a date). Ordered
    // by Item last, so the dates of one line come together.
    auto rs = read(QStringLiteral(
                       "Select D.Item,D.Kind,D.Daypart_ID,D.Daypart_Flag,D.Media_ID,M.Media_Name,D.Program_Name,"
                       "D.Start_Time,D.End_Time,D.Position,D.PIB,D.Program_Type,D.Dayofweek,D.\"row\",S.Show_Date,"
                       "Sum(S.Spot*D.Length) As Length "
                       "From ad_Order_Detail D Left Join ad_Order_Spot S ON S.Item=D.Item "
                       "Left Join m_Media M ON M.Media_ID=D.Media_ID "
                       "Where D.Order_ID=? And D.Daypart_ID>0 "
                       "Group By D.Item,D.Kind,D.Daypart_ID,D.Daypart_Flag,D.Media_ID,M.Media_Name,D.Program_Name,"
                       "D.Start_Time,D.End_Time,D.Position,D.PIB,D.Program_Type,D.Dayofweek,D.\"row\",S.Show_Date "
                       "Order By D.Kind,D.\"row\",D.Item,S.Show_Date"),
                   {orderId});
    if (!rs)
        return rs.error();
    std::vector<AuditLine> out;
    const Recordset& r = *rs;
    for (int i = 0; i < r.size(); ++i) {
        const qint64 item = r.value(i, QStringLiteral("Item")).toLongLong();
        if (out.empty() || out.back().item != item) {
            AuditLine l;
            l.item = item;
            l.daypartId = r.value(i, QStringLiteral("Daypart_ID")).toLongLong();
            // Shown as a tick, and the copy only as a colour.
            l.daypartFlag = r.flag(i, QStringLiteral("Daypart_Flag")) ? 1 : 0;
            const Held<int> kind = r.integer(i, QStringLiteral("Kind"));
            l.groupCopy = kind.isHeld() && *kind == 0;
            l.mediaId = r.text(i, QStringLiteral("Media_ID"));
            l.mediaName = r.text(i, QStringLiteral("Media_Name"));
            l.programName = r.text(i, QStringLiteral("Program_Name"));
            l.startTime = r.text(i, QStringLiteral("Start_Time"));
            l.endTime = r.text(i, QStringLiteral("End_Time"));
            l.position = r.text(i, QStringLiteral("Position"));
            l.pib = r.text(i, QStringLiteral("PIB"));
            l.programType = r.text(i, QStringLiteral("Program_Type"));
            l.dayofweek = r.text(i, QStringLiteral("Dayofweek"));
            out.push_back(l);
        }
        if (const QString day = r.text(i, QStringLiteral("Show_Date")); !day.isEmpty())
            out.back().lengthByDate[day] += r.value(i, QStringLiteral("Length")).toDouble();
    }
    return out;
}

Status AuditStore::setFlags(const QString& orderId, const QList<qint64>& items, int flag) const
{
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // Each line held to the order the window read it under: one deleted
    // since, its number drawn again by another order, is not this order's
    // to mark (marked, it would pass that order's approval unchecked).
    for (qint64 item : items)
        if (Status s = writeHeld({QStringLiteral("Update ad_Order_Detail Set Daypart_Flag=? Where Item=? And Order_ID=?"),
                                  {flag, item, orderId}});
            !s)
            return s;
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

Result<AuditCapacity> AuditStore::capacity(qint64 item) const
{
    // The view the order save checks against, on the line's own spot days.
    auto rs = read(QStringLiteral(
                       "Select V.Daypart_ID,V.\"date\" As Show_Date,V.Length_Audit,V.Length,V.Length_Append "
                       "From v_DaypartLength1 V Where Exists (Select * From ad_Order_Detail D "
                       "Inner Join ad_Order_Spot S ON S.Item=D.Item Where D.Item=? And S.Show_Date=V.\"date\" "
                       "And D.Daypart_ID=V.Daypart_ID) Order By V.\"date\""),
                   {item});
    if (!rs)
        return rs.error();
    AuditCapacity c;
    const Recordset& r = *rs;
    for (int i = 0; i < r.size(); ++i) {
        if (i == 0) {
            c.daypartId = r.value(i, QStringLiteral("Daypart_ID")).toLongLong();
            c.length = r.value(i, QStringLiteral("Length")).toDouble();
        }
        AuditCapacityDay d;
        d.length = r.value(i, QStringLiteral("Length")).toDouble();
        d.append = r.value(i, QStringLiteral("Length_Append")).toDouble();
        d.audited = r.value(i, QStringLiteral("Length_Audit")).toDouble();
        c.days.insert(r.text(i, QStringLiteral("Show_Date")), d);
    }
    return c;
}

Result<std::vector<AuditCompetitor>> AuditStore::competitors(qint64 item, qint64 daypartId) const
{
    auto rs = read(QStringLiteral(
                       "Select O.Order_ID,O.Order_Status,D.Item,D.PIB,O.Client_ID,O.Product_ID,C.Client_Name,"
                       "P.Product_Name,S.Show_Date,Sum(D.Length*S.Spot) As Length "
                       "From ad_Order O Inner Join ad_Order_Detail D ON D.Order_ID=O.Order_ID "
                       "Inner Join ad_Order_Spot S ON S.Item=D.Item Inner Join crm_Client C ON C.Client_ID=O.Client_ID "
                       "Inner Join m_Product P ON P.Product_ID=O.Product_ID "
                       "Where O.Is_Active=1 And O.Cancel_Status=0 And D.Daypart_ID=? And D.Daypart_Flag=1 "
                       "And Exists (Select * From ad_Order_Detail SD Inner Join ad_Order_Spot SS ON SS.Item=SD.Item "
                       "Where SD.Item=? And SD.Daypart_ID=D.Daypart_ID And SS.Show_Date=S.Show_Date) "
                       "Group By O.Order_ID,O.Order_Status,D.Item,D.PIB,O.Client_ID,O.Product_ID,C.Client_Name,"
                       "P.Product_Name,S.Show_Date "
                       "Order By O.Client_ID,O.Product_ID,D.Item,S.Show_Date"),
                   {daypartId, item});
    if (!rs)
        return rs.error();
    std::vector<AuditCompetitor> out;
    const Recordset& r = *rs;
    for (int i = 0; i < r.size(); ++i) {
        const qint64 line = r.value(i, QStringLiteral("Item")).toLongLong();
        if (out.empty() || out.back().item != line) {
            AuditCompetitor c;
            c.item = line;
            c.orderId = r.text(i, QStringLiteral("Order_ID"));
            c.orderStatus = r.integer(i, QStringLiteral("Order_Status"));  // unread is shown so
            c.clientName = r.text(i, QStringLiteral("Client_Name"));
            c.productName = r.text(i, QStringLiteral("Product_Name"));
            c.pib = r.text(i, QStringLiteral("PIB"));
            out.push_back(c);
        }
        out.back().lengthByDate[r.text(i, QStringLiteral("Show_Date"))] += r.value(i, QStringLiteral("Length")).toDouble();
    }
    return out;
}

Result<std::vector<media::ColumnSetting>> AuditStore::detailSettings(const QString& mediaType) const
{
    return orderTabDetailSettings(db(), mediaType, kAuditLinesGrid);
}

} // namespace k7::airing

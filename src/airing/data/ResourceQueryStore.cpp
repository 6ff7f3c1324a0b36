#include "airing/data/ResourceQueryStore.h"

#include "platform/database/SqlFragment.h"

namespace k7::airing {

namespace {

// The booking kind, step and audit conditions on an order (alias `o`) and
// its line (alias `d`).
void resourcesOrderConditions(SqlFragment& q, const ResourceFilter& f, const QString& o, const QString& d)
{
    if (f.booking >= 1 && f.booking <= 3)
        q += SqlFragment(QStringLiteral(" And ") + o + QStringLiteral(".Booking_Status=?"), {f.booking - 1});
    if (f.step)
        q += SqlFragment(QStringLiteral(" And ") + o +
                             (f.stepAndLater ? QStringLiteral(".Order_Status>=?") : QStringLiteral(".Order_Status=?")),
                         {*f.step});
    if (f.audit == 1 || f.audit == 2)
        q += SqlFragment(QStringLiteral(" And ") + d + QStringLiteral(".Daypart_Flag=?"), {f.audit - 1});
}

// The occupied query's own conditions on a line (alias `d`) and its client (`c`).
void resourcesLineConditions(SqlFragment& q, const ResourceFilter& f, qint64 slotKey, const QString& d,
                             const QString& c)
{
    if (!f.spotType.isEmpty())
        q += SqlFragment(QStringLiteral(" And ") + d + QStringLiteral(".Spot_Type=?"), {f.spotType});
    if (!f.slotKey.isEmpty())
        q += SqlFragment(QStringLiteral(" And ") + d + QStringLiteral(".Daypart_ID=?"), {slotKey});
    if (!f.companyId.isEmpty())
        q += SqlFragment(QStringLiteral(" And ") + c + QStringLiteral(".Company_ID=?"), {f.companyId});
}

// The slot code as a number; refused when the text is not a whole number.
Result<qint64> resourcesSlotKey(const ResourceQueryKind kind, const ResourceFilter& f)
{
    if (kind != ResourceQueryKind::Occupied || f.slotKey.isEmpty())
        return qint64(0);
    bool ok = false;
    const qint64 key = f.slotKey.trimmed().toLongLong(&ok);
    if (!ok)
        return StoreError::refused(QStringLiteral("时段代号必须是整数!"), QStringLiteral("txtSlot"));
    return key;
}

} // namespace

Result<std::vector<ResourceSlotDay>> ResourceQueryStore::slotDays(ResourceQueryKind kind,
                                                                  const ResourceFilter& f) const
{
    auto slotKey = resourcesSlotKey(kind, f);
    if (!slotKey)
        return slotKey.error();
    // The booked length of every slot and day of the medium in one grouped
    // pass over the lines, joined to the capacity days: a sub-query per
    // capacity day let the planners walk all spots of that date each time.
    SqlFragment q(QStringLiteral(
        "Select D.Daypart_ID, D.Start_Time, D.End_Time, D.Program_Name, D.Program_Type, D.Position, D.Length, "
        "D.Dayofweek, D.Project, D.Project_Detail, M.Media_Name, Dl.\"date\" As Day, Dl.Length As Length1, "
        "Coalesce(B.Booked, 0) As Length2 From s_Daypart D "
        "Inner Join s_Daypart_Length Dl On D.Daypart_ID=Dl.Daypart_ID "
        "Inner Join m_Media M On D.Media_ID=M.Media_ID "
        "Left Join (Select Pd.Daypart_ID, Ps.Show_Date, Sum(Pd.Length*Ps.Spot) As Booked From s_Daypart Bd "
        "Inner Join ad_Order_Detail Pd On Pd.Daypart_ID=Bd.Daypart_ID "
        "Inner Join ad_Order P On P.Order_ID=Pd.Order_ID Inner Join ad_Order_Spot Ps On Pd.Item=Ps.Item "
        "Where Pd.Daypart_ID>0 And P.Is_Active=1 And P.Cancel_Status=0"));
    resourcesOrderConditions(q, f, QStringLiteral("P"), QStringLiteral("Pd"));
    q += SqlFragment(QStringLiteral(" And Bd.Media_ID=? And Ps.Show_Date>=? And Ps.Show_Date<=? "
                                    "Group By Pd.Daypart_ID, Ps.Show_Date) B "
                                    "On B.Daypart_ID=Dl.Daypart_ID And B.Show_Date=Dl.\"date\" "),
                     {f.mediaId, f.from, f.to});
    q += SqlFragment(QStringLiteral("Where D.Is_Active=1 And D.Media_ID=?"), {f.mediaId});
    if (!f.vendorId.isEmpty())
        q += SqlFragment(QStringLiteral(" And D.Vendor_ID=?"), {f.vendorId.toLongLong()});
    if (!f.project.isEmpty())
        q += SqlFragment(QStringLiteral(" And D.Project=?"), {f.project});
    if (!f.projectDetail.isEmpty())
        q += SqlFragment(QStringLiteral(" And D.Project_Detail=?"), {f.projectDetail});
    if (kind == ResourceQueryKind::Occupied) {
        // Listed only with a line of any order on the slot, of the chosen spot
        // type and company; what the line books is counted above.
        q += QStringLiteral(" And Exists (Select 1 From ad_Order_Detail OD "
                            "Inner Join ad_Order O On O.Order_ID=OD.Order_ID "
                            "Inner Join crm_Client C On C.Client_ID=O.Client_ID Where OD.Daypart_ID=D.Daypart_ID");
        resourcesLineConditions(q, f, *slotKey, QStringLiteral("OD"), QStringLiteral("C"));
        q += QStringLiteral(")");
    }
    q += SqlFragment(QStringLiteral(" And Dl.\"date\">=? And Dl.\"date\"<=? Order By D.Daypart_ID, Dl.\"date\""),
                     {f.from, f.to});
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<ResourceSlotDay> out;
    out.reserve(size_t(rs->size()));
    const int cId = rs->indexOf(QStringLiteral("Daypart_ID"));
    for (int i = 0; i < rs->size(); ++i) {
        const auto txt = [&](const char* k) { return rs->text(i, QLatin1String(k)); };
        const auto num = [&](const char* k) { return rs->value(i, QLatin1String(k)).toLongLong(); };
        ResourceSlotDay s;
        s.daypartId = rs->value(i, cId).toLongLong();
        s.startTime = txt("Start_Time");
        s.endTime = txt("End_Time");
        s.programName = txt("Program_Name");
        s.programType = txt("Program_Type");
        s.position = txt("Position");
        s.nominal = num("Length");
        s.dayofweek = txt("Dayofweek");
        s.project = txt("Project");
        s.projectDetail = txt("Project_Detail");
        s.mediaName = txt("Media_Name");
        s.date = txt("Day");
        s.capacity = num("Length1");
        s.booked = num("Length2");
        out.push_back(std::move(s));
    }
    return out;
}

Result<std::vector<ResourceLineDay>> ResourceQueryStore::lineDays(ResourceQueryKind kind, const ResourceFilter& f,
                                                                  qint64 daypartId) const
{
    auto slotKey = resourcesSlotKey(kind, f);
    if (!slotKey)
        return slotKey.error();
    SqlFragment q(QStringLiteral(
                      "Select D.Item, O.Order_Status, C.Client_ID, P.Product_ID, C.Client_Name, P.Product_Name, "
                      "S.Show_Date, Sum(D.Length*S.Spot) As Booked From ad_Order O "
                      "Inner Join ad_Order_Detail D On O.Order_ID=D.Order_ID "
                      "Inner Join ad_Order_Spot S On D.Item=S.Item "
                      "Inner Join crm_Client C On O.Client_ID=C.Client_ID "
                      "Inner Join m_Product P On O.Product_ID=P.Product_ID "
                      "Where O.Is_Active=1 And O.Cancel_Status=0 And D.Daypart_ID=?"),
                  {daypartId});
    resourcesOrderConditions(q, f, QStringLiteral("O"), QStringLiteral("D"));
    if (kind == ResourceQueryKind::Occupied)
        resourcesLineConditions(q, f, *slotKey, QStringLiteral("D"), QStringLiteral("C"));
    // Item before the date keeps the records of one line together.
    q += SqlFragment(QStringLiteral(" And S.Show_Date>=? And S.Show_Date<=? "
                                    "Group By D.Item, O.Order_Status, C.Client_ID, P.Product_ID, C.Client_Name, "
                                    "P.Product_Name, S.Show_Date "
                                    "Order By C.Client_ID, P.Product_ID, D.Item, S.Show_Date"),
                     {f.from, f.to});
    // A cursor read: PostgreSQL plans it for its first rows and takes the
    // slot's lines by index instead of scanning every line.
    std::vector<ResourceLineDay> out;
    DbError e;
    const bool ok = db().forEachRow(q.text, q.params, [&](const Cursor& c) {
        out.push_back({c.value(0).toLongLong(), c.value(1).toInt(), c.text(4), c.text(5), c.text(6),
                       c.value(7).toLongLong()});
        return true;
    }, &e);
    if (!ok)
        return StoreError::database(e);
    return out;
}

} // namespace k7::airing

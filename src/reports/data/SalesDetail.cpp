#include "reports/data/SalesDetail.h"

#include "reports/data/ReportConditions.h"

namespace k7::reports {

std::vector<BuilderField> SalesDetailFields()
{
    // Client and product keys are numbers the user types as codes: their
    // text is compared, so any typed code is a valid condition.
    return {
        {QStringLiteral("O.Project_Code"), QStringLiteral("项目编号"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("SUBSTR(OS.Show_Date,1,6)"), QStringLiteral("订单月份"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Market_ID"), QStringLiteral("投放市场"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("OD.Media_ID"), QStringLiteral("媒体代号"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("CAST(O.Client_ID AS VARCHAR(20))"), QStringLiteral("客户代号"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("C.Client_Name"), QStringLiteral("客户名称"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("CAST(O.Product_ID AS VARCHAR(20))"), QStringLiteral("产品代号"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("P.Product_Name"), QStringLiteral("产品名称"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Media_Type"), QStringLiteral("媒体类型"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Order_Status"), QStringLiteral("订单状态"), QStringLiteral("NUMBER"), {}, {}, {}},
        {QStringLiteral("O.Booking_Status"), QStringLiteral("订单类别"), QStringLiteral("NUMBER"), {}, {}, {}},
        {QStringLiteral("O.Payment_Deadline"), QStringLiteral("收款截止(YYYYMMDD)"), QStringLiteral("DATE"), {}, {}, {}},
        {QStringLiteral("O.AE"), QStringLiteral("业务人员"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Buyer"), QStringLiteral("购买人员"), QStringLiteral("STRING"), {}, {}, {}},
        // A line matches by its own vendor, a 补点单 also by its header's.
        {QStringLiteral("OD.Vendor_ID"), QStringLiteral("供应商代号"), QStringLiteral("NUMBER"), {},
         QStringLiteral("O.Booking_Status=2"), QStringLiteral("O.Vendor_ID")},
        {QStringLiteral("V.Vendor_Name"), QStringLiteral("供应商名称"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("V.Vendor_Type"), QStringLiteral("供应商类别"), QStringLiteral("STRING"), {}, {}, {}},
    };
}

SqlFragment SalesDetailBase()
{
    return SqlFragment(
        QStringLiteral("Where O.Is_Active=1 And O.Cancel_Status=0 And (OD.Price_Net<>0 Or OD.Price_Net_Media<>0) "));
}

SqlFragment SalesDetailQuery(const SqlFragment& condition, bool tax, const UserContext& user, const OrderRange& range)
{
    const QString cost = tax ? QStringLiteral("SUM(OS.Spot * OD.Price_Net * ") + CommissionTaxFactor() + QStringLiteral(")")
                             : QStringLiteral("SUM(OS.Spot * OD.Price_Net)");
    SqlFragment q(QStringLiteral(
        "SELECT C.Client_Name, P.Product_Name, O.Order_ID, O.Start_Date, O.End_Date, Me.Media_Name, V.Vendor_Name, "
        // The order's project code belongs to the lines of the vendor its header names.
        "CASE WHEN O.Vendor_ID = OD.Vendor_ID THEN O.Project_Code ELSE '' END AS Line_Project, "
        "OD.Price, OD.Discount, OD.Price_Net, OD.Price_Media, OD.Discount_Media, OD.Price_Net_Media, "
        "SUM(OS.Spot) AS Spots, %1 AS Cost, SUM(OS.Spot * OD.Price_Net_Media) AS Cost_Media, "
        "M.Market_Name, Ma.Material_Name, OD.Program_Name, OD.Start_Time, OD.End_Time, OD.Length, OD.PIB, "
        "OD.Dayofweek "
        "FROM ad_Order O INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID "
        "INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item "
        "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
        "INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
        "INNER JOIN m_Media Me ON Me.Media_ID = OD.Media_ID "
        "INNER JOIN sms_Vendor V ON V.Vendor_ID = OD.Vendor_ID "
        "INNER JOIN m_Market M ON M.Market_ID = O.Market_ID "
        "LEFT JOIN m_Material Ma ON Ma.Product_ID = O.Product_ID AND Ma.Material_ID = OD.Material_ID ")
                      .arg(cost));
    q += condition.isEmpty() ? SqlFragment(QStringLiteral("WHERE 1=1 ")) : condition;
    if (!range.from.isEmpty())
        q.append(QStringLiteral(" AND O.Order_ID >= ?"), {range.from});
    if (!range.below.isEmpty())
        q.append(QStringLiteral(" AND O.Order_ID < ?"), {range.below});
    q += RowScopeConditions(user, {.client = QStringLiteral("O.Client_ID"), .market = QStringLiteral("O.Market_ID")});
    // No line key: lines of an order that agree in every shown column are one row.
    q += QStringLiteral(
        " GROUP BY O.Client_ID, O.Product_ID, C.Client_Name, P.Product_Name, O.Order_ID, OD.Vendor_ID, O.Vendor_ID, "
        "O.Start_Date, O.End_Date, Me.Media_Name, O.Project_Code, O.Market_ID, OD.Price, OD.Discount, OD.Price_Net, "
        "OD.Price_Media, OD.Discount_Media, OD.Price_Net_Media, M.Market_Name, Ma.Material_Name, OD.Program_Name, "
        "OD.Start_Time, OD.End_Time, OD.Length, OD.PIB, OD.Dayofweek, V.Vendor_Name"
        " ORDER BY O.Order_ID, O.Project_Code, O.Client_ID, O.Product_ID");
    return q;
}

std::vector<DetailEntry> DetailOutline(const std::vector<SalesDetailRow>& rows)
{
    std::vector<DetailEntry> out;
    out.reserve(rows.size() + rows.size() / 4);
    size_t open = 0;
    bool any = false;
    QString previous;
    for (int i = 0; i < int(rows.size()); ++i) {
        const SalesDetailRow& r = rows[size_t(i)];
        const QString key = r.orderId.toUpper();
        if (!any || key != previous) {
            open = out.size();
            out.push_back({DetailEntry::Kind::Order, -1, r.orderId, {}, {}});
            previous = key;
            any = true;
        }
        out.push_back({DetailEntry::Kind::Line, i, {}, {}, {}});
        out[open].cost += r.cost;
        out[open].costMedia += r.costMedia;
    }
    return out;
}

QString DetailPeriod(const QString& start, const QString& end)
{
    const auto dashed = [](const QString& d) {
        return d.size() == 8 ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6) : d;
    };
    return dashed(start) + QLatin1Char('-') + dashed(end);
}

Result<QString> SalesDetailStore::orderAfter(int orders) const
{
    auto rs = read(QStringLiteral("SELECT Order_ID FROM ad_Order ORDER BY Order_ID LIMIT 1 OFFSET ?"), {orders});
    if (!rs)
        return rs.error();
    return rs->size() > 0 ? rs->text(0, 0) : QString();
}

Result<std::vector<SalesDetailRow>> SalesDetailStore::rows(const SqlFragment& condition, bool tax,
                                                           const OrderRange& range) const
{
    const SqlFragment q = SalesDetailQuery(condition, tax, user(), range);
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<SalesDetailRow> out;
    out.resize(size_t(rs->size()));
    for (int r = 0; r < rs->size(); ++r) {
        SalesDetailRow& d = out[size_t(r)];
        const auto text = [&](const char* key) { return rs->text(r, QLatin1String(key)); };
        const auto money = [&](const char* key) { return Money::fromVariant(rs->value(r, QLatin1String(key))); };
        d.orderId = text("Order_ID");
        d.projectCode = text("Line_Project");
        d.marketName = text("Market_Name");
        d.clientName = text("Client_Name");
        d.productName = text("Product_Name");
        d.mediaName = text("Media_Name");
        d.vendorName = text("Vendor_Name");
        d.startDate = text("Start_Date");
        d.endDate = text("End_Date");
        d.startTime = text("Start_Time");
        d.endTime = text("End_Time");
        d.programName = text("Program_Name");
        d.pib = text("PIB");
        d.dayofweek = text("Dayofweek");
        d.materialName = text("Material_Name");
        d.length = rs->value(r, QStringLiteral("Length")).toInt();
        d.price = money("Price");
        d.discount = money("Discount");
        d.priceNet = money("Price_Net");
        d.priceMedia = money("Price_Media");
        d.discountMedia = money("Discount_Media");
        d.priceNetMedia = money("Price_Net_Media");
        d.spots = rs->value(r, QStringLiteral("Spots")).toLongLong();
        d.cost = money("Cost");
        d.costMedia = money("Cost_Media");
    }
    return out;
}

} // namespace k7::reports

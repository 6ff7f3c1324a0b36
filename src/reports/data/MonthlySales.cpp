/*
 * Builds and reads the monthly sales report in one of two forms, chosen by the conditions' detail
 * flag: one row per order, medium and vendor, or one row per company and client. MonthlySalesQuery
 * assembles the SQL over the month's spot lines. MonthlySalesStore::rows runs that SQL and maps
 * its named columns into MonthlyRow, while TotalOf and AiringPeriod serve the rows shown.
 * MonthlySalesForm describes the month dialog that fills the conditions.
 */
#include "reports/data/MonthlySales.h"

namespace k7::reports {

SqlFragment MonthlySalesQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect)
{
    // The month's spot rows collapsed per line; production counts once per row.
    const QString sums = QStringLiteral(
        "COALESCE(SUM(OD.Price_Net * L.Spots + OD.Production * L.Records), 0) AS Cost, "
        "COALESCE(SUM(OD.Price_Net_Media * L.Spots + OD.Production_Media * L.Records), 0) AS Cost_Media FROM ");
    // Both forms end their select list with the two sums. The text ends in FROM so that the
    // spot-line source follows directly, and COALESCE turns a null sum into 0.
    SqlFragment q(c.detail ? QStringLiteral("SELECT O.Group_ID, Co.Company_Name, C.Client_Name, P.Product_Name, "
                                            "O.Order_ID, O.Media_Type, V.Vendor_Name, O.Start_Date, O.End_Date, "
                                            "O.Contract_No, M.Media_Name, O.Pay_Remark, Pu.Pay_Remark AS Receive_Remark, ") +
                                 sums
                           : QStringLiteral("SELECT Co.Company_Name, C.Client_Name, ") + sums);
    // The spot lines are bounded by the month followed by 01 and by 31, whatever the month's
    // length.
    q += SpotsPerLine(c.month + QStringLiteral("01"), c.month + QStringLiteral("31"), dialect);
    q += QStringLiteral("INNER JOIN ad_Order_Detail OD ON OD.Item = L.Item "
                        "INNER JOIN ad_Order O ON O.Order_ID = OD.Order_ID "
                        "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                        "INNER JOIN m_Company Co ON Co.Company_ID = C.Company_ID ");
    // Product, vendor, medium and purchase come in by LEFT JOIN, so an order missing one of them
    // still shows, with that cell left empty.
    if (c.detail)
        q.append(QStringLiteral("LEFT JOIN m_Product P ON P.Product_ID = O.Product_ID "
                                "LEFT JOIN sms_Vendor V ON V.Vendor_ID = OD.Vendor_ID "
                                "LEFT JOIN m_Media M ON M.Media_ID = OD.Media_ID "
                                // Every spot lies in the month, so its purchase order is the month's.
                                "LEFT JOIN ad_Purchase Pu ON Pu.Order_ID = O.Order_ID AND Pu.Vendor_ID = OD.Vendor_ID "
                                "AND Pu.Order_Month = ? "),
                 {c.month});
    q += QStringLiteral("WHERE OD.Client_Booking = 0 AND ");
    q += OrderStateCondition(c.state);
    // The company key filters on the company of the order's client, since Co is joined through the
    // client and not through the order.
    q += EqualsCondition(QStringLiteral("Co.Company_ID"), c.key(LookupKind::Company));
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += EqualsCondition(QStringLiteral("O.Client_ID"), c.key(LookupKind::Client), true);
    q += EqualsCondition(QStringLiteral("O.Contract_Type"), c.contractType);
    q += EqualsCondition(QStringLiteral("O.Client_P2"), c.clientCompany);
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"), QString()});
    // One row per order and shown medium and vendor name: media or vendors
    // of one name are one row, as the row cannot tell them apart.
    if (c.detail)
        q += QStringLiteral(
            " GROUP BY O.Group_ID, Co.Company_Name, C.Client_Name, P.Product_Name, O.Order_ID, O.Media_Type, "
            "O.Start_Date, O.End_Date, O.Contract_No, M.Media_Name, V.Vendor_Name, O.Pay_Remark, Pu.Pay_Remark "
            "ORDER BY Co.Company_Name, C.Client_Name, P.Product_Name, O.Order_ID, M.Media_Name, V.Vendor_Name, "
            "Pu.Pay_Remark");
    else
        q += QStringLiteral(" GROUP BY Co.Company_Name, C.Client_Name ORDER BY Co.Company_Name, C.Client_Name");
    return q;
}

QString AiringPeriod(const QString& start, const QString& end)
{
    // Both dates need at least eight characters, else the period is empty. The parts come from the
    // fifth and sixth characters and the last two, so a start ending 0305 and an end ending 0312
    // give "03.05-03.12".
    if (start.size() < 8 || end.size() < 8)
        return {};
    return start.mid(4, 2) + QLatin1Char('.') + start.right(2) + QLatin1Char('-') + end.mid(4, 2) +
           QLatin1Char('.') + end.right(2);
}

MonthlyTotals TotalOf(const std::vector<MonthlyRow>& rows)
{
    // An empty list gives a default MonthlyTotals; cost and media cost are summed separately over
    // every row.
    MonthlyTotals t;
    for (const MonthlyRow& r : rows) {
        t.cost += r.cost;
        t.costMedia += r.costMedia;
    }
    return t;
}

ConditionForm MonthlySalesForm()
{
    ConditionForm f;
    f.form = QStringLiteral("frm0709_Filter");
    f.period = PeriodKind::Month;
    f.contractType = true;
    f.contractTypeName = QStringLiteral("cboSpot");
    f.clientCompany = true;
    // Client rows show pick cell 2. Client and vendor picks use list mode 1, company and media
    // picks mode 0.
    f.lookups = {
        {LookupKind::Company, QStringLiteral("公司名称:"), QStringLiteral("公司查询"), 1, 0},
        {LookupKind::Client, QStringLiteral("客户名称:"), QStringLiteral("客户查询"), 2, 1},
        {LookupKind::Media, QStringLiteral("媒体名称:"), QStringLiteral("媒介资料查询"), 1, 0},
        {LookupKind::Vendor, QStringLiteral("供应商:"), QStringLiteral("供应商查询"), 1, 1},
    };
    // Lookup boxes here take typing. A typed name without a pick stays on OK with an empty key, so
    // such a run finds nothing for that name.
    f.lockedLookups = false;
    f.typedNamesStay = true;
    f.upperFirst = true;
    f.detailBox = true;
    return f;
}

Result<std::vector<MonthlyRow>> MonthlySalesStore::rows(const ReportConditions& c) const
{
    const SqlFragment q = MonthlySalesQuery(c, user(), db().dialect());
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<MonthlyRow> out;
    out.reserve(size_t(rs->size()));
    for (int r = 0; r < rs->size(); ++r) {
        MonthlyRow m;
        m.companyName = rs->text(r, QStringLiteral("Company_Name"));
        m.clientName = rs->text(r, QStringLiteral("Client_Name"));
        // Only the detailed query selects these columns, so the per-client form leaves them empty.
        if (c.detail) {
            m.groupId = rs->text(r, QStringLiteral("Group_ID"));
            m.productName = rs->text(r, QStringLiteral("Product_Name"));
            m.orderId = rs->text(r, QStringLiteral("Order_ID"));
            m.mediaType = rs->text(r, QStringLiteral("Media_Type"));
            m.vendorName = rs->text(r, QStringLiteral("Vendor_Name"));
            m.startDate = rs->text(r, QStringLiteral("Start_Date"));
            m.endDate = rs->text(r, QStringLiteral("End_Date"));
            m.contractNo = rs->text(r, QStringLiteral("Contract_No"));
            m.mediaName = rs->text(r, QStringLiteral("Media_Name"));
            m.payRemark = rs->text(r, QStringLiteral("Pay_Remark"));
            m.receiveRemark = rs->text(r, QStringLiteral("Receive_Remark"));
        }
        // Cost and Cost_Media are read by name in both forms, because their position differs
        // between the two select lists.
        m.cost = Money::fromVariant(rs->value(r, QStringLiteral("Cost")));
        m.costMedia = Money::fromVariant(rs->value(r, QStringLiteral("Cost_Media")));
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace k7::reports

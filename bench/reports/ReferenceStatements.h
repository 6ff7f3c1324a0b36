/*
 * Builds the reference SQL for each report as parameterized SqlFragment values: a statement text
 * plus bound values that join every spot row to its detail line, order and masters, filter by the
 * conditions, then group and sort. Each builder opens with a fixed SELECT whose WHERE ends in "AND
 * ", appends OrderStateCondition, then equality filters and the user's row scope, and closes with
 * GROUP BY and ORDER BY. Bound values follow the order of their placeholders in the text, so
 * fragments must be appended in the order shown. Dates are compared as yyyyMMdd texts.
 */
#pragma once
// The report statements as they read the spot rows before: every spot row
// joined to its line, order and masters, grouped by the shown names. The
// benchmarks read each once and require the program's rows to be the very
// same, row for row.
#include "reports/data/ReportConditions.h"
#include "reports/data/SalesDetail.h"

namespace k7::bench::reference {

using namespace k7::reports;

// Per medium, project, project detail and show date: the seconds, client amount and media amount
// of the period between c.from and c.to.
inline SqlFragment PeriodSalesQuery(const ReportConditions& c, const UserContext& user)
{
    // A package's header line (a non-empty Package_ID with Package_Item 0) adds no seconds; only
    // its items do. With Length 15 and Spot 2, a header adds 0 and an item adds 30. Production is
    // added once per spot row.
    SqlFragment q(QStringLiteral(
        "SELECT OD.Media_ID, M.Media_Name, OD.Project, OD.Project_Detail, OS.Show_Date, "
        "SUM(CASE WHEN OD.Package_ID > '' AND OD.Package_Item = 0 THEN 0 ELSE OD.Length * OS.Spot END) AS date_Daypart, "
        "SUM(OD.Price_Net * OS.Spot + OD.Production) AS date_Sale, "
        "SUM(OD.Price_Net_Media * OS.Spot + OD.Production_Media) AS date_Media "
        "FROM ad_Order_Detail OD INNER JOIN m_Media M ON M.Media_ID = OD.Media_ID "
        "INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item "
        "INNER JOIN ad_Order O ON O.Order_ID = OD.Order_ID "
        "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
        "WHERE OS.Show_Date >= ? AND OS.Show_Date <= ? AND "),
        {c.from.toString(QStringLiteral("yyyyMMdd")), c.to.toString(QStringLiteral("yyyyMMdd"))});
    // The text above ends in "AND ", so the fragment appended right here must open with a bare
    // condition; moving another append ahead of it would leave the statement malformed.
    q += OrderStateCondition(c.state);
    q += EqualsCondition(QStringLiteral("C.Company_ID"), c.key(LookupKind::Company));
    q += EqualsCondition(QStringLiteral("O.Client_ID"), c.key(LookupKind::Client), true);
    q += EqualsCondition(QStringLiteral("O.Product_ID"), c.key(LookupKind::Product), true);
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += EqualsCondition(QStringLiteral("O.Contract_Type"), c.contractType);
    // The booking status filter is only added when the optional holds a value; otherwise every
    // status is read.
    if (c.bookingStatus)
        q.append(QStringLiteral(" AND O.Booking_Status = ?"), {*c.bookingStatus});
    // The scope columns are given in a fixed order: client, market, medium, media type, vendor.
    // Later builders pass an empty text in a slot to leave that scope out.
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"),
                                   QStringLiteral("OD.Vendor_ID")});
    // ORDER BY repeats the grouping keys in the same order, so rows come in a stable order on both
    // engines.
    q += QStringLiteral(
        " GROUP BY OD.Media_ID, M.Media_Name, OD.Project, OD.Project_Detail, OS.Show_Date"
        " ORDER BY OD.Media_ID, M.Media_Name, OD.Project, OD.Project_Detail, OS.Show_Date");
    return q;
}

// The month's client and media amounts, per order line group when c.detail is set, else per
// company and client name.
inline SqlFragment MonthlySalesQuery(const ReportConditions& c, const UserContext& user)
{
    // COALESCE turns a group with no summable amounts into 0 instead of NULL; the trailing space
    // lets the FROM text follow.
    const QString sums = QStringLiteral(
        "COALESCE(SUM(OD.Price_Net * OS.Spot + OD.Production), 0) AS Cost, "
        "COALESCE(SUM(OD.Price_Net_Media * OS.Spot + OD.Production_Media), 0) AS Cost_Media ");
    SqlFragment q;
    // The detail form joins products, vendors, media and purchases with LEFT JOIN, so an order
    // without them still yields a row, with NULL names.
    if (c.detail) {
        q = SqlFragment(
            QStringLiteral("SELECT O.Group_ID, Co.Company_Name, C.Client_Name, P.Product_Name, O.Order_ID, "
                           "O.Media_Type, V.Vendor_Name, O.Start_Date, O.End_Date, O.Contract_No, M.Media_Name, "
                           "O.Pay_Remark, Pu.Pay_Remark AS Receive_Remark, ") +
                sums +
                QStringLiteral(
                    "FROM ad_Order O INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID "
                    "INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item "
                    "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                    "INNER JOIN m_Company Co ON Co.Company_ID = C.Company_ID "
                    "LEFT JOIN m_Product P ON P.Product_ID = O.Product_ID "
                    "LEFT JOIN sms_Vendor V ON V.Vendor_ID = OD.Vendor_ID "
                    "LEFT JOIN m_Media M ON M.Media_ID = OD.Media_ID "
                    // Every spot lies in the month, so its purchase order is the month's.
                    "LEFT JOIN ad_Purchase Pu ON Pu.Order_ID = O.Order_ID AND Pu.Vendor_ID = OD.Vendor_ID "
                    "AND Pu.Order_Month = ? "),
            {c.month});
    } else {
        // The summary form needs only the company and client joins, because it groups by their
        // names alone.
        q = SqlFragment(QStringLiteral("SELECT Co.Company_Name, C.Client_Name, ") + sums +
                        QStringLiteral("FROM ad_Order O INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID "
                                       "INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item "
                                       "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                                       "INNER JOIN m_Company Co ON Co.Company_ID = C.Company_ID "));
    }
    // In the detail form, c.month is bound before these two dates because its placeholder comes
    // first in the text. Lines with a non-zero Client_Booking are left out. Day 31 as the upper
    // bound covers every month: "20260228" <= "20260231" as text.
    q.append(QStringLiteral("WHERE OD.Client_Booking = 0 AND OS.Show_Date >= ? AND OS.Show_Date <= ? AND "),
             {c.month + QStringLiteral("01"), c.month + QStringLiteral("31")});
    q += OrderStateCondition(c.state);
    q += EqualsCondition(QStringLiteral("Co.Company_ID"), c.key(LookupKind::Company));
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += EqualsCondition(QStringLiteral("O.Client_ID"), c.key(LookupKind::Client), true);
    q += EqualsCondition(QStringLiteral("O.Contract_Type"), c.contractType);
    q += EqualsCondition(QStringLiteral("O.Client_P2"), c.clientCompany);
    // The empty last slot passes no vendor column to the scope.
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"), QString()});
    // The detail GROUP BY includes every non-aggregated column, Pu.Pay_Remark among them, so the
    // statement stays valid on PostgreSQL as well as SQLite.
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

// The month's package lines per company, client, product (and order when c.detail) and show date.
// Only lines with a non-empty Package_ID are read.
inline SqlFragment PackageSalesQuery(const ReportConditions& c, const UserContext& user)
{
    // The trailing ", " lets the same key text be reused inside the SELECT, GROUP BY and ORDER BY
    // lists.
    const QString group = QStringLiteral("Co.Company_ID, C.Client_ID, P.Product_ID, ");
    // Empty unless c.detail is set, so the per-product form simply leaves out the order column
    // everywhere it is spliced in.
    const QString order = c.detail ? QStringLiteral("O.Order_ID, ") : QString();
    // Seconds count the package's items, the receivable its header line
    // (which carries the client price), the payable every line of it.
    SqlFragment q(QStringLiteral("SELECT ") + order + group +
                  QStringLiteral(
                      "Co.Company_Name, C.Client_Name, P.Product_Name, OS.Show_Date, "
                      "SUM(CASE WHEN OD.Package_Item = 0 THEN 0 ELSE OD.Length * OS.Spot END) AS Length, "
                      "SUM(CASE WHEN OD.Package_Item = 0 THEN OD.Price_Net * OS.Spot ELSE 0 END) AS Cost, "
                      "SUM(OD.Price_Net_Media * OS.Spot) AS Cost_Media "
                      "FROM ad_Order O "
                      "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                      "INNER JOIN m_Company Co ON Co.Company_ID = C.Company_ID "
                      "INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
                      "INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID "
                      "INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item "
                      "WHERE OD.Package_ID > '' AND OS.Show_Date >= ? AND OS.Show_Date <= ? AND "),
                  {c.month + QStringLiteral("01"), c.month + QStringLiteral("31")});
    q += OrderStateCondition(c.state);
    q += EqualsCondition(QStringLiteral("Co.Company_ID"), c.key(LookupKind::Company));
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"), QString()});
    // For the detail form this yields "ORDER BY Co.Company_ID, C.Client_ID, P.Product_ID,
    // O.Order_ID, OS.Show_Date": each product's (or order's) days come in sequence.
    q += QStringLiteral(" GROUP BY ") + group + QStringLiteral("Co.Company_Name, C.Client_Name, P.Product_Name, ") +
         order + QStringLiteral("OS.Show_Date ORDER BY ") + group + order + QStringLiteral("OS.Show_Date");
    return q;
}

// Airtime per slot and show date, counting only package items (Package_Item > 0); with perProduct
// set, products are split apart and m_Product is joined.
inline SqlFragment AirtimeQuery(const ReportConditions& c, const UserContext& user, bool perProduct)
{
    // This key list is only used for GROUP BY; the SELECT names the same columns itself, with
    // aliases for the media prices.
    const QString slot = QStringLiteral(
        "M.Media_ID, M.Media_Name, OD.Program_Name, OD.Position, OD.Start_Time, OD.GRPs, OD.Length, "
        "OD.Price_Media, OD.Discount_Media, OD.Price_Net_Media, OS.Show_Date");
    // The trailing ", " lets the product columns sit in front of the slot columns in the SELECT
    // and GROUP BY.
    const QString product = perProduct ? QStringLiteral("P.Product_ID, P.Product_Name, ") : QString();
    SqlFragment q(QStringLiteral("SELECT ") + product +
                  QStringLiteral("M.Media_ID, M.Media_Name, OD.Program_Name, OD.Position, OD.Start_Time, OD.GRPs, "
                                 "OD.Length, OD.Price_Media AS Price, OD.Discount_Media AS Discount, "
                                 "OD.Price_Net_Media AS Price_Net, SUM(OS.Spot) AS Spots, OS.Show_Date "
                                 "FROM ad_Order O INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID "
                                 "INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item ") +
                  (perProduct ? QStringLiteral("INNER JOIN m_Product P ON P.Product_ID = O.Product_ID ") : QString()) +
                  QStringLiteral("INNER JOIN m_Media M ON M.Media_ID = OD.Media_ID "
                                 "WHERE OD.Package_ID <> '' AND OD.Package_Item > 0 "));
    // Bound after the fixed text, whose WHERE has no placeholder of its own.
    q.append(QStringLiteral("AND OS.Show_Date >= ? AND OS.Show_Date <= ? AND "),
             {c.month + QStringLiteral("01"), c.month + QStringLiteral("31")});
    q += OrderStateCondition(c.state);
    q += EqualsCondition(QStringLiteral("O.Client_ID"), c.key(LookupKind::Client), true);
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("O.Product_ID"), c.key(LookupKind::Product), true);
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"), QString()});
    // perProduct adds P.Product_ID and P.Product_Name to the grouping, so one slot reached through
    // two products gives two rows.
    q += QStringLiteral(" GROUP BY ") + product + slot;
    // The whole slot key, then the date: one slot's days come together.
    q += QStringLiteral(" ORDER BY ") + (perProduct ? QStringLiteral("P.Product_ID, ") : QString()) +
         QStringLiteral("M.Media_ID, OD.Start_Time, OD.Length, OD.Program_Name, OD.Position, OD.GRPs, "
                        "OD.Price_Media, OD.Price_Net_Media, OS.Show_Date");
    return q;
}

// The joins every analysis reads: orders, their lines, the spot rows, the client.
inline const char* const kSpotRows =
    "FROM ad_Order O INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID "
    "INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item "
    "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID ";

// `select` over the spot rows (and `join`) of the period, in the order
// state, of the client's company and within the user's client, market,
// medium and media type scopes.
inline SqlFragment spotRowsQuery(const char* select, const char* join, const ReportConditions& c, const UserContext& user,
                          const QString& companyColumn)
{
    // The select text must end in a space and join may be empty, since the texts are joined
    // directly in front of the WHERE.
    SqlFragment q(QString::fromUtf8(select) + QString::fromUtf8(kSpotRows) + QString::fromUtf8(join) +
                      QStringLiteral("WHERE OS.Show_Date >= ? AND OS.Show_Date <= ? AND "),
                  {c.from.toString(QStringLiteral("yyyyMMdd")), c.to.toString(QStringLiteral("yyyyMMdd"))});
    q += OrderStateCondition(c.state);
    // The company key is trimmed here, so a key with surrounding blanks still matches; the other
    // builders pass it as it is.
    q += EqualsCondition(companyColumn, c.key(LookupKind::Company).trimmed());
    // Only client, market, medium and media type scopes apply; the vendor slot is empty.
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"), QString()});
    return q;
}


// Client amount and seconds per project and company name, over the period's spot rows.
inline SqlFragment ProjectSalesQuery(const ReportConditions& c, const UserContext& user)
{
    SqlFragment q = spotRowsQuery(
        "SELECT OD.Project, Co.Company_Name, SUM(OD.Price_Net * OS.Spot) AS Cost, "
        // A package's own line carries its price, its items the airtime.
        "SUM((CASE WHEN OD.Package_ID > '' AND OD.Package_Item = 0 THEN 0 ELSE OD.Length END) * OS.Spot) AS Length ",
        "INNER JOIN m_Company Co ON Co.Company_ID = C.Company_ID ", c, user, QStringLiteral("Co.Company_ID"));
    // Leaves out lines whose project is empty; the earlier fragments each end on a complete
    // condition, so this starts with " AND".
    q += QStringLiteral(" AND OD.Project > ''");
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += EqualsCondition(QStringLiteral("OD.Project"), c.project);
    q += EqualsCondition(QStringLiteral("OD.Spot_Type"), c.spotType);
    q += QStringLiteral(" GROUP BY OD.Project, Co.Company_Name ORDER BY OD.Project, Co.Company_Name");
    return q;
}

// Client and media amounts per month and client type over the period.
inline SqlFragment CompanyMonthQuery(const ReportConditions& c, const UserContext& user)
{
    // SUBSTR of "20260115" gives "202601", so a period spanning two months yields a row per month
    // and type; a NULL client type is grouped with the empty one.
    SqlFragment q = spotRowsQuery("SELECT SUBSTR(OS.Show_Date, 1, 6) AS Month, COALESCE(C.Client_Type, '') AS Client_Type, "
                                  "SUM(OD.Price_Net * OS.Spot + OD.Production) AS Cost_Client, "
                                  "SUM(OD.Price_Net_Media * OS.Spot + OD.Production_Media) AS Cost_Media ",
                                  "", c, user, QStringLiteral("C.Company_ID"));
    // ORDER BY 1, 2 sorts by the month and the client type columns of the select list.
    q += QStringLiteral(" GROUP BY SUBSTR(OS.Show_Date, 1, 6), COALESCE(C.Client_Type, '') ORDER BY 1, 2");
    return q;
}

// Client amount and profit per client type and client. The profit is the client amount less the
// media amount: Price_Net 100, Price_Net_Media 60, Spot 2, Production 10, Production_Media 4 gives
// 40 * 2 + 6 = 86.
inline SqlFragment BrandSalesQuery(const ReportConditions& c, const UserContext& user)
{
    SqlFragment q = spotRowsQuery(
        "SELECT COALESCE(C.Client_Type, '') AS Client_Type, C.Client_ID, C.Client_Name, "
        "SUM(OD.Price_Net * OS.Spot + OD.Production) AS Cost, "
        "SUM((OD.Price_Net - OD.Price_Net_Media) * OS.Spot + OD.Production - OD.Production_Media) AS Cost_Profit ",
        "", c, user, QStringLiteral("C.Company_ID"));
    // Clients sort by ID within their type, not by name.
    q += QStringLiteral(" GROUP BY COALESCE(C.Client_Type, ''), C.Client_ID, C.Client_Name ORDER BY 1, C.Client_ID");
    return q;
}

// The multiplier that adds commissions and their taxes to a net amount: 1 with no commission, else
// 1 plus both commissions plus the tax on each flagged commission. With Ad_Comm 0.1, Agency_Comm
// 0.05, Tax 0.06, Tax_Ad 1, Tax_Agency 0 it is 1 + 0.15 + 0.006 = 1.156.
inline const char* const kFactor =
    "CASE WHEN O.Ad_Comm + O.Agency_Comm = 0 THEN 1 ELSE 1 + O.Ad_Comm + O.Agency_Comm"
    " + CASE WHEN O.Tax_Ad = 1 THEN O.Ad_Comm * O.Tax ELSE 0 END"
    " + CASE WHEN O.Tax_Agency = 1 THEN O.Agency_Comm * O.Tax ELSE 0 END END";


// Budget and media cost per month, salesperson, client, product, order, medium and remark over the
// period.
inline SqlFragment SalesPerformanceQuery(const ReportConditions& c, const UserContext& user)
{
    // A production amount counts once per spot row of its line.
    const QString sale = QStringLiteral("(OS.Spot * OD.Price_Net + COALESCE(OD.Production, 0))");
    // Because sale is in parentheses, the factor scales the production amount as well as the spot
    // amount when c.tax is set.
    const QString budget = c.tax ? sale + QStringLiteral(" * (") + QLatin1String(kFactor) + QLatin1Char(')') : sale;
    SqlFragment q(QStringLiteral("SELECT SUBSTR(OS.Show_Date, 1, 6) AS Month, U.User_Name, C.Client_Name, "
                                 "P.Product_Name, O.Order_ID, O.Start_Date, O.End_Date, "
                                 "COALESCE(SUM(") +
                  budget +
                  QStringLiteral("), 0) AS Budget, "
                                 "COALESCE(SUM(OS.Spot * OD.Price_Net_Media + COALESCE(OD.Production_Media, 0)), 0) "
                                 "AS Cost_Media, M.Media_Name, O.Remark "
                                 "FROM ad_Order O INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID "
                                 "INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item "
                                 "INNER JOIN m_Media M ON M.Media_ID = OD.Media_ID "
                                 "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                                 "INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
                                 // An order whose salesperson is no user still counts, without a name.
                                 "LEFT JOIN sys_User U ON U.User_ID = O.AE "
                                 "WHERE OS.Show_Date >= ? AND OS.Show_Date <= ? AND "),
                  {c.from.toString(QStringLiteral("yyyyMMdd")), c.to.toString(QStringLiteral("yyyyMMdd"))});
    q += OrderStateCondition(c.state);
    q += EqualsCondition(QStringLiteral("C.Company_ID"), c.key(LookupKind::Company));
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += EqualsCondition(QStringLiteral("O.AE"), c.key(LookupKind::User));
    // Only the client and market scopes apply to this report; the medium, media type and vendor
    // slots are empty.
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"), QString(), QString(),
                                   QString()});
    // Names compared as texts: an order without a salesperson sorts first on both engines.
    q += QStringLiteral(
        " GROUP BY SUBSTR(OS.Show_Date, 1, 6), U.User_Name, C.Client_Name, P.Product_Name, O.Order_ID, O.Start_Date, "
        "O.End_Date, M.Media_Name, O.Remark, O.Client_ID, O.Product_ID "
        "ORDER BY 1, COALESCE(U.User_Name, ''), O.Client_ID, O.Product_ID, O.Order_ID, M.Media_Name");
    return q;
}

// Per order line, its prices, spot count and amounts. The caller gives the filter, and range
// limits the orders read.
inline SqlFragment SalesDetailQuery(const SqlFragment& condition, bool tax, const UserContext& user, const OrderRange& range)
{
    // With tax, each spot amount is multiplied by CommissionTaxFactor() inside the sum; the chosen
    // text replaces %1 in the statement.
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
    // Without a condition, "WHERE 1=1 " is put in its place, so the range and scope fragments that
    // follow can always start with AND.
    q += condition.isEmpty() ? SqlFragment(QStringLiteral("WHERE 1=1 ")) : condition;
    // from is inclusive and below exclusive, each left out when empty: from "O100" and below
    // "O200" keep orders in [O100, O200) by text comparison.
    if (!range.from.isEmpty())
        q.append(QStringLiteral(" AND O.Order_ID >= ?"), {range.from});
    if (!range.below.isEmpty())
        q.append(QStringLiteral(" AND O.Order_ID < ?"), {range.below});
    // Designated initializers name only the client and market columns; the other scope fields keep
    // their default values.
    q += RowScopeConditions(user, {.client = QStringLiteral("O.Client_ID"), .market = QStringLiteral("O.Market_ID")});
    // No line key: lines of an order that agree in every shown column are one row.
    // The order of an order's lines, which the first four keys leave open, by
    // their columns as the program gives them, so that rows compare one by one.
    q += QStringLiteral(
        " GROUP BY O.Client_ID, O.Product_ID, C.Client_Name, P.Product_Name, O.Order_ID, OD.Vendor_ID, O.Vendor_ID, "
        "O.Start_Date, O.End_Date, Me.Media_Name, O.Project_Code, O.Market_ID, OD.Price, OD.Discount, OD.Price_Net, "
        "OD.Price_Media, OD.Discount_Media, OD.Price_Net_Media, M.Market_Name, Ma.Material_Name, OD.Program_Name, "
        "OD.Start_Time, OD.End_Time, OD.Length, OD.PIB, OD.Dayofweek, V.Vendor_Name"
        " ORDER BY O.Order_ID, O.Project_Code, O.Client_ID, O.Product_ID, OD.Vendor_ID, Me.Media_Name, OD.Price, "
        "OD.Discount, OD.Price_Net, OD.Price_Media, OD.Discount_Media, OD.Price_Net_Media, Ma.Material_Name, "
        "OD.Program_Name, OD.Start_Time, OD.End_Time, OD.Length, OD.PIB, OD.Dayofweek");
    return q;
}

} // namespace k7::bench::reference

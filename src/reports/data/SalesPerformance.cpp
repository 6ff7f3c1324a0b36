#include "reports/data/SalesPerformance.h"

namespace k7::reports {

namespace {

// 1 without commissions; else 1 + both commissions + the tax on each that carries it.
const char* const kFactor =
    "CASE WHEN O.Ad_Comm + O.Agency_Comm = 0 THEN 1 ELSE 1 + O.Ad_Comm + O.Agency_Comm"
    " + CASE WHEN O.Tax_Ad = 1 THEN O.Ad_Comm * O.Tax ELSE 0 END"
    " + CASE WHEN O.Tax_Agency = 1 THEN O.Agency_Comm * O.Tax ELSE 0 END END";

} // namespace

SqlFragment SalesPerformanceQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect)
{
    // A production amount counts once per spot row of its line: the spot
    // rows come collapsed per line and month, so it counts Records times.
    const QString sale = QStringLiteral("(L.Spots * OD.Price_Net + COALESCE(OD.Production, 0) * L.Records)");
    const QString budget = c.tax ? sale + QStringLiteral(" * (") + QLatin1String(kFactor) + QLatin1Char(')') : sale;
    const bool company = !c.key(LookupKind::Company).isEmpty();
    // Everything shown but the medium belongs to the order, so the line-month
    // rows are summed per month, order and medium first, joining only what
    // the conditions need, and the few groups take their names after. Two
    // media of one name in one order still make one row: the groups are
    // summed again by the names.
    SqlFragment q(QStringLiteral("SELECT G.Part AS Month, U.User_Name, C.Client_Name, P.Product_Name, O.Order_ID, "
                                 "O.Start_Date, O.End_Date, COALESCE(SUM(G.Budget), 0) AS Budget, "
                                 "COALESCE(SUM(G.Cost_Media), 0) AS Cost_Media, M.Media_Name, O.Remark FROM "
                                 "(SELECT L.Part, O.Order_ID, OD.Media_ID, SUM(") +
                  budget +
                  QStringLiteral(") AS Budget, "
                                 "SUM(L.Spots * OD.Price_Net_Media + COALESCE(OD.Production_Media, 0) * L.Records) "
                                 "AS Cost_Media FROM "));
    q += SpotsPerMonth(c.from, c.to, dialect);
    q += QStringLiteral("INNER JOIN ad_Order_Detail OD ON OD.Item = L.Item "
                        "INNER JOIN ad_Order O ON O.Order_ID = OD.Order_ID ");
    if (company)
        q += QStringLiteral("INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID ");
    q += QStringLiteral("WHERE ");
    q += OrderStateCondition(c.state);
    if (company)
        q += EqualsCondition(QStringLiteral("C.Company_ID"), c.key(LookupKind::Company));
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += EqualsCondition(QStringLiteral("O.AE"), c.key(LookupKind::User));
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"), QString(), QString(),
                                   QString()});
    q += QStringLiteral(" GROUP BY L.Part, O.Order_ID, OD.Media_ID) G "
                        "INNER JOIN ad_Order O ON O.Order_ID = G.Order_ID "
                        "INNER JOIN m_Media M ON M.Media_ID = G.Media_ID "
                        "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                        "INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
                        // An order whose salesperson is no user still counts, without a name.
                        "LEFT JOIN sys_User U ON U.User_ID = O.AE "
                        // Names compared as texts: an order without a salesperson sorts first on both engines.
                        "GROUP BY G.Part, U.User_Name, C.Client_Name, P.Product_Name, O.Order_ID, O.Start_Date, "
                        "O.End_Date, M.Media_Name, O.Remark, O.Client_ID, O.Product_ID "
                        "ORDER BY 1, COALESCE(U.User_Name, ''), O.Client_ID, O.Product_ID, O.Order_ID, M.Media_Name");
    return q;
}

std::vector<PerformanceLine> PerformanceLines(const std::vector<PerformanceRow>& rows)
{
    using K = PerformanceLine::Kind;
    std::vector<PerformanceLine> out;
    if (rows.empty())
        return out;
    out.reserve(rows.size() + 8);
    PerformanceLine month{K::Subtotal, nullptr, {}, {}}, total{K::Total, nullptr, {}, {}};
    QString current = rows.front().month;
    for (const PerformanceRow& r : rows) {
        if (r.month != current) {
            out.push_back(month);
            month = {K::Subtotal, nullptr, {}, {}};
            current = r.month;
        }
        out.push_back({K::Order, &r, r.budget, r.costMedia});
        for (PerformanceLine* s : {&month, &total}) {
            s->budget += r.budget;
            s->costMedia += r.costMedia;
        }
    }
    out.push_back(month);
    out.push_back(total);
    return out;
}

ConditionForm SalesPerformanceForm()
{
    ConditionForm f;
    f.form = QStringLiteral("frm0718_Filter");
    f.confirmIncludeLater = false;
    f.periodLabel = QStringLiteral("广告周期:");
    f.datesDefault = DatesDefault::ThisMonth;
    f.lookups = {
        {LookupKind::Company, QStringLiteral("公司名称:"), QStringLiteral("公司查询"), 1, 0},
        {LookupKind::Media, QStringLiteral("媒体名称:"), QStringLiteral("媒介资料查询"), 1, 0},
        {LookupKind::Vendor, QStringLiteral("供应商:"), QStringLiteral("供应商查询"), 1, 0},
        {LookupKind::User, QStringLiteral("业务人员:"), QStringLiteral("业务人员查询"), 1, 0},
    };
    f.taxBox = true;
    return f;
}

Result<std::vector<PerformanceRow>> SalesPerformanceStore::rows(const ReportConditions& c) const
{
    const SqlFragment q = SalesPerformanceQuery(c, user(), db().dialect());
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    const int month = rs->indexOf(QStringLiteral("Month")), userName = rs->indexOf(QStringLiteral("User_Name")),
              client = rs->indexOf(QStringLiteral("Client_Name")), product = rs->indexOf(QStringLiteral("Product_Name")),
              order = rs->indexOf(QStringLiteral("Order_ID")), start = rs->indexOf(QStringLiteral("Start_Date")),
              end = rs->indexOf(QStringLiteral("End_Date")), budget = rs->indexOf(QStringLiteral("Budget")),
              media = rs->indexOf(QStringLiteral("Cost_Media")), mediaName = rs->indexOf(QStringLiteral("Media_Name")),
              remark = rs->indexOf(QStringLiteral("Remark"));
    std::vector<PerformanceRow> out;
    out.reserve(size_t(rs->size()));
    for (int r = 0; r < rs->size(); ++r) {
        PerformanceRow p;
        p.month = rs->value(r, month).toString();
        p.userName = rs->value(r, userName).toString();
        p.clientName = rs->value(r, client).toString();
        p.productName = rs->value(r, product).toString();
        p.orderId = rs->value(r, order).toString();
        p.startDate = rs->value(r, start).toString();
        p.endDate = rs->value(r, end).toString();
        p.budget = Money::fromVariant(rs->value(r, budget));
        p.costMedia = Money::fromVariant(rs->value(r, media));
        p.mediaName = rs->value(r, mediaName).toString();
        p.remark = rs->value(r, remark).toString();
        out.push_back(std::move(p));
    }
    return out;
}

// ---- the print

namespace {

// Sheet column of each grid column; the amounts land as numbers.
struct PerformanceCell {
    const char* col;
    const char* key;
    bool amount;
};
const PerformanceCell kPerformanceCells[] = {
    {"A", "User_Name", false},    {"B", "Order_ID", false}, {"C", "Client_Name", false}, {"D", "Product_Name", false},
    {"E", "Media_Name", false},   {"F", "Period", false},   {"G", "Budget", true},       {"H", "Cost_Media", true},
    {"I", "Cost", true},          {"J", "Remark", false},
};

} // namespace

PerformanceExportWriter::PerformanceExportWriter(QDate from, QDate to, std::vector<Row> rows)
    : m_from(from), m_to(to), m_rows(std::move(rows))
{
}

bool PerformanceExportWriter::writeKey(xl::Workbook& wb, const QString&, int, output::RunContext& ctx)
{
    xl::Worksheet s = wb.sheet(0);
    s.setText(3, 2, m_from.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('-') +
                        m_to.toString(QStringLiteral("yyyy/MM/dd")));
    // The one amount column becomes three; what stood right of it moves on.
    const int g = output::colOf("G");
    s.insertColumnCopies(g, 1, 2);
    s.setText(5, g, QStringLiteral("收入"));
    s.setText(5, g + 1, QStringLiteral("支出"));
    s.setText(5, g + 2, QStringLiteral("利润"));
    const int n = int(m_rows.size());
    for (int i = 0; i < n; ++i) {
        if (ctx.cancelled())
            break;
        const int row = i + 6;
        output::ensureRow(s, row, 5 + kPreparedRows);
        const Row& r = m_rows[size_t(i)];
        for (const PerformanceCell& c : kPerformanceCells) {
            const QString text = r.value(QLatin1String(c.key));
            Money m;
            // The grid's text: an amount that could not be read stays its mark.
            if (c.amount && Money::parse(text, &m))
                output::num(s, row, c.col, m);
            else
                output::put(s, row, c.col, text);
        }
        ctx.setProgress((100 * (i + 1)) / n);
    }
    return true;
}

} // namespace k7::reports

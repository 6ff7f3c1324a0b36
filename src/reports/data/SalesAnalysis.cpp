/*
 * Builds the statements for the project, company and brand sales analyses, reads their result sets
 * into typed rows through SalesAnalysisStore, and folds those rows into grid lines of text cells.
 * Each analysis runs the same way: a query function, then a store method that maps the columns by
 * position, then a *Lines function that writes the cells and keeps a rounded cost on each line for
 * a later share pass. The shared helper blockLines groups key-ordered rows into blocks, using a
 * case-blind key, with subtotals and a grand total. ShareOf and PercentText turn amounts into
 * percent text, and an unreadable amount gives unread text. The *Lines functions depend on the
 * ORDER BY of their queries, and CompanyLines also needs the columns from clientTypes.
 */
#include "reports/data/SalesAnalysis.h"

#include <algorithm>
#include <cmath>

namespace k7::reports {

namespace {

// SpotsPerLine takes the period bounds as text in this form, while SpotsPerMonth takes the QDates
// themselves.
const QString kDate = QStringLiteral("yyyyMMdd");

// `select` over the spot rows of the period collapsed per line (and month
// with `byMonth`, as L.Part), their lines, orders and clients (and `join`):
// orders in the state, of the client's company and within the user's
// client, market, medium and media type scopes.
SqlFragment spotRowsQuery(const char* select, const char* join, const ReportConditions& c, const UserContext& user,
                          const QString& companyColumn, const Dialect& dialect, bool byMonth = false)
{
    // `select` must end in a space because "FROM " is appended straight after it, and a non-empty
    // `join` must end in one before "WHERE ".
    SqlFragment q(QString::fromUtf8(select) + QStringLiteral("FROM "));
    q += byMonth ? SpotsPerMonth(c.from, c.to, dialect)
                 : SpotsPerLine(c.from.toString(kDate), c.to.toString(kDate), dialect);
    q += QStringLiteral("INNER JOIN ad_Order_Detail OD ON OD.Item = L.Item "
                        "INNER JOIN ad_Order O ON O.Order_ID = OD.Order_ID "
                        "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID ") +
         QString::fromUtf8(join) + QStringLiteral("WHERE ");
    q += OrderStateCondition(c.state);
    q += EqualsCondition(companyColumn, c.key(LookupKind::Company).trimmed());
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"), QString()});
    // Callers append further conditions beginning with " AND ", as ProjectSalesQuery does, and
    // then their GROUP BY.
    return q;
}

// "#,##0.00" of a figure the user may read, else empty.
QString amountText(const Money& m)
{
    return fmt::money(m.rounded(2));
}

Money fromDouble(double v)
{
    // Scales to Money's units and rounds to the nearest unit, with halves going away from zero
    // (std::llround), so a fractional minutes figure keeps as many decimals as Money's scale
    // holds.
    return Money::fromUnits(std::llround(v * double(Money::Scale)));
}

// Rows (in key order) in blocks of one key, case ignored: the key on a
// block's first line in `keyColumn`, each row's `name` in `nameColumn`, a
// "小计:" line after each block and a "合计:" line last. `figures(line, row)`
// writes the figures of a row and of a sum of rows made with `add(sum, row)`.
template <typename Row, typename Add, typename Figures>
std::vector<AnalysisLine> blockLines(const std::vector<Row>& rows, const QString& keyColumn, QString Row::*key,
                                     const QString& nameColumn, QString Row::*name, Add add, Figures figures)
{
    std::vector<AnalysisLine> out;
    if (rows.empty())
        return out;
    // Row{} value-initialises the sums, so for ProjectSalesRow the length starts as a held 0 and a
    // block of readable lengths stays held.
    Row block{}, all{};
    QString current;
    const auto sumLine = [&](LineKind kind, const QString& caption, const Row& sum) {
        AnalysisLine l;
        l.kind = kind;
        l.cells[keyColumn] = caption;
        figures(l, sum);
        out.push_back(std::move(l));
    };
    for (const Row& r : rows) {
        AnalysisLine l;
        // The first row always opens a block, and later rows open one when their key differs in
        // capitals. For keys "A", "a", "B" the output is A's line, a's line without a key, 小计 of
        // both, B's line, 小计 of B, then 合计.
        if (out.empty() || (r.*key).toUpper() != current) {
            if (!out.empty())
                sumLine(LineKind::Subtotal, QStringLiteral("小计:"), block);
            current = (r.*key).toUpper();
            block = Row{};
            // Only a block's first line shows the key, in that row's own case.
            l.cells[keyColumn] = r.*key;
        }
        l.cells[nameColumn] = r.*name;
        figures(l, r);
        out.push_back(std::move(l));
        // Each row goes into both its block sum and the grand sum, so the total equals the sum of
        // the data rows.
        add(block, r);
        add(all, r);
    }
    // The last block's subtotal is written here, since no later key change triggers it; the early
    // return means at least one block exists.
    sumLine(LineKind::Subtotal, QStringLiteral("小计:"), block);
    sumLine(LineKind::Total, QStringLiteral("合计:"), all);
    return out;
}

} // namespace

QString PercentText(const std::optional<Held<double>>& ratio)
{
    if (!ratio)
        return {};
    if (ratio->isUnread())
        return Money::unreadText();
    // A ratio of 0.25 gives "25.00%".
    return QString::number(**ratio * 100.0, 'f', 2) + QLatin1Char('%');
}

std::optional<Held<double>> ShareOf(const Money& part, const Money& whole)
{
    // The division works on the raw units of both amounts, so Money's scale cancels: 50 units
    // against 200 gives 0.25.
    const Held<int64_t> p = part.units(), w = whole.units();
    if (p.isUnread() || w.isUnread())
        return Held<double>::unread();
    // A whole of zero or less gives no ratio, so PercentText writes an empty cell instead of
    // dividing by zero.
    if (*w <= 0)
        return std::nullopt;
    return Held<double>(double(*p) / double(*w));
}

// ---- project sales

SqlFragment ProjectSalesQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect)
{
    SqlFragment q = spotRowsQuery(
        "SELECT OD.Project, Co.Company_Name, SUM(OD.Price_Net * L.Spots) AS Cost, "
        // A package's own line carries its price, its items the airtime.
        "SUM((CASE WHEN OD.Package_ID > '' AND OD.Package_Item = 0 THEN 0 ELSE OD.Length END) * L.Spots) AS Length ",
        "INNER JOIN m_Company Co ON Co.Company_ID = C.Company_ID ", c, user, QStringLiteral("Co.Company_ID"), dialect);
    // `> ''` drops lines whose project is empty, and also NULL ones, because the comparison is not
    // true for them.
    q += QStringLiteral(" AND OD.Project > ''");
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += EqualsCondition(QStringLiteral("OD.Project"), c.project);
    q += EqualsCondition(QStringLiteral("OD.Spot_Type"), c.spotType);
    // Ordering by project keeps a project's companies adjacent, which blockLines needs in order to
    // form one block per project.
    q += QStringLiteral(" GROUP BY OD.Project, Co.Company_Name ORDER BY OD.Project, Co.Company_Name");
    return q;
}

int PeriodDays(const QDate& from, const QDate& to)
{
    // A period that starts and ends on the same day gives 1; a `to` earlier than `from` gives 0 or
    // less, and ProjectLines then writes no per-day figure.
    return int(from.daysTo(to)) + 1;
}

std::vector<AnalysisLine> ProjectLines(const std::vector<ProjectSalesRow>& rows, int days)
{
    auto out = blockLines(
        rows, QStringLiteral("Project"), &ProjectSalesRow::project, QStringLiteral("Company_Name"),
        &ProjectSalesRow::companyName,
        [](ProjectSalesRow& sum, const ProjectSalesRow& r) {
            sum.cost += r.cost;
            // A single unreadable length makes the block's or the total's length unread as well.
            sum.length = sum.length.isHeld() && r.length.isHeld() ? Held<qint64>(*sum.length + *r.length)
                                                                  : Held<qint64>::unread();
        },
        [&](AnalysisLine& l, const ProjectSalesRow& r) {
            // This rounded cost, not the text, is what the share loop below divides.
            l.cost = r.cost.rounded(2);
            l.cells[QStringLiteral("Cost")] = amountText(r.cost);
            // A length or cost that cannot be read makes no figure per day or minute.
            const Held<double> cost = r.cost.toDouble();
            if (r.length.isUnread()) {
                for (const char* key : {"Length", "Length_Date", "Cost_Date"})
                    l.cells[QLatin1String(key)] = Money::unreadText();
                return;
            }
            // Lengths are seconds: 5400 gives 90.00 minutes, which is 3.00 a day over 30 days, and
            // a cost of 9000 gives 100.00 a minute.
            const double minutes = double(*r.length) / 60.0;
            l.cells[QStringLiteral("Length")] = fmt::money(fromDouble(minutes));
            if (days > 0)
                l.cells[QStringLiteral("Length_Date")] = fmt::money(fromDouble(minutes / days));
            // A length of zero or less leaves Cost_Date unset rather than dividing by zero
            // minutes.
            if (*r.length > 0)
                l.cells[QStringLiteral("Cost_Date")] =
                    cost.isHeld() ? fmt::money(fromDouble(*cost / minutes)) : Money::unreadText();
        });
    // A company's share of its project, from the amounts as shown, against
    // the block's sum (its subtotal follows it).
    Money block;
    // Walking backwards reaches each subtotal before its block's data lines, so `block` holds the
    // right sum when they are reached; subtotal and total lines get "100%".
    for (auto l = out.rbegin(); l != out.rend(); ++l) {
        if (l->kind == LineKind::Subtotal)
            block = l->cost;
        l->cells[QStringLiteral("Ratio")] =
            l->kind == LineKind::Data ? PercentText(ShareOf(l->cost, block)) : QStringLiteral("100%");
    }
    return out;
}

ConditionForm ProjectSalesForm()
{
    ConditionForm f;
    // Filter form of the project analysis: this month by default, with spot type and project lists
    // and company, media and vendor lookups.
    f.form = QStringLiteral("frm0714_Filter");
    f.confirmIncludeLater = false;
    f.periodLabel = QStringLiteral("起止日期:");
    f.datesDefault = DatesDefault::ThisMonth;
    f.spotTypeList = true;
    f.projectList = true;
    f.lockedLookups = false;
    f.upperFirst = true;
    f.lookups = {
        {LookupKind::Company, QStringLiteral("公司名称:"), QStringLiteral("公司查询"), 1, 0},
        {LookupKind::Media, QStringLiteral("媒体名称:"), QStringLiteral("媒介资料查询"), 1, 0},
        {LookupKind::Vendor, QStringLiteral("供应商:"), QStringLiteral("供应商查询"), 1, 0},
    };
    return f;
}

// ---- company sales

SqlFragment CompanyMonthQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect)
{
    // Production counts once per spot row: times the rows of the line.
    SqlFragment q = spotRowsQuery("SELECT L.Part AS Month, COALESCE(C.Client_Type, '') AS Client_Type, "
                                  "SUM(OD.Price_Net * L.Spots + OD.Production * L.Records) AS Cost_Client, "
                                  "SUM(OD.Price_Net_Media * L.Spots + OD.Production_Media * L.Records) AS Cost_Media ",
                                  "", c, user, QStringLiteral("C.Company_ID"), dialect, true);
    // ORDER BY 1, 2 keeps each month's type rows adjacent, which companyMonths relies on to merge
    // them; the COALESCE matches the empty type that clientTypes returns.
    q += QStringLiteral(" GROUP BY L.Part, COALESCE(C.Client_Type, '') ORDER BY 1, 2");
    return q;
}

QString TypeColumnPattern(size_t n)
{
    // Concatenation leaves the %1 for a later arg(): n = 2 gives "Type_%1_2", and arg("Client")
    // then gives "Type_Client_2".
    return QStringLiteral("Type_%1_") + QString::number(n);
}

std::vector<AnalysisLine> CompanyLines(const std::vector<CompanyMonthRow>& rows,
                                       const std::vector<ClientTypeColumn>& types,
                                       const std::optional<CompanyGoals>& goals)
{
    std::vector<AnalysisLine> out;
    if (rows.empty())
        return out;
    // Without goals, default-constructed CompanyGoals are used, and each completion cell is
    // whatever ShareOf gives against their amounts; it is empty when their units are not above 0.
    const CompanyGoals g = goals.value_or(CompanyGoals{});
    const auto completion = [&](AnalysisLine& l, const TypeFigures& t) {
        l.cells[QStringLiteral("Cost_Client_Ratio")] = PercentText(ShareOf(t.client.rounded(2), g.client));
        l.cells[QStringLiteral("Cost_Media_Ratio")] = PercentText(ShareOf(t.media.rounded(2), g.media));
        l.cells[QStringLiteral("Cost_Profit_Ratio")] = PercentText(ShareOf(t.profit().rounded(2), g.profit));
    };
    // `pattern` names the three columns: "Cost_%1_Total" or "Type_%1_<n>".
    const auto amounts = [&](AnalysisLine& l, const QString& pattern, const TypeFigures& t) {
        l.cells[pattern.arg(QLatin1String("Client"))] = amountText(t.client);
        l.cells[pattern.arg(QLatin1String("Media"))] = amountText(t.media);
        l.cells[pattern.arg(QLatin1String("Profit"))] = amountText(t.profit());
    };
    const QString totals = QStringLiteral("Cost_%1_Total");
    TypeFigures sum;
    std::vector<TypeFigures> typeSums(types.size());
    for (const CompanyMonthRow& r : rows) {
        AnalysisLine l;
        // A month stored as "yyyymm" is shown as "yyyy-mm".
        l.cells[QStringLiteral("Month")] = r.month.left(4) + QLatin1Char('-') + r.month.mid(4, 2);
        // The total row sums the amounts as the month rows show them.
        const TypeFigures total{r.total.client.rounded(2), r.total.media.rounded(2)};
        amounts(l, totals, total);
        completion(l, total);
        sum.client += total.client;
        sum.media += total.media;
        for (size_t n = 0; n < types.size(); ++n) {
            // value() returns default figures for a type with no sales in this month, so every
            // type column is written on every month line.
            const TypeFigures t = r.types.value(types[n].type);
            const TypeFigures shown{t.client.rounded(2), t.media.rounded(2)};
            amounts(l, TypeColumnPattern(n), shown);
            // A month's margin is set against the month's sales over every type.
            l.cells[TypeColumnPattern(n).arg(QLatin1String("Ratio"))] = PercentText(ShareOf(shown.profit(), total.client));
            // The type sums add the rounded amounts, so the total line adds up the figures as they
            // are shown.
            typeSums[n].client += shown.client;
            typeSums[n].media += shown.media;
        }
        out.push_back(std::move(l));
    }
    // The total line compares the year's sums with the goals, as each month line does with its own
    // figures.
    AnalysisLine t;
    t.kind = LineKind::Total;
    t.cells[QStringLiteral("Month")] = QStringLiteral("合计");
    amounts(t, totals, sum);
    completion(t, sum);
    // The columns are numbered by their index in `types`, which must be the same list that gives
    // the grid its headers.
    for (size_t n = 0; n < types.size(); ++n) {
        amounts(t, TypeColumnPattern(n), typeSums[n]);
        // The year's margin of a type against its own sales.
        t.cells[TypeColumnPattern(n).arg(QLatin1String("Ratio"))] =
            PercentText(ShareOf(typeSums[n].profit(), typeSums[n].client));
    }
    out.push_back(std::move(t));
    return out;
}

ConditionForm CompanySalesForm()
{
    ConditionForm f;
    f.form = QStringLiteral("frm0715_Filter");
    f.confirmIncludeLater = false;
    f.periodLabel = QStringLiteral("起止日期:");
    f.datesDefault = DatesDefault::YearToDate;
    f.lockedLookups = false;
    f.upperFirst = true;
    f.lookups = {{LookupKind::Company, QStringLiteral("公司名称:"), QStringLiteral("公司查询"), 1, 0}};
    return f;
}

// ---- brand sales

SqlFragment BrandSalesQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect)
{
    SqlFragment q = spotRowsQuery(
        "SELECT COALESCE(C.Client_Type, '') AS Client_Type, C.Client_ID, C.Client_Name, "
        "SUM(OD.Price_Net * L.Spots + OD.Production * L.Records) AS Cost, "
        "SUM((OD.Price_Net - OD.Price_Net_Media) * L.Spots + (OD.Production - OD.Production_Media) * L.Records) "
        "AS Cost_Profit ",
        "", c, user, QStringLiteral("C.Company_ID"), dialect);
    // Rows are ordered by type and then client ID, so blockLines gets one block per type.
    q += QStringLiteral(" GROUP BY COALESCE(C.Client_Type, ''), C.Client_ID, C.Client_Name ORDER BY 1, C.Client_ID");
    return q;
}

std::vector<AnalysisLine> BrandLines(const std::vector<BrandSalesRow>& rows)
{
    // Every line except the last (the total) gets a Ratio cell, subtotal lines included; the
    // Ratio_Profit cell divides the unrounded amounts.
    auto out = blockLines(
        rows, QStringLiteral("Client_Type"), &BrandSalesRow::type, QStringLiteral("Client_Name"),
        &BrandSalesRow::clientName,
        [](BrandSalesRow& sum, const BrandSalesRow& r) {
            sum.cost += r.cost;
            sum.profit += r.profit;
        },
        [&](AnalysisLine& l, const BrandSalesRow& r) {
            l.cost = r.cost.rounded(2);
            l.cells[QStringLiteral("Cost")] = amountText(r.cost);
            l.cells[QStringLiteral("Cost_Profit")] = amountText(r.profit);
            l.cells[QStringLiteral("Ratio_Profit")] = PercentText(ShareOf(r.profit, r.cost));
        });
    // Shares of the report's volume, from the volumes as shown (the total's).
    if (!out.empty())
        for (size_t i = 0; i + 1 < out.size(); ++i)
            out[i].cells[QStringLiteral("Ratio")] = PercentText(ShareOf(out[i].cost, out.back().cost));
    return out;
}

ConditionForm BrandSalesForm()
{
    // Copies the company form, so the year-to-date default and the single company lookup are the
    // same; only the form name differs.
    ConditionForm f = CompanySalesForm();
    f.form = QStringLiteral("frm0717_Filter");
    return f;
}

// ---- store

Result<std::vector<ProjectSalesRow>> SalesAnalysisStore::projectRows(const ReportConditions& c) const
{
    const SqlFragment q = ProjectSalesQuery(c, user(), db().dialect());
    // A read failure is returned unchanged. Columns 0 to 3 are, in SELECT order, project, company
    // name, cost and length.
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<ProjectSalesRow> out;
    out.reserve(size_t(rs->size()));
    for (int r = 0; r < rs->size(); ++r)
        out.push_back({rs->text(r, 0), rs->text(r, 1), Money::fromVariant(rs->value(r, 2)),
                       Money::fromVariant(rs->value(r, 3)).wholePart()});  // unread when the sum cannot be read
    return out;
}

Result<std::vector<ClientTypeColumn>> SalesAnalysisStore::clientTypes() const
{
    auto read = readColumn(QStringLiteral("SELECT DISTINCT COALESCE(Client_Type, '') FROM crm_Client"));
    if (!read)
        return read.error();
    // One order on both engines, whatever their collation.
    QStringList types = *read;
    // QStringList::sort is case-sensitive by default, so the empty type comes first. Each type's
    // index becomes n in TypeColumnPattern.
    types.sort();
    std::vector<ClientTypeColumn> out;
    for (const QString& t : types)
        out.push_back({t, t.isEmpty() ? QStringLiteral("无类型") : t});
    return out;
}

Result<std::vector<CompanyMonthRow>> SalesAnalysisStore::companyMonths(const ReportConditions& c) const
{
    const SqlFragment q = CompanyMonthQuery(c, user(), db().dialect());
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<CompanyMonthRow> out;
    for (int r = 0; r < rs->size(); ++r) {
        const QString month = rs->text(r, 0);
        // Consecutive rows of the same month merge into one CompanyMonthRow; this depends on the
        // query ordering by month.
        if (out.empty() || out.back().month != month)
            out.push_back({month, {}, {}});
        const TypeFigures f{Money::fromVariant(rs->value(r, 2)), Money::fromVariant(rs->value(r, 3))};
        // operator[] inserts zeroed figures for a type seen for the first time. Each row also adds
        // to the month's total across all types.
        TypeFigures& t = out.back().types[rs->text(r, 1)];
        t.client += f.client;
        t.media += f.media;
        out.back().total.client += f.client;
        out.back().total.media += f.media;
    }
    return out;
}

Result<std::optional<CompanyGoals>> SalesAnalysisStore::companyGoals(const QString& company, const QDate& from) const
{
    // Without a company no goals: one company's goals never stand for all.
    if (company.trimmed().isEmpty())
        return std::optional<CompanyGoals>();
    // The year is taken from the start of the period, and only the first row found is read.
    auto rs = read(QStringLiteral("SELECT Goal_Client, Goal_Media, Goal_Profit FROM an_SalesGoal "
                                  "WHERE Kind = 2 AND Key_ID = ? AND Goal_Year = ?"),
                   {company.trimmed(), from.toString(QStringLiteral("yyyy"))});
    if (!rs)
        return rs.error();
    // When no goal row exists, goals are still returned, but with default amounts, so ShareOf
    // decides the completion cells.
    if (rs->size() == 0)
        return std::optional<CompanyGoals>(CompanyGoals{});
    return std::optional<CompanyGoals>(CompanyGoals{Money::fromVariant(rs->value(0, 0)),
                                                    Money::fromVariant(rs->value(0, 1)),
                                                    Money::fromVariant(rs->value(0, 2))});
}

Result<std::vector<BrandSalesRow>> SalesAnalysisStore::brandRows(const ReportConditions& c) const
{
    const SqlFragment q = BrandSalesQuery(c, user(), db().dialect());
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<BrandSalesRow> out;
    out.reserve(size_t(rs->size()));
    // Columns 0 to 4 are, in SELECT order, type, client ID, client name, cost and profit.
    for (int r = 0; r < rs->size(); ++r)
        out.push_back({rs->text(r, 0), rs->text(r, 1), rs->text(r, 2), Money::fromVariant(rs->value(r, 3)),
                       Money::fromVariant(rs->value(r, 4))});
    return out;
}

} // namespace k7::reports

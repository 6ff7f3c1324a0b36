/*
 * Builds and reads the daily and weekly sales statement, then turns its rows into grid lines with
 * one cell per day or week. rows() either runs PeriodSalesQuery, which sums in SQL, or, where the
 * dialect groups only by sorting, calls summedRows. summedRows reads lines and spot rows from
 * PeriodSalesLinesAndSpots, sums them in hash tables and sorts the result into the same order.
 * Both paths yield rows ordered by medium, project, detail and date, which BucketLines needs to
 * start a line only when that key changes. The bucket helpers map dates to indexes, captions and
 * column keys from the period start; weeks count from the Monday of the first week.
 */
#include "reports/data/PeriodSales.h"

#include "platform/money/Money.h"
#include "reports/data/SpotSums.h"

#include <algorithm>
#include <unordered_map>

namespace k7::reports {

namespace {

// The lines of the report, with their medium, order and client.
const char* const kPeriodLines =
    "FROM ad_Order_Detail OD INNER JOIN m_Media M ON M.Media_ID = OD.Media_ID "
    "INNER JOIN ad_Order O ON O.Order_ID = OD.Order_ID "
    "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID ";

// The order state, the dialog's keys and lists, the user's row scopes.
SqlFragment periodConditions(const ReportConditions& c, const UserContext& user)
{
    // The fragment starts without " AND ", so callers place it right after a statement text that
    // ends in "AND ".
    SqlFragment q = OrderStateCondition(c.state);
    q += EqualsCondition(QStringLiteral("C.Company_ID"), c.key(LookupKind::Company));
    // Client, product and vendor keys are bound as numbers; a typed key that is not a number makes
    // the statement match no row.
    q += EqualsCondition(QStringLiteral("O.Client_ID"), c.key(LookupKind::Client), true);
    q += EqualsCondition(QStringLiteral("O.Product_ID"), c.key(LookupKind::Product), true);
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += EqualsCondition(QStringLiteral("O.Contract_Type"), c.contractType);
    // bookingStatus is tested for presence, not value, because 0 is a real choice.
    if (c.bookingStatus)
        q.append(QStringLiteral(" AND O.Booking_Status = ?"), {*c.bookingStatus});
    // All five scope columns are given, so the vendor scope applies here, unlike in the package
    // report.
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"),
                                   QStringLiteral("OD.Vendor_ID")});
    return q;
}

QVariantList periodDates(const ReportConditions& c)
{
    // Both ends are bound as "yyyyMMdd" text, so the text comparisons include the first and the
    // last day.
    return {c.from.toString(QStringLiteral("yyyyMMdd")), c.to.toString(QStringLiteral("yyyyMMdd"))};
}

} // namespace

SqlFragment PeriodSalesQuery(const ReportConditions& c, const UserContext& user)
{
    // Summed per medium key, the name joined to the few sums after. The
    // lines lead and their spot rows follow by the spot key (SQLite keeps
    // the order of a CROSS JOIN): no look-up per spot row.
    SqlFragment q(QStringLiteral(
                      "SELECT G.Media_ID, M.Media_Name, G.Project, G.Project_Detail, G.Show_Date, G.date_Daypart, "
                      "G.date_Sale, G.date_Media FROM (SELECT OD.Media_ID, OD.Project, OD.Project_Detail, OS.Show_Date, "
                      "SUM(CASE WHEN OD.Package_ID > '' AND OD.Package_Item = 0 THEN 0 ELSE OD.Length * OS.Spot END) "
                      "AS date_Daypart, "
                      "SUM(OD.Price_Net * OS.Spot + OD.Production) AS date_Sale, "
                      "SUM(OD.Price_Net_Media * OS.Spot + OD.Production_Media) AS date_Media "
                      "FROM ad_Order_Detail OD INNER JOIN ad_Order O ON O.Order_ID = OD.Order_ID "
                      "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                      "CROSS JOIN ad_Order_Spot OS "
                      "WHERE OS.Item = OD.Item AND OS.Show_Date >= ? AND OS.Show_Date <= ? AND "),
                  periodDates(c));
    // The conditions sit inside the inner select, so they filter spot rows before grouping.
    q += periodConditions(c, user);
    // The media name is joined to the grouped rows, so the join runs once per group rather than
    // once per spot row.
    q += QStringLiteral(
        " GROUP BY OD.Media_ID, OD.Project, OD.Project_Detail, OS.Show_Date) G"
        " INNER JOIN m_Media M ON M.Media_ID = G.Media_ID"
        " ORDER BY G.Media_ID, M.Media_Name, G.Project, G.Project_Detail, G.Show_Date");
    return q;
}

// Returns two branches with the same conditions: one row per matching line (Kind 0), ranked by its
// group, and one row per spot row of those lines in the period (Kind 1).
SqlFragment PeriodSalesLinesAndSpots(const ReportConditions& c, const UserContext& user)
{
    // The rank orders and tells apart the groups as the statement above does.
    SqlFragment q(QStringLiteral(
        "SELECT 0 AS Kind, OD.Item, "
        "DENSE_RANK() OVER (ORDER BY OD.Media_ID, M.Media_Name, OD.Project, OD.Project_Detail) AS Key_Rank, "
        "OD.Media_ID, M.Media_Name, OD.Project, OD.Project_Detail, "
        "CASE WHEN OD.Package_ID > '' AND OD.Package_Item = 0 THEN 0 ELSE OD.Length END AS Seconds, "
        "OD.Price_Net, OD.Production, OD.Price_Net_Media, OD.Production_Media, NULL AS Show_Date, NULL AS Spot ") +
                  QString::fromUtf8(kPeriodLines) + QStringLiteral("WHERE "));
    q += periodConditions(c, user);
    // Kind 1 fills the ten line-only columns with NULL, so both branches have the same 14 columns.
    q += QStringLiteral(" UNION ALL SELECT 1, OD.Item, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "OS.Show_Date, OS.Spot ") +
         QString::fromUtf8(kPeriodLines) + QStringLiteral("CROSS JOIN ad_Order_Spot OS ");
    // The period dates are bound after the first branch's condition parameters, matching where
    // their placeholders appear in the text.
    q.append(QStringLiteral("WHERE OS.Item = OD.Item AND OS.Show_Date >= ? AND OS.Show_Date <= ? AND "), periodDates(c));
    q += periodConditions(c, user);
    return q;
}

QDate WeekBase(const QDate& from)
{
    // dayOfWeek runs from 1 for Monday to 7, so a Wednesday (3) steps back 2 days to its Monday.
    return from.addDays(1 - from.dayOfWeek());
}

int WeekNumber(const QDate& base, const QDate& d)
{
    // Days 0–6 from the base give week 1 and days 7–13 give week 2.
    return int(base.daysTo(d) / 7) + 1;
}

int BucketCount(Bucket b, const QDate& from, const QDate& to)
{
    // Both ends are included: from == to gives 1.
    if (b == Bucket::Day)
        return int(from.daysTo(to)) + 1;
    // The count is the number of the week holding `to`; a Wednesday-to-next-Tuesday period is 8
    // days from its base Monday, so it has 2 weeks.
    return WeekNumber(WeekBase(from), to);
}

int BucketOf(Bucket b, const QDate& from, const QDate& d)
{
    // Indexes start at 0; dates before `from` come out negative and BucketLines drops them.
    if (b == Bucket::Day)
        return int(from.daysTo(d));
    return WeekNumber(WeekBase(from), d) - 1;
}

QString BucketCaption(Bucket b, const QDate& from, int i)
{
    if (b == Bucket::Day)
        return fmt::date(from.addDays(i));
    // Week captions number from 1 and do not depend on `from`.
    return QStringLiteral("第 %1 周").arg(i + 1);
}

QString BucketKey(Bucket b, const QDate& from, int i)
{
    if (b == Bucket::Day)
        return from.addDays(i).toString(QStringLiteral("yyyyMMdd"));
    return QString::number(i + 1);
}

OpeningPeriod OpeningLayout(Bucket b, const QDate& today)
{
    // Seven days starting a week before today, so the last one is yesterday.
    if (b == Bucket::Day)
        return {today.addDays(-7), 7};
    // A month back (the day clamped to a shorter month), up to the week of yesterday.
    const QDate base = WeekBase(today.addMonths(-1));
    const qint64 d = base.daysTo(today);
    // Rounding up covers the week that holds yesterday: with a base 30 days before today,
    // yesterday is day 29, in week 5, and (30 + 6) / 7 = 5.
    return {base, int((d + 6) / 7)};
}

std::vector<PeriodLine> BucketLines(const std::vector<PeriodSalesRow>& rows, Bucket b, const QDate& from,
                                    int bucketCount)
{
    std::vector<PeriodLine> lines;
    QString mediaId, project, detail;
    for (const PeriodSalesRow& r : rows) {
        // Each row is compared only with the line started last; the medium is compared by key,
        // while the line stores its name.
        const bool same = !lines.empty() && r.mediaId.compare(mediaId, Qt::CaseInsensitive) == 0 &&
                          r.project.compare(project, Qt::CaseInsensitive) == 0 &&
                          r.detail.compare(detail, Qt::CaseInsensitive) == 0;
        if (!same) {
            // Buckets are sized to the count, with a negative count clamped to 0, so every row of
            // such a period falls out of range.
            lines.push_back({r.mediaName, r.project, r.detail, std::vector<std::optional<PeriodFigures>>(
                                                                    size_t(std::max(0, bucketCount)))});
            mediaId = r.mediaId;
            project = r.project;
            detail = r.detail;
        }
        const int i = BucketOf(b, from, r.showDate);
        // A row outside the period still opens its line, which then keeps empty buckets.
        if (i < 0 || i >= bucketCount)
            continue;
        auto& cell = lines.back().buckets[size_t(i)];
        // A cell becomes present on its first row, so an empty cell means no spots rather than
        // zero.
        if (!cell)
            cell = PeriodFigures{};
        cell->length += r.length;
        cell->sale += r.sale;
        cell->media += r.media;
    }
    return lines;
}

ConditionForm PeriodSalesForm(Bucket b)
{
    ConditionForm f;
    // The daily and weekly dialogs differ only in name and span limit.
    f.form = b == Bucket::Day ? QStringLiteral("frm0707_Filter") : QStringLiteral("frm0708_Filter");
    f.span = b == Bucket::Day ? SpanLimit::Days62 : SpanLimit::Months6;
    f.contractType = true;
    f.orderType = true;
    f.lookups = {
        {LookupKind::Company, QStringLiteral("公司名称:"), QStringLiteral("公司查询"), 1, 0},
        {LookupKind::Client, QStringLiteral("客户名称:"), QStringLiteral("客户查询"), 2, 1},
        {LookupKind::Product, QStringLiteral("产品名称:"), QStringLiteral("产品查询"), 2, 0},
        {LookupKind::Media, QStringLiteral("媒体名称:"), QStringLiteral("媒体查询"), 1, 0},
        {LookupKind::Vendor, QStringLiteral("供应商:"), QStringLiteral("供应商查询"), 1, 1},
    };
    return f;
}

Result<std::vector<PeriodSalesRow>> PeriodSalesStore::rows(const ReportConditions& c) const
{
    // Dialects that group only by sorting are summed in the store instead of by the statement's
    // GROUP BY.
    if (db().dialect().groupsBySorting())
        return summedRows(c);
    const SqlFragment q = PeriodSalesQuery(c, user());
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<PeriodSalesRow> out;
    out.reserve(size_t(rs->size()));
    // Columns are read by position in PeriodSalesQuery's select: keys and texts 0–3, the date at
    // 4, the sums at 5–7.
    for (int r = 0; r < rs->size(); ++r)
        out.push_back({rs->text(r, 0), rs->text(r, 1), rs->text(r, 2), rs->text(r, 3),
                       QDate::fromString(rs->text(r, 4), QStringLiteral("yyyyMMdd")),
                       Money::fromVariant(rs->value(r, 5)), Money::fromVariant(rs->value(r, 6)),
                       Money::fromVariant(rs->value(r, 7))});
    return out;
}

Result<std::vector<PeriodSalesRow>> PeriodSalesStore::summedRows(const ReportConditions& c) const
{
    // One line's group index and its per-spot seconds and prices; production is added once per
    // spot row.
    struct Line {
        quint32 group;
        qint64 seconds;
        Money price, production, priceMedia, productionMedia;
    };
    struct Sums {
        qint64 seconds = 0;
        Money sale, media;
    };
    // Lines are keyed by item; an insert with an item already present replaces the earlier entry.
    QHash<qint64, Line> lines;
    std::vector<PeriodSalesRow> groups;  // by rank: the key's texts
    std::unordered_map<quint64, Sums> sums;  // group << 32 | show date
    ShowDates dates;
    const Status s = ReadLinesAndSpots(
        db(), PeriodSalesLinesAndSpots(c, user()),
        [&](const Cursor& r) {
            // DENSE_RANK starts at 1 with no gaps, so rank minus 1 indexes `groups` directly.
            const auto group = quint32(WholeOf(r.view(2)) - 1);
            if (groups.size() <= group)
                groups.resize(size_t(group) + 1);
            PeriodSalesRow& g = groups[group];
            // Slots added by resize have a null media key; the first line of a group fills its
            // texts, and later lines share them.
            if (g.mediaId.isNull())
                g = {r.text(3), r.text(4), r.text(5), r.text(6), {}, {}, {}, {}};
            lines.insert(WholeOf(r.view(1)),
                         {group, WholeOf(r.view(7)), Money::fromVariant(r.value(8)), Money::fromVariant(r.value(9)),
                          Money::fromVariant(r.value(10)), Money::fromVariant(r.value(11))});
        },
        [&](qint64 item, QStringView date, qint64 spots) {
            const auto it = lines.constFind(item);
            // A spot row whose item is not among the lines adds nothing and reports false.
            if (it == lines.constEnd())
                return false;
            // As the statement sums: production once per spot row.
            Sums& f = sums[quint64(it->group) << 32 | dates.key(date)];
            f.seconds += it->seconds * spots;
            f.sale += it->price * spots + it->production;
            f.media += it->priceMedia * spots + it->productionMedia;
            return true;
        });
    if (!s)
        return s.error();
    std::vector<std::pair<quint64, Sums>> ordered(sums.begin(), sums.end());
    // The hash has no order, so sorting by group (rank order) and then by date reproduces the
    // statement's ORDER BY.
    std::sort(ordered.begin(), ordered.end(), [&dates](const auto& a, const auto& b) {
        if (a.first >> 32 != b.first >> 32)
            return a.first >> 32 < b.first >> 32;
        return dates.less(quint32(a.first), quint32(b.first));
    });
    std::vector<PeriodSalesRow> out;
    out.reserve(ordered.size());
    for (const auto& [key, f] : ordered) {
        PeriodSalesRow r = groups[size_t(key >> 32)];
        r.showDate = QDate::fromString(dates.text(quint32(key)), QStringLiteral("yyyyMMdd"));
        // Seconds become Money to match the other path, where the length is read as Money.
        r.length = Money::fromInt(f.seconds);
        r.sale = f.sale;
        r.media = f.media;
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace k7::reports

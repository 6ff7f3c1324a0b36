/*
 * Builds the package airtime report: the SQL that sums a month's package-item spots per slot,
 * price and day, a store that reads or sums them into two record lists, and the turning of those
 * records into grid rows and cell texts. The store's summedRecords either reads one engine-grouped
 * statement (AirtimeBothQuery, through bothRecords) or reads lines and spot rows
 * (AirtimeLinesAndSpots), sums them in hash maps and sorts the result into the same order. Both
 * ways fill a per-product list and a totals list, each ordered by (product,) slot and date.
 * AirtimeRows depends on that order: it starts a row only when the product or slot changes and
 * adds each record's day into the last row, and AirtimeTexts renders a row in AirtimeKeys' column
 * order.
 */
#include "reports/data/PackageAirtime.h"

#include "output/data/OutputRun.h"
#include "reports/data/SpotSums.h"

#include <algorithm>
#include <unordered_map>

namespace k7::reports {

namespace {

// The slot key as the rows see it: discount and medium name are not compared, so records differing
// only in those continue the same row.
bool sameSlot(const AirtimeRow& row, const AirtimeRecord& r)
{
    return row.program == r.program && row.position == r.position && row.startTime == r.startTime &&
           row.length == r.length && row.grps == r.grps && row.price == r.price && row.priceNet == r.priceNet;
}

// Copies a record's texts and prices; kind stays Line, and days and spots start empty for addDay
// to fill.
AirtimeRow slotRow(const AirtimeRecord& r)
{
    AirtimeRow row;
    row.mediaName = r.mediaName;
    row.program = r.program;
    row.position = r.position;
    row.startTime = r.startTime;
    row.length = r.length;
    row.grps = r.grps;
    row.price = r.price;
    row.discount = r.discount;
    row.priceNet = r.priceNet;
    return row;
}

// Only the kind and the name are set, so AirtimeTexts shows the name and leaves every other cell
// empty.
AirtimeRow headerRow(AirtimeKind kind, const QString& text)
{
    AirtimeRow row;
    row.kind = kind;
    row.mediaName = text;
    return row;
}

// Adds a record's day to the last row; records of one slot and day that
// differ only in what the key leaves out (discount) add up instead of
// overwriting each other.
void addDay(AirtimeRow& row, const AirtimeRecord& r, qint64 value)
{
    // showDate is "yyyymmdd", so "20240305" gives 5 and fills days[4]; a date whose last two
    // characters are no day from 1 to 31 fills no cell, yet its spots still count below.
    const int day = r.showDate.right(2).toInt();
    if (day >= 1 && day <= 31) {
        auto& cell = row.days[size_t(day - 1)];
        // An empty cell starts from zero, so two records of one day add up.
        cell = cell.value_or(0) + value;
    }
    // The row's spot total counts spots in both sections, even where the day cells hold seconds.
    row.spots += r.spots;
}

} // namespace

std::optional<Money> AirtimeRow::totalGrps() const
{
    // No spots or GRPs not above zero gives none; 3 spots at 1.5 GRPs give 4.5.
    if (spots <= 0 || grps <= Money())
        return std::nullopt;
    return grps * spots;
}

std::optional<Money> AirtimeRow::totalPrice() const
{
    // Same rule with the net price: 3 spots at 200 give 600.
    if (spots <= 0 || priceNet <= Money())
        return std::nullopt;
    return priceNet * spots;
}

namespace {

// The month's package item lines of the report, with their order and medium.
const char* const kAirtimeLines =
    "FROM ad_Order_Detail OD INNER JOIN ad_Order O ON O.Order_ID = OD.Order_ID "
    "INNER JOIN m_Media M ON M.Media_ID = OD.Media_ID ";

// Shared by all three statements, so lines, spot rows and sums all cover the same package items,
// order states, keys and user scopes.
SqlFragment airtimeConditions(const ReportConditions& c, const UserContext& user)
{
    SqlFragment q(QStringLiteral("OD.Package_ID <> '' AND OD.Package_Item > 0 AND "));
    q += OrderStateCondition(c.state);
    q += EqualsCondition(QStringLiteral("O.Client_ID"), c.key(LookupKind::Client), true);
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("O.Product_ID"), c.key(LookupKind::Product), true);
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"), QString()});
    return q;
}

QVariantList airtimeDates(const ReportConditions& c)
{
    // Compared as text, "202402" gives "20240201" to "20240231", which takes in every day of any
    // month.
    return {c.month + QStringLiteral("01"), c.month + QStringLiteral("31")};
}

} // namespace

SqlFragment AirtimeQuery(const ReportConditions& c, const UserContext& user, bool perProduct)
{
    const QString slot = QStringLiteral(
        "OD.Media_ID, OD.Program_Name, OD.Position, OD.Start_Time, OD.GRPs, OD.Length, OD.Price_Media, "
        "OD.Discount_Media, OD.Price_Net_Media, OS.Show_Date");
    // Added to both the inner select and its GROUP BY, so the product statement sums per product
    // as well as per slot and day.
    const QString product = perProduct ? QStringLiteral("O.Product_ID, ") : QString();
    // Summed per slot key, the names joined to the sums after; the lines
    // lead and their spot rows follow by the spot key (SQLite keeps the
    // order of a CROSS JOIN).
    SqlFragment q(QStringLiteral("SELECT ") +
                  (perProduct ? QStringLiteral("P.Product_ID, P.Product_Name, ") : QString()) +
                  QStringLiteral("M.Media_ID, M.Media_Name, G.Program_Name, G.Position, G.Start_Time, G.GRPs, "
                                 "G.Length, G.Price_Media AS Price, G.Discount_Media AS Discount, "
                                 "G.Price_Net_Media AS Price_Net, G.Spots, G.Show_Date FROM (SELECT ") +
                  product + slot +
                  QStringLiteral(", SUM(OS.Spot) AS Spots "
                                 "FROM ad_Order_Detail OD INNER JOIN ad_Order O ON O.Order_ID = OD.Order_ID "
                                 "CROSS JOIN ad_Order_Spot OS "
                                 "WHERE OS.Item = OD.Item AND "));
    q += airtimeConditions(c, user);
    q.append(QStringLiteral(" AND OS.Show_Date >= ? AND OS.Show_Date <= ?"), airtimeDates(c));
    // The grouping columns match the selected ones, so each group is one (product,) slot, price
    // and day.
    q += QStringLiteral(" GROUP BY ") + product + slot + QStringLiteral(") G ");
    // An inner join: a group whose product row is missing drops out of the product statement but
    // not out of the totals statement.
    if (perProduct)
        q += QStringLiteral("INNER JOIN m_Product P ON P.Product_ID = G.Product_ID ");
    q += QStringLiteral("INNER JOIN m_Media M ON M.Media_ID = G.Media_ID");
    // The whole slot key, then the date: one slot's days come together.
    q += QStringLiteral(" ORDER BY ") + (perProduct ? QStringLiteral("G.Product_ID, ") : QString()) +
         QStringLiteral("G.Media_ID, G.Start_Time, G.Length, G.Program_Name, G.Position, G.GRPs, "
                        "G.Price_Media, G.Price_Net_Media, G.Show_Date");
    return q;
}

SqlFragment AirtimeBothQuery(const ReportConditions& c, const UserContext& user)
{
    const QString slot = QStringLiteral(
        "Media_ID, Program_Name, Position, Start_Time, GRPs, Length, Price_Media, Discount_Media, Price_Net_Media");
    const QString named = QStringLiteral(
        "M.Media_ID, M.Media_Name, G.Program_Name, G.Position, G.Start_Time, G.GRPs, G.Length, "
        "G.Price_Media AS Price, G.Discount_Media AS Discount, G.Price_Net_Media AS Price_Net, G.Spots, G.Show_Date");
    // The month's spot rows grouped once per product, slot and day; the
    // totals sum those groups (a product without its row among them), so
    // the spot rows are read once for both parts.
    SqlFragment q(QStringLiteral(
        "WITH G AS (SELECT O.Product_ID, OD.Media_ID, OD.Program_Name, OD.Position, OD.Start_Time, OD.GRPs, "
        "OD.Length, OD.Price_Media, OD.Discount_Media, OD.Price_Net_Media, OS.Show_Date, SUM(OS.Spot) AS Spots "
        "FROM ad_Order_Detail OD INNER JOIN ad_Order O ON O.Order_ID = OD.Order_ID "
        "CROSS JOIN ad_Order_Spot OS WHERE OS.Item = OD.Item AND "));
    q += airtimeConditions(c, user);
    q.append(QStringLiteral(" AND OS.Show_Date >= ? AND OS.Show_Date <= ?"), airtimeDates(c));
    // Part 0 sums G again across products per slot and day; Part 1 joins G's per-product groups to
    // their names, and ORDER BY Part puts the totals first.
    q += QStringLiteral(" GROUP BY O.Product_ID, OD.Media_ID, OD.Program_Name, OD.Position, OD.Start_Time, OD.GRPs, "
                        "OD.Length, OD.Price_Media, OD.Discount_Media, OD.Price_Net_Media, OS.Show_Date) "
                        "SELECT 0 AS Part, NULL AS Product_ID, NULL AS Product_Name, ") +
         named + QStringLiteral(" FROM (SELECT ") + slot +
         QStringLiteral(", Show_Date, CAST(SUM(Spots) AS BIGINT) AS Spots FROM G GROUP BY ") + slot +
         QStringLiteral(", Show_Date) G INNER JOIN m_Media M ON M.Media_ID = G.Media_ID "
                        "UNION ALL SELECT 1, P.Product_ID, P.Product_Name, ") +
         named +
         QStringLiteral(" FROM G INNER JOIN m_Product P ON P.Product_ID = G.Product_ID "
                        "INNER JOIN m_Media M ON M.Media_ID = G.Media_ID "
                        "ORDER BY Part, Product_ID, Media_ID, Start_Time, Length, Program_Name, Position, GRPs, Price, "
                        "Price_Net, Show_Date");
    return q;
}

// Lines are not limited to the month; only their spot rows are, so a line with no spot in the
// month adds nothing.
SqlFragment AirtimeLinesAndSpots(const ReportConditions& c, const UserContext& user)
{
    // The rank orders the slots as both statements do; the product (none
    // where its row is missing) comes with each line.
    SqlFragment q(QStringLiteral(
                      "SELECT 0 AS Kind, OD.Item, DENSE_RANK() OVER (ORDER BY OD.Media_ID, OD.Start_Time, OD.Length, "
                      "OD.Program_Name, OD.Position, OD.GRPs, OD.Price_Media, OD.Price_Net_Media) AS Slot_Rank, "
                      "P.Product_ID, P.Product_Name, M.Media_Name, OD.Program_Name, OD.Position, OD.Start_Time, "
                      "OD.Length, OD.GRPs, OD.Price_Media, OD.Discount_Media, OD.Price_Net_Media, NULL AS Show_Date, "
                      "NULL AS Spot ") +
                  QString::fromUtf8(kAirtimeLines) +
                  QStringLiteral("LEFT JOIN m_Product P ON P.Product_ID = O.Product_ID WHERE "));
    q += airtimeConditions(c, user);
    // The NULLs pad the spot branch to the line branch's columns; only Item, Show_Date and Spot
    // carry values here.
    q += QStringLiteral(" UNION ALL SELECT 1, OD.Item, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, OS.Show_Date, OS.Spot ") +
         QString::fromUtf8(kAirtimeLines) + QStringLiteral("CROSS JOIN ad_Order_Spot OS WHERE OS.Item = OD.Item AND ");
    q += airtimeConditions(c, user);
    q.append(QStringLiteral(" AND OS.Show_Date >= ? AND OS.Show_Date <= ?"), airtimeDates(c));
    return q;
}

std::vector<AirtimeRow> AirtimeRows(const std::vector<AirtimeRecord>& products,
                                    const std::vector<AirtimeRecord>& totals)
{
    std::vector<AirtimeRow> out;
    QString product;
    bool first = true;
    for (const AirtimeRecord& r : products) {
        // A product header whenever the product ID changes; this holds only because the records
        // come ordered by product.
        if (first || r.productId != product) {
            out.push_back(headerRow(AirtimeKind::Product, r.productName));
            out.push_back(slotRow(r));
            product = r.productId;
            first = false;
        } else if (!sameSlot(out.back(), r)) {
            out.push_back(slotRow(r));
        }
        // Product section: the day cell counts spots.
        addDay(out.back(), r, r.spots);
    }
    if (totals.empty())
        return out;
    out.push_back(headerRow(AirtimeKind::Totals, QStringLiteral("合计")));
    // Remembered so the first totals record always opens a line rather than being compared with
    // the header row.
    const size_t header = out.size() - 1;
    for (const AirtimeRecord& r : totals) {
        if (out.size() - 1 == header || !sameSlot(out.back(), r))
            out.push_back(slotRow(r));
        // Totals section: the day cell counts seconds, 3 spots of 15 seconds giving 45, while the
        // row's spot total still counts spots.
        addDay(out.back(), r, r.spots * r.length);
    }
    return out;
}

QString PlainNumber(const Money& m)
{
    // Four decimals, then trailing zeros and a bare point trimmed only when there is a point:
    // "1.5000" gives "1.5", "60.0000" gives "60", and "60" stays as it is.
    QString s = m.toPlain(4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

const QStringList& AirtimeKeys()
{
    // Built once on first call: 9 named keys, 31 days and 3 totals, 43 in all.
    static const QStringList keys = [] {
        QStringList k = {QStringLiteral("Media_Name"), QStringLiteral("Program_Name"), QStringLiteral("Start_Time"),
                         QStringLiteral("End_Time"),   QStringLiteral("Length"),       QStringLiteral("GRPs"),
                         QStringLiteral("Price"),      QStringLiteral("Discount"),     QStringLiteral("Price_Net")};
        for (int d = 1; d <= 31; ++d)
            k << QString::number(d);
        k << QStringLiteral("Spots") << QStringLiteral("Total_GRPs") << QStringLiteral("Total_Price");
        return k;
    }();
    return keys;
}

QStringList AirtimeTexts(const AirtimeRow& row)
{
    QStringList t;
    t.reserve(AirtimeKeys().size());
    t << row.mediaName;
    // Header rows fill only the name cell and pad the rest with empty texts so every row has one
    // text per key.
    if (row.kind != AirtimeKind::Line) {
        while (t.size() < AirtimeKeys().size())
            t << QString();
        return t;
    }
    const auto positive = [](const Money& m) { return m > Money() ? PlainNumber(m) : QString(); };
    // End_Time is always written empty; a start time is formatted only when it is present.
    t << row.program << (row.startTime.isEmpty() ? QString() : output::formatTime4(row.startTime)) << QString()
      << QString::number(row.length) << positive(row.grps)
      << positive(row.price) << positive(row.discount) << positive(row.priceNet);
    // A day with a record shows its number even when it is 0; a day without one stays empty.
    for (const auto& d : row.days)
        t << (d ? QString::number(*d) : QString());
    // The spot total shows only when above zero, just as the GRP and price totals show only when
    // those methods return a value.
    const bool closed = row.spots > 0;
    t << (closed ? QString::number(row.spots) : QString());
    const auto grps = row.totalGrps();
    const auto price = row.totalPrice();
    t << (grps ? PlainNumber(*grps) : QString()) << (price ? PlainNumber(*price) : QString());
    return t;
}

ConditionForm PackageAirtimeForm()
{
    ConditionForm f;
    f.form = QStringLiteral("frm0713_Filter");
    f.confirmIncludeLater = false;
    f.period = PeriodKind::Month;
    f.lookups = {
        {LookupKind::Client, QStringLiteral("客户名称:"), QStringLiteral("广告公司查询"), 2, 0},
        {LookupKind::Product, QStringLiteral("产品名称:"), QStringLiteral("广告产品查询"), 2, 0},
        {LookupKind::Media, QStringLiteral("媒体名称:*"), QStringLiteral("媒介资料查询"), 1, 0, true},
    };
    return f;
}

// Both lists are summed even though one is returned; a failure returns the error and no records.
Result<std::vector<AirtimeRecord>> PackageAirtimeStore::records(const ReportConditions& c, bool perProduct) const
{
    std::vector<AirtimeRecord> products, totals;
    const Status s = summedRecords(c, &products, &totals);
    if (!s)
        return s.error();
    return perProduct ? std::move(products) : std::move(totals);
}

Status PackageAirtimeStore::bothRecords(const ReportConditions& c, std::vector<AirtimeRecord>* products,
                                        std::vector<AirtimeRecord>* totals) const
{
    const SqlFragment q = AirtimeBothQuery(c, user());
    // Indexes into `at` in the same order as the names passed below.
    enum F { Part, Product, ProductName, Media, Program, Position, Start, Length, Grps, Price, Discount, Net, Spots,
             Date };
    const AirtimeRecord none;
    const Status fetched = ReadNamedRows(
        db(), q,
        {"Part", "Product_ID", "Product_Name", "Media_Name", "Program_Name", "Position", "Start_Time", "Length", "GRPs",
         "Price", "Discount", "Price_Net", "Spots", "Show_Date"},
        [&](const Cursor& cur, const std::vector<int>& at) {
            // Part 1 rows are product rows and go to `products`; Part 0 rows go to `totals`.
            const bool perProduct = WholeNumberOf(cur, at[Part]) == 1;
            std::vector<AirtimeRecord>* list = perProduct ? products : totals;
            // Most texts repeat the record before (the product, medium, slot).
            const AirtimeRecord& p = list->empty() ? none : list->back();
            AirtimeRecord a;
            // Totals rows carry NULL products, so their product texts stay empty.
            if (perProduct) {
                a.productId = TextOf(cur, at[Product], p.productId);
                a.productName = TextOf(cur, at[ProductName], p.productName);
            }
            a.mediaName = TextOf(cur, at[Media], p.mediaName);
            a.program = TextOf(cur, at[Program], p.program);
            a.position = TextOf(cur, at[Position], p.position);
            a.startTime = TextOf(cur, at[Start], p.startTime);
            a.length = int(WholeNumberOf(cur, at[Length]));
            a.grps = MoneyOf(cur, at[Grps]);
            a.price = MoneyOf(cur, at[Price]);
            a.discount = MoneyOf(cur, at[Discount]);
            a.priceNet = MoneyOf(cur, at[Net]);
            a.spots = WholeNumberOf(cur, at[Spots]);
            a.showDate = TextOf(cur, at[Date]);
            list->push_back(std::move(a));
        });
    // Both lists are emptied on failure, so a caller never sees part of a read.
    if (!fetched) {
        products->clear();
        totals->clear();
    }
    return fetched;
}

Status PackageAirtimeStore::summedRecords(const ReportConditions& c, std::vector<AirtimeRecord>* products,
                                          std::vector<AirtimeRecord>* totals) const
{
    // An engine that groups by hashing sums them in one statement.
    if (!db().dialect().groupsBySorting())
        return bothRecords(c, products, totals);
    // A group is a slot (by its rank) and a discount, the key's remaining
    // column; the product's groups also by the product, when its row exists.
    struct Group {
        AirtimeRecord record;  // the group's texts and prices
        quint32 slot = 0;
        qint64 product = 0;
        bool perProduct = false;
    };
    struct Line {
        int total, product;  // groups; -1: none
    };
    // Indexed by group number; groupOf and the spot keys refer to groups by this index.
    std::vector<Group> groups;
    QHash<QString, int> groupOf;  // slot, discount (and product) to group
    QHash<qint64, Line> lines;
    // The group index goes into the high 32 bits and the date's key into the low 32, so one map
    // entry is one group on one day.
    std::unordered_map<quint64, qint64> spots;  // group << 32 | show date
    ShowDates dates;
    const auto group = [&](const AirtimeRecord& r, quint32 slot, bool perProduct, qint64 product) {
        // A discount that cannot be read groups with its own kind (its mark's text).
        const QString key = QString::number(slot) + QLatin1Char('/') + r.discount.toPlain(4) +
                            (perProduct ? QLatin1Char('/') + QString::number(product) : QString());
        const auto it = groupOf.constFind(key);
        if (it != groupOf.constEnd())
            return it.value();
        // The first record of a group supplies its texts and prices.
        groups.push_back({r, slot, product, perProduct});
        // A totals group may be founded by a line that has a product, so its product texts are
        // cleared.
        if (!perProduct) {
            groups.back().record.productId.clear();
            groups.back().record.productName.clear();
        }
        groupOf.insert(key, int(groups.size()) - 1);
        return int(groups.size()) - 1;
    };
    const Status s = ReadLinesAndSpots(
        db(), AirtimeLinesAndSpots(c, user()),
        [&](const Cursor& r) {
            AirtimeRecord a;
            // A missing product row leaves column 3 NULL through the LEFT JOIN; such a line counts
            // only in the totals group (-1 for product).
            const bool hasProduct = !r.value(3).isNull();
            a.productId = r.text(3);
            a.productName = r.text(4);
            a.mediaName = r.text(5);
            a.program = r.text(6);
            a.position = r.text(7);
            a.startTime = r.text(8);
            a.length = r.value(9).toInt();
            a.grps = Money::fromVariant(r.value(10));
            a.price = Money::fromVariant(r.value(11));
            a.discount = Money::fromVariant(r.value(12));
            a.priceNet = Money::fromVariant(r.value(13));
            const auto slot = quint32(WholeOf(r.view(2)));
            const qint64 product = WholeOf(r.view(3));
            // Each line item maps to its totals group and, where its product row exists, to its
            // product group.
            lines.insert(WholeOf(r.view(1)),
                         {group(a, slot, false, 0), hasProduct ? group(a, slot, true, product) : -1});
        },
        [&](qint64 item, QStringView date, qint64 n) {
            const auto it = lines.constFind(item);
            // A spot row whose item was not read as a line is answered with false.
            if (it == lines.constEnd())
                return false;
            const quint32 day = dates.key(date);
            // One spot row adds to both of its line's groups.
            for (const int g : {it->total, it->product})
                if (g >= 0)
                    spots[quint64(g) << 32 | day] += n;
            return true;
        });
    if (!s)
        return s.error();
    // The statements' order: (product,) slot, date; groups of one slot and
    // date that differ in discount by the discount.
    std::vector<std::pair<quint64, qint64>> ordered(spots.begin(), spots.end());
    // Sorts totals groups before product groups, then by product ID, slot rank, date and discount,
    // matching the statements' ORDER BY.
    std::sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) {
        const Group& ga = groups[size_t(a.first >> 32)];
        const Group& gb = groups[size_t(b.first >> 32)];
        if (ga.perProduct != gb.perProduct)
            return gb.perProduct;
        if (ga.product != gb.product)
            return ga.product < gb.product;
        if (ga.slot != gb.slot)
            return ga.slot < gb.slot;
        if (quint32(a.first) != quint32(b.first))
            return dates.less(quint32(a.first), quint32(b.first));
        return ga.record.discount < gb.record.discount;
    });
    // Each summed entry becomes one record with its group's texts, its spot sum and its date's
    // text.
    for (const auto& [key, n] : ordered) {
        const Group& g = groups[size_t(key >> 32)];
        AirtimeRecord r = g.record;
        r.spots = n;
        r.showDate = dates.text(quint32(key));
        (g.perProduct ? products : totals)->push_back(std::move(r));
    }
    return ok();
}

Result<std::vector<AirtimeRow>> PackageAirtimeStore::rows(const ReportConditions& c) const
{
    std::vector<AirtimeRecord> products, totals;
    // Both lists are needed here, the product section first and then the totals.
    const Status s = summedRecords(c, &products, &totals);
    if (!s)
        return s.error();
    return AirtimeRows(products, totals);
}

} // namespace k7::reports

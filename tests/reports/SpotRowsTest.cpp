// Every report that sums spot rows, on both databases, over lines whose rows
// are easy to miscount once they are summed per line first: production on a
// line with several rows in the period (two of them on one day), a line with
// production and no price, rows just outside either end of the period, rows
// in three months, package lines with rows on one day, and an order that is
// not active.
#include "ReportFixture.h"
#include "reports/data/ConditionBuilder.h"
#include "reports/data/MonthlySales.h"
#include "reports/data/PackageAirtime.h"
#include "reports/data/PackageSales.h"
#include "reports/data/PeriodSales.h"
#include "reports/data/SalesAnalysis.h"
#include "reports/data/SalesDetail.h"
#include "reports/data/SalesPerformance.h"
#include "reports/data/SpotSums.h"

using namespace k7;
using namespace k7::reports;

namespace {

QString amounts(std::initializer_list<Money> list)
{
    QStringList out;
    for (const Money& m : list)
        out << m.toPlain(0);
    return out.join(QLatin1Char('/'));
}

} // namespace

class SpotRows : public test::ReportTest {
protected:
    void SetUp() override
    {
        test::ReportTest::SetUp();
        insert("sys_User", {{"User_ID", "ann"}, {"User_Name", "Ann"}});
        insert("m_Market", {{"Market_ID", "SH"}, {"Market_Name", "上海"}});
        order({"A1"});
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE ad_Order SET AE = 'ann' WHERE Order_ID = 'A1'")));
        // 100 a spot and 10 production a row; the period (March) holds three
        // rows of six spots, two of them on the 1st; rows on 29 February and
        // 1 April lie just outside.
        line({.item = 1, .order = "A1", .price = 100, .production = 10, .priceMedia = 60, .productionMedia = 5},
             {{"20240229", 4}, {"20240301", 2}, {"20240301", 1}, {"20240315", 3}, {"20240401", 5}});
        // No price, 7 production a row: two rows in March.
        line({.item = 2, .order = "A1", .price = 0, .production = 7, .priceMedia = 0}, {{"20240302", 1}, {"20240303", 1}});
        // An order that is not active counts nowhere.
        order({.id = "X1", .active = 0});
        line({.item = 3, .order = "X1", .production = 10}, {{"20240301", 9}, {"20240301", 9}});
    }

    ReportConditions march() const
    {
        ReportConditions c;
        c.from = QDate(2024, 3, 1);
        c.to = QDate(2024, 3, 31);
        c.month = QStringLiteral("202403");
        return c;
    }
    ReportConditions februaryToApril() const
    {
        ReportConditions c = march();
        c.from = QDate(2024, 2, 1);
        c.to = QDate(2024, 4, 30);
        return c;
    }
    UserContext user() { return UserContext::fromSession(session()); }
};
K7_DB_TEST_SUITE(SpotRows);

TEST_P(SpotRows, DailyFiguresCountProductionPerRow)
{
    // The engine's sums and the store's own sums of the lines and spot rows.
    const PeriodSalesStore store(db(), user());
    for (const bool summed : {false, true}) {
        const auto rs = summed ? store.summedRows(march()) : store.rows(march());
        ASSERT_TRUE(rs.ok()) << rs.error().text.toStdString();
        QStringList days;
        for (const PeriodSalesRow& r : *rs)
            days << r.mediaName + r.showDate.toString(QStringLiteral("MMdd")) + QLatin1Char(':') +
                        amounts({r.length, r.sale, r.media});
        // Length/sale/media of each day: the 1st holds two rows (three spots, two productions).
        EXPECT_EQ(days, (QStringList{"一台0301:90/320/190", "一台0302:30/7/0", "一台0303:30/7/0", "一台0315:90/310/185"}))
            << summed;
    }
}

TEST_P(SpotRows, DailyGroupsInTheStatementsOrder)
{
    // Two media, the second named before the first; two projects, each with
    // a line of its own on the same days.
    order({"B1"});
    line({.item = 21, .order = "B1", .media = "TV2", .project = "体育", .price = 5}, {{"20240302", 1}, {"20240301", 1}});
    line({.item = 22, .order = "B1", .media = "TV2", .project = "Sport", .price = 6}, {{"20240301", 2}});
    line({.item = 23, .order = "B1", .media = "TV1", .project = "Sport", .price = 7}, {{"20240303", 1}});
    const PeriodSalesStore store(db(), user());
    const auto statement = store.rows(march()), summed = store.summedRows(march());
    ASSERT_TRUE(statement.ok() && summed.ok());
    const auto text = [](const std::vector<PeriodSalesRow>& rows) {
        QStringList out;
        for (const PeriodSalesRow& r : rows)
            out << r.mediaId + r.project + r.detail + r.showDate.toString(QStringLiteral("dd")) + QLatin1Char(':') +
                       amounts({r.length, r.sale, r.media});
        return out;
    };
    EXPECT_EQ(text(*summed), text(*statement));
    EXPECT_EQ(text(*statement).size(), 8);
}

TEST_P(SpotRows, MonthlyFormsTotalTheSame)
{
    for (const bool detail : {true, false}) {
        ReportConditions c = march();
        c.detail = detail;
        const auto rs = MonthlySalesStore(db(), user()).rows(c);
        ASSERT_TRUE(rs.ok()) << rs.error().text.toStdString();
        ASSERT_EQ(rs->size(), 1u) << detail;
        // 100 × 6 + 10 × 3 + 7 × 2; media 60 × 6 + 5 × 3.
        EXPECT_EQ(amounts({rs->front().cost, rs->front().costMedia}), "644/375") << detail;
    }
}

TEST_P(SpotRows, AnalysesPerLineAndMonth)
{
    SalesAnalysisStore store(db(), user());
    const auto projects = store.projectRows(march());
    ASSERT_TRUE(projects.ok()) << projects.error().text.toStdString();
    ASSERT_EQ(projects->size(), 1u);
    // The project analysis takes the price alone: 100 × 6; length 30 × 6 + 30 × 2.
    EXPECT_EQ(projects->front().cost.toPlain(0), "600");
    EXPECT_EQ(projects->front().length, Held<qint64>(240));

    const auto brands = store.brandRows(march());
    ASSERT_TRUE(brands.ok()) << brands.error().text.toStdString();
    ASSERT_EQ(brands->size(), 1u);
    // Profit: 40 × 6 + 5 × 3 + 7 × 2.
    EXPECT_EQ(amounts({brands->front().cost, brands->front().profit}), "644/269");

    // Periods that begin and end on a month's first or last day and within one.
    const struct {
        QDate from, to;
        QStringList expected;
    } periods[] = {
        {QDate(2024, 2, 1), QDate(2024, 4, 30), {"202402:410/245", "202403:644/375", "202404:510/305"}},
        {QDate(2024, 2, 29), QDate(2024, 4, 1), {"202402:410/245", "202403:644/375", "202404:510/305"}},
        {QDate(2024, 3, 2), QDate(2024, 4, 1), {"202403:324/185", "202404:510/305"}},
        {QDate(2024, 3, 16), QDate(2024, 3, 31), {}},
    };
    for (const auto& p : periods) {
        ReportConditions c = march();
        c.from = p.from;
        c.to = p.to;
        const auto months = store.companyMonths(c);
        ASSERT_TRUE(months.ok()) << months.error().text.toStdString();
        QStringList seen;
        for (const CompanyMonthRow& m : *months)
            seen << m.month + QLatin1Char(':') + amounts({m.total.client, m.total.media});
        EXPECT_EQ(seen, p.expected) << p.from.toString().toStdString();
    }
}

TEST_P(SpotRows, SalespersonPerMonthWithAndWithoutTax)
{
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE ad_Order SET Ad_Comm = 0.1, Tax = 0.06, Tax_Ad = 1 WHERE Order_ID = 'A1'")));
    for (const bool tax : {false, true}) {
        ReportConditions c = februaryToApril();
        c.tax = tax;
        const auto rs = SalesPerformanceStore(db(), user()).rows(c);
        ASSERT_TRUE(rs.ok()) << rs.error().text.toStdString();
        QStringList seen;
        for (const PerformanceRow& r : *rs)
            seen << r.month + QLatin1Char(':') + r.userName + QLatin1Char(':') + r.budget.toPlain(3) + QLatin1Char('/') +
                        r.costMedia.toPlain(0);
        // With tax the income takes 1 + 0.1 + 0.1 × 0.06 = 1.106.
        const QStringList expected =
            tax ? QStringList{"202402:Ann:453.460/245", "202403:Ann:712.264/375", "202404:Ann:564.060/305"}
                : QStringList{"202402:Ann:410.000/245", "202403:Ann:644.000/375", "202404:Ann:510.000/305"};
        EXPECT_EQ(seen, expected) << tax;
    }
}

TEST_P(SpotRows, SalesDetailSpotsOfEveryMonthOrOne)
{
    const auto field = [](const char* caption) {
        for (const BuilderField& f : SalesDetailFields())
            if (f.fieldName == QString::fromUtf8(caption))
                return f;
        return BuilderField{};
    };
    const struct {
        const char* month;
        const char* expected;
    } cases[] = {
        // Every row of the line: 4 + 2 + 1 + 3 + 5 spots.
        {"", "15/1500/900"},
        {"202403", "6/600/360"},
        {"202402", "4/400/240"},
    };
    for (const auto& k : cases) {
        const SqlFragment where =
            *k.month ? BuildBuilderSQL({{field("订单月份"), QStringLiteral("1 - 等于"), QString::fromUtf8(k.month), {}}},
                                       SalesDetailBase(), db().driver())
                     : SalesDetailBase();
        const auto rs = SalesDetailStore(db(), user()).rows(where, false);
        ASSERT_TRUE(rs.ok()) << rs.error().text.toStdString();
        // The line without a price is no sold line.
        ASSERT_EQ(rs->size(), 1u) << k.month;
        const SalesDetailRow& r = rs->front();
        EXPECT_EQ(QString::number(r.spots) + QLatin1Char('/') + amounts({r.cost, r.costMedia}), k.expected) << k.month;
    }
}

TEST_P(SpotRows, PackagesSumTheirLinesPerDay)
{
    order({"P1"});
    // The package's own line carries the client price, its items the seconds
    // and media prices; rows on one day of both add up, the row in February
    // stays out.
    line({.item = 11, .order = "P1", .length = 60, .price = 500, .priceMedia = 0, .package = "PK1", .packageItem = 0},
         {{"20240305", 1}, {"20240305", 2}});
    line({.item = 12, .order = "P1", .length = 15, .price = 0, .priceMedia = 40, .package = "PK1", .packageItem = 1},
         {{"20240229", 1}, {"20240305", 3}});
    line({.item = 13, .order = "P1", .length = 15, .price = 0, .priceMedia = 40, .package = "PK1", .packageItem = 1},
         {{"20240305", 1}, {"20240306", 2}});
    ReportConditions c = march();
    c.key(LookupKind::Media) = QStringLiteral("TV1");
    c.detail = false;
    const auto sales = PackageSalesStore(db(), user()).records(c);
    ASSERT_TRUE(sales.ok()) << sales.error().text.toStdString();
    QStringList seen;
    for (const PackageSalesRecord& r : *sales)
        seen << r.showDate + QLatin1Char(':') + QString::number(r.length) + QLatin1Char('/') +
                    amounts({r.cost, r.costMedia});
    // Seconds 15 × 4; receivable 500 × 3; payable 40 × 4.
    EXPECT_EQ(seen, (QStringList{"20240305:60/1500/160", "20240306:30/0/80"}));

    const auto airtime = PackageAirtimeStore(db(), user()).records(c, true);
    ASSERT_TRUE(airtime.ok()) << airtime.error().text.toStdString();
    seen.clear();
    for (const AirtimeRecord& r : *airtime)
        seen << r.productName + QLatin1Char(':') + r.showDate + QLatin1Char(':') + QString::number(r.spots);
    // Both item lines are one slot: their spots of a day add up.
    EXPECT_EQ(seen, (QStringList{"产品甲:20240305:4", "产品甲:20240306:2"}));
}

TEST_P(SpotRows, AirtimeSummedByTheStoreAsByTheStatements)
{
    // An order whose product row is missing counts in the totals alone; two
    // lines of one slot differ in their discount only; another slot starts
    // earlier.
    order({"P1"});
    insert("ad_Order", {{"Order_ID", "P2"}, {"Client_ID", 1}, {"Product_ID", 99}, {"Is_Active", 1},
                        {"Market_ID", "SH"}, {"Media_Type", "TV"}});
    const auto item = [&](int id, const char* order, const char* start, double discount,
                          const std::vector<std::pair<const char*, int>>& spots) {
        insert("ad_Order_Detail", {{"Item", id}, {"Order_ID", order}, {"Media_ID", "TV1"}, {"Program_Name", "新闻"},
                                   {"Start_Time", start}, {"Length", 15}, {"GRPs", 1.5}, {"Price_Media", 200},
                                   {"Discount_Media", discount}, {"Price_Net_Media", 100}, {"Package_ID", "PK"},
                                   {"Package_Item", 1}});
        int n = 1;
        for (const auto& [date, spot] : spots)
            insert("ad_Order_Spot", {{"Item", id}, {"Show_Date", date}, {"ID", n++}, {"Spot", spot}});
    };
    item(31, "P1", "1900", 0.5, {{"20240305", 1}, {"20240306", 2}, {"20240305", 1}});
    item(32, "P1", "1900", 0.25, {{"20240305", 3}});
    item(33, "P2", "1900", 0.5, {{"20240306", 4}});
    item(34, "P1", "0800", 0.5, {{"20240331", 1}, {"20240401", 9}});
    ReportConditions c = march();
    c.key(LookupKind::Media) = QStringLiteral("TV1");
    const auto text = [](const AirtimeRecord& r) {
        return QStringList{r.productId, r.productName, r.mediaName, r.program, r.position, r.startTime,
                           QString::number(r.length), r.grps.toPlain(4), r.price.toPlain(4), r.discount.toPlain(4),
                           r.priceNet.toPlain(4), QString::number(r.spots), r.showDate}
            .join(QLatin1Char('|'));
    };
    std::vector<AirtimeRecord> products, totals;
    ASSERT_TRUE(PackageAirtimeStore(db(), user()).summedRecords(c, &products, &totals).ok());
    for (const bool perProduct : {true, false}) {
        const SqlFragment q = AirtimeQuery(c, user(), perProduct);
        Recordset rs;
        ASSERT_TRUE(db().select(q.text, q.params, rs));
        QStringList statement, summed;
        for (int r = 0; r < rs.size(); ++r) {
            AirtimeRecord a;
            if (perProduct) {
                a.productId = rs.text(r, "Product_ID");
                a.productName = rs.text(r, "Product_Name");
            }
            a.mediaName = rs.text(r, "Media_Name");
            a.program = rs.text(r, "Program_Name");
            a.position = rs.text(r, "Position");
            a.startTime = rs.text(r, "Start_Time");
            a.length = rs.value(r, "Length").toInt();
            a.grps = Money::fromVariant(rs.value(r, "GRPs"));
            a.price = Money::fromVariant(rs.value(r, "Price"));
            a.discount = Money::fromVariant(rs.value(r, "Discount"));
            a.priceNet = Money::fromVariant(rs.value(r, "Price_Net"));
            a.spots = rs.value(r, "Spots").toLongLong();
            a.showDate = rs.text(r, "Show_Date");
            statement << text(a);
        }
        for (const AirtimeRecord& r : perProduct ? products : totals)
            summed << text(r);
        // The groups of one slot and day that differ in discount only may
        // come in either order from the statement.
        QStringList sortedStatement = statement, sortedSummed = summed;
        sortedStatement.sort();
        sortedSummed.sort();
        EXPECT_EQ(sortedSummed, sortedStatement) << perProduct;
        EXPECT_EQ(summed.size(), 4) << summed.join('\n').toStdString();
        // Otherwise in the statement's order: product, slot, day.
        const auto slotDays = [](const QStringList& rows) {
            QStringList out;
            for (const QString& r : rows) {
                const QStringList f = r.split(QLatin1Char('|'));
                out << f[0] + f[5] + f[12];
            }
            return out;
        };
        EXPECT_EQ(slotDays(summed), slotDays(statement));
    }
}

// Rows of a line per row are read field by field without a variant: each
// value as the cursor's own variant gives it, a repeated text shared with
// the row before.
TEST_P(SpotRows, FieldsReadAsTheirValues)
{
    const QString sql = QStringLiteral(
        "SELECT OD.Item, OD.Order_ID, OD.Price_Net, OD.Price_Net * 1.5 AS Half, SUM(OS.Spot) AS Spots, "
        "SUM(OS.Spot * OD.Price_Net) AS Cost, CAST(NULL AS VARCHAR(10)) AS No_Text, '' AS Empty, "
        "CAST(OD.Item AS VARCHAR(10)) AS Code, CAST(0.25 AS DOUBLE PRECISION) AS Quarter "
        "FROM ad_Order_Detail OD INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item "
        "GROUP BY OD.Item, OD.Order_ID, OD.Price_Net ORDER BY OD.Item");
    int rows = 0, shared = 0;
    QString previous;
    DbError e;
    ASSERT_TRUE(db().forEachRow(sql, {}, [&](const Cursor& c) {
        for (int f = 0; f < c.fieldCount(); ++f) {
            SCOPED_TRACE(c.fieldName(f).toStdString());
            const QVariant v = c.value(f);
            EXPECT_EQ(TextOf(c, f), c.text(f));
            EXPECT_EQ(TextOf(c, f).isNull(), c.text(f).isNull());
            EXPECT_EQ(NumberOf(c, f), v.toDouble());
            EXPECT_EQ(WholeNumberOf(c, f), v.toLongLong());
            EXPECT_EQ(MoneyOf(c, f), Money::fromVariant(v));
        }
        // The order of the row before is its string, not a copy.
        const QString order = TextOf(c, 1, previous);
        if (order.isSharedWith(previous))
            ++shared;
        previous = order;
        ++rows;
        return true;
    }, &e)) << e.text.toStdString();
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(shared, 1);  // the second line of order A1

    // Decimals of every shape a price or a sum takes read as the variant's
    // number, to the last bit.
    const QStringList decimals = {QStringLiteral("0"), QStringLiteral("0.1"), QStringLiteral("-123.4500"),
                                  QStringLiteral("0.0000001"), QStringLiteral("99999999999999.9999"),
                                  QStringLiteral("12345678901234567890.123456789012345678"),
                                  QStringLiteral("0.30000000000000000000000000000000000000001"),
                                  QStringLiteral("123456789012345678901234.5")};
    for (const QString& d : decimals) {
        SCOPED_TRACE(d.toStdString());
        int read = 0;
        ASSERT_TRUE(db().forEachRow(QStringLiteral("SELECT CAST(? AS NUMERIC(65,41)) AS N"), {d}, [&](const Cursor& c) {
            EXPECT_EQ(NumberOf(c, 0), c.value(0).toDouble());
            ++read;
            return true;
        }, &e)) << e.text.toStdString();
        EXPECT_EQ(read, 1);
    }
}

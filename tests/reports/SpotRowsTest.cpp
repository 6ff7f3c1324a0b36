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
    const auto rs = PeriodSalesStore(db(), user()).rows(march());
    ASSERT_TRUE(rs.ok()) << rs.error().text.toStdString();
    QStringList days;
    for (const PeriodSalesRow& r : *rs)
        days << r.showDate.toString(QStringLiteral("MMdd")) + QLatin1Char(':') + amounts({r.length, r.sale, r.media});
    // Length/sale/media of each day: the 1st holds two rows (three spots, two productions).
    EXPECT_EQ(days, (QStringList{"0301:90/320/190", "0302:30/7/0", "0303:30/7/0", "0315:90/310/185"}));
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
    EXPECT_EQ(projects->front().length, 240);

    const auto brands = store.brandRows(march());
    ASSERT_TRUE(brands.ok()) << brands.error().text.toStdString();
    ASSERT_EQ(brands->size(), 1u);
    // Profit: 40 × 6 + 5 × 3 + 7 × 2.
    EXPECT_EQ(amounts({brands->front().cost, brands->front().profit}), "644/269");

    const auto months = store.companyMonths(februaryToApril());
    ASSERT_TRUE(months.ok()) << months.error().text.toStdString();
    QStringList seen;
    for (const CompanyMonthRow& m : *months)
        seen << m.month + QLatin1Char(':') + amounts({m.total.client, m.total.media});
    EXPECT_EQ(seen, (QStringList{"202402:410/245", "202403:644/375", "202404:510/305"}));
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

// The period reports' statements on both databases: the figures per day and
// week, the one order-state rule over the daily, weekly and monthly reports,
// and the weeks of a period.
#include "ReportFixture.h"
#include "reports/data/MonthlySales.h"
#include "reports/data/PeriodSales.h"

#include <map>

using namespace k7;
using namespace k7::reports;

namespace {

QString figures(const std::optional<PeriodFigures>& f)
{
    if (!f)
        return QStringLiteral("-");
    return QStringList{f->length.toPlain(0), f->sale.toPlain(0), f->media.toPlain(0), f->profit().toPlain(0)}.join(
        QLatin1Char('/'));
}

} // namespace

TEST(PeriodWeeks, MondayToSundayFromTheWeekOfFrom)
{
    const QDate sunday(2023, 1, 1);
    EXPECT_EQ(BucketOf(Bucket::Week, sunday, sunday), 0);
    EXPECT_EQ(BucketOf(Bucket::Week, sunday, QDate(2023, 1, 2)), 1);  // week 1 holds the Sunday alone
    EXPECT_EQ(BucketCount(Bucket::Week, sunday, QDate(2023, 7, 31)), 32);
    const QDate monday(2024, 3, 4);
    EXPECT_EQ(BucketCount(Bucket::Week, monday, monday), 1);
    EXPECT_EQ(BucketCount(Bucket::Week, monday, QDate(2024, 3, 10)), 1);
    EXPECT_EQ(BucketCount(Bucket::Week, monday, QDate(2024, 3, 11)), 2);
    EXPECT_EQ(BucketCount(Bucket::Day, monday, monday.addDays(62)), 63);
    EXPECT_EQ(BucketCaption(Bucket::Week, monday, 2), "第 3 周");
    // At load: the weeks from a month back up to yesterday's; on a Monday the week just begun is left out.
    const OpeningPeriod onMonday = OpeningLayout(Bucket::Week, QDate(2024, 3, 4));
    EXPECT_EQ(onMonday.from, QDate(2024, 1, 29));  // the Monday before Sunday 4 February
    EXPECT_EQ(onMonday.buckets, 5);
    const OpeningPeriod days = OpeningLayout(Bucket::Day, QDate(2024, 3, 4));
    EXPECT_EQ(days.from, QDate(2024, 2, 26));
    EXPECT_EQ(days.buckets, 7);
}

class PeriodSales : public test::ReportTest {
protected:
    std::vector<PeriodLine> lines(Bucket b, const QDate& from, const QDate& to, ReportConditions c = {})
    {
        c.from = from;
        c.to = to;
        const auto store = PeriodSalesStore(db(), UserContext::fromSession(session()));
        const auto rs = store.rows(c);
        EXPECT_TRUE(rs.ok()) << rs.error().text.toStdString();
        return rs.ok() ? BucketLines(*rs, b, from, BucketCount(b, from, to)) : std::vector<PeriodLine>{};
    }
};
K7_DB_TEST_SUITE(PeriodSales);

TEST_P(PeriodSales, FiguresPerDayAndWeek)
{
    order({"A1"});
    // Production is added once per spot row; a package header line counts no length.
    line({.item = 1, .order = "A1", .production = 10, .productionMedia = 5}, {{"20240304", 2}, {"20240305", 1}});
    line({.item = 2, .order = "A1", .length = 15, .price = 50, .priceMedia = 0, .package = "PK"}, {{"20240304", 1}});
    // Another medium with the same project is its own row; a spot before the period stays out.
    line({.item = 3, .order = "A1", .media = "TV2", .price = 10, .priceMedia = 30}, {{"20240306", 1}, {"20240303", 4}});
    const auto days = lines(Bucket::Day, QDate(2024, 3, 4), QDate(2024, 3, 6));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].mediaName, "一台");
    EXPECT_EQ(figures(days[0].buckets[0]), "60/260/125/135");
    EXPECT_EQ(figures(days[0].buckets[1]), "30/110/65/45");
    EXPECT_EQ(figures(days[0].buckets[2]), "-");
    EXPECT_EQ(days[1].mediaName, "二台");
    EXPECT_EQ(figures(days[1].buckets[2]), "30/10/30/-20");

    // Wednesday to the next Tuesday: the Monday before stays out of week 1.
    order({"A2"});
    line({.item = 4, .order = "A2", .price = 1, .priceMedia = 0}, {{"20240311", 1}, {"20240312", 1}});
    const auto weeks = lines(Bucket::Week, QDate(2024, 3, 6), QDate(2024, 3, 12));
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(figures(weeks[0].buckets[0]), "-");
    EXPECT_EQ(figures(weeks[0].buckets[1]), "60/2/0/2");
    EXPECT_EQ(figures(weeks[1].buckets[0]), "30/10/30/-20");
}

TEST(PeriodLines, ProjectsDifferingInCaseShareALine)
{
    const std::vector<PeriodSalesRow> rows = {
        {"TV1", "一台", "news", "a", QDate(2024, 3, 4), Money::fromInt(1), Money::fromInt(2), Money::fromInt(1)},
        {"tv1", "一台", "NEWS", "A", QDate(2024, 3, 4), Money::fromInt(1), Money::fromInt(3), Money::fromInt(1)},
        {"TV1", "一台", "news", "b", QDate(2024, 3, 4), Money::fromInt(1), Money::fromInt(4), Money::fromInt(1)},
    };
    const auto l = BucketLines(rows, Bucket::Day, QDate(2024, 3, 4), 1);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(figures(l[0].buckets[0]), "2/5/2/3");
}

// The order-state rule as one table: sixteen orders, one per step, active or
// not, cancelled or not, each selling a power of two on one day, so a sum
// tells exactly which orders a choice keeps. The daily and weekly reports
// share their statement; the monthly one has its own.
TEST_P(PeriodSales, OrderStateRuleOverThePeriodReports)
{
    int item = 1;
    std::map<QString, int> weight;
    for (int step = 0; step < 4; ++step)
        for (int active = 0; active < 2; ++active)
            for (int cancelled = 0; cancelled < 2; ++cancelled) {
                const QString id = QStringLiteral("S%1A%2C%3").arg(step).arg(active).arg(cancelled);
                order({.id = id, .status = step, .active = active, .cancelled = cancelled});
                const int w = 1 << (item - 1);
                weight[id] = w;
                line({.item = item++, .order = id, .price = double(w), .priceMedia = 0}, {{"20240305", 1}});
            }
    const auto sumOf = [&](std::initializer_list<int> steps) {
        int s = 0;
        for (int step : steps)
            s += weight[QStringLiteral("S%1A1C0").arg(step)];
        return s;
    };
    const struct {
        OrderState state;
        int expected;
    } cases[] = {
        {{std::nullopt, false}, sumOf({0, 1, 2, 3})},
        {{std::nullopt, true}, sumOf({0, 1, 2, 3})},
        {{0, false}, sumOf({0})},
        {{0, true}, sumOf({0, 1, 2, 3})},
        {{2, false}, sumOf({2})},
        {{2, true}, sumOf({2, 3})},
        {{3, true}, sumOf({3})},
    };
    const UserContext user = UserContext::fromSession(session());
    for (const auto& c : cases) {
        ReportConditions rc;
        rc.from = rc.to = QDate(2024, 3, 5);
        rc.month = QStringLiteral("202403");
        rc.state = c.state;
        const auto day = PeriodSalesStore(db(), user).rows(rc);
        ASSERT_TRUE(day.ok()) << day.error().text.toStdString();
        Money daily;
        for (const PeriodSalesRow& r : *day)
            daily += r.sale;
        rc.detail = false;
        const auto month = MonthlySalesStore(db(), user).rows(rc);
        ASSERT_TRUE(month.ok()) << month.error().text.toStdString();
        const std::string what = "step " + (c.state.step ? std::to_string(*c.state.step) : std::string("last")) +
                                 (c.state.includeLater ? " and later" : "");
        EXPECT_EQ(daily, Money::fromInt(c.expected)) << what;
        EXPECT_EQ(TotalOf(*month).cost, Money::fromInt(c.expected)) << what;
    }
}

// The monthly detail form has a row per order and the medium's and vendor's
// names it shows: media (or vendors) that share a name are one row.
TEST_P(PeriodSales, TheMonthlyDetailGroupsByTheShownNames)
{
    insert("m_Media", {{"Media_ID", "TV9"}, {"Media_Name", "一台"}, {"Media_Type", "TV"}});  // TV1's name
    insert("sms_Vendor", {{"Vendor_ID", 8}, {"Vendor_Name", "供应商甲"}});                    // vendor 7's name
    insert("sms_Vendor", {{"Vendor_ID", 9}, {"Vendor_Name", "供应商乙"}});
    order({.id = "M1"});
    line({.item = 1, .order = "M1", .media = "TV1", .price = 100, .priceMedia = 60}, {{"20240305", 1}});
    line({.item = 2, .order = "M1", .media = "TV9", .price = 10, .priceMedia = 6}, {{"20240306", 2}});
    line({.item = 3, .order = "M1", .media = "TV9", .price = 1, .priceMedia = 0, .vendor = 8}, {{"20240307", 1}});
    line({.item = 4, .order = "M1", .media = "TV2", .price = 1000, .priceMedia = 0}, {{"20240307", 1}});
    line({.item = 5, .order = "M1", .media = "TV1", .price = 5000, .priceMedia = 0, .vendor = 9}, {{"20240307", 1}});
    ReportConditions c;
    c.month = QStringLiteral("202403");
    c.detail = true;
    const auto rs = MonthlySalesStore(db(), UserContext::fromSession(session())).rows(c);
    ASSERT_TRUE(rs.ok()) << rs.error().text.toStdString();
    QStringList shown;
    for (const MonthlyRow& r : *rs)
        shown << QStringList{r.orderId, r.mediaName, r.vendorName, r.cost.toPlain(0), r.costMedia.toPlain(0)}.join('|');
    EXPECT_EQ(shown, (QStringList{"M1|一台|供应商乙|5000|0", "M1|一台|供应商甲|121|72", "M1|二台|供应商甲|1000|0"}));
}

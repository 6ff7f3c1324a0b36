// The rules every report binds: OK's period checks, the month box's value,
// and the market scope read from the table the user editor keeps (and its
// old name, now a view of it).
#include "ReportFixture.h"
#include "reports/data/ConditionForm.h"
#include "reports/data/ReportConditions.h"

using namespace k7;
using namespace k7::reports;

TEST(ReportConditionRules, PeriodChecksOfOk)
{
    // An empty refusal means OK may proceed. In leap 2024, 1 January to 3 March is 62 days apart
    // and passes, while 4 March is 63 and fails. Six months from 1 January reach 31 July, but 31
    // January to 1 August is over. A start after the end is refused under any limit, and that
    // message wins over the span one.
    const struct {
        QDate from, to;
        SpanLimit span;
        QString refusal;
    } cases[] = {
        {QDate(2024, 3, 1), QDate(2024, 3, 1), SpanLimit::Days62, {}},
        {QDate(2024, 1, 1), QDate(2024, 3, 3), SpanLimit::Days62, {}},  // 62 days
        {QDate(2024, 1, 1), QDate(2024, 3, 4), SpanLimit::Days62, "日期跨度不能大于62天!"},
        {QDate(2024, 1, 1), QDate(2024, 7, 31), SpanLimit::Months6, {}},
        {QDate(2024, 1, 31), QDate(2024, 8, 1), SpanLimit::Months6, "日期跨度不能超过6个月!"},
        {QDate(2024, 3, 2), QDate(2024, 3, 1), SpanLimit::None, "开始日期不能大于结束日期!"},
        {QDate(2024, 3, 2), QDate(2024, 3, 1), SpanLimit::Days62, "开始日期不能大于结束日期!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeriodRefusal(c.from, c.to, c.span), c.refusal) << c.from.toString().toStdString();
}

TEST(ReportConditionRules, MonthValues)
{
    // A month is six digits, the year and then 01 to 12. 00, 13, four digits and empty all fail.
    EXPECT_TRUE(IsMonth("202402"));
    EXPECT_TRUE(IsMonth("202412"));
    EXPECT_FALSE(IsMonth("202413"));
    EXPECT_FALSE(IsMonth("202400"));
    EXPECT_FALSE(IsMonth("2024"));
    EXPECT_FALSE(IsMonth(""));
}

class MarketScope : public test::ReportTest {};
K7_DB_TEST_SUITE(MarketScope);

// Only ann's two rows should pass. With allMarkets off, the market column given in the second slot
// is limited to her granted markets, and GZ belongs to bob.
TEST_P(MarketScope, GrantedMarketsComeFromTheUserEditorsTable)
{
    for (const char* m : {"SH", "BJ"})
        insert("security_City", {{"User_ID", "ann"}, {"Market_ID", m}});
    insert("security_City", {{"User_ID", "bob"}, {"Market_ID", "GZ"}});
    UserContext ann = UserContext::fromSession(session());
    ann.allMarkets = false;
    SqlFragment q("SELECT M FROM (SELECT 'SH' AS M UNION ALL SELECT 'BJ' UNION ALL SELECT 'GZ') X WHERE 1 = 1");
    q += RowScopeConditions(ann, {QString(), QStringLiteral("X.M"), QString(), QString(), QString()});
    q += QStringLiteral(" ORDER BY M");
    EXPECT_EQ(rows(q.text, q.params), (QStringList{"BJ", "SH"}));
    // The old name reads the same rows.
    EXPECT_EQ(rows("SELECT Market_ID FROM Security_Market WHERE User_ID = 'ann' ORDER BY Market_ID"),
              (QStringList{"BJ", "SH"}));
}

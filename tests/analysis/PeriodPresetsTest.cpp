// The eleven period presets on several todays: weeks from Monday to Sunday,
// calendar quarters, the turn of a year and a leap February.
#include "analysis/data/PeriodPresets.h"

#include <gtest/gtest.h>

using namespace k7::analysis;

namespace {

// An invalid date in either bound means the preset leaves that side open.
struct PresetCase {
    QDate today;
    Period preset;
    QDate from, to;  // both invalid: no bound
};

} // namespace

TEST(PeriodPresets, EveryPresetOnSeveralTodays)
{
    // 2013-01-01 and 2025-01-01 fall on weeks that start in the previous year. 2012-02-12 is a
    // Sunday, the last day of its week, and 2012-03-01 follows a leap February.
    const QDate y13(2013, 1, 1), y25(2025, 1, 1), may(2012, 5, 15), sun(2012, 2, 12), wed(2014, 12, 31),
        mar(2012, 3, 1);
    const PresetCase cases[] = {
        {y13, Period::All, {}, {}},
        {y13, Period::Today, y13, y13},
        {y13, Period::ThisWeek, {2012, 12, 31}, {2013, 1, 6}},
        {y13, Period::ThisMonth, {2013, 1, 1}, {2013, 1, 31}},
        {y13, Period::ThisQuarter, {2013, 1, 1}, {2013, 3, 31}},
        {y13, Period::ThisYear, {2013, 1, 1}, {2013, 12, 31}},
        {y13, Period::LastMonth, {2012, 12, 1}, {2012, 12, 31}},
        {y13, Period::LastWeek, {2012, 12, 24}, {2012, 12, 30}},
        {y13, Period::LastQuarter, {2012, 10, 1}, {2012, 12, 31}},
        {y13, Period::LastYear, {2012, 1, 1}, {2012, 12, 31}},
        {y25, Period::ThisWeek, {2024, 12, 30}, {2025, 1, 5}},
        {y25, Period::LastWeek, {2024, 12, 23}, {2024, 12, 29}},
        {y25, Period::ThisQuarter, {2025, 1, 1}, {2025, 3, 31}},
        {y25, Period::LastQuarter, {2024, 10, 1}, {2024, 12, 31}},
        {may, Period::ThisQuarter, {2012, 4, 1}, {2012, 6, 30}},
        {may, Period::LastQuarter, {2012, 1, 1}, {2012, 3, 31}},
        {sun, Period::ThisWeek, {2012, 2, 6}, {2012, 2, 12}},
        {sun, Period::LastWeek, {2012, 1, 30}, {2012, 2, 5}},
        {wed, Period::ThisWeek, {2014, 12, 29}, {2015, 1, 4}},
        {mar, Period::LastMonth, {2012, 2, 1}, {2012, 2, 29}},
        {mar, Period::ThisMonth, {2012, 3, 1}, {2012, 3, 31}},
    };
    for (const PresetCase& c : cases) {
        // The trace label looks up the preset's name by its enum value.
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + PeriodNames()[int(c.preset)].toStdString());
        // PeriodDates takes the preset as an int and returns an optional range whose bounds are
        // themselves optional.
        const auto range = PeriodDates(int(c.preset), c.today);
        ASSERT_TRUE(range.has_value());
        // An absent bound becomes an invalid QDate, so it compares equal to the case's {}.
        EXPECT_EQ(range->from.value_or(QDate()), c.from);
        EXPECT_EQ(range->to.value_or(QDate()), c.to);
    }
}

TEST(PeriodPresets, CustomKeepsTheDatesAndTheListReadsInItsOrder)
{
    // Custom gives no range, so the dialog's dates are kept as they are. Index 11, one past the
    // last of the eleven names, gives none either.
    EXPECT_FALSE(PeriodDates(int(Period::Custom), QDate(2013, 1, 1)).has_value());
    EXPECT_FALSE(PeriodDates(11, QDate(2013, 1, 1)).has_value());
    EXPECT_EQ(PeriodNames().join(QLatin1Char('|')),
              QStringLiteral("全部|今天|本周|本月|本季度|本年|上月|上周|上季度|去年|自定义"));
    EXPECT_EQ(PeriodNames()[kDefaultPeriod], QStringLiteral("本月"));
    // TodayOf parses a yyyyMMdd string.
    EXPECT_EQ(TodayOf("20130101"), QDate(2013, 1, 1));
}

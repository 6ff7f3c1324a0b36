// Weekday masks: which dates run; the days of a month.
#include "media/data/MonthCapacity.h"
#include "media/data/Weekdays.h"
#include "support/TestDb.h"

using namespace k7::media;

namespace {
// Formats the dates as yyyyMMdd so that the lists compare as strings and a failure prints readable
// dates.
QStringList dates(const std::vector<QDate>& v)
{
    QStringList out;
    for (const QDate& d : v)
        out << d.toString("yyyyMMdd");
    return out;
}
} // namespace

TEST(Weekdays, RunningDatesFollowTheMask)
{
    // 20261214 is a Monday, and the range holds 14 days counted inclusively.
    const QDate mon(2026, 12, 14), sunNext(2026, 12, 27);
    struct Case {
        QString mask;
        QStringList expected;
    } cases[] = {
        {"一.三....", {"20261214", "20261216", "20261221", "20261223"}},
        {"", dates(runningDates(mon, sunNext, "一二三四五六日"))},
        // A short mask lets the missing days run; any letter counts.
        {"......", {"20261220", "20261227"}},
        {".x.....", {"20261215", "20261222"}},
        {".......", {}},
    };
    // For example, "一.三...." runs only Mondays and Wednesdays, which gives the 14th, 16th, 21st
    // and 23rd.
    for (const Case& c : cases)
        EXPECT_EQ(dates(runningDates(mon, sunNext, c.mask)), c.expected) << c.mask.toStdString();
    EXPECT_EQ(dates(runningDates(mon, sunNext, "")).size(), 14);
    // Across New Year, and a single day that does not run.
    EXPECT_EQ(dates(runningDates(QDate(2026, 12, 30), QDate(2027, 1, 2), "")),
              QStringList({"20261230", "20261231", "20270101", "20270102"}));
    // The 15th is a Tuesday, and the mask has a dot there, so the one-day range yields nothing.
    EXPECT_TRUE(runningDates(QDate(2026, 12, 15), QDate(2026, 12, 15), "一.三....").empty());
    // A range whose end comes before its start yields nothing.
    EXPECT_TRUE(runningDates(sunNext, mon, "").empty());
}

TEST(Weekdays, MonthDaysAndChoices)
{
    EXPECT_EQ(monthDays("2024-02").size(), 29u);
    EXPECT_EQ(monthDays("2023-02").size(), 28u);
    EXPECT_EQ(monthDays("2026-04").size(), 30u);
    // The month is accepted with or without the hyphen, and month 13 yields no days.
    EXPECT_EQ(monthDays("202605").size(), 31u);
    EXPECT_EQ(monthDays("2024-02").back(), QDate(2024, 2, 29));
    EXPECT_TRUE(monthDays("2024-13").empty());

    // The choices span 25 months, from twelve months before the given month to twelve months after
    // it, oldest first.
    const QStringList m = monthChoices(QDate(2026, 1, 31));
    ASSERT_EQ(m.size(), 25);
    EXPECT_EQ(m.front(), "2025-01");
    EXPECT_EQ(m.at(12), "2026-01");
    EXPECT_EQ(m.back(), "2027-01");
}

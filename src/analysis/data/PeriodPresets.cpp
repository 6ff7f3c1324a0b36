/*
 * Computes the date ranges of the period presets from a given today. Each range's last day comes
 * from its first day by adding the span and stepping back one day, so month lengths and leap years
 * are left to QDate.
 */
#include "analysis/data/PeriodPresets.h"

namespace k7::analysis {

namespace {

QDate quarterStart(const QDate& d)
{
    // Integer division maps a month to its quarter's first month: month 5 gives (4/3)*3+1 = 4,
    // month 12 gives 10.
    return QDate(d.year(), ((d.month() - 1) / 3) * 3 + 1, 1);
}

QDate monthStart(const QDate& d)
{
    return QDate(d.year(), d.month(), 1);
}

QDate weekMonday(const QDate& d)
{
    // A Sunday (7) steps back 6 days to its Monday; a Monday stays.
    return d.addDays(1 - d.dayOfWeek());  // Monday counts 1, Sunday 7
}

} // namespace

const QStringList& PeriodNames()
{
    static const QStringList names = {
        QStringLiteral("全部"), QStringLiteral("今天"), QStringLiteral("本周"), QStringLiteral("本月"),
        QStringLiteral("本季度"), QStringLiteral("本年"), QStringLiteral("上月"), QStringLiteral("上周"),
        QStringLiteral("上季度"), QStringLiteral("去年"), QStringLiteral("自定义")};
    return names;
}

std::optional<PeriodRange> PeriodDates(int preset, const QDate& today)
{
    const auto range = [](QDate from, QDate to) { return PeriodRange{from, to}; };
    // An int outside the enum falls to default and gives nullopt, as Custom does.
    switch (Period(preset)) {
    case Period::All: return PeriodRange{};
    case Period::Today: return range(today, today);
    case Period::ThisWeek: return range(weekMonday(today), weekMonday(today).addDays(6));
    case Period::ThisMonth: return range(monthStart(today), monthStart(today).addMonths(1).addDays(-1));
    case Period::ThisQuarter: return range(quarterStart(today), quarterStart(today).addMonths(3).addDays(-1));
    case Period::ThisYear: return range(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
    case Period::LastMonth: {
        // Stepping back from the first of January lands on the first of the previous year's
        // December.
        const QDate first = monthStart(today).addMonths(-1);
        return range(first, first.addMonths(1).addDays(-1));
    }
    case Period::LastWeek: return range(weekMonday(today).addDays(-7), weekMonday(today).addDays(-1));
    case Period::LastQuarter: {
        // From the first quarter this lands on the first of October of the previous year.
        const QDate first = quarterStart(today).addMonths(-3);
        return range(first, first.addMonths(3).addDays(-1));
    }
    case Period::LastYear: return range(QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31));
    case Period::Custom:
    default: return std::nullopt;
    }
}

QDate TodayOf(const QString& yyyymmdd)
{
    const QDate d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    // An empty or malformed session date falls back to the clock's date.
    return d.isValid() ? d : QDate::currentDate();
}

} // namespace k7::analysis

/*
 * Reads a slot's weekday mask to tell whether a day runs and to list the running dates of a
 * period.
 */
#include "media/data/Weekdays.h"

namespace k7::media {

bool runsOn(const QString& mask, int dayOfWeek)
{
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return false;
    // Only "." marks a day off; a mask too short to reach the day counts it as running. Example:
    // mask "一二三四五.." on Saturday (6) reads "." and returns false.
    return mask.size() < dayOfWeek || mask.at(dayOfWeek - 1) != QLatin1Char('.');
}

std::vector<QDate> runningDates(const QDate& start, const QDate& end, const QString& mask)
{
    std::vector<QDate> out;
    // An invalid or reversed range gives no dates.
    if (!start.isValid() || !end.isValid() || start > end)
        return out;
    out.reserve(static_cast<size_t>(start.daysTo(end) + 1));
    for (QDate d = start; d <= end; d = d.addDays(1)) {
        if (runsOn(mask, d.dayOfWeek()))
            out.push_back(d);
    }
    return out;
}

} // namespace k7::media

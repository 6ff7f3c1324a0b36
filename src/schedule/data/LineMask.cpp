/*
 * Converts between seven-character weekday masks and seven check states: a '.' marks an off day,
 * any other character an on day.
 */
#include "schedule/data/LineMask.h"
#include "media/data/Weekdays.h"

namespace k7::schedule {

bool maskRuns(const QString& mask, int dayOfWeek)
{
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return false;
    return mask.contains(media::kWeekdayLetters.at(dayOfWeek - 1));
}

WeekdayBoxes maskBoxes(const QString& mask)
{
    WeekdayBoxes days{};
    // A mask of the wrong length gives all days off.
    if (mask.size() != 7)
        return days;
    for (int i = 0; i < 7; ++i)
        days[i] = mask.at(i) != QLatin1Char('.');
    return days;
}

QString maskFromBoxes(const WeekdayBoxes& days)
{
    QString mask;
    bool any = false;
    for (int i = 0; i < 7; ++i) {
        mask += days[i] ? media::kWeekdayLetters.at(i) : QLatin1Char('.');
        any |= days[i];
    }
    // With no day ticked the mask is empty, not seven dots.
    return any ? mask : QString();
}

} // namespace k7::schedule

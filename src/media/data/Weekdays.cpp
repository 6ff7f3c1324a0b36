#include "media/data/Weekdays.h"

namespace k7::media {

bool runsOn(const QString& mask, int dayOfWeek)
{
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return false;
    return mask.size() < dayOfWeek || mask.at(dayOfWeek - 1) != QLatin1Char('.');
}

std::vector<QDate> runningDates(const QDate& start, const QDate& end, const QString& mask)
{
    std::vector<QDate> out;
    if (!start.isValid() || !end.isValid() || start > end)
        return out;
    out.reserve(static_cast<size_t>(start.daysTo(end) + 1));
    for (QDate d = start; d <= end; d = d.addDays(1)) {
        if (runsOn(mask, d.dayOfWeek()))
            out.push_back(d);
    }
    return out;
}

WeekdayBoxes boxesFromMask(const QString& mask)
{
    WeekdayBoxes b{};
    if (mask.size() != 7)
        return b;
    for (int i = 0; i < 7; ++i)
        b[static_cast<size_t>(i)] = mask.at(i) != QLatin1Char('.');
    b[kAllBox] = !mask.contains(QLatin1Char('.'));
    return b;
}

void applyBoxEdit(WeekdayBoxes& boxes, int edited)
{
    if (edited != kAllBox)
        return;
    for (int i = 0; i < 7; ++i)
        boxes[static_cast<size_t>(i)] = boxes[kAllBox];
}

QString maskFromBoxes(const WeekdayBoxes& boxes)
{
    QString mask;
    bool any = false;
    for (int i = 0; i < 7; ++i) {
        const bool on = boxes[static_cast<size_t>(i)];
        any = any || on;
        mask += on ? kWeekdayLetters.at(i) : QLatin1Char('.');
    }
    return any ? mask : QString();
}

} // namespace k7::media

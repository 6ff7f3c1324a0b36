#pragma once
#include <QString>
#include <array>

namespace k7::schedule {

// A schedule line's weekday mask: seven characters, Monday first, a running
// day as its letter of "一二三四五六日" and a day off as ".". Unlike a slot's
// mask, the empty mask runs on no day.
using WeekdayBoxes = std::array<bool, 7>;  // Monday first

// Whether the line runs on `dayOfWeek` (Monday 1 .. Sunday 7): its letter is in the mask.
bool maskRuns(const QString& mask, int dayOfWeek);
// The boxes of a mask of seven characters; any other mask ticks none.
WeekdayBoxes maskBoxes(const QString& mask);
// The mask of the ticked days; no day ticked gives the empty mask.
QString maskFromBoxes(const WeekdayBoxes& days);

} // namespace k7::schedule

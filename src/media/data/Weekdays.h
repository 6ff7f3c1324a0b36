#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace k7::media {

// The weekday mask of a slot: seven characters, Monday first, a running day
// written as its letter and a day off as ".". The empty text (and any
// missing character) means the day runs.
inline const QString kWeekdayLetters = QStringLiteral("一二三四五六日");

// Whether the slot runs on `dayOfWeek` (Monday 1 .. Sunday 7).
bool runsOn(const QString& mask, int dayOfWeek);

// The running dates from `start` to `end` inclusive.
std::vector<QDate> runningDates(const QDate& start, const QDate& end, const QString& mask);

// The weekday picker: seven day boxes and "全部" (index 7).
using WeekdayBoxes = std::array<bool, 8>;
constexpr int kAllBox = 7;

// Boxes shown for a mask: only a mask of exactly seven characters ticks
// anything; "全部" is ticked when it holds no day off.
WeekdayBoxes boxesFromMask(const QString& mask);
// After box `edited` took its new state: "全部" carries all days with it.
void applyBoxEdit(WeekdayBoxes& boxes, int edited);
// The mask of the day boxes; no day ticked gives the empty text.
QString maskFromBoxes(const WeekdayBoxes& boxes);

} // namespace k7::media

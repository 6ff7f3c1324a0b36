#pragma once
#include <QDate>
#include <QString>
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

} // namespace k7::media

#pragma once
#include "platform/database/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace k7::media {

// One slot row of the month view: its own fields and its capacity per day
// of the month (-1 where it has no capacity row).
struct MonthSlot {
    qint64 daypartId = 0;
    bool timeSlot = false;  // TV or RD: the time fields count
    QString mediaName, startTime, endTime, startDate, endDate;
    QString programName, position, programType, project, projectDetail, dayofweek;
    std::array<int, 31> length;
    MonthSlot() { length.fill(-1); }
};

// The 25 months "yyyy-mm" from a year before `today`'s month to a year after.
QStringList monthChoices(const QDate& today);
// The days of month "yyyy-mm" (also "yyyymm"); empty when it is no month.
std::vector<QDate> monthDays(const QString& month);

// Active slots of the medium with capacity rows in the month, ordered by
// start time and slot, each with its day lengths. Outdoor media ("OD") read
// nothing. Time slots fill the time, position and programme type; pages
// the project and its column.
bool loadMonthCapacity(Database& db, const QString& mediaId, const QString& systemType, const QString& month,
                       std::vector<MonthSlot>& out, DbError* error = nullptr);

} // namespace k7::media

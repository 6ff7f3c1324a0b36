#pragma once
// The reads of the order conflict view: which live orders have a spot on a
// day that its line's slot is out of service (a maintenance period of the
// slot covers the airing date, both ends included), and, for one order,
// every such spot beside the period and its reason.
#include "airing/data/OrderTabQuery.h"
#include "media/data/ColumnSettings.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace k7::airing {

// The program ID of the conflict view (rights, activity log, log viewer).
inline const QString kConflictProgram = QStringLiteral("OrderConflict");

// The condition the order list adds after its base condition: the order is
// not cancelled and has a spot in a maintenance period of a managed slot.
// It starts with " And " and ends in a blank.
SqlFragment conflictOrderCondition();

// A time of day as the detail shows it (orderTabClock).
inline QString conflictClock(const QString& hhmm) { return orderTabClock(hhmm); }

// One spot in a maintenance period: the line, the airing date and the period.
struct ConflictSpot {
    qint64 daypartId = 0;
    QString startTime, endTime;   // hhmm
    QString programName, position;
    QString showDate;             // yyyymmdd
    QString dayOfWeek;            // the line's weekday mask as stored
    QStringList textFields;       // c_Field1 .. c_Field5
    QVariantList numberFields;    // n_Field1 .. n_Field5
    QString maintainStart, maintainEnd;  // yyyymmdd
    QString reason;
};

class ConflictStore : public Store {
public:
    using Store::Store;

    // The conflicting spots of one order, by programme name: one row for
    // each line, spot row and maintenance period of the line's slot that
    // covers the spot's date.
    Result<std::vector<ConflictSpot>> conflictSpots(const QString& orderId) const;
    // The column settings of the detail for the system type of `mediaType`
    // (a user's media type); none for an unknown type.
    Result<std::vector<media::ColumnSetting>> detailSettings(const QString& mediaType) const;
};

} // namespace k7::airing

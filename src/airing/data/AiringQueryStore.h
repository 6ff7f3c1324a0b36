#pragma once
// The reads of the two airing queries: the positioned spots of one
// television or radio run-down, and every spot published in a newspaper or
// magazine on one date. Both list own lines of active, not cancelled orders
// only, so a group copy of a line is never listed twice.
#include "airing/data/Airing.h"
#include "platform/store/Store.h"

#include <QString>
#include <vector>

namespace k7::airing {

// A medium of a query's medium box.
struct QueryMedium {
    QString mediaId;
    QString mediaName;
    QString mediaType;   // the user's media type
    QString systemType;  // its system media type
};

// Which query: time slots of television and radio, or pages of print.
enum class QueryMedia { Broadcast, Print };

// One positioned spot as the run-down query reads it.
struct QueriedSpot {
    qint64 daypartId = 0;
    QString startTime, endTime;  // hhmm
    QString programName, position;
    qint64 capacity = 0;         // the slot's daily length
    QString mediaId;
    QString pib;
    qint64 length = 0;           // the line's length
    QString typeCode;
    qint64 item = 0;
    QString orderId, orderRemark, materialName, productName;
    int pos = 0;
    QString showDate;            // yyyymmdd
    qint64 id = 0;
};

// One row of the run-down query's grid: a slot row heading its spot rows.
struct QueriedRundownRow {
    bool slot = false;
    qint64 daypartId = 0;
    // Slot rows
    QString timePeriod;   // hh:mm-hh:mm
    QString showDate;     // yyyy-mm-dd
    QString mediaId;
    QString program;      // name, "/" and position when there is one
    qint64 lengthSum = 0; // of the slot's listed spots
    qint64 capacity = 0;
    // Spot rows
    qint64 item = 0, id = 0;
    int pos = 0;
    bool outOfSequence = false;  // the stored position is not the running number
    QString productName;         // product, "-" and material when there is one
    qint64 length = 0;
    QString pib, typeCode, orderId, orderRemark;
};

// One row of the published details query.
struct PublishedRow {
    qint64 daypartId = 0;
    QString programName, position;
    QString productName, materialName, lengthName, lengthRemark;
    QString pib, orderId, orderRemark;
};

// The grid rows of a run-down from its spots in airing order: a slot row
// whenever the slot changes, each spot numbered from 1 within its slot.
std::vector<QueriedRundownRow> queriedRundownRows(const std::vector<QueriedSpot>& spots);

class AiringQueryStore : public Store {
public:
    using Store::Store;

    // The media with managed slots (Broadcast) or pages (Print) within the
    // user's media, media type and market scopes, active or not, by ID.
    Result<std::vector<QueryMedium>> media(QueryMedia kind) const;

    // The run-down of the medium and day; 0 when none was saved.
    Result<qint64> rundownKey(const QString& mediaId, const QString& showDate) const;

    // The spots with a position of the medium's slots on the day, by start
    // time, slot and position.
    Result<std::vector<QueriedSpot>> rundownSpots(const QString& mediaId, const QString& showDate) const;

    // Every spot of the medium's order lines on the date, placed on a page
    // or not, by the line's page name.
    Result<std::vector<PublishedRow>> publishedRows(const QString& mediaId, const QString& showDate) const;
};

} // namespace k7::airing

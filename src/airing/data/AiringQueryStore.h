#pragma once
// The reads of the two airing queries: the positioned spots of one
// television or radio run-down, and every spot published in a newspaper or
// magazine on one date. Both list own lines of active, not cancelled orders
// only, so a group copy of a line is never listed twice.
#include "airing/data/Airing.h"
#include "airing/data/RundownRows.h"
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

// One row of the published details query.
struct PublishedRow {
    qint64 daypartId = 0;
    QString programName, position;
    QString productName, materialName, lengthName, lengthRemark;
    QString pib, orderId, orderRemark;
};

class AiringQueryStore : public Store {
public:
    using Store::Store;

    // The media with managed slots (Broadcast) or pages (Print) within the
    // user's media, media type and market scopes, active or not, by ID.
    Result<std::vector<QueryMedium>> media(QueryMedia kind) const;

    // The run-down of the medium and day; 0 when none was saved.
    Result<qint64> rundownKey(const QString& mediaId, const QString& showDate) const;

    // The spots with a position of the medium's slots on the day, by start
    // time, slot and position: the run-down editor's read of them.
    Result<std::vector<RundownSpot>> rundownSpots(const QString& mediaId, const QString& showDate) const;

    // Every spot of the medium's order lines on the date, placed on a page
    // or not, by the line's page name.
    Result<std::vector<PublishedRow>> publishedRows(const QString& mediaId, const QString& showDate) const;
};

} // namespace k7::airing

#pragma once
// The reads of the available and the occupied resource queries: per slot and
// capacity date the booked length of the lines that meet the order
// conditions, and, per slot, its order lines with their booked length per
// airing date. Links no widgets.
#include "platform/store/Store.h"

#include <optional>
#include <vector>

namespace k7::airing {

enum class ResourceQueryKind {
    Available,  // every slot with capacity in the period
    Occupied,   // only slots that carry an order line (of the spot type and company chosen)
};

// The conditions of one query, as typed values.
struct ResourceFilter {
    QString from, to;  // yyyymmdd, both ends included
    QString mediaId;
    QString vendorId, project, projectDetail;  // empty: any
    int booking = 0;                           // 0 any, 1 正常, 2 预订单, 3 补点单
    int audit = 0;                             // 0 any, 1 not audited, 2 audited
    std::optional<int> step;                   // the workflow step number; none: any
    bool stepAndLater = false;
    // The occupied query only.
    QString companyId, spotType;  // empty: any
    QString slotKey;              // a whole number; empty: any
};

// One slot on one capacity date.
struct ResourceSlotDay {
    qint64 daypartId = 0;
    QString mediaName, startTime, endTime, programName, programType, position, dayofweek, project, projectDetail;
    qint64 nominal = 0;  // the slot's own Length
    QString date;
    qint64 capacity = 0;  // that date's Length
    qint64 booked = 0;
};

// One order line on one airing date.
struct ResourceLineDay {
    qint64 item = 0;
    int orderStatus = 0;
    QString clientName, productName, showDate;
    qint64 length = 0;
};

class ResourceQueryStore : public Store {
public:
    using Store::Store;
    // Ordered by slot, then date. A slot code that is not a whole number is refused.
    Result<std::vector<ResourceSlotDay>> slotDays(ResourceQueryKind kind, const ResourceFilter& f) const;
    // The lines of one slot in the period, each line's dates together.
    Result<std::vector<ResourceLineDay>> lineDays(ResourceQueryKind kind, const ResourceFilter& f,
                                                  qint64 daypartId) const;
};

} // namespace k7::airing

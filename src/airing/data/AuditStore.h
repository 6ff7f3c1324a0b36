#pragma once
// The resource audit: which orders wait for it, their own slot lines with
// the booked length per date, the flag written on ticked lines, and for a
// line its slot's audited load per date and the audited lines behind it.
#include "media/data/ColumnSettings.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/Held.h"
#include "platform/store/Store.h"

#include <QList>
#include <QMap>
#include <QString>
#include <vector>

namespace k7::airing {

// The program ID of the resource audit (rights, log viewer).
inline const QString kAuditProgram = QStringLiteral("TimeAudit");

enum class AuditKind { Unaudited = 0, Audited = 1, All = 2 };

// "Where " + the order tab's scope, the steps from `flowDaypart` up to but
// not including `lastStep`, and some line on a slot.
SqlFragment auditBaseCondition(const UserContext& user, int flowDaypart, int lastStep);

// " And ..." for the kind. Both kinds judge every slot line of the order,
// as the approval does (group copies and lines without spots included), so
// each is the other's complement and an order the approval refuses for its
// slots is listed as not audited.
SqlFragment auditKindCondition(AuditKind kind);

// One slot line of the order: booked length (spots times length) by
// yyyymmdd; none for a line without spots.
struct AuditLine {
    qint64 item = 0;
    qint64 daypartId = 0;
    int daypartFlag = 0;
    bool groupCopy = false;  // copied in from another order of its schedule group
    QString mediaId, mediaName, programName, startTime, endTime, position, pib, programType, dayofweek;
    QMap<QString, double> lengthByDate;
};

// A slot's day as the order save sees it.
struct AuditCapacityDay {
    double length = 0, append = 0, audited = 0;
    bool overbooked() const { return audited > length + append; }
};
struct AuditCapacity {
    qint64 daypartId = 0;
    double length = 0;  // of the first day read
    QMap<QString, AuditCapacityDay> days;  // by yyyymmdd; empty: the slot has no capacity on the line's days
};

// An audited line of an active order on the same slot and days.
struct AuditCompetitor {
    qint64 item = 0;
    QString orderId;
    Held<int> orderStatus = 0;
    QString clientName, productName, pib;
    QMap<QString, double> lengthByDate;
};

class AuditStore : public Store {
public:
    using Store::Store;

    Result<std::vector<AuditLine>> lines(const QString& orderId) const;
    // Sets Daypart_Flag of the order's lines in one transaction; on failure
    // nothing stays. A line the order no longer holds refuses the whole
    // write as changed ("数据已被更新,请重新查询!").
    Status setFlags(const QString& orderId, const QList<qint64>& items, int flag) const;
    Result<AuditCapacity> capacity(qint64 item) const;
    Result<std::vector<AuditCompetitor>> competitors(qint64 item, qint64 daypartId) const;
    // The column settings of the detail (Item 4) for a user's media type.
    Result<std::vector<media::ColumnSetting>> detailSettings(const QString& mediaType) const;
};

} // namespace k7::airing

#pragma once
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"

#include <QHash>
#include <QString>
#include <vector>

namespace k7 {
class Session;
}

namespace k7::media {

// Who works on the resources: the user, today's date and the row scopes.
struct UserContext {
    QString userId;
    QString today;  // yyyymmdd
    bool allMedia = false, allMediaTypes = false, allDayparts = false, allVendors = false;

    static UserContext fromSession(const Session& s);

    // Sub-selects " (Select ...) " to follow IN; the user is a bound value.
    SqlFragment mediaScope() const;
    SqlFragment mediaTypeScope() const;
    SqlFragment daypartScope() const;
    SqlFragment vendorScope() const;
};

// A medium with managed resources, as the resource windows list it.
struct ResourceMedium {
    QString mediaId;
    QString mediaName;
    QString unitName;    // base unit of every resource length
    QString mediaType;   // the user's media type
    QString systemType;  // TV, RD, NP, MG or OD
};

// System media types whose resources are time slots; the others are pages.
bool sellsTimeSlots(const QString& systemType);

// Active media with managed resources within the user's scopes.
bool listResourceMedia(Database& db, const UserContext& user, std::vector<ResourceMedium>& out,
                       DbError* error = nullptr);

// Pick list of slots: active slots within the user's slot and media scopes,
// columns 时段代号, 媒体名称, 节目/版面, 位置.
SqlFragment slotPickQuery(const UserContext& user);
// Audited vendors in the user's scope linked to `mediaId`, by key; columns
// 供应商代号, 供应商名称, 供应商级别, 备注.
SqlFragment vendorPickQuery(const UserContext& user, const QString& mediaId);

// An active slot's programme or page name; empty when there is no such
// active slot (or no name).
QString activeSlotName(Database& db, qint64 daypartId, DbError* error = nullptr);

// One activity-log row written with the database's clock.
bool writeLog(Database& db, const UserContext& user, const QString& programId, const QString& key,
              const QString& action, const QString& description, DbError* error = nullptr);

inline const QString kDeletedText = QStringLiteral("数据已被删除,请重新查询!");
inline const QString kSavedText = QStringLiteral("修改保存成功!");

} // namespace k7::media

namespace k7::media {

// "hh:mm-hh:mm" of two hhmm times; an empty side stays empty.
QString timeSpan(const QString& start, const QString& end);
// "yyyy/mm/dd-yyyy/mm/dd" of two yyyymmdd dates; an empty side stays empty.
QString periodSpan(const QString& start, const QString& end);

// The list condition the resource lists start from: active slots only.
inline const QString kActiveSlotsCondition = QStringLiteral("Where D.is_Active=1 ");

} // namespace k7::media

class QSqlRecord;

namespace k7::media {

// The cells of one row of the extension or maintenance list by grid key, as
// the lists show them: time slots fill the time span, position and
// programme type; pages the project and its column. Dates of the slot's
// period read yyyy/mm/dd, the extension date yyyy-mm-dd.
QHash<QString, QString> resourceListCells(const QSqlRecord& row, bool timeSlot);

} // namespace k7::media

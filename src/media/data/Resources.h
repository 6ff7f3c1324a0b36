#pragma once
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/TypedNumber.h"
#include "platform/session/UserContext.h"

#include <QHash>
#include <QString>
#include <vector>

namespace k7::media {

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

// An active slot's programme or page name; empty when there is no such
// active slot (or no name).
QString activeSlotName(Database& db, qint64 daypartId, DbError* error = nullptr);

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

// A resource list of one medium: `select` (with its joins, slots as D) then
// `condition` (active slots when empty), in slot order and then by the
// `alias`.ID of the listed rows.
SqlFragment mediumListQuery(const QString& select, const QString& alias, const QString& mediaId,
                            const SqlFragment& condition);

// The slot key typed in a code box, read whole (full-width digits as
// plain ones); 0 when it is no whole number a key can be.
inline qint64 slotCode(const QString& code)
{
    return readNumber(code, NumberRange::integer().nonNegative()).whole();
}

} // namespace k7::media

class QSqlRecord;

namespace k7::media {

// The cells of one row of the extension or maintenance list by grid key, as
// the lists show them: time slots fill the time span, position and
// programme type; pages the project and its column. Dates of the slot's
// period read yyyy/mm/dd, the extension date yyyy-mm-dd.
QHash<QString, QString> resourceListCells(const QSqlRecord& row, bool timeSlot);

} // namespace k7::media

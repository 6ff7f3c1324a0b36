#pragma once
#include "platform/database/Database.h"

#include <QString>
#include <vector>

namespace k7::media {

// One configurable column of a resource grid for a system media type.
struct ColumnSetting {
    QString fieldId;    // the grid column's key
    QString caption;
    bool hidden = false;
    QString format;      // empty keeps the column's own
    bool mayBeEmpty = true;
    Held<int> col = 0;   // where the row stands among the settings (Col); unread moves nothing
};

// Item of sys_MediaType_Control_Detail: the grid the settings are for.
enum class ResourceGrid { RatecardLines = 0, PackageLines = 1, OrderLines = 2, Bookings = 3, Slots = 6, Lists = 7 };

// The settings of `systemType` for `grid`, in their order.
bool readColumnSettings(Database& db, const QString& systemType, ResourceGrid grid, std::vector<ColumnSetting>& out,
                        DbError* error = nullptr);

// The system media type whose settings apply before a medium is chosen.
QString defaultSystemType(Database& db, DbError* error = nullptr);

} // namespace k7::media

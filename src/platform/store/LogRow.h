#pragma once
#include "platform/database/Database.h"

#include <QString>

namespace k7 {

// The widths of Log."key" and Log.Description.
inline constexpr int kLogKeyWidth = 100;
inline constexpr int kLogDescriptionWidth = 500;

// One row of the activity log by `userId`, stamped with the database's clock;
// inside the caller's transaction when one is open, so it stands or falls
// with the save. A key or description beyond its column is cut to it.
bool InsertLogRow(Database& db, const QString& userId, const QString& programId, const QString& key,
                  const QString& action, const QString& description, DbError* error = nullptr);

} // namespace k7

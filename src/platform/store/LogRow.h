#pragma once
#include "platform/database/Database.h"

#include <QString>

namespace k7 {

// One row of the activity log by `userId`, stamped with the database's clock;
// inside the caller's transaction when one is open, so it stands or falls
// with the save.
bool InsertLogRow(Database& db, const QString& userId, const QString& programId, const QString& key,
                  const QString& action, const QString& description, DbError* error = nullptr);

} // namespace k7

#pragma once
#include "platform/database/Database.h"
#include "platform/session/UserContext.h"

#include <QString>

namespace k7::admin {

// One activity-log row stamped with the database's clock; inside the
// caller's transaction when one is open, so it stands or falls with the save.
bool InsertLogRow(Database& db, const UserContext& user, const QString& programId, const QString& key,
                  const QString& action, const QString& description, DbError* error);

} // namespace k7::admin

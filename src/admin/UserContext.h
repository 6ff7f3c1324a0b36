#pragma once
#include "platform/database/Database.h"

#include <QString>

namespace k7::admin {

// Who a store acts for: the user its log rows name.
struct UserContext {
    QString userId;
    QString userName;  // signs the account mail
    QString today;     // yyyymmdd of the workstation; empty: read the clock
};

// One activity-log row stamped with the database's clock; inside the
// caller's transaction when one is open, so it stands or falls with the save.
bool InsertLogRow(Database& db, const UserContext& user, const QString& programId, const QString& key,
                  const QString& action, const QString& description, DbError* error);

} // namespace k7::admin

/*
 * Writes one activity-log row for a program action, with the time taken from the database
 * dialect's clock expression rather than from the client.
 */
#include "admin/data/UserContext.h"

namespace k7::admin {

bool InsertLogRow(Database& db, const UserContext& user, const QString& programId, const QString& key,
                  const QString& action, const QString& description, DbError* error)
{
    // Key is passed through Dialect::quote, as User is in ScopeGrid.
    const QString sql =
        QStringLiteral("INSERT INTO Log (Program_ID, %1, Action_Time, User_ID, Action_Name, Description) "
                       "VALUES (?, ?, %2, ?, ?, ?)")
            .arg(Dialect::quote(QStringLiteral("Key")), db.dialect().now());
    return db.exec(sql, {programId, key, user.userId, action, description}, error);
}

} // namespace k7::admin

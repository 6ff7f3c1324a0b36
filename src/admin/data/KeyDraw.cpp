/*
 * Thin wrappers turn the shared key allocator's table lock and next-key draw, and a probe for a
 * taken key, into Status and Result values that carry a database error or a refusal.
 */
#include "admin/data/KeyDraw.h"

#include "platform/database/KeyAllocator.h"

namespace k7::admin {

Status lockKeysOf(Database& db, const QString& table)
{
    DbError e;
    if (!KeyAllocator(db).lockTable(table, &e))
        return StoreError::database(e);
    return ok();
}

Result<qint64> nextNumber(Database& db, const QString& table, const QString& column)
{
    DbError e;
    const std::optional<qint64> next = KeyAllocator(db).nextKey(table, column, &e);
    if (!next)
        return StoreError::database(e);
    return *next;
}

Status refuseTakenKey(Database& db, const QString& table, const QString& column, const QString& key,
                      const QString& message)
{
    Recordset rs;
    // Only a found row refuses: a failed select falls through to ok, as does an empty result.
    if (db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column), {key}, rs) && !rs.empty())
        return StoreError::refused(message, column);
    return ok();
}

} // namespace k7::admin

/*
 * Helps draw keys inside a save. lockKeysOf takes a PostgreSQL advisory lock hashed from the
 * lower-cased table name and returns ok on other drivers. nextNumber returns the largest numeric
 * value of a column plus one.
 */
#include "admin/KeyDraw.h"

namespace k7::admin {

Status lockKeysOf(Database& db, const QString& table)
{
    if (db.driver() != DbDriver::Postgres)
        return ok();
    DbError e;
    Recordset rs;
    if (!db.select(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {table.toLower()}, rs, &e))
        return StoreError::database(e);
    return ok();
}

Result<qint64> nextNumber(Database& db, const QString& table, const QString& column)
{
    DbError e;
    const QVariant v = db.scalar(
        QStringLiteral("SELECT COALESCE(MAX(CAST(%1 AS BIGINT)), 0) FROM %2").arg(column, table), {}, &e);
    if (e.isSet())
        return StoreError::database(e);
    return v.toLongLong() + 1;
}

} // namespace k7::admin

/*
 * Holds the process-wide hooks, the client version code and two helpers that run SQL and return
 * failures as StoreError values instead of showing them.
 */
#include "core/Connection.h"

#include "core/Hooks.h"
#include "platform/session/Session.h"

#ifndef K7_VERSION_CODE
#define K7_VERSION_CODE "0000000001"
#endif

namespace k7::core {

Hooks& hooks()
{
    static Hooks h;
    return h;
}

QString ClientVersion()
{
    return QStringLiteral(K7_VERSION_CODE);
}

Result<QString> StampClientVersion(Database& db, const QString& version)
{
    db.exec(QStringLiteral("UPDATE SoftwareVersion SET Version = ? WHERE Version < ?"), {version, version});
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("SELECT Version FROM SoftwareVersion ORDER BY Version DESC LIMIT 1"), {}, rs, &e))
        return StoreError::database(e);
    // No row gives an empty string, which ConnectDatabase accepts.
    return rs.empty() ? QString() : rs.text(0, 0);
}

Result<Recordset> ReadShared(const QString& sql, const QVariantList& params)
{
    Recordset rs;
    DbError e;
    if (!Session::current().db().select(sql, params, rs, &e))
        return StoreError::database(e);
    return rs;
}

} // namespace k7::core

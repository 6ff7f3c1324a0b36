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

Result<Recordset> ReadShared(const QString& sql, const QVariantList& params)
{
    Recordset rs;
    DbError e;
    if (!Session::current().db().select(sql, params, rs, &e))
        return StoreError::database(e);
    return rs;
}

} // namespace k7::core

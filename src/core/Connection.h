#pragma once
#include "platform/database/Database.h"
#include "platform/store/Store.h"

#include <QString>
#include <QVariantList>

namespace k7::core {

// The build's ten-digit version code, stamped on SoftwareVersion.
QString ClientVersion();
// Raises the stored version to `version` when it is lower and hands back the
// highest version stored (empty when there is none): a newer one means this
// client is too old.
Result<QString> StampClientVersion(Database& db, const QString& version);

// Reads `sql` with bound `params` on the session's connection; a failure
// comes back, nothing is shown. Windows read through the reporting
// adapter in core/StoreCalls.h (k7_core_ui).
Result<Recordset> ReadShared(const QString& sql, const QVariantList& params = {});

} // namespace k7::core

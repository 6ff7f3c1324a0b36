#pragma once
#include "platform/database/Database.h"
#include "platform/store/Store.h"

#include <QString>
#include <QVariantList>

class QWidget;

namespace k7::core {

// The build's ten-digit version code, stamped on SoftwareVersion.
QString ClientVersion();

// Opens the shared connection from the settings file, brings an older
// schema up to date, stamps and checks the client version. Reports its
// own failures; true when the client may work with this database.
bool ConnectDatabase(QWidget* parent = nullptr);

// Reads `sql` with bound `params` on the session's connection; a failure
// comes back, nothing is shown.
Result<Recordset> ReadShared(const QString& sql, const QVariantList& params = {});

// ReadShared for a window: mode 0..2 (the lock kind; every read here is a
// static snapshot), other modes fail silently. Reports a failure under
// "错误"; on a lost connection shows the reconnect dialog and tries once
// more (Reported).
bool OpenRecordset(Recordset& rs, const QString& sql, const QVariantList& params = {}, int mode = 0,
                   QWidget* parent = nullptr);

// Opens a forward-only read of `sql` on the shared connection, reporting
// and reconnecting as OpenRecordset does. Errors met while reading on are
// the caller's to report (ReportReadError).
bool OpenCursor(Cursor& cursor, const QString& sql, const QVariantList& params = {}, QWidget* parent = nullptr);
void ReportReadError(QWidget* parent, const DbError& error);

// Reports a failed write: the database's text under `title`, then the
// reconnect dialog when the connection was lost. The caller has rolled back.
void ReportWriteError(QWidget* parent, const QString& title, const DbError& error);

} // namespace k7::core

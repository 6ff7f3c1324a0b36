#pragma once
// The window side of reading and writing: a failure is shown and, after a
// lost connection, the reconnect is offered. Stores and the data helpers of
// k7_core return Result/Status; only windows call these.
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/store/Store.h"

#include <QString>
#include <QVariantList>
#include <utility>

class QWidget;

namespace k7::core {

// A store of the signed-in user on the shared connection.
template <class S, class... Args>
S SessionStore(Args&&... args)
{
    Session& s = Session::current();
    return S(s.db(), UserContext::fromSession(s), std::forward<Args>(args)...);
}

// Offers the reconnect dialog when the connection was lost.
void OfferReconnect(QWidget* parent, const StoreError& error);

// Shows a failed read as the shared connection's reads always have: the
// database's text under "错误", then the reconnect dialog when the
// connection was lost.
void ReportReadError(QWidget* parent, const StoreError& error);

// Shows a failed write: its text under `title`, then the reconnect dialog
// when the connection was lost.
void ReportWriteError(QWidget* parent, const QString& title, const StoreError& error);

// Runs a store's read. A database failure is shown (ReportReadError) and,
// when the connection was lost, the read is tried once more after the
// reconnect. Other failures (missing, refused) come back unshown: they are
// the window's to tell.
template <class Read>
auto Reported(QWidget* parent, Read read) -> decltype(read())
{
    auto first = read();
    if (first.ok() || first.error().kind != StoreError::Kind::Database)
        return first;
    ui::critical(parent, QStringLiteral("错误"), first.error().text);
    if (!first.error().connectionLost)
        return first;
    OfferReconnect(parent, first.error());
    auto again = read();
    if (!again.ok() && again.error().kind == StoreError::Kind::Database)
        ui::critical(parent, QStringLiteral("错误"), again.error().text);
    return again;
}

// ReadShared for a window: mode 0..2 (the lock kind; every read here is a
// static snapshot), other modes fail silently. Reports a failure under
// "错误"; on a lost connection shows the reconnect dialog and tries once
// more (Reported).
bool OpenRecordset(Recordset& rs, const QString& sql, const QVariantList& params = {}, int mode = 0,
                   QWidget* parent = nullptr);
// The same for a bound fragment.
bool OpenRecordset(Recordset& rs, const SqlFragment& sql, int mode = 0, QWidget* parent = nullptr);

// Opens a forward-only read of `sql` on the shared connection, reporting
// and reconnecting as OpenRecordset does. Errors met while reading on are
// the caller's to report (ReportReadError).
bool OpenCursor(Cursor& cursor, const QString& sql, const QVariantList& params = {}, QWidget* parent = nullptr);
void ReportReadError(QWidget* parent, const DbError& error);
// A failed write of the caller's own transaction, rolled back already.
void ReportWriteError(QWidget* parent, const QString& title, const DbError& error);

// One row of the activity log (AppendLog); a failure is shown under
// "写入日志文件错误" and otherwise ignored.
void WriteLog(const QString& programId, const QString& key, const QString& actionName,
              const QString& description, QWidget* parent = nullptr);
// A store's log row that failed after its commit: shown the same way.
void ReportLogError(QWidget* parent, const std::optional<StoreError>& error);

} // namespace k7::core

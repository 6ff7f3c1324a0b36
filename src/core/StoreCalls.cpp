/*
 * Puts store calls and their failures in front of the user. Read and write errors are shown in a
 * message box; when the connection was lost, the reconnect hook follows if one is installed. Log
 * errors are only shown. OpenRecordset and OpenCursor run their reads through Reported and return
 * only whether they succeeded.
 */
#include "core/StoreCalls.h"

#include "core/Connection.h"
#include "core/DbHelpers.h"
#include "core/Hooks.h"
#include "platform/session/Session.h"

namespace k7::core {

void OfferReconnect(QWidget* parent, const StoreError& error)
{
    if (error.connectionLost && hooks().reconnect)
        hooks().reconnect(parent);
}

void ReportReadError(QWidget* parent, const StoreError& error)
{
    ui::critical(parent, QStringLiteral("错误"), error.text);
    OfferReconnect(parent, error);
}

void ReportWriteError(QWidget* parent, const QString& title, const StoreError& error)
{
    ui::critical(parent, title, error.text);
    OfferReconnect(parent, error);
}

void ReportLogError(QWidget* parent, const std::optional<StoreError>& error)
{
    if (error)
        ui::critical(parent, QStringLiteral("写入日志文件错误"), error->text);
}

bool OpenRecordset(Recordset& rs, const QString& sql, const QVariantList& params, int mode, QWidget* parent)
{
    // Cleared first, so a failed or refused open leaves rs empty; modes outside 0 to 2 are refused
    // before any read.
    rs.clear();
    if (mode < 0 || mode > 2)
        return false;
    auto read = Reported(parent, [&] { return ReadShared(sql, params); });
    if (!read)
        return false;
    rs = std::move(read.value());
    return true;
}

bool OpenRecordset(Recordset& rs, const SqlFragment& sql, int mode, QWidget* parent)
{
    return OpenRecordset(rs, sql.text, sql.params, mode, parent);
}

bool OpenCursor(Cursor& cursor, const QString& sql, const QVariantList& params, QWidget* parent)
{
    // The cursor call's DbError becomes a StoreError inside a Status, so Reported handles it like
    // other store results.
    return Reported(parent, [&]() -> Status {
               DbError e;
               if (!Session::current().db().openCursor(cursor, sql, params, &e))
                   return StoreError::database(e);
               return ok();
           })
        .ok();
}

void ReportReadError(QWidget* parent, const DbError& error)
{
    ReportReadError(parent, StoreError::database(error));
}

void ReportWriteError(QWidget* parent, const QString& title, const DbError& error)
{
    ReportWriteError(parent, title, StoreError::database(error));
}

void WriteLog(const QString& programId, const QString& key, const QString& actionName, const QString& description,
              QWidget* parent)
{
    // A failed log write is shown, but no reconnect is offered and the caller is not told.
    if (const Status written = AppendLog(programId, key, actionName, description); !written)
        ui::critical(parent, QStringLiteral("写入日志文件错误"), written.error().text);
}

} // namespace k7::core

#pragma once
#include "platform/database/Database.h"
#include "platform/session/UserContext.h"

#include <QString>
#include <functional>

namespace k7::media {

// What the stores of records kept per slot (extensions, maintenance
// periods) do alike: read one record, log its opening, save and delete it
// in one transaction with the log row after the commit.

// The record of `id` through `select` (its one bound value is the ID);
// false with the deleted text when no row is found.
bool readSlotRecord(Database& db, const QString& select, qint64 id, Recordset& rs, DbError* error);

// The "浏览" row of an opened record.
bool logSlotRecordBrowse(Database& db, const UserContext& user, const QString& program, qint64 id,
                         qint64 daypartId, const QString& programName, DbError* error);

// Writes record `id` of `table` in one transaction: `check` runs first
// inside it (the record's checks against its stored row as the transaction
// reads it) and false stops the save; a new record (id 0) then gets the
// next ID. `write` does the statements and returns false on a failure or a
// refusal it has put into the error (rolled back). The "新增"/"编辑" row
// with `description` follows the commit; its failure goes to `logError` and
// the save stands. Returns the saved ID, 0 when nothing was saved.
using SlotRecordWrite = std::function<bool(qint64 id, bool isNew, DbError* error)>;
qint64 saveSlotRecord(Database& db, const UserContext& user, const QString& program, const QString& table,
                      qint64 id, const std::function<bool(DbError* error)>& check, const SlotRecordWrite& write,
                      const QString& description, DbError* error, DbError* logError);

// Why record `id` of `table`, written held to the slot the window read it
// with, was not touched: gone (kDeletedText), or another slot's now (the
// changed text; its number drawn again, or moved meanwhile). Put into
// `error` unless reading it fails, which is the error then.
void refuseHeldRecord(Database& db, const QString& table, qint64 id, DbError* error);

// Deletes record `id` of `table`, held to `slot`, the slot the window
// read it with, in one transaction after `before` (which may read what the
// delete gives back and write more); the "删除" row with `description()`
// follows the commit. A record gone, or another slot's now, deletes
// nothing and is told as gone (kDeletedText).
bool deleteSlotRecord(Database& db, const UserContext& user, const QString& program, const QString& table,
                      qint64 id, qint64 slot, const std::function<bool(DbError* error)>& before,
                      const std::function<QString()>& description, DbError* error, DbError* logError);

} // namespace k7::media

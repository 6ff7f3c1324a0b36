#pragma once
#include "platform/database/Database.h"
#include "platform/store/Store.h"

#include <QString>
#include <QVariantList>

namespace k7::core {

// Apostrophes doubled: for text that must stand as a literal somewhere
// other than a statement (values in statements are always bound).
QString SqlQuote(const QString& text);

// The reads below run on the session's connection; a failure comes back,
// nothing is shown (a window reports it through core/StoreCalls.h).

// True when a row of `table` has `value` in `field`. Kind "STRING" compares
// as text, "NUMBER" as a number. Names must be plain identifiers.
Result<bool> RecordExists(const QString& field, const QString& table, const QString& value,
                  const QString& kind = QStringLiteral("STRING"));

// The field at `index` of the first row as text; "" when there is none.
Result<QString> GetFieldValue(const QString& sql, const QVariantList& params = {}, int index = 0);

// Largest value of `field` plus one (1 for an empty table) through the key
// allocator; 0 with `error` set when unreadable or outside a transaction.
// Each call reads afresh: a save that takes several keys before inserting
// uses one KeyAllocator instead.
qint64 NextID(const QString& table, const QString& field, DbError* error = nullptr);

// The drop-down list text of a grid column: "A|B|C" for one field,
// "#1*d;f1\tf2|#2;f1\tf2" for several; a leading "|" for a blank choice.
Result<QString> BuildComboList(const QString& sql, const QVariantList& params = {}, int displayCol = 0,
                       bool withBlank = false);
// The same list read on `db` for a store.
Result<QString> ReadComboList(Database& db, const QString& sql, const QVariantList& params = {}, int displayCol = 0,
                              bool withBlank = false);

// One row of the activity log, stamped with the database's clock, for the
// signed-in user. Windows write it with WriteLog (core/StoreCalls.h).
Status AppendLog(const QString& programId, const QString& key, const QString& actionName,
                 const QString& description);

// True for a plain SQL identifier (letters, digits, underscore).
bool IsPlainIdentifier(const QString& name);

} // namespace k7::core

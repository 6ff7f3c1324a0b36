#pragma once
#include "platform/store/Store.h"

namespace k7::admin {

// Serialises the drawing of keys and codes of `table` inside the saving
// transaction, through the shared key allocator's lock of that table.
Status lockKeysOf(Database& db, const QString& table);

// Largest whole value of `column` plus one (1 for an empty table), from the
// shared key allocator inside the saving transaction.
Result<qint64> nextNumber(Database& db, const QString& table, const QString& column);

// Refuses a new record whose typed key `key` is already in `column` of
// `table`, naming `column` as the field. A failed read lets the save go on:
// the key's uniqueness is the database's.
Status refuseTakenKey(Database& db, const QString& table, const QString& column, const QString& key,
                      const QString& message);

// Text with leading and trailing blanks removed, never null: bound as ''.
inline QString trimmed(const QString& s)
{
    return s.trimmed().isNull() ? QStringLiteral("") : s.trimmed();
}

} // namespace k7::admin

#pragma once
#include "platform/store/Store.h"

namespace k7::admin {

// Serialises the drawing of keys and codes of `table` inside the saving
// transaction: PostgreSQL takes a transaction-scoped advisory lock; SQLite
// lets one writer in at a time, so a second one fails instead of colliding.
// allocator: switch to the shared key allocator once it is in.
Status lockKeysOf(Database& db, const QString& table);

// Largest whole value of `column` plus one (1 for an empty table), read
// inside the saving transaction after lockKeysOf. Names come from the code.
// allocator: switch to the shared key allocator once it is in.
Result<qint64> nextNumber(Database& db, const QString& table, const QString& column);

// Text with leading and trailing blanks removed, never null: bound as ''.
inline QString trimmed(const QString& s)
{
    return s.trimmed().isNull() ? QStringLiteral("") : s.trimmed();
}

} // namespace k7::admin

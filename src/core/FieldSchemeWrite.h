#pragma once
// Writing a field scheme inside a transaction the caller holds, for a
// caller that checks something under the same lock first.
#include "core/FilterFields.h"

namespace k7::core {

// As SaveFieldScheme, on `db` inside the caller's transaction; nothing is
// committed and a failure leaves the rollback to the caller.
Result<int> WriteFieldScheme(Database& db, int schemeId, const QString& programName, const QString& schemeName,
                             const QString& userId, const std::vector<FieldSchemeRow>& fields);

} // namespace k7::core

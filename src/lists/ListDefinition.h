#pragma once
#include "lists/data/ListDefinition.h"

class QWidget;

namespace k7::lists {

enum class LoadResult { Loaded, Missing, Failed };

// ReadDefinition for a window: a failed read is reported (with the reconnect)
// and comes back as Failed; Missing leaves `out` with only the program ID.
LoadResult LoadDefinition(const QString& programId, ListDefinition& out, bool withFilters = true,
                          QWidget* parent = nullptr);

// Deletes the record whose key cell reads `keyText` through the store, then
// writes its "删除" log row. Failures are shown under the list's caption;
// false when nothing was deleted.
bool DeleteListRecord(const GenericListStore& store, const QString& keyText, const QString& description,
                      QWidget* parent = nullptr);

} // namespace k7::lists

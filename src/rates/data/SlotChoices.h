#pragma once
#include "platform/database/Database.h"

#include <QHash>
#include <QVariant>
#include <vector>

namespace k7::rates {

// One managed slot or page offered for import, by column key.
using SlotChoice = QHash<QString, QVariant>;

// The columns a slot brings into a line, in the order they are written.
const QStringList& slotColumns();

// The active slots of a medium and vendor whose validity years include
// `year`, by start time.
bool readSlotChoices(Database& db, const QString& mediaId, int vendorId, int year, std::vector<SlotChoice>& out,
                     DbError* error = nullptr);

} // namespace k7::rates

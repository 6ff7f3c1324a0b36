#pragma once
// The numbers of order lines, drawn alike by every folder that adds lines
// (the order editor, schedule groups, the vendor assignment).
#include "platform/database/KeyAllocator.h"

#include <optional>

namespace k7::core {

// The number of a new order line: above every stored line and above every
// number spot rows still carry, so a new line never shows, nor meets,
// spots left under the number of a line deleted before. Inside the saving
// transaction, as every key.
std::optional<qint64> nextOrderLineItem(KeyAllocator& keys, DbError* error);

} // namespace k7::core

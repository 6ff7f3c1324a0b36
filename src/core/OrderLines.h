#pragma once
// The numbers of order lines, drawn alike by every folder that adds lines
// (the order editor, schedule groups, the vendor assignment).
#include "platform/database/KeyAllocator.h"

#include <optional>

namespace k7::core {

// The numbers of `count` new order lines, consecutive, the first returned:
// never given before, and above every number spot rows still carry, so a
// new line never shows, nor meets, spots left under the number of a line
// deleted by a version that gave numbers again. Inside the saving
// transaction, as every key.
std::optional<qint64> nextOrderLineItem(KeyAllocator& keys, DbError* error, qint64 count = 1);

} // namespace k7::core

#pragma once
// The automatic resource approval of an order's lines on managed slots,
// shared by the order save and the approval of the order list, so both
// count capacity the same way under the same lock.
#include "platform/database/Database.h"
#include "platform/store/Store.h"

#include <QString>

namespace k7::media {

// Approves the order's lines (own and copied) that stand on a managed slot
// (Daypart_ID > 0) and are not approved yet:
// - on a slot without resource audit at once;
// - on a slot that audits itself when the line has spots and every date it
//   airs has a capacity row where the audited length plus the line's length
//   times all its spots of that date fits into the day's capacity.
// Lines go one at a time, so lines of the order on one slot count each
// other. Each slot is taken under its lock first (slotLockKey on
// PostgreSQL, the write transaction on SQLite) and held to the commit, so
// two transactions never both take the last seconds of a slot.
//
// Runs inside the caller's transaction and refuses to run outside one.
Status approveSlotLines(Database& db, const QString& orderId);

// The transaction advisory lock key of one slot on PostgreSQL.
qint64 slotLockKey(qint64 daypartId);

} // namespace k7::media

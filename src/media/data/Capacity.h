#pragma once
#include "platform/database/Database.h"

#include <QDate>
#include <QString>

namespace k7::media {

// What a slot's capacity rows are made from.
struct CapacitySource {
    qint64 daypartId = 0;
    QDate start, end;
    QString mask;  // weekday mask
    int length = 0;
};

// Rows a regeneration wrote, by kind.
struct CapacityWrites {
    int inserted = 0, updated = 0, deleted = 0;
};

// Brings the slot's capacity rows in line with `src` inside the caller's
// transaction, writing only rows that differ. Rows dated before `keepBefore`
// (yyyymmdd; empty keeps none) stay as they are; a missing one of a running
// day is added. A date that has extensions keeps a row (capacity 0 when the
// slot does not run then), and every extension total is summed again.
bool regenerateCapacity(Database& db, const CapacitySource& src, const QString& keepBefore, CapacityWrites* writes,
                        DbError* error);

} // namespace k7::media

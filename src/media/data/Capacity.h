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

// Makes the slot's capacity rows again inside the caller's transaction:
// every stored row goes, whatever its date, then each running day of the
// period gets a row at `src.length`, and a row on a date with extensions
// takes their sum as its extension total.
bool regenerateCapacity(Database& db, const CapacitySource& src, DbError* error);

} // namespace k7::media

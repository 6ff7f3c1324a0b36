#include "media/data/Capacity.h"

#include "media/data/Weekdays.h"
#include "platform/database/Dialect.h"

namespace k7::media {

namespace {

const QString& dateCol()
{
    static const QString c = Dialect::quote(QStringLiteral("Date"));
    return c;
}

} // namespace

bool regenerateCapacity(Database& db, const CapacitySource& src, DbError* error)
{
    const QVariant id = src.daypartId;

    // Every row goes, past dates and extension-only dates included: what the
    // slot no longer covers keeps no capacity that approval could book.
    if (!db.exec(QStringLiteral("DELETE FROM s_Daypart_Length WHERE Daypart_ID=?"), {id}, error))
        return false;

    std::vector<QVariantList> rows;
    for (const QDate& d : runningDates(src.start, src.end, src.mask))
        rows.push_back({id, d.toString(QStringLiteral("yyyyMMdd")), src.length});
    if (!db.insertRows(QStringLiteral("s_Daypart_Length"), {QStringLiteral("Daypart_ID"), dateCol(), QStringLiteral("Length")},
                       rows, error, 300))
        return false;

    // The extensions of the dates that kept a row count again; the extension
    // records themselves stay, for a later period that covers their date.
    return db.exec(QStringLiteral("UPDATE s_Daypart_Length SET Length_Append=(SELECT SUM(A.Length) "
                                  "FROM s_Daypart_Append A WHERE A.Daypart_ID=s_Daypart_Length.Daypart_ID "
                                  "AND A.%1=s_Daypart_Length.%1) WHERE Daypart_ID=? AND EXISTS (SELECT * "
                                  "FROM s_Daypart_Append A WHERE A.Daypart_ID=s_Daypart_Length.Daypart_ID "
                                  "AND A.%1=s_Daypart_Length.%1)")
                       .arg(dateCol()),
                   {id}, error);
}

} // namespace k7::media

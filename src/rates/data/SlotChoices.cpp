/*
 * Builds the list of columns a daypart slot brings into a line, and reads the active slots of a
 * medium and vendor for a year. `slotColumns` is worked out once from the daypart table's columns.
 * `readSlotChoices` uses that same list both for its Select and for the keys of each `SlotChoice`,
 * so the query and the hash keys always match.
 */
#include "rates/data/SlotChoices.h"

#include "media/data/DaypartStore.h"
#include "rates/data/LineColumns.h"

namespace k7::rates {

const QStringList& slotColumns()
{
    // The slot's own columns but its vendor, period, capacity and marks,
    // which a line takes from elsewhere; and the medium.
    static const QStringList cols = [] {
        const QStringList notOnLine = {QStringLiteral("Vendor_ID"),  QStringLiteral("Start_Date"), QStringLiteral("End_Date"),
                                       QStringLiteral("Length"),     QStringLiteral("Is_Active"),  QStringLiteral("Audit_Flag"),
                                       QStringLiteral("Auto_Flag")};
        QStringList out;
        // Columns keep the daypart table's order, and that order is the order they are written
        // into a line.
        for (const RecordColumn<media::Daypart>& c : media::daypartTable().columns())
            if (!notOnLine.contains(c.name))
                out << c.name;
        out << QStringLiteral("Media_ID");
        return out;
    }();
    return cols;
}

bool readSlotChoices(Database& db, const QString& mediaId, int vendorId, int year, std::vector<SlotChoice>& out,
                     DbError* error)
{
    // The year is compared as text against the first four characters of each date. For example,
    // 2024 matches a slot from 20231001 to 20240331 because "2023" <= "2024" and "2024" >= "2024".
    const QString y = QString::number(year);
    Recordset rs;
    if (!db.select(QStringLiteral("Select %1 From s_Daypart Where Media_ID=? And Vendor_ID=? And Is_Active=1 "
                                  "And SUBSTR(Start_Date, 1, 4)<=? And SUBSTR(End_Date, 1, 4)>=? Order By Start_Time")
                       .arg(slotColumns().join(QStringLiteral(", "))),
                   {mediaId, vendorId, y, y}, rs, error))
        return false;
    // The vector is cleared only after the select succeeds, so a failed read leaves the caller's
    // earlier contents in place.
    out.clear();
    for (int i = 0; i < rs.size(); ++i) {
        SlotChoice s;
        for (const QString& k : slotColumns()) {
            QVariant v = rs.value(i, k);
            // Columns whose names end in _Time are passed through `normalTime` before they are
            // stored.
            if (k.endsWith(QLatin1String("_Time")))
                v = normalTime(v.toString());
            s.insert(k, v);
        }
        out.push_back(std::move(s));
    }
    return true;
}

} // namespace k7::rates

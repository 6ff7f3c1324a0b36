#include "rates/data/SlotChoices.h"

#include "rates/data/LineColumns.h"

namespace k7::rates {

const QStringList& slotColumns()
{
    static const QStringList cols = {
        QStringLiteral("Daypart_ID"), QStringLiteral("Start_Time"), QStringLiteral("End_Time"),
        QStringLiteral("Position"),   QStringLiteral("Program_Name"), QStringLiteral("Media_ID"),
        QStringLiteral("Program_Type"), QStringLiteral("Dayofweek"), QStringLiteral("Project"),
        QStringLiteral("Project_Detail"), QStringLiteral("c_Field1"), QStringLiteral("c_Field2"),
        QStringLiteral("c_Field3"),   QStringLiteral("c_Field4"),   QStringLiteral("c_Field5"),
        QStringLiteral("n_Field1"),   QStringLiteral("n_Field2"),   QStringLiteral("n_Field3"),
        QStringLiteral("n_Field4"),   QStringLiteral("n_Field5"),   QStringLiteral("Vendor_Code"),
        QStringLiteral("Remark"),
    };
    return cols;
}

bool readSlotChoices(Database& db, const QString& mediaId, int vendorId, int year, std::vector<SlotChoice>& out,
                     DbError* error)
{
    const QString y = QString::number(year);
    Recordset rs;
    if (!db.select(QStringLiteral("Select %1 From s_Daypart Where Media_ID=? And Vendor_ID=? And Is_Active=1 "
                                  "And SUBSTR(Start_Date, 1, 4)<=? And SUBSTR(End_Date, 1, 4)>=? Order By Start_Time")
                       .arg(slotColumns().join(QStringLiteral(", "))),
                   {mediaId, vendorId, y, y}, rs, error))
        return false;
    out.clear();
    for (int i = 0; i < rs.size(); ++i) {
        SlotChoice s;
        for (const QString& k : slotColumns()) {
            QVariant v = rs.value(i, k);
            if (k.endsWith(QLatin1String("_Time")))
                v = normalTime(v.toString());
            s.insert(k, v);
        }
        out.push_back(std::move(s));
    }
    return true;
}

} // namespace k7::rates

/*
 * Reads the column settings of resource grids from sys_MediaType_Control_Detail and finds the
 * system media type marked as default. readColumnSettings clears the caller's vector only after
 * the select succeeds, so a failed read leaves the vector as it was.
 */
#include "media/data/ColumnSettings.h"

namespace k7::media {

bool readColumnSettings(Database& db, const QString& systemType, ResourceGrid grid, std::vector<ColumnSetting>& out,
                        DbError* error)
{
    Recordset rs;
    if (!db.select(QStringLiteral("Select Field_ID, Field_Name, Hide_Flag, Format, Empty_Flag, Col "
                                  "From sys_MediaType_Control_Detail Where Media_Type_SYS=? And Item=? Order By Col"),
                   {systemType, static_cast<int>(grid)}, rs, error))
        return false;
    out.clear();
    out.reserve(static_cast<size_t>(rs.size()));
    for (int i = 0; i < rs.size(); ++i) {
        ColumnSetting c;
        // Trimmed because this key is compared with grid column keys.
        c.fieldId = rs.text(i, QStringLiteral("Field_ID")).trimmed();
        c.caption = rs.text(i, QStringLiteral("Field_Name"));
        c.hidden = rs.flag(i, QStringLiteral("Hide_Flag"));
        c.format = rs.text(i, QStringLiteral("Format"));
        // The program's own setting: one that cannot be read is taken as not
        // set, as NULL is.
        const Held<int> mayBeEmpty = rs.integer(i, QStringLiteral("Empty_Flag"));
        c.mayBeEmpty = mayBeEmpty.isHeld() && *mayBeEmpty != 0;
        // The setting keeps the Held value, so an unread Col stays unread instead of becoming 0.
        c.col = rs.integer(i, QStringLiteral("Col"));
        out.push_back(c);
    }
    return true;
}

QString defaultSystemType(Database& db, DbError* error)
{
    // When several types are flagged as default, the order makes the pick deterministic: the first
    // by Media_Type_SYS.
    const QVariant v =
        db.scalar(QStringLiteral("Select Media_Type_SYS From sys_MediaType_Control Where Default_Flag=1 "
                                 "Order By Media_Type_SYS"),
                  {}, error);
    // NULL, or no value at all (an invalid variant is null), gives an empty string.
    return v.isNull() ? QString() : v.toString();
}

} // namespace k7::media

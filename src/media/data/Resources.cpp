#include "media/data/Resources.h"

#include "platform/database/Dialect.h"
#include "platform/money/Money.h"
#include "platform/session/Session.h"

namespace k7::media {

namespace {
// Sub-selects " (Select ...) " to follow IN, bound to the context's user
// rather than the signed-in session.
SqlFragment plainScope(bool all, const QString& allText, const QString& restricted, const QString& user)
{
    if (all)
        return SqlFragment(allText);
    return SqlFragment(restricted + QStringLiteral("User_ID=?) "), {user});
}

SqlFragment mediaScope(const UserContext& user)
{
    return plainScope(user.allMedia, QStringLiteral(" (Select Media_ID From m_Media) "),
                      QStringLiteral(" (Select Media_ID From security_Media Where "), user.userId);
}

SqlFragment mediaTypeScope(const UserContext& user)
{
    return plainScope(user.allMediaTypes, QStringLiteral(" (Select Media_Type From re_Media_Type) "),
                      QStringLiteral(" (Select Media_Type From security_Media_Type Where "), user.userId);
}

SqlFragment daypartScope(const UserContext& user)
{
    return plainScope(user.allDayparts, QStringLiteral(" (Select Daypart_ID From s_Daypart) "),
                      QStringLiteral(" (Select Daypart_ID From security_Daypart Where "), user.userId);
}

SqlFragment vendorScope(const UserContext& user)
{
    if (user.allVendors)
        return SqlFragment(QStringLiteral(" (Select Vendor_ID From sms_Vendor) "));
    return SqlFragment(QStringLiteral(" (Select V.Vendor_ID From sms_Vendor V Where V.Create_User=? "
                                      "OR Exists (Select * From Security_Vendor SV Where SV.Vendor_ID=V.Vendor_ID "
                                      "And SV.User_ID=?)) "),
                       {user.userId, user.userId});
}
} // namespace

bool sellsTimeSlots(const QString& systemType)
{
    return systemType == QLatin1String("TV") || systemType == QLatin1String("RD");
}

bool listResourceMedia(Database& db, const UserContext& user, std::vector<ResourceMedium>& out, DbError* error)
{
    out.clear();
    SqlFragment q(QStringLiteral("Select M.Media_ID, M.Media_Name, M.Unit_Name2, M.Media_Type, S.Media_Type_SYS "
                                 "From m_Media M Inner Join re_Media_Type S ON M.Media_Type=S.Media_Type "
                                 "Where M.Is_Active=1 And M.Daypart_Flag=1"));
    if (!user.allMedia)
        q += QStringLiteral(" And M.Media_ID IN") + mediaScope(user);
    if (!user.allMediaTypes)
        q += QStringLiteral(" And M.Media_Type IN") + mediaTypeScope(user);
    Recordset rs;
    if (!db.select(q.text, q.params, rs, error))
        return false;
    out.reserve(static_cast<size_t>(rs.size()));
    for (int i = 0; i < rs.size(); ++i)
        out.push_back({rs.text(i, QStringLiteral("Media_ID")), rs.text(i, QStringLiteral("Media_Name")),
                       rs.text(i, QStringLiteral("Unit_Name2")), rs.text(i, QStringLiteral("Media_Type")),
                       rs.text(i, QStringLiteral("Media_Type_SYS"))});
    return true;
}

SqlFragment slotPickQuery(const UserContext& user)
{
    SqlFragment q(QStringLiteral("Select CAST(D.Daypart_ID AS VARCHAR(10)) As \"时段代号\",M.Media_Name As \"媒体名称\","
                                 "D.Program_Name As \"节目/版面\",D.Position As \"位置\" "
                                 "From s_Daypart D Inner Join m_Media M ON D.Media_ID=M.Media_ID "
                                 "Where D.Is_Active=1 And M.Daypart_Flag=1"));
    if (!user.allDayparts)
        q += QStringLiteral(" And D.Daypart_ID IN") + daypartScope(user);
    if (!user.allMedia)
        q += QStringLiteral(" And M.Media_ID IN") + mediaScope(user);
    q += QStringLiteral(" Order By D.Daypart_ID");
    return q;
}

SqlFragment vendorPickQuery(const UserContext& user, const QString& mediaId)
{
    SqlFragment q(QStringLiteral("Select CAST(Vendor_ID AS VARCHAR(10)) As \"供应商代号\",Vendor_Name As \"供应商名称\","
                                 "Vendor_Level As \"供应商级别\",Remark As \"备注\" From sms_Vendor "
                                 "Where Checked_Flag=1 And Vendor_ID IN"));
    q += vendorScope(user);
    q.append(QStringLiteral(" And Exists (Select * From m_Media_Vendor MV Where MV.Vendor_ID=sms_Vendor.Vendor_ID "
                            "And MV.Media_ID=?) Order By Vendor_ID"),
             {mediaId});
    return q;
}

QString activeSlotName(Database& db, qint64 daypartId, DbError* error)
{
    const QVariant v = db.scalar(
        QStringLiteral("Select Program_Name From s_Daypart Where Is_Active=1 And Daypart_ID=?"), {daypartId}, error);
    return v.isNull() ? QString() : v.toString();
}

bool writeLog(Database& db, const UserContext& user, const QString& programId, const QString& key,
              const QString& action, const QString& description, DbError* error)
{
    const QString sql =
        QStringLiteral("INSERT INTO Log (Program_ID, %1, Action_Time, User_ID, Action_Name, Description) "
                       "VALUES (?, ?, %2, ?, ?, ?)")
            .arg(Dialect::quote(QStringLiteral("Key")), db.dialect().now());
    return db.exec(sql, {programId, key, user.userId, action, description}, error);
}

SqlFragment mediumListQuery(const QString& select, const QString& alias, const QString& mediaId,
                            const SqlFragment& condition)
{
    SqlFragment q(select);
    q += condition.isEmpty() ? SqlFragment(kActiveSlotsCondition) : condition;
    q.append(QStringLiteral(" And D.Media_ID=? Order By D.Media_ID, D.Start_Time, D.Daypart_ID, %1.ID").arg(alias),
             {mediaId});
    return q;
}

} // namespace k7::media

namespace k7::media {

namespace {
QString slashed(const QString& d)
{
    return d.size() == 8 ? d.left(4) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.right(2) : d;
}
} // namespace

QString timeSpan(const QString& start, const QString& end)
{
    return fmt::time(start) + QLatin1Char('-') + fmt::time(end);
}

QString periodSpan(const QString& start, const QString& end)
{
    return slashed(start) + QLatin1Char('-') + slashed(end);
}

} // namespace k7::media

#include <QSqlRecord>

namespace k7::media {

QHash<QString, QString> resourceListCells(const QSqlRecord& row, bool timeSlot)
{
    auto t = [&](const char* name) {
        const QVariant v = row.value(QString::fromLatin1(name));
        return v.isNull() ? QString() : v.toString();
    };
    auto has = [&](const char* name) { return row.indexOf(QString::fromLatin1(name)) >= 0; };
    QHash<QString, QString> cells;
    cells.insert(QStringLiteral("ID"), t("ID"));
    cells.insert(QStringLiteral("Media_Name"), t("Media_Name"));
    cells.insert(QStringLiteral("Daypart_ID"), t("Daypart_ID"));
    cells.insert(QStringLiteral("Start_Time"), timeSlot ? timeSpan(t("Start_Time"), t("End_Time")) : QString());
    cells.insert(QStringLiteral("Program_Name"), t("Program_Name"));
    cells.insert(QStringLiteral("Project"), timeSlot ? QString() : t("Project"));
    cells.insert(QStringLiteral("Project_Detail"), timeSlot ? QString() : t("Project_Detail"));
    cells.insert(QStringLiteral("Position"), timeSlot ? t("Position") : QString());
    cells.insert(QStringLiteral("Program_Type"), timeSlot ? t("Program_Type") : QString());
    cells.insert(QStringLiteral("Dayofweek"), t("Dayofweek"));
    cells.insert(QStringLiteral("Start_Date"), periodSpan(t("Start_Date"), t("End_Date")));
    if (has("Append_Date")) {
        cells.insert(QStringLiteral("Date"), fmt::date(t("Append_Date")));
        cells.insert(QStringLiteral("Length"), t("Length"));
    }
    if (has("MStart_Date")) {
        cells.insert(QStringLiteral("MDate"), periodSpan(t("MStart_Date"), t("MEnd_Date")));
        cells.insert(QStringLiteral("Reason"), t("Reason"));
        cells.insert(QStringLiteral("Remark"), t("Remark"));
    }
    return cells;
}

} // namespace k7::media

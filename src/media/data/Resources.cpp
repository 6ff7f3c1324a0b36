/*
 * Helpers for the resource screens. They decide which system media types sell time slots, list the
 * user's active daypart-flagged media, and read an active slot's name. They also build a
 * per-medium slot list query and turn one slot list row into display cells. timeSpan and
 * periodSpan format the start/end pairs that resourceListCells shows.
 */
#include "media/data/Resources.h"

#include "core/RowScopes.h"
#include "platform/database/Dialect.h"
#include "platform/money/Money.h"
#include "platform/session/Session.h"

namespace k7::media {

bool sellsTimeSlots(const QString& systemType)
{
    // Only TV and RD count, and the comparison is exact, so case matters.
    return systemType == QLatin1String("TV") || systemType == QLatin1String("RD");
}

bool listResourceMedia(Database& db, const UserContext& user, std::vector<ResourceMedium>& out, DbError* error)
{
    out.clear();
    SqlFragment q(QStringLiteral("Select M.Media_ID, M.Media_Name, M.Unit_Name2, M.Media_Type, S.Media_Type_SYS "
                                 "From m_Media M Inner Join re_Media_Type S ON M.Media_Type=S.Media_Type "
                                 "Where M.Is_Active=1 And M.Daypart_Flag=1"));
    // Each scope condition narrows the list only when it is non-empty; an empty one adds nothing
    // to the WHERE clause.
    for (const SqlFragment& scope : {core::MediaScopeCondition(user, QStringLiteral("M.Media_ID")),
                                     core::MediaTypeScopeCondition(user, QStringLiteral("M.Media_Type"))})
        if (!scope.isEmpty())
            q += QStringLiteral(" And ") + scope;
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

QString activeSlotName(Database& db, qint64 daypartId, DbError* error)
{
    const QVariant v = db.scalar(
        QStringLiteral("Select Program_Name From s_Daypart Where Is_Active=1 And Daypart_ID=?"), {daypartId}, error);
    // A null value becomes an empty name rather than the text of a null variant.
    return v.isNull() ? QString() : v.toString();
}

SqlFragment mediumListQuery(const QString& select, const QString& alias, const QString& mediaId,
                            const SqlFragment& condition)
{
    SqlFragment q(select);
    // With no condition given, the list uses kActiveSlotsCondition. A given condition replaces
    // that default rather than adding to it. Rows are then sorted by medium, start time, slot and
    // the aliased table's ID.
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
    // Only 8-character text gets slashes, so 12345678 becomes 1234/56/78; any other text passes
    // unchanged.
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

// Time-slot media fill the time, position and programme type cells and blank the project cells;
// other media do the opposite. Every row gets these keys.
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
    // The extra cells exist only when the row carries Append_Date or MStart_Date; otherwise the
    // keys are absent rather than empty.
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

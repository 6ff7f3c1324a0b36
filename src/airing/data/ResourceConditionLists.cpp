/*
 * Supplies the condition dialogs of the resource queries: pure helpers for the opening period, the
 * workflow step entries and when "包括以后" applies, and ConditionListStore reading projects, project
 * details and spot types as single columns and media and companies as rows. Only media() narrows
 * by the user's scopes.
 */
#include "airing/data/ResourceConditionLists.h"

#include "core/RowScopes.h"

namespace k7::airing {

std::pair<QDate, QDate> nextMonthPeriod(const QString& today)
{
    // An unparseable today falls back to the system date.
    QDate day = QDate::fromString(today, QStringLiteral("yyyyMMdd"));
    if (!day.isValid())
        day = QDate::currentDate();
    // Starting from day 1 keeps addMonths from clamping a 31st; the end is the day before the
    // month after, so a day in December gives the first to the last of January.
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(1);
    return {first, first.addMonths(1).addDays(-1)};
}

std::vector<ConditionStep> stepEntries(const QStringList& flowTitles)
{
    std::vector<ConditionStep> out;
    out.push_back({QStringLiteral("最后状态"), 0});
    for (int i = 0; i < flowTitles.size(); ++i)
        out.push_back({QString::number(i) + QLatin1Char('-') + flowTitles[i], i});
    return out;
}

bool includeLaterAllowed(int index, int entryCount)
{
    // With three entries (no condition, step 0, step 1) only index 1 allows it.
    return index > 0 && index < entryCount - 1;
}

Result<QStringList> ConditionListStore::projects() const
{
    return readColumn(QStringLiteral("SELECT Project FROM t_Project"));
}

Result<QStringList> ConditionListStore::projectDetails() const
{
    return readColumn(QStringLiteral("SELECT Project_Detail FROM t_Project_Detail"));
}

Result<QStringList> ConditionListStore::spotTypes() const
{
    return readColumn(QStringLiteral("SELECT Spot_Type FROM t_Spot_Type"));
}

Result<std::vector<ConditionMedium>> ConditionListStore::media() const
{
    // Active media with Daypart_Flag 1; unlike the page make-up media there is no market scope.
    SqlFragment where(QStringLiteral("M.Is_Active=? AND M.Daypart_Flag=?"), {1, 1});
    where = where.andWith(core::MediaScopeCondition(user(), QStringLiteral("M.Media_ID")))
                .andWith(core::MediaTypeScopeCondition(user(), QStringLiteral("M.Media_Type")));
    const auto rs = read(QStringLiteral("SELECT M.Media_ID, M.Media_Name, T.Media_Type_SYS FROM m_Media M "
                                        "INNER JOIN re_Media_Type T ON T.Media_Type=M.Media_Type WHERE ")
                             + where.text,
                         where.params);
    if (!rs)
        return rs.error();
    std::vector<ConditionMedium> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, 0), rs->text(i, 1), rs->text(i, 2)});
    return out;
}

Result<std::vector<ConditionCompany>> ConditionListStore::companies() const
{
    // Every company, no scope, in the database's order.
    const auto rs = read(QStringLiteral("SELECT Company_ID, Company_Name FROM m_Company"));
    if (!rs)
        return rs.error();
    std::vector<ConditionCompany> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, 0), rs->text(i, 1)});
    return out;
}

} // namespace k7::airing

/*
 * Serves the condition dialogs: the period check that OK runs, the dates a form starts with, and
 * ReportListStore's lists and pick-list queries for the current user.
 */
#include "reports/data/ConditionForm.h"

#include "core/RowScopes.h"

namespace k7::reports {

QString PeriodRefusal(const QDate& from, const QDate& to, SpanLimit span)
{
    // A period whose start is after its end is refused before any span limit is checked.
    if (from > to)
        return QStringLiteral("开始日期不能大于结束日期!");
    switch (span) {
    case SpanLimit::Days62:
        // Days between the two dates are counted: 62 passes, 63 is refused.
        if (from.daysTo(to) > 62)
            return QStringLiteral("日期跨度不能大于62天!");
        break;
    // From the last day of one month to the first day of the month six later is 6 apart and
    // passes; reaching a seventh month is refused.
    case SpanLimit::Months6:
        // Calendar months apart; the days do not count.
        if ((to.year() * 12 + to.month()) - (from.year() * 12 + from.month()) > 6)
            return QStringLiteral("日期跨度不能超过6个月!");
        break;
    case SpanLimit::None: break;
    }
    return {};
}

std::pair<QDate, QDate> DefaultDates(DatesDefault d, const QDate& today)
{
    switch (d) {
    case DatesDefault::ThisMonth: {
        const QDate first(today.year(), today.month(), 1);
        // The last day of the month is one month after the first, less a day, so February of a
        // leap year ends on the 29th.
        return {first, first.addMonths(1).addDays(-1)};
    }
    case DatesDefault::YearToDate: return {QDate(today.year(), 1, 1), today};
    case DatesDefault::NextWeek: break;
    }
    // NextWeek ends seven days after today, which is eight days counting both ends.
    return {today, today.addDays(7)};
}

Result<QStringList> ReportListStore::contractTypes() const
{
    return readColumn(QStringLiteral("SELECT Contract_Type FROM t_Contract_Type"));
}

Result<QStringList> ReportListStore::clientCompanies() const
{
    return readColumn(QStringLiteral("SELECT Client_P2 FROM t_Client_P2"));
}

Result<QStringList> ReportListStore::spotTypes() const
{
    return readColumn(QStringLiteral("SELECT Spot_Type FROM t_Spot_Type"));
}

Result<QStringList> ReportListStore::projects() const
{
    return readColumn(QStringLiteral("SELECT Project FROM t_Project"));
}

Result<std::vector<FlowStep>> ReportListStore::flowSteps() const
{
    auto rs = read(QStringLiteral("SELECT Item, Flow_Title FROM sys_Flow ORDER BY Item"));
    if (!rs)
        return rs.error();
    std::vector<FlowStep> steps;
    for (int r = 0; r < rs->size(); ++r) {
        const int item = rs->value(r, 0).toInt();
        // Item 3 with title T lists as "3-T", and the steps keep the order of Item.
        steps.push_back({item, QString::number(item) + QLatin1Char('-') + rs->value(r, 1).toString()});
    }
    return steps;
}

SqlFragment ReportListStore::lookupQuery(const LookupField& field) const
{
    switch (field.kind) {
    case LookupKind::Company:
        return SqlFragment(QStringLiteral("SELECT Company_ID AS 公司代号, Company_Name AS 公司名称 FROM m_Company"));
    // Client and vendor lists use the field's mode; product and media lists always use mode 0.
    case LookupKind::Client: return core::LookupListSQL(user(), QStringLiteral("Client"), QString(), field.mode);
    case LookupKind::Product: return core::LookupListSQL(user(), QStringLiteral("Product"), QString(), 0);
    case LookupKind::Media: return core::LookupListSQL(user(), QStringLiteral("Media"), QString(), 0);
    case LookupKind::Vendor: return core::LookupListSQL(user(), QStringLiteral("Vendor"), QString(), field.mode);
    case LookupKind::User:
        return SqlFragment(QStringLiteral("SELECT User_ID AS 人员代号, User_Name AS 人员名称, Dept_ID AS 部门代号, "
                                          "Description AS 备注 FROM sys_User WHERE Is_Active = 1 ORDER BY User_ID"));
    }
    // Reached only for a kind outside the enum's named values, and the fragment returned is empty.
    return {};
}

} // namespace k7::reports

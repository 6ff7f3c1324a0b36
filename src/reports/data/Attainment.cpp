/*
 * Reads each holder's sales targets beside the sales signed in each month, and compares a target
 * with an actual as a ratio. lines builds one grouped query from a per-kind table of joins and
 * columns. The query returns key, name and remark, twelve target columns, then twelve monthly sums
 * of order cost, and these are read back by position into AttainmentLine. holderNames gives the
 * names a report can filter on, and AttainmentRatio compares the two figures as rounded for
 * display.
 */
#include "reports/data/Attainment.h"

#include "platform/database/SqlFragment.h"
#include "reports/data/ReportConditions.h"

namespace k7::reports {

namespace {

struct HolderTable {
    const char* from;   // targets to holders to orders, the orders' alias O joined last
    const char* key;
    const char* name;
    const char* only;   // the optional condition
};

const HolderTable& holderTable(GoalKind kind)
{
    // The entry is picked by int(kind), so the entries must keep the order of GoalKind's values.
    // Each from-text ends with the orders' LEFT JOIN, so the date and state conditions appended
    // after it extend that join's ON clause.
    static const HolderTable tables[] = {
        {"an_SalesGoal S INNER JOIN sys_User U ON S.Key_ID = U.User_ID "
         "LEFT JOIN ad_Order O ON S.Key_ID = O.AE",
         "U.User_ID", "U.User_Name", "S.Key_ID = ?"},
        {"an_SalesGoal S INNER JOIN m_Dept D ON S.Key_ID = D.Dept_ID "
         "LEFT JOIN sys_User U ON U.Dept_ID = D.Dept_ID LEFT JOIN ad_Order O ON U.User_ID = O.AE",
         "D.Dept_ID", "D.Dept_Name", "D.Dept_Name = ?"},
        {"an_SalesGoal S INNER JOIN m_Company C ON S.Key_ID = C.Company_ID "
         "LEFT JOIN sys_User U ON U.Company_ID = C.Company_ID LEFT JOIN ad_Order O ON U.User_ID = O.AE",
         "C.Company_ID", "C.Company_Name", "C.Company_Name = ?"},
    };
    return tables[int(kind)];
}

// The twelve target columns, each with a leading comma; the same text goes in the select list and
// in GROUP BY.
QString monthTargets()
{
    QString s;
    for (int m = 1; m <= 12; ++m)
        s += QStringLiteral(", S.M_%1").arg(m);
    return s;
}

} // namespace

Result<std::vector<AttainmentLine>> AttainmentStore::lines(GoalKind kind, const QString& year, const QString& only) const
{
    const HolderTable& t = holderTable(kind);
    const QString key = QString::fromLatin1(t.key), name = QString::fromLatin1(t.name);
    SqlFragment q(QStringLiteral("SELECT ") + key + QStringLiteral(", ") + name + QStringLiteral(", S.Remark") +
                  monthTargets());
    // Every month's sales in one pass; orders of other months count 0.
    for (int m = 1; m <= 12; ++m)
        q.append(QStringLiteral(", SUM(CASE WHEN SUBSTR(O.Contract_Date, 1, 6) = ? THEN O.Cost ELSE 0 END)"),
                 {year + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))});
    // The year and the order state belong to the join: a target without
    // orders is listed all the same.
    q.append(QStringLiteral(" FROM ") + QString::fromLatin1(t.from) +
                 QStringLiteral(" AND O.Contract_Date >= ? AND O.Contract_Date <= ? AND "),
             {year + QStringLiteral("0101"), year + QStringLiteral("1231")});
    q += OrderStateCondition(OrderState{}, QStringLiteral("O"));
    q.append(QStringLiteral(" WHERE S.Goal_Year = ? AND S.Kind = ?"), {year, int(kind)});
    // The filter applies only when `only` is not blank. A salesperson's key is bound trimmed; a
    // department or company name is bound exactly as given.
    if (!only.trimmed().isEmpty())
        q.append(QStringLiteral(" AND ") + QString::fromLatin1(t.only),
                 {kind == GoalKind::User ? only.trimmed() : only});
    q.append(QStringLiteral(" GROUP BY ") + key + QStringLiteral(", ") + name + QStringLiteral(", S.Remark") +
             monthTargets() + QStringLiteral(" ORDER BY ") + key);
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<AttainmentLine> out;
    out.reserve(size_t(rs->size()));
    for (int r = 0; r < rs->size(); ++r) {
        // Columns by position: 0 to 2 are key, name and remark, 3 to 14 the targets, 15 to 26 the
        // monthly sales.
        AttainmentLine l{rs->text(r, 0), rs->text(r, 1), rs->text(r, 2), {}, {}};
        for (int m = 0; m < 12; ++m) {
            l.target[size_t(m)] = Money::fromVariant(rs->value(r, 3 + m));
            l.actual[size_t(m)] = Money::fromVariant(rs->value(r, 15 + m));
        }
        out.push_back(std::move(l));
    }
    return out;
}

Result<QStringList> AttainmentStore::holderNames(GoalKind kind) const
{
    // Any kind but Company, the salesperson kind included, gets the department names.
    return readColumn(kind == GoalKind::Company ? QStringLiteral("SELECT Company_Name FROM m_Company")
                                                : QStringLiteral("SELECT Dept_Name FROM m_Dept"));
}

std::optional<Held<double>> AttainmentRatio(const Money& target, const Money& actual)
{
    // Both figures are compared as rounded to two decimals, so a target of 0.004 counts as 0.00
    // and gives no ratio.
    const Held<int64_t> t = target.rounded(2).units(), a = actual.rounded(2).units();
    if (t.isUnread() || a.isUnread())
        return Held<double>::unread();
    if (*t <= 0)
        return std::nullopt;
    return Held<double>(double(*a) / double(*t));
}

} // namespace k7::reports

/*
 * Builds the shared pieces of report statements, each as an SqlFragment whose values are bound
 * parameters. Most condition builders return either nothing or text that starts with " AND ".
 * OrderStateCondition instead starts a clause, so it goes right after a text ending in "AND ".
 * SpotsPerLine and SpotsPerMonth build derived tables of spot sums whose form depends on the
 * dialect's groupsBySorting. IsMonth checks "yyyymm" texts for the month-based reports.
 */
#include "reports/data/ReportConditions.h"

#include "core/RowScopes.h"

#include <algorithm>

namespace k7::reports {

SqlFragment OrderStateCondition(const OrderState& state, const QString& order)
{
    const QString o = order + QLatin1Char('.');
    SqlFragment c(o + QStringLiteral("Is_Active = 1 AND ") + o + QStringLiteral("Cancel_Status = 0"));
    // With no step, only active orders that are not cancelled pass.
    if (state.step)
        c.append(QStringLiteral(" AND ") + o + (state.includeLater ? QStringLiteral("Order_Status >= ?")
                                                                   : QStringLiteral("Order_Status = ?")),
                 {*state.step});
    return c;
}

SqlFragment RowScopeConditions(const UserContext& user, const ScopeColumns& columns)
{
    SqlFragment out;
    // A scope helper that returns an empty fragment, presumably when the user sees everything,
    // adds nothing.
    const auto add = [&out](const SqlFragment& c) {
        if (!c.isEmpty())
            out += QStringLiteral(" AND ") + c;
    };
    if (!columns.client.isEmpty())
        add(core::ClientScopeCondition(user, columns.client));
    if (!columns.market.isEmpty())
        add(core::MarketScopeCondition(user, columns.market));
    if (!columns.media.isEmpty())
        add(core::MediaScopeCondition(user, columns.media));
    if (!columns.mediaType.isEmpty())
        add(core::MediaTypeScopeCondition(user, columns.mediaType));
    if (!columns.vendor.isEmpty())
        add(core::VendorScopeCondition(user, columns.vendor));
    return out;
}

SqlFragment EqualsCondition(const QString& column, const QString& value, bool number)
{
    if (value.isEmpty())
        return {};
    if (!number)
        return SqlFragment(QStringLiteral(" AND ") + column + QStringLiteral(" = ?"), {value});
    bool ok = false;
    const qlonglong n = value.trimmed().toLongLong(&ok);
    // "1 = 0" keeps the statement valid while it matches no row.
    if (!ok)
        return SqlFragment(QStringLiteral(" AND 1 = 0"));
    return SqlFragment(QStringLiteral(" AND ") + column + QStringLiteral(" = ?"), {n});
}

QString CommissionTaxFactor(const QString& order)
{
    const QString o = order + QLatin1Char('.');
    // %1 becomes the alias prefix everywhere. With Ad_Comm 0.1, Agency_Comm 0.05, Tax 0.06 and
    // only Tax_Ad set, the factor is 1 + 0.15 + 0.006 = 1.156.
    return QStringLiteral("(CASE WHEN %1Ad_Comm + %1Agency_Comm = 0 THEN 1 ELSE 1 + %1Ad_Comm + %1Agency_Comm"
                          " + CASE WHEN %1Tax_Ad = 1 THEN %1Ad_Comm * %1Tax ELSE 0 END"
                          " + CASE WHEN %1Tax_Agency = 1 THEN %1Agency_Comm * %1Tax ELSE 0 END END)")
        .arg(o);
}

SqlFragment SpotsPerLine(const QString& from, const QString& to, const Dialect& dialect, const QString& part,
                         const QString& alias)
{
    const QString byPart = part.isEmpty() ? QString() : QStringLiteral(", ") + part;
    // The item comes from OD when the lines are joined, and from OS otherwise.
    const QString item = dialect.groupsBySorting() ? QStringLiteral("OD.Item") : QStringLiteral("OS.Item");
    const QString rows = dialect.groupsBySorting()
        ? QStringLiteral("FROM ad_Order_Detail OD CROSS JOIN ad_Order_Spot OS WHERE OS.Item = OD.Item AND ")
        : QStringLiteral("FROM ad_Order_Spot OS WHERE ");
    // Part is selected and grouped only when a part expression is given.
    return SqlFragment(QStringLiteral("(SELECT ") + item + (part.isEmpty() ? QString() : byPart + QStringLiteral(" AS Part")) +
                           QStringLiteral(", SUM(OS.Spot) AS Spots, COUNT(*) AS Records ") + rows +
                           QStringLiteral("OS.Show_Date >= ? AND OS.Show_Date <= ? GROUP BY ") + item + byPart +
                           QStringLiteral(") ") + alias + QLatin1Char(' '),
                       {from, to});
}

SqlFragment SpotsPerMonth(const QDate& from, const QDate& to, const Dialect& dialect, const QString& alias)
{
    const QString first = from.toString(QStringLiteral("yyyyMMdd")), last = to.toString(QStringLiteral("yyyyMMdd"));
    // Per-month branches are built only under sort-grouping with valid, ordered dates; otherwise
    // one table grouped by the SUBSTR month is returned.
    if (!dialect.groupsBySorting() || !from.isValid() || !to.isValid() || from > to)
        return SpotsPerLine(first, last, dialect, QStringLiteral("SUBSTR(OS.Show_Date, 1, 6)"), alias);
    // One branch a month: its rows lie from its first to its last day,
    // within the period.
    SqlFragment q(QStringLiteral("("));
    // The loop starts from the first of `from`'s month, so a month only partly inside the period
    // is still included.
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1)) {
        const QString month = m.toString(QStringLiteral("yyyyMM"));
        // These are text comparisons: a full first date sorts after its own bare "yyyymm", so it
        // bounds the first month, while later months start at "yyyymm", which sorts before each of
        // their days. `high` is the next month's "yyyymm", so the strict "<" keeps that month's
        // days out.
        const QString low = std::max(first, month), high = m.addMonths(1).toString(QStringLiteral("yyyyMM"));
        // The text starts as "(", so only branches after the first get " UNION ALL ".
        if (q.text.size() > 1)
            q += QStringLiteral(" UNION ALL ");
        // The parameters follow the placeholders in order: Part, low, high, last, month.
        q.append(QStringLiteral("SELECT OD.Item, ? AS Part, SUM(OS.Spot) AS Spots, COUNT(*) AS Records "
                                "FROM ad_Order_Detail OD CROSS JOIN ad_Order_Spot OS "
                                "WHERE OS.Item = OD.Item AND OS.Show_Date >= ? AND OS.Show_Date < ? "
                                "AND OS.Show_Date <= ? AND SUBSTR(OS.Show_Date, 1, 6) = ? GROUP BY OD.Item"),
                 {month, low, high, last, month});
    }
    q += QStringLiteral(") ") + alias + QLatin1Char(' ');
    return q;
}

bool IsMonth(const QString& yyyymm)
{
    // The six characters must be digits, and QDate then rejects a month outside 01–12.
    if (yyyymm.size() != 6)
        return false;
    for (const QChar ch : yyyymm)
        if (!ch.isDigit())
            return false;
    return QDate::fromString(yyyymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).isValid();
}

} // namespace k7::reports

/*
 * Turns a GroupedReport's field list into its report columns and one SELECT ... GROUP BY ... ORDER
 * BY statement, and formats values through display patterns. columns() and statement() walk the
 * same shown rows in the same order and both put the aggregate last, so the recordset's columns
 * line up with the report's columns.
 */
#include "analysis/data/GroupedReport.h"

#include "platform/database/Dialect.h"

namespace k7::analysis {

std::vector<ReportColumn> GroupedReport::columns() const
{
    std::vector<ReportColumn> out;
    for (const SchemeField& f : fields.rows())
        if (f.shown)
            out.push_back({f.key, f.name, f.format, false});
    out.push_back({aggregateKey, aggregateName, aggregateFormat, true});
    return out;
}

SqlFragment GroupedReport::statement() const
{
    QStringList select, group;
    for (const SchemeField& f : fields.rows()) {
        if (!f.shown)
            continue;
        // Only the alias is quoted; the expression is catalogue SQL and goes in as it stands, and
        // the same text is repeated in GROUP BY.
        select << f.expression + QStringLiteral(" AS ") + Dialect::quote(f.key);
        group << f.expression;
    }
    select << aggregate + QStringLiteral(" AS ") + Dialect::quote(aggregateKey);
    // from is plain text, while where is appended as a fragment so its bound parameters carry into
    // the statement.
    SqlFragment q(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from);
    if (!where.isEmpty()) {
        q += QStringLiteral(" WHERE ");
        q += where;
    }
    // With no shown field there is no GROUP BY, and the aggregate runs over all rows as a single
    // row.
    if (!group.isEmpty())
        q += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
    // Only shown fields sort: a grouped statement cannot order by another.
    QStringList order;
    for (const SchemeField* f : fields.sortingRows())
        if (f->shown)
            order << (f->kind == kAscending ? f->expression : f->expression + QStringLiteral(" DESC"));
    if (!order.isEmpty())
        q += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return q;
}

QString FormatPattern(const QString& pattern, const QString& value)
{
    if (pattern.isEmpty() || value.isEmpty())
        return value;
    for (const QChar c : value)
        if (!c.isDigit())
            return value;
    QString out;
    // Worked from the right: "####-##" with "123456" gives "1234-56"; with "12345" the loop stops
    // when the value runs out, giving "123-45"; with "12345678" the extra "12" is put in front,
    // giving "123456-78".
    int v = int(value.size()) - 1;
    for (int p = int(pattern.size()) - 1; p >= 0 && v >= 0; --p) {
        if (pattern[p] == QLatin1Char('#'))
            out.prepend(value[v--]);
        else
            out.prepend(pattern[p]);
    }
    // Digits beyond the pattern's places stay in front.
    if (v >= 0)
        out.prepend(value.left(v + 1));
    return out;
}

Result<Recordset> GroupedReportStore::run(const GroupedReport& report) const
{
    const SqlFragment q = report.statement();
    return read(q.text, q.params);
}

} // namespace k7::analysis

#pragma once
// The grouped report of the analyses: the shown fields of a field list give
// the select list, the GROUP BY and the report's columns, its sorting fields
// the ORDER BY, and one aggregate (a count, or a sum) closes each row.
#include "analysis/data/FieldSchemes.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QString>
#include <vector>

namespace k7::analysis {

struct ReportColumn {
    QString key, name, format;
    bool aggregate = false;
};

struct GroupedReport {
    QString from;            // "crm_Client C LEFT JOIN ..."
    SqlFragment where;       // bound conditions; empty for none
    QString aggregate = QStringLiteral("COUNT(*)");
    QString aggregateKey = QStringLiteral("Num");
    QString aggregateName = QStringLiteral("数量");
    // Display picture of the aggregate: empty for a whole count, "#,##0.00" for a sum of money.
    QString aggregateFormat;
    FieldList fields;

    // The shown fields in row order, then the aggregate.
    std::vector<ReportColumn> columns() const;
    // Select, group by and order by; the columns come in columns() order.
    SqlFragment statement() const;
};

// A value shown through a display pattern: each "#" takes a character of
// the value, counted from the right; other characters are copied between
// them; "#"s and characters left of the value's first character are left
// out. A value with a character other than a digit shows as it is.
QString FormatPattern(const QString& pattern, const QString& value);

class GroupedReportStore : public Store {
public:
    using Store::Store;
    // Runs the report; the rows come in the report's columns() order.
    Result<Recordset> run(const GroupedReport& report) const;
};

} // namespace k7::analysis

/*
 * Turns the condition builder's rows into core::FilterRow entries and lets core::BuildFilterSQL
 * write the condition after the old filter. The first character of each row's kind cell picks the
 * filter type, and the field's type decides how the row is adapted.
 */
#include "reports/data/ConditionBuilder.h"

#include "core/FilterClause.h"

#include <QRegularExpression>

namespace k7::reports {

namespace {

const QString kIn = QStringLiteral("Data_IN");

QString kindName(const QString& cell)
{
    // An empty cell, or a first character other than 0 to 3, gives an empty filter type.
    switch (cell.isEmpty() ? 0 : cell.at(0).unicode()) {
    case '0': return QStringLiteral("区间");
    case '1': return QStringLiteral("等于");
    case '2': return QStringLiteral("近似");
    case '3': return QStringLiteral("包含");
    default: return {};
    }
}

// Every value of the row, where given, is a whole number of digits.
bool wholeNumbers(const BuilderRow& b)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Empty values pass, so a row with no values at all also counts as whole numbers.
    for (const QString& v : {b.value1, b.value2})
        if (!v.isEmpty() && !digits.match(v).hasMatch())
            return false;
    return true;
}

} // namespace

QString BuilderKindList()
{
    return QStringLiteral("0 - 区间|1 - 等于|2 - 近似|3 - 包含|");
}

bool BuilderKindFixed(const QString& fieldType)
{
    return fieldType == core::kPeriodFieldType;
}

QString BuilderStartKind(const QString& fieldType)
{
    return BuilderKindFixed(fieldType) ? QStringLiteral("0 - 区间") : QStringLiteral("1 - 等于");
}

SqlFragment BuildBuilderSQL(const std::vector<BuilderRow>& rows, const SqlFragment& oldFilter, DbDriver driver)
{
    std::vector<core::FilterRow> filter;
    filter.reserve(rows.size());
    for (const BuilderRow& b : rows) {
        const BuilderField& f = b.field;
        core::FilterRow r;
        r.fieldId = f.fieldId;
        r.fieldName = f.fieldName;
        // A Data_IN field compares as a string, and its sub-query goes in front of the condition
        // through sqlExists.
        r.fieldType = f.fieldType == kIn ? QStringLiteral("STRING") : f.fieldType;
        r.filterType = kindName(b.kind);
        r.filter1 = b.value1;
        r.filter2 = b.value2;
        if (f.fieldType == kIn)
            r.sqlExists = f.comboList;
        if (!f.textId.isEmpty()) {
            // For example, the value 123 compares the column itself as a NUMBER. The value A12
            // compares textId in the column's place, and the row's type stays unchanged.
            if (wholeNumbers(b))
                r.fieldType = QStringLiteral("NUMBER");
            else
                r.fieldId = f.textId;
        }
        r.orGuard = f.orGuard;
        r.orFieldId = f.orFieldId;
        // Two contained texts: both in a plain row, either in a prefixed or two-column one.
        r.containsBoth = f.fieldType != kIn && f.orFieldId.isEmpty();
        filter.push_back(std::move(r));
    }
    return core::BuildFilterSQL(filter, oldFilter, driver);
}

} // namespace k7::reports

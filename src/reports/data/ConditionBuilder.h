#pragma once
// The condition builder's data side: a table of fields (expression, caption,
// type, list or prefix), one row of kind and two values per field, and the
// condition they make. The conditions come from the filter's one generator
// of bound conditions (core/FilterClause), so every typed value is bound.
#include "platform/database/Dialect.h"
#include "platform/database/SqlFragment.h"

#include <QString>
#include <vector>

namespace k7::reports {

// One field the builder offers. Types: "STRING", "DATE" and any other text
// compare as typed; "NUMBER" takes digits only; "Data_Combo" offers
// `comboList` in its value cells; "Data_IN" puts `comboList` (a sub-query
// left open by one parenthesis) in front of its condition; "Data_Period"
// holds a start and an end column joined by a TAB and matches the periods
// containing a value. A field with `orFieldId` also matches through that
// column where `orGuard` holds.
struct BuilderField {
    QString fieldId, fieldName, fieldType, comboList;
    QString orGuard, orFieldId;
    // For a number column whose values the user types as codes: its text.
    // A row whose values are all whole numbers compares the column as a
    // number; any other value compares this text, a valid condition that no
    // code meets.
    QString textId;
};

// The kind list of the builder's kind cells; only the first character counts.
QString BuilderKindList();
// The kind a row starts with (and 重置 puts back): 区间 for a period, else 等于.
QString BuilderStartKind(const QString& fieldType);
// A period row's kind cannot change.
bool BuilderKindFixed(const QString& fieldType);

struct BuilderRow {
    BuilderField field;
    QString kind;  // "0 - 区间" … "3 - 包含"; another first character gives no condition
    QString value1, value2;
};

// `oldFilter` followed by "And <condition> " for every row with a value;
// an empty `oldFilter` makes the text begin with "Where ".
SqlFragment BuildBuilderSQL(const std::vector<BuilderRow>& rows, const SqlFragment& oldFilter, DbDriver driver);

} // namespace k7::reports

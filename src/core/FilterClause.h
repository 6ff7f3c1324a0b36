#pragma once
#include "platform/database/Dialect.h"
#include "platform/database/SqlFragment.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace k7::core {

// One row of the filter grid as the clause builder reads it.
struct FilterRow {
    QString fieldId;     // the SQL expression, from the list's own definitions
    QString fieldName;   // caption, for messages
    QString fieldType;   // STRING, NUMBER, CURR, DATE or TIME
    QString filterType;  // 等于, 区间, 近似, 包含 or empty
    QString filter1, filter2;  // the two values as shown
    QString value1, value2;    // picked values of a multiple-choice row, each followed by a TAB
    QString sqlExists;   // sub-query prefix, closed by the condition
    QString allowEmpty;  // "1": a value is required
    QString allowMulit;  // not "0"/empty: multiple choice
    // 包含 with two values asks for both texts (else either).
    bool containsBoth = false;
    // The row also matches through a second column where a guard holds:
    // (<condition on fieldId>) OR (<orGuard> And <condition on orFieldId>).
    QString orGuard, orFieldId;
};

// A period row (type "Data_Period"): fieldId holds its start and end column
// joined by a TAB; a value matches the periods that contain it.
inline const QString kPeriodFieldType = QStringLiteral("Data_Period");

// Where the check stopped: the row (from 0), the value column ("Filter1" or
// "Filter2") and the message; ok when every row passed.
struct FilterCheck {
    bool ok = true;
    int row = -1;
    QString column;
    QString message;
};

FilterCheck CheckFilterValues(const std::vector<FilterRow>& rows);

// The condition of all rows after the base condition `oldFilter` (a text
// beginning "Where " or empty); every value the user typed is bound. Rows
// without a value, of another kind, or periods without two columns add nothing.
SqlFragment BuildFilterSQL(const std::vector<FilterRow>& rows, const SqlFragment& oldFilter, DbDriver driver);

// The placeholders of an IN list and their values, from a TAB-separated list;
// blank pieces are skipped.
SqlFragment MakeInList(const QString& list, bool numeric);

// The leading number of a value (0 when none), as an integer when it has no fraction.
QVariant NumberValue(const QString& text);

bool IsFilterDate(const QString& text);

} // namespace k7::core

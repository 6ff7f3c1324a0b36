#pragma once
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <vector>

namespace k7::core {

// One filter field: eleven text slots (expression, caption, type, drop-down
// list, pick-list query, sub-query prefix, condition type, required,
// multiple choice, first and second default value).
enum FilterSlot {
    SlotFieldId = 0, SlotFieldName, SlotFieldType, SlotComboList, SlotSqlHelp, SlotSqlExists,
    SlotConditionType, SlotAllowEmpty, SlotAllowMulit, SlotDefault1, SlotDefault2, FilterSlotCount
};
using FilterFieldTable = QVector<QStringList>;

// One field of a window's own filter table: expression, caption, "STRING" or
// "NUMBER", and where given its drop-down list, pick-list query and preset
// condition (such as "包含").
QStringList FilterFieldRow(const QString& id, const QString& caption, const QString& type,
                           const QString& comboList = {}, const QString& sqlHelp = {},
                           const QString& condition = {});

// The filter fields that sys_Filter defines for a program, in Row order;
// nullopt when it defines none. A failed read (the definitions, a field's
// drop-down list or default query) comes back unshown.
Result<std::optional<FilterFieldTable>> LoadFilterFields(const QString& programId);

// One field of a saved field scheme, as the analysis dialogs' field grid holds it.
struct FieldSchemeRow {
    QString fieldId, name, key, orderId, orderKind;
    Held<int> flag = 0;  // the check-box value; stored as its absolute value
    QString format;
};

// A saved field scheme's own row (re_Filter): its program, name and owner
// ("" for all users).
struct FieldScheme {
    Held<int> id = 0;
    QString program, name, owner;
};
const RecordTable<FieldScheme>& fieldSchemeTable();
// A scheme's field rows (re_Filter_Detail), each written with its scheme's
// ID and its place.
const RecordTable<FieldSchemeRow>& fieldSchemeRowTable();

// Writes a field scheme: id 0 adds a new scheme (program, name, owner; ""
// for all users), another id replaces that scheme's fields. A text beyond
// its column is refused before anything is written, naming the field,
// unless the stored scheme's field (by its Field_ID) holds it unchanged. One
// transaction; gives the scheme's id, or the failure (rolled back, unshown).
Result<int> SaveFieldScheme(int schemeId, const QString& programName, const QString& schemeName, const QString& userId,
                            const std::vector<FieldSchemeRow>& fields);

} // namespace k7::core

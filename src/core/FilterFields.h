#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <vector>

class QWidget;

namespace k7::core {

// One filter field: eleven text slots (expression, caption, type, drop-down
// list, pick-list query, sub-query prefix, condition type, required,
// multiple choice, first and second default value).
enum FilterSlot {
    SlotFieldId = 0, SlotFieldName, SlotFieldType, SlotComboList, SlotSqlHelp, SlotSqlExists,
    SlotConditionType, SlotAllowEmpty, SlotAllowMulit, SlotDefault1, SlotDefault2, FilterSlotCount
};
using FilterFieldTable = QVector<QStringList>;

// The filter fields that sys_Filter defines for a program, in Row order;
// nullopt when it defines none or they cannot be read.
std::optional<FilterFieldTable> LoadFilterFields(const QString& programId);

// One field of a saved field scheme, as the analysis dialogs' field grid holds it.
struct FieldSchemeRow {
    QString fieldId, name, key, orderId, orderKind;
    int flag = 0;  // the check-box value; stored as its absolute value
    QString format;
};

// Writes a field scheme: id 0 adds a new scheme (program, name, owner; ""
// for all users), another id replaces that scheme's fields. One
// transaction; gives the scheme's id, or 0 after reporting a failure.
int SaveFieldScheme(int schemeId, const QString& programName, const QString& schemeName, const QString& userId,
                    const std::vector<FieldSchemeRow>& fields, QWidget* parent = nullptr);

} // namespace k7::core

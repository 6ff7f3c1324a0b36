#pragma once
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/Money.h"
#include "platform/session/UserContext.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace k7::lists {

// One grid column of a list (a sys_Template_Col row).
struct ListColumn {
    Held<int> col = 0;  // the place it was read from (Col), 0 for a new column
    QString key, format, field, text;
    Held<int> width = 0;  // twips
    bool hidden = false;
    Held<int> dataType = 0;
    Held<int> alignment = 0;
    bool operator==(const ListColumn&) const = default;
};

// One field of the list's filter dialog (a sys_Filter row).
struct ListFilterField {
    QString fieldId, fieldName, fieldType, comboSql, comboList, sqlHelp, sqlExists, conditionType;
    bool allowEmpty = false, allowMulit = false;
    Held<int> defaultFlag = 0, defaultFlag1 = 0;
    QString defaultValue, defaultValue1;
    Held<int> row = 0;  // the place it was read from ("row"), 0 for a new filter
    bool operator==(const ListFilterField&) const = default;
};

// A whole definition: the sys_Template row with its columns and filter fields.
struct ListDefinition {
    QString programId, programName, sql, sqlWhere;
    QString clientField, vendorField, marketField, mediaField, projectField, mediaTypeField;
    Held<int> keyType = 0, keyCol = 0;
    QString logCol, delSql;
    Held<int> delMulit = 0, cols = 11;
    QString status = QStringLiteral("000010000100");
    QString orderField, subCol, subField, subType, totalField, totalType;
    Held<int> extendCol = 0, dataStatus = 0, frozenCol = 0;
    std::vector<ListColumn> columns;
    std::vector<ListFilterField> filters;
    bool operator==(const ListDefinition&) const = default;
};

// "2,3" -> {2, 3}; items that are not whole numbers are dropped.
QList<int> ColumnList(const QString& text);

// Runs a statement an administrator typed inside a transaction that is
// always rolled back, so it can change nothing.
Status TryStatement(Database& db, const SqlFragment& statement);

// The three tables of a definition, declared once for its read and its write.
const RecordTable<ListDefinition>& templateTable();
const RecordTable<ListColumn>& columnTable();
const RecordTable<ListFilterField>& filterTable();

// Reads the three tables of a program; missing when it has no sys_Template row.
Result<ListDefinition> ReadDefinition(Database& db, const QString& programId, bool withFilters = true);

// Replaces the program's rows of all three tables in one transaction; a
// program it was read under before its ID changed is not touched. Columns get Col 1..n and
// filters Row 1..n in their order. A value a column cannot hold is refused
// (its text in `error`) unless the stored rows hold it unchanged: a
// column's or a filter's the row at the place it was read from (`col`,
// `row`), wherever it stands now; a new one (0) none. False after rolling back.
bool WriteDefinition(Database& db, const ListDefinition& def, DbError* error = nullptr);
bool DefinitionExists(Database& db, const QString& programId);

// The key of a record as the delete routine and the log want it.
QVariant KeyValue(const Held<int>& keyType, const QString& keyText);

// The activity-log description of a deleted row: "A[x],B[y]" over the
// column list's positive items (1-based grid columns).
QString LogDescription(const QString& logCol, const QStringList& headers, const QStringList& cells);

// Leading number of a cell text as an amount; 0 when there is none.
Money LeadingAmount(const QString& text);

// A row of the list as the grid shows it.
struct ListRow {
    enum Kind { Data = 0, Subtotal = 1, Total = 2 };
    Kind kind = Data;
    QStringList cells;           // one per column (data rows: the field's text)
    std::vector<Money> sums;     // subtotal and total rows: one per column
    QList<int> summed;           // columns (0-based) that carry a sum
};

// The query part of a list: definition + scopes + filter + order, all
// values bound. The window owns one for as long as it is open and hands it
// the database for each read or delete.
class GenericListStore {
public:
    GenericListStore(ListDefinition def, UserContext user);

    const ListDefinition& definition() const { return m_def; }
    // The definition's base condition with the user's scope conditions.
    SqlFragment baseCondition() const;
    // The condition in force (base + scopes at first, later the filter's).
    const SqlFragment& condition() const { return m_condition; }
    void setCondition(const SqlFragment& c) { m_condition = c; }
    void setOrder(const QString& expression, bool descending);
    const QString& orderExpression() const { return m_order; }
    bool descending() const { return m_desc; }

    SqlFragment query() const;
    // Runs the query and builds the rows with their subtotal and total rows.
    Result<std::vector<ListRow>> fetch(Database& db) const;
    // Builds the rows from records already read (exposed for tests).
    std::vector<ListRow> buildRows(const Recordset& rs) const;

    // Deletes the record whose key cell reads `keyText` through the
    // definition's delete routine (its log row is the window's to write).
    Status remove(Database& db, const QString& keyText) const;

    bool hasSubtotals() const { return !m_def.subCol.trimmed().isEmpty(); }
    bool hasTotal() const { return !m_def.totalField.trimmed().isEmpty(); }

private:
    ListDefinition m_def;
    UserContext m_user;
    SqlFragment m_condition;
    QString m_order;
    bool m_desc = false;
};

// Deletion of one record through the data layer. `DelSQL` of a definition
// names a routine registered here, or is the plain form
// "Delete From <table> Where <column>=" which is checked against the schema.
using DeleteRoutine = std::function<bool(Database& db, const QVariant& key, DbError* error)>;
void RegisterDeleteRoutine(const QString& name, DeleteRoutine routine);
bool HasDeleteRoutine(const QString& delSql);
// Runs the definition's delete for `key` in one transaction.
bool DeleteRecord(Database& db, const QString& delSql, const QVariant& key, DbError* error);

// A record kind deleted with its own rows, refused while others refer to it.
struct DeletionCheck {
    QString table, keyColumn;
    // Rows of `table` whose `column` is the record's key, or, with `via`,
    // the key of a row of another table that refers to the record (the
    // quotes of a client's opportunities: Chance_ID of a crm_Client_Chance
    // row whose Client_ID is the client).
    struct Via { QString table, key, column; };
    struct Ref {
        QString table, column;
        Via via = {};
    };
    std::vector<Ref> refusedBy;
    std::vector<Ref> deletedWith;
    QString refusedWhen;  // a condition on the record itself ("Status<>0")
};
// The checks of the routines the definitions name, by routine name.
const std::vector<std::pair<QString, DeletionCheck>>& DeletionChecks();
inline const QString kInUseText = QStringLiteral("该记录已被使用,不能删除!");

// Saves the widths (twips) of the given columns in one transaction.
bool SaveColumnWidths(Database& db, const QString& programId,
                      const std::vector<std::pair<QString, int>>& keyWidths, DbError* error);

} // namespace k7::lists

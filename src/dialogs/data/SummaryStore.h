#pragma once
#include "platform/store/Store.h"

#include <QString>
#include <QStringList>

namespace k7::dialogs {

// One lookup table of the catalogue (sys_T_Table) with its values.
struct SummaryTable {
    QString table;
    QString column;
    QStringList values;
};

// Reading and rewriting the lookup tables of the catalogue. Only catalogued
// one-column tables are read or written.
class SummaryStore : public Store {
public:
    using Store::Store;

    // Missing for a table the catalogue does not list; refused for one with
    // more columns than its value column (rewriting would lose them).
    Result<SummaryTable> load(const QString& table) const;
    // Deletes every row of the table and writes `values` trimmed, in one
    // transaction.
    Status save(const SummaryTable& table, const QStringList& values) const;

    // The message of the first empty or repeated value and its index; -1 when all pass.
    static int check(const QStringList& values, const QString& title, QString* message);
};

} // namespace k7::dialogs

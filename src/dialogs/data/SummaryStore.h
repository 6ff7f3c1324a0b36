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
    int width = 0;  // the most characters a value holds, as the table declares it (0: any)
    QString title;  // the catalogue's name of the table, which names its values in messages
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
    // transaction; a value beyond the column's width that the table does
    // not hold already refuses the save before anything is written.
    Status save(const SummaryTable& table, const QStringList& values) const;

    // The message of the first empty, repeated or (trimmed) longer than
    // `width` value, naming it by `title`, and its index; -1 when all pass.
    // A value among `stored` (what the table held when it was read) is not
    // held to the width: it was not typed now.
    static int check(const QStringList& values, const QString& title, int width, QString* message,
                     const QStringList& stored = {});
};

} // namespace k7::dialogs

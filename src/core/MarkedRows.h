#pragma once
// What the list windows that act on ticked rows share on the data side: the
// search words of a conflict query as bound LIKE conditions, and a change of
// the ticked rows in one transaction followed by one log row per row.
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

namespace k7::core {

// The words of a search box: the text split on runs of blanks, empty words
// dropped, each a bound case-insensitive `column` LIKE '%word%' (a % or _ in
// a word keeps its wildcard meaning), ORed: " And (… OR …) "; empty when no
// word remains.
SqlFragment KeywordCondition(const QString& column, const QString& text, const Dialect& dialect);

// Keys per bound IN list: far below every engine's limit of bound values.
constexpr qsizetype kKeysPerInList = 500;
// "?,?,…" for an IN list of n keys.
QString KeyPlaceholders(qsizetype n);

// The table whose rows are ticked by their numeric key, with the column that
// names a row in its log rows.
struct MarkedTable {
    QString table, key, name;
};

// A row that was there to change, with its name as read then.
using NamedKey = std::pair<qint64, QString>;

// The listed rows that exist, each once, in list order, with their names.
Result<std::vector<NamedKey>> ReadMarkedNames(Database& db, const MarkedTable& table, const QList<qint64>& keys);

// Log rows after a commit, one per row, all stamped with the database's
// clock in one transaction of their own; a failure is passed over, since the
// change stands whatever becomes of its log rows.
void LogMarkedRows(Database& db, const UserContext& user, const QString& programId, const QString& action,
                   const std::vector<NamedKey>& rows, const std::function<QString(const QString& name)>& description);

// One change of ticked rows: `set` ("Col = ?", its values first) on every
// listed key, in one transaction through bound IN lists; `before` (optional)
// runs in the same transaction ahead of the update (to read what it
// replaces), `within` (optional) after it with the rows found; after the
// commit one "编辑" log row per row found, described from its name.
struct MarkedChange {
    MarkedTable table;
    QString set;
    QVariantList values;
    QString programId;
    std::function<QString(const QString& name)> description;
    std::function<Status(const std::vector<NamedKey>& found)> within;
    std::function<Status()> before;
};
Status ChangeMarkedRows(Database& db, const UserContext& user, const MarkedChange& change, const QList<qint64>& keys);

} // namespace k7::core

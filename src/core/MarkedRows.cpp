/*
 * Builds bound SQL for list windows that act on ticked rows. Keys go into IN lists of at most
 * kKeysPerInList. ChangeMarkedRows runs the optional before step, the chunked updates, a re-read
 * of the rows' names and the optional within step, all in one transaction. After the commit,
 * LogMarkedRows writes the log rows in a transaction of their own.
 */
#include "core/MarkedRows.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace k7::core {

QString KeyPlaceholders(qsizetype n)
{
    // Example: n = 3 gives "?,?,?". Callers pass only non-empty chunks, since their loops skip an
    // empty key list.
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
}

SqlFragment KeywordCondition(const QString& column, const QString& text, const Dialect& dialect)
{
    static const QRegularExpression blanks(QStringLiteral(" +"));
    // The text is split on runs of spaces only. Example: "tv  radio" gives two words bound as
    // "%tv%" and "%radio%", joined by OR inside " And ( … ) ".
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    SqlFragment c(QStringLiteral(" And ("));
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            c += QStringLiteral(" OR ");
        c.append(dialect.textLike(column), {QStringLiteral("%") + words[i] + QStringLiteral("%")});
    }
    c += QStringLiteral(") ");
    return c;
}

Result<std::vector<NamedKey>> ReadMarkedNames(Database& db, const MarkedTable& table, const QList<qint64>& keys)
{
    QHash<qint64, QString> found;
    // 1200 keys take three reads, of 500, 500 and 200 keys.
    for (qsizetype at = 0; at < keys.size(); at += kKeysPerInList) {
        const QList<qint64> chunk = keys.mid(at, kKeysPerInList);
        QVariantList params;
        for (qint64 k : chunk)
            params << k;
        DbError e;
        // The table and column names from MarkedTable go into the SQL text as given; only the keys
        // are bound.
        const bool read = db.forEachRow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                            .arg(table.key, table.name, table.table, KeyPlaceholders(chunk.size())),
                                        params,
                                        [&](const Cursor& c) {
                                            found.insert(c.value(0).toLongLong(), c.text(1));
                                            return true;
                                        },
                                        &e);
        if (!read)
            return StoreError::database(e);
    }
    std::vector<NamedKey> out;
    out.reserve(size_t(found.size()));
    QSet<qint64> seen;
    // Walks the caller's list instead of the hash, so the order is kept, a repeated key counts
    // once and a missing key is dropped. Example: keys [5, 3, 5, 9] with no row 9 give (5, …), (3,
    // …).
    for (qint64 k : keys) {
        if (found.contains(k) && !seen.contains(k)) {
            seen.insert(k);
            out.emplace_back(k, found.value(k));
        }
    }
    return out;
}

void LogMarkedRows(Database& db, const UserContext& user, const QString& programId, const QString& action,
                   const std::vector<NamedKey>& rows, const std::function<QString(const QString& name)>& description)
{
    // With no rows, nothing is read or written.
    if (rows.empty())
        return;
    DbError e;
    // The database's clock is read once, so every log row carries the same time.
    const QVariant now = db.scalar(QStringLiteral("SELECT ") + db.dialect().now(), {}, &e);
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    for (const auto& [key, name] : rows)
        values.push_back({programId, QString::number(key), now, user.userId, action, description(name)});
    Transaction tx(db, &e);
    // Only the column named Key goes through Dialect::quote. Every error here, the clock read
    // included, ends without a report.
    if (tx.started() && db.insertRows(QStringLiteral("Log"),
                                      {QStringLiteral("Program_ID"), Dialect::quote(QStringLiteral("Key")),
                                       QStringLiteral("Action_Time"), QStringLiteral("User_ID"),
                                       QStringLiteral("Action_Name"), QStringLiteral("Description")},
                                      values, &e))
        tx.commit(&e);
}

Status ChangeMarkedRows(Database& db, const UserContext& user, const MarkedChange& change, const QList<qint64>& keys)
{
    DbError e;
    // before, the updates, the name read and within all share this transaction.
    Transaction tx(db, &e);
    if (!tx.started())
        return StoreError::database(e);
    if (change.before)
        if (Status s = change.before(); !s)
            return s;
    for (qsizetype at = 0; at < keys.size(); at += kKeysPerInList) {
        const QList<qint64> chunk = keys.mid(at, kKeysPerInList);
        // The set's values come first and the chunk's keys after them, matching the "?" order of
        // SET and then IN.
        QVariantList params = change.values;
        for (qint64 k : chunk)
            params << k;
        if (!db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 IN (%4)")
                         .arg(change.table.table, change.set, change.table.key, KeyPlaceholders(chunk.size())),
                     params, &e))
            return StoreError::database(e);
    }
    // The names are read after the update, inside the transaction. A set that changes the name
    // column therefore logs the new names, and keys with no row drop out.
    auto found = ReadMarkedNames(db, change.table, keys);
    if (!found)
        return found.error();
    // A failing within returns before the commit.
    if (change.within)
        if (Status s = change.within(*found); !s)
            return s;
    if (!tx.commit(&e))
        return StoreError::database(e);
    // The log is written after the commit and its outcome is ignored, so the status reports only
    // the change itself.
    LogMarkedRows(db, user, change.programId, QStringLiteral("编辑"), *found, change.description);
    return ok();
}

} // namespace k7::core

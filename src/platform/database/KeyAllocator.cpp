/*
 * Hands out new keys and document numbers from inside the saving transaction. Each public call
 * first goes through prepare, which checks the transaction and the identifiers and, once per table
 * per transaction, takes the dialect's transaction lock keyed by lockKey. It then reads the
 * largest stored value and passes it to give, which also reads (or is handed) the sys_Key_Counter
 * value and starts one above the larger. give folds in what this transaction already handed out,
 * through remember, and writes the new last value back. m_locked and m_given are emptied whenever
 * the database's transaction serial changes, so they only ever describe the current transaction.
 */
#include "platform/database/KeyAllocator.h"

#include <QRegularExpression>
#include <algorithm>

namespace k7 {

namespace {

// Only names made of letters, digits and underscores, not starting with a digit, pass. Table and
// column names are pasted into SQL text, so every name is checked here before it reaches a
// statement.
bool plainIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

bool allDigits(QStringView s)
{
    // An empty view does not count as all digits. Only ASCII 0 to 9 are accepted, so other Unicode
    // digits are refused.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Fills a non-null error with its own message, clears any code and the connection-lost flag, and
// returns false, so callers can write return fail(...).
bool fail(DbError* error, const QString& text)
{
    if (error) {
        error->text = text;
        error->code.clear();
        error->connectionLost = false;
    }
    return false;
}

// A LIKE pattern matching texts that begin with `stem`, escaped with '!'.
QString startsWithPattern(const QString& stem)
{
    // Each !, % or _ in the stem gets a ! in front so it matches only itself, and a final %
    // matches any tail: stem "A_1" gives "A!_1%".
    QString out;
    for (QChar c : stem) {
        if (c == u'!' || c == u'%' || c == u'_')
            out += u'!';
        out += c;
    }
    return out + u'%';
}

} // namespace

qint64 KeyAllocator::lockKey(const QString& table)
{
    // FNV-1a over the lower-case name: the same table gives the same key in
    // every program that shares the database.
    quint64 h = 14695981039346656037ULL;
    // The name is lower-cased before hashing, so "Orders" and "orders" share one lock, just as
    // prepare and give key by the lower-case name. The bytes hashed are the name's UTF-8 bytes.
    for (char c : table.toLower().toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    // The unsigned hash is reinterpreted as a signed 64-bit value, so a lock key may be negative.
    return static_cast<qint64>(h);
}

bool KeyAllocator::prepare(const QString& table, const QStringList& columns, DbError* error)
{
    // The lock and m_given only last as long as a transaction, so any allocation outside one is
    // refused.
    if (!m_db.inTransaction())
        return fail(error, QStringLiteral("新编号只能在保存的事务中取得"));
    if (!plainIdentifier(table))
        return fail(error, QStringLiteral("无效的表名: %1").arg(table));
    for (const QString& c : columns)
        if (!plainIdentifier(c))
            return fail(error, QStringLiteral("无效的字段名: %1").arg(c));
    // A changed serial means a new transaction. Locks taken and values given under the old one no
    // longer hold, so both tables start empty.
    if (m_serial != m_db.transactionSerial()) {
        m_serial = m_db.transactionSerial();
        m_locked.clear();
        m_given.clear();
    }
    const QString key = table.toLower();
    // A table already locked in this transaction is not locked again. Entries are keyed by the
    // lower-case name, so different spellings of one name share an entry.
    if (m_locked.contains(key))
        return true;
    // SQLite: BEGIN IMMEDIATE already holds the one write lock.
    const QString lock = m_db.dialect().transactionLock();
    // The lock statement takes lockKey(table) as its one bound value. If it fails, the table is
    // left unmarked, so a later call tries the lock again.
    if (!lock.isEmpty() && !m_db.exec(lock, {lockKey(table)}, error))
        return false;
    m_locked.insert(key, true);
    return true;
}

qint64 KeyAllocator::remember(const QString& slot, qint64 fromDatabase, qint64 count)
{
    const auto it = m_given.constFind(slot);
    // The start is the database's proposal or one above what this transaction last gave under the
    // slot, whichever is larger. With 7 given and a proposal of 5, first is 8; with count 3 the
    // slot then records 10.
    const qint64 first = it == m_given.constEnd() ? fromDatabase : std::max(fromDatabase, *it + 1);
    m_given.insert(slot, first + count - 1);
    return first;
}

std::optional<qint64> KeyAllocator::largestStored(const QString& table, const QString& column, const QString& where,
                                                  const QVariantList& params, DbError* error)
{
    const QString col = Dialect::quote(column);
    Recordset rs;
    if (!m_db.select(QStringLiteral("SELECT MAX(%1) FROM %2%3").arg(col, table, where), params, rs, error))
        return std::nullopt;
    // MAX on a text column compares as text, so "9" beats "10". When the result comes back as a
    // string, the row is picked again by length and then by value, which orders plain digit
    // strings numerically: "10" then wins.
    if (!rs.empty() && rs.value(0, 0).typeId() == QMetaType::QString) {
        // A text column: the longest, then greatest, text is the largest number.
        if (!m_db.select(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY COALESCE(LENGTH(%1), 0) DESC, %1 DESC LIMIT 1")
                             .arg(col, table, where),
                         params, rs, error))
            return std::nullopt;
    }
    // No rows, or a NULL maximum from an empty table, count as 0, so the first key becomes 1.
    if (rs.empty() || rs.value(0, 0).isNull())
        return 0;
    bool ok = false;
    const qint64 top = rs.value(0, 0).toLongLong(&ok);
    if (ok)
        return top;
    // Text-typed keys holding whole numbers ("12") still count.
    const double d = rs.value(0, 0).toString().trimmed().toDouble(&ok);
    // Text that is not a number fails the call. A fractional value such as "12.7" is truncated
    // toward zero, to 12.
    if (!ok) {
        fail(error, QStringLiteral("%1.%2 不是数字编号").arg(table, column));
        return std::nullopt;
    }
    return static_cast<qint64>(d);
}

std::optional<qint64> KeyAllocator::give(const QString& table, const QString& counter, qint64 top,
                                         std::optional<qint64> given, qint64 count, DbError* error)
{
    // Under the table's allocation lock: nobody else reads or writes this
    // counter until the transaction ends.
    const QString name = table.toLower();
    // When the caller has not already read the counter, it is read here; a missing counter row
    // counts as 0.
    if (!given) {
        Recordset rs;
        if (!m_db.select(QStringLiteral("SELECT Last_Key FROM sys_Key_Counter WHERE Table_Name = ? AND Column_Name = ?"),
                         {name, counter}, rs, error))
            return std::nullopt;
        given = rs.empty() ? 0 : rs.value(0, 0).toLongLong();
    }
    // The database proposes one above both the stored maximum and the counter. With top 40 and
    // counter 45 it proposes 46, unless this transaction already gave more under the same
    // table|counter slot.
    const qint64 first = remember(name + u'|' + counter, std::max(top, *given) + 1, count);
    // The upsert records the last of the count values. The next transaction therefore starts above
    // it, even if those rows are later deleted.
    if (!m_db.exec(QStringLiteral("INSERT INTO sys_Key_Counter (Table_Name, Column_Name, Last_Key) VALUES (?, ?, ?) "
                                  "ON CONFLICT (Table_Name, Column_Name) DO UPDATE SET Last_Key = excluded.Last_Key"),
                   {name, counter, first + count - 1}, error))
        return std::nullopt;
    return first;
}

bool KeyAllocator::countStoredKeys(Database& db, DbError* error)
{
    if (!db.tableExists(QStringLiteral("sys_Key_Counter")))
        return true;  // an older schema, brought up to date step by step
    // wholeNumberKeys fills the list of table and column pairs whose counters are to be brought up
    // to date.
    std::vector<std::pair<QString, QString>> keys;
    if (!db.wholeNumberKeys(keys, error))
        return false;
    // A local allocator supplies prepare's lock and largestStored's handling of text keys.
    KeyAllocator allocator(db);
    for (const auto& [table, column] : keys) {
        // Pairs whose names are not plain identifiers are skipped instead of failing the run.
        if (!plainIdentifier(table) || !plainIdentifier(column))
            continue;
        if (!allocator.prepare(table, {column}, error))
            return false;
        const std::optional<qint64> top = allocator.largestStored(table, column, {}, {}, error);
        if (!top)
            return false;
        // A table that is empty, or whose largest key is 0 or less, leaves its counter as it is.
        if (*top <= 0)
            continue;
        Recordset rs;
        if (!db.select(QStringLiteral("SELECT Last_Key FROM sys_Key_Counter WHERE Table_Name = ? AND Column_Name = ?"),
                       {table, column}, rs, error))
            return false;
        const QString write = rs.empty()
            ? QStringLiteral("INSERT INTO sys_Key_Counter (Last_Key, Table_Name, Column_Name) VALUES (?, ?, ?)")
            : QStringLiteral("UPDATE sys_Key_Counter SET Last_Key = ? WHERE Table_Name = ? AND Column_Name = ?");
        // The counter only ever moves up. It is written only when no counter row exists or the row
        // holds less than the stored top.
        if ((rs.empty() || rs.value(0, 0).toLongLong() < *top) && !db.exec(write, {*top, table, column}, error))
            return false;
    }
    return true;
}

std::optional<qint64> KeyAllocator::nextKey(const QString& table, const QString& column, DbError* error,
                                            const Scope& scope)
{
    // Without a scope the key is a real table key and goes through the counter.
    if (scope.empty())
        return nextKeyAbove(table, column, {}, error);
    QStringList names{column};
    for (const auto& s : scope)
        names << s.first;
    // The scope column names are checked along with column, since they are pasted into the WHERE
    // clause.
    if (!prepare(table, names, error))
        return std::nullopt;
    QString where;
    QVariantList params;
    // The slot includes each scope column and value, so positions under different parents are
    // remembered apart. Scope doc=5 on table orders, column line, gives "orders|line|doc=5".
    QString slot = table.toLower() + u'|' + column.toLower();
    for (size_t i = 0; i < scope.size(); ++i) {
        where += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + Dialect::quote(scope[i].first)
            + QStringLiteral(" = ?");
        params << scope[i].second;
        slot += u'|' + scope[i].first.toLower() + u'=' + scope[i].second.toString();
    }
    // Through where and params, largestStored sees only the parent's rows.
    const std::optional<qint64> top = largestStored(table, column, where, params, error);
    if (!top)
        return std::nullopt;
    // Positions are not written to sys_Key_Counter. Only remember keeps two calls within one
    // transaction apart, so a deleted last position can be given again later.
    return remember(slot, *top + 1);
}

std::optional<qint64> KeyAllocator::nextKeyAbove(const QString& table, const QString& column,
                                                 const std::vector<CarriedBy>& carriedBy, DbError* error, qint64 count)
{
    if (!prepare(table, {column}, error))
        return std::nullopt;
    // The largest stored key, those carried and the counter in one read.
    QStringList reads{QStringLiteral("(SELECT MAX(%1) FROM %2)").arg(Dialect::quote(column), table)};
    // Each carried table and column is checked before it is pasted in as a subquery.
    for (const CarriedBy& c : carriedBy) {
        if (!plainIdentifier(c.table) || !plainIdentifier(c.column)) {
            fail(error, QStringLiteral("无效的表名: %1.%2").arg(c.table, c.column));
            return std::nullopt;
        }
        reads << QStringLiteral("(SELECT MAX(%1) FROM %2)").arg(Dialect::quote(c.column), c.table);
    }
    // The counter subquery comes last and takes the only two bound values.
    reads << QStringLiteral("(SELECT Last_Key FROM sys_Key_Counter WHERE Table_Name = ? AND Column_Name = ?)");
    const QString counter = column.toLower();
    Recordset rs;
    if (!m_db.select(QStringLiteral("SELECT ") + reads.join(QStringLiteral(", ")), {table.toLower(), counter}, rs, error))
        return std::nullopt;
    qint64 top = 0;
    // Every read except the last is a maximum; each is taken as a whole number where possible.
    for (int i = 0; i < int(reads.size()) - 1; ++i) {
        const QVariant v = rs.value(0, i);
        bool whole = v.isNull();
        qint64 n = whole ? 0 : v.toLongLong(&whole);
        // A NULL maximum counts as 0. A text value, or one that does not convert, is read again
        // through largestStored, so text keys compare by length and then by value.
        if (!whole || v.typeId() == QMetaType::QString) {
            // Kept as text, or no whole number: read as such a column is.
            const std::optional<qint64> stored = i == 0
                ? largestStored(table, column, {}, {}, error)
                : largestStored(carriedBy[size_t(i - 1)].table, carriedBy[size_t(i - 1)].column, {}, {}, error);
            if (!stored)
                return std::nullopt;
            n = *stored;
        }
        top = std::max(top, n);
    }
    const QVariant last = rs.value(0, int(reads.size()) - 1);
    // A count below 1 is raised to 1. The counter value already read is passed on, so give does
    // not read it again.
    return give(table, counter, top, last.isNull() ? 0 : last.toLongLong(), std::max<qint64>(count, 1), error);
}

std::optional<QString> KeyAllocator::dailyNumber(const QString& table, const QString& column, const QString& prefix,
                                                 const QString& day, DbError* error)
{
    // day must be exactly eight ASCII digits; the month and day within it are not checked further.
    if (day.size() != 8 || !allDigits(day)) {
        fail(error, QStringLiteral("日期格式错误: %1").arg(day));
        return std::nullopt;
    }
    if (!prepare(table, {column}, error))
        return std::nullopt;
    // The stem drops the century: prefix "SO" with day "20241205" gives "SO241205".
    const QString stem = prefix + day.mid(2);
    Recordset rs;
    // ESCAPE '!' matches the escaping done by startsWithPattern, so a % or _ inside the prefix
    // matches only itself.
    if (!m_db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ESCAPE '!'").arg(Dialect::quote(column), table),
                     {startsWithPattern(stem)}, rs, error))
        return std::nullopt;
    // Compared as numbers, not as text: "1000" is above "999".
    qint64 top = 0;
    for (int i = 0; i < rs.size(); ++i) {
        const QString v = rs.text(i, 0);
        if (!v.startsWith(stem))  // LIKE ignores case on SQLite
            continue;
        const QStringView tail = QStringView(v).mid(stem.size());
        // Tails shorter than three or longer than fifteen digits, or holding anything but digits,
        // are not numbers of this scheme and are ignored. The fifteen-digit limit keeps toLongLong
        // within range.
        if (tail.size() < 3 || tail.size() > 15 || !allDigits(tail))
            continue;
        top = std::max(top, tail.toLongLong());
    }
    // The counter name carries the stem, so each prefix and day has its own sequence in
    // sys_Key_Counter.
    const std::optional<qint64> next = give(table, column.toLower() + u'|' + stem, top, std::nullopt, 1, error);
    if (!next)
        return std::nullopt;
    // The sequence is padded to three digits but never cut: 7 gives "SO241205007" and 1000 gives
    // "SO2412051000".
    return stem + QStringLiteral("%1").arg(*next, 3, 10, QLatin1Char('0'));
}

std::optional<qint64> KeyAllocator::monthlyNumber(const QString& table, const QString& column, const QString& day,
                                                  DbError* error)
{
    // Both yyyymmdd and yyyymm are accepted, but only the first six digits are used.
    if ((day.size() != 8 && day.size() != 6) || !allDigits(day)) {
        fail(error, QStringLiteral("日期格式错误: %1").arg(day));
        return std::nullopt;
    }
    const int month = day.mid(4, 2).toInt();
    if (month < 1 || month > 12) {
        fail(error, QStringLiteral("日期格式错误: %1").arg(day));
        return std::nullopt;
    }
    if (!prepare(table, {column}, error))
        return std::nullopt;
    // base puts four zero digits after the month: "20241205" gives 2024120000, and the month's
    // numbers run from base+1 to base+9999.
    const qint64 base = day.left(6).toLongLong() * 10000;
    Recordset rs;
    // Only values inside this month's range count, so numbers of other months in the column do not
    // push this one up.
    if (!m_db.select(
            QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 > ? AND %1 <= ?").arg(Dialect::quote(column), table),
            {base, base + 9999}, rs, error))
        return std::nullopt;
    const QVariant top = rs.empty() ? QVariant() : rs.value(0, 0);
    // When nothing is stored, base itself is the top, so the month's first number is base+1.
    const qint64 stored = top.isNull() ? base : top.toLongLong();
    // The month's counter holds the whole number last given.
    const QString counter = column.toLower() + u'|' + day.left(6);
    const std::optional<qint64> next = give(table, counter, stored, std::nullopt, 1, error);
    if (!next)
        return std::nullopt;
    // A number past 9999 would fall into the next month's range, so the call fails instead.
    if (*next > base + 9999) {
        fail(error, QStringLiteral("本月的单号已用完"));
        return std::nullopt;
    }
    return next;
}

} // namespace k7

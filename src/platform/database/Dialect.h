#pragma once
#include <QString>

namespace k7 {

enum class DbDriver { Sqlite, Postgres };

// The few places where SQLite and PostgreSQL differ; everything else is
// written once in portable SQL.
class Dialect {
public:
    explicit Dialect(DbDriver driver = DbDriver::Sqlite) : m_driver(driver) {}

    DbDriver driver() const { return m_driver; }
    // The database's own clock, local time, as an expression.
    QString now() const;
    // The same to the millisecond, for times compared with one just written.
    QString preciseNow() const;
    // " FOR UPDATE" where a select can lock the rows it reads, else nothing
    // (SQLite's writing transaction holds the whole database already).
    QString forUpdate() const;
    // A name that is a reserved word somewhere ("Key", "User", "Read" ...).
    static QString quote(const QString& identifier);
    // A statement taking a lock on one number (its only bound value) until
    // the transaction ends; empty on SQLite, whose writing transaction holds
    // the whole database already.
    QString transactionLock() const;
    // Rows one prepared INSERT of `columns` columns carries. PostgreSQL:
    // as many as `valuesPerStatement` bound values allow (one round trip per
    // statement); SQLite: one, since it has no round trip and binds short
    // statements fastest.
    int rowsPerInsert(int columns, int valuesPerStatement) const;
    // Whether the engine groups rows only by sorting them all (SQLite has no
    // hash aggregation): a report that sums a million rows into a few
    // thousand groups does better summing them itself there.
    bool groupsBySorting() const { return m_driver == DbDriver::Sqlite; }
    // Case-insensitive LIKE operator.
    QString ilike() const;
    // `expr` matched, case-insensitively and read as text whatever its
    // column's type, against one bound pattern in which % and _ are the only
    // wildcards and no character escapes: the same rows on both databases.
    // PostgreSQL casts (it has no LIKE on numbers) and turns its default
    // escape character off; SQLite reads numbers as text by itself.
    QString textLike(const QString& expr) const;
    // `expr` ready to be compared with a text value: PostgreSQL refuses to
    // compare a number column with text, so it reads the column as text;
    // SQLite compares by the column's own affinity and keeps its index.
    QString comparableText(const QString& expr) const;
    // Portable DDL to this database's own (BLOB becomes BYTEA on PostgreSQL).
    QString mapDdl(const QString& ddl) const;

    static QString driverName(DbDriver d);
    static bool driverFromName(const QString& name, DbDriver* out);

private:
    DbDriver m_driver;
};

} // namespace k7

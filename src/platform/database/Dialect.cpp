/*
 * Gives the SQL fragments that differ between SQLite and PostgreSQL, chosen by the dialect's
 * driver, so callers can splice one text into statements for either engine. Static helpers quote
 * names and turn driver names to and from text.
 */
#include "platform/database/Dialect.h"

#include <QRegularExpression>
#include <algorithm>

namespace k7 {

QString Dialect::now() const
{
    // Precision 0 drops fractions of a second on PostgreSQL, matching SQLite's datetime(), which
    // has whole seconds; both give local time.
    return m_driver == DbDriver::Postgres ? QStringLiteral("LOCALTIMESTAMP(0)")
                                          : QStringLiteral("datetime('now','localtime')");
}

QString Dialect::preciseNow() const
{
    // SQLite's %f gives seconds with three decimals, e.g. 07.125.
    return m_driver == DbDriver::Postgres ? QStringLiteral("LOCALTIMESTAMP")
                                          : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')");
}

QString Dialect::forUpdate() const
{
    // SQLite has no row locks, so the clause is empty and the statement runs as written.
    return m_driver == DbDriver::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}

QString Dialect::transactionLock() const
{
    // Empty on SQLite, where BEGIN IMMEDIATE already keeps other writers out.
    return m_driver == DbDriver::Postgres ? QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))")
                                          : QString();
}

int Dialect::rowsPerInsert(int columns, int valuesPerStatement) const
{
    if (m_driver != DbDriver::Postgres)
        return 1;
    // E.g. 7 columns and 100 values give 14 rows a statement; 150 columns give 1, and so does 0
    // columns.
    return columns > 0 ? std::max(1, valuesPerStatement / columns) : 1;
}

QString Dialect::quote(const QString& identifier)
{
    // Lower case inside the quotes: PostgreSQL folds unquoted names to lower
    // case and SQLite ignores case, so "key" and Key name the same column.
    QString s = identifier.toLower();
    // Doubling a quote keeps it inside the name: a"b becomes "a""b".
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString Dialect::ilike() const
{
    return m_driver == DbDriver::Postgres ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}

QString Dialect::textLike(const QString& expr) const
{
    if (m_driver == DbDriver::Postgres)
        return QStringLiteral("CAST(%1 AS TEXT) ILIKE ? ESCAPE ''").arg(expr);
    return expr + QStringLiteral(" LIKE ?");
}

QString Dialect::comparableText(const QString& expr) const
{
    return m_driver == DbDriver::Postgres ? QStringLiteral("CAST(%1 AS TEXT)").arg(expr) : expr;
}

QString Dialect::mapDdl(const QString& ddl) const
{
    if (m_driver != DbDriver::Postgres)
        return ddl;
    // Word boundaries keep names such as MYBLOB unchanged.
    static const QRegularExpression blob(QStringLiteral("\\bBLOB\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = ddl;
    out.replace(blob, QStringLiteral("BYTEA"));
    return out;
}

QString Dialect::driverName(DbDriver d)
{
    return d == DbDriver::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

bool Dialect::driverFromName(const QString& name, DbDriver* out)
{
    const QString n = name.trimmed().toLower();
    // An empty name means SQLite; an unknown one leaves *out untouched and returns false.
    if (n.isEmpty() || n == QLatin1String("sqlite")) {
        *out = DbDriver::Sqlite;
        return true;
    }
    if (n == QLatin1String("postgres") || n == QLatin1String("postgresql") || n == QLatin1String("pg")) {
        *out = DbDriver::Postgres;
        return true;
    }
    return false;
}

} // namespace k7

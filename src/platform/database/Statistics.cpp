// The planner's statistics (see Database::analyze).
#include "platform/database/Database.h"

#include <QSqlQuery>

namespace k7 {

namespace {

// Index entries SQLite reads of each index when it gathers statistics: the
// planner needs the sizes and the rows per key roughly, and a whole read
// of a table of millions would hold a sign-in for seconds.
constexpr int kSampleRows = 1000;
// Tables the statistics call this small are counted at open, up to ten
// times that: a table that grew from its first rows to many times more is
// taken by the planner for a small one (it scans it, or puts it first in a
// join), and SQLite's own optimize does not look at tables it only scanned.
constexpr qint64 kSmallTable = 10000;
constexpr qint64 kGrowth = 10;
// SQLite allows 500 terms to a compound select.
constexpr int kProbesPerStatement = 400;

const QString kLimitSample = QStringLiteral("PRAGMA analysis_limit = %1").arg(kSampleRows);
const QString kLimitNone = QStringLiteral("PRAGMA analysis_limit = 0");

QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

int Database::busyTimeoutMs() const
{
    return m_settings.commandTimeoutSeconds > 0 ? m_settings.commandTimeoutSeconds * 1000 : 60000;
}

bool Database::analyze(DbError* error)
{
    if (driver() == DbDriver::Postgres) {
        // The system's own tables only: a plain ANALYZE also visits the
        // server's catalogues, and a role that is no superuser gets a
        // warning for each one it may not analyse.
        Recordset rs;
        if (!select(QStringLiteral("SELECT c.relname FROM pg_class c "
                                   "INNER JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'm') "
                                   "AND pg_has_role(c.relowner, 'USAGE') ORDER BY c.relname"),
                    {}, rs, error))
            return false;
        QStringList tables;
        for (int i = 0; i < rs.size(); ++i)
            tables << quotedName(rs.text(i, 0));
        return tables.isEmpty() || exec(QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")), {}, error);
    }
    execSetting(kLimitSample);
    bool ok = false;
    if (m_inTransaction) {
        ok = exec(QStringLiteral("ANALYZE"), {}, error);
    } else {
        execSetting(QStringLiteral("PRAGMA busy_timeout = 0"));
        ok = exec(QStringLiteral("ANALYZE"), {}, error);
        execSetting(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs()));
    }
    execSetting(kLimitNone);
    return ok;
}

QStringList Database::staleTables()
{
    // A table analysed while empty has no statistics either: one made by a
    // migration and filled since is found here too.
    std::vector<std::pair<QString, qint64>> candidates;  // table, rows counted (0: none)
    Recordset rs;
    if (tableExists(QStringLiteral("sqlite_stat1"))) {
        if (!select(QStringLiteral("SELECT m.name, (SELECT MAX(CAST(s.stat AS INTEGER)) FROM sqlite_stat1 s "
                                   "WHERE s.tbl = m.name) FROM sqlite_master m "
                                   "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!'"),
                    {}, rs))
            return {};
    } else if (!select(QStringLiteral("SELECT name, NULL FROM sqlite_master "
                                      "WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"),
                       {}, rs)) {
        return {};
    }
    for (int i = 0; i < rs.size(); ++i) {
        const qint64 rows = rs.value(i, 1).isNull() ? 0 : rs.value(i, 1).toLongLong();
        if (rows <= kSmallTable)
            candidates.emplace_back(rs.text(i, 0), rows);
    }
    QStringList stale;
    for (size_t from = 0; from < candidates.size(); from += kProbesPerStatement) {
        QStringList probes;
        QVariantList params;
        for (size_t i = from; i < std::min(candidates.size(), from + kProbesPerStatement); ++i) {
            const auto& [table, rows] = candidates[i];
            if (rows == 0) {
                probes << QStringLiteral("SELECT ? WHERE EXISTS (SELECT 1 FROM %1)").arg(quotedName(table));
                params << qint64(i);
            } else {
                probes << QStringLiteral("SELECT ? WHERE (SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT ?)) > ?")
                              .arg(quotedName(table));
                params << qint64(i) << rows * kGrowth + 1 << rows * kGrowth;
            }
        }
        Recordset found;
        if (!select(probes.join(QStringLiteral(" UNION ALL ")), params, found))
            return {};
        for (int r = 0; r < found.size(); ++r)
            stale << candidates.at(size_t(found.value(r, 0).toLongLong())).first;
    }
    return stale;
}

void Database::optimize()
{
    // Inside a transaction the statistics would share its fate; the next
    // call, or the close, gathers them.
    if (driver() != DbDriver::Sqlite || !isOpen() || m_inTransaction || m_cutOff)
        return;
    const QStringList stale = staleTables();
    QSqlQuery q(handle());
    q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    q.exec(kLimitSample);
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        bool ok = true;
        for (const QString& t : stale)
            ok = ok && q.exec(QStringLiteral("ANALYZE ") + quotedName(t));
        // SQLite's own choice: tables whose statistics this connection's
        // statements relied on, missing or far behind.
        ok = ok && q.exec(QStringLiteral("PRAGMA optimize"));
        q.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    }
    q.exec(kLimitNone);
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs()));
}

} // namespace k7

#include "media/data/Capacity.h"

#include "media/data/Weekdays.h"
#include "platform/database/Dialect.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>

namespace k7::media {

namespace {

const QString& dateCol()
{
    static const QString c = Dialect::quote(QStringLiteral("Date"));
    return c;
}

// Inserts (Daypart_ID, date, Length) rows through prepared statements kept
// for the whole run. PostgreSQL takes many rows to a statement (one round
// trip each); SQLite one, since Qt looks every parameter up by name there and
// long statements cost more than they save.
class CapacityInserter {
public:
    CapacityInserter(Database& db, qint64 daypartId)
        : m_db(db), m_id(daypartId), m_chunk(db.driver() == DbDriver::Postgres ? 100 : 1)
    {
    }

    bool add(const QString& date, int length, DbError* error)
    {
        m_dates.push_back(date);
        m_lengths.push_back(length);
        if (m_dates.size() == m_chunk)
            return flush(error);
        return true;
    }

    bool flush(DbError* error)
    {
        if (m_dates.isEmpty())
            return true;
        const int n = static_cast<int>(m_dates.size());
        QSqlQuery* q = nullptr;
        if (n == m_chunk) {
            if (!m_full) {
                m_full = std::make_unique<QSqlQuery>(m_db.handle());
                if (!m_full->prepare(statement(n)))
                    return fail(*m_full, error);
            }
            q = m_full.get();
        } else {
            m_rest = std::make_unique<QSqlQuery>(m_db.handle());
            if (!m_rest->prepare(statement(n)))
                return fail(*m_rest, error);
            q = m_rest.get();
        }
        for (int i = 0; i < n; ++i) {
            q->addBindValue(m_id);
            q->addBindValue(m_dates.at(i));
            q->addBindValue(m_lengths.at(i));
        }
        if (!q->exec())
            return fail(*q, error);
        m_dates.clear();
        m_lengths.clear();
        return true;
    }

private:
    static QString statement(int rows)
    {
        QString sql = QStringLiteral("INSERT INTO s_Daypart_Length (Daypart_ID, %1, Length) VALUES ").arg(dateCol());
        sql.reserve(sql.size() + rows * 8);
        for (int i = 0; i < rows; ++i)
            sql += i ? QStringLiteral(",(?,?,?)") : QStringLiteral("(?,?,?)");
        return sql;
    }
    bool fail(const QSqlQuery& q, DbError* error)
    {
        if (error)
            *error = Database::describe(q.lastError(), m_db.handle());
        return false;
    }

    Database& m_db;
    qint64 m_id;
    QStringList m_dates;
    QList<int> m_lengths;
    const int m_chunk;
    std::unique_ptr<QSqlQuery> m_full, m_rest;
};

} // namespace

bool regenerateCapacity(Database& db, const CapacitySource& src, const QString& keepBefore, CapacityWrites* writes,
                        DbError* error)
{
    CapacityWrites w;
    const QVariant id = src.daypartId;

    // What is stored now, and which dates carry extensions.
    Recordset rs;
    if (!db.select(QStringLiteral("Select %1, Length From s_Daypart_Length Where Daypart_ID=?").arg(dateCol()), {id},
                   rs, error))
        return false;
    QHash<QString, int> stored;
    stored.reserve(rs.size());
    for (int i = 0; i < rs.size(); ++i)
        stored.insert(rs.text(i, 0), rs.integer(i, QStringLiteral("Length")));
    Recordset ext;
    if (!db.select(QStringLiteral("Select DISTINCT %1 From s_Daypart_Append Where Daypart_ID=?").arg(dateCol()), {id},
                   ext, error))
        return false;
    QSet<QString> extended;
    for (int i = 0; i < ext.size(); ++i)
        extended.insert(ext.text(i, 0));

    const auto kept = [&](const QString& date) { return !keepBefore.isEmpty() && date < keepBefore; };

    // Wanted rows from now on; past ones only where missing.
    QSet<QString> wanted;
    CapacityInserter inserter(db, src.daypartId);
    std::vector<QString> changed;
    for (const QDate& d : runningDates(src.start, src.end, src.mask)) {
        const QString date = d.toString(QStringLiteral("yyyyMMdd"));
        wanted.insert(date);
        const auto it = stored.constFind(date);
        if (it == stored.constEnd()) {
            if (!inserter.add(date, src.length, error))
                return false;
            ++w.inserted;
        } else if (!kept(date) && *it != src.length) {
            changed.push_back(date);
        }
    }
    if (!inserter.flush(error))
        return false;

    if (!changed.empty()) {
        QSqlQuery q(db.handle());
        if (!q.prepare(QStringLiteral("UPDATE s_Daypart_Length SET Length=? WHERE Daypart_ID=? AND %1=?").arg(dateCol()))) {
            if (error)
                *error = Database::describe(q.lastError(), db.handle());
            return false;
        }
        for (const QString& date : changed) {
            q.addBindValue(src.length);
            q.addBindValue(id);
            q.addBindValue(date);
            if (!q.exec()) {
                if (error)
                    *error = Database::describe(q.lastError(), db.handle());
                return false;
            }
            ++w.updated;
        }
    }

    // Dates no longer covered: gone, unless extensions still count there.
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        const QString& date = it.key();
        if (kept(date) || wanted.contains(date))
            continue;
        if (extended.contains(date)) {
            if (*it != 0) {
                if (!db.exec(QStringLiteral("UPDATE s_Daypart_Length SET Length=0 WHERE Daypart_ID=? AND %1=?")
                                 .arg(dateCol()),
                             {id, date}, error))
                    return false;
                ++w.updated;
            }
        } else {
            if (!db.exec(QStringLiteral("DELETE FROM s_Daypart_Length WHERE Daypart_ID=? AND %1=?").arg(dateCol()),
                         {id, date}, error))
                return false;
            ++w.deleted;
        }
    }

    if (!extended.isEmpty()) {
        // Totals that differ from their extensions, then dates without a row.
        const QString sum = QStringLiteral("(SELECT SUM(A.Length) FROM s_Daypart_Append A WHERE "
                                           "A.Daypart_ID=s_Daypart_Length.Daypart_ID AND A.%1=s_Daypart_Length.%1)")
                                .arg(dateCol());
        int n = 0;
        if (!db.exec(QStringLiteral("UPDATE s_Daypart_Length SET Length_Append=%1 WHERE Daypart_ID=? AND "
                                    "Length_Append<>%1")
                         .arg(sum),
                     {id}, error, &n))
            return false;
        w.updated += n;
        if (!db.exec(QStringLiteral("INSERT INTO s_Daypart_Length (Daypart_ID, %1, Length, Length_Append) "
                                    "SELECT A.Daypart_ID, A.%1, 0, SUM(A.Length) FROM s_Daypart_Append A "
                                    "WHERE A.Daypart_ID=? AND NOT EXISTS (SELECT * FROM s_Daypart_Length L "
                                    "WHERE L.Daypart_ID=A.Daypart_ID AND L.%1=A.%1) GROUP BY A.Daypart_ID, A.%1")
                         .arg(dateCol()),
                     {id}, error, &n))
            return false;
        w.inserted += n;
    }
    if (writes)
        *writes = w;
    return true;
}

} // namespace k7::media

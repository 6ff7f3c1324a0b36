#include "media/data/Capacity.h"

#include "media/data/Weekdays.h"
#include "platform/database/Dialect.h"

#include <QSqlError>
#include <QSqlQuery>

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
        : m_db(db), m_id(daypartId), m_chunk(db.dialect().rowsPerInsert(3, 300))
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

bool regenerateCapacity(Database& db, const CapacitySource& src, DbError* error)
{
    const QVariant id = src.daypartId;

    // Every row goes, past dates and extension-only dates included: what the
    // slot no longer covers keeps no capacity that approval could book.
    if (!db.exec(QStringLiteral("DELETE FROM s_Daypart_Length WHERE Daypart_ID=?"), {id}, error))
        return false;

    CapacityInserter inserter(db, src.daypartId);
    for (const QDate& d : runningDates(src.start, src.end, src.mask)) {
        if (!inserter.add(d.toString(QStringLiteral("yyyyMMdd")), src.length, error))
            return false;
    }
    if (!inserter.flush(error))
        return false;

    // The extensions of the dates that kept a row count again; the extension
    // records themselves stay, for a later period that covers their date.
    return db.exec(QStringLiteral("UPDATE s_Daypart_Length SET Length_Append=(SELECT SUM(A.Length) "
                                  "FROM s_Daypart_Append A WHERE A.Daypart_ID=s_Daypart_Length.Daypart_ID "
                                  "AND A.%1=s_Daypart_Length.%1) WHERE Daypart_ID=? AND EXISTS (SELECT * "
                                  "FROM s_Daypart_Append A WHERE A.Daypart_ID=s_Daypart_Length.Daypart_ID "
                                  "AND A.%1=s_Daypart_Length.%1)")
                       .arg(dateCol()),
                   {id}, error);
}

} // namespace k7::media

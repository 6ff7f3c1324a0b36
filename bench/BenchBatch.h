#pragma once
// The inserts a careful hand-written program sends: one prepared statement
// kept for the whole run, several rows to an execution on PostgreSQL (one
// round trip per batch, not per row) and one row on SQLite (no round trip to
// save there, and Qt's SQLite driver binds short statements fastest).
#include "BenchDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

namespace k7::bench {

class BatchInsert {
public:
    // `pgRows`: rows per execution on PostgreSQL.
    BatchInsert(Database& db, const QString& table, const QStringList& columns, int pgRows)
        : m_db(db),
          m_head(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(',')))),
          m_one(QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                QLatin1Char(')')),
          m_width(int(columns.size())),
          m_rows(db.driver() == DbDriver::Postgres ? std::max(1, pgRows) : 1)
    {
    }
    ~BatchInsert() { must(m_pending.isEmpty(), QStringLiteral("rows left unsent")); }

    void add(const QVariantList& row)
    {
        must(row.size() == m_width, QStringLiteral("row of %1 values for %2 columns").arg(row.size()).arg(m_width));
        m_pending += row;
        if (m_pending.size() == qsizetype(m_rows) * m_width)
            send(m_full);
    }

    // Sends what is left (a shorter statement of its own).
    void finish()
    {
        if (m_pending.isEmpty())
            return;
        std::unique_ptr<QSqlQuery> rest;
        send(rest);
    }

private:
    void send(std::unique_ptr<QSqlQuery>& q)
    {
        if (!q) {
            const int rows = int(m_pending.size() / m_width);
            q = std::make_unique<QSqlQuery>(m_db.handle());
            if (!q->prepare(m_head + QStringList(rows, m_one).join(QLatin1Char(','))))
                die(q->lastError().text());
        }
        for (const QVariant& v : m_pending)
            q->addBindValue(v);
        if (!q->exec())
            die(q->lastError().text());
        m_pending.clear();
    }

    Database& m_db;
    const QString m_head, m_one;
    const int m_width, m_rows;
    QVariantList m_pending;
    std::unique_ptr<QSqlQuery> m_full;
};

} // namespace k7::bench

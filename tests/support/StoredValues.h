#pragma once
#include "platform/database/Database.h"
#include "platform/database/Dialect.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace k7::test {

// Texts handed as a yyyymmdd day that name none. Every store that writes a
// date column refuses each of them, naming the field, before anything is
// written, on both engines.
inline const QStringList& notDates()
{
    static const QStringList texts{"abc", "20261301", "20260230", "00000000", "2026-02-30", "0000-00-00"};
    return texts;
}

// A column as an older version may have left it, wider than the schema
// declares, so that a row can hold what was stored then: PostgreSQL keeps
// to a column's type ("NUMERIC(12,4)"), SQLite holds any value as it is.
// PostgreSQL changes no column a view reads: the views over the table go
// first.
inline void widenColumnTo(Database& db, const QString& table, const QString& column, const QString& type)
{
    if (db.dialect().driver() != DbDriver::Postgres)
        return;
    Recordset views;
    ASSERT_TRUE(db.select("SELECT DISTINCT V.relname FROM pg_depend D INNER JOIN pg_rewrite R ON R.oid = D.objid "
                          "INNER JOIN pg_class V ON V.oid = R.ev_class INNER JOIN pg_class T ON T.oid = D.refobjid "
                          "WHERE T.relname = lower(?) AND V.oid <> T.oid",
                          {table}, views));
    for (int i = 0; i < views.size(); ++i)
        ASSERT_TRUE(db.exec(QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(views.text(i, 0))));
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, type)));
}

// A text column `width` characters wide.
inline void widenColumn(Database& db, const QString& table, const QString& column, int width)
{
    widenColumnTo(db, table, column, QStringLiteral("VARCHAR(%1)").arg(width));
}

// Each of `columns` of the rows `where` names, as the engine holds it: its
// text and, on SQLite, its storage class ("integer:100000000000000"), so a
// save can be held to write back exactly what was stored.
inline QStringList storedAsIs(Database& db, const QString& table, const QStringList& columns, const QString& where,
                              const QVariantList& params = {})
{
    const bool sqlite = db.dialect().driver() != DbDriver::Postgres;
    QStringList fields;
    for (const QString& c : columns)
        fields << (sqlite ? QStringLiteral("typeof(%1) || ':' || COALESCE(CAST(%1 AS TEXT), 'NULL')").arg(c)
                          : QStringLiteral("COALESCE(CAST(%1 AS TEXT), 'NULL')").arg(c));
    Recordset rs;
    EXPECT_TRUE(db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(fields.join(QStringLiteral(", ")), table, where),
                          params, rs));
    QStringList out;
    for (int r = 0; r < rs.size(); ++r)
        for (int f = 0; f < columns.size(); ++f)
            out << columns[f] + QLatin1Char('=') + rs.value(r, f).toString();
    return out;
}

// A table renamed while the object lives: a read that names it fails as
// the read of a damaged table does, a database error on a connection that
// stays open. The table takes its name back at the end.
class HiddenTable {
public:
    HiddenTable(Database& db, QString table) : m_db(db), m_table(std::move(table))
    {
        EXPECT_TRUE(m_db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_Hidden").arg(m_table))) << m_table.toStdString();
    }
    ~HiddenTable()
    {
        EXPECT_TRUE(m_db.exec(QStringLiteral("ALTER TABLE %1_Hidden RENAME TO %1").arg(m_table))) << m_table.toStdString();
    }
    HiddenTable(const HiddenTable&) = delete;
    HiddenTable& operator=(const HiddenTable&) = delete;

private:
    Database& m_db;
    QString m_table;
};

// Stores in `column` of the rows of `table` that `where` names each whole
// number the program cannot read: text naming no number (only SQLite keeps
// it in an INTEGER column) and a number beyond int (PostgreSQL in the
// column widened to BIGINT, as an older version may have left it); runs
// `check` after each.
inline void eachUnreadWhole(Database& db, const QString& table, const QString& column, const QString& where,
                            const std::function<void()>& check)
{
    widenColumnTo(db, table, column, QStringLiteral("BIGINT"));
    const bool postgres = db.dialect().driver() == DbDriver::Postgres;
    for (const auto& [value, sqliteOnly] : {std::pair{QVariant(QStringLiteral("abc")), true},
                                            std::pair{QVariant(qlonglong(3000000000LL)), false}}) {
        if (sqliteOnly && postgres)
            continue;
        SCOPED_TRACE((column + " = " + value.toString()).toStdString());
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, column, where), {value}));
        check();
    }
}

} // namespace k7::test

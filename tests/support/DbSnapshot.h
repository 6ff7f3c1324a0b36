#pragma once
// The whole database as rows of text, to prove that a save wrote one field
// of one row and nothing else: every table, every row, each value with its
// column and type, sorted per table.
#include "platform/database/Database.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace k7::test {

using DbSnapshot = std::map<QString, QStringList>;

inline QStringList snapshotTables(Database& db)
{
    const QString sql = db.driver() == DbDriver::Postgres
        ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                         "AND table_type = 'BASE TABLE' ORDER BY table_name")
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
    Recordset rs;
    EXPECT_TRUE(db.select(sql, {}, rs));
    QStringList out;
    for (int i = 0; i < rs.size(); ++i)
        out << rs.text(i, 0).toLower();
    return out;
}

inline DbSnapshot snapshotOf(Database& db, const QStringList& tables)
{
    DbSnapshot out;
    for (const QString& t : tables) {
        Recordset rs;
        EXPECT_TRUE(db.select(QStringLiteral("SELECT * FROM %1").arg(t), {}, rs)) << t.toStdString();
        QStringList rows;
        rows.reserve(rs.size());
        for (int r = 0; r < rs.size(); ++r) {
            QStringList fields;
            for (int f = 0; f < rs.fieldCount(); ++f) {
                const QVariant v = rs.value(r, f);
                fields << rs.fieldName(f).toLower() + u'=' + QString::fromLatin1(v.typeName()) + u':'
                        + (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            rows << fields.join(u'|');
        }
        rows.sort();
        out[t] = rows;
    }
    return out;
}

// A column that a save writes by its own rule besides what the user
// changed: who saved last and when, a parent's last-contact time. A null
// value takes any.
struct SnapshotStamp {
    const char* table;
    const char* column;
    const char* value = nullptr;
};

// What changed from `before` to `after` beyond one edited field: `column` of
// one row of `table` must have changed (unless `table` is empty: nothing
// was to be written), and besides it only the stamps and rows added to the
// activity log ("log"). Each line names a change that should not have
// happened; none when the save wrote only what it should.
inline QStringList unexpectedChanges(const DbSnapshot& before, const DbSnapshot& after, const QString& table,
                                     const QString& column, const std::vector<SnapshotStamp>& stamps)
{
    const auto allowed = [&](const QString& t, const QString& field) {
        const QString c = field.section(u'=', 0, 0);
        const QString v = field.section(u'=', 1).section(u':', 1);
        for (const SnapshotStamp& s : stamps)
            if (QString::fromLatin1(s.table).toLower() == t && QString::fromLatin1(s.column).toLower() == c
                && (!s.value || QString::fromUtf8(s.value) == v))
                return true;
        return false;
    };
    QStringList out;
    bool edited = false;
    for (const auto& [t, was] : before) {
        const auto found = after.find(t);
        const QStringList is = found == after.end() ? QStringList() : found->second;
        if (was == is)
            continue;
        QStringList gone, come;
        for (const QString& r : was)
            if (!is.contains(r))
                gone << r;
        for (const QString& r : is)
            if (!was.contains(r))
                come << r;
        if (t == QLatin1String("log") && gone.isEmpty())
            continue;
        if (gone.size() != come.size()) {
            out << t + QStringLiteral(": gone ") + gone.join(QStringLiteral("\n  ")) + QStringLiteral("\ncome ")
                    + come.join(QStringLiteral("\n  "));
            continue;
        }
        // Rows changed in place: paired in their order (the key leads each).
        for (qsizetype i = 0; i < gone.size(); ++i) {
            const QStringList a = gone[i].split(u'|'), b = come[i].split(u'|');
            QStringList changed;
            for (qsizetype f = 0; f < std::min(a.size(), b.size()); ++f) {
                if (a[f] == b[f])
                    continue;
                if (t == table.toLower() && b[f].section(u'=', 0, 0) == column.toLower() && !edited) {
                    edited = true;
                    continue;
                }
                if (!allowed(t, b[f]))
                    changed << a[f] + QStringLiteral(" -> ") + b[f];
            }
            if (!changed.isEmpty())
                out << t + QStringLiteral(" (") + a.value(0) + QStringLiteral("): ") + changed.join(QStringLiteral("; "));
        }
    }
    if (!edited && !table.isEmpty())
        out << QStringLiteral("%1.%2 was not written").arg(table, column);
    return out;
}

} // namespace k7::test

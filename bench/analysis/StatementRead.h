#pragma once
// A statement read to its last row through a forward-only cursor, summing
// one column, and the same statement with its values written into the text:
// the analyses' benchmarks compare the two.
#include "../BenchDb.h"
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"

#include <QElapsedTimer>

namespace k7::bench {

struct Read {
    qint64 rows = 0;
    double total = 0;  // sum of the checked column
    double ms = 0;
};

inline Read readAll(Database& db, const SqlFragment& q, const QString& column)
{
    QElapsedTimer t;
    t.start();
    Cursor c;
    DbError e;
    must(db.openCursor(c, q.text, q.params, &e), QStringLiteral("read"), e);
    const int f = c.indexOf(column);
    Read r;
    while (c.next()) {
        ++r.rows;
        r.total += c.value(f).toDouble();
    }
    if (!c.error().text.isEmpty())
        die(QStringLiteral("read: ") + c.error().text);
    r.ms = double(t.nsecsElapsed()) / 1e6;
    return r;
}

// The statement with each ? replaced by its value as a literal.
inline SqlFragment inlined(const SqlFragment& q)
{
    QString text;
    int p = 0;
    for (const QChar ch : q.text) {
        if (ch != QLatin1Char('?')) {
            text += ch;
            continue;
        }
        const QVariant v = q.params.value(p++);
        text += v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
                    ? v.toString()
                    : QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return SqlFragment(text);
}

} // namespace k7::bench

#pragma once
// A statement read to its last row through a forward-only cursor, summing
// one column, and the same statement with its values written into the text:
// the analyses' benchmarks compare the two.
#include "../BenchDb.h"
#include "../BenchSql.h"
#include "../BenchStats.h"
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"

#include <QElapsedTimer>
#include <QTextStream>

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

// `rounds` paired reads of the program's statement and of the raw one,
// the side that reads first alternating so that neither always finds the
// other's pages cached; the run stops when they differ. Writes the medians
// and the median of the paired ratios.
inline void compareReads(QTextStream& out, const QString& label, const char* name, Database& db,
                         const SqlFragment& program, const QString& column, int rounds)
{
    std::vector<double> programMs, rawMs, ratios;
    Read first;
    for (int r = 0; r < rounds; ++r) {
        Read a, b;
        alternate(
            r, [&] { a = readAll(db, program, column); }, [&] { b = readAll(db, inlined(program), column); });
        if (a.rows != b.rows || qAbs(a.total - b.total) > 0.01 || (r > 0 && a.rows != first.rows))
            die(QStringLiteral("%1: the reads differ").arg(QLatin1String(name)));
        first = a;
        programMs.push_back(a.ms);
        rawMs.push_back(b.ms);
        ratios.push_back(a.ms / b.ms);
    }
    out << QStringLiteral("%1 %2: %3 rows, total %4, program %5 ms, raw %6 ms, median of paired ratios %7")
               .arg(label, QLatin1String(name))
               .arg(first.rows)
               .arg(first.total, 0, 'f', 2)
               .arg(median(programMs), 0, 'f', 0)
               .arg(median(rawMs), 0, 'f', 0)
               .arg(median(ratios), 0, 'f', 2)
        << Qt::endl;
}

} // namespace k7::bench

// Cost per save of a key from the allocator (lock, max + 1, insert with the
// key bound) against the plain max + 1 insert it replaced, one transaction
// per save on both sides. SQLite always; PostgreSQL too when K7_BENCH_PG
// holds "host=... port=... user=..." of a server where databases may be made.
//
//   bench_keys [saves per side per round] [rounds]
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "platform/database/Database.h"
#include "platform/database/KeyAllocator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace k7;

using k7::bench::pgFromEnv;

using k7::bench::median;

namespace {

QTextStream out(stdout);

bool die(const QString& what, const DbError& e)
{
    out << "FAILED " << what << ": " << e.text << Qt::endl;
    return false;
}

// The old way: max + 1 inside the insert, a plain BEGIN.
bool savePlain(Database& db, int i, DbError* e)
{
    if (!db.exec("BEGIN", {}, e))
        return false;
    if (!db.exec("INSERT INTO bench_Plain (ID, Content) SELECT COALESCE(MAX(ID), 0) + 1, ? FROM bench_Plain",
                 {QStringLiteral("row %1").arg(i)}, e)) {
        db.exec("ROLLBACK");
        return false;
    }
    return db.exec("COMMIT", {}, e);
}

bool saveAllocated(Database& db, int i, DbError* e)
{
    Transaction tx(db, e);
    if (!tx.started())
        return false;
    const auto id = KeyAllocator(db).nextKey("bench_Alloc", "ID", e);
    return id && db.exec("INSERT INTO bench_Alloc (ID, Content) VALUES (?, ?)", {*id, QStringLiteral("row %1").arg(i)}, e)
        && tx.commit(e);
}

// Keys 1..n, each row's text its own: both sides must have written the same.
bool check(Database& db, const char* table, int n)
{
    Recordset rs;
    if (!db.select(QStringLiteral("SELECT ID, Content FROM %1 ORDER BY ID").arg(table), {}, rs) || rs.size() != n)
        return false;
    for (int r = 0; r < n; ++r)
        if (rs.value(r, 0).toLongLong() != r + 1 || rs.text(r, 1) != QStringLiteral("row %1").arg(r))
            return false;
    return true;
}

double timeSide(Database& db, bool allocated, int saves, bool* ok)
{
    const char* table = allocated ? "bench_Alloc" : "bench_Plain";
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < saves; ++i) {
        DbError e;
        if (!(allocated ? saveAllocated(db, i, &e) : savePlain(db, i, &e))) {
            *ok = die(table, e);
            return 0;
        }
    }
    const double us = double(t.nsecsElapsed()) / 1000.0 / saves;
    if (!check(db, table, saves)) {
        out << "FAILED: " << table << " does not hold keys 1.." << saves << Qt::endl;
        *ok = false;
    }
    return us;
}

bool run(const QString& label, Database& db, int saves, int rounds)
{
    for (const char* t : {"bench_Plain", "bench_Alloc"}) {
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t));
        DbError e;
        if (!db.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, Content VARCHAR(100))").arg(t),
                     {}, &e))
            return die(t, e);
    }
    std::vector<double> plain, alloc, ratio;
    bool ok = true;
    timeSide(db, false, saves / 4, &ok);  // warm-up
    timeSide(db, true, saves / 4, &ok);
    for (int r = 0; r < rounds && ok; ++r) {
        double p, a;
        if (r % 2 == 0) {
            p = timeSide(db, false, saves, &ok);
            a = timeSide(db, true, saves, &ok);
        } else {
            a = timeSide(db, true, saves, &ok);
            p = timeSide(db, false, saves, &ok);
        }
        plain.push_back(p);
        alloc.push_back(a);
        ratio.push_back(a / p);
    }
    if (!ok)
        return false;
    out << "| " << label << " | " << QString::number(median(plain), 'f', 1) << " | "
        << QString::number(median(alloc), 'f', 1) << " | " << QString::number(median(ratio), 'f', 2) << " ("
        << QString::number(*std::min_element(ratio.begin(), ratio.end()), 'f', 2) << "–"
        << QString::number(*std::max_element(ratio.begin(), ratio.end()), 'f', 2) << ") |" << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int saves = argc > 1 ? std::max(8, atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 11;
    out << saves << " saves per side per round, " << rounds << " rounds, order alternated" << Qt::endl;
    out << "| database | plain max + 1 µs/save | allocator µs/save | median ratio (range) |" << Qt::endl;
    out << "|---|---|---|---|" << Qt::endl;
    bool ok = true;
    QTemporaryDir dir;
    {
        ConnectionSettings s;
        s.database = dir.filePath("bench.db");
        s.createIfMissing = true;
        Database db;
        DbError e;
        if (!db.open(s, &e))
            return die("open", e) ? 0 : 1;
        ok = run("SQLite (WAL)", db, saves, rounds) && ok;
        // Without the flush at commit the statements' own cost shows.
        db.exec("PRAGMA synchronous=OFF");
        ok = run("SQLite (WAL), synchronous off", db, saves, rounds) && ok;
    }
    if (!qEnvironmentVariableIsEmpty("K7_BENCH_PG")) {
        Database admin;
        DbError e;
        if (!admin.open(pgFromEnv("postgres"), &e))
            return die("open PostgreSQL", e) ? 0 : 1;
        admin.exec("DROP DATABASE IF EXISTS k7_bench_keys WITH (FORCE)");
        admin.exec("CREATE DATABASE k7_bench_keys");
        {
            Database db;
            if (!db.open(pgFromEnv("k7_bench_keys"), &e))
                return die("open k7_bench_keys", e) ? 0 : 1;
            ok = run("PostgreSQL (loopback)", db, saves, rounds) && ok;
            db.exec("SET synchronous_commit TO OFF");
            ok = run("PostgreSQL (loopback), synchronous_commit off", db, saves, rounds) && ok;
        }
        admin.exec("DROP DATABASE IF EXISTS k7_bench_keys WITH (FORCE)");
    }
    return ok ? 0 : 1;
}

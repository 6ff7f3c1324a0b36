// Cost per save of a key from the allocator (lock, max + 1 and the last key
// given, the counter written, insert with the key bound) against a plain
// counter a careful hand-written program keeps (the counter row raised, the
// insert taking its value), one transaction per save on both sides. Neither
// gives a key twice, not even after its row is deleted. SQLite always; PostgreSQL too when K7_BENCH_PG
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

// By hand: the counter row raised (which locks it), the insert takes its value.
bool savePlain(Database& db, int i, DbError* e)
{
    if (!db.exec("BEGIN", {}, e))
        return false;
    if (!db.exec("UPDATE bench_Counter SET Last_Key = Last_Key + 1", {}, e)
        || !db.exec("INSERT INTO bench_Plain (ID, Content) SELECT Last_Key, ? FROM bench_Counter",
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

// Keys last + 1 .. last + n, each row's text its own: both sides must have
// written the same, and neither gave again a key of the rows deleted before.
bool check(Database& db, const char* table, int n, qint64* last)
{
    Recordset rs;
    if (!db.select(QStringLiteral("SELECT ID, Content FROM %1 ORDER BY ID").arg(table), {}, rs) || rs.size() != n)
        return false;
    for (int r = 0; r < n; ++r)
        if (rs.value(r, 0).toLongLong() != *last + r + 1 || rs.text(r, 1) != QStringLiteral("row %1").arg(r))
            return false;
    *last += n;
    return true;
}

// `last`: the last key each side gave, plain and allocated.
double timeSide(Database& db, bool allocated, int saves, bool* ok, qint64 (&last)[2])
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
    if (!check(db, table, saves, &last[allocated ? 1 : 0])) {
        out << "FAILED: " << table << " does not hold the next " << saves << " keys" << Qt::endl;
        *ok = false;
    }
    return us;
}

bool run(const QString& label, Database& db, int saves, int rounds)
{
    // The allocator's counters (as the schema makes them) and the plain side's.
    for (const char* sql : {"DROP TABLE IF EXISTS sys_Key_Counter", "DROP TABLE IF EXISTS bench_Counter",
                            "CREATE TABLE sys_Key_Counter (Table_Name VARCHAR(64) NOT NULL, Column_Name VARCHAR(64) NOT NULL, "
                            "Last_Key BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (Table_Name, Column_Name))",
                            "CREATE TABLE bench_Counter (Last_Key BIGINT NOT NULL)",
                            "INSERT INTO bench_Counter (Last_Key) VALUES (0)"}) {
        DbError e;
        if (!db.exec(QString::fromLatin1(sql), {}, &e))
            return die("counters", e);
    }
    for (const char* t : {"bench_Plain", "bench_Alloc"}) {
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t));
        DbError e;
        if (!db.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, Content VARCHAR(100))").arg(t),
                     {}, &e))
            return die(t, e);
    }
    std::vector<double> plain, alloc, ratio;
    bool ok = true;
    qint64 last[2] = {0, 0};
    timeSide(db, false, saves / 4, &ok, last);  // warm-up
    timeSide(db, true, saves / 4, &ok, last);
    for (int r = 0; r < rounds && ok; ++r) {
        double p, a;
        if (r % 2 == 0) {
            p = timeSide(db, false, saves, &ok, last);
            a = timeSide(db, true, saves, &ok, last);
        } else {
            a = timeSide(db, true, saves, &ok, last);
            p = timeSide(db, false, saves, &ok, last);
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
    out << "| database | plain counter µs/save | allocator µs/save | median ratio (range) |" << Qt::endl;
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

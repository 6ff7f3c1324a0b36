#pragma once
// The PostgreSQL server a benchmark uses: K7_BENCH_PG holds "host=… port=… user=… password=…".
#include "platform/database/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace k7::bench {

inline k7::ConnectionSettings pgFromEnv(const QString& dbname)
{
    ConnectionSettings s;
    s.driver = k7::DbDriver::Postgres;
    QString host = "127.0.0.1", port;
    for (const QString& part : qEnvironmentVariable("K7_BENCH_PG").split(' ', Qt::SkipEmptyParts)) {
        const QString k = part.section('=', 0, 0), v = part.section('=', 1);
        if (k == "host") host = v;
        else if (k == "port") port = v;
        else if (k == "user") s.user = v;
        else if (k == "password") s.password = v;
    }
    s.server = port.isEmpty() ? host : host + ":" + port;
    s.database = dbname;
    return s;
}

// The rounds asked for on the command line, else `fallback`; at least one.
inline int roundsArg(int argc, char** argv, int fallback)
{
    return argc > 1 ? std::max(1, atoi(argv[1])) : fallback;
}

// A new SQLite file in `dir`.
inline ConnectionSettings sqliteIn(const QTemporaryDir& dir)
{
    ConnectionSettings lite;
    lite.database = dir.filePath(QStringLiteral("bench.db"));
    lite.createIfMissing = true;
    return lite;
}

// The load average of the last 1, 5 and 15 minutes, printed beside each figure.
inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

// A benchmark cannot go on without its data: say why and stop.
[[noreturn]] inline void die(const QString& what)
{
    QTextStream(stderr) << what << Qt::endl;
    std::exit(1);
}

inline void must(bool ok, const QString& what, const DbError& e = {})
{
    if (!ok)
        die(what + QStringLiteral(": ") + e.text);
}

// A filled SQLite file opened again as the program opens it: the tables
// filled since the schema was made get their statistics there.
inline void reopenForStatistics(Database& db, const ConnectionSettings& cs)
{
    if (db.driver() != DbDriver::Sqlite)
        return;
    QElapsedTimer reopen;
    reopen.start();
    db.close();
    DbError e;
    must(db.open(cs, &e), QStringLiteral("reopen"), e);
    std::printf("closed and opened again in %.0f ms (statistics of the filled tables gathered)\n",
                reopen.nsecsElapsed() / 1e6);
}

// With K7_BENCH_PG set, runs `run` on a database of its own, created as
// `<prefix>_<pid>` and dropped afterwards (kept when K7_BENCH_KEEP is set,
// to look at its plans).
template <typename Run>
void onThrowawayPg(const QString& prefix, Run&& run)
{
    if (qEnvironmentVariableIsEmpty("K7_BENCH_PG"))
        return;
    const QString name = QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid());
    {
        Database admin;
        DbError e;
        must(admin.open(pgFromEnv(QStringLiteral("postgres")), &e), "PostgreSQL", e);
        must(admin.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name), {}, &e),
             "create", e);
    }
    run(pgFromEnv(name));
    if (!qEnvironmentVariableIsEmpty("K7_BENCH_KEEP"))
        return;
    Database admin;
    admin.open(pgFromEnv(QStringLiteral("postgres")));
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

// Runs `runOn(label, settings, rounds)` on a fresh SQLite database (unless
// K7_BENCH_PG_ONLY is set) and, with K7_BENCH_PG set, on a throw-away
// PostgreSQL database named after `pgPrefix`.
template <typename RunOn>
void onBothEngines(const QString& pgPrefix, int rounds, RunOn&& runOn)
{
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("K7_BENCH_PG_ONLY"))
        runOn(QStringLiteral("SQLite"), sqliteIn(dir), rounds);
    onThrowawayPg(pgPrefix, [&](const ConnectionSettings& pg) { runOn(QStringLiteral("PostgreSQL"), pg, rounds); });
}

} // namespace k7::bench

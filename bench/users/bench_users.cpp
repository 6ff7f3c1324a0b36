// Opens and saves a user whose client grid holds 20 000 clients, 10 000 of
// them newly ticked, against inserting the same 10 000 grants with one
// prepared statement in one transaction (batches of rows on PostgreSQL). SQLite always; PostgreSQL too when
// K7_BENCH_PG holds "host=... port=... user=..." of a server where databases
// may be created. Rounds alternate which side runs first; each side's rows
// are checked after it ran and any difference stops the run (exit 1).
#include "../BenchBatch.h"
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "admin/data/UserStore.h"
#include "core/CreateDatabase.h"
#include "platform/database/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace k7;
using namespace k7::admin;

using k7::bench::pgFromEnv;

using k7::bench::median;

namespace {

constexpr int kClients = 20000;
constexpr int kTicked = 10000;
constexpr int kRounds = 9;

// Inside one transaction, creates a group, two companies and user 'bench', then kClients clients
// with odd IDs in C1 and even IDs in C2; the first failure stops the inserts, and the transaction
// is then not committed.
bool fill(Database& db)
{
    Transaction tx(db);
    bool ok = db.exec("INSERT INTO sys_Group (Group_ID, Group_Name) VALUES ('B', 'bench')")
        && db.exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '一公司'), ('C2', '二公司')")
        && db.exec("INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Company_ID, PW_Status) "
                   "VALUES ('bench', '测试', 'x', 'B', 'C1', 1)");
    QSqlQuery q(db.handle());
    ok = ok && q.prepare("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) VALUES (?, ?, ?, 'x')");
    for (int i = 1; ok && i <= kClients; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("客户%1").arg(i));
        q.addBindValue(i % 2 ? "C1" : "C2");
        ok = q.exec();
    }
    return ok && tx.commit();
}

// Returns how many grants user 'bench' has and writes the sum of their client IDs to *sum; the
// select's result is not checked.
int grants(Database& db, qint64* sum)
{
    Recordset rs;
    db.select("SELECT COUNT(*), SUM(Client_ID) FROM Security_Client WHERE User_ID='bench'", {}, rs);
    *sum = rs.value(0, 1).toLongLong();
    return rs.value(0, 0).toInt();
}

// The keys ticked: every other client.
bool tickedKey(int id) { return id % 2 == 0; }

void run(const QString& label, const ConnectionSettings& cs)
{
    // Creates a fresh database at cs before filling it; on failure the run stops with the returned
    // error.
    const core::NewDatabase made = core::CreateDatabase(cs, false, QStringLiteral("bench-pw"));
    if (!made.ok)
        bench::die(label + QStringLiteral(": ") + made.error);
    Database db;
    if (!db.open(cs) || !fill(db))
        bench::die(label + QStringLiteral(": cannot fill"));
    qint64 expectedSum = 0;
    for (int i = 1; i <= kClients; ++i)
        if (tickedKey(i))
            expectedSum += i;

    UserStore store(db, {.userId = "admin", .userName = "管理员", .today = "20261214"});
    std::vector<double> opens, saves, plains, ratios;
    // Checks the count and the ID sum of the grants, then deletes them so the next side starts
    // empty; the callers take their time before calling it.
    auto check = [&](const char* side) {
        qint64 sum = 0;
        const int n = grants(db, &sum);
        if (n != kTicked || sum != expectedSum)
            bench::die(QStringLiteral("%1 %2: %3 rows, sum %4").arg(label, QLatin1String(side)).arg(n).arg(sum));
        db.exec("DELETE FROM Security_Client WHERE User_ID='bench'");
    };
    auto viaStore = [&] {
        QElapsedTimer t;
        t.start();
        UserAccount a;
        // The open time covers loading the account and all scope lists.
        ScopeLists lists = MakeScopeLists();
        store.load("bench", a);
        store.loadScopes("bench", lists);
        opens.push_back(t.nsecsElapsed() / 1e6);
        // Only the first list's rows are ticked, each by the client ID held in its cell 0.
        for (ScopeRow& r : lists[0].rows)
            r.ticked = tickedKey(r.cells[0].toInt());
        t.restart();
        DbError e;
        // The save is timed on its own, after the open time has been recorded.
        if (!store.save({false, a, QString(), false}, lists, nullptr, nullptr, &e))
            bench::die(label + QStringLiteral(": ") + e.text);
        const double ms = t.nsecsElapsed() / 1e6;
        check("store");
        return ms;
    };
    auto plain = [&] {
        QElapsedTimer t;
        t.start();
        // Writes the same even IDs through BatchInsert in one transaction, so the check expects
        // the same count and sum as the store's save.
        Transaction tx(db);
        // 50 rows to an execution on PostgreSQL, as the store sends.
        bench::BatchInsert insert(db, QStringLiteral("Security_Client"),
                                  {QStringLiteral("User_ID"), QStringLiteral("Client_ID")}, 50);
        for (int i = 1; i <= kClients; ++i)
            if (tickedKey(i))
                insert.add({QStringLiteral("bench"), i});
        insert.finish();
        tx.commit();
        const double ms = t.nsecsElapsed() / 1e6;
        check("prepared");
        return ms;
    };
    // One untimed warm-up of each side; only opens collects values outside the loop, so it alone
    // is cleared.
    viaStore();  // warm both sides once
    plain();
    opens.clear();
    for (int round = 0; round < kRounds; ++round) {
        double s = 0, p = 0;
        // Odd rounds run the prepared insert first and even rounds run the store first.
        if (round % 2) {
            p = plain();
            s = viaStore();
        } else {
            s = viaStore();
            p = plain();
        }
        saves.push_back(s);
        plains.push_back(p);
        // The ratio is save time over insert time; above 1 means the store's save was slower.
        ratios.push_back(s / p);
    }
    QTextStream(stdout) << label << ": open (account + nine grids) " << QString::number(median(opens), 'f', 1)
                        << " ms; save " << QString::number(median(saves), 'f', 1) << " ms; one prepared insert "
                        << QString::number(median(plains), 'f', 1) << " ms; median paired ratio "
                        << QString::number(median(ratios), 'f', 2) << " over " << kRounds << " rounds"
                        << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The temporary directory holds the SQLite file and is removed when dir goes out of scope.
    QTemporaryDir dir;
    ConnectionSettings sqlite;
    sqlite.database = dir.filePath("bench.db");
    sqlite.createIfMissing = true;
    run("SQLite", sqlite);

    // PostgreSQL runs only when the variable is set; the bench database is dropped and recreated
    // before the run and dropped again afterwards.
    if (!qEnvironmentVariableIsEmpty("K7_BENCH_PG")) {
        Database admin;
        if (admin.open(pgFromEnv("postgres"))) {
            admin.exec("DROP DATABASE IF EXISTS k7_bench_users WITH (FORCE)");
            admin.exec("CREATE DATABASE k7_bench_users");
            run("PostgreSQL", pgFromEnv("k7_bench_users"));
            admin.exec("DROP DATABASE IF EXISTS k7_bench_users WITH (FORCE)");
        }
    }
    return 0;
}

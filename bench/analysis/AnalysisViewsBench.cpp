// The follow-up analysis over 1 000 000 clients with 5 000 000 contact
// records and the client account view over 1 000 000 receivable lines: the
// program's statement (bound values, as the window streams it) read to its
// last row through a forward-only cursor, against the raw statement with its
// values written into the text. Both reads must give the same rows and
// totals, else the run stops (exit 1); the side that reads first alternates. SQLite, and PostgreSQL when
// K7_BENCH_PG holds "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_analysis [rounds] [clients]
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "StatementRead.h"
#include "analysis/data/Classification.h"
#include "analysis/data/ClientAccount.h"
#include "analysis/data/FollowUp.h"
#include "platform/database/Migrations.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>

using namespace k7;
using bench::die;
using bench::inlined;
using bench::median;
using bench::must;

namespace {

int gClients = 1000000;

void fill(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const auto series = [pg](qint64 count) { return bench::numberRows(pg, count); };
    const QString day = pg ? QStringLiteral("TIMESTAMP '2026-01-01 10:30:00' + (i % 365) * INTERVAL '1 day'")
                           : QStringLiteral("datetime('2026-01-01 10:30:00', '+' || (i % 365) || ' days')");
    run(QStringLiteral("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', 'HQ'), ('SH', 'SH')"));
    run(QStringLiteral("INSERT INTO sys_User (User_ID, User_Name) SELECT 'u' || i, 'user ' || i FROM ") + series(50));
    run(QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User, Create_Date, Province, "
                       "City, Client_Source) SELECT i, 'client ' || ((i % 1000) * 7919 + i / 1000), CASE WHEN i % 3 = 0 "
                       "THEN 'SH' ELSE 'HQ' END, 'u' || (i % 50 + 1), '20260101', 11, 1101, 'web' FROM ") +
        series(gClients));
    run(QStringLiteral("INSERT INTO crm_Visit (ID, Client_ID, Linkman, User_ID, Remark, Visit_Date) "
                       "SELECT i, (i % %1) + 1, 0, 'u' || (i % 50 + 1), 'visit', %2 FROM ")
            .arg(gClients)
            .arg(day) +
        series(qint64(gClients) * 5));
    run(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID) SELECT 'O' || i, i FROM ") + series(gClients / 10));
    run(QStringLiteral("INSERT INTO ad_Order_Payment (ID, Order_ID, Cost) SELECT i, 'O' || ((i % %1) + 1), 1000 FROM ")
            .arg(gClients / 10) +
        series(gClients));
    run(QStringLiteral("INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Cost, Cost_Balance) "
                       "SELECT i, (i % %1) + 1, 600, 400 FROM ")
            .arg(gClients / 10) +
        series(gClients / 5));
    run(QStringLiteral("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) SELECT i, i, 400 FROM ") +
        series(gClients / 5));
    run(QStringLiteral("ANALYZE"));
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), label, e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    const bool pg = cs.driver == DbDriver::Postgres;
    QElapsedTimer t;
    t.start();
    fill(session.db(), pg);
    QTextStream out(stdout);
    out << label << ": " << gClients << " clients filled in " << t.elapsed() / 1000 << " s" << Qt::endl;

    UserContext user;
    user.userId = QStringLiteral("u1");
    user.allClients = true;
    analysis::FollowUpConditions june;
    june.from = QDate(2026, 6, 1);
    june.to = QDate(2026, 6, 30);
    const struct {
        const char* name;
        SqlFragment program;
        QString column;
    } cases[] = {
        {"follow-up, June", analysis::followUpQuery(analysis::clientFollowUp(), user, june), QStringLiteral("Num")},
        {"client accounts", analysis::clientAccountQuery(user), QStringLiteral("Cost4")},
        // Every client counted by the default scheme's groups (registration month and source).
        {"classification, every client",
         analysis::ClassificationReport(
             analysis::ClassifyKind::Client, {},
             analysis::FieldList(analysis::Classification(analysis::ClassifyKind::Client).catalogue))
             .statement(),
         QStringLiteral("Num")},
    };
    for (const auto& c : cases)
        bench::compareReads(out, label, c.name, session.db(), c.program, c.column, rounds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 3);
    if (argc > 2)
        gClients = std::max(100, atoi(argv[2]));
    bench::onBothEngines(QStringLiteral("k7_bench_analysis"), rounds, runOn);
    return 0;
}

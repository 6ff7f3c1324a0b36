// The payables list over 1 000 000 payable lines: the window's first screen
// (its first batch read and painted) for a user who sees a fiftieth of the
// vendors and for one who sees them all. SQLite, and PostgreSQL when
// K7_BENCH_PG holds "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_payables [rounds] [lines]
#include "../BenchDb.h"
#include "../BenchSql.h"
#include "../BenchStats.h"
#include "../ListFirstScreen.h"
#include "core/Startup.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "finance/PayablesWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace k7;
using namespace k7::bench;

namespace {

// The number of payable lines filled; main raises it from the second argument, never below 1000.
int g_lines = 1000000;

void fill(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const auto series = [pg](qint64 count) { return numberRows(pg, count); };
    // Ten lines per purchase.
    const int purchases = g_lines / 10;
    // With 1 000 000 lines this gives 1000 vendors; at the floor it gives 50. Vendor i is created
    // by u(i % 50 + 1), so u1 holds a fiftieth: vendors 50, 100, and so on.
    const int vendors = std::max(50, g_lines / 1000);
    run(QStringLiteral("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Company_ID, Create_User) "
                       "SELECT i, 'vendor ' || i, 'HQ', 'u' || (i % 50 + 1) FROM ") +
        series(vendors));
    // Purchase i goes to vendor i % vendors + 1, which spreads purchases evenly.
    run(QStringLiteral("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date) "
                       "SELECT 'P' || (1000000 + i), 'O' || i, i % %1 + 1, '202601', '20260105', '20260131' FROM ")
            .arg(vendors) +
        series(purchases));
    // Line i belongs to purchase P(1000000 + (i - 1) / 10 + 1). Every seventh line is unaudited.
    run(QStringLiteral("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                       "SELECT i, 'P' || (1000000 + (i - 1) / 10 + 1), '全款', '20260201', 1000, "
                       "CASE WHEN i % 7 = 0 THEN 0 ELSE 1 END FROM ") +
        series(g_lines));
    // A fifth of the lines are paid off by vouchers.
    run(QStringLiteral("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) SELECT i, i * 5, 1000 FROM ") +
        series(g_lines / 5));
    // Statistics are refreshed after the bulk inserts so the timed plans use them.
    run(QStringLiteral("ANALYZE"));
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), QStringLiteral("open"), e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    session.strUserID = QStringLiteral("u1");
    session.strGroupID = QStringLiteral("G");
    session.strRights = QStringLiteral("1111");
    session.intDisplayMode = 1;  // the window opens empty; every read below is timed
    // The window built below reads this installed session, so the user, rights and display mode
    // must be set first. It is uninstalled before session goes out of scope.
    Session::install(&session);
    QElapsedTimer fillTime;
    fillTime.start();
    fill(session.db(), cs.driver == DbDriver::Postgres);
    std::printf("\n%s: %d payable lines filled in %.0f s; load average %s\n", qPrintable(label), g_lines,
                fillTime.elapsed() / 1000.0, qPrintable(loadAverage()));
    std::printf("\n| engine | scope | first screen, median ms | rows shown |\n|---|---|---|---|\n");
    // blnAllVendors is set before each window is built, and each scope gets a fresh window.
    for (const bool all : {false, true}) {
        session.blnAllVendors = all;
        receivables::PayablesWindow w;
        w.resize(1400, 800);
        w.show();
        // Lets the show and first layout finish before the first timed round.
        QApplication::processEvents();
        std::vector<double> ms;
        for (int r = 0; r < rounds; ++r)
            ms.push_back(firstScreen(w));
        // The rows shown are those left by the last round.
        std::printf("| %s | %s | %.1f | %d |\n", qPrintable(label), all ? "all vendors" : "own vendors", median(ms),
                    w.grid()->rowCount());
        std::fflush(stdout);
    }
    std::printf("\nload average after the run: %s\n", qPrintable(loadAverage()));
    Session::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built to take effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = roundsArg(argc, argv, 5);
    if (argc > 2)
        g_lines = std::max(1000, atoi(argv[2]));
    // The startup paths point into a temporary directory, which is removed when main returns.
    QTemporaryDir dir;
    core::InitStartupPaths(dir.path(), dir.path());
    onBothEngines(QStringLiteral("k7_bench_payables"), rounds, runOn);
    return 0;
}

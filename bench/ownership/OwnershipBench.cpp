// The ownership windows over many active clients: the first screen of the
// protection audit, the owner assignment and the conflict query, and the
// audit of many marked clients against the same updates and log rows as
// prepared statements in one transaction.
#include "../BenchDb.h"
#include "../ListFirstScreen.h"
#include "../BenchStats.h"
#include "core/Startup.h"
#include "dialogs/ListFeed.h"
#include "ownership/OwnershipWindows.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace k7;
using namespace k7::bench;

namespace {

// Number of crm_Client rows to fill. main may raise it from argv[2] but never below kMarked, so
// the stride g_clients / kMarked used for the marked clients is at least 1.
int g_clients = 1000000;
// How many clients the audit command and its baseline each update per round.
constexpr int kMarked = 10000;

// Fills everything in one transaction: 5 companies, 5 departments all under C0, 200 users spread
// over the departments by i % 5, then the clients in batches of 50 000 rows per insertRows call.
void fill(Database& db)
{
    DbError e;
    Transaction tx(db, &e);
    must(tx.started(), QStringLiteral("begin"), e);
    std::vector<QVariantList> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({QStringLiteral("C%1").arg(i), QStringLiteral("公司%1").arg(i)});
    must(db.insertRows(QStringLiteral("m_Company"), {QStringLiteral("Company_ID"), QStringLiteral("Company_Name")}, rows, &e),
         QStringLiteral("companies"), e);
    rows.clear();
    for (int i = 0; i < 5; ++i)
        rows.push_back({QStringLiteral("D%1").arg(i), QStringLiteral("部门%1").arg(i), QStringLiteral("C0")});
    must(db.insertRows(QStringLiteral("m_Dept"), {QStringLiteral("Dept_ID"), QStringLiteral("Dept_Name"), QStringLiteral("Company_ID")},
                       rows, &e),
         QStringLiteral("departments"), e);
    rows.clear();
    for (int i = 0; i < 200; ++i)
        rows.push_back({QStringLiteral("u%1").arg(i), QStringLiteral("用户%1").arg(i), QStringLiteral("D%1").arg(i % 5)});
    must(db.insertRows(QStringLiteral("sys_User"), {QStringLiteral("User_ID"), QStringLiteral("User_Name"), QStringLiteral("Dept_ID")},
                       rows, &e),
         QStringLiteral("users"), e);
    // Client_Level values, one picked per client by next() % 4.
    const QStringList levels{QStringLiteral("A级"), QStringLiteral("B级"), QStringLiteral("C级"), QStringLiteral("D级")};
    quint32 seed = 12345;
    // A linear congruential generator on quint32 that wraps modulo 2^32. The fixed seed gives
    // every run and both engines the same names, levels and creators.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const QStringList columns{QStringLiteral("Client_ID"), QStringLiteral("Client_Name"), QStringLiteral("Company_ID"),
                              QStringLiteral("Client_Level"), QStringLiteral("Create_User"), QStringLiteral("Create_Date"),
                              QStringLiteral("Checked_Flag"), QStringLiteral("Is_Active")};
    // Batches start at 1, 50001, 100001 and so on. With g_clients = 120000 the last batch stops at
    // i <= g_clients after 20 000 rows.
    for (int at = 1; at <= g_clients; at += 50000) {
        rows.clear();
        // Client_ID is i, starting at 1, so the marked ids below exist. The company is C(i % 5).
        // Every tenth client has no Create_User. Checked_Flag alternates as i % 2. A braced list
        // is evaluated left to right, so the next() calls for name, level and creator always
        // happen in that order.
        for (int i = at; i < at + 50000 && i <= g_clients; ++i)
            rows.push_back({i, QStringLiteral("客户%1").arg(next() % 10000000, 7, 10, QLatin1Char('0')),
                            QStringLiteral("C%1").arg(i % 5), levels[int(next() % 4)],
                            i % 10 == 0 ? QString() : QStringLiteral("u%1").arg(next() % 200), QStringLiteral("20260101"),
                            i % 2, 1});
        must(db.insertRows(QStringLiteral("crm_Client"), columns, rows, &e), QStringLiteral("clients"), e);
    }
    must(tx.commit(&e), QStringLiteral("commit"), e);
    // On PostgreSQL, ANALYZE refreshes the planner statistics for the tables just filled, before
    // any timed read.
    if (db.driver() == DbDriver::Postgres)
        must(db.exec(QStringLiteral("ANALYZE"), {}, &e), QStringLiteral("analyze"), e);
}

// Runs once per engine with its connection settings. It fills a fresh schema, times the first
// screen of the three windows, then compares the store's audit command with hand-written
// statements.
void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), QStringLiteral("open"), e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    session.strUserID = QStringLiteral("u1");
    session.strGroupID = QStringLiteral("G");
    session.strToday = QStringLiteral("20261215");
    session.strRights = QStringLiteral("1111");
    session.blnAllClients = true;
    session.intDisplayMode = 1;  // the windows open empty; every read below is timed
    // Installed for the windows and the store to read. It is uninstalled at the end, before this
    // local Session is destroyed.
    Session::install(&session);
    Database& db = session.db();
    QElapsedTimer fillTime;
    fillTime.start();
    fill(db);
    std::printf("\n%s: %d active clients, filled in %.0f s; load average %s\n", qPrintable(label), g_clients,
                fillTime.elapsed() / 1000.0, qPrintable(loadAverage()));

    std::printf("\n| engine | window | first screen, median ms | rows shown |\n|---|---|---|---|\n");
    // Lays out the window with one processEvents pass before timing starts. It then takes one
    // firstScreen time per round and prints their median and the grid's final row count.
    const auto screens = [&](const char* name, ownership::OwnershipList& w) {
        w.resize(1400, 800);
        w.show();
        QApplication::processEvents();
        std::vector<double> ms;
        for (int r = 0; r < rounds; ++r)
            ms.push_back(firstScreen(w));
        std::printf("| %s | %s | %.1f | %d |\n", qPrintable(label), name, median(ms), w.grid()->rowCount());
        std::fflush(stdout);
    };
    {
        // The three windows live only in this block, so they are destroyed before the audit timing
        // starts.
        ownership::ProtectionAudit audit;
        screens("客保审核", audit);
        ownership::OwnerAssignment owners;
        screens("所属人员分配", owners);
        ownership::ConflictQuery conflict;
        screens("客户冲突查询", conflict);
    }

    // Every 100th client marked.
    QList<qint64> marked;
    // With the default counts the stride is 100, giving ids 1, 101, 201 … 999901.
    for (int i = 0; i < kMarked; ++i)
        marked << qint64(i) * (g_clients / kMarked) + 1;
    // Built once, outside the loop, so its construction is not timed.
    const ownership::OwnershipStore store(db, UserContext::fromSession(session), ownership::OwnershipView::Audit);
    // The log statement is built once. The Key column goes through Dialect::quote and Action_Time
    // uses the dialect's now() text. The other five values are bound per row.
    const QString logSql = QStringLiteral("INSERT INTO Log (Program_ID, %1, Action_Time, User_ID, Action_Name, Description) "
                                          "VALUES (?, ?, %2, ?, ?, ?)")
                               .arg(Dialect::quote(QStringLiteral("Key")), db.dialect().now());
    std::vector<double> command, baseline, ratios;
    for (int r = 0; r < rounds; ++r) {
        // Flips every round, so consecutive rounds write different values to the marked rows.
        const bool checked = r % 2 == 0;
        QElapsedTimer t;
        t.start();
        // One call covers all kMarked clients.
        must(store.setChecked(marked, checked).ok(), QStringLiteral("audit"));
        // nsecsElapsed / 1e6 gives milliseconds with sub-millisecond precision.
        const double c = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        {
            // The baseline runs one UPDATE and one log INSERT per marked client inside a single
            // transaction. That is 20 000 statements at the default count.
            Transaction tx(db, &e);
            must(tx.started(), QStringLiteral("begin"), e);
            for (qint64 k : marked) {
                must(db.exec(QStringLiteral("UPDATE crm_Client SET Checked_Flag = ? WHERE Client_ID = ?"), {checked ? 0 : 1, k}, &e),
                     QStringLiteral("update"), e);
                must(db.exec(logSql, {QStringLiteral("ClientProctect"), QString::number(k), session.strUserID,
                                      QStringLiteral("编辑"), QStringLiteral("设定已审核[客户]")},
                             &e),
                     QStringLiteral("log"), e);
            }
            must(tx.commit(&e), QStringLiteral("commit"), e);
        }
        const double b = double(t.nsecsElapsed()) / 1e6;
        command.push_back(c);
        baseline.push_back(b);
        // The command and baseline times are paired within the same round, so load that drifts
        // between rounds affects both sides of each ratio.
        ratios.push_back(c / b);
    }
    std::printf("\n| engine | marked clients | audit command, median ms | prepared updates + log rows in one transaction, median ms | "
                "command / baseline, median of paired ratios |\n|---|---|---|---|---|\n");
    std::printf("| %s | %d | %.0f | %.0f | %.2f |\n", qPrintable(label), kMarked, median(command), median(baseline),
                median(ratios));
    std::printf("\nload average after the run: %s\n", qPrintable(loadAverage()));
    std::fflush(stdout);
    // Must precede the return, because the installed Session is a local of this function.
    Session::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, so the widgets render offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = roundsArg(argc, argv, 5);
    if (argc > 2)
        g_clients = std::max(kMarked, atoi(argv[2]));
    QTemporaryDir dir;
    // Startup paths point into a temporary directory that is removed when dir leaves scope at the
    // end of main.
    core::InitStartupPaths(dir.path(), dir.path());
    onBothEngines(QStringLiteral("k7_bench_ownership"), rounds, runOn);
    return 0;
}

// The finance document lists over many documents: the first screen of the
// adjustment, bad-debt and invoice application lists, for a user who sees
// every client and for one in a client scope.
#include "../BenchDb.h"
#include "../ListFirstScreen.h"
#include "../BenchStats.h"
#include "core/Startup.h"
#include "dialogs/ListFeed.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "finance/FinanceListFrame.h"
#include "finance/InvoiceDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace k7;
using namespace k7::bench;

namespace {

// Document count per table; a second argument on the command line replaces it, with a floor of 1
// 000.
int g_documents = 200000;
// Every 50th client (100 of the 5 000) is created by u1 and the rest by u2, so the two scopes
// below list different amounts.
constexpr int kClients = 5000;

// All inserts share one transaction, and the documents go in batches of 5 000 rows. ANALYZE runs
// after the commit so the planner's statistics cover the filled tables; its result is not checked.
void fill(Database& db)
{
    DbError e;
    Transaction tx(db, &e);
    must(tx.started(), QStringLiteral("begin"), e);
    // The one row buffer serves the clients and then each document table; the lambda clears it
    // before every table.
    std::vector<QVariantList> rows;
    for (int c = 1; c <= kClients; ++c)
        rows.push_back({c, QStringLiteral("客户%1").arg(c), c % 50 == 0 ? QStringLiteral("u1") : QStringLiteral("u2")});
    must(db.insertRows(QStringLiteral("crm_Client"), {QStringLiteral("Client_ID"), QStringLiteral("Client_Name"),
                                                       QStringLiteral("Create_User")},
                       rows, &e),
         QStringLiteral("clients"), e);
    // The callback builds a table's row from the running index i and the document number derived
    // for it.
    const auto documents = [&](const QString& table, const QStringList& columns,
                               const std::function<QVariantList(int, qint64)>& row) {
        rows.clear();
        for (int i = 0; i < g_documents; ++i) {
            // Twelve months back from December 2026, up to 9 999 a month.
            const int back = i / 9999;
            // The year is 2026 - back / 12 and the month is 12 - back % 12. For example, back 0
            // gives 2026-12, back 1 gives 2026-11 and back 12 gives 2025-12.
            const int year = 2026 - (back + 12 - 12) / 12, month = 12 - back % 12;
            // The number is yyyymm followed by a four-digit serial from 0001 to 9999, so keys stay
            // distinct across months. For example, i = 0 gives 2026120001, i = 9998 gives
            // 2026129999 and i = 9999 gives 2026110001.
            const qint64 number = qint64(year * 100 + month) * 10000 + i % 9999 + 1;
            rows.push_back(row(i, number));
            if (rows.size() == 5000) {
                must(db.insertRows(table, columns, rows, &e), table, e);
                rows.clear();
            }
        }
        // This flushes the last partial batch; with a count that is a multiple of 5 000 the batch
        // is empty.
        must(db.insertRows(table, columns, rows, &e), table, e);
    };
    documents(QStringLiteral("fa_Client_Alter"),
              {QStringLiteral("Alter_ID"), QStringLiteral("Client_ID"), QStringLiteral("Alter_Date"), QStringLiteral("Cost"),
               QStringLiteral("Alter_Kind"), QStringLiteral("Create_User"), QStringLiteral("Create_Date")},
              [](int i, qint64 n) {
                  // Client_ID cycles from 1 to 5 000, so each client gets g_documents / 5 000
                  // documents per table (40 at the default).
                  return QVariantList{n, i % kClients + 1, QStringLiteral("20261201"), QStringLiteral("-100.00"),
                                      QStringLiteral("折让"), QStringLiteral("u1"), QStringLiteral("20261201")};
              });
    documents(QStringLiteral("fa_Client_Bad"),
              {QStringLiteral("Bad_ID"), QStringLiteral("Client_ID"), QStringLiteral("Bad_Date"), QStringLiteral("Cost"),
               QStringLiteral("Bad_Kind"), QStringLiteral("Create_User"), QStringLiteral("Create_Date")},
              [](int i, qint64 n) {
                  return QVariantList{n, i % kClients + 1, QStringLiteral("20261201"), QStringLiteral("100.00"),
                                      QStringLiteral("无法收回"), QStringLiteral("u1"), QStringLiteral("20261201")};
              });
    documents(QStringLiteral("fa_Client_Invoice"),
              {QStringLiteral("Invoice_ID"), QStringLiteral("Client_ID"), QStringLiteral("Cost"), QStringLiteral("Invoice_Type"),
               QStringLiteral("Status"), QStringLiteral("Summary"), QStringLiteral("Create_User"), QStringLiteral("Create_Date")},
              [](int i, qint64 n) {
                  // Status alternates 0 and 1 from one invoice to the next.
                  return QVariantList{n, i % kClients + 1, QStringLiteral("100.00"), QStringLiteral("增值税专用发票"), i % 2,
                                      QStringLiteral("广告费"), QStringLiteral("u1"), QStringLiteral("20261201")};
              });
    must(tx.commit(&e), QStringLiteral("commit"), e);
    db.exec(QStringLiteral("ANALYZE"));
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), QStringLiteral("open"), e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    // The user is u1, which owns the clients whose ID is a multiple of 50.
    session.strUserID = QStringLiteral("u1");
    session.strGroupID = QStringLiteral("G");
    session.strToday = QStringLiteral("20261215");
    session.strRights = QStringLiteral("1111");
    session.intDisplayMode = 1;  // the windows open empty; every read below is timed
    Session::install(&session);
    QElapsedTimer fillTime;
    fillTime.start();
    fill(session.db());
    std::printf("\n%s: %d documents of each kind over %d clients, filled in %.0f s; load average %s\n", qPrintable(label),
                g_documents, kClients, fillTime.elapsed() / 1000.0, qPrintable(loadAverage()));
    std::printf("\n| engine | list | scope | first screen, median ms | rows shown |\n|---|---|---|---|---|\n");
    // The scope flag is set before the three windows of this pass are constructed, and each pass
    // builds fresh windows.
    for (const bool all : {true, false}) {
        session.blnAllClients = all;
        // Each window is shown and its pending events are processed before timing. The rows-shown
        // column is read from the grid after the last round.
        const auto screens = [&](const char* name, dialogs::ListWindow& w) {
            w.resize(1400, 800);
            w.show();
            QApplication::processEvents();
            std::vector<double> ms;
            for (int r = 0; r < rounds; ++r)
                ms.push_back(firstScreen(w));
            std::printf("| %s | %s | %s | %.1f | %d |\n", qPrintable(label), name, all ? "all clients" : "own clients",
                        median(ms), w.grid()->rowCount());
            std::fflush(stdout);
        };
        receivables::FinanceListFrame alter(receivables::adjustmentListConfig());
        screens("手工调帐", alter);
        receivables::FinanceListFrame bad(receivables::badDebtListConfig());
        screens("坏帐处理", bad);
        receivables::InvoiceApplicationList invoices;
        screens("客户发票申请管理", invoices);
    }
    std::printf("\nload average after the run: %s\n", qPrintable(loadAverage()));
    // This uninstalls the session before the local Session is destroyed at the end of the
    // function.
    Session::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the windows show and paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Five rounds per list unless the first argument says otherwise.
    const int rounds = roundsArg(argc, argv, 5);
    if (argc > 2)
        g_documents = std::max(1000, atoi(argv[2]));
    // A throwaway directory holds the startup paths for the run.
    QTemporaryDir dir;
    core::InitStartupPaths(dir.path(), dir.path());
    onBothEngines(QStringLiteral("k7_bench_findocs"), rounds, runOn);
    return 0;
}

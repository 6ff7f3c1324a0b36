// The receivables list over 1 000 000 receivable lines and the line picker
// over 100 000 open lines of one client: the time to the first screen (the
// statement opened and its first 200 rows read, as the window streams them),
// and the server's totals of the list. SQLite, and PostgreSQL when
// K7_BENCH_PG holds "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_receivables [rounds] [lines]
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "platform/database/Migrations.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "finance/data/ReceivableLines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace k7;
using namespace k7::receivables;
using bench::die;
using bench::median;
using bench::must;

namespace {

// The number of receivable lines filled; main raises it from the second argument, never below
// 1000. It also sets the number of orders (a tenth) and of clients (a hundredth, at least 2).
int gLines = 1000000;

// Opens the statement and reads its first screen; the milliseconds taken.
double firstScreen(Database& db, const SqlFragment& q, int* rows)
{
    // The clock starts before the cursor opens, so the figure includes running the statement as
    // well as fetching the first rows.
    QElapsedTimer t;
    t.start();
    Cursor c;
    DbError e;
    must(db.openCursor(c, q.text, q.params, &e), QStringLiteral("read"), e);
    int n = 0;
    // next() returning false ends the loop either at the end of the result or on an error, so the
    // cursor's error text is checked afterwards to tell the two apart.
    while (n < 200 && c.next())
        ++n;
    if (!c.error().text.isEmpty())
        die(QStringLiteral("read: ") + c.error().text);
    // The time is read before close(), so closing the cursor with rows still unread is not
    // counted.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    c.close();
    *rows = n;
    return ms;
}

void fill(Database& db, bool pg)
{
    DbError e;
    // Each statement runs without parameters; a failure is reported under the statement's first 60
    // characters.
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    // Gives a derived table named n with one column i running 1..count: generate_series on
    // PostgreSQL, a recursive CTE on SQLite.
    const auto series = [&](qint64 count) {
        return pg ? QStringLiteral("(SELECT generate_series(1, %1) AS i) n").arg(count)
                  : QStringLiteral("(WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                   "SELECT i FROM s) n")
                        .arg(count);
    };
    // Ten lines per order: with 1 000 000 lines there are 100 000 orders.
    const int orders = gLines / 10;
    // With 1 000 000 lines this gives 10 000 clients; at the 1000-line floor it gives 10.
    const int clients = std::max(2, gLines / 100);
    run(QStringLiteral("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', 'HQ')"));
    // Fifty users u1..u50. Client i is created by u(i % 50 + 1), so u1 holds clients 50, 100, 150
    // and so on, a fiftieth of them.
    run(QStringLiteral("INSERT INTO sys_User (User_ID, User_Name) SELECT 'u' || i, 'user ' || i FROM ") + series(50));
    run(QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User) "
                       "SELECT i, 'client ' || i, 'HQ', 'u' || (i % 50 + 1) FROM ") +
        series(clients));
    // One product per client, with the same id, so an order's product id can reuse its client id.
    run(QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) SELECT i, i, 'product ' || i FROM ") +
        series(clients));
    // A tenth of the orders (and so of the lines) are client 1's; the rest spread.
    run(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, AE, Start_Date, End_Date) "
                       "SELECT 'O' || (1000000 + i), CASE WHEN i % 10 = 0 THEN 1 ELSE i % %1 + 1 END, "
                       "CASE WHEN i % 10 = 0 THEN 1 ELSE i % %1 + 1 END, 'u' || (i % 50 + 1), '20260105', '20260331' FROM ")
            .arg(clients) +
        series(orders));
    run(QStringLiteral("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                       "SELECT i, 'O' || (1000000 + (i - 1) / 10 + 1), '全款', '20260201', 1000, "
                       "CASE WHEN i % 7 = 0 THEN 0 ELSE 1 END FROM ") +
        series(gLines));
    // A fifth of the lines are paid off by receipts.
    run(QStringLiteral("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) SELECT i, i * 5, 1000 FROM ") +
        series(gLines / 5));
    // Refreshes the planner statistics after the bulk inserts, so the timed plans see the filled
    // tables.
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
    // This lap covers the fill and the optional copy, not the schema.
    t.start();
    fill(session.db(), pg);
    // K7_BENCH_COPY=file: a copy of the filled SQLite database, to look at its plans.
    if (!pg && !qEnvironmentVariableIsEmpty("K7_BENCH_COPY"))
        must(session.db().exec(QStringLiteral("VACUUM INTO ?"), {qEnvironmentVariable("K7_BENCH_COPY")}, &e),
             QStringLiteral("copy"), e);
    QTextStream out(stdout);
    // The elapsed milliseconds are divided as integers, so the seconds are truncated.
    out << label << ": " << gLines << " receivable lines filled in " << t.elapsed() / 1000 << " s" << Qt::endl;

    // Sees only the clients that u1 is scoped to. The copy below differs only in allClients, so
    // the two list cases differ only in their scope condition.
    UserContext scoped;
    scoped.userId = QStringLiteral("u1");
    scoped.allClients = false;
    UserContext all = scoped;
    all.allClients = true;
    const ReceivableLines scopedStore(session.db(), scoped), allStore(session.db(), all);
    // Lines that are unpaid and audited, in the scope of the given store, ordered by order id.
    const auto list = [](const ReceivableLines& store) {
        return SqlFragment(ReceivableLines::listSelect())
            + ReceivableLines::listCondition(store.scopeCondition(), PaymentState::Unpaid, AuditState::Audited)
            + QStringLiteral("Order By O.Order_ID Asc");
    };
    // Client 1 owns every tenth order, so it has a tenth of the lines (100 000 of 1 000 000). No
    // lines are taken yet, and only lines with an outstanding amount above zero are kept.
    const SqlFragment picker = SqlFragment(ReceivableLines::pickerSelect())
        + ReceivableLines::pickerCondition({.partyId = 1, .takenIds = {}, .rule = LineAmountRule::OutstandingAboveZero})
        + QStringLiteral(" Order By O.Order_ID,v.ID");
    const struct {
        const char* name;
        SqlFragment q;
    } cases[] = {
        {"list, first screen, one user's clients", list(scopedStore)},
        {"list, first screen, every client", list(allStore)},
        {"picker, first screen, one client", picker},
    };
    // Each case runs rounds times. The printed row count comes from the last round, and the time
    // is the median.
    for (const auto& c : cases) {
        std::vector<double> ms;
        int rows = 0;
        for (int r = 0; r < rounds; ++r)
            ms.push_back(firstScreen(session.db(), c.q, &rows));
        out << QStringLiteral("%1 %2: %3 rows, %4 ms").arg(label, QLatin1String(c.name)).arg(rows).arg(median(ms), 0, 'f', 1)
            << Qt::endl;
    }
    std::vector<double> ms;
    qint64 count = 0;
    // Runs the server's totals under the every-client list condition. A failed result stops the
    // run, and the count kept is the last round's.
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer tt;
        tt.start();
        const auto totals = allStore.totals(
            ReceivableLines::listCondition(allStore.scopeCondition(), PaymentState::Unpaid, AuditState::Audited));
        if (!totals)
            die(QStringLiteral("totals: ") + totals.error().text);
        count = totals->count;
        ms.push_back(double(tt.nsecsElapsed()) / 1e6);
    }
    out << QStringLiteral("%1 list totals, every client: %2 lines, %3 ms").arg(label).arg(count).arg(median(ms), 0, 'f', 0)
        << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 5);
    // atoi gives 0 for a non-number, which the floor turns into 1000.
    if (argc > 2)
        gLines = std::max(1000, atoi(argv[2]));
    // Runs runOn with a label and connection settings for each engine that is selected.
    bench::onBothEngines(QStringLiteral("k7_bench_receivables"), rounds, runOn);
    return 0;
}

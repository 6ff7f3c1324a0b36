// The order list (frm0502, view "全部") over 100 000 orders in a restricted
// user's scope against the raw read of its own query: time to the first rows
// on screen against the time the raw query's cursor gives its first batch.
// SQLite always; PostgreSQL too when K7_BENCH_PG is set; K7_BENCH_PLAN=1
// prints the query plan, K7_BENCH_KEEP=1 keeps the PostgreSQL database.
//   bench_orderlist [orders] [rounds]
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "core/CreateDatabase.h"
#include "core/Startup.h"
#include "orderlist/OrderListWindow.h"
#include "orderlist/data/OrderListQuery.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

using namespace k7;

using k7::bench::median;

namespace {

// Both sides stop reading at this many rows. A round's ids agree only when the raw side holds
// exactly this many, so the user's scope must reach at least 200 orders.
constexpr int FirstRows = 200;  // the list's first batch

// Fills the master rows and the restricted user 'bench' with two markets and one media type, then
// `orders` orders with one ad_Order_User row each. That row's user is 'bench' only where Client_ID
// % 100 = 0. Client_ID is 1 + i % 1000, so this holds for i % 1000 of 99, 199 … 999: 10 orders in
// every 1 000, about 1 000 of 100 000. Returns false at the first failing insert.
bool fill(Database& db, int orders)
{
    // Yields the numbers 1 to the bound parameter: generate_series on PostgreSQL, a recursive CTE
    // on SQLite. Each insert binds its own bound: 1000 for clients and products, `orders` for
    // orders.
    const QString series = db.driver() == DbDriver::Postgres
                               ? QStringLiteral("SELECT i FROM generate_series(1, ?) AS n(i)")
                               : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                                "SELECT i FROM n");
    DbError e;
    // The inserts are chained with &&, so the first failure skips the rest and leaves its message
    // in `e`. Order i = 7 becomes 'BK100000007', with client and product 8, market SH (odd i),
    // status 2, Next_Item 3 and Cost_Net 70.
    const bool ok =
        db.exec(QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name, Create_User) SELECT i, '客户' || i, '' FROM (") +
                    series + QStringLiteral(") c"),
                {1000}, &e) &&
        db.exec(QStringLiteral("INSERT INTO m_Product (Product_ID, Product_Name, Client_ID) SELECT i, '产品' || i, i FROM (") +
                    series + QStringLiteral(") p"),
                {1000}, &e) &&
        db.exec(QStringLiteral("INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('BJ','北京'),('SH','上海')"), {}, &e) &&
        db.exec(QStringLiteral("INSERT INTO sys_User (User_ID, User_Name, Is_Active) VALUES ('bench','测速',1)"), {}, &e) &&
        db.exec(QStringLiteral("INSERT INTO security_City (User_ID, Market_ID) VALUES ('bench','BJ'),('bench','SH')"), {}, &e) &&
        db.exec(QStringLiteral("INSERT INTO Security_Media_Type (User_ID, Media_Type) VALUES ('bench','电视')"), {}, &e) &&
        db.exec(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Start_Date, "
                               "End_Date, AE, Order_Status, Next_Item, Cost_Net, Remark) "
                               "SELECT 'BK' || (100000000 + i), 1 + i % 1000, 1 + i % 1000, "
                               "CASE WHEN i % 2 = 0 THEN 'BJ' ELSE 'SH' END, '电视', '20270101', '20270131', 'bench', "
                               "i % 5, i % 5 + 1, i * 10, '备注' || i FROM (") +
                    series + QStringLiteral(") o"),
                {orders}, &e) &&
        db.exec(QStringLiteral("INSERT INTO ad_Order_User (Order_ID, \"row\", Item, User_ID, Audit_Flag) "
                               "SELECT Order_ID, 1, Order_Status, CASE WHEN Client_ID % 100 = 0 THEN 'bench' ELSE 'other' END, "
                               "0 FROM ad_Order"),
                {}, &e);
    if (!ok)
        QTextStream(stderr) << e.text << Qt::endl;
    // ANALYZE gives PostgreSQL's planner statistics for the freshly filled tables before the plan
    // is printed or timed. It runs even when the fill failed.
    if (db.driver() == DbDriver::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
    return ok;
}

// The first batch of the list's own query through a forward-only cursor
// (`readMs`), then the same rows in a bare table view, painted.
double rawFirstRows(const SqlFragment& q, QStringList& ids, double& readMs)
{
    // The clock starts before the cursor opens. So `readMs` covers the query's execution and the
    // fetch of the first rows, and the returned time adds the model, the view and its paint.
    QElapsedTimer t;
    t.start();
    Cursor c;
    Session::current().db().openCursor(c, q.text, q.params);
    const int at = c.indexOf(QStringLiteral("Order_ID"));
    QStandardItemModel model(0, c.fieldCount());
    // Stops at FirstRows or at the cursor's end, whichever comes first. `ids` is appended to, so
    // the caller passes an empty list each round.
    while (ids.size() < FirstRows && c.next()) {
        ids << c.text(at);
        QList<QStandardItem*> row;
        for (int f = 0; f < c.fieldCount(); ++f)
            row << new QStandardItem(c.text(f));
        model.appendRow(row);
    }
    // Read before any widget exists, so the list's ratio to read sets the window against the query
    // alone.
    readMs = t.nsecsElapsed() / 1e6;
    QTableView view;
    view.setModel(&model);
    view.resize(1400, 800);
    view.show();
    QApplication::processEvents();  // painted
    const double ms = t.nsecsElapsed() / 1e6;
    // The cursor is closed only after both readings, so closing it stays out of both figures.
    c.close();
    return ms;
}

// Times the window's construction through one event pass after show(). The Order_ID of up to
// FirstRows grid rows is collected after the clock is read, and the window is destroyed on return.
double listFirstRows(QStringList& ids)
{
    QElapsedTimer t;
    t.start();
    auto w = std::make_unique<orderlist::OrderListWindow>(2);
    w->resize(1400, 800);
    w->show();
    QApplication::processEvents();  // painted
    const double ms = t.nsecsElapsed() / 1e6;
    for (int r = 0; r < std::min(FirstRows, w->grid()->rowCount()); ++r)
        ids << w->grid()->text(r, QStringLiteral("Order_ID"));
    return ms;
}

// Runs `rounds` paired rounds on the session's open database and prints one table row of medians:
// read, bare view, list, list over bare view, list over read.
void run(const char* name, int orders, int rounds)
{
    Session& s = Session::current();
    s.strUserID = QStringLiteral("bench");
    s.strUserName = QStringLiteral("测速");
    s.strRights = QStringLiteral("1111");
    s.strToday = QStringLiteral("20261214");
    s.intDisplayMode = 0;
    s.blnAllClients = s.blnAllMarkets = s.blnAllMediaTypes = false;  // the scopes apply
    // The query is built once from the session the window also reads, ordered by O.Order_ID, and
    // reused by every raw round.
    const SqlFragment q = orderlist::orderListQuery(s.strUserID, orderlist::orderListCondition(orderlist::orderScope(UserContext::fromSession(s))),
                                                    {}, QStringLiteral("O.Order_ID"), false);
    if (qEnvironmentVariableIsSet("K7_BENCH_PLAN")) {
        Recordset plan;
        // SQLite takes EXPLAIN QUERY PLAN and PostgreSQL takes EXPLAIN. The last field of each
        // plan row is printed: the detail text on SQLite, the single plan column on PostgreSQL.
        const QString explain = s.db().driver() == DbDriver::Postgres ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
        s.db().select(explain + q.text, q.params, plan);
        for (int i = 0; i < plan.size(); ++i)
            std::fprintf(stderr, "%s\n", qPrintable(plan.text(i, plan.fieldCount() - 1)));
    }
    std::vector<double> read, raw, list, ratios, readRatios;
    for (int round = 0; round < rounds; ++round) {
        QStringList rawIds, listIds;
        double r = 0, l = 0, readMs = 0;
        // The side that runs first alternates between rounds, so whatever caches the first run
        // warms are shared evenly between the sides.
        if (round % 2 == 0) {
            r = rawFirstRows(q, rawIds, readMs);
            l = listFirstRows(listIds);
        } else {
            l = listFirstRows(listIds);
            r = rawFirstRows(q, rawIds, readMs);
        }
        read.push_back(readMs);
        readRatios.push_back(l / readMs);
        // A mismatch in ids or a short raw read is only reported; the round's times are still
        // kept.
        if (rawIds != listIds || rawIds.size() != FirstRows)
            std::fprintf(stderr, "%s: the list's first rows differ from the query's (%lld / %lld)\n", name,
                         static_cast<long long>(listIds.size()), static_cast<long long>(rawIds.size()));
        raw.push_back(r);
        list.push_back(l);
        ratios.push_back(l / r);
    }
    std::printf("| %s | %d | %.1f | %.1f | %.1f | %.2f | %.2f |\n", name, orders, median(read), median(raw), median(list),
                median(ratios), median(readRatios));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets windows be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int orders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 7;
    QTemporaryDir dir;
    Session session;
    Session::install(&session);
    core::InitStartupPaths(dir.path(), dir.path());
    std::printf("| engine | orders | query's first %d rows read ms | same rows in a bare view, painted ms | list first rows "
                "painted ms | ratio to bare view | ratio to read |\n",
                FirstRows);
    std::printf("|---|---|---|---|---|---|---|\n");

    ConnectionSettings cs;
    cs.database = dir.filePath(QStringLiteral("bench.db"));
    cs.createIfMissing = true;
    // CreateDatabase makes the file and its schema. The session then reopens it without
    // createIfMissing.
    if (const core::NewDatabase made = core::CreateDatabase(cs, false, QStringLiteral("bench-pw")); !made.ok) {
        QTextStream(stderr) << made.error << Qt::endl;
        return 1;
    }
    cs.createIfMissing = false;
    if (!session.db().open(cs) || !fill(session.db(), orders))
        return 1;
    run("SQLite", orders, rounds);
    // Closed before the PostgreSQL run, which reopens the session's same database object on other
    // settings.
    session.db().close();

    if (!qEnvironmentVariableIsEmpty("K7_BENCH_PG")) {
        Database admin;
        DbError e;
        if (!admin.open(bench::pgFromEnv(QStringLiteral("postgres")), &e))
            return 1;
        // The PostgreSQL database is made anew on each run. WITH (FORCE) drops it even while
        // connections remain, and CreateDatabase then lays the schema on the empty database.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS k7_bench_orderlist WITH (FORCE)"));
        admin.exec(QStringLiteral("CREATE DATABASE k7_bench_orderlist"));
        const ConnectionSettings pg = bench::pgFromEnv(QStringLiteral("k7_bench_orderlist"));
        if (const core::NewDatabase made = core::CreateDatabase(pg, false, QStringLiteral("bench-pw")); !made.ok) {
            QTextStream(stderr) << made.error << Qt::endl;
            return 1;
        }
        // A failed open or fill skips the PostgreSQL row without an error exit; the database is
        // still closed and dropped.
        if (session.db().open(pg) && fill(session.db(), orders))
            run("PostgreSQL", orders, rounds);
        session.db().close();
        // K7_BENCH_KEEP set to any value, even empty, keeps the filled database.
        if (!qEnvironmentVariableIsSet("K7_BENCH_KEEP"))
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS k7_bench_orderlist WITH (FORCE)"));
    }
    return 0;
}

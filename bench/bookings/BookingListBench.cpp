// The booking list's first screen over 100 000 bookings with 3 000 000 spot
// rows: the list's own query opened and its first 200 rows streamed into the
// grid of a list window (ListFeed, as the booking list reads), painted;
// against the raw forward-only read of the same first rows of the same query.
// Both for the default order (newest deadline first) and for a header sort
// (client name). After every round both sides' rows are checked value by
// value against one whole read of the query, and the counts of spots of
// value 0 against the fill; any difference stops the run (exit 1). SQLite
// (opened again after the fill, with the statistics the program gathers
// then; after a full ANALYZE), and PostgreSQL too
// when K7_BENCH_PG holds "host=... port=... user=..." of a server where
// databases may be created (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_bookings [rounds] [bookings]
#include "../BenchDb.h"
#include "../BenchBatch.h"
#include "../BenchStats.h"
#include "../PaintWatch.h"
#include "bookings/data/BookingStore.h"
#include "core/Startup.h"
#include "dialogs/ListFeed.h"
#include "bookings/BookingList.h"
#include "dialogs/ListWindow.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <array>
#include <cstdio>

using namespace k7;
using bench::die;
using bench::median;
using bench::must;

namespace {

constexpr int kFirstRows = 200;  // the list's first batch
constexpr int kSpotsPerBooking = 30;
constexpr int kClients = 10000;
constexpr int kUsers = 50;

// Clients whose names do not follow their numbers, two products each, a few
// users; bookings numbered by their creation day (about 100 a day), each
// with three slots of ten days. Unaudited bookings have 0 to 10 spots whose
// value is 0.
void fill(Database& db, int bookings)
{
    DbError e;
    {
        Transaction t(db);
        bench::BatchInsert users(db, QStringLiteral("sys_User"), {"User_ID", "User_Name", "Is_Active"}, 50);
        for (int u = 1; u <= kUsers; ++u)
            users.add({QStringLiteral("u%1").arg(u, 2, 10, QLatin1Char('0')), QStringLiteral("业务员%1").arg(u), 1});
        users.finish();
        bench::BatchInsert clients(db, QStringLiteral("crm_Client"), {"Client_ID", "Client_Name", "Create_User"}, 30);
        bench::BatchInsert products(db, QStringLiteral("m_Product"), {"Product_ID", "Product_Name", "Client_ID"}, 30);
        for (int c = 1; c <= kClients; ++c) {
            // 7919 is prime to 10 000: every name once, in an order of its own.
            clients.add({c, QStringLiteral("客户%1广告有限公司").arg((c * 7919) % kClients, 5, 10, QLatin1Char('0')),
                         QStringLiteral("u%1").arg(1 + c % kUsers, 2, 10, QLatin1Char('0'))});
            products.add({2 * c - 1, QStringLiteral("产品%1甲").arg(c), c});
            products.add({2 * c, QStringLiteral("产品%1乙").arg(c), c});
        }
        clients.finish();
        products.finish();
        const QStringList media = {QStringLiteral("电视"), QStringLiteral("广播"), QStringLiteral("报纸")};
        const QDate first(2024, 1, 1);
        bench::BatchInsert keeps(db, QStringLiteral("ad_Keep"),
                                 {"Keep_ID", "Client_ID", "Product_ID", "Media_Type", "Start_Date", "End_Date",
                                  "Keep_Dateline", "Remark", "Create_User", "Create_Date", "Status"},
                                 8);
        const auto ymd = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); };
        for (int i = 0; i < bookings; ++i) {
            const QDate created = first.addDays(i / 100);
            const QDate start = QDate(created.year(), created.month(), 1).addMonths(1);
            const int client = 1 + (i * 37) % kClients;
            const int status = i % 10 < 4 ? 0 : i % 10 < 8 ? 1 : 2;
            keeps.add({QStringLiteral("KE%1%2").arg(created.toString(QStringLiteral("yyMMdd"))).arg(i % 100 + 1, 3, 10, QLatin1Char('0')),
                       client, 2 * client - i % 2, media[i % 3], ymd(start), ymd(start.addDays(9)),
                       ymd(created.addDays(7 + (i * 13) % 24)), QStringLiteral("备注%1").arg(i),
                       QStringLiteral("u%1").arg(1 + i % kUsers, 2, 10, QLatin1Char('0')), ymd(created), status});
        }
        keeps.finish();
        must(t.commit(&e), QStringLiteral("headers"), e);
    }
    const QString series = db.driver() == DbDriver::Postgres
                               ? QStringLiteral("SELECT i FROM generate_series(1, %1) AS s(i)")
                               : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                                "SELECT i FROM s");
    // Item n: slot (n - 1) / 10, day (n - 1) % 10 + 1 of the starting month.
    must(db.exec(QStringLiteral(
                     "INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, \"value\") "
                     "SELECT K.Keep_ID, n.i, 1 + (K.Client_ID * 3 + (n.i - 1) / 10) % 500, "
                     "SUBSTR(K.Start_Date, 1, 6) || CASE WHEN (n.i - 1) % 10 < 9 THEN '0' ELSE '' END || "
                     "CAST((n.i - 1) % 10 + 1 AS VARCHAR(2)), 15, 1, K.Status, "
                     "CASE WHEN K.Status = 0 AND n.i <= K.Client_ID % 11 THEN 0 ELSE 1 END "
                     "FROM ad_Keep K CROSS JOIN (") +
                     series.arg(kSpotsPerBooking) + QStringLiteral(") n ORDER BY K.Keep_ID, n.i"),
                 {}, &e),
         QStringLiteral("spots"), e);
    Recordset rs;
    must(db.select(QStringLiteral("SELECT COUNT(*) FROM ad_Keep_Spot"), {}, rs, &e), QStringLiteral("count"), e);
    if (rs.value(0, 0).toLongLong() != qint64(bookings) * kSpotsPerBooking)
        die(QStringLiteral("%1 spot rows written").arg(rs.value(0, 0).toLongLong()));
    // Statistics as the server keeps them after a load of this size.
    if (db.driver() == DbDriver::Postgres)
        must(db.exec(QStringLiteral("ANALYZE"), {}, &e), QStringLiteral("analyze"), e);
}

// The program's booking list, with a way to set the order a header click sets.
class BookingList : public bookings::BookingList {
public:
    BookingList() { feed()->setFirstBatch(kFirstRows); }
    void sortBy(const QString& key, bool descending) { setOrder(key, descending); }
};

struct Order {
    const char* key;
    bool descending;
};

// A value as the grid keeps it: null and the empty text alike, numbers by value.
QString normal(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Bool: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Short: return QString::number(v.toLongLong());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.isNull() ? QString() : v.toString();
    }
}

using Rows = std::vector<QStringList>;

int g_bookings = 100000;

// The raw read: the query opened, its first 200 rows read forward-only,
// every value taken as the grid would take it. The cursor is closed after the
// timing (the list keeps its own open too).
double rawFirstRows(const SqlFragment& q, const QStringList& keys, Rows& rows)
{
    Database& db = Session::current().db();
    QElapsedTimer t;
    t.start();
    Cursor c;
    DbError e;
    must(db.openCursor(c, q.text, q.params, &e), QStringLiteral("raw read"), e);
    std::vector<int> fields;
    for (const QString& k : keys)
        fields.push_back(c.indexOf(k));
    const int client = c.indexOf(QStringLiteral("Client_ID")), status = c.indexOf(QStringLiteral("Status")),
              flag = c.indexOf(QStringLiteral("ValueFlag"));
    std::vector<std::array<qint64, 3>> counted;  // client, status, count of spots of value 0
    while (rows.size() < size_t(kFirstRows) && c.next()) {
        QStringList row;
        for (int f : fields)
            row << normal(c.value(f));
        rows.push_back(std::move(row));
        counted.push_back({c.value(client).toLongLong(), c.value(status).toLongLong(), c.value(flag).toLongLong()});
    }
    const double ms = t.nsecsElapsed() / 1e6;
    c.close();
    // As filled: an unaudited booking has Client_ID % 11 spots of value 0, the others none.
    for (const auto& [id, st, zeros] : counted)
        if (zeros != (st == 0 ? id % 11 : 0))
            die(QStringLiteral("client %1, status %2: %3 spots of value 0 counted").arg(id).arg(st).arg(zeros));
    return ms;
}

// The list window re-read in `order` (as a header click or a refresh does)
// until its first rows are painted; then its rows as they stand in the grid.
double listFirstScreen(BookingList& w, const Order& order, const QStringList& keys, Rows& rows)
{
    const double ms = bench::timeToPaint(w.grid()->view()->viewport(), [&] {
        w.sortBy(QString::fromLatin1(order.key), order.descending);
        w.refresh();
    });
    w.feed()->stop();
    if (ms < 0)
        die(QStringLiteral("the list was not painted"));
    const grid::Grid* g = w.grid();
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList row;
        for (const QString& k : keys)
            row << normal(g->value(r, k));
        rows.push_back(std::move(row));
    }
    return ms;
}

// The plan the server makes for the query (the cursor's plan: the same text,
// no bound values here), one line each.
void printPlan(Database& db, const SqlFragment& q)
{
    if (!q.params.isEmpty())
        die(QStringLiteral("plan of a query with bound values"));
    const bool pg = db.driver() == DbDriver::Postgres;
    // Not prepared: PostgreSQL does not prepare an EXPLAIN.
    QSqlQuery plan(db.handle());
    if (!plan.exec((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + q.text))
        die(plan.lastError().text());
    const int last = plan.record().count() - 1;
    while (plan.next())
        std::printf("    %s\n", qPrintable(plan.value(last).toString()));
}

// Every row of the query, forward-only: what a list that waited for the
// whole read before its first paint would wait for.
double fullRead(const SqlFragment& q, qint64& rows)
{
    QElapsedTimer t;
    t.start();
    rows = 0;
    DbError e;
    must(Session::current().db().forEachRow(q.text, q.params,
                                            [&](const Cursor& c) {
                                                for (int f = 0; f < c.fieldCount(); ++f)
                                                    (void)c.value(f);
                                                ++rows;
                                                return true;
                                            },
                                            &e),
         QStringLiteral("full read"), e);
    return t.nsecsElapsed() / 1e6;
}

// What the first rows must be, from one whole read of the query: each
// booking's row, and the order column's values in order. Bookings that tie
// on the order column may come in any order, and a tie may be cut at row
// 200 differently by two reads, so the rows are checked against these and
// not against each other.
struct Truth {
    QHash<QString, QStringList> rowOf;
    QStringList orderValues;
};

Truth readTruth(const SqlFragment& q, const QStringList& keys, const QString& orderKey, bool descending)
{
    Truth truth;
    DbError e;
    const int at = int(keys.indexOf(orderKey)), id = int(keys.indexOf(QStringLiteral("Keep_ID")));
    must(Session::current().db().forEachRow(q.text, q.params,
                                            [&](const Cursor& c) {
                                                QStringList row;
                                                for (const QString& k : keys)
                                                    row << normal(c.value(c.indexOf(k)));
                                                truth.orderValues << row[at];
                                                truth.rowOf.insert(row[id], row);
                                                return true;
                                            },
                                            &e),
         QStringLiteral("whole read"), e);
    if (truth.rowOf.size() != g_bookings || truth.orderValues.size() != g_bookings)
        die(QStringLiteral("the query read %1 rows, %2 bookings").arg(truth.orderValues.size()).arg(truth.rowOf.size()));
    for (qsizetype i = 1; i < truth.orderValues.size(); ++i) {
        const int cmp = truth.orderValues[i - 1].compare(truth.orderValues[i]);
        if (descending ? cmp < 0 : cmp > 0)
            die(QStringLiteral("the query is not in %1 order at row %2").arg(orderKey).arg(i));
    }
    return truth;
}

// A side's first rows: as many as the first batch, each booking once and as
// the query has it, in the query's order.
void check(const Rows& rows, const Truth& truth, const QStringList& keys, const QString& orderKey, const QString& what)
{
    const int at = int(keys.indexOf(orderKey)), id = int(keys.indexOf(QStringLiteral("Keep_ID")));
    QSet<QString> seen;
    if (rows.size() != size_t(kFirstRows))
        die(QStringLiteral("%1: %2 rows").arg(what).arg(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (seen.contains(row[id]) || truth.rowOf.value(row[id]) != row || row[at] != truth.orderValues[qsizetype(r)])
            die(QStringLiteral("%1: row %2 (%3) differs from the query's").arg(what).arg(r).arg(row.join(QLatin1Char('|'))));
        seen.insert(row[id]);
    }
}


// Plans, then paired rounds of both orders, one table row each.
void measure(const QString& label, Database& db, BookingList& w, const QStringList& keys, int rounds)
{
    std::printf("\n%s, load average %s\n", qPrintable(label), qPrintable(bench::loadAverage()));
    static const Order orders[] = {{"Keep_Dateline", true}, {"Client_Name", false}};
    for (const Order& order : orders) {
        w.sortBy(QString::fromLatin1(order.key), order.descending);
        const SqlFragment q = w.listQuery();
        std::printf("\n  plan, order by %s%s:\n", order.key, order.descending ? " desc" : "");
        printPlan(db, q);
    }
    std::printf("\n| engine | order | raw read of the first %d rows ms | list first screen ms | ratio list / raw "
                "(median of paired) | whole query read once ms |\n|---|---|---|---|---|---|\n",
                kFirstRows);
    for (const Order& order : orders) {
        const QString orderKey = QString::fromLatin1(order.key);
        w.sortBy(orderKey, order.descending);
        const SqlFragment q = w.listQuery();
        qint64 rows = 0;
        const double whole = fullRead(q, rows);
        if (rows != g_bookings)
            die(QStringLiteral("the whole query read %1 rows").arg(rows));
        const Truth truth = readTruth(q, keys, orderKey, order.descending);
        std::vector<double> raw, list, ratios;
        for (int round = 0; round < rounds; ++round) {
            Rows rawRows, listRows;
            double r = 0, l = 0;
            bench::alternate(
                round, [&] { r = rawFirstRows(q, keys, rawRows); },
                [&] { l = listFirstScreen(w, order, keys, listRows); });
            const QString where = QStringLiteral("%1, order by %2, round %3").arg(label, orderKey).arg(round + 1);
            check(rawRows, truth, keys, orderKey, where + QStringLiteral(", raw read"));
            check(listRows, truth, keys, orderKey, where + QStringLiteral(", list"));
            raw.push_back(r);
            list.push_back(l);
            ratios.push_back(l / r);
        }
        std::printf("| %s | %s%s | %.1f | %.1f | %.2f | %.0f |\n", qPrintable(label), order.key,
                    order.descending ? " desc" : "", median(raw), median(list), median(ratios), whole);
        std::fflush(stdout);
    }
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), QStringLiteral("open"), e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    session.strUserID = QStringLiteral("u01");
    session.strRights = QStringLiteral("1111");
    session.intDisplayMode = 0;
    Session::install(&session);
    Database& db = session.db();
    QElapsedTimer fillTime;
    fillTime.start();
    fill(db, g_bookings);
    // K7_BENCH_COPY=file: a copy of the filled SQLite database, to look at its plans.
    if (db.driver() == DbDriver::Sqlite && !qEnvironmentVariableIsEmpty("K7_BENCH_COPY"))
        must(db.exec(QStringLiteral("VACUUM INTO ?"), {qEnvironmentVariable("K7_BENCH_COPY")}, &e), QStringLiteral("copy"), e);
    std::printf("\n%s: %d bookings, %d spot rows, filled in %.0f s; load average %s\n", qPrintable(label), g_bookings,
                g_bookings * kSpotsPerBooking, fillTime.elapsed() / 1000.0, qPrintable(bench::loadAverage()));
    bench::reopenForStatistics(db, cs);

    BookingList w;
    w.resize(1400, 800);
    w.show();
    QApplication::processEvents();
    w.feed()->stop();
    QStringList keys;
    for (int c = 1; c < w.grid()->columnCount(); ++c)
        keys << w.grid()->columnKey(c);

    if (db.driver() == DbDriver::Postgres) {
        measure(label, db, w, keys, rounds);
    } else {
        // The program's statistics read a sample of each index; a full
        // ANALYZE after, to show the plans do not need more.
        measure(label + QStringLiteral(" (statistics as the program gathers them)"), db, w, keys, rounds);
        must(db.exec(QStringLiteral("ANALYZE"), {}, &e), QStringLiteral("analyze"), e);
        measure(label + QStringLiteral(" (after a full ANALYZE)"), db, w, keys, rounds);
    }
    std::printf("\nload average after the run: %s\n", qPrintable(bench::loadAverage()));
    Session::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 7);
    if (argc > 2)
        g_bookings = std::max(kFirstRows, atoi(argv[2]));
    QTemporaryDir dir;
    core::InitStartupPaths(dir.path(), dir.path());
    bench::onBothEngines(QStringLiteral("k7_bench_bookings"), rounds, runOn);
    return 0;
}

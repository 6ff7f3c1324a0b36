// The daily, weekly and monthly sales reports over 1 000 000 spot rows: the
// program's read (the store with bound values, rows turned into the grid's
// lines) against the raw statement with its values written into the text,
// read whole. Both must give the same totals, else the run stops (exit 1);
// the side that reads first alternates. SQLite, and PostgreSQL when
// K7_BENCH_PG holds "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_reports [rounds] [spots]
#include "../BenchDb.h"
#include "../BenchSql.h"
#include "ReadRace.h"
#include "platform/database/Migrations.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "reports/data/MonthlySales.h"
#include "reports/data/PeriodSales.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace k7;
using namespace k7::reports;
using bench::die;
using bench::inlined;
using bench::must;

namespace {

int gSpots = 1000000;

void fill(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const auto series = [pg](qint64 count) { return bench::numberRows(pg, count); };
    // Spot dates over January and February 2026: day i % 59 from 1 January.
    const QString date = pg ? QStringLiteral("to_char(DATE '2026-01-01' + (i % 59), 'YYYYMMDD')")
                            : QStringLiteral("strftime('%Y%m%d', date('2026-01-01', '+' || (i % 59) || ' days'))");
    const int lines = gSpots / 10, orders = lines / 5;
    run(QStringLiteral("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', 'HQ'), ('SH', 'SH')"));
    run(QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID) SELECT i, 'client ' || i, "
                       "CASE WHEN i % 3 = 0 THEN 'SH' ELSE 'HQ' END FROM ") +
        series(500));
    run(QStringLiteral("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) SELECT 'M' || i, 'medium ' || i, 'TV' FROM ") +
        series(20));
    run(QStringLiteral("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name) SELECT i, 'vendor ' || i FROM ") + series(10));
    run(QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) SELECT i, i, 'product ' || i FROM ") +
        series(500));
    run(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Order_Status, Is_Active, Market_ID, "
                       "Media_Type, Start_Date, End_Date) SELECT 'O' || i, i % 500 + 1, i % 500 + 1, i % 4, "
                       "CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END, 'SH', 'TV', '20260101', '20260228' FROM ") +
        series(orders));
    run(QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Vendor_ID, Project, Project_Detail, "
                       "Length, Price_Net, Production, Price_Net_Media, Production_Media) SELECT i, 'O' || (i % %1 + 1), "
                       "'M' || (i % 20 + 1), i % 10 + 1, 'P' || (i % 7), 'D' || (i % 3), 15, 100, 10, 60, 5 FROM ")
            .arg(orders) +
        series(lines));
    run(QStringLiteral("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) SELECT i % %1 + 1, %2, i, 1 + i % 2 FROM ")
            .arg(lines)
            .arg(date) +
        series(gSpots));
    run(QStringLiteral("ANALYZE"));
}

// The raw statement read whole; its third-last column summed (the sale).
double rawTotal(Database& db, const SqlFragment& q, const QString& column, int* rows)
{
    Recordset rs;
    DbError e;
    must(db.select(q.text, q.params, rs, &e), QStringLiteral("raw read"), e);
    double t = 0;
    const int f = rs.indexOf(column);
    for (int r = 0; r < rs.size(); ++r)
        t += rs.value(r, f).toDouble();
    *rows = rs.size();
    return t;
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
    out << label << ": " << gSpots << " spot rows filled in " << t.elapsed() / 1000 << " s" << Qt::endl;
    UserContext user;
    user.userId = QStringLiteral("u1");
    user.allClients = user.allMarkets = user.allMedia = user.allMediaTypes = user.allVendors = true;
    user.costShowClient = user.costShowVendor = true;
    ReportConditions c;
    c.from = QDate(2026, 1, 1);
    c.to = QDate(2026, 3, 4);
    c.month = QStringLiteral("202601");
    const auto periodCase = [&](Bucket b, const QDate& to) {
        ReportConditions p = c;
        p.to = to;
        return std::function<double(int*)>([&session, &user, p, b](int* rows) {
            const auto rs = PeriodSalesStore(session.db(), user).rows(p);
            if (!rs)
                die(rs.error().text);
            const auto lines = BucketLines(*rs, b, p.from, BucketCount(b, p.from, p.to));
            double total = 0;
            for (const PeriodLine& l : lines)
                for (const auto& f : l.buckets)
                    if (f)
                        total += double(f->sale.units()) / double(Money::Scale);
            *rows = int(rs->size());
            return total;
        });
    };
    ReportConditions detail = c, summary = c;
    summary.detail = false;
    const auto monthlyCase = [&](const ReportConditions& m) {
        return std::function<double(int*)>([&session, &user, m](int* rows) {
            const auto rs = MonthlySalesStore(session.db(), user).rows(m);
            if (!rs)
                die(rs.error().text);
            *rows = int(rs->size());
            return double(TotalOf(*rs).cost.units()) / double(Money::Scale);
        });
    };
    ReportConditions daily = c, weekly = c;
    daily.to = QDate(2026, 3, 4);
    weekly.to = QDate(2026, 2, 28);
    const auto raw = [&session](const SqlFragment& q, const char* column) {
        return std::function<double(int*)>(
            [&session, q, column](int* rows) { return rawTotal(session.db(), q, QLatin1String(column), rows); });
    };
    bench::raceReads(out, label, rounds,
                     {{"daily, 63 days", periodCase(Bucket::Day, daily.to), raw(inlined(PeriodSalesQuery(daily, user)), "date_Sale")},
                      {"weekly, two months", periodCase(Bucket::Week, weekly.to),
                       raw(inlined(PeriodSalesQuery(weekly, user)), "date_Sale")},
                      {"monthly, per order", monthlyCase(detail), raw(inlined(MonthlySalesQuery(detail, user)), "Cost")},
                      {"monthly, per client", monthlyCase(summary), raw(inlined(MonthlySalesQuery(summary, user)), "Cost")}});
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 3);
    if (argc > 2)
        gSpots = std::max(1000, atoi(argv[2]));
    bench::onBothEngines(QStringLiteral("k7_bench_reports"), rounds, runOn);
    return 0;
}

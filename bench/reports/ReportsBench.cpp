// The daily, weekly and monthly sales reports over 1 000 000 spot rows: the
// program's read (the store with bound values, rows turned into the grid's
// lines) against the raw statement with its values written into the text,
// read whole. Both must give the same totals, else the run stops (exit 1);
// the side that reads first alternates. SQLite, and PostgreSQL when
// K7_BENCH_PG holds "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_reports [rounds] [spots]
#include "ReportBench.h"
#include "reports/data/MonthlySales.h"
#include "reports/data/PeriodSales.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace k7;
using namespace k7::reports;
using bench::die;

namespace {

int gSpots = 1000000;

void fill(Database& db, bool pg)
{
    const int lines = gSpots / 10, orders = lines / 5;
    bench::fillReportMasters(db, pg);
    bench::fillReportOrders(db, pg, orders);
    bench::fillReportLines(db, pg, orders, lines, gSpots);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    bench::openFilled(session, label, cs, QStringLiteral("%1 spot rows").arg(gSpots), fill);
    QTextStream out(stdout);
    const UserContext user = bench::reportUser();
    ReportConditions c;
    c.from = QDate(2026, 1, 1);
    c.to = QDate(2026, 3, 4);
    c.month = QStringLiteral("202601");
    const auto periodCase = [&](Bucket b, const QDate& to) {
        ReportConditions p = c;
        p.to = to;
        return bench::CaseRead([&session, &user, p, b](int* rows) {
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
        return bench::CaseRead([&session, &user, m](int* rows) {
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
    const auto raw = [&](const SqlFragment& q, const char* column) {
        return bench::rawRead(session.db(), q, QLatin1String(column));
    };
    bench::raceReads(
        out, label, rounds,
        {{"daily, 63 days", periodCase(Bucket::Day, daily.to), raw(PeriodSalesQuery(daily, user), "date_Sale")},
         {"weekly, two months", periodCase(Bucket::Week, weekly.to),
          raw(PeriodSalesQuery(weekly, user), "date_Sale")},
         {"monthly, per order", monthlyCase(detail), raw(MonthlySalesQuery(detail, user), "Cost")},
         {"monthly, per client", monthlyCase(summary), raw(MonthlySalesQuery(summary, user), "Cost")}});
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

// The daily, weekly and monthly sales reports over 1 000 000 spot rows: the
// program's read (the store with bound values, rows turned into the grid's
// lines) against the raw statement with its values written into the text,
// read whole, and against a bare scan of the period's spot rows. Every row
// of the program's read must equal the raw statement's and the reference
// statement's (read once), else the run stops (exit 1); the order of the
// reads alternates. SQLite, and PostgreSQL when
// K7_BENCH_PG holds "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_reports [rounds] [spots]
#include "ReferenceStatements.h"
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
    Database& db = session.db();
    ReportConditions c;
    c.from = QDate(2026, 1, 1);
    c.to = QDate(2026, 3, 4);
    c.month = QStringLiteral("202601");
    // The store's rows digested in statement order, then folded into the grid's lines.
    const auto periodCase = [&](const QString& name, Bucket b, const QDate& to) {
        ReportConditions p = c;
        p.to = to;
        const QString from = p.from.toString(QStringLiteral("yyyyMMdd")), until = to.toString(QStringLiteral("yyyyMMdd"));
        return bench::ReportCase{
            name,
            [&db, &user, p, b] {
                const auto rs = PeriodSalesStore(db, user).rows(p);
                if (!rs)
                    die(rs.error().text);
                bench::RowDigest d;
                for (const PeriodSalesRow& r : *rs) {
                    for (const QString& t : {r.mediaId, r.mediaName, r.project, r.detail,
                                             r.showDate.toString(QStringLiteral("yyyyMMdd"))})
                        d.add(t);
                    for (const Money& m : {r.length, r.sale, r.media})
                        d.add(m);
                    d.endRow();
                }
                const auto lines = BucketLines(*rs, b, p.from, BucketCount(b, p.from, p.to));
                if (rs->size() > 0 && lines.empty())
                    die(QStringLiteral("no lines"));
                return d;
            },
            bench::rawRead(db, PeriodSalesQuery(p, user)), bench::spotScan(db, from, until),
            [&db, q = bench::reference::PeriodSalesQuery(p, user)] { return bench::statementDigest(db, q); }};
    };
    const auto monthlyCase = [&](const QString& name, bool detail) {
        ReportConditions m = c;
        m.detail = detail;
        return bench::ReportCase{
            name,
            [&db, &user, m] {
                const auto rs = MonthlySalesStore(db, user).rows(m);
                if (!rs)
                    die(rs.error().text);
                bench::RowDigest d;
                for (const MonthlyRow& r : *rs) {
                    if (m.detail)
                        for (const QString& t : {r.groupId, r.companyName, r.clientName, r.productName, r.orderId,
                                                 r.mediaType, r.vendorName, r.startDate, r.endDate, r.contractNo,
                                                 r.mediaName, r.payRemark, r.receiveRemark})
                            d.add(t);
                    else
                        for (const QString& t : {r.companyName, r.clientName})
                            d.add(t);
                    d.add(r.cost);
                    d.add(r.costMedia);
                    d.endRow();
                }
                TotalOf(*rs);
                return d;
            },
            bench::rawRead(db, MonthlySalesQuery(m, user, db.dialect())),
            bench::spotScan(db, m.month + QStringLiteral("01"), m.month + QStringLiteral("31")),
            [&db, q = bench::reference::MonthlySalesQuery(m, user)] { return bench::statementDigest(db, q); }};
    };
    bench::raceReads(out, label, rounds,
                     {periodCase(QStringLiteral("daily, 63 days"), Bucket::Day, QDate(2026, 3, 4)),
                      periodCase(QStringLiteral("weekly, two months"), Bucket::Week, QDate(2026, 2, 28)),
                      monthlyCase(QStringLiteral("monthly, per order"), true),
                      monthlyCase(QStringLiteral("monthly, per client"), false)});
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

// The project, company and brand analyses over 1 000 000 spot rows: the
// program's read (store with bound values, rows folded into the grid's
// lines) against its raw statement with the values written into the text,
// read whole, and a bare scan of the period's spot rows. Every row must
// equal the raw statement's and the reference statement's (read once), else
// the run stops (exit 1); the order of the reads alternates. SQLite, and PostgreSQL
// when K7_BENCH_PG holds "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_salesanalysis [rounds] [spots]
#include "ReferenceStatements.h"
#include "ReportBench.h"
#include "reports/data/SalesAnalysis.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>

using namespace k7;
using namespace k7::reports;
using bench::die;
using bench::must;

namespace {

int gSpots = 1000000;

// 500 clients of four types (one without) in two companies, lines under
// seven projects, spot rows over January to March 2026.
void fillAnalysis(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const auto series = [pg](qint64 count) { return bench::numberRows(pg, count); };
    const int lines = gSpots / 10, orders = lines / 5;
    run(QStringLiteral("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', 'HQ'), ('SH', 'SH')"));
    run(QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Client_Type) SELECT i, 'client ' || i, "
                       "CASE WHEN i % 3 = 0 THEN 'SH' ELSE 'HQ' END, CASE WHEN i % 4 = 0 THEN '' ELSE 'T' || (i % 4) END "
                       "FROM ") +
        series(500));
    run(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Order_Status, Is_Active, Market_ID, Media_Type) "
                       "SELECT 'O' || i, i % 500 + 1, i % 4, CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END, 'SH', 'TV' FROM ") +
        series(orders));
    bench::fillReportLines(db, pg, orders, lines, gSpots, 90);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    bench::openFilled(session, label, cs, QStringLiteral("%1 spot rows").arg(gSpots), fillAnalysis);
    QTextStream out(stdout);
    const UserContext user = bench::reportUser();
    Database& db = session.db();
    ReportConditions c;
    c.from = QDate(2026, 1, 1);
    c.to = QDate(2026, 3, 31);
    ReportConditions company = c;
    company.key(LookupKind::Company) = QStringLiteral("HQ");
    SalesAnalysisStore store(db, user);
    const auto types = store.clientTypes();
    if (!types)
        die(types.error().text);
    const QString from = c.from.toString(QStringLiteral("yyyyMMdd")), to = c.to.toString(QStringLiteral("yyyyMMdd"));
    const auto reference = [&db](const SqlFragment& q) { return [&db, q] { return bench::statementDigest(db, q); }; };
    bench::raceReads(
        out, label, rounds,
        {{QStringLiteral("project"),
          [&] {
              const auto rs = store.projectRows(c);
              if (!rs)
                  die(rs.error().text);
              bench::RowDigest d;
              for (const ProjectSalesRow& r : *rs) {
                  d.add(r.project);
                  d.add(r.companyName);
                  d.add(r.cost);
                  d.add(r.length);
                  d.endRow();
              }
              ProjectLines(*rs, PeriodDays(c.from, c.to));
              return d;
          },
          bench::rawRead(db, ProjectSalesQuery(c, user, db.dialect())), bench::spotScan(db, from, to),
          reference(bench::reference::ProjectSalesQuery(c, user))},
         {QStringLiteral("company"),
          [&] {
              const auto goals = store.companyGoals(company.key(LookupKind::Company), company.from);
              const auto rs = store.companyMonths(company);
              if (!rs || !goals)
                  die(QStringLiteral("company read"));
              // The months in order, each month's types as the statement orders them.
              bench::RowDigest d;
              for (const CompanyMonthRow& m : *rs) {
                  QStringList keys = m.types.keys();
                  std::sort(keys.begin(), keys.end());
                  for (const QString& t : keys) {
                      d.add(m.month);
                      d.add(t);
                      d.add(m.types.value(t).client);
                      d.add(m.types.value(t).media);
                      d.endRow();
                  }
              }
              CompanyLines(*rs, *types, *goals);
              return d;
          },
          bench::rawRead(db, CompanyMonthQuery(company, user, db.dialect())), bench::spotScan(db, from, to),
          reference(bench::reference::CompanyMonthQuery(company, user))},
         {QStringLiteral("brand"),
          [&] {
              const auto rs = store.brandRows(c);
              if (!rs)
                  die(rs.error().text);
              bench::RowDigest d;
              for (const BrandSalesRow& r : *rs) {
                  for (const QString& t : {r.type, r.clientId, r.clientName})
                      d.add(t);
                  d.add(r.cost);
                  d.add(r.profit);
                  d.endRow();
              }
              BrandLines(*rs);
              return d;
          },
          bench::rawRead(db, BrandSalesQuery(c, user, db.dialect())), bench::spotScan(db, from, to),
          reference(bench::reference::BrandSalesQuery(c, user))}});
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 3);
    if (argc > 2)
        gSpots = std::max(1000, atoi(argv[2]));
    bench::onBothEngines(QStringLiteral("k7_bench_salesanalysis"), rounds, runOn);
    return 0;
}

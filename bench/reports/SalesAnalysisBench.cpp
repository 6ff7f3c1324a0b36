// The project, company and brand analyses over 1 000 000 spot rows: the
// program's read (store with bound values, rows folded into the grid's
// lines) against its raw statement with the values written into the text,
// read whole. Both must give the same sales total, else the run stops
// (exit 1); the side that reads first alternates. SQLite, and PostgreSQL
// when K7_BENCH_PG holds "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_salesanalysis [rounds] [spots]
#include "ReportBench.h"
#include "reports/data/SalesAnalysis.h"

#include <QCoreApplication>
#include <QTextStream>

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

// The sales total of the lines' last (total) line.
double totalOf(const std::vector<AnalysisLine>& lines, const QString& key)
{
    return lines.empty() ? 0.0 : Money::fromString(lines.back().cell(key)).units() / double(Money::Scale);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    bench::openFilled(session, label, cs, QStringLiteral("%1 spot rows").arg(gSpots), fillAnalysis);
    QTextStream out(stdout);
    const UserContext user = bench::reportUser();
    ReportConditions c;
    c.from = QDate(2026, 1, 1);
    c.to = QDate(2026, 3, 31);
    ReportConditions company = c;
    company.key(LookupKind::Company) = QStringLiteral("HQ");
    SalesAnalysisStore store(session.db(), user);
    const auto types = store.clientTypes();
    if (!types)
        die(types.error().text);
    const auto raw = [&](const SqlFragment& q, const char* column) {
        return bench::rawRead(session.db(), q, QLatin1String(column));
    };
    bench::raceReads(
        out, label, rounds,
        {{"project",
          [&](int* rows) {
              const auto rs = store.projectRows(c);
              if (!rs)
                  die(rs.error().text);
              *rows = int(rs->size());
              return totalOf(ProjectLines(*rs, PeriodDays(c.from, c.to)), QStringLiteral("Cost"));
          },
          raw(ProjectSalesQuery(c, user), "Cost")},
         {"company",
          [&](int* rows) {
              const auto goals = store.companyGoals(company.key(LookupKind::Company), company.from);
              const auto rs = store.companyMonths(company);
              if (!rs || !goals)
                  die(QStringLiteral("company read"));
              int n = 0;
              for (const CompanyMonthRow& m : *rs)
                  n += int(m.types.size());
              *rows = n;
              return totalOf(CompanyLines(*rs, *types, *goals), QStringLiteral("Cost_Client_Total"));
          },
          raw(CompanyMonthQuery(company, user), "Cost_Client")},
         {"brand",
          [&](int* rows) {
              const auto rs = store.brandRows(c);
              if (!rs)
                  die(rs.error().text);
              *rows = int(rs->size());
              return totalOf(BrandLines(*rs), QStringLiteral("Cost"));
          },
          raw(BrandSalesQuery(c, user), "Cost")}});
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

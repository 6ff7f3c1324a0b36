// The receivables and payables analyses over 1 000 000 receivable and
// 1 000 000 payable lines: the program's grouped statement (bound values, as
// the window runs it) read to its last row through a forward-only cursor,
// against the raw statement with its values written into the text. Both
// reads must give the same rows and total, else the run stops (exit 1); the
// side that reads first alternates. SQLite, and PostgreSQL when K7_BENCH_PG
// holds "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_finance_analysis [rounds] [lines]
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "StatementRead.h"
#include "analysis/data/FinanceAnalysis.h"
#include "platform/database/Migrations.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace k7;
using bench::must;

namespace {

// Receivable lines, and separately payable lines, to fill; the other counts follow from it (orders
// a tenth, receipts a fifth), and main can replace it from the second argument.
qint64 gLines = 1000000;

// Fills with set-based INSERT … SELECT statements over a number series rather than row by row; the
// first failing statement stops the run, named by its first 60 characters.
void fillFinance(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const auto series = [&](qint64 count) { return bench::numberRows(pg, count); };
    // Due dates on the 15th of each month of 2026.
    const QString deadline = pg ? QStringLiteral("'2026' || lpad(((i % 12) + 1)::text, 2, '0') || '15'")
                                : QStringLiteral("printf('2026%02d15', (i % 12) + 1)");
    const qint64 orders = gLines / 10;
    run(QStringLiteral("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', 'HQ'), ('SH', 'SH')"));
    // Every third client belongs to SH and the rest to HQ; levels cycle through L0 to L3.
    run(QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Client_Level) SELECT i, "
                       "'client ' || i, CASE WHEN i % 3 = 0 THEN 'SH' ELSE 'HQ' END, 'L' || (i % 4) FROM ") +
        series(10000));
    run(QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) SELECT i, i, 'product ' || i FROM ") +
        series(10000));
    run(QStringLiteral("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name) SELECT i, 'vendor ' || i FROM ") + series(1000));
    // Order i gets market 'M' || (i % 10), so markets M0 to M9 are spread evenly, and its client
    // is (i % 10000) + 1.
    run(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Contract_No, Contract_Date) "
                       "SELECT 'O' || i, (i % 10000) + 1, (i % 10000) + 1, 'M' || (i % 10), 'C' || i, '20251201' FROM ") +
        series(orders));
    run(QStringLiteral("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Start_Date, End_Date) "
                       "SELECT 'P' || i, 'O' || i, (i % 1000) + 1, '20260101', '20261231' FROM ") +
        series(orders));
    // One line in ten not audited.
    run(QStringLiteral("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                       "SELECT i, 'O' || ((i % %1) + 1), '全款', %2, 1000, CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END FROM ")
            .arg(orders)
            .arg(deadline) +
        series(gLines));
    run(QStringLiteral("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                       "SELECT i, 'P' || ((i % %1) + 1), '全款', %2, 800, CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END FROM ")
            .arg(orders)
            .arg(deadline) +
        series(gLines));
    // Receipts, adjustments and written-off or paid lines.
    run(QStringLiteral("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) SELECT i, i * 5, 400 FROM ") +
        series(gLines / 5));
    run(QStringLiteral("INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost) SELECT i, i * 10, 50 FROM ") +
        series(gLines / 10));
    // Write-off IDs i * 20 + 1 (21, 41, …) are never multiples of 5, so they never share an ID
    // with the balance (i * 5) or alteration (i * 10) details.
    run(QStringLiteral("INSERT INTO fa_Client_Bad_Detail (Bad_ID, ID, Cost) SELECT i, i * 20 + 1, 1000 FROM ") +
        series(gLines / 20));
    run(QStringLiteral("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) SELECT i, i * 5, 800 FROM ") +
        series(gLines / 5));
    // Payable alterations are negative (-50), while receivable ones are +50.
    run(QStringLiteral("INSERT INTO fa_Vendor_Alter_Detail (Alter_ID, ID, Cost) SELECT i, i * 10, -50 FROM ") +
        series(gLines / 10));
    // u1 is granted one client in ten and two markets of ten.
    run(QStringLiteral("INSERT INTO Security_Client (User_ID, Client_ID) SELECT 'u1', i * 10 FROM ") + series(1000));
    // Two of the ten markets the orders use: the scoped payables case sees about a fifth of the
    // orders.
    run(QStringLiteral("INSERT INTO security_City (User_ID, Market_ID) VALUES ('u1', 'M1'), ('u1', 'M2')"));
    // Statistics of the filled tables, so both reads are planned on the same figures.
    run(QStringLiteral("ANALYZE"));
}

// Every field of the catalogue, with only the one keyed `key` given true in the fourth member; a
// key not in the catalogue leaves every field false.
analysis::FieldList only(const analysis::FieldCatalogue& catalogue, const QString& key)
{
    std::vector<analysis::SchemeField> rows;
    for (const analysis::FieldDef& f : catalogue.fields)
        rows.push_back({f.key, f.name, f.expression, f.key == key, 0, QString(), f.format});
    return analysis::FieldList(std::move(rows));
}

// Opens, migrates and fills a fresh database, then compares the program's and the raw read of each
// case; compareReads stops the run if their rows or totals differ.
void runFinance(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), label, e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    QElapsedTimer t;
    t.start();
    fillFinance(session.db(), cs.driver == DbDriver::Postgres);
    QTextStream out(stdout);
    out << label << ": " << gLines << " receivable and payable lines filled in " << t.elapsed() / 1000 << " s"
        << Qt::endl;

    // u0 reaches everything; u1 sets neither flag, so it reaches only the grants filled above:
    // clients 10, 20, … 10000 and markets M1 and M2.
    UserContext all;
    all.userId = QStringLiteral("u0");
    all.allClients = all.allMarkets = true;
    UserContext scoped;
    scoped.userId = QStringLiteral("u1");
    // Deadlines fall on the 15th of each month of 2026, so this range holds six of the twelve
    // months.
    analysis::AnalysisConditions firstHalf;
    firstHalf.from = QDate(2026, 1, 1);
    firstHalf.to = QDate(2026, 6, 30);
    const analysis::FieldList receivableDefault(analysis::ReceivableFields());
    const analysis::FieldList payableDefault(analysis::PayableFields());
    const struct {
        const char* name;
        SqlFragment program;
    } cases[] = {
        {"receivables, default scheme, every line",
         analysis::ReceivableAnalysisReport(all, {}, receivableDefault).statement()},
        {"receivables, by quarter, granted clients, first half",
         analysis::ReceivableAnalysisReport(scoped, firstHalf, only(analysis::ReceivableFields(), "Deadline_qq"))
             .statement()},
        {"payables, default scheme, every line", analysis::PayableAnalysisReport(all, {}, payableDefault).statement()},
        {"payables, by month, granted markets, first half",
         analysis::PayableAnalysisReport(scoped, firstHalf, only(analysis::PayableFields(), "Pay_Month")).statement()},
    };
    // Every case is checked on its Cost column.
    for (const auto& c : cases)
        bench::compareReads(out, label, c.name, session.db(), c.program, QStringLiteral("Cost"), rounds);
}

} // namespace

// Arguments: rounds (default 3) and lines per side.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 3);
    // atoll lets the count exceed an int; a non-number reads as 0 and is raised to 1000.
    if (argc > 2)
        gLines = std::max<qint64>(1000, atoll(argv[2]));
    // SQLite unless K7_BENCH_PG_ONLY is set, and a throw-away PostgreSQL database named
    // k7_bench_finance_<pid> when K7_BENCH_PG is set.
    bench::onBothEngines(QStringLiteral("k7_bench_finance"), rounds, runFinance);
    return 0;
}

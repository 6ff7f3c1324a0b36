// The monthly package sales report over 1 000 000 spot rows: the program's
// read (the store with bound values, records folded into lines and day
// totals) against the raw statement with its values written into the text,
// read whole; both must give the same seconds, else the run stops (exit 1).
// Then its export of a 2 000-row report into the template against
// libxlsxwriter writing the same cells at the same deflate level.
// SQLite, and PostgreSQL when K7_BENCH_PG holds "host=... port=... user=...".
//   bench_reports_package [rounds] [spots]
#include "../BenchDb.h"
#include "../BenchSql.h"
#include "../BenchStats.h"
#include "platform/database/Migrations.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "platform/workbook/Workbook.h"
#include "reports/data/PackageExport.h"
#include "reports/data/PackageSales.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#ifdef K7_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

using namespace k7;
using namespace k7::reports;
using bench::die;
using bench::inlined;
using bench::median;
using bench::must;

namespace {

int gSpots = 1000000;
constexpr int kSameLevel = 6;  // zlib's default, the level libxlsxwriter writes with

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
    run(QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) SELECT i, i, 'product ' || i FROM ") +
        series(500));
    run(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Order_Status, Is_Active, Market_ID, "
                       "Media_Type, Start_Date, End_Date) SELECT 'O' || i, i % 500 + 1, i % 500 + 1, i % 4, "
                       "CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END, 'SH', 'TV', '20260101', '20260228' FROM ") +
        series(orders));
    // Two media; nine lines in ten belong to a package, one in three of those its own line.
    run(QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Vendor_ID, Length, Price_Net, "
                       "Price_Net_Media, Package_ID, Package_Item) SELECT i, 'O' || (i % %1 + 1), 'M' || (i % 2 + 1), "
                       "i % 10 + 1, 15, 100, 60, CASE WHEN i % 10 = 0 THEN '' ELSE 'PK' || (i % %1 + 1) END, "
                       "i % 3 FROM ")
            .arg(orders) +
        series(lines));
    run(QStringLiteral("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) SELECT i % %1 + 1, %2, i, 1 + i % 2 FROM ")
            .arg(lines)
            .arg(date) +
        series(gSpots));
    run(QStringLiteral("ANALYZE"));
}

double rawSeconds(Database& db, const SqlFragment& q, int* rows)
{
    Recordset rs;
    DbError e;
    must(db.select(q.text, q.params, rs, &e), QStringLiteral("raw read"), e);
    double t = 0;
    const int f = rs.indexOf(QStringLiteral("Length"));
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
    QElapsedTimer t;
    t.start();
    fill(session.db(), cs.driver == DbDriver::Postgres);
    QTextStream out(stdout);
    out << label << ": " << gSpots << " spot rows filled in " << t.elapsed() / 1000 << " s; load average "
        << bench::loadAverage() << Qt::endl;
    UserContext user;
    user.userId = QStringLiteral("u1");
    user.allClients = user.allMarkets = user.allMedia = user.allMediaTypes = user.allVendors = true;
    user.costShowClient = user.costShowVendor = true;
    for (const bool detail : {false, true}) {
        ReportConditions c;
        c.month = QStringLiteral("202601");
        c.key(LookupKind::Media) = QStringLiteral("M1");
        c.detail = detail;
        std::vector<double> program, raw;
        int rows = 0;
        for (int r = 0; r < rounds; ++r) {
            double a = 0, b = 0, ma = 0, mb = 0;
            int ra = 0, rb = 0;
            bench::alternate(
                r,
                [&] {
                    QElapsedTimer w;
                    w.start();
                    const auto rep = PackageSalesStore(session.db(), user).report(c);
                    if (!rep)
                        die(rep.error().text);
                    a = double(rep->totalSeconds);
                    ra = 0;
                    for (const PackageSalesLine& l : rep->lines)
                        for (const auto& s : l.seconds)
                            ra += s ? 1 : 0;
                    ma = double(w.nsecsElapsed()) / 1e6;
                },
                [&] {
                    QElapsedTimer w;
                    w.start();
                    b = rawSeconds(session.db(), inlined(PackageSalesQuery(c, user)), &rb);
                    mb = double(w.nsecsElapsed()) / 1e6;
                });
            if (ra != rb || qAbs(a - b) > 0.5)
                die(QStringLiteral("the reads differ (%1 / %2)").arg(a).arg(b));
            rows = ra;
            program.push_back(ma);
            raw.push_back(mb);
        }
        out << QStringLiteral("%1 package sales %2: %3 records, program %4 ms, raw %5 ms, ratio %6")
                   .arg(label, detail ? QStringLiteral("per order") : QStringLiteral("per product"))
                   .arg(rows)
                   .arg(median(program), 0, 'f', 0)
                   .arg(median(raw), 0, 'f', 0)
                   .arg(median(program) / median(raw), 0, 'f', 2)
            << Qt::endl;
    }
}

// A 2 000-row report of a 31-day month with every day filled.
PackageSalesReport bigReport()
{
    std::vector<PackageSalesRecord> recs;
    for (int g = 0; g < 2000; ++g)
        for (int d = 1; d <= 31; ++d)
            recs.push_back({QStringLiteral("O%1").arg(g), QStringLiteral("%1").arg(g, 5, 10, QLatin1Char('0')),
                            QStringLiteral("公司%1").arg(g % 7), QStringLiteral("客户%1").arg(g % 50),
                            QStringLiteral("产品%1").arg(g), QStringLiteral("202601%1").arg(d, 2, 10, QLatin1Char('0')),
                            15 * (d % 4 + 1), Money::fromInt(100 + d), Money::fromInt(60 + d)});
    return FoldPackageSales(recs, 31, false, {true, true});
}

double writeOurs(const QString& tpl, const PackageSalesReport& rep, const QString& path)
{
    QElapsedTimer t;
    t.start();
    auto wb = xl::Workbook::open(tpl);
    if (!wb)
        die(QStringLiteral("template unreadable: ") + tpl);
    wb->setCompressionLevel(kSameLevel);
    PackageExportWriter writer(rep, {QStringLiteral("供应商"), QStringLiteral("媒体"), QStringLiteral("202601"),
                                     QDate(2026, 2, 1)});
    Session unused;  // the writer reads nothing
    output::RunContext ctx{unused.db(), {}};
    writer.writeKey(*wb, QString(), 0, ctx);
    if (!wb->save(path))
        die(QStringLiteral("save failed"));
    return t.nsecsElapsed() / 1e9;
}

#ifdef K7_HAVE_XLSXWRITER
double writeLxw(const PackageSalesReport& rep, const QString& path)
{
    QElapsedTimer t;
    t.start();
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "套播月报");
    const auto text = [ws](int row, int col, const QString& s) {
        worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), s.toUtf8().constData(), nullptr);
    };
    const auto num = [ws](int row, int col, double v) {
        worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), v, nullptr);
    };
    text(5, 4, QStringLiteral("供应商"));
    text(5, 24, QStringLiteral("媒体"));
    text(5, 43, QStringLiteral("2026-01"));
    text(5, 54, QStringLiteral("2026-02-01"));
    const int moved = std::max(0, int(rep.lines.size()) - 21);
    for (int d = 1; d <= rep.days; ++d) {
        const auto [row, col] = PackageExportWriter::dailyCell(false, d);
        num(row + moved, col, double(rep.receivable[size_t(d - 1)].units()) / double(Money::Scale));
        num(row + 6 + moved, col, double(rep.payable[size_t(d - 1)].units()) / double(Money::Scale));
    }
    for (size_t i = 0; i < rep.lines.size(); ++i) {
        const PackageSalesLine& l = rep.lines[i];
        const int row = 9 + int(i);
        text(row, 1, l.companyName);
        text(row, 6, l.clientName);
        text(row, 13, l.productName);
        for (int d = 0; d < rep.days; ++d)
            if (l.seconds[size_t(d)])
                num(row, 19 + d, double(*l.seconds[size_t(d)]));
        num(row, 52, double(l.cost->units()) / double(Money::Scale));
        num(row, 55, double(l.costMedia->units()) / double(Money::Scale));
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        die(QStringLiteral("libxlsxwriter: save failed"));
    return t.nsecsElapsed() / 1e9;
}
#endif

void exportBench(int rounds)
{
    const QString tpl = QCoreApplication::applicationDirPath() + QStringLiteral("/Template/pk_summary.xltx");
    const PackageSalesReport rep = bigReport();
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    std::printf("\npackage sales export, %d rows, deflate level %d; load average %s\n", int(rep.lines.size()),
                kSameLevel, qPrintable(bench::loadAverage()));
#ifdef K7_HAVE_XLSXWRITER
    const QString lxw = dir.filePath(QStringLiteral("lxw.xlsx"));
    std::vector<double> ratios, a, b;
    for (int r = 0; r < rounds; ++r) {
        double x = 0, y = 0;
        bench::alternate(r, [&] { x = writeOurs(tpl, rep, ours); }, [&] { y = writeLxw(rep, lxw); });
        a.push_back(x);
        b.push_back(y);
        ratios.push_back(x / y);
        std::printf("  round %d: export %.3f s, libxlsxwriter %.3f s, ratio %.2f\n", r + 1, x, y, x / y);
    }
    std::printf("| rows | export, median s | libxlsxwriter, median s | export / libxlsxwriter, median of paired ratios |\n"
                "|---|---|---|---|\n| %d | %.3f | %.3f | %.2f |\n",
                int(rep.lines.size()), median(a), median(b), median(ratios));
#else
    std::printf("export %.3f s; libxlsxwriter: not built\n", writeOurs(tpl, rep, ours));
#endif
    std::printf("load average after: %s\n", qPrintable(bench::loadAverage()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 3);
    if (argc > 2)
        gSpots = std::max(1000, atoi(argv[2]));
    exportBench(std::max(rounds, 5));
    bench::onBothEngines(QStringLiteral("k7_bench_package"), rounds, runOn);
    return 0;
}

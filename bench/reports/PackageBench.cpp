// The monthly package sales report over 1 000 000 spot rows: the program's
// read (the store with bound values, records folded into lines and day
// totals) against the raw statement with its values written into the text,
// read whole; both must give the same seconds, else the run stops (exit 1).
// Then its export of a 2 000-row report into the template against
// libxlsxwriter writing the same cells at the same deflate level.
// SQLite, and PostgreSQL when K7_BENCH_PG holds "host=... port=... user=...".
//   bench_reports_package [rounds] [spots]
#include "ExportRace.h"
#include "ReferenceStatements.h"
#include "ReportBench.h"
#include "reports/data/PackageExport.h"
#include "reports/data/PackageSales.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#ifdef K7_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

using namespace k7;
using namespace k7::reports;
using bench::die;
using bench::must;

namespace {

int gSpots = 1000000;

void fill(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const auto series = [pg](qint64 count) { return bench::numberRows(pg, count); };
    const int lines = gSpots / 10, orders = lines / 5;
    bench::fillReportMasters(db, pg);
    bench::fillReportOrders(db, pg, orders);
    // Two media; nine lines in ten belong to a package, one in three of those its own line.
    run(QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Vendor_ID, Length, Price_Net, "
                       "Price_Net_Media, Package_ID, Package_Item) SELECT i, 'O' || (i % %1 + 1), 'M' || (i % 2 + 1), "
                       "i % 10 + 1, 15, 100, 60, CASE WHEN i % 10 = 0 THEN '' ELSE 'PK' || (i % %1 + 1) END, "
                       "i % 3 FROM ")
            .arg(orders) +
        series(lines));
    bench::fillReportSpots(db, pg, lines, gSpots, 59);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    bench::openFilled(session, label, cs, QStringLiteral("%1 spot rows").arg(gSpots), fill);
    QTextStream out(stdout);
    const UserContext user = bench::reportUser();
    Database& db = session.db();
    // The records digested as they come (the record keeps the keys it folds
    // by), each folded into lines and day totals as the report does.
    const auto packageCase = [&](bool detail) {
        ReportConditions c;
        c.month = QStringLiteral("202601");
        c.key(LookupKind::Media) = QStringLiteral("M1");
        c.detail = detail;
        QStringList columns = {QStringLiteral("Product_ID"), QStringLiteral("Company_Name"),
                               QStringLiteral("Client_Name"), QStringLiteral("Product_Name"),
                               QStringLiteral("Show_Date"),  QStringLiteral("Length"),
                               QStringLiteral("Cost"),       QStringLiteral("Cost_Media")};
        if (detail)
            columns.prepend(QStringLiteral("Order_ID"));
        return bench::ReportCase{
            detail ? QStringLiteral("package sales per order") : QStringLiteral("package sales per product"),
            [&db, &user, c] {
                bench::RowDigest d;
                PackageSalesFold fold(DaysOfMonth(c.month), c.detail, PriceView::of(user));
                const Status s = PackageSalesStore(db, user).eachRecord(c, [&](const PackageSalesRecord& r) {
                    if (c.detail)
                        d.add(r.orderId);
                    for (const QString& t : {r.productId, r.companyName, r.clientName, r.productName, r.showDate})
                        d.add(t);
                    d.add(r.length);
                    d.add(r.cost);
                    d.add(r.costMedia);
                    d.endRow();
                    fold.add(r);
                });
                if (!s)
                    die(s.error().text);
                fold.take();
                return d;
            },
            bench::rawRead(db, PackageSalesQuery(c, user), columns),
            bench::spotScan(db, c.month + QStringLiteral("01"), c.month + QStringLiteral("31")),
            [&db, q = bench::reference::PackageSalesQuery(c, user), columns] {
                return bench::statementDigest(db, q, columns);
            }};
    };
    bench::raceReads(out, label, rounds, {packageCase(false), packageCase(true)});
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

#ifdef K7_HAVE_XLSXWRITER
void writeLxw(const PackageSalesReport& rep, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "套播月报");
    const auto text = [ws](int row, int col, const QString& s) {
        worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), s.toUtf8().constData(), nullptr);
    };
    const auto num = [ws](int row, int col, double v) {
        worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), v, nullptr);
    };
    // As the writer: a number where the amount is held, else its mark.
    const auto money = [&](int row, int col, const Money& m) {
        if (const Held<double> d = m.toDouble(); d.isHeld())
            num(row, col, *d);
        else
            text(row, col, m.toPlain());
    };
    text(5, 4, QStringLiteral("供应商"));
    text(5, 24, QStringLiteral("媒体"));
    text(5, 43, QStringLiteral("2026-01"));
    text(5, 54, QStringLiteral("2026-02-01"));
    const int moved = std::max(0, int(rep.lines.size()) - 21);
    for (int d = 1; d <= rep.days; ++d) {
        const auto [row, col] = PackageExportWriter::dailyCell(false, d);
        money(row + moved, col, rep.receivable[size_t(d - 1)]);
        money(row + 6 + moved, col, rep.payable[size_t(d - 1)]);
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
        money(row, 52, *l.cost);
        money(row, 55, *l.costMedia);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        die(QStringLiteral("libxlsxwriter: save failed"));
}
#endif

void exportBench(int rounds)
{
    const PackageSalesReport rep = bigReport();
    bench::raceExport(
        "package sales export", "export", int(rep.lines.size()), rounds,
        [&](const QString& path) {
            PackageExportWriter writer(rep, {QStringLiteral("供应商"), QStringLiteral("媒体"), QStringLiteral("202601"),
                                             QDate(2026, 2, 1)});
            bench::writeTemplate(writer, path);
        },
#ifdef K7_HAVE_XLSXWRITER
        [&](const QString& path) { writeLxw(rep, path); }
#else
        nullptr
#endif
    );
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

// The salesperson performance report over 1 000 000 spot rows: the program's
// read (the store with bound values, rows folded into months with their
// subtotals) against the raw statement with its values written into the
// text, read whole, without and with commission and tax; both must give the
// same rows and income total, else the run stops (exit 1). SQLite, and
// PostgreSQL when K7_BENCH_PG holds "host=... port=... user=..."
// (K7_BENCH_PG_ONLY=1 skips SQLite). Then the print of 5 000 rows into the
// "sales4" template against libxlsxwriter writing the same cells at the same
// deflate level; paired rounds, the side that runs first alternating.
//   bench_reports_salesperson [rounds] [spots]
#include "ExportRace.h"
#include "ReferenceStatements.h"
#include "ReportBench.h"
#include "reports/data/SalesPerformance.h"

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

// Spot rows to create; main replaces it with the second argument, raised to at least 1000.
int gSpots = 1000000;
// The print race always writes this many rows, whatever the spot count.
constexpr int kPrintRows = 5000;

// Orders of 40 salespeople (a tenth naming no user), half with commissions,
// spots over January and February 2026.
void fill(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const auto series = [pg](qint64 count) { return bench::numberRows(pg, count); };
    // Ten spots per line and five lines per order: 1 000 000 spots give 100 000 lines and 20 000
    // orders.
    const int lines = gSpots / 10, orders = lines / 5;
    bench::fillReportMasters(db, pg);
    // 36 users are inserted, while the orders' AE takes forty values, 'u' || (i % 40 + 1). Some AE
    // values therefore name no user.
    run(QStringLiteral("INSERT INTO sys_User (User_ID, User_Name) SELECT 'u' || i, 'seller ' || i FROM ") + series(36));
    // Every tenth order is inactive. Even orders carry Ad_Comm 0.1, and odd orders carry
    // Agency_Comm 0.05 and Tax_Agency 1, so the commission and tax case has work to do on half the
    // orders.
    run(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Order_Status, Is_Active, Market_ID, "
                       "Media_Type, Start_Date, End_Date, AE, Ad_Comm, Agency_Comm, Tax, Tax_Ad, Tax_Agency) "
                       "SELECT 'O' || i, i % 500 + 1, i % 500 + 1, i % 4, CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END, "
                       "'SH', 'TV', '20260101', '20260228', 'u' || (i % 40 + 1), "
                       "CASE WHEN i % 2 = 0 THEN 0.1 ELSE 0 END, 0.05 * (i % 2), 0.06, 1, i % 2 FROM ") +
        series(orders));
    bench::fillReportLines(db, pg, orders, lines, gSpots);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    bench::openFilled(session, label, cs, QStringLiteral("%1 spot rows").arg(gSpots), fill);
    const UserContext user = bench::reportUser();
    ReportConditions plain;
    plain.from = QDate(2026, 1, 1);
    plain.to = QDate(2026, 2, 28);
    // The taxed conditions are a copy of the plain ones with only the tax flag set, so both cases
    // read the same period.
    ReportConditions taxed = plain;
    taxed.tax = true;
    Database& db = session.db();
    // The spot scan takes the period as yyyyMMdd text: "20260101" to "20260228".
    const QString from = plain.from.toString(QStringLiteral("yyyyMMdd")), to = plain.to.toString(QStringLiteral("yyyyMMdd"));
    const auto performanceCase = [&](const QString& name, const ReportConditions& c) {
        return bench::ReportCase{
            name,
            [&db, &user, c] {
                const auto rs = SalesPerformanceStore(db, user).rows(c);
                if (!rs)
                    die(rs.error().text);
                bench::RowDigest d;
                for (const PerformanceRow& r : *rs) {
                    for (const QString& t :
                         {r.month, r.userName, r.clientName, r.productName, r.orderId, r.startDate, r.endDate})
                        d.add(t);
                    d.add(r.budget);
                    d.add(r.costMedia);
                    d.add(r.mediaName);
                    d.add(r.remark);
                    d.endRow();
                }
                // The month lines are built and discarded, so folding rows into months and
                // subtotals is timed as part of the program's read.
                PerformanceLines(*rs);
                return d;
            },
            bench::rawRead(db, SalesPerformanceQuery(c, user, db.dialect())), bench::spotScan(db, from, to),
            [&db, q = bench::reference::SalesPerformanceQuery(c, user)] { return bench::statementDigest(db, q); }};
    };
    QTextStream out(stdout);
    bench::raceReads(out, label, rounds,
                     {performanceCase(QStringLiteral("two months"), plain),
                      performanceCase(QStringLiteral("two months, commission and tax"), taxed)});
    out << label << ": load average after " << bench::loadAverage() << Qt::endl;
}

// ---- the print

std::vector<PerformanceExportWriter::Row> printRows()
{
    // The print rows: sale 1000 + i and media 600 + i % 700, with cost as their difference. For
    // example, i = 800 gives 1800, 700 and 1100. Order_ID is zero-padded to five digits, so i = 42
    // gives BK260100042.
    std::vector<PerformanceExportWriter::Row> rows;
    for (int i = 0; i < kPrintRows; ++i) {
        const double sale = 1000 + i, media = 600 + (i % 700);
        rows.push_back({{QStringLiteral("User_Name"), QStringLiteral("业务%1").arg(i % 40)},
                        {QStringLiteral("Order_ID"), QStringLiteral("BK2601%1").arg(i, 5, 10, QLatin1Char('0'))},
                        {QStringLiteral("Client_Name"), QStringLiteral("客户%1").arg(i % 500)},
                        {QStringLiteral("Product_Name"), QStringLiteral("产品%1").arg(i % 500)},
                        {QStringLiteral("Media_Name"), QStringLiteral("媒体%1").arg(i % 20)},
                        {QStringLiteral("Period"), QStringLiteral("01.01-02.28")},
                        {QStringLiteral("Budget"), QString::number(sale, 'f', 2)},
                        {QStringLiteral("Cost_Media"), QString::number(media, 'f', 2)},
                        {QStringLiteral("Cost"), QString::number(sale - media, 'f', 2)},
                        {QStringLiteral("Remark"), QStringLiteral("备注%1").arg(i % 7)}});
    }
    return rows;
}

// The column order of the libxlsxwriter side. Indexes 6 to 8 are Budget, Cost_Media and Cost,
// which writeLxw writes as numbers.
const char* const kKeys[] = {"User_Name", "Order_ID", "Client_Name", "Product_Name", "Media_Name",
                             "Period",    "Budget",   "Cost_Media",  "Cost",         "Remark"};

#ifdef K7_HAVE_XLSXWRITER
void writeLxw(const std::vector<PerformanceExportWriter::Row>& rows, const QString& path)
{
    // The path is encoded for the file system before it is handed to the C library.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "业绩表");
    lxw_format* amount = workbook_add_format(wb);
    format_set_num_format(amount, "#,##0.00");
    format_set_border(amount, LXW_BORDER_THIN);
    lxw_format* text = workbook_add_format(wb);
    format_set_border(text, LXW_BORDER_THIN);
    // Fixed cells come first: the period at row 2, column 1, and the three amount headings in row
    // 4, columns 6 to 8. Data rows start at row 5.
    worksheet_write_string(ws, 2, 1, "2026/01/01-2026/02/28", nullptr);
    const char* heads[] = {"收入", "支出", "利润"};
    for (int h = 0; h < 3; ++h)
        worksheet_write_string(ws, 4, lxw_col_t(6 + h), heads[h], nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto row = lxw_row_t(5 + i);
        for (int c = 0; c < 10; ++c) {
            const QString v = rows[i].value(QLatin1String(kKeys[c]));
            // The three amount columns are written as numbers in the "#,##0.00" format; every
            // other column is written as UTF-8 text with a thin border.
            if (c >= 6 && c <= 8)
                worksheet_write_number(ws, row, lxw_col_t(c), v.toDouble(), amount);
            else
                worksheet_write_string(ws, row, lxw_col_t(c), v.toUtf8().constData(), text);
        }
    }
    // workbook_close writes the file; if it fails, the run stops.
    if (workbook_close(wb) != LXW_NO_ERROR)
        die(QStringLiteral("libxlsxwriter: save failed"));
}
#endif

void printWorkbook(int rounds)
{
    const auto rows = printRows();
    bench::raceExport(
        "salesperson print", "print", kPrintRows, rounds,
        [&](const QString& path) {
            // The program's side: the writer gets the period and the rows, and writeTemplate saves
            // it to the path of the round.
            PerformanceExportWriter writer(QDate(2026, 1, 1), QDate(2026, 2, 28), rows);
            bench::writeTemplate(writer, path);
        },
#ifdef K7_HAVE_XLSXWRITER
        [&](const QString& path) { writeLxw(rows, path); }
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
    // The print race runs at least five rounds, even when fewer are asked for.
    printWorkbook(std::max(rounds, 5));
    // With K7_BENCH_PRINT_ONLY set, only the print race runs and no database is filled.
    if (!qEnvironmentVariableIsSet("K7_BENCH_PRINT_ONLY"))
        bench::onBothEngines(QStringLiteral("k7_bench_salesperson"), rounds, runOn);
    return 0;
}

// The package airtime report over 1 000 000 spot rows: the program's read
// (both statements' records through the store with bound values, folded
// into rows) against its raw statement with the values written into the text,
// read whole; both must see the same spots, else the run stops (exit 1).
// Then the export of a 2 000-row report into its template against
// libxlsxwriter writing the same cells at the same deflate level.
// SQLite, and PostgreSQL when K7_BENCH_PG holds "host=... port=... user=...".
//   bench_reports_airtime [rounds] [spots]
#include "ExportRace.h"
#include "ReferenceStatements.h"
#include "ReportBench.h"
#include "reports/data/AirtimeExport.h"
#include "reports/data/PackageAirtime.h"

#include <QCoreApplication>
#include <QFile>

#ifdef K7_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

using namespace k7;
using namespace k7::reports;
using namespace k7::bench;

namespace {

int gSpots = 1000000;

void fill(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const int lines = gSpots / 10, orders = lines / 5;
    run(QStringLiteral("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('M1', 'medium 1', 'TV')"));
    run(QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) SELECT i, i, 'product ' || i FROM ") +
        numberRows(pg, 200));
    run(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Order_Status, Is_Active, Market_ID, "
                       "Media_Type) SELECT 'O' || i, i % 200 + 1, i % 200 + 1, 1, 1, 'SH', 'TV' FROM ") +
        numberRows(pg, orders));
    // 40 slots (start, length, programme) with two prices; every tenth line outside a package.
    run(QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Program_Name, Start_Time, Length, GRPs, "
                       "Price_Media, Discount_Media, Price_Net_Media, Package_ID, Package_Item) SELECT i, "
                       "'O' || (i % %1 + 1), 'M1', 'P' || (i % 5), '0' || (800 + i % 8), 15 + 15 * (i % 2), 1.5, "
                       "200 + 100 * (i % 2), 0.5, 100 + 50 * (i % 2), CASE WHEN i % 10 = 0 THEN '' ELSE 'PK' END, "
                       "1 + i % 3 FROM ")
            .arg(orders) +
        numberRows(pg, lines));
    fillReportSpots(db, pg, lines, gSpots, 31);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    openFilled(session, label, cs, QStringLiteral("%1 spot rows").arg(gSpots), fill);
    const UserContext user = reportUser();
    ReportConditions c;
    c.month = QStringLiteral("202601");
    c.key(LookupKind::Media) = QStringLiteral("M1");
    Database& db = session.db();
    // Both statements' records digested in order (the record keeps no medium
    // key: the medium is the one asked for), then folded into slot rows.
    const auto columns = [](bool perProduct) {
        QStringList names = {QStringLiteral("Media_Name"), QStringLiteral("Program_Name"), QStringLiteral("Position"),
                             QStringLiteral("Start_Time"), QStringLiteral("Length"),       QStringLiteral("GRPs"),
                             QStringLiteral("Price"),      QStringLiteral("Discount"),     QStringLiteral("Price_Net"),
                             QStringLiteral("Spots"),      QStringLiteral("Show_Date")};
        if (perProduct)
            names = QStringList{QStringLiteral("Product_ID"), QStringLiteral("Product_Name")} + names;
        return names;
    };
    const CaseRead program = [&] {
        // As the window reads them: one read, summed by the store where the
        // engine groups only by sorting, else by one statement.
        PackageAirtimeStore store(db, user);
        std::vector<AirtimeRecord> totals, products;
        if (!store.summedRecords(c, &products, &totals))
            die(QStringLiteral("airtime read"));
        RowDigest d;
        for (const auto* list : {&totals, &products})
            for (const AirtimeRecord& r : *list) {
                if (list == &products) {
                    d.add(r.productId);
                    d.add(r.productName);
                }
                for (const QString& t : {r.mediaName, r.program, r.position, r.startTime})
                    d.add(t);
                d.add(r.length);
                for (const Money& m : {r.grps, r.price, r.discount, r.priceNet})
                    d.add(m);
                d.add(r.spots);
                d.add(r.showDate);
                d.endRow();
            }
        AirtimeRows(products, totals);
        return d;
    };
    const auto both = [&db, columns](const SqlFragment& single, const SqlFragment& perProduct) {
        return [&db, single, perProduct, columns] {
            RowDigest d;
            digestStatement(d, db, single, columns(false));
            digestStatement(d, db, perProduct, columns(true));
            return d;
        };
    };
    // The raw side: the statement the program runs, its values written in;
    // on SQLite, whose store sums the spot rows itself, the two statements
    // the engine would otherwise run.
    const CaseRead raw = db.dialect().groupsBySorting()
        ? both(inlined(AirtimeQuery(c, user, false)), inlined(AirtimeQuery(c, user, true)))
        : CaseRead([&db, q = inlined(AirtimeBothQuery(c, user)), columns] {
              RowDigest d;
              DbError e;
              must(db.forEachRow(
                       q.text, q.params,
                       [&](const Cursor& row) {
                           const bool perProduct = row.value(row.indexOf(QStringLiteral("Part"))).toInt() == 1;
                           for (const QString& name : columns(perProduct))
                               d.add(row.value(row.indexOf(name)));
                           d.endRow();
                           return true;
                       },
                       &e, Database::Fetch::Whole),
                   QStringLiteral("raw read"), e);
              return d;
          });
    QTextStream out(stdout);
    raceReads(out, label, rounds,
              {{QStringLiteral("airtime, one month"), program, raw,
                spotScan(db, c.month + QStringLiteral("01"), c.month + QStringLiteral("31")),
                both(reference::AirtimeQuery(c, user, false), reference::AirtimeQuery(c, user, true))}});
    out << "load average after: " << loadAverage() << Qt::endl;
}

// A 2 000-row report: 40 products of 24 slots each, then the totals.
std::vector<AirtimeRow> exportRows()
{
    std::vector<AirtimeRow> out;
    const auto line = [](int i, qint64 factor) {
        AirtimeRow r;
        r.mediaName = QStringLiteral("medium 1");
        r.program = QStringLiteral("programme %1").arg(i % 24);
        r.startTime = QStringLiteral("%1").arg(800 + i % 24, 4, 10, QLatin1Char('0'));
        r.length = 30;
        r.grps = Money::fromUnits(15000);
        r.price = Money::fromInt(200);
        r.discount = Money::fromUnits(5000);
        r.priceNet = Money::fromInt(100);
        for (int d = 0; d < 31; ++d)
            r.days[size_t(d)] = (1 + (i + d) % 3) * factor;
        r.spots = 62;
        return r;
    };
    for (int p = 0; p < 40; ++p) {
        AirtimeRow h;
        h.kind = AirtimeKind::Product;
        h.mediaName = QStringLiteral("product %1").arg(p);
        out.push_back(h);
        for (int s = 0; s < 24; ++s)
            out.push_back(line(s, 1));
    }
    AirtimeRow total;
    total.kind = AirtimeKind::Totals;
    total.mediaName = QStringLiteral("合计");
    out.push_back(total);
    for (int i = 0; out.size() < 2000; ++i)
        out.push_back(line(i, 30));
    return out;
}

#ifdef K7_HAVE_XLSXWRITER
// The same cells: texts in A, C, D, numbers from F on, product rows merged.
void writeLxw(const std::vector<AirtimeRow>& rows, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "套播时间");
    worksheet_write_string(ws, 2, 0, "电视套播时间统计月报表", nullptr);
    worksheet_write_string(ws, 4, 0, "统计月份:2026-01", nullptr);
    int products = 0;
    while (rows[size_t(products)].kind != AirtimeKind::Totals)
        ++products;
    const auto put = [&](lxw_row_t r, const AirtimeRow& row) {
        const QStringList cells = AirtimeTexts(row);
        if (row.kind == AirtimeKind::Product) {
            worksheet_merge_range(ws, r, 0, r, 43, cells[0].toUtf8().constData(), nullptr);
            return;
        }
        for (int i = 0; i < cells.size(); ++i) {
            if (cells[i].isEmpty())
                continue;
            const lxw_col_t col = lxw_col_t(i == 0 ? 0 : i + 1);
            bool ok = false;
            const double v = cells[i].toDouble(&ok);
            if (col >= 5 && ok)
                worksheet_write_number(ws, r, col, v, nullptr);
            else
                worksheet_write_string(ws, r, col, cells[i].toUtf8().constData(), nullptr);
        }
    };
    for (int i = 0; i < products; ++i)
        put(lxw_row_t(7 + i), rows[size_t(i)]);
    const int totalsAt = 25 + std::max(0, products - 15);
    for (size_t i = size_t(products) + 1; i < rows.size(); ++i)
        put(lxw_row_t(totalsAt + int(i) - products - 1), rows[i]);
    if (workbook_close(wb) != LXW_NO_ERROR)
        die(QStringLiteral("libxlsxwriter: save failed"));
}
#endif

void exportRun(int rounds)
{
    const std::vector<AirtimeRow> rows = exportRows();
    raceExport(
        "airtime export", "export", int(rows.size()), rounds,
        [&](const QString& path) {
            AirtimeExportWriter writer(QStringLiteral("202601"), QString(), rows);
            writeTemplate(writer, path);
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
    const int rounds = roundsArg(argc, argv, 3);
    if (argc > 2)
        gSpots = std::max(1000, atoi(argv[2]));
    exportRun(std::max(rounds, 5));
    onBothEngines(QStringLiteral("k7_bench_airtime"), rounds, runOn);
    return 0;
}

// The package airtime report over 1 000 000 spot rows: the program's read
// (both statements through the store with bound values, folded into rows)
// against the two raw statements with their values written into the text,
// read whole; both must see the same spots, else the run stops (exit 1).
// Then the export of a 2 000-row report into its template against
// libxlsxwriter writing the same cells at the same deflate level.
// SQLite, and PostgreSQL when K7_BENCH_PG holds "host=... port=... user=...".
//   bench_reports_airtime [rounds] [spots]
#include "../BenchDb.h"
#include "../BenchSql.h"
#include "../BenchStats.h"
#include "platform/database/Migrations.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "reports/data/AirtimeExport.h"
#include "reports/data/PackageAirtime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#ifdef K7_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

using namespace k7;
using namespace k7::reports;
using namespace k7::bench;

namespace {

int gSpots = 1000000;
constexpr int kLevel = 6;  // zlib's default, the level libxlsxwriter writes with

void fill(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const QString date = pg ? QStringLiteral("to_char(DATE '2026-01-01' + (i % 31), 'YYYYMMDD')")
                            : QStringLiteral("strftime('%Y%m%d', date('2026-01-01', '+' || (i % 31) || ' days'))");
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
    run(QStringLiteral("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) SELECT i % %1 + 1, %2, i, 1 + i % 2 FROM ")
            .arg(lines)
            .arg(date) +
        numberRows(pg, gSpots));
    run(QStringLiteral("ANALYZE"));
}

qint64 rawSpots(Database& db, const SqlFragment& q, int* records)
{
    Recordset rs;
    DbError e;
    must(db.select(q.text, q.params, rs, &e), QStringLiteral("raw read"), e);
    const int f = rs.indexOf(QStringLiteral("Spots"));
    qint64 t = 0;
    for (int r = 0; r < rs.size(); ++r)
        t += rs.value(r, f).toLongLong();
    *records = rs.size();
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
    std::printf("%s: %d spot rows filled in %.0f s; load average %s\n", qPrintable(label), gSpots, t.elapsed() / 1000.0,
                qPrintable(loadAverage()));
    UserContext user;
    user.userId = QStringLiteral("u1");
    user.allClients = user.allMarkets = user.allMedia = user.allMediaTypes = user.allVendors = true;
    user.costShowClient = user.costShowVendor = true;
    ReportConditions c;
    c.month = QStringLiteral("202601");
    c.key(LookupKind::Media) = QStringLiteral("M1");
    std::vector<double> program, raw;
    for (int r = 0; r < rounds; ++r) {
        qint64 a = 0, b = 0;
        int rows = 0, records = 0;
        double ma = 0, mb = 0;
        alternate(
            r,
            [&] {
                QElapsedTimer w;
                w.start();
                const auto out = PackageAirtimeStore(session.db(), user).rows(c);
                if (!out)
                    die(out.error().text);
                for (const AirtimeRow& row : *out)
                    a += row.spots;
                rows = int(out->size());
                ma = double(w.nsecsElapsed()) / 1e6;
            },
            [&] {
                QElapsedTimer w;
                w.start();
                int n1 = 0, n2 = 0;
                b = rawSpots(session.db(), inlined(AirtimeQuery(c, user, false)), &n1) +
                    rawSpots(session.db(), inlined(AirtimeQuery(c, user, true)), &n2);
                records = n1 + n2;
                mb = double(w.nsecsElapsed()) / 1e6;
            });
        if (a != b)
            die(QStringLiteral("the reads differ (%1 / %2)").arg(a).arg(b));
        program.push_back(ma);
        raw.push_back(mb);
        std::printf("  round %d: %d rows from %d records, program %.0f ms, raw %.0f ms\n", r + 1, rows, records, ma, mb);
    }
    std::printf("| %s | airtime, one month | %.0f | %.0f | %.2f |\n", qPrintable(label), median(program), median(raw),
                median(program) / median(raw));
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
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

double writeOurs(const QString& tpl, const std::vector<AirtimeRow>& rows, const QString& path)
{
    QElapsedTimer t;
    t.start();
    auto wb = xl::Workbook::open(tpl);
    if (!wb)
        die(QStringLiteral("template unreadable: ") + tpl);
    wb->setCompressionLevel(kLevel);
    AirtimeExportWriter writer(QStringLiteral("202601"), QString(), rows, true);
    Session unused;  // the writer reads nothing
    output::RunContext ctx{unused.db(), {}};
    writer.writeKey(*wb, QString(), 0, ctx);
    if (!wb->save(path))
        die(QStringLiteral("save failed"));
    return t.nsecsElapsed() / 1e9;
}

#ifdef K7_HAVE_XLSXWRITER
// The same cells: texts in A, C, D, numbers from F on, product rows merged.
double writeLxw(const std::vector<AirtimeRow>& rows, const QString& path)
{
    QElapsedTimer t;
    t.start();
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "套播时间");
    worksheet_write_string(ws, 2, 0, "电视套播时间统计月报表", nullptr);
    worksheet_write_string(ws, 4, 0, "统计月份:2026-01", nullptr);
    int products = 0;
    while (rows[size_t(products)].kind != AirtimeKind::Totals)
        ++products;
    const auto put = [&](lxw_row_t r, const AirtimeRow& row) {
        const QStringList cells = AirtimeTexts(row, true);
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
    return t.nsecsElapsed() / 1e9;
}
#endif

void exportRun(int rounds)
{
    const QString tpl = QCoreApplication::applicationDirPath() + QStringLiteral("/Template/pk_summary_pib.xltx");
    const std::vector<AirtimeRow> rows = exportRows();
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    std::printf("\nairtime export, %d rows, deflate level %d; load average %s\n", int(rows.size()), kLevel,
                qPrintable(loadAverage()));
#ifdef K7_HAVE_XLSXWRITER
    const QString lxw = dir.filePath(QStringLiteral("lxw.xlsx"));
    std::vector<double> a, b, ratios;
    for (int r = 0; r < rounds; ++r) {
        double x = 0, y = 0;
        alternate(r, [&] { x = writeOurs(tpl, rows, ours); }, [&] { y = writeLxw(rows, lxw); });
        a.push_back(x);
        b.push_back(y);
        ratios.push_back(x / y);
        std::printf("  round %d: export %.3f s, libxlsxwriter %.3f s, ratio %.2f\n", r + 1, x, y, x / y);
    }
    std::printf("| airtime export | %.3f | %.3f | %.2f |\n", median(a), median(b), median(ratios));
#else
    (void)rounds;
    std::printf("export %.3f s; libxlsxwriter: not built\n", writeOurs(tpl, rows, ours));
#endif
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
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

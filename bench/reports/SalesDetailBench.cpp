// The sales detail analysis over 100 000 order lines of ten spot rows each:
// the store's read against the raw statement with its values written into
// the text and a bare scan of the spot rows (every row must equal the raw
// statement's and the reference statement's, else the run stops, exit 1);
// then the window's first screen (from Refresh to the first painted rows)
// and its full load (every line, subtotal and total in the grid) against the
// raw statement, which must give as many rows as the grid has lines. The
// side that reads first alternates. SQLite, and PostgreSQL when K7_BENCH_PG holds
// "host=... port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_salesdetail [rounds] [lines]
#include "ReferenceStatements.h"
#include "ReportBench.h"
#include "platform/grid/Grid.h"
#include "reports/SalesDetailWindow.h"
#include "reports/data/SalesDetail.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTextStream>

using namespace k7;
using namespace k7::reports;
using bench::die;
using bench::median;
using bench::must;

namespace {

// Order lines to create; main replaces it with the second argument, raised to at least 1000,
// before any engine is filled.
int gLines = 100000;
constexpr int kSpotsPerLine = 10;

void fillDetail(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    const auto series = [pg](qint64 count) { return bench::numberRows(pg, count); };
    // Five lines per order, so the default 100 000 lines give 20 000 orders.
    const int orders = gLines / 5;
    run(QStringLiteral("INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('SH', 'SH'), ('BJ', 'BJ')"));
    run(QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name) SELECT i, 'client ' || i FROM ") + series(500));
    run(QStringLiteral("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) SELECT 'M' || i, 'medium ' || i, 'TV' FROM ") +
        series(20));
    run(QStringLiteral("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name) SELECT i, 'vendor ' || i FROM ") + series(10));
    run(QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) SELECT i, i, 'product ' || i FROM ") +
        series(500));
    // Order i gets client and product i % 500 + 1, status i % 4, market SH on even i and BJ on
    // odd, and vendor i % 10 + 1; its id 'O' || (100000 + i) is the same form the detail rows
    // compute for their Order_ID.
    run(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Order_Status, Market_ID, Media_Type, "
                       "Start_Date, End_Date, Vendor_ID, Project_Code) SELECT 'O' || (100000 + i), i % 500 + 1, "
                       "i % 500 + 1, i % 4, CASE WHEN i % 2 = 0 THEN 'SH' ELSE 'BJ' END, 'TV', '20260101', '20260228', "
                       "i % 10 + 1, 'P' || i FROM ") +
        series(orders));
    run(QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Vendor_ID, Program_Name, Start_Time, "
                       "End_Time, Length, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media) "
                       "SELECT i, 'O' || (100000 + i % %1 + 1), 'M' || (i % 20 + 1), i % 10 + 1, 'program ' || (i % 50), "
                       "'0800', '0830', 15, 120, 0.85, 100 + i % 7, 80, 0.75, 60 FROM ")
            .arg(orders) +
        series(gLines));
    // The spot-row count is computed as qint64, so a large line count does not overflow the int
    // product.
    bench::fillReportSpots(db, pg, gLines, qint64(gLines) * kSpotsPerLine, 59);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    // The session is installed globally for the windows and stores, and uninstalled at the end of
    // runOn before it goes out of scope.
    Session::install(&session);
    bench::openFilled(session, label, cs, QStringLiteral("%1 lines").arg(gLines), fillDetail);
    // The user id, rights and every all-access flag must be set before UserContext::fromSession
    // copies them on the next lines.
    session.strUserID = QStringLiteral("u1");
    session.strRights = QStringLiteral("1111");
    session.blnAllClients = session.blnAllMarkets = session.blnAllMedia = session.blnAllMediaTypes = true;
    session.blnAllVendors = session.blnCostShowClient = session.blnCostShowVendor = true;
    const UserContext user = UserContext::fromSession(session);
    Database& db = session.db();
    // The store's rows, digested in statement order, against the raw
    // statement and a bare scan of every spot row (the report has no period).
    const auto storeCase = [&](const QString& name, bool tax) {
        // Each case pairs the store's read with the raw statement, the spot scan and the reference
        // statement, so raceReads can time them and compare their digests.
        return bench::ReportCase{
            name,
            [&db, &user, tax] {
                const auto rs = SalesDetailStore(db, user).rows(SalesDetailBase(), tax);
                if (!rs)
                    die(rs.error().text);
                // Fields go into the digest in a fixed order, and each row is closed with endRow.
                bench::RowDigest d;
                for (const SalesDetailRow& r : *rs) {
                    for (const QString& t : {r.clientName, r.productName, r.orderId, r.startDate, r.endDate,
                                             r.mediaName, r.vendorName, r.projectCode})
                        d.add(t);
                    for (const double v : {r.price, r.discount, r.priceNet, r.priceMedia, r.discountMedia, r.priceNetMedia})
                        d.add(v);
                    d.add(r.spots);
                    d.add(r.cost);
                    d.add(r.costMedia);
                    for (const QString& t : {r.marketName, r.materialName, r.programName, r.startTime, r.endTime})
                        d.add(t);
                    d.add(r.length);
                    d.add(r.pib);
                    d.add(r.dayofweek);
                    d.endRow();
                }
                // The outline is built from the rows and thrown away, so its cost falls inside the
                // timed store read.
                DetailOutline(*rs);
                return d;
            },
            bench::rawRead(db, SalesDetailQuery(SalesDetailBase(), tax, user)),
            bench::spotScan(db, QStringLiteral("0"), QStringLiteral("99999999")),
            [&db, q = bench::reference::SalesDetailQuery(SalesDetailBase(), tax, user, {})] {
                return bench::statementDigest(db, q);
            }};
    };
    QTextStream out(stdout);
    bench::raceReads(out, label, rounds,
                     {storeCase(QStringLiteral("sales detail"), false),
                      storeCase(QStringLiteral("sales detail, commission and tax"), true)});
    // The raw statement for the window race is built once, without tax, to match the window's
    // default read.
    const bench::CaseRead raw = bench::rawRead(db, SalesDetailQuery(SalesDetailBase(), false, user));

    // The window is shown and pending events are handled before the rounds start, so the first
    // show is not part of any timing.
    SalesDetailWindow w;
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    std::vector<double> first;
    int lines = 0, rawLines = 0;
    const bench::PairedTimes t = bench::pairedRounds(
        rounds,
        [&] {
            // Clearing the grid and handling its events before the timer starts makes every round
            // load into an empty grid.
            w.grid()->setRowCount(0);
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            // The connection records one first-screen time per round, and it is disconnected as
            // soon as runReport returns. The full time is taken at that return.
            const auto c = QObject::connect(&w, &SalesDetailWindow::firstRowsShown, [&] {
                first.push_back(double(timer.nsecsElapsed()) / 1e6);
            });
            w.runReport();
            QObject::disconnect(c);
            const double full = double(timer.nsecsElapsed()) / 1e6;
            const grid::Grid* g = w.grid();
            // Only Data rows are counted, which leaves out subtotals and totals, so the count is
            // comparable with the raw statement's row count.
            lines = 0;
            for (int i = 0; i < g->rowCount(); ++i)
                if (g->rowKind(i) == grid::RowKind::Data)
                    ++lines;
            return full;
        },
        [&] { return bench::elapsedMs([&] { rawLines = raw().rows(); }); },
        [&](int, double, double) {
            // Each pair is checked as soon as it is run, so a difference stops the run in the
            // round where it appears.
            if (lines != rawLines)
                die(QStringLiteral("the reads differ (%1 lines / %2 rows)").arg(lines).arg(rawLines));
        });
    out << QStringLiteral("%1 window: %2 lines, first screen %3 ms, full load %4 ms, raw %5 ms, median of paired ratios %6, load %7")
                               .arg(label)
                               .arg(lines)
                               .arg(median(first), 0, 'f', 1)
                               .arg(t.medianFirst(), 0, 'f', 0)
                               .arg(t.medianSecond(), 0, 'f', 0)
                               .arg(t.medianRatio(), 0, 'f', 2)
                               .arg(bench::loadAverage())
                        << Qt::endl;
    // The session is uninstalled only after the window is closed, so the window never outlives the
    // installed session.
    w.close();
    Session::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 3);
    // A line count below 1000, or text atoi cannot read (it gives 0), becomes 1000.
    if (argc > 2)
        gLines = std::max(1000, atoi(argv[2]));
    bench::onBothEngines(QStringLiteral("k7_bench_salesdetail"), rounds, runOn);
    return 0;
}

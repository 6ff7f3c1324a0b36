#pragma once
// What the report benchmarks share: the database opened and filled, the user
// they read as, the master, line and spot rows, the raw side read whole with
// one column summed, and the paired rounds of a program read against it.
#include "../BenchDb.h"
#include "../BenchSql.h"
#include "../BenchStats.h"
#include "platform/database/Migrations.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QTextStream>
#include <functional>
#include <vector>

namespace k7::bench {

// Opens `cs` in `session` with the schema and fills it, timed:
// "<label>: <what> filled in N s; load average …".
template <typename Fill>
void openFilled(Session& session, const QString& label, const ConnectionSettings& cs, const QString& what, Fill&& fill)
{
    DbError e;
    must(session.db().open(cs, &e), label, e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    QElapsedTimer t;
    t.start();
    fill(session.db(), cs.driver == DbDriver::Postgres);
    QTextStream(stdout) << label << ": " << what << " filled in " << t.elapsed() / 1000 << " s; load average "
                        << loadAverage() << Qt::endl;
}

// The user the reports are read as: every client, market, medium, media
// type and vendor in scope, both prices shown.
inline UserContext reportUser()
{
    UserContext user;
    user.userId = QStringLiteral("u1");
    user.allClients = user.allMarkets = user.allMedia = user.allMediaTypes = user.allVendors = true;
    user.costShowClient = user.costShowVendor = true;
    return user;
}

// Two companies, 500 clients with a product each, 20 media, 10 vendors.
inline void fillReportMasters(Database& db, bool pg)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    run(QStringLiteral("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', 'HQ'), ('SH', 'SH')"));
    run(QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID) SELECT i, 'client ' || i, "
                       "CASE WHEN i % 3 = 0 THEN 'SH' ELSE 'HQ' END FROM ") +
        numberRows(pg, 500));
    run(QStringLiteral("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) SELECT 'M' || i, 'medium ' || i, 'TV' FROM ") +
        numberRows(pg, 20));
    run(QStringLiteral("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name) SELECT i, 'vendor ' || i FROM ") +
        numberRows(pg, 10));
    run(QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) SELECT i, i, 'product ' || i FROM ") +
        numberRows(pg, 500));
}

// Orders "O1".."O<orders>" of the 500 clients and their products, in the
// four states, a tenth of them inactive, over January and February 2026.
inline void fillReportOrders(Database& db, bool pg, int orders)
{
    DbError e;
    const QString sql =
        QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Order_Status, Is_Active, Market_ID, "
                       "Media_Type, Start_Date, End_Date) SELECT 'O' || i, i % 500 + 1, i % 500 + 1, i % 4, "
                       "CASE WHEN i % 10 = 0 THEN 0 ELSE 1 END, 'SH', 'TV', '20260101', '20260228' FROM ") +
        numberRows(pg, orders);
    must(db.exec(sql, {}, &e), sql.left(60), e);
}

// A spot date of the rows "i": day i % days from 1 January 2026.
inline QString spotDateOf(bool pg, int days)
{
    return pg ? QStringLiteral("to_char(DATE '2026-01-01' + (i % %1), 'YYYYMMDD')").arg(days)
              : QStringLiteral("strftime('%Y%m%d', date('2026-01-01', '+' || (i % %1) || ' days'))").arg(days);
}

// `spots` spot rows of one or two spots over lines 1..`lines`, aired over
// `days` days from 1 January 2026, then fresh statistics.
inline void fillReportSpots(Database& db, bool pg, int lines, qint64 spots, int days)
{
    DbError e;
    const QString sql =
        QStringLiteral("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) SELECT i % %1 + 1, %2, i, 1 + i % 2 FROM ")
            .arg(lines)
            .arg(spotDateOf(pg, days)) +
        numberRows(pg, spots);
    must(db.exec(sql, {}, &e), sql.left(60), e);
    must(db.exec(QStringLiteral("ANALYZE"), {}, &e), QStringLiteral("ANALYZE"), e);
}

// `lines` lines over orders "O1".."O<orders>" (15 seconds, price 100 and
// production 10, media 60 and 5, media and vendors in turn, projects P0..P6
// with details D0..D2) and `spots` spot rows over `days` days.
inline void fillReportLines(Database& db, bool pg, int orders, int lines, int spots, int days = 59)
{
    DbError e;
    const QString sql =
        QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Vendor_ID, Project, Project_Detail, "
                       "Length, Price_Net, Production, Price_Net_Media, Production_Media) SELECT i, 'O' || (i % %1 + 1), "
                       "'M' || (i % 20 + 1), i % 10 + 1, 'P' || (i % 7), 'D' || (i % 3), 15, 100, 10, 60, 5 FROM ")
            .arg(orders) +
        numberRows(pg, lines);
    must(db.exec(sql, {}, &e), sql.left(60), e);
    fillReportSpots(db, pg, lines, spots, days);
}

// The raw statement read whole; `column` summed.
inline double rawTotal(Database& db, const SqlFragment& q, const QString& column, int* rows)
{
    Recordset rs;
    DbError e;
    must(db.select(q.text, q.params, rs, &e), QStringLiteral("raw read"), e);
    double t = 0;
    const int f = rs.indexOf(column);
    for (int r = 0; r < rs.size(); ++r)
        t += rs.value(r, f).toDouble();
    *rows = rs.size();
    return t;
}

// A read of one report case: its total, its rows into the pointer.
using CaseRead = std::function<double(int*)>;

// The raw side of a case: the program's statement with its values written
// into the text, read whole, `column` summed.
inline CaseRead rawRead(Database& db, const SqlFragment& program, QString column)
{
    return [&db, q = inlined(program), column = std::move(column)](int* rows) { return rawTotal(db, q, column, rows); };
}

// One report case: the program's read against the raw statement.
struct ReportCase {
    QString name;
    CaseRead program;
    CaseRead raw;
    // False where the program folds the raw records into fewer rows: only
    // the totals must agree, and the records are printed beside the rows.
    bool sameRows = true;
};

// Per case, paired rounds of the two reads (the side that reads first
// alternating); both must give the same total (and rows) or the run stops.
// One line per case with the medians and their ratio.
inline void raceReads(QTextStream& out, const QString& label, int rounds, const std::vector<ReportCase>& cases)
{
    for (const ReportCase& k : cases) {
        int rows = 0, records = 0;
        double a = 0, b = 0;
        const PairedTimes t = pairedRounds(
            rounds, [&] { return elapsedMs([&] { a = k.program(&rows); }); },
            [&] { return elapsedMs([&] { b = k.raw(&records); }); },
            [&](int, double, double) {
                if ((k.sameRows && rows != records) || qAbs(a - b) > 0.01)
                    die(QStringLiteral("%1: the reads differ (%2 / %3)").arg(k.name).arg(a).arg(b));
            });
        const QString counted = k.sameRows ? QStringLiteral("%1 rows").arg(rows)
                                           : QStringLiteral("%1 rows from %2 records").arg(rows).arg(records);
        out << QStringLiteral("%1 %2: %3, program %4 ms, raw %5 ms, median of paired ratios %6")
                   .arg(label, k.name, counted)
                   .arg(t.medianFirst(), 0, 'f', 0)
                   .arg(t.medianSecond(), 0, 'f', 0)
                   .arg(t.medianRatio(), 0, 'f', 2)
            << Qt::endl;
    }
}

} // namespace k7::bench

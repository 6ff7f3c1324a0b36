#pragma once
// What the report benchmarks share: the master rows their orders point at,
// the raw side read whole with one column summed, and the paired rounds of
// a program read against its raw statement.
#include "../BenchDb.h"
#include "../BenchSql.h"
#include "../BenchStats.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <functional>

namespace k7::bench {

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

// A spot date over January and February 2026: day i % 59 from 1 January.
inline QString spotDateOf(bool pg)
{
    return pg ? QStringLiteral("to_char(DATE '2026-01-01' + (i % 59), 'YYYYMMDD')")
              : QStringLiteral("strftime('%Y%m%d', date('2026-01-01', '+' || (i % 59) || ' days'))");
}

// `lines` lines over orders "O1".."O<orders>" (15 seconds, price 100 and
// production 10, media 60 and 5, media and vendors in turn, projects P0..P6
// with details D0..D2) and `spots` spot rows of one or two spots over them,
// then fresh statistics.
inline void fillReportLines(Database& db, bool pg, int orders, int lines, int spots)
{
    DbError e;
    const auto run = [&](const QString& sql) { must(db.exec(sql, {}, &e), sql.left(60), e); };
    run(QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Vendor_ID, Project, Project_Detail, "
                       "Length, Price_Net, Production, Price_Net_Media, Production_Media) SELECT i, 'O' || (i % %1 + 1), "
                       "'M' || (i % 20 + 1), i % 10 + 1, 'P' || (i % 7), 'D' || (i % 3), 15, 100, 10, 60, 5 FROM ")
            .arg(orders) +
        numberRows(pg, lines));
    run(QStringLiteral("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) SELECT i % %1 + 1, %2, i, 1 + i % 2 FROM ")
            .arg(lines)
            .arg(spotDateOf(pg)) +
        numberRows(pg, spots));
    run(QStringLiteral("ANALYZE"));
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

// One report case: the program's read (rows and the summed figure) against
// the raw statement. Both must give the same rows and total, else the run
// stops; the median times and their ratio are printed.
struct ReportCase {
    QString name;
    std::function<double(int*)> program;
    SqlFragment raw;
    QString column;
};

inline void timeCase(Database& db, const QString& label, const ReportCase& k, int rounds)
{
    std::vector<double> program, raw;
    int rows = 0;
    for (int r = 0; r < rounds; ++r) {
        double a = 0, b = 0, ma = 0, mb = 0;
        int ra = 0, rb = 0;
        alternate(
            r,
            [&] {
                QElapsedTimer w;
                w.start();
                a = k.program(&ra);
                ma = double(w.nsecsElapsed()) / 1e6;
            },
            [&] {
                QElapsedTimer w;
                w.start();
                b = rawTotal(db, k.raw, k.column, &rb);
                mb = double(w.nsecsElapsed()) / 1e6;
            });
        if (ra != rb || qAbs(a - b) > 0.01)
            die(QStringLiteral("%1: the reads differ (%2 / %3)").arg(k.name).arg(a).arg(b));
        rows = ra;
        program.push_back(ma);
        raw.push_back(mb);
    }
    QTextStream(stdout) << QStringLiteral("%1 %2: %3 rows, program %4 ms, raw %5 ms, ratio %6")
                               .arg(label, k.name)
                               .arg(rows)
                               .arg(median(program), 0, 'f', 0)
                               .arg(median(raw), 0, 'f', 0)
                               .arg(median(program) / median(raw), 0, 'f', 2)
                        << Qt::endl;
}

} // namespace k7::bench

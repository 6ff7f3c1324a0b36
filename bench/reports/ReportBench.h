#pragma once
// What the report benchmarks share: the database opened and filled, the user
// they read as, the master, line and spot rows, the digest of every row a
// read gives, the raw side read whole, the bare scan of the period's spot
// rows, and the paired rounds of a program read against both.
#include "../BenchDb.h"
#include "../BenchSql.h"
#include "../BenchStats.h"
#include "platform/database/Migrations.h"
#include "platform/money/Money.h"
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

// Every row of a read, in order, folded into one digest: each value as a
// report takes it (a number, or a text that reads as one, as its amount to
// four places, whatever type the engine hands back; any other text as it
// is), so the program's rows and a statement's rows compare value for value.
class RowDigest {
public:
    void add(const QVariant& v)
    {
        // A missing value reads as the empty text, as the stores take it.
        if (v.isNull()) {
            add(QString());
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            amount(Money::fromVariant(v));
            return;
        default:
            add(v.toString());
        }
    }
    void add(const QString& text)
    {
        Money m;
        if (Money::parse(text, &m))
            amount(m);
        else
            token(QByteArrayLiteral("t") + text.toUtf8());
    }
    void add(const char* text) { add(QString::fromUtf8(text)); }
    void add(const Money& m) { amount(m); }
    void add(qint64 n) { amount(Money::fromInt(n)); }
    void add(int n) { amount(Money::fromInt(n)); }
    // A whole number that may be unread, by its text.
    template <class T>
    void add(const Held<T>& n) { token(QByteArrayLiteral("h") + heldText(n).toUtf8()); }
    void add(double d) { add(QVariant(d)); }
    void endRow()
    {
        feed("\n");
        ++m_rows;
    }
    int rows() const { return m_rows; }
    QByteArray result() const { return QByteArray::number(qulonglong(m_hash), 16); }
    bool operator==(const RowDigest& o) const { return m_rows == o.m_rows && result() == o.result(); }

private:
    // An amount by its plain form, a mark by its text.
    void amount(const Money& m) { token(QByteArrayLiteral("n") + m.toPlain(4).toUtf8()); }
    void token(const QByteArray& t)
    {
        feed(t);
        feed("\t");
    }
    // 64-bit FNV-1a over every byte.
    void feed(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            m_hash ^= quint8(c);
            m_hash *= 0x100000001b3ULL;
        }
    }
    quint64 m_hash = 0xcbf29ce484222325ULL;
    int m_rows = 0;
};

// A statement read to its last row through a forward-only cursor, every
// value (or the values of `columns`, in that order) into the digest `d`.
inline void digestStatement(RowDigest& d, Database& db, const SqlFragment& q, const QStringList& columns = {})
{
    DbError e;
    std::vector<int> at;
    must(db.forEachRow(
             q.text, q.params,
             [&](const Cursor& c) {
                 if (at.empty()) {
                     for (const QString& name : columns)
                         at.push_back(c.indexOf(name));
                     if (columns.isEmpty())
                         for (int i = 0; i < c.fieldCount(); ++i)
                             at.push_back(i);
                 }
                 for (const int i : at)
                     d.add(c.value(i));
                 d.endRow();
                 return true;
             },
             &e, Database::Fetch::Whole),
         QStringLiteral("statement read"), e);
}

inline RowDigest statementDigest(Database& db, const SqlFragment& q, const QStringList& columns = {})
{
    RowDigest d;
    digestStatement(d, db, q, columns);
    return d;
}

// A read of one report case: every row it gives, digested in order.
using CaseRead = std::function<RowDigest()>;

// The raw side of a case: the program's statement with its values written
// into the text, read whole.
inline CaseRead rawRead(Database& db, const SqlFragment& program, const QStringList& columns = {})
{
    return [&db, q = inlined(program), columns] { return statementDigest(db, q, columns); };
}

// The floor of a report over a period: a bare scan of the period's spot
// rows, counted and their spots summed, by the cheapest path the engine has
// (on SQLite along the table, not the date index and a lookup per row).
inline CaseRead spotScan(Database& db, const QString& from, const QString& to)
{
    const bool pg = db.driver() == DbDriver::Postgres;
    const QString date = pg ? QStringLiteral("Show_Date") : QStringLiteral("+Show_Date");
    const SqlFragment q(QStringLiteral("SELECT COUNT(*), SUM(Spot) FROM ad_Order_Spot WHERE %1 >= '%2' AND %1 <= '%3'")
                            .arg(date, from, to));
    return [&db, q] { return statementDigest(db, q); };
}

// One report case: the program's read against the raw statement and the
// bare scan of its period's spot rows; `reference` (the statement as it was
// before the spot rows were collapsed per line) is read once and must give
// the very same rows.
struct ReportCase {
    QString name;
    CaseRead program;
    CaseRead raw;
    CaseRead scan;
    CaseRead reference;
};

// Per case: the reference once, then paired rounds of program, raw and scan
// (the order reversed every other round). The program's rows must equal the
// raw statement's and the reference's, else the run stops (exit 1). One line
// per case: the medians and the medians of the paired ratios.
inline void raceReads(QTextStream& out, const QString& label, int rounds, const std::vector<ReportCase>& cases)
{
    for (const ReportCase& k : cases) {
        RowDigest ref;
        const double before = k.reference ? elapsedMs([&] { ref = k.reference(); }) : 0.0;
        std::vector<double> program, raw, scan, toRaw, toScan, rawToScan;
        for (int r = 0; r < rounds; ++r) {
            RowDigest a, b;
            double ta = 0, tb = 0, ts = 0;
            const auto runProgram = [&] { ta = elapsedMs([&] { a = k.program(); }); };
            const auto runRaw = [&] { tb = elapsedMs([&] { b = k.raw(); }); };
            const auto runScan = [&] { ts = elapsedMs([&] { k.scan(); }); };
            if (r % 2) {
                runScan();
                runRaw();
                runProgram();
            } else {
                runProgram();
                runRaw();
                runScan();
            }
            if (!(a == b))
                die(QStringLiteral("%1: the program's rows differ from the raw statement's (%2 rows %3, %4 rows %5)")
                        .arg(k.name)
                        .arg(a.rows())
                        .arg(QString::fromLatin1(a.result()))
                        .arg(b.rows())
                        .arg(QString::fromLatin1(b.result())));
            if (k.reference && !(a == ref))
                die(QStringLiteral("%1: the program's rows differ from the reference statement's (%2 rows %3, %4 rows %5)")
                        .arg(k.name)
                        .arg(a.rows())
                        .arg(QString::fromLatin1(a.result()))
                        .arg(ref.rows())
                        .arg(QString::fromLatin1(ref.result())));
            program.push_back(ta);
            raw.push_back(tb);
            scan.push_back(ts);
            toRaw.push_back(ta / tb);
            toScan.push_back(ta / ts);
            rawToScan.push_back(tb / ts);
            if (r == 0 && k.reference)
                out << QStringLiteral("%1 %2: %3 rows, digest %4 equal to the reference statement's (%5 ms)")
                           .arg(label, k.name)
                           .arg(a.rows())
                           .arg(QString::fromLatin1(a.result()))
                           .arg(before, 0, 'f', 0)
                    << Qt::endl;
        }
        out << QStringLiteral("%1 %2: program %3 ms, raw %4 ms, bare scan %5 ms; program/raw %6, program/scan %7, "
                              "raw/scan %8 (medians of %9 paired rounds); load average %10")
                   .arg(label, k.name)
                   .arg(median(program), 0, 'f', 0)
                   .arg(median(raw), 0, 'f', 0)
                   .arg(median(scan), 0, 'f', 1)
                   .arg(median(toRaw), 0, 'f', 2)
                   .arg(median(toScan), 0, 'f', 1)
                   .arg(median(rawToScan), 0, 'f', 1)
                   .arg(rounds)
                   .arg(loadAverage())
            << Qt::endl;
    }
}

} // namespace k7::bench

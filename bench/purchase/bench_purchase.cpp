// Generating the purchase orders of one order (300 lines of 4 vendors with a
// spot on every day of three months) against a hand-written baseline that
// issues the same inserts and updates straight in SQL, each computing its
// values with an aggregate over the same spots. Two cases: the first
// generation (12 inserts) and a regeneration (12 updates), each side in one
// transaction, both followed by the order's media cost. SQLite always;
// PostgreSQL too when K7_BENCH_PG holds "host=... port=... user=...".
//
//   bench_purchase [rounds]
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "platform/database/Database.h"
#include "platform/database/Migrations.h"
#include "platform/money/Money.h"
#include "purchase/data/PurchaseGeneration.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace k7;

using k7::bench::median;

namespace {

// A shared stdout stream for results and failure messages.
QTextStream out(stdout);
const QString kOrder = QStringLiteral("BK261214001");
// With 4 vendors and the 3 months in kMonths, both sides produce 12 purchase orders.
constexpr int kLines = 300, kVendors = 4;

// Prints the error and returns false, so callers can write return fail(...).
bool fail(const QString& what, const DbError& e)
{
    out << "FAILED " << what << ": " << e.text << Qt::endl;
    return false;
}

// Adds the media type only if it is missing. It then inserts 300 detail lines, each with a spot
// row for every day from 2026-12-01 to 2027-02-28: 31 + 31 + 28 = 90 days, 27 000 spot rows, all
// in one transaction.
bool fill(Database& db)
{
    DbError e;
    Transaction tx(db, &e);
    if (!db.exec("INSERT INTO re_Media_Type (Media_Type, Media_Type_SYS) SELECT '电视台', 'TV' WHERE NOT EXISTS "
                 "(SELECT 1 FROM re_Media_Type WHERE Media_Type = '电视台')",
                 {}, &e)
        || !db.exec("INSERT INTO ad_Order (Order_ID, Media_Type, Start_Date, End_Date) VALUES (?, '电视台', "
                    "'20261201', '20270228')",
                    {kOrder}, &e))
        return fail("order", e);
    const QDate first(2026, 12, 1), last(2027, 2, 28);
    for (int i = 1; i <= kLines; ++i) {
        // Every tenth line a package header (money, no spots counted).
        const bool header = i % 10 == 0;
        // Vendor_ID is 1 + i % kVendors, giving 1 to 4. Production_Media cycles 0, 5, 10.
        if (!db.exec("INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Vendor_ID, Start_Date, "
                     "End_Date, GRPs, Price_Net_Media, Production_Media, Package_ID, Package_Item) "
                     "VALUES (?, ?, 1, ?, 'TV1', ?, '20261201', '20270228', ?, ?, ?, ?, 0)",
                     {i, kOrder, i, 1 + i % kVendors, QString::number(0.5 + (i % 7) * 0.25), QString::number(100 + i),
                      QString::number(i % 3 * 5), header ? QStringLiteral("PK%1").arg(i) : QString()},
                     &e))
            return fail("line", e);
        for (QDate d = first; d <= last; d = d.addDays(1))
            if (!db.exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, \"row\") VALUES (?, ?, 1, ?, ?)",
                         {i, d.toString("yyyyMMdd"), 1 + (i + d.day()) % 3, i}, &e))
                return fail("spot", e);
    }
    if (!tx.commit(&e))
        return fail("commit", e);
    return true;
}

// The FROM/WHERE shared by every aggregate. It binds order, vendor and month in that order. The
// month is matched on the yyyyMM prefix of Show_Date.
const QString kAggregate = QStringLiteral(
    "FROM ad_Order_Detail D INNER JOIN ad_Order_Spot S ON S.Item = D.Item "
    "WHERE D.Order_ID = ? AND D.Vendor_ID = ? AND SUBSTR(S.Show_Date, 1, 6) = ?");
// Sums once per joined spot row, so a line's Production_Media is added once for each of its days
// in the month.
const QString kCost = QStringLiteral("SUM(D.Price_Net_Media * S.Spot + D.Production_Media)");
const QString kSpots = QStringLiteral("SUM(CASE WHEN D.Package_ID <> '' AND D.Package_Item = 0 THEN 0 ELSE S.Spot END)");
const QStringList kMonths = {"202612", "202701", "202702"};

// Sets Cost_Media to the sum of the order's purchase Cost_Net, or 0 through COALESCE when there
// are none. It also sets Purchase_Flag.
bool rawOrderCost(Database& db, DbError& e)
{
    return db.exec("UPDATE ad_Order SET Purchase_Flag = 1, Cost_Media = COALESCE((SELECT SUM(P.Cost_Net) "
                   "FROM ad_Purchase P WHERE P.Order_ID = ?), 0) WHERE Order_ID = ?",
                   {kOrder, kOrder}, &e);
}

// The baseline's inserts: numbers given, values aggregated by the statement.
bool rawInserts(Database& db)
{
    // Purchase numbers run ME261214001 to ME261214012 through the zero-padded ++n. The bound
    // values are four for the SELECT list, then three for kAggregate.
    DbError e;
    Transaction tx(db, &e);
    int n = 0;
    for (int v = 1; v <= kVendors; ++v)
        for (const QString& m : kMonths)
            if (!db.exec("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, "
                         "GRPs, Cost, Cost_Net, Spots) SELECT ?, ?, ?, ?, MIN(S.Show_Date), MAX(S.Show_Date), "
                         "SUM(D.GRPs * S.Spot), " + kCost + ", " + kCost + ", " + kSpots + " " + kAggregate,
                         {QStringLiteral("ME261214%1").arg(++n, 3, 10, QLatin1Char('0')), kOrder, v, m, kOrder, v, m},
                         &e))
                return fail("raw insert", e);
    // The order's cost is updated inside the same transaction. A failed update short-circuits past
    // the commit.
    if (!rawOrderCost(db, e) || !tx.commit(&e))
        return fail("raw order", e);
    return true;
}

// Each column is a scalar subquery over kAggregate, so order, vendor and month are bound again for
// each of six subqueries plus the WHERE: 21 values. Cost_Net keeps the row's existing Discount
// subtracted. Rows with Lock_Status other than 0 stay untouched.
bool rawUpdates(Database& db)
{
    DbError e;
    Transaction tx(db, &e);
    for (int v = 1; v <= kVendors; ++v)
        for (const QString& m : kMonths) {
            // %1 is later filled by sub.arg with each aggregate expression.
            const QString sub = QStringLiteral("(SELECT %1 ") + kAggregate + QStringLiteral(")");
            if (!db.exec("UPDATE ad_Purchase SET GRPs = " + sub.arg("SUM(D.GRPs * S.Spot)") + ", Spots = " +
                             sub.arg(kSpots) + ", Cost = " + sub.arg(kCost) + ", Cost_Net = " + sub.arg(kCost) +
                             " - Discount, Start_Date = " + sub.arg("MIN(S.Show_Date)") + ", End_Date = " +
                             sub.arg("MAX(S.Show_Date)") +
                             " WHERE Order_ID = ? AND Vendor_ID = ? AND Order_Month = ? AND Lock_Status = 0",
                         {kOrder, v, m, kOrder, v, m, kOrder, v, m, kOrder, v, m, kOrder, v, m, kOrder, v, m, kOrder,
                          v, m},
                         &e))
                return fail("raw update", e);
        }
    if (!rawOrderCost(db, e) || !tx.commit(&e))
        return fail("raw order", e);
    return true;
}

bool generate(Database& db, const UserContext& user)
{
    // run calls this both for the first generation and again after every price has moved.
    auto r = purchase::GeneratePurchaseOrders(db, user, kOrder);
    if (!r) {
        out << "FAILED generation: " << r.error().text << Qt::endl;
        return false;
    }
    return true;
}

// What both sides must leave: every purchase order's figures and the order's cost.
QString result(Database& db)
{
    // Numeric columns 5 to 7 (GRPs, Cost, Cost_Net) are cast to NUMERIC(18,2) and printed through
    // Money with two decimals. Both sides and both engines therefore give identical text for equal
    // values. The other columns are compared as text.
    Recordset rs;
    db.select("SELECT Vendor_ID, Order_Month, Start_Date, End_Date, Spots, CAST(GRPs AS NUMERIC(18,2)), "
              "CAST(Cost AS NUMERIC(18,2)), CAST(Cost_Net AS NUMERIC(18,2)) FROM ad_Purchase ORDER BY Vendor_ID, "
              "Order_Month",
              {}, rs);
    QStringList rows;
    for (int i = 0; i < rs.size(); ++i) {
        QStringList f;
        for (int c = 0; c < rs.fieldCount(); ++c)
            f << (c >= 5 ? Money::fromVariant(rs.value(i, c)).toPlain(2) : rs.text(i, c));
        rows << f.join('|');
    }
    // Reads Cost_Media without a WHERE clause, since fill creates a single order.
    return rows.join('\n') + "\ncost " + Money::fromVariant(db.scalar("SELECT Cost_Media FROM ad_Order")).toPlain(2);
}

// Fills once. Each round then runs both sides in alternating order. Each side starts from an empty
// ad_Purchase and a reset order, is timed on the first generation, raises every price by 1, is
// timed on the regeneration, records its result and undoes the raise for the other side.
bool run(Database& db, const QString& name, int rounds)
{
    if (!fill(db))
        return false;
    UserContext user;
    user.today = "20261214";
    std::vector<double> insertRatios, updateRatios;
    double gi = 0, ri = 0, gu = 0, ru = 0;
    for (int round = 0; round < rounds; ++round) {
        double tInsert[2] = {}, tUpdate[2] = {};
        QString shown[2];
        for (int k = 0; k < 2; ++k) {
            // ours is true for k == 0 in even rounds and for k == 1 in odd rounds. Round 0 runs
            // the program first; round 1 runs the raw statements first.
            const bool ours = (k == 0) == (round % 2 == 0);  // order alternates
            db.exec("DELETE FROM ad_Purchase");
            db.exec("UPDATE ad_Order SET Purchase_Flag = 0, Cost_Media = 0");
            QElapsedTimer t;
            t.start();
            if (!(ours ? generate(db, user) : rawInserts(db)))
                return false;
            // Index 0 always holds the program's time and index 1 the baseline's, whichever ran
            // first.
            tInsert[ours ? 0 : 1] = t.nsecsElapsed() / 1e6;
            // Something to bring up to date: every price moves.
            db.exec("UPDATE ad_Order_Detail SET Price_Net_Media = Price_Net_Media + 1");
            t.restart();
            if (!(ours ? generate(db, user) : rawUpdates(db)))
                return false;
            tUpdate[ours ? 0 : 1] = t.nsecsElapsed() / 1e6;
            shown[ours ? 0 : 1] = result(db);
            db.exec("UPDATE ad_Order_Detail SET Price_Net_Media = Price_Net_Media - 1");
        }
        // Twelve purchase rows give 11 separators plus the newline before "cost", which makes 12 =
        // kVendors * kMonths.size().
        if (shown[0] != shown[1] || shown[0].count('\n') != kVendors * kMonths.size()) {
            out << "FAILED: the two sides differ\n" << shown[0] << "\n--\n" << shown[1] << Qt::endl;
            return false;
        }
        // The ratios are paired within a round. The sums give the means printed below.
        insertRatios.push_back(tInsert[0] / tInsert[1]);
        updateRatios.push_back(tUpdate[0] / tUpdate[1]);
        gi += tInsert[0];
        ri += tInsert[1];
        gu += tUpdate[0];
        ru += tUpdate[1];
    }
    out << name << ": first generation " << QString::number(gi / rounds, 'f', 1) << " ms vs raw inserts "
        << QString::number(ri / rounds, 'f', 1) << " ms, median paired ratio "
        << QString::number(median(insertRatios), 'f', 2) << "; regeneration " << QString::number(gu / rounds, 'f', 1)
        << " ms vs raw updates " << QString::number(ru / rounds, 'f', 1) << " ms, median paired ratio "
        << QString::number(median(updateRatios), 'f', 2) << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Rounds come from argv[1], default 7, never below 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    DbError e;
    {
        // The SQLite file lives in this scope's temporary directory and is gone before PostgreSQL
        // starts.
        QTemporaryDir dir;
        Database db;
        ConnectionSettings s;
        s.database = dir.filePath("bench.db");
        s.createIfMissing = true;
        if (!db.open(s, &e) || !Migrations().apply(db, &e))
            return fail("sqlite", e) ? 0 : 1;
        if (!run(db, "SQLite", rounds))
            return 1;
    }
    // PostgreSQL runs only when K7_BENCH_PG is set. An admin connection to the postgres database
    // recreates k7_bench_purchase from scratch.
    if (!qEnvironmentVariableIsEmpty("K7_BENCH_PG")) {
        {
            Database admin;
            if (!admin.open(bench::pgFromEnv("postgres"), &e))
                return fail("postgres", e) ? 0 : 1;
            admin.exec("DROP DATABASE IF EXISTS k7_bench_purchase");
            admin.exec("CREATE DATABASE k7_bench_purchase");
        }
        {
            Database db;
            if (!db.open(bench::pgFromEnv("k7_bench_purchase"), &e) || !Migrations().apply(db, &e))
                return fail("postgres", e) ? 0 : 1;
            if (!run(db, "PostgreSQL", rounds))
                return 1;
        }
        // The bench connection's scope has ended before this drop. PostgreSQL refuses to drop a
        // database that still has sessions.
        Database admin;
        if (admin.open(bench::pgFromEnv("postgres"), &e))
            admin.exec("DROP DATABASE k7_bench_purchase");
    }
    return 0;
}

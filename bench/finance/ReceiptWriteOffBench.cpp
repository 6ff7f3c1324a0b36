// A receipt written off over 2 000 receivable lines (bench_receipts), or a
// payment voucher allocated over 2 000 payable lines (bench_vouchers, built
// with K7_BENCH_VOUCHERS): 自动核销 over the lines and the write-off store's
// save (header locked, lines rewritten, source lines locked and their open
// amounts read again, the written-off sum updated, one transaction) against
// the same deletes, inserts and update sent as prepared statements in one
// transaction. SQLite always; PostgreSQL too when
// K7_BENCH_PG holds "host=... port=... user=..." of a server where databases
// may be created. Both sides' stored lines are checked; the figure is the
// median of paired ratios, the order alternating.
#include "../BenchBatch.h"
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "platform/database/Migrations.h"
#include "platform/session/Session.h"
#include "finance/data/Vouchers.h"
#include "finance/data/WriteOff.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>
#include <functional>

using namespace k7;
using k7::bench::median;
using k7::bench::must;

namespace {

QTextStream out(stdout);
constexpr int kLines = 2000;

// What differs between the two documents: the party, the lines' tables and the kind.
struct Side {
    const char* party;        // INSERT of the two parties, %1 = id, %2 = name
    const char* parent;       // INSERT of an order / purchase: ?, party
    const char* line;         // INSERT of a line: id, parent, deadline
    const char* header;       // INSERT of the document: number, amount
    const char* pick;         // the party 1's lines as the picker reads them
    QString headerTable, lineTable;
    const receivables::WriteOffKind& (*kind)();
    const char* database;
};

#ifdef K7_BENCH_VOUCHERS
const Side kSide{
    "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name) VALUES (?, ?)",
    "INSERT INTO ad_Purchase (Purchase_ID, Vendor_ID) VALUES (?, ?)",
    "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) VALUES (?, ?, '分期', ?, 100, 1)",
    "INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID, Balance_Date, Cost) VALUES (?, 1, '20261215', ?)",
    "SELECT v.ID, v.Purchase_ID, v.Payment1, v.Deadline, v.Cost + v.Cost_Alter, v.Cost_Balance "
    "FROM v_VendorPaymentDetail v WHERE v.Vendor_ID = 1 ORDER BY v.ID",
    QStringLiteral("fa_Vendor_Balance"), QStringLiteral("fa_Vendor_Balance_Detail"), &receivables::voucherAllocation,
    "k7_bench_vouchers"};
#else
const Side kSide{
    "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (?, ?)",
    "INSERT INTO ad_Order (Order_ID, Client_ID) VALUES (?, ?)",
    "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) VALUES (?, ?, '分期', ?, 100, 1)",
    "INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Balance_Date, Cost) VALUES (?, 1, '20261215', ?)",
    "SELECT v.ID, v.Order_ID, v.Payment1, v.Deadline, v.Cost + v.Cost_Alter - v.Cost_Bad, v.Cost_Balance "
    "FROM v_OrderPaymentDetail v WHERE v.Client_ID = 1 ORDER BY v.ID",
    QStringLiteral("fa_Client_Balance"), QStringLiteral("fa_Client_Balance_Detail"), &receivables::receiptWriteOff,
    "k7_bench_receipts"};
#endif
constexpr qint64 kReceipt = 2026120001;
// Each line owes 100; the receipt pays 150 000, so 1 500 lines are paid off.
const Money kAmount = Money::fromInt(150000);

double timed(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void fill(Database& db)
{
    DbError e;
    for (const auto& [id, name] : {std::pair{1, "甲"}, std::pair{2, "乙"}})
        must(db.exec(QString::fromUtf8(kSide.party), {id, QString::fromUtf8(name)}, &e), "fill", e);
    Transaction tx(db, &e);
    for (int o = 0; o < 200; ++o)
        must(db.exec(QString::fromUtf8(kSide.parent),
                     {QStringLiteral("O%1").arg(o, 4, 10, QChar('0')), o < 100 ? 1 : 2}, &e),
             "order", e);
    // The document's party has half the lines; the other party's half only fills the tables.
    for (int i = 1; i <= 2 * kLines; ++i)
        must(db.exec(QString::fromUtf8(kSide.line),
                     {i, QStringLiteral("O%1").arg((i - 1) / 20, 4, 10, QChar('0')),
                      QStringLiteral("2026%1%2").arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'))},
                     &e),
             "line", e);
    must(db.exec(QString::fromUtf8(kSide.header),
                 {kReceipt, kAmount.toPlain(4)}, &e),
         "receipt", e);
    must(tx.commit(&e), "commit", e);
}

// The lines as the picker hands them over: the party's open lines.
std::vector<receivables::WriteOffLine> picked(Database& db)
{
    Recordset rs;
    DbError e;
    must(db.select(QString::fromUtf8(kSide.pick), {}, rs, &e),
         "picker", e);
    std::vector<receivables::WriteOffLine> lines;
    for (int r = 0; r < rs.size(); ++r) {
        receivables::WriteOffLine l;
        l.id = rs.value(r, 0).toLongLong();
        l.shown.insert(kSide.kind().shown.front().key, rs.text(r, 1));
        l.shown.insert(QStringLiteral("Payment1"), rs.text(r, 2));
        l.shown.insert(QStringLiteral("Deadline"), rs.text(r, 3));
        l.due = Money::fromVariant(rs.value(r, 4));
        l.others = Money::fromVariant(rs.value(r, 5));
        lines.push_back(std::move(l));
    }
    return lines;
}

// What both sides must leave: the document's lines and its sum.
QString stored(Database& db)
{
    Recordset rs;
    DbError e;
    must(db.select(QStringLiteral("SELECT COUNT(*), SUM(Cost), (SELECT Cost_Balance FROM %1 "
                                  "WHERE Balance_ID = ?) FROM %2 WHERE Balance_ID = ?")
                       .arg(kSide.headerTable, kSide.lineTable),
                   {kReceipt, kReceipt}, rs, &e),
         "stored", e);
    return rs.text(0, 0) + '|' + Money::fromVariant(rs.value(0, 1)).toPlain(2) + '|' +
           Money::fromVariant(rs.value(0, 2)).toPlain(2);
}

void clear(Database& db)
{
    DbError e;
    must(db.exec(QStringLiteral("DELETE FROM ") + kSide.lineTable, {}, &e) &&
             db.exec(QStringLiteral("UPDATE %1 SET Cost_Balance = 0").arg(kSide.headerTable), {}, &e),
         "clear", e);
}

void raw(Database& db, const std::vector<receivables::WriteOffLine>& lines)
{
    DbError e;
    Transaction tx(db, &e);
    QSqlQuery del(db.handle());
    del.prepare(QStringLiteral("DELETE FROM %1 WHERE Balance_ID = ?").arg(kSide.lineTable));
    del.addBindValue(kReceipt);
    must(del.exec(), "delete");
    {
        bench::BatchInsert ins(db, kSide.lineTable,
                               {"Balance_ID", "ID", "Cost", "Remark", "Balance_Date", "User_ID"}, 16);
        // Qt binds a null text as NULL; the columns take ''.
        const auto text = [](const QString& t) { return t.isNull() ? QString(QLatin1String("")) : t; };
        for (const auto& l : lines)
            ins.add({kReceipt, l.id, l.amount.toPlain(4), text(l.remark), text(l.date), text(l.userId)});
        ins.finish();
    }
    QSqlQuery upd(db.handle());
    upd.prepare(QStringLiteral("UPDATE %1 SET Cost_Balance = COALESCE((SELECT SUM(Cost) FROM "
                               "%2 D WHERE D.Balance_ID = %1.Balance_ID), 0) WHERE Balance_ID = ?")
                    .arg(kSide.headerTable, kSide.lineTable));
    upd.addBindValue(kReceipt);
    must(upd.exec(), "update");
    must(tx.commit(&e), "commit", e);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), "open", e);
    must(Migrations().apply(session.db(), &e), "schema", e);
    Database& db = session.db();
    fill(db);
    UserContext user;
    user.userId = QStringLiteral("ann");
    user.today = QStringLiteral("20261215");
    user.allClients = true;
    user.allVendors = true;
    const receivables::WriteOffStore store(db, user, kSide.kind());
    const auto fresh = picked(db);
    if (fresh.size() != size_t(kLines))
        bench::die(QStringLiteral("%1 lines picked").arg(fresh.size()));
    const QString expected = QStringLiteral("%1|150000.00|150000.00").arg(kLines);

    std::vector<double> program, baseline, ratios;
    for (int r = 0; r < rounds; ++r) {
        double p = 0, b = 0;
        bench::alternate(
            r,
            [&] {
                clear(db);
                p = timed([&] {
                    auto lines = fresh;
                    receivables::spreadRest(store.kind(), lines, kAmount, std::nullopt, user.userId, user.today);
                    if (const Status saved = store.save(kReceipt, lines); !saved)
                        bench::die(QStringLiteral("save: ") + saved.error().text);
                });
                must(stored(db) == expected, "program stored " + stored(db));
            },
            [&] {
                clear(db);
                b = timed([&] {
                    auto lines = fresh;
                    receivables::spreadRest(store.kind(), lines, kAmount, std::nullopt, user.userId, user.today);
                    raw(db, lines);
                });
                must(stored(db) == expected, "raw stored " + stored(db));
            });
        program.push_back(p);
        baseline.push_back(b);
        ratios.push_back(p / b);
    }
    out << label << QStringLiteral(": 自动核销 + save of %1 lines: program %2 ms, prepared statements %3 ms, ratio %4")
                        .arg(kLines)
                        .arg(median(program), 0, 'f', 1)
                        .arg(median(baseline), 0, 'f', 1)
                        .arg(median(ratios), 0, 'f', 2)
        << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 7);
    bench::onBothEngines(QString::fromLatin1(kSide.database), rounds, runOn);
    return 0;
}

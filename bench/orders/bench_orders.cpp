// An order of 300 lines over 92 days with a spot on every day: the store's
// save (new, and after one spot change) against prepared statements writing
// the same rows in one transaction (on PostgreSQL as many rows to an
// execution as the store sends); the window's load against the raw
// queries plus a bare grid fill, whose reads must agree with what the window
// loaded (any difference stops the run); then the save of a new order beside
// a million spot rows into a database of this schema and one of the schema
// before the spot rows were kept in key order. SQLite always; PostgreSQL too when
// K7_BENCH_PG holds "host=... port=... user=...". Each side's rows are
// checked; the figure is the median of paired ratios over the rounds,
// alternating which side runs first.
#include "../BenchBatch.h"
#include "../BenchDb.h"
#include "../BenchSql.h"
#include "../BenchStats.h"
#include "orders/OrderEditor.h"
#include "orders/data/OrderFields.h"
#include "orders/data/OrderRules.h"
#include "orders/data/OrderStore.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "rates/PricedLineGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace k7;
using namespace orders;

using k7::bench::die;
using k7::bench::median;
using k7::bench::must;

namespace {

QTextStream out(stdout);
// 300 lines of 92 days with one spot each make the 27 600 spot rows the row checks look for.
constexpr int kLines = 300;
// The header's end date, kStart plus 91 days, is 20270402.
const QDate kStart(2027, 1, 1);
constexpr int kDays = 92;

// Wall-clock milliseconds of one call to f.
double timeIt(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Writes the master rows bigOrder refers to: client 1, product 11, market SH, media TV1, vendor 7
// and material 101. must stops the run at the first failing insert.
void masterRows(Database& db)
{
    for (const char* sql : {
             "INSERT INTO crm_Client (Client_ID, Client_Name, Checked_Flag) VALUES (1, '甲客户', 1)",
             "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (11, 1, '甲产品')",
             "INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('SH', '上海')",
             "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag) VALUES ('TV1', '一台', '电视', 'SH', 1)",
             "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag) VALUES (7, '一台广告部', 1)",
             "INSERT INTO m_Material (Material_ID, Material_Name, Product_ID, Media_Type, Length) VALUES (101, '版本1', 11, '电视', 15)",
         })
        must(db.exec(QString::fromUtf8(sql)), QString::fromUtf8(sql));
}

// Each line holds 1 spot on each of the 92 days, so the order has 27 600 spot rows. Line i is
// priced 1000 + i, and its net price is derived from that price and the discount.
OrderDocument bigOrder()
{
    OrderDocument doc;
    OrderHeader& h = doc.header;
    h.marketId = "SH"; h.marketName = "上海"; h.mediaType = "电视"; h.mediaTypeSys = "TV";
    h.clientId = 1; h.clientName = "甲客户"; h.productId = 11; h.productName = "甲产品";
    h.startDate = kStart.toString("yyyyMMdd"); h.endDate = kStart.addDays(kDays - 1).toString("yyyyMMdd");
    h.costNet = Money::fromInt(1000);
    doc.versions = {OrderVersion{.version = "A", .materialId = 101, .length = 15}};
    doc.payments = {OrderPayment{.payment1 = "首付", .deadline = "20261231", .cost = Money::fromInt(1000)}};
    for (int i = 0; i < kLines; ++i) {
        OrderLine l;
        l.mediaId = "TV1"; l.mediaName = "一台"; l.vendorId = 7; l.vendorName = "一台广告部";
        l.programName = QStringLiteral("节目%1").arg(i);
        l.startTime = "1900"; l.endTime = "1930"; l.version = "A"; l.materialId = 101; l.length = 15;
        l.price = Money::fromInt(1000 + i); l.discount = Money::fromUnits(8500); l.priceNet = netPrice(l.price, l.discount);
        l.grps = Money::fromUnits(12345);
        for (int d = 0; d < kDays; ++d) l.spots[kStart.addDays(d).toString("yyyyMMdd")] = 1;
        doc.lines.push_back(l);
    }
    doc.changes.modified = true;
    return doc;
}

// Rows an order holds, table by table, and its spot sum.
QString rowsOf(Database& db, const QString& orderId)
{
    // Returns seven figures joined by '/': the header, version, payment and line counts, the spot
    // sum, then the user and audit counts. The baseline's new big order reads 1/1/1/300/27600/1/1.
    // The spot sum reaches the spots through the order's detail items.
    QStringList parts;
    for (const char* sql : {"SELECT COUNT(*) FROM ad_Order WHERE Order_ID = ?",
                            "SELECT COUNT(*) FROM ad_Order_Material WHERE Order_ID = ?",
                            "SELECT COUNT(*) FROM ad_Order_Payment WHERE Order_ID = ?",
                            "SELECT COUNT(*) FROM ad_Order_Detail WHERE Order_ID = ?",
                            "SELECT COALESCE(SUM(S.Spot), 0) FROM ad_Order_Spot S INNER JOIN ad_Order_Detail D ON D.Item = S.Item WHERE D.Order_ID = ?",
                            "SELECT COUNT(*) FROM ad_Order_User WHERE Order_ID = ?",
                            "SELECT COUNT(*) FROM ad_Order_Audit WHERE Order_ID = ?"})
        parts << db.scalar(QString::fromLatin1(sql), {orderId}).toString();
    return parts.join('/');
}

void clearOrders(Database& db)
{
    // Empties every table a save writes, Log included, before each round, so MAX-based keys and
    // the counts start from empty tables.
    for (const char* t : {"ad_Order", "ad_Order_Material", "ad_Order_Payment", "ad_Order_Detail", "ad_Order_Spot",
                          "ad_Order_User", "ad_Order_Audit", "Log"})
        must(db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))), "clear");
}

QSqlQuery prepared(Database& db, const QString& sql)
{
    // Prepared on the database's own handle; a failed prepare stops the run.
    QSqlQuery q(db.handle());
    if (!q.prepare(sql)) die(q.lastError().text());
    return q;
}

void run(QSqlQuery& q, const QVariantList& values)
{
    // Binds `values` positionally in their order, then executes; a failure stops the run.
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) die(q.lastError().text());
}

// Values per execution of a batched insert on PostgreSQL, as the store sends.
constexpr int kPgValues = 100;

bench::BatchInsert batch(Database& db, const QString& table, const QStringList& cols)
{
    // The last argument is kPgValues divided by the column count, rounded down. The 16 detail
    // columns give 6 (96 values); the 5 spot columns give 20 (100 values).
    return bench::BatchInsert(db, table, cols, kPgValues / int(cols.size()));
}

// The same rows as a new order's save, one prepared statement per table.
void baselineNew(Database& db, const OrderDocument& doc, const QString& id)
{
    DbError e;
    // Everything below runs in this one transaction, committed at the end.
    Transaction tx(db, &e);
    const OrderHeader& h = doc.header;
    QSqlQuery head = prepared(db, "INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, "
                                  "End_Date, Cost_Net, User_Name, Create_User, Create_Date) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    run(head, {id, h.marketId, h.mediaType, h.clientId, h.productId, h.startDate, h.endDate, h.costNet.toPlain(4), "安", "ann", "20261214"});
    QSqlQuery ver = prepared(db, "INSERT INTO ad_Order_Material (Order_ID, Material_ID, Version, \"row\") VALUES (?,?,?,?)");
    run(ver, {id, 101, "A", 1});
    QSqlQuery pay = prepared(db, "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, \"row\") VALUES (?,?,?,?,?,?)");
    // The payment key is MAX(ID) + 1, read inside the transaction; an empty table gives 1.
    run(pay, {db.scalar("SELECT COALESCE(MAX(ID), 0) + 1 FROM ad_Order_Payment").toLongLong(), id, "首付", "20261231", "1000", 1});
    // Starts at the largest Item so far. Each line raises it before use, giving MAX + 1, MAX + 2
    // and so on.
    qint64 item = db.scalar("SELECT COALESCE(MAX(Item), 0) FROM ad_Order_Detail").toLongLong();
    QStringList cols = {"Item", "Order_ID", "Kind", "\"row\"", "Media_ID", "Vendor_ID", "Start_Time", "End_Time", "Program_Name",
                        "Version", "Material_ID", "Length", "Price", "Discount", "Price_Net", "GRPs"};
    bench::BatchInsert line = batch(db, "ad_Order_Detail", cols);
    bench::BatchInsert spot = batch(db, "ad_Order_Spot", {"Item", "Show_Date", "ID", "Spot", "\"row\""});
    // Line rows are numbered from 2, the same numbering baselineSpots writes.
    int row = 2;
    for (const OrderLine& l : doc.lines) {
        ++item;
        // Material_ID and Length are taken as the line table stores them, so both sides write the
        // same values.
        line.add({item, id, 1, row, l.mediaId, l.vendorId, l.startTime, l.endTime, l.programName, l.version,
                  orderLineTable().storedValueOf(l, "Material_ID"), orderLineTable().storedValueOf(l, "Length"),
                  l.price.toPlain(4), l.discount.toPlain(4), l.priceNet.toPlain(4), l.grps.toPlain(4)});
        // A date with n spots becomes n rows with ID 1 to n, each holding Spot 1. A count of 2
        // writes two rows, and the spot sum still counts 2.
        for (const auto& [date, n] : l.spots)
            for (int k = 1; k <= n; ++k) spot.add({item, date, k, 1, row});
        ++row;
    }
    // Both batches are finished before the user and audit rows and the commit.
    line.finish();
    spot.finish();
    QSqlQuery user = prepared(db, "INSERT INTO ad_Order_User (Order_ID, \"row\", Item, User_ID) VALUES (?,1,0,?)");
    run(user, {id, "ann"});
    QSqlQuery audit = prepared(db, "INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES (?,?,?)");
    run(audit, {id, "安", "建立订单"});
    must(tx.commit(&e), "commit", e);
}

// A saved order's spots written again after one change, as the save does.
void baselineSpots(Database& db, const OrderDocument& doc)
{
    DbError e;
    // Reads nothing back. It relies on doc carrying the order id and line items from the store's
    // earlier save, applied in saveBench.
    Transaction tx(db, &e);
    QSqlQuery head = prepared(db, "UPDATE ad_Order SET Cost_Net = ?, Modify_Date = ? WHERE Order_ID = ?");
    run(head, {doc.header.costNet.toPlain(4), "20261214", doc.header.orderId});
    // All spot rows of the order's lines are removed, and every spot is written again, not only
    // the changed one.
    QSqlQuery del = prepared(db, "DELETE FROM ad_Order_Spot WHERE Item IN (SELECT Item FROM ad_Order_Detail WHERE Order_ID = ?)");
    run(del, {doc.header.orderId});
    bench::BatchInsert spot = batch(db, "ad_Order_Spot", {"Item", "Show_Date", "ID", "Spot", "\"row\""});
    // Row numbers restart at 2 as in baselineNew, so rewritten spots keep their lines' row.
    int row = 2;
    for (const OrderLine& l : doc.lines) {
        for (const auto& [date, n] : l.spots)
            for (int k = 1; k <= n; ++k) spot.add({l.item, date, k, 1, row});
        ++row;
    }
    spot.finish();
    must(tx.commit(&e), "commit", e);
}

// The user every timed save is made by.
UserContext benchUser()
{
    UserContext user;
    user.userId = "ann";
    user.userName = "安";
    user.today = "20261214";
    return user;
}

void saveBench(Database& db, const QString& label, int rounds)
{
    // Each round times two pairs on cleared tables. First, a new order by the store against
    // baselineNew. Then one extra spot on the store's order, saved by the store against
    // baselineSpots.
    const UserContext user = benchUser();
    OrderStore store(db, user);
    std::vector<double> newRatio, newOurs, newBase, changeRatio, changeOurs, changeBase;
    for (int r = 0; r < rounds; ++r) {
        clearOrders(db);
        OrderDocument doc = bigOrder();
        double a = 0, b = 0;
        QString ourRows, baseRows;
        auto runOurs = [&] {
            // Set to an error first so a Result exists before the timed assignment.
            Result<SaveOutcome> saved = StoreError::refused("not run");
            a = timeIt([&] { saved = store.save(doc, FlowSteps{}); });
            if (!saved) die(saved.error().text);
            // The outcome is applied to doc outside the timing, before the order id is read from
            // it; the change pair below needs that id.
            saved->apply(doc);
            ourRows = rowsOf(db, doc.header.orderId);
        };
        auto runBase = [&] {
            // The baseline writes its own order, BASE plus the round number, beside the store's.
            // So only counts can be compared, not keys.
            b = timeIt([&] { baselineNew(db, doc, QStringLiteral("BASE%1").arg(r)); });
            baseRows = rowsOf(db, QStringLiteral("BASE%1").arg(r));
        };
        bench::alternate(r, runOurs, runBase);
        if (ourRows != baseRows) die("new order rows differ: " + ourRows + " vs " + baseRows);
        newOurs.push_back(a); newBase.push_back(b); newRatio.push_back(a / b);

        // One spot more, saved by the store and by the baseline on the same order.
        doc.lines[150].spots[kStart.addDays(10).toString("yyyyMMdd")] = 2;
        doc.changes.modified = doc.changes.spots = true;
        // Read once, before either side runs. Whichever side saves second writes the same spots
        // again, so both must leave 27 601.
        const QString expected = rowsOf(db, doc.header.orderId).replace(QStringLiteral("/27600/"), QStringLiteral("/27601/"));
        auto runOurs2 = [&] {
            a = timeIt([&] {
                auto saved = store.save(doc, FlowSteps{});
                if (!saved) die(saved.error().text);
            });
            if (rowsOf(db, doc.header.orderId) != expected) die("changed order rows differ");
        };
        auto runBase2 = [&] {
            b = timeIt([&] { baselineSpots(db, doc); });
            if (rowsOf(db, doc.header.orderId) != expected) die("baseline changed rows differ");
        };
        bench::alternate(r, runOurs2, runBase2);
        changeOurs.push_back(a); changeBase.push_back(b); changeRatio.push_back(a / b);
    }
    out << label << " save new, " << kLines << " lines x " << kDays << " days: store " << median(newOurs)
        << " ms, prepared statements " << median(newBase) << " ms, median ratio " << median(newRatio) << Qt::endl;
    out << label << " save after one spot change: store " << median(changeOurs) << " ms, prepared statements "
        << median(changeBase) << " ms, median ratio " << median(changeRatio) << Qt::endl;
}

// What the baseline read, kept for the comparison after the timing.
struct RawSpot {
    qint64 item;
    QString date;
    int n;
};
// Holds the baseline's reads: head, versions, payments and lines as recordsets, and the spots
// summed per line item and date.
struct RawOrder {
    Recordset head, vers, pays, lines;
    std::vector<RawSpot> spots;
};

// Cells of the window's line grid that hold numbers (compared as amounts).
bool numericLineKey(const QString& key)
{
    // Built once, on the first call. For these keys the shown text is parsed as a decimal(18, 4)
    // amount and compared with the stored amount, not as text.
    static const QSet<QString> keys = {
        "Daypart_ID", "Package_Item", "Package_Index", "GRPs", "Material_ID", "Length", "Qty", "Price", "Discount",
        "Price_Net", "Production", "Price_Media", "Discount_Media", "Price_Net_Media", "Production_Media",
        "Client_Booking", "Daypart_Flag", "n_Field1", "n_Field2", "n_Field3", "n_Field4", "n_Field5", "Item",
        "Parent_Item", "Vendor_ID", "Kind", "Flag", "Second_GRPs"};
    return keys.contains(key);
}

// Where the window's load differs from what the raw queries read: the
// header, versions, plan, every line cell the raw line query has, and every
// line's spots per date. Empty when they agree.
QString loadDifference(OrderEditor& w, const RawOrder& raw)
{
    const OrderDocument& doc = w.document();
    const OrderHeader& h = doc.header;
    // Requires exactly one header row. The names come from the joins, and Cost_Net is compared as
    // an amount.
    if (raw.head.size() != 1) return "header rows";
    const auto headText = [&](const char* f) { return raw.head.text(0, QString::fromLatin1(f)); };
    if (h.clientName != headText("Client_Name") || h.productName != headText("Product_Name") ||
        h.marketName != headText("Market_Name") || h.startDate != headText("Start_Date") ||
        h.endDate != headText("End_Date") || h.mediaType != headText("Media_Type") ||
        h.costNet != Money::fromVariant(raw.head.value(0, "Cost_Net")))
        return "header";
    // Versions and plan rows are compared position by position; the raw queries sort them by
    // "row".
    if (int(doc.versions.size()) != raw.vers.size()) return "version count";
    for (int i = 0; i < raw.vers.size(); ++i)
        if (doc.versions[size_t(i)].version != raw.vers.text(i, "Version") ||
            doc.versions[size_t(i)].materialId != raw.vers.value(i, "Material_ID").toLongLong() ||
            doc.versions[size_t(i)].materialName != raw.vers.text(i, "Material_Name"))
            return QStringLiteral("version %1").arg(i);
    if (int(doc.payments.size()) != raw.pays.size()) return "plan rows";
    for (int i = 0; i < raw.pays.size(); ++i)
        if (doc.payments[size_t(i)].payment1 != raw.pays.text(i, "Payment1") ||
            doc.payments[size_t(i)].deadline != raw.pays.text(i, "Deadline") ||
            doc.payments[size_t(i)].cost != Money::fromVariant(raw.pays.value(i, "Cost")))
            return QStringLiteral("plan row %1").arg(i);

    const rates::PricedLineGrid* g = w.lineGrid();
    // The grid and the document must each hold one line per raw line row.
    if (g->lineCount() != raw.lines.size() || int(doc.lines.size()) != raw.lines.size()) return "line count";
    int compared = 0;
    for (const QString& key : lineKeys()) {
        const int f = raw.lines.indexOf(key);
        // Keys the raw line query lacks are skipped. Each present key is compared on every row,
        // the grid's value against the stored one.
        if (f < 0) continue;
        ++compared;
        for (int r = 0; r < raw.lines.size(); ++r) {
            const QString shown = g->value(r, key).toString();
            const QVariant stored = raw.lines.value(r, f);
            const bool same = numericLineKey(key) ? readNumber(shown, NumberRange::decimal(18, 4)).value == Money::fromVariant(stored)
                                                  : shown == stored.toString();
            if (!same)
                return QStringLiteral("line %1 %2: %3 vs %4").arg(r).arg(key, shown, stored.toString());
        }
    }
    // Fewer than 30 compared keys counts as a difference, so a comparison that matched too few
    // columns cannot pass.
    if (compared < 30) return QStringLiteral("only %1 line columns compared").arg(compared);

    // Maps item to date to the summed spots of the raw read.
    std::map<qint64, std::map<QString, qint64>> spots;
    for (const RawSpot& x : raw.spots)
        spots[x.item][x.date] = x.n;
    qsizetype withSpots = 0;
    for (const OrderLine& l : doc.lines) {
        const auto it = spots.find(l.item);
        const std::map<QString, qint64> none;
        // A line without raw spots must have an empty spot map.
        if (l.spots != (it == spots.end() ? none : it->second))
            return QStringLiteral("spots of line %1").arg(l.item);
        withSpots += it == spots.end() ? 0 : 1;
    }
    // Every raw item must belong to a loaded line. A spot item the document lacks leaves this
    // count short of the map's size.
    if (withSpots != qsizetype(spots.size())) return "spots of lines not loaded";
    return {};
}

void loadBench(Database& db, const QString& label, int rounds)
{
    clearOrders(db);
    const UserContext user = benchUser();
    OrderDocument doc = bigOrder();
    // Saved once, outside the timing; every round opens this same order.
    auto saved = OrderStore(db, user).save(doc, FlowSteps{});
    if (!saved) die(saved.error().text);
    const QString id = saved->orderId;
    const QStringList keys = lineKeys();

    std::vector<double> ratio, ours, base;
    for (int r = 0; r < rounds; ++r) {
        double a = 0, b = 0;
        // Both sides are taken apart after the comparison, outside the timing.
        std::unique_ptr<OrderEditor> w;
        std::unique_ptr<grid::Grid> g;
        RawOrder raw;
        auto runOurs = [&] {
            a = timeIt([&] {
                // The timed load is the window's construction with the order to open. A load that
                // reports failure stops the run.
                w = std::make_unique<OrderEditor>(OrderOpen{id});
                if (!w->loaded()) die("load failed");
            });
        };
        auto runBase = [&] {
            b = timeIt([&] {
                must(db.select("SELECT O.*, C.Client_Name, P.Product_Name, M.Market_Name FROM ad_Order O "
                               "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
                               "INNER JOIN m_Market M ON M.Market_ID = O.Market_ID WHERE O.Order_ID = ?", {id}, raw.head), "head");
                must(db.select("SELECT * FROM ad_Order_Material OM INNER JOIN m_Material M ON M.Material_ID = OM.Material_ID "
                               "WHERE OM.Order_ID = ? ORDER BY OM.\"row\"", {id}, raw.vers), "versions");
                must(db.select("SELECT * FROM ad_Order_Payment WHERE Order_ID = ? ORDER BY \"row\"", {id}, raw.pays), "plan");
                // Lines come sorted by Kind, then row.
                must(db.select("SELECT D.*, MD.Media_Name, V.Vendor_Name FROM ad_Order_Detail D INNER JOIN m_Media MD ON MD.Media_ID = D.Media_ID "
                               "LEFT JOIN sms_Vendor V ON V.Vendor_ID = D.Vendor_ID WHERE D.Order_ID = ? ORDER BY D.Kind, D.\"row\"", {id}, raw.lines), "lines");
                // The many spot rows forward-only, by position.
                QSqlQuery sp(db.handle());
                sp.setForwardOnly(true);
                // Grouped per item and date, so several rows of one date read back as one summed
                // count, the form the document's spot map is compared in.
                if (!sp.prepare("SELECT S.Item, S.Show_Date, SUM(S.Spot) FROM ad_Order_Spot S INNER JOIN ad_Order_Detail D "
                                "ON D.Item = S.Item WHERE D.Order_ID = ? GROUP BY S.Item, S.Show_Date"))
                    die(sp.lastError().text());
                sp.addBindValue(id);
                if (!sp.exec()) die(sp.lastError().text());
                while (sp.next()) raw.spots.push_back({sp.value(0).toLongLong(), sp.value(1).toString(), sp.value(2).toInt()});
                // One column per line key, both header rows showing the key itself, and one row
                // more than there are lines.
                g = std::make_unique<grid::Grid>();
                std::vector<grid::Column> cols;
                for (const QString& k : keys) cols.push_back({.key = k, .headers = {k, k}});
                g->setColumns(cols);
                g->setHeaderRowCount(2);
                g->setRowCount(raw.lines.size() + 1);
                std::vector<int> fields;
                // Holds -1 for keys the raw query lacks; those columns stay empty.
                for (const QString& k : keys) fields.push_back(raw.lines.indexOf(k));
                // The update block lives until the lambda ends, so its end falls inside the
                // timing.
                grid::Grid::UpdateBlock bulk(g.get());
                for (int row = 0; row < raw.lines.size(); ++row)
                    for (int c = 0; c < g->columnCount(); ++c)
                        if (fields[size_t(c)] >= 0) g->setValue(row, c, raw.lines.value(row, fields[size_t(c)]));
            });
        };
        bench::alternate(r, runOurs, runBase);
        const QString diff = loadDifference(*w, raw);
        if (!diff.isEmpty()) die("loads differ: " + diff);
        // A spot check of the bare grid: the last line's Program_Name (row 299) must match the
        // window's.
        if (g->text(kLines - 1, "Program_Name") != w->lineGrid()->text(kLines - 1, "Program_Name"))
            die("bare grid differs");
        ours.push_back(a); base.push_back(b); ratio.push_back(a / b);
    }
    out << label << " load into the window: window " << median(ours) << " ms, raw queries + bare grid " << median(base)
        << " ms, median ratio " << median(ratio) << Qt::endl;
}

// The schema version before the spot rows were kept in key order.
constexpr int kSchemaBefore = 87;

// An order of `lines` lines with a spot on each of `days` days.
OrderDocument smallOrder(int lines, int days)
{
    // Keeps bigOrder's header and its first `lines` lines, with spots on the first `days` days
    // only. 30 lines × 10 days gives 300 spot rows.
    OrderDocument doc = bigOrder();
    doc.lines.resize(size_t(lines));
    for (OrderLine& l : doc.lines) {
        l.spots.clear();
        for (int d = 0; d < days; ++d)
            l.spots[kStart.addDays(d).toString("yyyyMMdd")] = 1;
    }
    return doc;
}

// 100 000 lines of 20 000 orders with 1 000 000 spot rows over two months,
// as the reports read them, beside which the order is saved.
void fillSpotRows(Database& db)
{
    // Spot row i goes to item i % 100000 + 1 on day i % 59 after 2026-01-01. Detail item i belongs
    // to order 'F' || (i % 20000 + 1). So i = 123457 gives item 23458 of order F3459, shown on
    // 20260130. ANALYZE ends the fill on both engines.
    const bool pg = db.driver() == DbDriver::Postgres;
    for (const QString& sql :
         {QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID) SELECT 'F' || i, 1, 11, 'SH' FROM ") +
              bench::numberRows(pg, 20000),
          QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Vendor_ID, Length, Price_Net) "
                         "SELECT i, 'F' || (i % 20000 + 1), 'TV1', 7, 15, 100 FROM ") +
              bench::numberRows(pg, 100000),
          QStringLiteral("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) SELECT i % 100000 + 1, %1, i, 1 FROM ")
                  .arg(pg ? QStringLiteral("to_char(DATE '2026-01-01' + (i % 59), 'YYYYMMDD')")
                          : QStringLiteral("strftime('%Y%m%d', date('2026-01-01', '+' || (i % 59) || ' days'))")) +
              bench::numberRows(pg, 1000000),
          QStringLiteral("ANALYZE")})
        must(db.exec(sql), sql.left(60));
}

// Everything a saved order wrote, taken away outside the timing.
void dropOrder(Database& db, const QString& id)
{
    // Spots are deleted first because they are found through the order's detail items, which the
    // next statement removes.
    for (const char* sql :
         {"DELETE FROM ad_Order_Spot WHERE Item IN (SELECT Item FROM ad_Order_Detail WHERE Order_ID = ?)",
          "DELETE FROM ad_Order_Detail WHERE Order_ID = ?", "DELETE FROM ad_Order_Material WHERE Order_ID = ?",
          "DELETE FROM ad_Order_Payment WHERE Order_ID = ?", "DELETE FROM ad_Order_User WHERE Order_ID = ?",
          "DELETE FROM ad_Order_Audit WHERE Order_ID = ?", "DELETE FROM ad_Order WHERE Order_ID = ?"})
        must(db.exec(QString::fromLatin1(sql), {id}), QString::fromLatin1(sql));
}

// The store's save of a new order into a database of this schema and
// connection ("now") against one of the schema before the spot rows were
// kept in key order, opened as the program opened it then ("before": on
// SQLite without a memory map and with the 2 MB page cache), both beside a
// million spot rows; paired rounds, the side that saves first alternating.
void schemaBench(const QString& label, const ConnectionSettings& nowCs, const ConnectionSettings& beforeCs, int rounds)
{
    // Both databases are migrated, `before` only up to kSchemaBefore. Both then get the same
    // master rows and million spot rows.
    Database now, before;
    DbError e;
    must(now.open(nowCs, &e), "open", e);
    must(Migrations().apply(now, &e), "schema", e);
    must(before.open(beforeCs, &e), "open", e);
    must(Migrations().apply(before, &e, kSchemaBefore), "schema before", e);
    // On SQLite, `before` gets no memory map and a cache_size of -2000, a size given in KiB.
    if (before.driver() == DbDriver::Sqlite) {
        must(before.exec("PRAGMA mmap_size = 0"), "map");
        must(before.exec("PRAGMA cache_size = -2000"), "cache");
    }
    for (Database* db : {&now, &before}) {
        masterRows(*db);
        fillSpotRows(*db);
    }
    const UserContext user = benchUser();
    // Runs two sizes: 30 × 10 (300 spot rows) and 300 × 92 (27 600).
    for (const auto& [lines, days] : {std::pair{30, 10}, std::pair{kLines, kDays}}) {
        std::vector<double> ours, theirs, ratio;
        for (int r = 0; r < rounds; ++r) {
            double a = 0, b = 0;
            QString rowsNow, rowsBefore;
            // Each save builds a fresh document and times the store's save on that database. It
            // then records the rows and removes the order outside the timing, so every round saves
            // beside the same million rows.
            const auto save = [&](Database& db, double* t, QString* rows) {
                OrderDocument doc = smallOrder(lines, days);
                Result<SaveOutcome> saved = StoreError::refused("not run");
                *t = timeIt([&] { saved = OrderStore(db, user).save(doc, FlowSteps{}); });
                if (!saved) die(saved.error().text);
                *rows = rowsOf(db, saved->orderId);
                dropOrder(db, saved->orderId);
            };
            bench::alternate(r, [&] { save(now, &a, &rowsNow); }, [&] { save(before, &b, &rowsBefore); });
            // The two orders' ids may differ, but the row strings hold counts only, so they must
            // match.
            if (rowsNow != rowsBefore) die("saved rows differ: " + rowsNow + " vs " + rowsBefore);
            ours.push_back(a);
            theirs.push_back(b);
            ratio.push_back(a / b);
        }
        out << label << " save new beside 1 000 000 spot rows, " << lines << " lines x " << days << " days ("
            << lines * days << " spot rows): now " << median(ours) << " ms, before " << median(theirs)
            << " ms, median ratio now/before " << median(ratio) << "; load average " << bench::loadAverage() << Qt::endl;
    }
}

// The process's peak resident memory (VmHWM) in MB, and its reset to what
// is resident now (Linux), so the peak of one step can be read alone.
double peakMb()
{
    // A line such as 'VmHWM:   204800 kB' gives 200. Returns 0 when the file or the line is
    // missing.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}
void resetPeak()
{
    // Does nothing when the file cannot be opened for writing; the next reading then still holds
    // the earlier peak.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The order's spot limit: new orders of 300 lines x 92 days at 1 spot a day
// (27 600 rows), at 10 (276 000) and at the limit (300 000), their save's
// time and how far it raised the peak memory; then the refusal of 100 lines
// x 31 days at 32 767, which must leave the database as it was.
void limitBench(Database& db, const QString& label, int rounds)
{
    const UserContext user = benchUser();
    OrderStore store(db, user);
    // Spreads `total` over bigOrder's 27 600 cells. Each gets total / 27 600, and the first total
    // % 27 600 cells, line by line and date by date, get one more. 27 600 gives 1 each; 300 000
    // would give 10 each, with 24 000 cells at 11.
    const auto atEvery = [](qint64 total) {
        OrderDocument doc = bigOrder();
        qint64 extra = total - qint64(kLines) * kDays * (total / (qint64(kLines) * kDays));
        for (OrderLine& l : doc.lines)
            for (auto& [date, n] : l.spots) {
                n = total / (qint64(kLines) * kDays) + (extra > 0 ? 1 : 0);
                // extra keeps falling below zero once the remainder is spent; only its sign
                // matters.
                --extra;
            }
        return doc;
    };
    for (const qint64 total : {qint64(kLines) * kDays, qint64(kLines) * kDays * 10, kMaxOrderSpots}) {
        std::vector<double> times, peaks;
        for (int r = 0; r < rounds; ++r) {
            clearOrders(db);
            const OrderDocument doc = atEvery(total);
            // The document must hold exactly `total` spot rows before it is saved.
            if (orderSpotRows(doc) != total) die("the order does not hold its spots");
            Result<SaveOutcome> saved = StoreError::refused("not run");
            // The peak is reset just before the save, so the difference is the save's own rise.
            resetPeak();
            const double base = peakMb();
            times.push_back(timeIt([&] { saved = store.save(doc, FlowSteps{}); }));
            peaks.push_back(peakMb() - base);
            if (!saved) die(saved.error().text);
            // The table was cleared this round, so every spot row counted belongs to this order.
            const qint64 rows = db.scalar("SELECT COUNT(*) FROM ad_Order_Spot").toLongLong();
            if (rows != total) die(QStringLiteral("%1 spot rows written for %2").arg(rows).arg(total));
        }
        out << label << " save new at " << total << " spot rows: " << median(times) << " ms, peak memory +"
            << median(peaks) << " MB" << Qt::endl;
    }
    clearOrders(db);
    // Saves one order whose rows the refusal must leave as they are. After the clear it is the
    // only order, so MAX(Order_ID) finds it.
    must(store.save(bigOrder(), FlowSteps{}).ok(), "stored order");
    const QString stored = db.scalar("SELECT MAX(Order_ID) FROM ad_Order").toString();
    const QString held = rowsOf(db, stored);
    OrderDocument big = bigOrder();
    // 100 lines × 31 days at 32 767 spots a day: 3 100 cells and 101 577 700 spots.
    big.lines.resize(100);
    for (OrderLine& l : big.lines) {
        l.spots.clear();
        for (int d = 0; d < 31; ++d) l.spots[kStart.addDays(d).toString("yyyyMMdd")] = 32767;
    }
    resetPeak();
    const double base = peakMb();
    Result<SaveOutcome> refused = StoreError::refused("not run");
    const double t = timeIt([&] { refused = store.save(big, FlowSteps{}); });
    const double peak = peakMb() - base;
    // The save must fail with exactly the limit message for that count; a success also stops the
    // run.
    if (refused || refused.error().text != spotLimitMessage(orderSpotRows(big))) die("100 x 31 x 32 767 not refused");
    // The stored order's rows must be unchanged, with still a single order.
    if (rowsOf(db, stored) != held || db.scalar("SELECT COUNT(*) FROM ad_Order").toInt() != 1) die("refusal wrote");
    out << label << " refusal of 100 lines x 31 days x 32 767 (" << orderSpotRows(big) << " spots): " << t
        << " ms, peak memory +" << peak << " MB, process peak " << peakMb() << " MB" << Qt::endl;
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    // Installed for the whole run; every step below uses its database.
    Session session;
    Session::install(&session);
    session.strUserID = "ann";
    session.strToday = "20261214";
    Database& db = session.newDb();
    DbError e;
    must(db.open(cs, &e), "open", e);
    must(Migrations().apply(db, &e), "schema", e);
    masterRows(db);
    // K7_BENCH_LIMIT_ONLY=1: only the saves up to the spot limit and its refusal.
    if (!qEnvironmentVariableIsEmpty("K7_BENCH_LIMIT_ONLY")) {
        limitBench(db, label, rounds);
        // Uninstalled before the local session goes out of scope.
        Session::install(nullptr);
        return;
    }
    // K7_BENCH_SCHEMA_ONLY=1: only the save beside a million spot rows.
    if (qEnvironmentVariableIsEmpty("K7_BENCH_SCHEMA_ONLY")) {
        saveBench(db, label, rounds);
        loadBench(db, label, rounds);
    }
    // The schema comparison on databases of its own.
    if (cs.driver == DbDriver::Sqlite) {
        // On SQLite, two files beside the main one, suffixed .now and .before.
        ConnectionSettings nowCs = cs, beforeCs = cs;
        nowCs.database = cs.database + QStringLiteral(".now");
        beforeCs.database = cs.database + QStringLiteral(".before");
        schemaBench(label, nowCs, beforeCs, rounds);
    } else {
        // On PostgreSQL, databases named after the main one plus _before and _now, UTF8 from
        // template0. Both are dropped afterwards, even with connections open.
        const QString name = cs.database + QStringLiteral("_before");
        Database admin;
        must(admin.open(bench::pgFromEnv(QStringLiteral("postgres"))), "PostgreSQL");
        must(admin.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name)), "create");
        const QString nowName = cs.database + QStringLiteral("_now");
        must(admin.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(nowName)), "create");
        schemaBench(label, bench::pgFromEnv(nowName), bench::pgFromEnv(name), rounds);
        for (const QString& n : {name, nowName})
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(n));
    }
    Session::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the order windows open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 5);
    bench::onBothEngines(QStringLiteral("k7_bench_orders"), rounds, runOn);
    return 0;
}

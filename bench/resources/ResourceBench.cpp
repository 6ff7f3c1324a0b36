// The resource windows over 100 000 orders, each with one line of ten spot
// rows: 1 000 000 spot rows on 500 slots over 92 days.
//
// - The available and the occupied queries (ResourceQueryWindow): the
//   window's whole read, its grid filled and painted, against its SQL read
//   raw (every row forward-only into memory); and one slot unfolded (its
//   lines read on the first unfolding) until painted.
// - The conflict view (ConflictWindow), the resource audit (AuditWindow, not
//   audited and audited) and the monitoring (MonitorWindow): the list window's
//   first screen (the first 200 rows streamed into its grid, painted)
//   against the raw read of the same first rows of the same query.
//
// Rounds are paired, the side that goes first alternating; the figure is the
// median of the paired ratios. Every round's rows are checked: the raw reads
// against what the fill wrote (computed here from the same formulas), the
// windows' grids against the raw reads; any difference stops the run (exit
// 1). SQLite, and PostgreSQL too when K7_BENCH_PG holds "host=... port=...
// user=..." of a server where databases may be created (K7_BENCH_PG_ONLY=1
// skips SQLite).
//   bench_resources [rounds] [orders]
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "../PaintWatch.h"
#include "airing/AuditWindow.h"
#include "airing/ConflictWindow.h"
#include "airing/MonitorWindow.h"
#include "airing/ResourceConditions.h"
#include "airing/ResourceQueries.h"
#include "core/Startup.h"
#include "dialogs/ListFeed.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>

using namespace k7;
using bench::die;
using bench::median;
using bench::must;

namespace {

constexpr int kSlots = 500;
constexpr int kDays = 92;
constexpr int kSpotsPerLine = 10;
constexpr int kClients = 1000;
// Also the row count checkOrders expects at most, and where rawFirstRows stops reading.
constexpr int kFirstRows = 200;  // the list's first batch
const QDate kFirstDay(2027, 1, 1);

// Orders to create; main replaces it with the second argument, raised to at least 1000.
int g_orders = 100000;

// Day n after 2027-01-01 as yyyyMMdd: 0 gives "20270101", and 91 gives "20270402", the last of the
// 92 days.
QString dayText(int n)
{
    return kFirstDay.addDays(n).toString(QStringLiteral("yyyyMMdd"));
}

// ------------------------------------------------------------------ the data
// Order i (1..N) is "O" + (100000 + i), so text order is number order. Its
// one line is item i; every twentieth line (i % 20 == 7) is not on a slot.
// Line i has ten spot rows, on days (13 i + 9 k) % 92 for k = 0..9, each of
// 1 + (i + k) % 3 spots.
struct Line {
    int slot = 0;      // 0: no slot
    int length = 0;
    int flag = 0;      // Daypart_Flag: resource-audited
};
struct OrderRow {
    int status = 0;
    bool cancelled = false;
};
// Status i % 5, and every fiftieth order is cancelled, matching the fill's Order_Status and
// Cancel_Status.
OrderRow orderOf(int i) { return {i % 5, i % 50 == 0}; }
// For i = 3: slot 1 + 21 = 22, length 15 × 2 = 30, flag 1. For i = 7: slot 0, with no slot.
Line lineOf(int i) { return {i % 20 == 7 ? 0 : 1 + (i * 7) % kSlots, 15 * (1 + i % 2), i % 3 == 0 ? 1 : 0}; }
// For i = 3 and k = 2: (39 + 18) % 92 = 57.
int dayOf(int i, int k) { return (i * 13 + k * 9) % kDays; }
// One to three spots per spot row.
int spotsOf(int i, int k) { return 1 + (i + k) % 3; }
QString orderId(int i) { return QStringLiteral("O%1").arg(100000 + i); }
// The same formula the fill writes to s_Daypart_Length, between 800 and 1200. checkCells uses it
// as the available capacity.
int capacityOf(int slot, int day) { return 800 + ((slot + day) % 5) * 100; }
// The length every s_Daypart row is given. The checks compare against the per-day lengths, not
// this value.
constexpr int kNominal = 1000;
// Every tenth slot is out of service on days 40 to 42.
bool maintained(int slot) { return slot % 10 == 0; }
constexpr int kMaintainFrom = 40, kMaintainTo = 42;

// Both engines produce the numbers 1..n, so every i in the fill's SQL starts at 1, like the loops
// that rebuild the expected data.
QString seriesSql(Database& db, int n)
{
    return db.driver() == DbDriver::Postgres
               ? QStringLiteral("SELECT i FROM generate_series(1, %1) AS s(i)").arg(n)
               : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                "SELECT i FROM s")
                     .arg(n);
}

void run(Database& db, const QString& sql, const QVariantList& params = {})
{
    DbError e;
    must(db.exec(sql, params, &e), sql.left(60), e);
}

// One transaction of set-wise inserts: the big tables are made by the
// server from a series, not sent row by row.
void fill(Database& db)
{
    DbError e;
    // Everything up to the commit is one transaction; a failing statement stops the run before the
    // commit.
    Transaction t(db);
    run(db, QStringLiteral("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Daypart_Flag, Is_Active) "
                           "VALUES ('TV1', '一套', '电视', 1, 1)"));
    run(db, QStringLiteral("INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('BJ', '北京')"));
    // A helper table from day index to date text, so the spot insert can join on the computed day
    // number.
    run(db, QStringLiteral("CREATE TABLE bench_day (n INTEGER NOT NULL PRIMARY KEY, d VARCHAR(8) NOT NULL)"));
    for (int n = 0; n < kDays; ++n)
        run(db, QStringLiteral("INSERT INTO bench_day (n, d) VALUES (?, ?)"), {n, dayText(n)});
    const QString s1000 = seriesSql(db, kClients), s500 = seriesSql(db, kSlots), sN = seriesSql(db, g_orders),
                  s10 = seriesSql(db, kSpotsPerLine);
    run(db, QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name) SELECT i, '客户' || CAST(i AS VARCHAR(10)) "
                           "FROM (") + s1000 + QStringLiteral(") c"));
    run(db, QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) "
                           "SELECT i, i, '产品' || CAST(i AS VARCHAR(10)) FROM (") + s1000 + QStringLiteral(") p"));
    run(db, QStringLiteral("INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Length) "
                           "SELECT i, 'TV1', '0900', '0930', '节目' || CAST(i AS VARCHAR(10)), %1 FROM (")
                    .arg(kNominal) + s500 + QStringLiteral(") s"));
    // One capacity row per slot and day, 500 × 92 = 46 000 rows, on the same formula as
    // capacityOf.
    run(db, QStringLiteral("INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length) "
                           "SELECT s.i, d.d, 800 + ((s.i + d.n) % 5) * 100 FROM (") + s500 +
                QStringLiteral(") s CROSS JOIN bench_day d"));
    // Slots divisible by ten are out of service on the days from index 40 to 42, as maintained and
    // kMaintainFrom/To say.
    run(db, QStringLiteral("INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, Reason) "
                           "SELECT i, i, ?, ?, '检修' FROM (") + s500 + QStringLiteral(") s WHERE i % 10 = 0"),
        {dayText(kMaintainFrom), dayText(kMaintainTo)});
    run(db, QStringLiteral("INSERT INTO ad_Order (Order_ID, Media_Type, Client_ID, Product_ID, Market_ID, Order_Status, "
                           "Cancel_Status, Start_Date, End_Date, Contract_Type, AE, Create_Date, Order_Remark, Remark) "
                           "SELECT 'O' || CAST(100000 + i AS VARCHAR(10)), '电视', 1 + i % 1000, 1 + i % 1000, 'BJ', "
                           "i % 5, CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, ?, ?, '常规', 'u01', '20261201', "
                           "'订位' || CAST(i AS VARCHAR(10)), '备注' || CAST(i AS VARCHAR(10)) FROM (") +
                sN + QStringLiteral(") o"),
        {dayText(0), dayText(kDays - 1)});
    // The slot, flag and length columns follow lineOf term by term, so the expected data can be
    // rebuilt in memory.
    run(db, QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, Media_ID, Daypart_ID, Daypart_Flag, "
                           "Length, Start_Time, End_Time, Program_Name) "
                           "SELECT i, 'O' || CAST(100000 + i AS VARCHAR(10)), 1, 'TV1', "
                           "CASE WHEN i % 20 = 7 THEN 0 ELSE 1 + (i * 7) % 500 END, CASE WHEN i % 3 = 0 THEN 1 ELSE 0 END, "
                           "15 * (1 + i % 2), '0900', '0930', '节目' FROM (") + sN + QStringLiteral(") o"));
    // k.i runs from 1 to 10, so the SQL writes k.i - 1 where dayOf and spotsOf take k = 0..9. ID =
    // k.i keeps a line's ten rows apart, even when two of them fall on the same day.
    run(db, QStringLiteral("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) "
                           "SELECT o.i, d.d, k.i, 1 + (o.i + k.i - 1) % 3 FROM (") + sN +
                QStringLiteral(") o CROSS JOIN (") + s10 +
                QStringLiteral(") k INNER JOIN bench_day d ON d.n = (o.i * 13 + (k.i - 1) * 9) % 92"));
    must(t.commit(&e), QStringLiteral("commit"), e);
    Recordset rs;
    must(db.select(QStringLiteral("SELECT COUNT(*) FROM ad_Order_Spot"), {}, rs, &e), QStringLiteral("count"), e);
    // The count is checked against orders × 10 in 64 bits before any timing, so a short fill never
    // reaches the comparisons.
    if (rs.value(0, 0).toLongLong() != qint64(g_orders) * kSpotsPerLine)
        die(QStringLiteral("%1 spot rows written").arg(rs.value(0, 0).toLongLong()));
    // On PostgreSQL the bulk-filled tables are analyzed, so the planner has statistics before the
    // timed reads.
    if (db.driver() == DbDriver::Postgres)
        run(db, QStringLiteral("ANALYZE"));
}

// What the fill booked: by slot and day the length times spots of the live
// lines, and by slot and line the same per day (the unfolded rows).
struct Booked {
    std::vector<std::vector<qint64>> bySlotDay;                    // [slot][day]
    std::vector<std::map<int, std::map<int, qint64>>> linesOfSlot;  // [slot] item -> day -> length
    std::vector<int> slotOfLines;                                   // every slot with a line (occupied)
};

// The expected results are rebuilt from the fill's formulas. Index 0 of the slot vectors stays
// unused, so a slot number indexes its own entry.
Booked expectedBooked()
{
    Booked b;
    b.bySlotDay.assign(kSlots + 1, std::vector<qint64>(kDays, 0));
    b.linesOfSlot.resize(kSlots + 1);
    std::vector<bool> any(kSlots + 1, false);
    for (int i = 1; i <= g_orders; ++i) {
        const Line l = lineOf(i);
        if (l.slot == 0)
            continue;
        // A cancelled line still marks its slot as occupied, because the Occupied statement's
        // Exists has no Cancel_Status condition.
        any[size_t(l.slot)] = true;  // any order's line lists the slot as occupied
        // Cancelled lines book nothing, matching the Cancel_Status=0 condition of the booking
        // subquery.
        if (orderOf(i).cancelled)
            continue;
        for (int k = 0; k < kSpotsPerLine; ++k) {
            // For i = 3 and k = 0: length 30 × 1 spot = 30, added on slot 22, day 39.
            const qint64 len = qint64(l.length) * spotsOf(i, k);
            b.bySlotDay[size_t(l.slot)][size_t(dayOf(i, k))] += len;
            b.linesOfSlot[size_t(l.slot)][i][dayOf(i, k)] += len;
        }
    }
    for (int s = 1; s <= kSlots; ++s)
        if (any[size_t(s)])
            b.slotOfLines.push_back(s);
    return b;
}

// ------------------------------------------------------------ the resource queries

// The statement ResourceQueryStore::slotDays sends for a medium and period
// without further conditions, as a hand-written program would send it.
QString rawSlotDaysSql(airing::ResourceQueryKind kind)
{
    // Placeholders in order: medium, from and to inside the booking subquery, then the medium
    // again, and finally the from and to appended at the end. rawSlotDays binds them in that
    // order. Days without bookings come through the left join as Length2 = 0.
    QString q = QStringLiteral(
        "Select D.Daypart_ID, D.Start_Time, D.End_Time, D.Program_Name, D.Program_Type, D.Position, D.Length, "
        "D.Dayofweek, D.Project, D.Project_Detail, M.Media_Name, Dl.\"date\" As Day, Dl.Length As Length1, "
        "Coalesce(B.Booked, 0) As Length2 From s_Daypart D "
        "Inner Join s_Daypart_Length Dl On D.Daypart_ID=Dl.Daypart_ID "
        "Inner Join m_Media M On D.Media_ID=M.Media_ID "
        "Left Join (Select Pd.Daypart_ID, Ps.Show_Date, Sum(Pd.Length*Ps.Spot) As Booked From s_Daypart Bd "
        "Inner Join ad_Order_Detail Pd On Pd.Daypart_ID=Bd.Daypart_ID "
        "Inner Join ad_Order P On P.Order_ID=Pd.Order_ID Inner Join ad_Order_Spot Ps On Pd.Item=Ps.Item "
        "Where Pd.Daypart_ID>0 And P.Is_Active=1 And P.Cancel_Status=0 "
        "And Bd.Media_ID=? And Ps.Show_Date>=? And Ps.Show_Date<=? "
        "Group By Pd.Daypart_ID, Ps.Show_Date) B "
        "On B.Daypart_ID=Dl.Daypart_ID And B.Show_Date=Dl.\"date\" "
        "Where D.Is_Active=1 And D.Media_ID=?");
    // Only Occupied adds the Exists condition, which keeps the slots that have any order line,
    // whatever the order's state.
    if (kind == airing::ResourceQueryKind::Occupied)
        q += QStringLiteral(" And Exists (Select 1 From ad_Order_Detail OD "
                            "Inner Join ad_Order O On O.Order_ID=OD.Order_ID "
                            "Inner Join crm_Client C On C.Client_ID=O.Client_ID Where OD.Daypart_ID=D.Daypart_ID)");
    // Ordering by slot, then date, keeps each slot's rows together; rawSlotDays starts a new head
    // only when the slot changes.
    return q + QStringLiteral(" And Dl.\"date\">=? And Dl.\"date\"<=? Order By D.Daypart_ID, Dl.\"date\"");
}

QString rawLineDaysSql()
{
    // One row per line and day, with the booked length summed, ordered by client, product, item
    // and day.
    return QStringLiteral(
        "Select D.Item, O.Order_Status, C.Client_ID, P.Product_ID, C.Client_Name, P.Product_Name, "
        "S.Show_Date, Sum(D.Length*S.Spot) As Booked From ad_Order O "
        "Inner Join ad_Order_Detail D On O.Order_ID=D.Order_ID "
        "Inner Join ad_Order_Spot S On D.Item=S.Item "
        "Inner Join crm_Client C On O.Client_ID=C.Client_ID "
        "Inner Join m_Product P On O.Product_ID=P.Product_ID "
        "Where O.Is_Active=1 And O.Cancel_Status=0 And D.Daypart_ID=? And S.Show_Date>=? And S.Show_Date<=? "
        "Group By D.Item, O.Order_Status, C.Client_ID, P.Product_ID, C.Client_Name, "
        "P.Product_Name, S.Show_Date "
        "Order By C.Client_ID, P.Product_ID, D.Item, S.Show_Date");
}

// A cell of the result: slot, day and the figure the window shows.
struct Cell {
    int slot, day;
    qint64 figure;
};

// For example, "20270213" gives 43.
int dayIndex(const QString& yyyymmdd)
{
    return int(kFirstDay.daysTo(QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"))));
}

// The raw read: every row into memory, typed.
double rawSlotDays(Database& db, airing::ResourceQueryKind kind, std::vector<Cell>& cells,
                   std::vector<QStringList>& heads)
{
    QElapsedTimer t;
    t.start();
    Cursor c;
    DbError e;
    // The six values follow the placeholder order of rawSlotDaysSql.
    const QVariantList params = {QStringLiteral("TV1"), dayText(0), dayText(kDays - 1), QStringLiteral("TV1"),
                                 dayText(0), dayText(kDays - 1)};
    must(db.openCursor(c, rawSlotDaysSql(kind), params, &e),
         QStringLiteral("raw slot days"), e);
    const int fId = c.indexOf(QStringLiteral("Daypart_ID")), fDay = c.indexOf(QStringLiteral("Day")),
              fCap = c.indexOf(QStringLiteral("Length1")), fBooked = c.indexOf(QStringLiteral("Length2")),
              fName = c.indexOf(QStringLiteral("Program_Name")), fMedia = c.indexOf(QStringLiteral("Media_Name")),
              fStart = c.indexOf(QStringLiteral("Start_Time")), fLen = c.indexOf(QStringLiteral("Length"));
    const bool available = kind == airing::ResourceQueryKind::Available;
    // A head row is pushed only when the slot changes, which relies on the statement's Order By.
    int last = -1;
    while (c.next()) {
        const int slot = c.value(fId).toInt();
        if (slot != last) {
            heads.push_back({QString::number(slot), c.value(fMedia).toString(), c.value(fStart).toString(),
                             c.value(fName).toString(), QString::number(c.value(fLen).toLongLong())});
            last = slot;
        }
        const qint64 cap = c.value(fCap).toLongLong(), booked = c.value(fBooked).toLongLong();
        // The figure is what the window shows: capacity minus booked for Available, and the booked
        // length for Occupied.
        cells.push_back({slot, dayIndex(c.value(fDay).toString()), available ? cap - booked : booked});
    }
    // Timing stops before close, so only reading every row into memory is timed.
    const double ms = t.nsecsElapsed() / 1e6;
    c.close();
    return ms;
}

// The window queried again (as Refresh does) until its grid is painted.
double windowSlotDays(airing::ResourceQueryWindow& w)
{
    // A negative time means the viewport was not painted, so that case stops the run.
    const double ms = bench::timeToPaint(w.grid()->view()->viewport(), [&] { w.refresh(); });
    if (ms < 0)
        die(QStringLiteral("the resource query was not painted"));
    return ms;
}

void checkCells(const std::vector<Cell>& cells, const Booked& b, airing::ResourceQueryKind kind, const QString& what)
{
    const bool available = kind == airing::ResourceQueryKind::Available;
    // Available lists all 500 slots, and Occupied only those with a line. Either way, each slot
    // has 92 day cells.
    const size_t slotCount = available ? size_t(kSlots) : b.slotOfLines.size();
    if (cells.size() != slotCount * kDays)
        die(QStringLiteral("%1: %2 cells").arg(what).arg(cells.size()));
    for (const Cell& c : cells) {
        const qint64 booked = b.bySlotDay[size_t(c.slot)][size_t(c.day)];
        const qint64 want = available ? capacityOf(c.slot, c.day) - booked : booked;
        if (c.figure != want)
            die(QStringLiteral("%1: slot %2 on %3: %4, not %5").arg(what).arg(c.slot).arg(dayText(c.day)).arg(c.figure).arg(want));
    }
}

// The window's slot rows as cells and heads, to be checked like the raw read.
void gridSlotDays(const airing::ResourceQueryWindow& w, std::vector<Cell>& cells, std::vector<QStringList>& heads)
{
    // Each day column is found by its date key. Rows at level 0 that are not placeholders are
    // slots; deeper rows are unfolded lines.
    const grid::Grid* g = w.grid();
    std::vector<int> dayColumn(kDays);
    for (int n = 0; n < kDays; ++n)
        dayColumn[size_t(n)] = g->columnByKey(dayText(n));
    for (int r = 0; r < g->rowCount(); ++r) {
        if (g->rowLevel(r) != 0 || w.isPlaceholder(r))
            continue;
        const int slot = g->text(r, QStringLiteral("Daypart_ID")).toInt();
        // The start time is cut to five characters and its colons are removed, so it compares with
        // the raw "0900".
        heads.push_back({QString::number(slot), g->text(r, QStringLiteral("Media_Name")),
                         g->text(r, QStringLiteral("Start_Time")).left(5).remove(QLatin1Char(':')),
                         g->text(r, QStringLiteral("Program_Name")), g->text(r, QStringLiteral("Length"))});
        for (int n = 0; n < kDays; ++n) {
            if (dayColumn[size_t(n)] < 0)
                die(QStringLiteral("no column for %1").arg(dayText(n)));
            const QVariant v = g->value(r, dayColumn[size_t(n)]);
            // An empty day cell stops the run, because every slot has a figure on every day.
            if (v.isNull())
                die(QStringLiteral("slot %1 on %2: empty").arg(slot).arg(dayText(n)));
            cells.push_back({slot, n, v.toLongLong()});
        }
    }
}

// The slot's lines read raw: item -> day -> booked length.
double rawLineDays(Database& db, int slot, std::map<int, std::map<int, qint64>>& lines)
{
    QElapsedTimer t;
    t.start();
    Cursor c;
    DbError e;
    // The parameters are the slot, then the whole period.
    must(db.openCursor(c, rawLineDaysSql(), {slot, dayText(0), dayText(kDays - 1)}, &e), QStringLiteral("raw lines"), e);
    const int fItem = c.indexOf(QStringLiteral("Item")), fDay = c.indexOf(QStringLiteral("Show_Date")),
              fBooked = c.indexOf(QStringLiteral("Booked")), fClient = c.indexOf(QStringLiteral("Client_Name")),
              fProduct = c.indexOf(QStringLiteral("Product_Name")), fStatus = c.indexOf(QStringLiteral("Order_Status"));
    QStringList names;
    while (c.next()) {
        // The raw map holds only days with spots, the same shape as Booked::linesOfSlot.
        lines[c.value(fItem).toInt()][dayIndex(c.value(fDay).toString())] = c.value(fBooked).toLongLong();
        names << c.value(fClient).toString() + c.value(fProduct).toString() + c.value(fStatus).toString();
    }
    const double ms = t.nsecsElapsed() / 1e6;
    c.close();
    return ms;
}

// Unfolds the slot's row until painted; its lines as the grid shows them.
double windowUnfold(airing::ResourceQueryWindow& w, int slot, std::vector<std::map<int, qint64>>& lines)
{
    // The slot's row must be found, and its lines must not have been read yet, so the timed
    // unfolding includes the first read of its lines.
    grid::Grid* g = w.grid();
    int row = -1;
    for (int r = 0; r < g->rowCount() && row < 0; ++r)
        if (g->rowLevel(r) == 0 && !w.isPlaceholder(r) && g->text(r, QStringLiteral("Daypart_ID")).toInt() == slot)
            row = r;
    if (row < 0 || w.nodeRead(row))
        die(QStringLiteral("slot %1 is not a folded row").arg(slot));
    // The current cell is moved to the slot's row before unfolding.
    g->setCurrentCell(row, 1);
    const double ms = bench::timeToPaint(g->view()->viewport(), [&] { g->setCollapsed(row, false); });
    if (ms < 0)
        die(QStringLiteral("the unfolded slot was not painted"));
    // The lines are the deeper rows right after the slot. Empty day cells are left out of the map,
    // so it compares with the raw map of days with spots.
    for (int r = row + 1; r < g->rowCount() && g->rowLevel(r) > 0; ++r) {
        std::map<int, qint64> days;
        for (int n = 0; n < kDays; ++n) {
            const QVariant v = g->value(r, dayText(n));
            if (!v.isNull() && !v.toString().isEmpty())
                days[n] = v.toLongLong();
        }
        lines.push_back(std::move(days));
    }
    return ms;
}

void measureResources(Database& db, const QString& label, const Booked& booked, int rounds)
{
    using airing::ResourceQueryKind;
    struct Kind {
        ResourceQueryKind kind;
        const char* name;
    };
    for (const Kind& k : {Kind{ResourceQueryKind::Available, "可用资源查询"}, Kind{ResourceQueryKind::Occupied, "占用资源查询"}}) {
        airing::ResourceQueryWindow w(k.kind);
        w.resize(1400, 800);
        w.show();
        QApplication::processEvents();
        // The conditions as a user confirms them: the whole period on TV1.
        w.conditions()->load();
        airing::ResourceConditionDialog* d = w.conditions()->dialog();
        d->dtpFrom->setDate(kFirstDay);
        d->dtpTo->setDate(kFirstDay.addDays(kDays - 1));
        for (int i = 0; i < d->cboMedia->count(); ++i)
            if (d->cboMedia->itemData(i).toStringList().value(0) == QStringLiteral("TV1"))
                d->cboMedia->setCurrentIndex(i);
        // If TV1 was not among the media, the selection did not take, and the run stops before any
        // timing.
        if (w.conditions()->mediaId() != QStringLiteral("TV1"))
            die(QStringLiteral("the medium TV1 is not in the condition list"));
        std::vector<double> raw, win, ratios, unfold, rawLines;
        for (int round = 0; round < rounds; ++round) {
            std::vector<Cell> rawCells, winCells;
            std::vector<QStringList> rawHeads, winHeads;
            double r = 0, l = 0;
            // bench::alternate gets the round number, so the side that goes first can change from
            // round to round.
            bench::alternate(
                round, [&] { r = rawSlotDays(db, k.kind, rawCells, rawHeads); },
                [&] { l = windowSlotDays(w); });
            const QString where = QStringLiteral("%1, %2, round %3").arg(label, QString::fromUtf8(k.name)).arg(round + 1);
            checkCells(rawCells, booked, k.kind, where + QStringLiteral(", raw read"));
            gridSlotDays(w, winCells, winHeads);
            checkCells(winCells, booked, k.kind, where + QStringLiteral(", window"));
            // Besides the figures, the window's slot heads must equal the raw heads in the same
            // order.
            if (winHeads != rawHeads)
                die(where + QStringLiteral(": the slot rows differ from the raw read's"));
            raw.push_back(r);
            win.push_back(l);
            ratios.push_back(l / r);
            // A slot not unfolded yet in this read, another each round.
            const int slot = booked.slotOfLines[size_t(round * 37) % booked.slotOfLines.size()];
            std::map<int, std::map<int, qint64>> rawSlotLines;
            std::vector<std::map<int, qint64>> winLines;
            double u = 0, rl = 0;
            bench::alternate(
                round, [&] { rl = rawLineDays(db, slot, rawSlotLines); }, [&] { u = windowUnfold(w, slot, winLines); });
            if (rawSlotLines != booked.linesOfSlot[size_t(slot)])
                die(where + QStringLiteral(": the raw lines of slot %1 differ from the fill").arg(slot));
            // The window shows one row per line, in client, product, item order.
            std::vector<std::map<int, qint64>> want;
            // Line i belongs to order i, whose client and product are both 1 + i % 1000. Sorting
            // by that key and then the item gives the window's row order.
            std::map<std::tuple<int, int, int>, std::map<int, qint64>> ordered;
            for (const auto& [item, days] : rawSlotLines)
                ordered[{1 + item % kClients, 1 + item % kClients, item}] = days;
            for (const auto& [key, days] : ordered)
                want.push_back(days);
            if (winLines != want)
                die(where + QStringLiteral(": the unfolded lines of slot %1 differ (%2 rows, %3 lines)")
                                .arg(slot).arg(winLines.size()).arg(want.size()));
            unfold.push_back(u);
            rawLines.push_back(rl);
        }
        std::printf("| %s | %s | %.0f | %.0f | %.2f | %.1f | %.1f |\n", qPrintable(label), k.name, median(raw),
                    median(win), median(ratios), median(rawLines), median(unfold));
        std::fflush(stdout);
    }
}

// ------------------------------------------------------------ the order lists

// A value as the grid keeps it: null and the empty text alike, numbers by value.
QString normal(const QVariant& v)
{
    // Integer types become decimal text, doubles are written with 15 significant digits, and null
    // becomes the empty text. This lets values from a cursor and from the grid compare equal.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Bool: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Short: return QString::number(v.toLongLong());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.isNull() ? QString() : v.toString();
    }
}

using Rows = std::vector<QStringList>;

struct OrderList {
    const char* name;
    std::function<dialogs::ListWindow*()> make;
    // Given an order number 1..N, this says whether the order appears in the list, as computed
    // from the fill's formulas.
    std::function<bool(int)> listed;  // order i is in the list
};

double rawFirstRows(Database& db, const SqlFragment& q, const QStringList& keys, Rows& rows)
{
    QElapsedTimer t;
    t.start();
    Cursor c;
    DbError e;
    must(db.openCursor(c, q.text, q.params, &e), QStringLiteral("raw read"), e);
    std::vector<int> fields;
    for (const QString& k : keys)
        fields.push_back(c.indexOf(k));
    // The size is tested before next, so the cursor is not advanced past the 200th row; close then
    // drops the rest.
    while (rows.size() < size_t(kFirstRows) && c.next()) {
        QStringList row;
        for (int f : fields)
            row << normal(c.value(f));
        rows.push_back(std::move(row));
    }
    const double ms = t.nsecsElapsed() / 1e6;
    c.close();
    return ms;
}

double listFirstScreen(dialogs::ListWindow& w, const QStringList& keys, Rows& rows)
{
    const double ms = bench::timeToPaint(w.grid()->view()->viewport(), [&] { w.refresh(); });
    // The feed is stopped once the first screen is painted, so no later batch lands in the grid
    // before its rows are copied.
    w.feed()->stop();
    if (ms < 0)
        die(QStringLiteral("the list was not painted"));
    const grid::Grid* g = w.grid();
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList row;
        for (const QString& k : keys)
            row << normal(g->value(r, k));
        rows.push_back(std::move(row));
    }
    return ms;
}

void checkOrders(const Rows& rows, const QStringList& keys, const std::function<bool(int)>& listed, const QString& what)
{
    // The orders are walked in number order, which is also their text order. Each listed order
    // must be the next row, with client '客户' followed by 1 + i % 1000.
    const int at = int(keys.indexOf(QStringLiteral("Order_ID"))), client = int(keys.indexOf(QStringLiteral("Client_Name")));
    size_t r = 0;
    for (int i = 1; i <= g_orders && r < size_t(kFirstRows); ++i) {
        if (!listed(i))
            continue;
        if (r >= rows.size())
            die(QStringLiteral("%1: %2 rows").arg(what).arg(rows.size()));
        if (rows[r][at] != orderId(i) || rows[r][client] != QStringLiteral("客户%1").arg(1 + i % kClients))
            die(QStringLiteral("%1: row %2 is %3, not order %4").arg(what).arg(r).arg(rows[r].join(QLatin1Char('|')), orderId(i)));
        ++r;
    }
    // Any rows left over after the expected orders also stop the run.
    if (r != rows.size())
        die(QStringLiteral("%1: %2 rows, %3 listed").arg(what).arg(rows.size()).arg(r));
}

void measureLists(Database& db, const QString& label, int rounds)
{
    // The audit window lists the steps from the session's resource-audit step
    // up to before its last one; the session of the run makes those steps 1
    // to 3 so more orders wait.
    const auto inAudit = [](int i) {
        // Orders at status 1 to 3 that are not cancelled and are on a slot. The steps follow from
        // intFlowDaypart = 1 and the five flow titles set in runOn.
        return !orderOf(i).cancelled && orderOf(i).status >= 1 && orderOf(i).status < 4 && lineOf(i).slot > 0;
    };
    // An order conflicts when it is not cancelled, its slot is under maintenance, and one of its
    // ten spot days falls on day 40, 41 or 42.
    const auto conflicting = [](int i) {
        if (orderOf(i).cancelled || lineOf(i).slot == 0 || !maintained(lineOf(i).slot))
            return false;
        for (int k = 0; k < kSpotsPerLine; ++k)
            if (dayOf(i, k) >= kMaintainFrom && dayOf(i, k) <= kMaintainTo)
                return true;
        return false;
    };
    const OrderList lists[] = {
        {"订单冲突管理 (ConflictWindow)", [] { return new airing::ConflictWindow; }, conflicting},
        {"资源审核管理 未审核 (AuditWindow)", [] { return new airing::AuditWindow; },
         [&](int i) { return inAudit(i) && lineOf(i).flag == 0; }},
        {"资源审核管理 已审核 (AuditWindow)", [] {
             // The audited kind is selected before the window is shown and first read.
             auto* w = new airing::AuditWindow;
             w->kindBox()->setCurrentIndex(int(airing::AuditKind::Audited));
             return w;
         }, [&](int i) { return inAudit(i) && lineOf(i).flag == 1; }},
        {"广告监播管理 (MonitorWindow)", [] { return new airing::MonitorWindow; },
         [](int i) { return lineOf(i).slot > 0 && lineOf(i).flag == 1; }},
    };
    for (const OrderList& list : lists) {
        // The unique_ptr owns each window and deletes it when the next list starts.
        std::unique_ptr<dialogs::ListWindow> w(list.make());
        w->resize(1400, 800);
        w->show();
        QApplication::processEvents();
        w->feed()->stop();
        QStringList keys;
        // Column 0 is skipped; every other column key is compared between the raw read and the
        // grid.
        for (int c = 1; c < w->grid()->columnCount(); ++c)
            keys << w->grid()->columnKey(c);
        // The window's own statement and parameters are taken once; the raw side runs exactly this
        // fragment.
        const SqlFragment q = w->listQuery();
        std::vector<double> raw, win, ratios;
        for (int round = 0; round < rounds; ++round) {
            Rows rawRows, winRows;
            double r = 0, l = 0;
            bench::alternate(
                round, [&] { r = rawFirstRows(db, q, keys, rawRows); }, [&] { l = listFirstScreen(*w, keys, winRows); });
            const QString where = QStringLiteral("%1, %2, round %3").arg(label, QString::fromUtf8(list.name)).arg(round + 1);
            checkOrders(rawRows, keys, list.listed, where + QStringLiteral(", raw read"));
            if (winRows != rawRows)
                die(where + QStringLiteral(": the window's rows differ from the raw read's"));
            raw.push_back(r);
            win.push_back(l);
            ratios.push_back(l / r);
        }
        std::printf("| %s | %s | %.1f | %.1f | %.2f |\n", qPrintable(label), list.name, median(raw), median(win),
                    median(ratios));
        std::fflush(stdout);
    }
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    // The schema is applied right after opening, before the fill writes into its tables.
    must(session.db().open(cs, &e), QStringLiteral("open"), e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    session.strUserID = QStringLiteral("u01");
    session.strRights = QStringLiteral("1111");
    // Today is set to the first day of the filled period.
    session.strToday = QStringLiteral("20270101");
    session.intDisplayMode = 0;
    session.blnAllClients = session.blnAllMarkets = session.blnAllVendors = true;
    session.blnAllMedia = session.blnAllMediaTypes = session.blnAllDayparts = true;
    session.strFlowTitle = {QStringLiteral("录入"), QStringLiteral("预订"), QStringLiteral("时段审核"),
                            QStringLiteral("锁定"), QStringLiteral("付款审核")};
    // The audit window's steps: from 1 up to before the last title (4).
    session.intFlowDaypart = 1;
    // The session is installed before the windows are made, and uninstalled at the end of runOn.
    Session::install(&session);
    Database& db = session.db();
    QElapsedTimer fillTime;
    fillTime.start();
    fill(db);
    // K7_BENCH_COPY=file: a copy of the filled SQLite database, to look at its plans.
    if (db.driver() == DbDriver::Sqlite && !qEnvironmentVariableIsEmpty("K7_BENCH_COPY"))
        must(db.exec(QStringLiteral("VACUUM INTO ?"), {qEnvironmentVariable("K7_BENCH_COPY")}, &e), QStringLiteral("copy"), e);
    std::printf("\n%s: %d orders, %d spot rows on %d slots over %d days, filled in %.0f s; load average %s\n",
                qPrintable(label), g_orders, g_orders * kSpotsPerLine, kSlots, kDays, fillTime.elapsed() / 1000.0,
                qPrintable(bench::loadAverage()));
    // The expected bookings are computed once and shared by all rounds of both queries.
    const Booked booked = expectedBooked();

    const QString at = QStringLiteral("%1 (load %2)").arg(label, bench::loadAverage());
    std::printf("\n| engine | query | raw SQL, whole read ms | window, read and painted ms | ratio window / raw "
                "(median of paired) | one slot's lines raw ms | one slot unfolded and painted ms |\n"
                "|---|---|---|---|---|---|---|\n");
    measureResources(db, at, booked, rounds);
    std::printf("\n| engine | list | raw read of the first %d rows ms | list first screen ms | ratio list / raw "
                "(median of paired) |\n|---|---|---|---|---|\n",
                kFirstRows);
    measureLists(db, QStringLiteral("%1 (load %2)").arg(label, bench::loadAverage()), rounds);
    std::printf("\nload average after the run: %s\n", qPrintable(bench::loadAverage()));
    Session::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // The platform variable must be set before QApplication is constructed for the windows to use
    // the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 5);
    if (argc > 2)
        g_orders = std::max(1000, atoi(argv[2]));
    // The temporary directory holds the startup paths and is removed when main returns.
    QTemporaryDir dir;
    core::InitStartupPaths(dir.path(), dir.path());
    bench::onBothEngines(QStringLiteral("k7_bench_resources"), rounds, runOn);
    return 0;
}

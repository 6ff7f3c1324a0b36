// Capacity generation of a year for 500 slots against a prepared insert in
// one transaction (batches of rows on PostgreSQL, one row on SQLite); the month view of 1 000 slots (its query into
// rows, then the grid) against the raw query filling the same grid straight
// from the cursor. SQLite always; PostgreSQL too when K7_BENCH_PG holds
// "host=... port=... user=..." of a server where databases may be created.
// Each side's result is checked; the figure is the median of paired ratios
// over the rounds, alternating which side runs first.
#include "../BenchBatch.h"
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "media/MonthGrid.h"
#include "media/data/Capacity.h"
#include "media/data/MonthCapacity.h"
#include "media/data/Weekdays.h"
#include "platform/database/Database.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

using namespace k7;

using k7::bench::die;
using k7::bench::median;
using k7::bench::must;

namespace {

QTextStream out(stdout);

// kSlots is the number of slots whose capacity is generated for a whole year in capacityBench;
// they are IDs 1 to 500 of the kMonthSlots slots that fillSlots inserts.
constexpr int kSlots = 500;
constexpr int kMonthSlots = 1000;
// The year 2027 has 365 days; capacityBench derives that count as daysTo plus one, because both
// ends are included.
const QDate kYearStart(2027, 1, 1), kYearEnd(2027, 12, 31);
// The raw query in monthBench hardcodes 20270301 to 20270331 and the column key 20270301 to match
// this month, so changing one means changing the others.
const QString kMonth = QStringLiteral("2027-03");

// Seeds one media type, one medium 'M1' with Daypart_Flag 1 and kMonthSlots slots, all inside one
// transaction; any failing insert ends the run through must.
void fillSlots(Database& db)
{
    DbError e;
    Transaction tx(db, &e);
    must(db.exec(QStringLiteral("INSERT INTO re_Media_Type (Media_Type, Media_Type_SYS) VALUES ('台', 'TV')"), {}, &e),
         "media type", e);
    must(db.exec(QStringLiteral("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Daypart_Flag) "
                                "VALUES ('M1', '一台', '台', 1)"),
                 {}, &e),
         "medium", e);
    // Start_Time is i % 2400 as four digits and End_Time that plus 30, so i = 5 gives "0005" and
    // "0035"; Length cycles 30..39 as 30 + i % 10, the same formula both benches use for expected
    // rows.
    for (int i = 1; i <= kMonthSlots; ++i)
        must(db.exec(QStringLiteral("INSERT INTO s_Daypart (Daypart_ID, Media_ID, Vendor_ID, Start_Date, End_Date, "
                                    "Start_Time, End_Time, Program_Name, Position, Length) "
                                    "VALUES (?, 'M1', 1, '20270101', '20271231', ?, ?, ?, 'A1', ?)"),
                     {i, QString::asprintf("%04d", i % 2400), QString::asprintf("%04d", i % 2400 + 30),
                      QStringLiteral("节目%1").arg(i), 30 + i % 10},
                     &e),
             "slot", e);
    must(tx.commit(&e), "commit", e);
}

// The sum of Length and the row count of the capacity table.
QPair<qint64, qint64> capacityCheck(Database& db)
{
    Recordset rs;
    DbError e;
    must(db.select(QStringLiteral("Select COUNT(*), COALESCE(SUM(Length),0) From s_Daypart_Length"), {}, rs, &e),
         "check", e);
    // Column 0 is the count and column 1 the sum, matching the {rows, sum} order of expected in
    // capacityBench; COALESCE makes an empty table give 0 instead of null.
    return {rs.value(0, 0).toLongLong(), rs.value(0, 1).toLongLong()};
}

// Runs f once and returns its wall time in milliseconds, converted from the nanosecond count.
double timeIt(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void capacityBench(Database& db, const QString& label, int rounds)
{
    const int days = static_cast<int>(kYearStart.daysTo(kYearEnd)) + 1;
    qint64 expectedSum = 0;
    // Each slot gets one row per day with its Length. Over slots 1..500 every residue of i % 10
    // appears 50 times, so the sum is 345 * 50 * 365 = 6 296 250 over 182 500 rows.
    for (int i = 1; i <= kSlots; ++i)
        expectedSum += qint64(30 + i % 10) * days;
    const QPair<qint64, qint64> expected{qint64(kSlots) * days, expectedSum};

    // Both sides start from an empty capacity table so that each check counts only its own rows.
    auto clear = [&] { must(db.exec(QStringLiteral("DELETE FROM s_Daypart_Length")), "clear"); };
    // Regenerates each slot over the full year with an empty day mask and the slot's Length, all
    // in one transaction that commits at the end.
    auto ours = [&] {
        DbError e;
        Transaction tx(db, &e);
        for (int i = 1; i <= kSlots; ++i)
            must(media::regenerateCapacity(db, {i, kYearStart, kYearEnd, QString(), 30 + i % 10}, &e), "generate", e);
        must(tx.commit(&e), "commit", e);
    };
    // Writes the same rows through BatchInsert with dates as yyyyMMdd strings; runningDates is
    // given the same empty mask, and the check after each run stops the bench if the two row sets
    // disagree.
    auto baseline = [&] {
        DbError e;
        Transaction tx(db, &e);
        // 100 rows to an execution on PostgreSQL, as the generator sends.
        bench::BatchInsert insert(db, QStringLiteral("s_Daypart_Length"),
                                  {QStringLiteral("Daypart_ID"), QStringLiteral("\"date\""), QStringLiteral("Length")}, 100);
        for (int i = 1; i <= kSlots; ++i)
            for (const QDate& d : media::runningDates(kYearStart, kYearEnd, QString()))
                insert.add({i, d.toString(QStringLiteral("yyyyMMdd")), 30 + i % 10});
        insert.finish();
        must(tx.commit(&e), "commit", e);
    };

    std::vector<double> ratios, oursMs, baseMs;
    // Each round clears, times and checks both sides; bench::alternate gets the round number so
    // that the side running first changes from round to round.
    for (int r = 0; r < rounds; ++r) {
        double a = 0, b = 0;
        auto runOurs = [&] {
            clear();
            a = timeIt(ours);
            // The check runs after timeIt returns, so its query is not part of the measured time.
            if (capacityCheck(db) != expected)
                die(QStringLiteral("generated rows differ"));
        };
        auto runBase = [&] {
            clear();
            b = timeIt(baseline);
            if (capacityCheck(db) != expected)
                die(QStringLiteral("baseline rows differ"));
        };
        bench::alternate(r, runOurs, runBase);
        oursMs.push_back(a);
        baseMs.push_back(b);
        // Each ratio is generation over baseline, so a value below 1 means generation was faster;
        // the median of these paired ratios is reported, not the ratio of the medians.
        ratios.push_back(a / b);
    }
    out << label << " capacity, " << expected.first << " rows: generation " << median(oursMs) << " ms, prepared insert (batched on PostgreSQL) "
        << median(baseMs) << " ms, median ratio " << median(ratios) << Qt::endl;
}

// Flattens every cell's text, tab-separated and with each row ending in a newline, so that two
// grids can be compared as one string.
QString gridDump(const grid::Grid& g)
{
    QString s;
    for (int r = 0; r < g.rowCount(); ++r) {
        for (int c = 0; c < g.columnCount(); ++c)
            s += g.text(r, c) + '\t';
        s += '\n';
    }
    return s;
}

void monthBench(Database& db, const QString& label, int rounds)
{
    // The month's capacity of every slot, then the view.
    {
        DbError e;
        must(db.exec(QStringLiteral("DELETE FROM s_Daypart_Length")), "clear");
        Transaction tx(db, &e);
        const std::vector<QDate> days = media::monthDays(kMonth);
        // Before any timing, rebuilds capacity for March only. Slots with i % 3 == 0 get a weekday
        // mask and the others run every day: slot 3 is masked, slots 1 and 2 are not.
        for (int i = 1; i <= kMonthSlots; ++i)
            must(media::regenerateCapacity(db, {i, days.front(), days.back(), i % 3 ? QString() : QStringLiteral("一.三.五.."),
                                                30 + i % 10},
                                           &e),
                 "month rows", e);
        must(tx.commit(&e), "commit", e);
    }
    const std::vector<QDate> days = media::monthDays(kMonth);
    grid::Grid ours, bare;
    // Both grids get the same size and are shown, so the paint done in processEvents covers a
    // comparable area on each side.
    ours.resize(1200, 700);
    bare.resize(1200, 700);
    ours.show();
    bare.show();

    // Loads the month into MonthSlot rows, sets up the columns, fills the grid, then processes
    // events so that painting falls inside the timed call.
    auto openOurs = [&] {
        std::vector<media::MonthSlot> rows;
        DbError e;
        must(media::loadMonthCapacity(db, QStringLiteral("M1"), QStringLiteral("TV"), kMonth, rows, &e), "month", e);
        media::setupMonthColumns(ours);
        media::setDayColumns(ours, days);
        media::fillMonthGrid(ours, rows);
        QApplication::processEvents();
    };
    auto openBare = [&] {
        media::setupMonthColumns(bare);
        media::setDayColumns(bare, days);
        QSqlQuery q(db.handle());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral(
            "Select D.Daypart_ID, L.\"date\", L.Length, M.Media_Name, D.Start_Time, D.End_Time, D.Start_Date, "
            "D.End_Date, D.Program_Name, D.Position, D.Program_Type, D.Dayofweek From s_Daypart D "
            "Inner Join s_Daypart_Length L ON L.Daypart_ID=D.Daypart_ID Inner Join m_Media M ON M.Media_ID=D.Media_ID "
            "Where D.Is_Active=1 And D.Media_ID=? And L.\"date\">=? And L.\"date\"<=? "
            "Order By D.Media_ID, D.Start_Time, D.Daypart_ID, L.\"date\""));
        q.addBindValue(QStringLiteral("M1"));
        q.addBindValue(QStringLiteral("20270301"));
        q.addBindValue(QStringLiteral("20270331"));
        if (!q.exec())
            die(q.lastError().text());
        grid::Grid::UpdateBlock bulk(&bare);
        // The same grid is refilled each round, so rows from the previous round are dropped first.
        bare.setRowCount(0);
        // Day n of the month goes to firstDay + n - 1; for example, "20270317" lands in column
        // firstDay + 16.
        const int firstDay = bare.columnByKey(QStringLiteral("20270301"));
        qint64 current = -1;
        int row = -1;
        // hm turns "1930" into "19:30", and ymd turns "20270101" into "2027/01/01".
        auto hm = [](const QString& t) { return t.left(2) + ':' + t.right(2); };
        auto ymd = [](const QString& d) { return d.left(4) + '/' + d.mid(4, 2) + '/' + d.right(2); };
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            // current starts at -1, so the first row from the cursor always opens a grid row.
            if (id != current) {
                current = id;
                row = bare.addRow();
                // The column positions and text formats here must reproduce fillMonthGrid's output
                // cell for cell, since gridDump compares them; columns 6 and 7 stay empty.
                bare.setValue(row, 1, QString::number(id));
                bare.setValue(row, 2, q.value(3).toString());
                bare.setValue(row, 3, hm(q.value(4).toString()) + '-' + hm(q.value(5).toString()));
                bare.setValue(row, 4, q.value(8).toString());
                bare.setValue(row, 5, q.value(9).toString());
                bare.setValue(row, 8, q.value(10).toString());
                bare.setValue(row, 9, q.value(11).toString());
                bare.setValue(row, 10, ymd(q.value(6).toString()) + '-' + ymd(q.value(7).toString()));
            }
            // The day number comes from the last two characters of the date, and the Length is
            // stored as an int in that day's column.
            bare.setValue(row, firstDay + q.value(1).toString().right(2).toInt() - 1, q.value(2).toInt());
        }
        QApplication::processEvents();
    };

    std::vector<double> ratios, oursMs, baseMs;
    for (int r = 0; r < rounds; ++r) {
        double a = 0, b = 0;
        bench::alternate(r, [&] { a = timeIt(openOurs); }, [&] { b = timeIt(openBare); });
        // After timing, both grids must hold kMonthSlots rows and identical text in every cell,
        // otherwise the run stops.
        if (ours.rowCount() != kMonthSlots || gridDump(ours) != gridDump(bare))
            die(QStringLiteral("month grids differ"));
        oursMs.push_back(a);
        baseMs.push_back(b);
        ratios.push_back(a / b);
    }
    out << label << " month view, " << kMonthSlots << " slots x " << days.size() << " days: view " << median(oursMs)
        << " ms, raw query + grid " << median(baseMs) << " ms, median ratio " << median(ratios) << Qt::endl;
}

// Opens the database, applies migrations and seeds the slots, then runs both benches on it;
// monthBench clears the capacity table itself, so whatever capacityBench leaves behind does not
// affect it.
void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Database db;
    DbError e;
    must(db.open(cs, &e), "open", e);
    must(Migrations().apply(db, &e), "schema", e);
    fillSlots(db);
    capacityBench(db, label, rounds);
    monthBench(db, label, rounds);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set before QApplication is constructed, so the grids can be shown
    // and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The number of rounds comes from the command line, defaulting to 5.
    const int rounds = bench::roundsArg(argc, argv, 5);
    bench::onBothEngines(QStringLiteral("k7_bench_slots"), rounds, runOn);
    return 0;
}

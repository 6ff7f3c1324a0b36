// The month view's grid: day columns per month, rows from the capacity.
#include "MediaFixture.h"
#include "media/MonthGrid.h"
#include "media/ResourceMonthView.h"
#include "core/Rights.h"

#include <QComboBox>
#include "platform/grid/Grid.h"

using namespace k7;
using namespace k7::media;

namespace {
// Collects the keys of the day columns in the grid's current column order. A key counts as a day
// only if it has exactly eight characters and starts with a digit, so keys such as "Program_Name"
// are skipped. Because the order is the display order, the front and back checks below show where
// the day columns really sit.
QStringList dayKeys(const grid::Grid& g)
{
    QStringList out;
    for (int c = 0; c < g.columnCount(); ++c)
        if (g.columnKey(c).size() == 8 && g.columnKey(c).at(0).isDigit())
            out << g.columnKey(c);
    return out;
}
} // namespace

// setDayColumns has to find the old day columns by their keys, not by their position. Here one day
// column has been dragged in front of the slot columns and one slot column has been dragged after
// the days, yet refilling still replaces exactly the day columns.
TEST(MonthGrid, DayColumnsFollowTheMonthWhereverColumnsWereMoved)
{
    grid::Grid g;
    setupMonthColumns(g);
    setDayColumns(g, monthDays("2024-02"));
    EXPECT_EQ(dayKeys(g).size(), 29);
    EXPECT_EQ(g.headerText(0, g.columnByKey("20240229")), "29");
    // The number of non-day columns made by setupMonthColumns, taken from February 2024 (29 days).
    // A month change must never add or drop any of them.
    const int slotColumns = g.columnCount() - 29;

    // A day column dragged in front, a slot column dragged behind the days.
    g.moveColumn("20240210", 2);
    g.moveColumn("Program_Name", g.columnCount() - 1);
    // February 2023 has 28 days. The moved "20240210" column must go as well, even though it no
    // longer stands inside the block of day columns.
    setDayColumns(g, monthDays("2023-02"));
    EXPECT_EQ(g.columnCount(), slotColumns + 28);
    // The first and last day keys show that the new month's columns come out in date order after
    // the columns were moved.
    EXPECT_EQ(dayKeys(g).front(), "20230201");
    EXPECT_EQ(dayKeys(g).back(), "20230228");
    // columnByKey returns -1 for a key the grid does not hold, so this shows the moved slot column
    // survived the refill.
    EXPECT_GE(g.columnByKey("Program_Name"), 0);
    EXPECT_EQ(g.columnByKey("20240210"), -1);
}

class MonthGridDb : public test::MediaDbTest {};
K7_DB_TEST_SUITE(MonthGridDb);

// loadMonthCapacity fills rows for one medium and month, and fillMonthGrid writes them into the
// grid. A day cell shows the stored Length of its capacity row, a stored zero shows as "0", and a
// day with no capacity row stays blank.
TEST_P(MonthGridDb, RowsShowCapacityBlanksAndTheSlotFields)
{
    // The seventh argument of addSlot marks the slot active and the eighth gives its start time.
    // This is the only TV1 slot, which is why exactly one row is expected.
    addSlot(1, "TV1", "20240210", "20240305", "一.三....", 30, 1, "0900");
    addSlot(2, "NP1", "20240101", "20241231", "", 4);
    // Blanks both times of slot 1, so its Start_Time cell shows "-" below.
    ASSERT_TRUE(db().exec("UPDATE s_Daypart SET Start_Time = '', End_Time = '' WHERE Daypart_ID = 1"));
    // The fourth argument is an extension amount of 15 on top of the capacity of 30. The cell
    // still shows 30.
    addCapacity(1, "20240212", 30, 15);
    // A capacity row holding 0 differs from no row at all: 14 February shows "0", while 13
    // February stays blank.
    addCapacity(1, "20240214", 0);
    addCapacity(2, "20240201", 4);

    grid::Grid g;
    setupMonthColumns(g);
    setDayColumns(g, monthDays("2024-02"));
    std::vector<MonthSlot> rows;
    ASSERT_TRUE(loadMonthCapacity(db(), "TV1", "TV", "2024-02", rows));
    fillMonthGrid(g, rows);
    ASSERT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.text(0, "Daypart_ID"), "1");
    EXPECT_EQ(g.text(0, "Start_Time"), "-");  // a time slot without times
    // The Start_Date cell shows the slot's whole period as yyyy/MM/dd-yyyy/MM/dd, even though the
    // period runs past the month shown.
    EXPECT_EQ(g.text(0, "Start_Date"), "2024/02/10-2024/03/05");
    EXPECT_EQ(g.text(0, "20240212"), "30");  // extensions are not added
    EXPECT_EQ(g.text(0, "20240214"), "0");
    EXPECT_EQ(g.text(0, "20240213"), "");

    // The same rows vector and the same grid are reused. The load must replace the vector's
    // contents, and the fill must clear the day cells left by the TV1 fill.
    ASSERT_TRUE(loadMonthCapacity(db(), "NP1", "NP", "2024-02", rows));
    fillMonthGrid(g, rows);
    ASSERT_EQ(g.rowCount(), 1);
    // For the NP medium an empty time shows as an empty cell, not as "-".
    EXPECT_EQ(g.text(0, "Start_Time"), "");
    EXPECT_EQ(g.text(0, "20240201"), "4");
    EXPECT_EQ(g.text(0, "20240212"), "");  // nothing left of the earlier fill
}

// ResourceMonthView opens on the session's today. Choosing a medium or a month reloads the rows,
// and the toolbar commands follow whether the chosen medium can list rows.
TEST_P(MonthGridDb, TheMonthViewShowsTheChosenMediumAndMonth)
{
    // Today, 15 February 2024, makes 2024-02 the month chosen when the view opens.
    session().strToday = "20240215";
    session().intDisplayMode = 0;
    session().strRights = "1111";
    addSlot(1, "TV1", "20240201", "20240229", "一.三....", 30, 1, "0900");
    addCapacity(1, "20240205", 30);
    addCapacity(1, "20240301", 30);
    ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Daypart_Flag) "
                          "VALUES ('OD1', '路牌', '户外', 1)"));
    addSlot(2, "OD1", "20240201", "20240229", "", 1);
    addCapacity(2, "20240205", 1);

    ResourceMonthView w;
    w.show();
    // The month box offers 25 months, and the one current at opening is today's.
    EXPECT_EQ(w.monthBox()->count(), 25);
    EXPECT_EQ(w.monthBox()->currentText(), "2024-02");
    grid::Grid* g = w.grid();
    EXPECT_EQ(dayKeys(*g).size(), 29);
    // choose picks a medium by its displayed name. If findText finds no match it returns -1, which
    // clears the selection.
    auto choose = [&](const QString& name) { w.mediaBox()->setCurrentIndex(w.mediaBox()->findText(name)); };
    choose("It's TV");
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, "20240205"), "30");
    // Find is offered once the medium has rows, while New and Filter are never offered by this
    // view.
    EXPECT_TRUE(w.allows(core::ToolbarCommand::Find));
    EXPECT_FALSE(w.allows(core::ToolbarCommand::New));
    EXPECT_FALSE(w.allows(core::ToolbarCommand::Filter));
    // Every visible slot column up to 播出周期 stays in place by default.
    EXPECT_EQ(w.frozenBox()->itemText(0), "无");
    // Item 0 stands for no frozen columns. By default the frozen box carries the column index of
    // Start_Date as its item data.
    EXPECT_EQ(w.frozenBox()->currentData().toInt(), g->columnByKey("Start_Date"));

    // Setting the month text reloads both the day columns (31 for March) and the rows. The slot
    // still gets a row in March although its period ends on 29 February, and its 1 March capacity
    // row shows.
    w.monthBox()->setCurrentText("2024-03");
    EXPECT_EQ(dayKeys(*g).size(), 31);
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, "20240301"), "30");

    // The outdoor medium was inserted with Media_Type 户外. Choosing it empties the grid and turns
    // Find off, while Refresh stays on.
    choose("路牌");  // outdoor media show no rows
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_FALSE(w.allows(core::ToolbarCommand::Find));
    EXPECT_TRUE(w.allows(core::ToolbarCommand::Refresh));
    // The frozen list follows the type's headers, hidden columns left out.
    for (int i = 1; i < w.frozenBox()->count(); ++i) {
        // The loop starts at 1 to skip the "无" entry. Each remaining item's data is the index of a
        // column that is not hidden, and its text equals that column's first header row.
        const int c = w.frozenBox()->itemData(i).toInt();
        EXPECT_FALSE(g->isColumnHidden(c));
        EXPECT_EQ(w.frozenBox()->itemText(i), g->headerText(0, c));
    }
}

/*
 * Checks that a table of column bindings moves record fields into the grid columns whose keys
 * match them, ignoring case, and reads a row back into a record. `fillRows` sets the row count and
 * fills the bound columns, leaving the grid's own column alone. `takeRecord` starts from a given
 * base record and overwrites only the fields that have a column.
 */
#include "platform/grid/GridRecords.h"

#include <gtest/gtest.h>

using namespace k7;
using namespace k7::grid;

namespace {

struct Slot {
    Held<qint64> id = 0;
    QString name, length, extra;
    // One array bound element by element: index 0 to n_Field1 and index 1 to n_Field2.
    QString figures[2];
    bool active = false;
    QString start;
};

const RecordTable<Slot>& slotTable()
{
    // Built once on first call. Not_In_Grid matches no grid column, so `extra` is never written to
    // the grid or read from it.
    static const RecordTable<Slot> t(QStringLiteral("t_Slot"), {
        col(&Slot::id, "Slot_ID", Integer()).key(),
        col(&Slot::name, "Slot_Name", Text()),
        col(&Slot::length, "Length", Integer()),
        col(&Slot::figures, 0, "n_Field1", NumberText()),
        col(&Slot::figures, 1, "n_Field2", NumberText()),
        col(&Slot::active, "Is_Active", Flag()),
        col(&Slot::start, "Start_Date", Date()),
        col(&Slot::extra, "Not_In_Grid", Text()),
    });
    return t;
}

} // namespace

TEST(GridRecords, RecordsFillTheColumnsOfTheirKeysAndReadBack)
{
    Grid grid;
    grid.setColumns({
        {.key = "Slot_ID", .hidden = true},
        {.key = "Slot_Name"},
        {.key = "Length", .type = DataType::Number},
        {.key = "N_FIELD1", .type = DataType::Number},  // keys match whatever their case
        {.key = "n_Field2", .type = DataType::Number},
        {.key = "Is_Active", .type = DataType::Boolean},
        {.key = "Start_Date"},
        {.key = "Own"},  // the window's own column
    });
    std::vector<Slot> rows(2);
    rows[0].id = 5;
    rows[0].name = "早间";
    rows[0].length = "30";
    rows[0].figures[0] = "1,250.5";
    rows[0].active = true;
    rows[0].start = "20261201";
    rows[0].extra = "x";
    rows[1].id = 6;
    fillRows(grid, slotTable(), rows);
    ASSERT_EQ(grid.rowCount(), 2);
    grid.setValue(1, "Own", "mine");

    EXPECT_EQ(grid.value(0, "Slot_ID").toLongLong(), 5);
    EXPECT_EQ(grid.value(0, "Length").toLongLong(), 30);
    // The text "1,250.5" is read as a number with its thousands separator dropped.
    EXPECT_DOUBLE_EQ(grid.value(0, "n_Field1").toDouble(), 1250.5);
    EXPECT_TRUE(grid.value(0, "n_Field2").isNull());  // blank stays blank, not 0
    EXPECT_EQ(grid.value(0, "Is_Active").toInt(), 1);
    EXPECT_EQ(grid.value(1, "Is_Active").toInt(), 0);
    EXPECT_EQ(grid.text(0, "Start_Date"), "20261201");
    EXPECT_TRUE(grid.value(1, "Length").isNull());

    grid.setValue(1, "Slot_Name", "午间");
    grid.setValue(1, "n_Field2", 7.25);
    grid.setValue(1, "Is_Active", 1);
    // The base supplies the fields the grid has no column for; `back.extra` keeps its text.
    Slot base;
    base.extra = "from the window";
    const Slot back = takeRecord(grid, 1, slotTable(), base);
    EXPECT_EQ(back.id, Held<qint64>(6));
    EXPECT_EQ(back.name, "午间");
    // Length was never set on row 1, so its null cell reads back as empty text.
    EXPECT_EQ(back.length, "");
    EXPECT_EQ(back.figures[0], "");
    EXPECT_EQ(back.figures[1], "7.25");
    EXPECT_TRUE(back.active);
    EXPECT_EQ(back.extra, "from the window");
    const Slot first = takeRecord(grid, 0, slotTable());
    EXPECT_EQ(first.name, "早间");
    EXPECT_EQ(first.length, "30");
    EXPECT_EQ(first.start, "20261201");
    // Without a base, `extra` takes the default, not the "x" set on `rows[0]`.
    EXPECT_EQ(first.extra, "");
}

/*
 * Checks, for each system media type code, that the bookings grid's column settings stored in the
 * database list exactly fifteen slot fields in a fixed order. Each of those fields must also match
 * the same field in that type's pick-list settings on caption, hidden flag and format.
 */
#include "media/data/ColumnSettings.h"
#include "support/TestDb.h"

namespace k7::test {
namespace {

class BookingColumnsTest : public DbTest {};

// The booking grid's slot columns come with the database for every system
// media type, worded and hidden as that type's slot pick lists.
TEST_P(BookingColumnsTest, EverySystemTypeHasTheSlotColumnsOfItsPickLists)
{
    const QStringList slotColumns{"Start_Time", "End_Time", "Program_Name", "Position", "Dayofweek",
                                  "c_Field1",   "c_Field2", "c_Field3",     "c_Field4", "c_Field5",
                                  "n_Field1",   "n_Field2", "n_Field3",     "n_Field4", "n_Field5"};
    // SCOPED_TRACE tags each failure with the type code. A grid field missing from the pick lists
    // ends the test at the first gap.
    for (const QString type : {"TV", "RD", "NP", "MG", "OD"}) {
        SCOPED_TRACE(type.toStdString());
        std::vector<media::ColumnSetting> grid, lists;
        ASSERT_TRUE(media::readColumnSettings(db(), type, media::ResourceGrid::Bookings, grid));
        ASSERT_TRUE(media::readColumnSettings(db(), type, media::ResourceGrid::Lists, lists));
        QStringList ids;
        for (const media::ColumnSetting& s : grid)
            ids << s.fieldId;
        // The list is compared as a whole, so an extra, missing or reordered column fails.
        EXPECT_EQ(ids, slotColumns);
        for (const media::ColumnSetting& s : grid) {
            const auto same = std::find_if(lists.begin(), lists.end(),
                                           [&](const media::ColumnSetting& l) { return l.fieldId == s.fieldId; });
            ASSERT_NE(same, lists.end()) << s.fieldId.toStdString();
            EXPECT_EQ(s.caption, same->caption) << s.fieldId.toStdString();
            EXPECT_EQ(s.hidden, same->hidden) << s.fieldId.toStdString();
            EXPECT_EQ(s.format, same->format) << s.fieldId.toStdString();
        }
    }
}

K7_DB_TEST_SUITE(BookingColumnsTest);

} // namespace
} // namespace k7::test

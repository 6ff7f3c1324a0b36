// The month view's capacity per slot and day.
#include "MediaFixture.h"
#include "media/data/MonthCapacity.h"

using namespace k7;
using namespace k7::media;

class MonthView : public test::MediaDbTest {};
K7_DB_TEST_SUITE(MonthView);

// Slot 5 has capacity only in another month, slot 3 is inactive and slot 4 belongs to another
// medium, so only slots 1 and 2 qualify.
TEST_P(MonthView, SlotsOfTheMediumWithTheirDayLengths)
{
    addSlot(1, "TV1", "20240210", "20240305", "", 30, 1, "0900");
    addSlot(2, "TV1", "20240101", "20241231", "一.三....", 20, 1, "0700");
    addSlot(3, "TV1", "20240101", "20241231", "", 10, 0);  // inactive
    addSlot(4, "TV2", "20240101", "20241231", "", 10);     // other medium
    addSlot(5, "TV1", "20240101", "20241231", "", 10);     // no rows this month
    addCapacity(1, "20240210", 30, 15);
    addCapacity(1, "20240229", 0);
    addCapacity(1, "20240301", 30);
    addCapacity(2, "20240205", 20);
    addCapacity(2, "20240207", 20);
    addCapacity(3, "20240205", 10);
    addCapacity(4, "20240205", 10);
    addCapacity(5, "20240105", 10);

    std::vector<MonthSlot> out;
    DbError e;
    ASSERT_TRUE(loadMonthCapacity(db(), "TV1", "TV", "2024-02", out, &e)) << e.text.toStdString();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].daypartId, 2);  // by start time
    EXPECT_EQ(out[1].daypartId, 1);
    EXPECT_EQ(out[0].startTime, "0700");
    EXPECT_EQ(out[0].position, "A1");
    EXPECT_EQ(out[0].mediaName, "It's TV");
    // Days without a capacity row hold a negative length and are left out of the map, which is
    // keyed by day of month from 1.
    auto days = [](const MonthSlot& s) {
        std::map<int, int> m;
        for (int d = 0; d < 31; ++d)
            if (s.length[static_cast<size_t>(d)] >= 0)
                m[d + 1] = s.length[static_cast<size_t>(d)];
        return m;
    };
    EXPECT_EQ(days(out[0]), (std::map<int, int>{{5, 20}, {7, 20}}));
    // Day 10 shows 30, not 45, day 29's zero is still listed, and the row on the first of the next
    // month is outside this month.
    EXPECT_EQ(days(out[1]), (std::map<int, int>{{10, 30}, {29, 0}}));  // extensions not added

    // Pages leave the time fields empty and fill the project; outdoor reads nothing.
    ASSERT_TRUE(loadMonthCapacity(db(), "TV1", "NP", "2024-02", out, &e));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].startTime, "");
    EXPECT_EQ(out[0].position, "");
    ASSERT_TRUE(loadMonthCapacity(db(), "TV1", "OD", "2024-02", out, &e));
    EXPECT_TRUE(out.empty());
}

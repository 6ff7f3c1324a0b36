// The conflict condition of the order list and the conflicting spots of an order.
#include "ConflictFixture.h"
#include "SpotRows.h"
#include "airing/data/ConflictStore.h"

namespace k7::test {
namespace {

using namespace k7::airing;

class ConflictStoreTest : public ConflictDb {
protected:
    // A new store on each call, built from the session as it stands at that moment, so a test sees
    // any change made to the session or the rows just before.
    ConflictStore store() { return ConflictStore(db(), UserContext::fromSession(session())); }

    QStringList listed()
    {
        // The trailing space keeps the appended condition apart from Is_Active=1.
        SqlFragment q("Select O.Order_ID From ad_Order O Where O.Is_Active=1 ");
        q += conflictOrderCondition();
        // Sorted by id so the comparison does not depend on the order in which the database
        // returns rows.
        q += QStringLiteral(" Order By O.Order_ID");
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0);
        return out;
    }

    // Each spot as "date|slot|programme|start|period start|period end|reason".
    QStringList spots(const QString& orderId)
    {
        auto r = store().conflictSpots(orderId);
        // EXPECT rather than ASSERT because the helper returns a value; gtest evaluates the
        // message only on failure, so error() is read only when r is not ok.
        EXPECT_TRUE(r.ok()) << r.error().text.toStdString();
        QStringList out;
        // On failure an empty list is returned, so the caller's comparison fails too and shows
        // what was expected.
        if (!r)
            return out;
        for (const ConflictSpot& c : *r)
            out << QStringList{c.showDate, QString::number(c.daypartId), c.programName, c.startTime,
                               c.maintainStart, c.maintainEnd, c.reason}
                       .join('|');
        return out;
    }
};

// FIRST's 301 airs on the 10th and LAST's 303 on the 12th; AROUND's 9th and 13th, CANCEL's
// cancelled 11th, NOSLOT's slot 0 and OTHER's slot 32 on the 11th all stay out.
TEST_P(ConflictStoreTest, ListsOrdersWithASpotInsideAPeriodOfTheLinesSlot)
{
    // Both ends of the period count; the days around it, a cancelled order,
    // a line without a slot and a slot without a period do not.
    EXPECT_EQ(listed(), (QStringList{"FIRST", "LAST"}));
}

TEST_P(ConflictStoreTest, ConditionFollowsThePeriodAsItIsMoved)
{
    struct Case {
        const char* start;
        const char* end;
        QStringList orders;
    };
    // Traced from the fixture: the 9th meets only 304; the 13th meets 304 and 301; the 11th meets
    // 302 and the now uncancelled 305; the 14th to 20th meet no spot.
    const Case cases[] = {
        {"20270109", "20270109", {"AROUND"}},  // the day before the old period
        {"20270113", "20270113", {"AROUND", "FIRST"}},  // FIRST airs on the 13th too
        {"20270111", "20270111", {"CANCEL", "FIRST"}},
        {"20270114", "20270120", {}},
    };
    // With both slot-31 periods removed, only row 9 below is slot 31's period; period 3 under slot
    // 0 stays, so NOSLOT's spot on the 11th still never lists.
    ASSERT_TRUE(db().exec("DELETE FROM s_Daypart_Maintain WHERE Daypart_ID=31"));
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Cancel_Status=0 WHERE Order_ID='CANCEL'"));
    for (const Case& c : cases) {
        // Each case replaces the previous period rather than adding to it; on the first pass the
        // delete matches nothing.
        ASSERT_TRUE(db().exec("DELETE FROM s_Daypart_Maintain WHERE ID=9"));
        ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, Reason) "
                              "VALUES (9, 31, ?, ?, '')",
                              {c.start, c.end}));
        EXPECT_EQ(listed(), c.orders) << c.start;
    }
}

TEST_P(ConflictStoreTest, SpotsOfAnOrderBesideEachPeriodThatCoversThem)
{
    // The 10th lies in both periods of slot 31; the 13th in none. Two spot
    // rows of one line on one day are two rows.
    EXPECT_EQ(spots("FIRST"), (QStringList{
                                  "20270110|31|午间剧场|0930|20270110|20270112|设备检修",
                                  "20270110|31|午间剧场|0930|20270110|20270110|线路加固",
                                  "20270111|31|晚间新闻|1430|20270110|20270112|设备检修",
                                  "20270111|31|晚间新闻|1430|20270110|20270112|设备检修",
                              }));
    EXPECT_EQ(spots("LAST"), (QStringList{"20270112|31|午间剧场|0930|20270110|20270112|设备检修"}));
    EXPECT_TRUE(spots("AROUND").isEmpty());
    EXPECT_TRUE(spots("NOSLOT").isEmpty());
    EXPECT_TRUE(spots("OTHER").isEmpty());
    // NONE is no order at all, and it gives an empty list, not an error.
    EXPECT_TRUE(spots("NONE").isEmpty());
}

// A list of more rows than an order may hold spots is refused unread: here
// 548 spots of LAST's line on the 12th, each beside 548 periods of its slot.
TEST_P(ConflictStoreTest, MoreRowsThanAnOrderMayHoldSpotsAreRefusedUnread)
{
    // The recursive row counts i from 2 to 548, 547 rows; with the existing spot ID 1 that is 548
    // spots, and with period 1 that is 548 periods covering the 12th.
    const QString more = "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 548) ";
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) " + more +
                          "SELECT 303, '20270112', i, 1 FROM n"));
    // Period IDs run from 12 to 558, clear of the fixture's IDs 1 to 3.
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, Reason) " + more +
                          "SELECT 10 + i, 31, '20270101', '20270131', '检修' FROM n"));
    // Holds the premise: 548 times 548 is 300304, which must exceed the limit for a refusal to be
    // expected.
    ASSERT_GT(548 * 548, orders::kMaxOrderSpots);
    const auto refused = store().conflictSpots("LAST");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
    // The expected text carries the full joined count, 300304.
    EXPECT_EQ(refused.error().text, airing::spotListRefusal("冲突明细", 548 * 548));
}

TEST_P(ConflictStoreTest, SpotCarriesTheLinesAttributes)
{
    auto r = store().conflictSpots("LAST");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 1u);
    const ConflictSpot& c = r->front();
    EXPECT_EQ(c.endTime, "1000");
    EXPECT_EQ(c.position, "A");
    EXPECT_EQ(c.dayOfWeek, "1111100");
    // Only c_Field1 was set, so the other four text fields come back as empty strings.
    EXPECT_EQ(c.textFields, (QStringList{"甲", "", "", "", ""}));
    ASSERT_EQ(c.numberFields.size(), 5);
    EXPECT_DOUBLE_EQ(c.numberFields[4].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(c.numberFields[0].toDouble(), 0.0);
}

TEST_P(ConflictStoreTest, DetailSettingsFollowTheOrdersMediaType)
{
    // The order's media type maps to XT through re_Media_Type; the Item 7 row has the same XT but
    // does not appear in the expected result.
    ASSERT_TRUE(db().exec("INSERT INTO sys_MediaType_Control_Detail (Item, Media_Type_SYS, Col, Field_ID, Field_Name, "
                          "Hide_Flag, Format) VALUES (5, 'XT', 1, 'c_Field1', '版本', 0, ''), "
                          "(5, 'XT', 2, 'n_Field1', '说明6', 1, ''), (7, 'XT', 1, 'c_Field1', '别处', 0, '')"));
    auto tv = store().detailSettings("冲突电视");
    ASSERT_TRUE(tv.ok()) << tv.error().text.toStdString();
    QStringList got;
    for (const media::ColumnSetting& c : *tv)
        got << c.fieldId + '|' + c.caption + '|' + (c.hidden ? "hidden" : "shown");
    EXPECT_EQ(got, (QStringList{"c_Field1|版本|shown", "n_Field1|说明6|hidden"}));
    // A media type with no re_Media_Type row gives an empty list rather than an error.
    auto unknown = store().detailSettings("报纸");
    ASSERT_TRUE(unknown.ok());
    EXPECT_TRUE(unknown->empty());
}

TEST(ConflictClock, HoursLoseTheirLeadingZero)
{
    // Four digits become the hour without its leading zero, a colon and the minutes, so 0005
    // becomes 0:05; empty, three-digit and non-digit input comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"0930", "9:30"}, {"1430", "14:30"}, {"0005", "0:05"}, {"", ""}, {"930", "930"}, {"09a0", "09a0"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(conflictClock(in), out) << in;
}

} // namespace

K7_DB_TEST_SUITE(ConflictStoreTest);

} // namespace k7::test

namespace k7::test {
namespace {

class ConflictDemo : public DbTest {
protected:
    // Builds the test on the base fixture's demo data instead of ConflictDb's rows, so the
    // expected order and days below come from that data.
    bool withDemo() const override { return true; }
};

TEST_P(ConflictDemo, TheMorningNewsOrderMeetsTheSlotsSwitchOver)
{
    // No ordering is needed, since exactly one row is expected.
    SqlFragment q("Select O.Order_ID From ad_Order O Where O.Is_Active=1 ");
    q += airing::conflictOrderCondition();
    Recordset rs;
    ASSERT_TRUE(db().select(q.text, q.params, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, 0), "BK261201001");
    auto spots = airing::ConflictStore(db(), UserContext::fromSession(session())).conflictSpots("BK261201001");
    ASSERT_TRUE(spots.ok());
    QStringList days;
    for (const airing::ConflictSpot& s : *spots)
        days << s.showDate + '|' + s.reason;
    // Both days come from the same period reason, one row per spot.
    EXPECT_EQ(days, (QStringList{"20270118|信号切换", "20270119|信号切换"}));
}

} // namespace

K7_DB_TEST_SUITE(ConflictDemo);

} // namespace k7::test

// The reads of the run-down query and the published details query.
#include "QueryFixture.h"
#include "SpotRows.h"
#include "airing/data/AiringQueryStore.h"

namespace k7::test {
namespace {

using namespace k7::airing;

class AiringQueryStoreTest : public AiringQueryDb {
protected:
    // Builds a new store on each call from the current database and a UserContext taken from the
    // session at that moment, so session flags a test changes beforehand (as the media test does)
    // apply to the next read.
    AiringQueryStore store() { return AiringQueryStore(db(), UserContext::fromSession(session())); }

    // Each run-down row as "slot|time|program|length sum|capacity" or
    // "spot|pos|product|length|PIB|tape|order|remark|red".
    QStringList rundown(const QString& media, const QString& day)
    {
        auto spots = store().rundownSpots(media, day);
        // A non-fatal check, so the read's error text is printed and the helper still returns; a
        // failed read then yields an empty list instead of dereferencing a failed Result below.
        EXPECT_TRUE(spots.ok()) << spots.error().text.toStdString();
        QStringList out;
        if (!spots)
            return out;
        // Slot rows join kind, daypart id, time period, program, length and the PIB field; spot
        // rows join kind, item, id, position, product, length, PIB, type code, order, remark and
        // "red" when marked, so an unmarked spot ends in an empty field after the last '|'.
        for (const RundownRow& r : buildRundown(*spots, true).rows)
            out << (r.slot ? QStringList{"slot", QString::number(r.daypartId), r.timePeriod, r.program, r.length,
                                         r.pib}
                           : QStringList{"spot", QString::number(r.item), QString::number(r.id), r.pos,
                                         r.productName, r.length, r.pib, r.typeCode, r.orderId, r.orderRemark,
                                         r.marked ? "red" : ""})
                       .join('|');
        return out;
    }
};

// A slot's length is the sum of its spots: slot 11 shows 60 = 15 + 30 + 15, slot 12 shows 10 = 5 +
// 5. A position out of the running count is marked: 101/2 at 4 after 1 and 2, and 103/2 repeating
// 1.
TEST_P(AiringQueryStoreTest, RundownListsPositionedOwnSpotsOfLiveOrdersUnderTheirSlots)
{
    // Slot 11 and 12 start together and follow by their key; a spot not
    // placed, a slot with nothing placed, the other day, cancelled and
    // inactive orders, a group copy and lines without product or material
    // are all left out.
    EXPECT_EQ(rundown("TV1", kDay),
              (QStringList{
                  "slot|11|09:30-10:00|早间剧场/A段|60|120",
                  "spot|101|1|1|米酒-样板间篇|15|首位|T-1|O1|首播|",
                  "spot|102|1|2|米酒|30||T-2|O1|首播|",
                  "spot|101|2|4|米酒-样板间篇|15|首位|T-1|O1|首播|red",
                  "slot|12|09:30-10:00|早间新闻|10|60",
                  "spot|103|1|1|米酒-样板间篇|5|||O1|首播|",
                  "spot|103|2|1|米酒-样板间篇|5|||O1|首播|red",
                  "slot|13|19:00-25:30|晚间/C|20|90",
                  "spot|104|1|1|米酒-样板间篇|20|||O1|首播|",
              }));
    // On the 16th only one spot is placed, so slot 11 sums to that spot's 15.
    EXPECT_EQ(rundown("TV1", "20270116"),
              (QStringList{"slot|11|09:30-10:00|早间剧场/A段|15|120",
                           "spot|101|1|1|米酒-样板间篇|15|首位|T-1|O1|首播|"}));
    // A day with no placed spots yields no rows at all, slot rows included.
    EXPECT_TRUE(rundown("TV1", "20270117").isEmpty());
    EXPECT_TRUE(rundown("XFM", kDay).isEmpty());
}

TEST_P(AiringQueryStoreTest, RundownFollowsTheStoredPositionsAsTheyChange)
{
    // The editor renumbered slot 11: the spot at 4 moves first and the
    // sequence is whole again.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Pos = Pos + 1 WHERE Show_Date = ? AND Item IN (101, 102) "
                          "AND NOT (Item = 101 AND ID = 2)",
                          {kDay}));
    // Together with the statement above, positions 1 and 2 of 101/1 and 102 become 2 and 3, then
    // 101/2 moves from 4 to 1, leaving 1, 2, 3 with nothing marked red.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Pos = 1 WHERE Show_Date = ? AND Item = 101 AND ID = 2", {kDay}));
    const QStringList rows = rundown("TV1", kDay);
    // Guards the slice below, which skips the slot row at index 0 and takes the three spots of
    // slot 11.
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.mid(1, 3), (QStringList{"spot|101|2|1|米酒-样板间篇|15|首位|T-1|O1|首播|",
                                           "spot|101|1|2|米酒-样板间篇|15|首位|T-1|O1|首播|",
                                           "spot|102|1|3|米酒|30||T-2|O1|首播|"}));
}

TEST_P(AiringQueryStoreTest, PublishedListsPlacedAndUnplacedSpotsOfOwnLiveLines)
{
    auto rows = store().publishedRows("NP1", kDay);
    ASSERT_TRUE(rows.ok()) << rows.error().text.toStdString();
    QStringList got;
    for (const PublishedRow& r : *rows)
        got << QStringList{QString::number(r.daypartId), r.programName, r.position, r.productName, r.materialName,
                           r.lengthName, r.lengthRemark, r.pib, r.orderId, r.orderRemark}
                   .join('|');
    EXPECT_EQ(got, (QStringList{"21|A叠要闻|A02|米酒|样板间篇|半版|24x35|彩色|O1|首播",
                                "22|B叠生活|B05|米酒|样板间篇|半版|24x35|黑白|O1|首播"}));
    // The medium is the order line's, whatever medium the page belongs to.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Media_ID = 'MG1' WHERE Item = 202"));
    // After item 202's line moves to MG1, NP1 keeps only page 21, so the moved line was the
    // page-22 row.
    rows = store().publishedRows("NP1", kDay);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().daypartId, 21);
    rows = store().publishedRows("MG1", kDay);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().programName, "B叠生活");
}

// The published spots of a day of more than an order may hold are refused
// unread (the run-down query reads through the run-down's own store).
TEST_P(AiringQueryStoreTest, ADayOfMoreSpotsThanAnOrderMayHoldIsRefusedUnread)
{
    // The unrefused count is read first because the expected refusal text adds it to
    // orders::kMaxOrderSpots.
    const auto published = store().publishedRows("NP1", kDay);
    ASSERT_TRUE(published.ok());
    ASSERT_TRUE(test::addOrderLimitOfSpots(db(), 201, kDay));
    const auto many = store().publishedRows("NP1", kDay);
    ASSERT_FALSE(many.ok());
    EXPECT_EQ(many.error().kind, StoreError::Kind::Refused);
    // With the two rows listed in the test above, the count in the text is 2 + kMaxOrderSpots.
    EXPECT_EQ(many.error().text, spotListRefusal("当日广告", qint64(published->size()) + orders::kMaxOrderSpots));
}

// User ann is granted TV1, NP1 and MG1 as media, three media types and the SH and BJ markets; each
// case turns the three all-access flags on or off before the next store() call.
TEST_P(AiringQueryStoreTest, MediaBoxesHoldTheirKindWithinTheUsersScopes)
{
    ASSERT_TRUE(db().exec("INSERT INTO Security_Media (User_ID, Media_ID) VALUES ('ann', 'TV1'), ('ann', 'NP1'), "
                          "('ann', 'MG1')"));
    ASSERT_TRUE(db().exec("INSERT INTO Security_Media_Type (User_ID, Media_Type) VALUES ('ann', '电视'), "
                          "('ann', '广播'), ('ann', '杂志')"));
    ASSERT_TRUE(db().exec("INSERT INTO security_City (User_ID, Market_ID) VALUES ('ann', 'SH'), ('ann', 'BJ')"));
    struct Case {
        const char* name;
        QueryMedia kind;
        bool allMedia, allTypes, allMarkets;
        QStringList ids;
    };
    // Own media alone drops XFM, which ann is not granted; own types alone keeps only MG1 among
    // print media, so NP1's type is not one of the three granted; with both restrictions the
    // result is what both allow.
    const Case cases[] = {
        {"broadcast, all", QueryMedia::Broadcast, true, true, true, {"TV1", "XFM"}},  // inactive media too
        {"print, all", QueryMedia::Print, true, true, true, {"MG1", "NP1"}},
        {"broadcast, own media", QueryMedia::Broadcast, false, true, true, {"TV1"}},
        {"print, own types", QueryMedia::Print, true, false, true, {"MG1"}},
        {"print, own media and types", QueryMedia::Print, false, false, true, {"MG1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session().blnAllMedia = c.allMedia;
        session().blnAllMediaTypes = c.allTypes;
        session().blnAllMarkets = c.allMarkets;
        auto media = store().media(c.kind);
        ASSERT_TRUE(media.ok()) << media.error().text.toStdString();
        QStringList ids;
        for (const QueryMedium& m : *media)
            ids << m.mediaId;
        EXPECT_EQ(ids, c.ids);
    }
    // Markets: without Beijing only the Shanghai media stay.
    ASSERT_TRUE(db().exec("DELETE FROM security_City WHERE Market_ID = 'BJ'"));
    // With only SH left and markets restricted, XFM alone of the broadcast media remains, which
    // makes it the only broadcast medium in SH.
    session().blnAllMedia = session().blnAllMediaTypes = true;
    session().blnAllMarkets = false;
    auto media = store().media(QueryMedia::Broadcast);
    ASSERT_TRUE(media.ok());
    ASSERT_EQ(media->size(), 1u);
    EXPECT_EQ(media->front().mediaId, "XFM");
    EXPECT_EQ(media->front().mediaName, "交通台");
    EXPECT_EQ(media->front().systemType, "RD");
}

TEST_P(AiringQueryStoreTest, RundownKeyIsTheSavedRundownOfTheMediumAndDay)
{
    ASSERT_TRUE(db().exec("INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User, Create_Date) "
                          "VALUES (7, 'TV1', ?, 'ann', '20270110'), (8, 'TV1', '20270116', 'ann', '20270110')",
                          {kDay}));
    struct Case {
        const char* media;
        const char* day;
        qint64 key;
    };
    // A medium and day with no s_AdList row gives a key of 0 with ok() true, so 0 means no saved
    // run-down rather than a failed read.
    for (const Case& c : {Case{"TV1", kDay, 7}, Case{"TV1", "20270116", 8}, Case{"XFM", kDay, 0},
                          Case{"TV1", "20270117", 0}}) {
        auto key = store().rundownKey(c.media, c.day);
        ASSERT_TRUE(key.ok());
        EXPECT_EQ(*key, c.key) << c.media << ' ' << c.day;
    }
}

TEST_P(AiringQueryStoreTest, AFailedReadComesBackAsAnError)
{
    // Both reads depend on ad_Order_Spot, so with the table renamed each returns a failed Result
    // instead of rows.
    ASSERT_TRUE(db().exec("ALTER TABLE ad_Order_Spot RENAME TO ad_Order_Spot_Gone"));
    EXPECT_FALSE(store().rundownSpots("TV1", kDay).ok());
    EXPECT_FALSE(store().publishedRows("NP1", kDay).ok());
}

TEST(AiringHoursAndMinutes, ReadsTimesAsHoursAndMinutes)
{
    // Four digits become HH:MM, three are padded ("930" gives "09:30"), hours past 24 are kept
    // ("2530"), surrounding spaces are trimmed, and empty or non-digit text comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"0930", "09:30"}, {"930", "09:30"}, {"2530", "25:30"}, {"0000", "00:00"}, {"", ""}, {" 1000 ", "10:00"},
        {"ab", "ab"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(clockText(in), out) << in;
}

K7_DB_TEST_SUITE(AiringQueryStoreTest);

} // namespace
} // namespace k7::test

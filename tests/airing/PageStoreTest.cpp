// The page make-up's reads and its save of the placed blocks.
#include "PageFixture.h"
#include "SpotRows.h"
#include "airing/data/PageStore.h"

namespace k7::test {
namespace {

using namespace k7::airing;

// Builds a PageStore over the test database for the session's user with the given rights string; a
// leading 0 (as in "0111") is what the save-right test uses to be refused.
class PageStoreTest : public PageTest {
protected:
    PageStore store(const QString& rights = QStringLiteral("1111"))
    {
        UserContext u = UserContext::fromSession(session());
        u.rights = rights;
        return PageStore(db(), u);
    }
    // Joins each choice as "id:name" so a whole list compares as one QStringList.
    static QStringList names(const std::vector<PageChoice>& list)
    {
        QStringList out;
        for (const auto& c : list)
            out << c.id + QLatin1Char(':') + c.name;
        return out;
    }
};

TEST_P(PageStoreTest, MediaAreNewspapersAndMagazinesWithPagesInTheUsersScope)
{
    auto all = store().media();
    ASSERT_TRUE(all.ok()) << all.error().text.toStdString();
    EXPECT_EQ(names(*all), QStringList({"MG1:周刊", "NP1:日报"}));

    // Turning off the all-media scope limits media to the user's security_Media rows; inserting
    // only NP1 narrows the list to the newspaper.
    session().blnAllMedia = false;
    ASSERT_TRUE(db().exec("INSERT INTO security_Media (User_ID, Media_ID) VALUES ('admin', 'NP1')"));
    auto narrowed = store().media();
    ASSERT_TRUE(narrowed.ok()) << narrowed.error().text.toStdString();
    EXPECT_EQ(names(*narrowed), QStringList({"NP1:日报"}));
}

TEST_P(PageStoreTest, PagesAreTheMediumsActiveOnes)
{
    auto pages = store().pages("NP1");
    ASSERT_TRUE(pages.ok());
    EXPECT_EQ(names(*pages), QStringList({"10:A1要闻", "12:C3生活"}));
}

TEST_P(PageStoreTest, LoadListsEverySpotOfLiveOrdersOwnLinesOnThePageAndDate)
{
    // Page 10 has a size row, so sized is set and rows and cols come from it.
    auto layout = store().load("10", "20270206");
    ASSERT_TRUE(layout.ok()) << layout.error().text.toStdString();
    EXPECT_TRUE(layout->sized);
    EXPECT_EQ(layout->rows, 4);
    EXPECT_EQ(layout->cols, 5);
    QStringList seen;
    // Formats each ad as order/item/id, its names, then its block [c1,c2,c3,c4]; an unplaced spot
    // shows all zeros yet is still listed.
    for (const PageAd& a : layout->ads)
        seen << QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8 [%9,%10,%11,%12]")
                    .arg(a.orderId)
                    .arg(a.item)
                    .arg(a.id)
                    .arg(a.productName, a.materialName, a.lengthName, a.position, a.pib)
                    .arg(a.c1)
                    .arg(a.c2)
                    .arg(a.c3)
                    .arg(a.c4);
    EXPECT_EQ(seen, QStringList({"O1/1/1 江景苑 开盘篇 半版 A01 彩色 [1,1,2,3]",
                                 "O1/1/2 江景苑 开盘篇 半版 A01 彩色 [0,0,0,0]",
                                 "O2/2/1 远航SUV 上市篇 通栏 A01 黑白 [3,4,9,5]"}));
}

// A page and date of more ads than an order may hold is refused unread.
TEST_P(PageStoreTest, ADateOfMoreAdsThanAnOrderMayHoldIsRefusedUnread)
{
    // The expected refusal names three ads plus kMaxOrderSpots, more than the one order may hold,
    // and nothing of the page is returned.
    ASSERT_TRUE(test::addOrderLimitOfSpots(db(), 1, "20270206"));
    const auto layout = store().load("10", "20270206");
    ASSERT_FALSE(layout.ok());
    EXPECT_EQ(layout.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(layout.error().text, airing::spotListRefusal("版面广告", 3 + orders::kMaxOrderSpots));
}

TEST_P(PageStoreTest, APageWithoutItsSizeRowStillListsItsAds)
{
    // Moves item 1's line to page 99, which has no s_Daypart row, so the load has no size but
    // still finds item 1's two spots.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Daypart_ID = 99 WHERE Item = 1"));
    auto layout = store().load("99", "20270206");
    ASSERT_TRUE(layout.ok());
    EXPECT_FALSE(layout->sized);
    EXPECT_EQ(layout->rows, 0);
    EXPECT_EQ(layout->ads.size(), 2u);
}

// Each case sets n_Field1 (rows) and n_Field2 (columns) and expects the error to name the failing
// field: zero, negative, fractional and a column count above 200 are all refused.
TEST_P(PageStoreTest, ASizeThatCannotBeDrawnIsRefusedNamingTheField)
{
    struct Case {
        const char* rows;
        const char* cols;
        const char* field;
        const char* says;
    };
    for (const Case& c : {Case{"0", "5", "n_Field1", "版面\"A1要闻\"的模块行数(n_Field1)为0"},
                          Case{"-2", "5", "n_Field1", "为-2,不是正整数"},
                          Case{"2.5", "5", "n_Field1", "为2.5,不是正整数"},
                          Case{"4", "0", "n_Field2", "版面\"A1要闻\"的模块列数(n_Field2)为0"},
                          Case{"4", "500", "n_Field2", "超过200"}}) {
        // Both fields are written in every case, so a previous case's bad value cannot leak into
        // the next.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE s_Daypart SET n_Field1 = %1, n_Field2 = %2 WHERE Daypart_ID = 10")
                                  .arg(QLatin1String(c.rows), QLatin1String(c.cols))));
        auto layout = store().load("10", "20270206");
        ASSERT_FALSE(layout.ok()) << c.rows << "x" << c.cols;
        EXPECT_EQ(layout.error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(layout.error().field, QLatin1String(c.field));
        EXPECT_TRUE(layout.error().text.contains(QString::fromUtf8(c.says))) << layout.error().text.toStdString();
    }
}

TEST_P(PageStoreTest, SaveWritesTheChangedBlocksOfTheDateOnly)
{
    // A placement is order, item, spot id, then the four block numbers; the second one resets item
    // 1's spot 1 to an empty block.
    auto saved = store().save("20270206", {{"O1", 1, 2, 3, 1, 4, 2}, {"O1", 1, 1, 0, 0, 0, 0}});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(blockOf(1, "20270206", 2), "3,1,4,2");
    EXPECT_EQ(blockOf(1, "20270206", 1), "0,0,0,0");
    // The same item and spot on another date keeps its block, so only the given date is written.
    EXPECT_EQ(blockOf(1, "20270213", 1), "0,0,0,0");
    // O2's spot is not in the list and keeps its block.
    EXPECT_EQ(blockOf(2, "20270206", 1), "3,4,9,5");
}

TEST_P(PageStoreTest, SaveNeedsTheChangeRight)
{
    auto refused = store("0111").save("20270206", {{"O1", 1, 2, 1, 1, 1, 1}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
    // The refused save wrote nothing, so the block stays empty.
    EXPECT_EQ(blockOf(1, "20270206", 2), "0,0,0,0");
}

TEST_P(PageStoreTest, AFailedUpdateLeavesEveryBlockAsItWas)
{
    // Both dialects get a trigger that aborts any update of an item 2 spot; Postgres needs a
    // trigger function, SQLite raises in the trigger body.
    if (GetParam() == "postgres") {
        ASSERT_TRUE(db().exec("CREATE FUNCTION refuse_block() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                              "LANGUAGE plpgsql"));
        ASSERT_TRUE(db().exec("CREATE TRIGGER refuse_block BEFORE UPDATE ON ad_Order_Spot FOR EACH ROW "
                              "WHEN (NEW.Item = 2) EXECUTE FUNCTION refuse_block()"));
    } else {
        ASSERT_TRUE(db().exec("CREATE TRIGGER refuse_block BEFORE UPDATE ON ad_Order_Spot WHEN NEW.Item = 2 "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    // Item 1's placement comes first and would succeed; the later failure on item 2 must roll it
    // back, so item 1's block stays empty.
    auto failed = store().save("20270206", {{"O1", 1, 2, 3, 1, 4, 2}, {"O2", 2, 1, 1, 1, 1, 1}});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, StoreError::Kind::Database);
    EXPECT_EQ(blockOf(1, "20270206", 2), "0,0,0,0");
}

// Blocks are written only under the orders the window read the ads from:
// a spot gone since, or one whose line number another order's line carries
// by now (2 is O2's), refuses the save as changed and no block is written.
TEST_P(PageStoreTest, ASpotItsOrderNoLongerHoldsRefusesTheSave)
{
    // Spot 9 does not exist under item 1, and item 2 is O2's line, not O1's; both make the save
    // fail as changed.
    const struct {
        const char* name;
        PagePlacement stale;
    } cases[] = {
        {"a spot gone", {"O1", 1, 9, 1, 1, 1, 1}},
        {"another order's spot under the line's number", {"O1", 2, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = store().save("20270206", {{"O1", 1, 2, 3, 1, 4, 2}, c.stale});
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, StoreError::Kind::Changed);
        EXPECT_EQ(saved.error().text, "数据已被更新,请重新查询!");
        // The valid placement listed before the stale one is not written either.
        EXPECT_EQ(blockOf(1, "20270206", 2), "0,0,0,0");
        EXPECT_EQ(blockOf(2, "20270206", 1), "3,4,9,5");
    }
}

K7_DB_TEST_SUITE(PageStoreTest);

} // namespace
} // namespace k7::test

// Blocks of a page: merging free modules, placing ads, taking them off.
#include "airing/data/PageBoard.h"
#include "airing/data/PageStore.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace k7::test {
namespace {

using airing::PageBoard;

// The page as rows of block numbers ("." free).
QString picture(const PageBoard& b)
{
    QStringList rows;
    for (int r = 1; r <= b.rows(); ++r) {
        QString line;
        for (int c = 1; c <= b.cols(); ++c) {
            const int n = b.moduleBlock(r, c);
            line += n ? QString::number(n) : QStringLiteral(".");
        }
        rows << line;
    }
    return rows.join(QLatin1Char('/'));
}

TEST(PageBoardTest, MergeMakesNumberedBlocksOnlyOverFreeModules)
{
    struct Case {
        int top, left, bottom, right;
        PageBoard::Merge result;
        const char* after;
    };
    PageBoard b;
    b.reset(3, 4);
    b.addStored(1, 1, 1, 1, 0);  // block 1, holding ad row 0
    const Case cases[] = {
        {1, 2, 2, 4, PageBoard::Merge::Made, "1222/.222/...."},     // a free 2 × 3 rectangle: block 2
        {3, 1, 3, 1, PageBoard::Merge::Made, "1222/.222/3..."},     // one module: block 3
        {2, 1, 3, 2, PageBoard::Merge::Overlap, "1222/.222/3..."},  // takes in block 3
        {0, 1, 3, 2, PageBoard::Merge::Nothing, "1222/.222/3..."},  // nothing selected
        {3, 5, 3, 5, PageBoard::Merge::Nothing, "1222/.222/3..."},  // outside the page
        {3, 4, 3, 2, PageBoard::Merge::Made, "1222/.222/3444"},     // corners in any order
    };
    for (const Case& c : cases) {
        int n = 0;
        EXPECT_EQ(b.merge(c.top, c.left, c.bottom, c.right, &n), c.result) << c.after;
        EXPECT_EQ(picture(b), QString::fromLatin1(c.after));
    }
    const airing::PageBlock* last = b.block(4);
    ASSERT_TRUE(last);
    EXPECT_EQ(QStringLiteral("%1,%2,%3,%4").arg(last->c1).arg(last->c2).arg(last->c3).arg(last->c4), "3,2,3,4");
    EXPECT_EQ(last->adRow, -1);
}

TEST(PageBoardTest, AnAdMovesToAnEmptyBlockAndLeavesItsFormerOneEmpty)
{
    PageBoard b;
    b.reset(2, 2);
    const int held = b.addStored(1, 1, 1, 2, 0);
    int empty = 0;
    ASSERT_EQ(b.merge(2, 1, 2, 2, &empty), PageBoard::Merge::Made);
    EXPECT_FALSE(b.drop(1, held));  // a block with an ad refuses
    EXPECT_TRUE(b.drop(0, empty));
    EXPECT_EQ(b.blockOfAd(0), empty);
    EXPECT_EQ(b.block(held)->adRow, -1);
    EXPECT_EQ(picture(b), "11/22");  // the former block keeps its place
    EXPECT_TRUE(b.drop(1, held));   // and takes another ad
    EXPECT_EQ(b.blockOfAd(1), held);
}

TEST(PageBoardTest, CancelAndTakeOffFreeOnlyTheModulesStillTheirs)
{
    PageBoard b;
    b.reset(2, 3);
    const int first = b.addStored(1, 1, 2, 2, 0);
    const int second = b.addStored(1, 2, 1, 3, 1);  // overlaps the first at (1, 2)
    EXPECT_EQ(picture(b), "122/11.");
    EXPECT_FALSE(b.cancelMerge(first));  // holds an ad
    EXPECT_EQ(b.takeOff(first), 0);
    EXPECT_EQ(picture(b), ".22/...");
    EXPECT_EQ(b.block(first), nullptr);
    EXPECT_EQ(b.takeOff(first), -1);  // gone: nothing happens

    int empty = 0;
    ASSERT_EQ(b.merge(2, 1, 2, 3, &empty), PageBoard::Merge::Made);
    EXPECT_EQ(empty, 3);  // numbers are not given twice
    EXPECT_EQ(b.takeOff(empty), -1);  // an empty block has no ad to take off
    EXPECT_TRUE(b.cancelMerge(empty));
    EXPECT_EQ(picture(b), ".22/...");
    EXPECT_EQ(b.blockOfAd(1), second);
}

TEST(PageBoardTest, PlacedMeansAllFourInsideThePage)
{
    struct Case {
        int c1, c2, c3, c4;
        bool placed;
    };
    for (const Case& c : {Case{1, 1, 4, 5, true}, Case{2, 3, 2, 3, true}, Case{0, 1, 1, 1, false},
                          Case{1, 1, 5, 1, false}, Case{1, 1, 1, 6, false}, Case{1, -1, 1, 1, false}})
        EXPECT_EQ(airing::placedOnPage(c.c1, c.c2, c.c3, c.c4, 4, 5), c.placed)
            << c.c1 << "," << c.c2 << "," << c.c3 << "," << c.c4;
}

} // namespace
} // namespace k7::test

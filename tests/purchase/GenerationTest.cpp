/*
 * Checks the database step that turns an order's broadcast spots into purchase orders, one per
 * vendor and month, and the separate step that recomputes their totals. Each test seeds rows
 * through the PurchaseDbTest helpers and calls GeneratePurchaseOrders or UpdatePurchaseTotals. It
 * then reads ad_Purchase back as pipe-joined strings and compares them, along with the order's
 * Purchase_Flag and Cost_Media. The tests cover numbering, removal of stale purchase orders,
 * package lines, the INTEGER limit on spots, rollback by the caller's transaction and two
 * concurrent connections.
 */
#include "PurchaseFixture.h"
#include "platform/database/KeyAllocator.h"
#include "purchase/data/PurchaseGeneration.h"
#include "support/LockWait.h"

namespace k7::test {
namespace {

using purchase::GeneratePurchaseOrders;
using purchase::UpdatePurchaseTotals;

class Generation : public PurchaseDbTest {
protected:
    // Vendor 7 in December and January, vendor 8 likewise, a line without vendor.
    void twoVendorsTwoMonths(const QString& order)
    {
        addOrder(order);
        addLine({.item = 1, .order = order, .vendor = 7, .net = "100", .production = "10", .grps = "1.5"});
        addSpots(1, {"20261201"}, 2);
        addSpots(1, {"20261215", "20270105"}, 1);
        // Raises the single January row from 1 to 3 spots, so the January group matches December's
        // spot count with only one row.
        ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Spot = 3 WHERE Item = 1 AND Show_Date = '20270105'"));
        addLine({.item = 2, .order = order, .vendor = 8, .net = "200", .grps = "2"});
        addSpots(2, {"20261210"}, 1);
        addSpots(2, {"20270120"}, 2);
        // A vendor of 0 puts this line into no purchase order, so its 4×50=200 appears neither in
        // ad_Purchase nor in Cost_Media.
        addLine({.item = 3, .order = order, .vendor = 0, .net = "50"});
        addSpots(3, {"20261210"}, 4);
    }
    // Purchase_ID|vendor|month|start|end|spots|GRPs|cost|net, amounts with two decimals.
    QStringList purchases(const QString& order)
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT Purchase_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, GRPs, Cost, "
                                "Cost_Net FROM ad_Purchase WHERE Order_ID = ? ORDER BY Purchase_ID",
                                {order}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i) {
            QStringList f;
            // The first six columns compare as text; GRPs, Cost and Cost_Net go through Money so
            // each backend prints them with the same two decimals.
            for (int c = 0; c < 6; ++c)
                f << rs.text(i, c);
            for (int c = 6; c < 9; ++c)
                f << Money::fromVariant(rs.value(i, c)).toPlain(2);
            out << f.join('|');
        }
        return out;
    }
};

TEST_P(Generation, OnePerVendorAndMonthNumberedInOrderAndOnlyOnce)
{
    twoVendorsTwoMonths("BK1");
    auto r = GeneratePurchaseOrders(db(), user(), "BK1");
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    // IDs are "ME", the session date 20261214 as yymmdd, and a three-digit counter, created vendor
    // by vendor and then month by month.
    EXPECT_EQ(r->created, QStringList({"ME261214001", "ME261214002", "ME261214003", "ME261214004"}));
    // Vendor 8 December: 1 spot × 2 GRPs = 2.00 and 1×200 = 200; January: 2 spots give 4.00 GRPs
    // and 400. Cost_Net equals Cost when there is no discount.
    EXPECT_EQ(purchases("BK1"), QStringList({
                                    "ME261214001|7|202612|20261201|20261215|3|4.50|320.00|320.00",
                                    "ME261214002|7|202701|20270105|20270105|3|4.50|310.00|310.00",
                                    "ME261214003|8|202612|20261210|20261210|1|2.00|200.00|200.00",
                                    "ME261214004|8|202701|20270120|20270120|2|4.00|400.00|400.00",
                                }));
    EXPECT_EQ(cell("SELECT Purchase_Flag FROM ad_Order WHERE Order_ID = 'BK1'"), "1");
    // 320 + 310 + 200 + 400 = 1230, the sum over the four purchase orders only.
    EXPECT_EQ(money("SELECT Cost_Media FROM ad_Order WHERE Order_ID = 'BK1'"), Money::fromInt(1230));
    // With a second argument of 1 the message lists the created IDs, comma-separated.
    EXPECT_EQ(purchase::GenerationMessage(*r, 1),
              "系统自动生成了媒介订单:ME261214001,ME261214002,ME261214003,ME261214004.");

    // A second run finds every vendor-month group already covered, so it creates and removes
    // nothing.
    auto again = GeneratePurchaseOrders(db(), user(), "BK1");
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again->created.isEmpty());
    EXPECT_TRUE(again->removed.isEmpty());
    EXPECT_EQ(purchases("BK1").size(), 4);
    // When nothing changed, argument 0 still yields the no-generation message, while argument 1
    // yields an empty string.
    EXPECT_EQ(purchase::GenerationMessage(*again, 0), "无媒介订单生成!");
    EXPECT_EQ(purchase::GenerationMessage(*again, 1), "");
}

TEST_P(Generation, StaleOnesOfThisOrderGoLockedAndAuditedStayOtherOrdersUntouched)
{
    twoVendorsTwoMonths("BK1");
    addOrder("BK2");
    // Takes counter 007 under today's prefix for another order, so the counter is shared across
    // orders and BK1's new ones continue at 008.
    addPurchase("ME261214007", "BK2", 7, "202612");           // another order's, without spots
    addPurchase("P-STALE", "BK1", 7, "202611");               // no spots left
    addPayment(50, "P-STALE", "100", 0);
    addPurchase("P-LOCK", "BK1", 7, "202610", 1);             // locked
    addPurchase("P-AUD", "BK1", 8, "202609");                 // audited instalment
    addPayment(51, "P-AUD", "100", 1);
    addPurchase("P-DEC", "BK1", 7, "202612", 0, "50");        // existing, unlocked, with spots
    addPurchase("P-JANL", "BK1", 8, "202701", 1);             // locked, has spots

    auto r = GeneratePurchaseOrders(db(), user(), "BK1");
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    // Only vendor 7 January and vendor 8 December lack a purchase order; P-DEC and P-JANL already
    // cover the other two groups.
    EXPECT_EQ(r->created, QStringList({"ME261214008", "ME261214009"}));
    // P-STALE has no spots and only an unaudited payment, so it goes. P-LOCK stays because it is
    // locked and P-AUD because its payment is audited, although neither has spots.
    EXPECT_EQ(r->removed, QStringList({"P-STALE"}));
    // Those that stay keep their figures, unlocked or not: the totals are not generation's.
    EXPECT_EQ(purchases("BK1"), QStringList({
                                    "ME261214008|7|202701|20270105|20270105|3|4.50|310.00|310.00",
                                    "ME261214009|8|202612|20261210|20261210|1|2.00|200.00|200.00",
                                    "P-AUD|8|202609|||9|0.00|999.00|999.00",
                                    "P-DEC|7|202612|||9|0.00|999.00|999.00",
                                    "P-JANL|8|202701|||9|0.00|999.00|999.00",
                                    "P-LOCK|7|202610|||9|0.00|999.00|999.00",
                                }));
    EXPECT_EQ(purchases("BK2"), QStringList({"ME261214007|7|202612|||9|0.00|999.00|999.00"}));
    // Payment 50 is deleted together with P-STALE; the audited payment 51 remains.
    EXPECT_EQ(column("SELECT ID FROM ad_Purchase_Payment ORDER BY ID"), QStringList({"51"}));
    // The media cost counts what is left after the removal.
    EXPECT_EQ(money("SELECT Cost_Media FROM ad_Order WHERE Order_ID = 'BK1'"), Money::fromInt(4506));
}

TEST_P(Generation, ARemovalAloneLeavesTheMediaCostWithoutTheRemovedOne)
{
    twoVendorsTwoMonths("BK1");
    ASSERT_TRUE(GeneratePurchaseOrders(db(), user(), "BK1").ok());
    // Deletes vendor 8's only January spot row, so ME261214004 no longer has spots and is removed.
    ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Spot WHERE Item = 2 AND Show_Date = '20270120'"));
    auto r = GeneratePurchaseOrders(db(), user(), "BK1");
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    EXPECT_TRUE(r->created.isEmpty());
    EXPECT_EQ(r->removed, QStringList({"ME261214004"}));
    // 1230 − 400 for the removed ME261214004 = 830.
    EXPECT_EQ(money("SELECT Cost_Media FROM ad_Order WHERE Order_ID = 'BK1'"), Money::fromInt(830));
}

TEST_P(Generation, PackageHeaderCountsMoneyNotSpotsAndLineDatesWithoutDailySpots)
{
    addOrder("BK3", "20261201", "20270131", "户外");  // its media type carries no day-by-day spots
    // Package header (Package_Item 0) carries the price 500; its member line (Package_Item 1, net
    // 0) starts earlier, on 20261115.
    addLine({.item = 1, .order = "BK3", .vendor = 7, .net = "500", .grps = "1", .packageId = "PK", .packageItem = 0,
             .packageIndex = 1});
    addSpots(1, {"20261205"}, 2);
    addLine({.item = 2, .order = "BK3", .vendor = 7, .net = "0", .grps = "1", .packageId = "PK", .packageItem = 1,
             .packageIndex = 1, .start = "20261115"});
    addSpots(2, {"20261205"}, 2);
    addSpots(2, {"20261206"}, 1);
    auto r = GeneratePurchaseOrders(db(), user(), "BK3");
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    // Spots 3 are only the member's 2+1, but GRPs 5 count the header's 2 spots as well, and cost
    // 2×500 + 3×0 = 1000. The dates are the lines' earliest start and latest end.
    EXPECT_EQ(purchases("BK3"), QStringList({"ME261214001|7|202612|20261115|20270131|3|5.00|1000.00|1000.00"}));
}

TEST_P(Generation, TotalsFollowEveryPurchaseOrderWithSpotsAndCreateOrRemoveNothing)
{
    twoVendorsTwoMonths("BK1");
    ASSERT_TRUE(GeneratePurchaseOrders(db(), user(), "BK1").ok());
    // Vendor 8 loses all spots; its purchase orders are neither removed nor recomputed by the
    // totals step.
    ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Spot WHERE Item = 2"));
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Price_Net_Media = 150 WHERE Item = 1"));
    // A locked one follows as well; the editor's discount stays and nets the cost.
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Lock_Status = 1 WHERE Purchase_ID = 'ME261214002'"));
    // Cost_Net set to 1 shows that the totals step rewrites it as Cost minus Discount.
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Discount = 50, Cost_Net = 1 WHERE Purchase_ID = 'ME261214001'"));
    ASSERT_TRUE(UpdatePurchaseTotals(db(), user(), "BK1").ok());
    // Vendor 8 has no spots left: its purchase orders keep their figures and still count.
    EXPECT_EQ(purchases("BK1"), QStringList({
                                    "ME261214001|7|202612|20261201|20261215|3|4.50|470.00|420.00",
                                    "ME261214002|7|202701|20270105|20270105|3|4.50|460.00|460.00",
                                    "ME261214003|8|202612|20261210|20261210|1|2.00|200.00|200.00",
                                    "ME261214004|8|202701|20270120|20270120|2|4.00|400.00|400.00",
                                }));
    // Cost_Media sums Cost_Net: 420 + 460 + 200 + 400 = 1480.
    EXPECT_EQ(money("SELECT Cost_Media FROM ad_Order WHERE Order_ID = 'BK1'"), Money::fromInt(1480));
}

TEST_P(Generation, TotalsKeepStoredDatesWhereTheChosenOnesAreEmptyAndLeaveAnOrderWithoutSpots)
{
    // Quantity media type: the lines' dates count; the line has no start date.
    addOrder("BK3", "20261201", "20270131", "户外");
    // An empty line start leaves P-OUT's stored Start_Date in place, while the line's end replaces
    // End_Date.
    addLine({.item = 1, .order = "BK3", .vendor = 7, .net = "100", .start = "", .end = "20261231"});
    addSpots(1, {"20261205"}, 4);
    addPurchase("P-OUT", "BK3", 7, "202612");
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Start_Date = '20261101', End_Date = '20261130' WHERE Purchase_ID = 'P-OUT'"));
    ASSERT_TRUE(UpdatePurchaseTotals(db(), user(), "BK3").ok());
    // 4 spots × 100 = 400 with no production; the order's own dates do not apply to this media
    // type.
    EXPECT_EQ(purchases("BK3"), QStringList({"P-OUT|7|202612|20261101|20261231|4|0.00|400.00|400.00"}));

    // Spots only on a line without a vendor still make a group: the media cost is written.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Vendor_ID = 0 WHERE Item = 1"));
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Cost_Media = 1 WHERE Order_ID = 'BK3'"));
    ASSERT_TRUE(UpdatePurchaseTotals(db(), user(), "BK3").ok());
    EXPECT_EQ(money("SELECT Cost_Media FROM ad_Order WHERE Order_ID = 'BK3'"), Money::fromInt(400));

    // No spot row at all: nothing is written, the media cost included.
    ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Spot"));
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Cost_Media = 1 WHERE Order_ID = 'BK3'"));
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Cost_Net = 7 WHERE Purchase_ID = 'P-OUT'"));
    ASSERT_TRUE(UpdatePurchaseTotals(db(), user(), "BK3").ok());
    // With no spot rows the totals step writes nothing: Cost_Media keeps 1 and P-OUT keeps
    // Cost_Net 7.
    EXPECT_EQ(money("SELECT Cost_Media FROM ad_Order WHERE Order_ID = 'BK3'"), Money::fromInt(1));
    EXPECT_EQ(purchases("BK3"), QStringList({"P-OUT|7|202612|20261101|20261231|4|0.00|400.00|7.00"}));
}

// A purchase order's spots go into an INTEGER column: added up whole, one
// that just fits is stored, one more is refused naming the field by the
// generation and the totals alike, and nothing is written.
TEST_P(Generation, SpotsBeyondTheirColumnAreRefusedAndNothingIsWritten)
{
    addOrder("BK1");
    addLine({.item = 1, .order = "BK1", .vendor = 7, .net = "1"});
    addSpots(1, {"20261201"}, 2000000000);
    addLine({.item = 2, .order = "BK1", .vendor = 7, .net = "0"});
    // 2,000,000,000 + 147,483,647 = 2,147,483,647, exactly the largest INTEGER value, so the
    // summed Spots still fit.
    addSpots(2, {"20261202"}, 147483647);
    auto r = GeneratePurchaseOrders(db(), user(), "BK1");
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    const QStringList fits = {"ME261214001|7|202612|20261201|20261202|2147483647|0.00|2000000000.00|2000000000.00"};
    EXPECT_EQ(purchases("BK1"), fits);

    const QString refused = QStringLiteral("播出次数不能大于2,147,483,647!");
    // One spot more makes 2,147,483,648, which overflows the column; the totals step must fail and
    // leave the stored row as it was.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Spot = 147483648 WHERE Item = 2"));
    const Status totals = UpdatePurchaseTotals(db(), user(), "BK1");
    ASSERT_FALSE(totals.ok());
    EXPECT_EQ(totals.error().text, refused);
    EXPECT_EQ(purchases("BK1"), fits);

    ASSERT_TRUE(db().exec("DELETE FROM ad_Purchase"));
    // Clears purchase orders and the flag so generation starts from nothing, proving that a
    // refused generation also sets no flag.
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Purchase_Flag = 0, Cost_Media = 0"));
    auto again = GeneratePurchaseOrders(db(), user(), "BK1");
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().text, refused);
    EXPECT_TRUE(purchases("BK1").isEmpty());
    EXPECT_EQ(cell("SELECT Purchase_Flag FROM ad_Order WHERE Order_ID = 'BK1'"), "0");
}

TEST_P(Generation, InsideTheCallersTransactionARollbackUndoesIt)
{
    twoVendorsTwoMonths("BK1");
    {
        // The transaction is destroyed without a commit, so everything generation wrote inside it
        // is rolled back.
        Transaction tx(db());
        ASSERT_TRUE(GeneratePurchaseOrders(db(), user(), "BK1").ok());
        EXPECT_EQ(purchases("BK1").size(), 4);
    }
    EXPECT_TRUE(purchases("BK1").isEmpty());
    EXPECT_EQ(cell("SELECT Purchase_Flag FROM ad_Order WHERE Order_ID = 'BK1'"), "0");
}

// Two users generate the purchase orders of one order at once: the second
// waits for the first and then finds nothing missing.
TEST_P(Generation, TwoConnectionsAtOnceCreateEachPurchaseOrderOnce)
{
    // The lock-wait check needs PostgreSQL advisory locks.
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite has one writer at a time by itself";
    twoVendorsTwoMonths("BK1");
    Transaction first(db());
    auto a = GeneratePurchaseOrders(db(), user(), "BK1");
    ASSERT_TRUE(a.ok());
    ASSERT_EQ(a->created.size(), 4);
    std::optional<Result<purchase::GenerationResult>> b;
    const UserContext u = user();
    // Runs generation on a second connection in its own thread, while the first transaction is
    // still open.
    test::SecondConnection second(testDb().settings(), [&](Database& db2) { b = GeneratePurchaseOrders(db2, u, "BK1"); });
    // The second waits on the numbering lock the first holds.
    EXPECT_EQ(second.waitUntilWaitingOnLock(), advisoryLock(KeyAllocator::lockKey("ad_Purchase")));
    // Committing releases the lock; the second then sees all four purchase orders and creates
    // none.
    ASSERT_TRUE(first.commit());
    second.join();
    EXPECT_EQ(second.openError(), "");
    ASSERT_TRUE(b.has_value() && b->ok()) << (b ? b->error().text.toStdString() : "");
    EXPECT_TRUE((*b)->created.isEmpty());
    EXPECT_EQ(purchases("BK1").size(), 4);
}

K7_DB_TEST_SUITE(Generation);

} // namespace
} // namespace k7::test

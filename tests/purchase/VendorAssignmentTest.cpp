#include "PurchaseFixture.h"
#include "purchase/data/PurchaseGeneration.h"
#include "purchase/data/VendorAssignment.h"

namespace k7::test {
namespace {

using namespace k7::purchase;

class VendorAssignment : public PurchaseDbTest {
protected:
    void SetUp() override
    {
        PurchaseDbTest::SetUp();
        addOrder("BK1");
        // 1: December and January; 2: December only; 3: January only;
        // package PK: header 5, items 6 (December) and 7 (December and January).
        addLine({.item = 1, .order = "BK1", .vendor = 7});
        addSpots(1, {"20261210", "20261231", "20270110"});
        addLine({.item = 2, .order = "BK1", .vendor = 7});
        addSpots(2, {"20261211"});
        addLine({.item = 3, .order = "BK1", .vendor = 7});
        addSpots(3, {"20270111"});
        addLine({.item = 5, .order = "BK1", .vendor = 7, .packageId = "PK", .packageItem = 0, .packageIndex = 1});
        addSpots(5, {"20261212"});
        addLine({.item = 6, .order = "BK1", .vendor = 7, .packageId = "PK", .packageItem = 1, .packageIndex = 1});
        addSpots(6, {"20261212"});
        addLine({.item = 7, .order = "BK1", .vendor = 7, .packageId = "PK", .packageItem = 2, .packageIndex = 1});
        addSpots(7, {"20261213", "20270113"});
    }
    VendorAssignmentStore store(const QString& rights = "1111")
    {
        UserContext u = user();
        u.rights = rights;
        return VendorAssignmentStore(db(), u, FlowRules{6, 5});
    }
    AssignRequest december(std::vector<qint64> items, qint64 vendor = 8)
    {
        return {"BK1", vendor, "西部传媒", "20261201", "20261231", std::move(items)};
    }
    // Item|vendor|row|Daypart_Flag|Package_ID|Package_Item|spot dates
    QStringList lines()
    {
        QStringList out;
        for (const QString& l : column("SELECT Item, Vendor_ID, \"row\", Daypart_Flag, Package_ID, Package_Item "
                                       "FROM ad_Order_Detail ORDER BY Item")) {
            const QString item = l.section('|', 0, 0);
            out << l + "|" + column("SELECT Show_Date FROM ad_Order_Spot WHERE Item = ? ORDER BY Show_Date",
                                    {item.toLongLong()})
                                 .join(',');
        }
        return out;
    }
};

TEST_P(VendorAssignment, SplitsAcrossTheRangeMovesInsideAndPackagesAsAWhole)
{
    auto r = store().assign(december({1, 2, 3, 6}));
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    EXPECT_EQ(r->copies, std::vector<qint64>({8, 9, 10, 11}));
    EXPECT_FALSE(r->regenerated);
    EXPECT_EQ(lines(), QStringList({
                           "1|7|1|1||0|20270110",                 // split: keeps the rest
                           "2|8|2|1||0|20261211",                 // all inside: takes the vendor
                           "3|7|3|1||0|20270111",                 // nothing in the range: unchanged
                           "5|7|5|1|PK|0|",                       // the package splits as a whole
                           "6|7|6|1|PK|1|",
                           "7|7|7|1|PK|2|20270113",
                           "8|8|8|0||0|20261210,20261231",        // copies: next keys and rows, approval reset
                           "9|8|9|0|PK|0|20261212",
                           "10|8|10|0|PK|1|20261212",
                           "11|8|11|0|PK|2|20261213",
                       }));
    EXPECT_EQ(cell("SELECT Program_Name FROM ad_Order_Detail WHERE Item = 8"), "节目1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Log WHERE Program_ID = 'MediaOrder' AND \"key\" = 'BK1'"), "1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM ad_Purchase"), "0");  // the order has none yet
}

TEST_P(VendorAssignment, RefusalsInOrderWriteNothing)
{
    addPurchase("P-8DEC", "BK1", 8, "202612", 1);
    addPurchase("P-7JAN", "BK1", 7, "202701", 1);
    struct Case {
        AssignRequest request;
        QString rights;
        QString text, field;
    } cases[] = {
        {december({1}, 0), "1111", "供应商不能为空!", "vendor"},
        {december({1}), "0100", "您的权限被设定成只读", ""},
        {{"BK1", 8, "", "20261130", "20261231", {1}}, "1111", "开始日期设置错误!", "from"},
        {{"BK1", 8, "", "20261201", "20270201", {1}}, "1111", "结束日期设置错误!", "to"},
        {{"BK1", 8, "", "20261220", "20261210", {1}}, "1111", "开始日期不能大小结束日期!", "from"},
        {december({1}), "1111", "媒介订单 [2026-12]月已锁定,设置失败!", ""},
        {{"BK1", 8, "", "20270101", "20270131", {}}, "1111", "时段选择不能为空!", ""},
        {{"BK1", 8, "", "20270101", "20270131", {3}}, "1111", "媒介订单  [P-7JAN] 已锁定,设置失败!", ""},
        {{"BK1", 7, "", "20270101", "20270131", {3}}, "1111", "媒介订单 [2027-01]月已锁定,设置失败!", ""},
    };
    const QStringList before = lines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto r = store(c.rights).assign(c.request);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text, c.text);
        EXPECT_EQ(r.error().field, c.field);
    }
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Lock_Status = 0"));
    ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name) VALUES ('TV3', '三套')"));
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Media_ID = 'TV2' WHERE Item = 2"));
    auto notSold = store().assign(december({2}));  // vendor 8 does not sell TV2
    ASSERT_FALSE(notSold.ok());
    EXPECT_EQ(notSold.error().field, "vendor");
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Lock_Status = 1"));
    EXPECT_EQ(store().assign(december({1})).error().text, "订单已锁定,设置失败!");
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Lock_Status = 0, Order_Status = 6"));
    EXPECT_EQ(store().assign(december({1})).error().text, "订单已审核完成,设置失败!");
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Media_ID = 'TV1' WHERE Item = 2"));
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Log"), "0");
}

// The dialog ticked lines as it read them: one the order no longer holds
// (deleted, its number perhaps another order's line now) is refused as
// changed, and nothing of the assignment is written, the other order's
// line least of all.
TEST_P(VendorAssignment, ATickedLineTheOrderNoLongerHoldsIsRefused)
{
    addOrder("BK2");
    addLine({.item = 20, .order = "BK2", .vendor = 7});
    addSpots(20, {"20261215"});
    const QStringList before = lines();
    for (const std::vector<qint64>& ticked : {std::vector<qint64>{2, 20}, std::vector<qint64>{1, 2, 19}}) {
        SCOPED_TRACE(ticked.back());
        auto r = store().assign(december(ticked));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, StoreError::Kind::Changed);
        EXPECT_EQ(r.error().text, "数据已被更新,请重新查询!");
    }
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Log"), "0");
}

TEST_P(VendorAssignment, AnOrderWithPurchaseOrdersHasThemBroughtUpToDate)
{
    ASSERT_TRUE(GeneratePurchaseOrders(db(), user(), "BK1").ok());  // vendor 7: December, January
    ASSERT_EQ(cell("SELECT COUNT(*) FROM ad_Purchase"), "2");
    auto r = store().assign(december({1, 2, 5}));
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    EXPECT_TRUE(r->regenerated);
    EXPECT_EQ(r->generation.created, QStringList({"ME261214003"}));
    // Vendor 7 has no December spots left: its December purchase order goes.
    EXPECT_EQ(r->generation.removed, QStringList({"ME261214001"}));
    EXPECT_EQ(column("SELECT Vendor_ID, Order_Month, Spots FROM ad_Purchase ORDER BY Purchase_ID"),
              QStringList({"7|202701|3", "8|202612|5"}));
}

K7_DB_TEST_SUITE(VendorAssignment);

} // namespace
} // namespace k7::test

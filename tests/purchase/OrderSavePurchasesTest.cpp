// The order save brings an order's purchase orders along with its lines and
// spots, through the hooks the application installs.
#include "orders/OrderFixture.h"
#include "purchase/data/PurchaseGeneration.h"

namespace k7::test {
namespace {

using orders::FlowSteps;
using orders::OrderDocument;

class OrderSavePurchases : public OrderDbTest {
protected:
    void SetUp() override
    {
        OrderDbTest::SetUp();
        purchase::installPurchaseHooks();
        ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag) VALUES (8, '二台', 1)"));
    }
    void TearDown() override
    {
        core::purchaseHooks() = m_saved;
        OrderDbTest::TearDown();
    }
    // A saved order: both lines at a net media price of 500 with vendor 7,
    // 3 spots on the free line and 2 on the slot line, all in January.
    OrderDocument savedOrder()
    {
        OrderDocument doc = sampleOrder();
        for (auto& l : doc.lines)
            l.priceNetMedia = Money::fromInt(500);
        auto saved = store().save(doc, FlowSteps{});
        EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
        if (saved)
            saved->apply(doc);
        doc.changes.clear();
        return doc;
    }
    // Purchase_ID|vendor|spots|cost of the order's purchase orders.
    QStringList purchases(const QString& order)
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT Purchase_ID, Vendor_ID, Spots, Cost FROM ad_Purchase WHERE Order_ID = ? "
                                "ORDER BY Vendor_ID",
                                {order}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0) + "|" + rs.text(i, 1) + "|" + rs.text(i, 2) + "|" +
                       Money::fromVariant(rs.value(i, 3)).toPlain(2);
        return out;
    }
    Money mediaCost(const QString& order)
    {
        return Money::fromVariant(db().scalar("SELECT Cost_Media FROM ad_Order WHERE Order_ID = ?", {order}));
    }

private:
    core::PurchaseHooks m_saved = core::purchaseHooks();
};

TEST_P(OrderSavePurchases, ChangedSpotsAndLinesCarryThePurchaseOrdersAlong)
{
    OrderDocument doc = savedOrder();
    const QString id = doc.header.orderId;
    auto made = purchase::GeneratePurchaseOrders(db(), user(), id);
    ASSERT_TRUE(made.ok()) << made.error().text.toStdString();
    ASSERT_EQ(purchases(id), QStringList({"ME261214001|7|5|2500.00"}));
    doc.header.purchaseFlag = 1;

    // One spot more on the 6th.
    doc.lines[0].spots["20270106"] = 3;
    doc.changes.modified = doc.changes.spots = true;
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    saved->apply(doc);
    doc.changes.clear();
    EXPECT_EQ(purchases(id), QStringList({"ME261214001|7|6|3000.00"}));
    EXPECT_EQ(mediaCost(id), Money::fromInt(3000));
    ASSERT_TRUE(saved->purchases.has_value() && saved->purchases->ok());
    EXPECT_TRUE((*saved->purchases)->created.isEmpty());
    ASSERT_TRUE(saved->purchaseTotals.has_value());
    EXPECT_TRUE(saved->purchaseTotals->ok());

    // The slot line goes to vendor 8: a purchase order of its own, which the save reports.
    doc.lines[1].vendorId = 8;
    doc.changes.modified = doc.changes.lines = true;
    saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    saved->apply(doc);
    doc.changes.clear();
    EXPECT_EQ(purchases(id), QStringList({"ME261214001|7|4|2000.00", "ME261214002|8|2|1000.00"}));
    EXPECT_EQ(mediaCost(id), Money::fromInt(3000));
    ASSERT_TRUE(saved->purchases.has_value() && saved->purchases->ok());
    EXPECT_EQ(purchase::GenerationMessage(**saved->purchases, 1), "系统自动生成了媒介订单:ME261214002.");

    // A change of the header alone leaves them as they stand.
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Spots = 99 WHERE Purchase_ID = 'ME261214001'"));
    doc.header.remark = "只改备注";
    doc.changes.modified = true;
    saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_FALSE(saved->purchases.has_value());
    EXPECT_EQ(purchases(id).first(), "ME261214001|7|99|2000.00");
}

TEST_P(OrderSavePurchases, AnOrderWithoutPurchaseOrdersGetsNoneFromItsSave)
{
    OrderDocument doc = savedOrder();
    doc.lines[0].spots["20270106"] = 3;
    doc.changes.modified = doc.changes.spots = true;
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_FALSE(saved->purchases.has_value());
    EXPECT_TRUE(purchases(doc.header.orderId).isEmpty());
}

K7_DB_TEST_SUITE(OrderSavePurchases);

} // namespace
} // namespace k7::test

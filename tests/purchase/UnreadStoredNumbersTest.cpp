// Stored whole numbers the program cannot read, in the purchase order
// stores: a state an action depends on refuses it naming the state, a
// shown one shows as unread, and nothing is written.
#include "PurchaseFixture.h"
#include "platform/database/Dialect.h"
#include "purchase/data/PurchaseGeneration.h"
#include "purchase/data/PurchaseStore.h"
#include "purchase/data/VendorAssignment.h"
#include "support/StoredValues.h"

#include <functional>

namespace k7::test {
namespace {

using namespace k7::purchase;

class UnreadStoredNumbers : public PurchaseDbTest {
protected:
    void SetUp() override
    {
        PurchaseDbTest::SetUp();
        addOrder("BK1");
        addLine({.item = 1, .order = "BK1", .vendor = 7, .net = "100"});
        addSpots(1, {"20261201", "20261215"});
        addLine({.item = 2, .order = "BK1", .vendor = 8, .net = "200"});
        addSpots(2, {"20261210"});
        auto g = GeneratePurchaseOrders(db(), user(), "BK1");
        ASSERT_TRUE(g.ok()) << g.error().text.toStdString();
        // ME261214001: vendor 7 December; ME261214002: vendor 8 December.
        ASSERT_EQ(g->created.size(), 2);
        addPayment(60, "ME261214001", "100", 0);
    }
    PurchaseStore store() { return PurchaseStore(db(), user(), FlowRules{6, 5}); }
    // What any of the stores below may write.
    QStringList everything()
    {
        return rows("SELECT Item, Vendor_ID, Daypart_Flag FROM ad_Order_Detail ORDER BY Item")
               + rows("SELECT Purchase_ID, Vendor_ID, Order_Month, Vendor_NO, Cost_Net, Spots FROM ad_Purchase "
                      "ORDER BY Purchase_ID")
               + rows("SELECT ID, Purchase_ID, Payment1, Cost FROM ad_Purchase_Payment ORDER BY ID")
               + rows("SELECT Purchase_Flag, Cost_Media FROM ad_Order") + rows("SELECT COUNT(*) FROM Log");
    }
};

// Each action refuses naming the state it depends on, and writes nothing.
TEST_P(UnreadStoredNumbers, AnActionOnAStateThatCannotBeReadIsRefusedNamingIt)
{
    // A stale purchase order of the order: generation would remove it when unlocked.
    addPurchase("P-STALE", "BK1", 7, "202611");
    const auto assign = [this] {
        return VendorAssignmentStore(db(), user(), FlowRules{6, 5})
            .assign({"BK1", 8, "西部传媒", "20261201", "20261231", {1}});
    };
    const auto editedPlan = [this]() -> QString {
        auto r = store().load("ME261214001");
        if (!r)
            return r.error().text;
        PurchaseEdit e;
        e.vendorNo = "V-1";
        e.discount = r->header.discount;
        e.paymentsChanged = true;
        e.payments = r->payments;
        e.payments[0].cost = Money::fromInt(150);
        auto saved = store().save(*r, e);
        return saved ? QString() : saved.error().text;
    };
    struct Case {
        const char* table;
        const char* column;
        const char* where;
        std::function<QString()> act;
        const char* refusal;
    } cases[] = {
        {"ad_Order", "Lock_Status", "Order_ID = 'BK1'",
         [&] { auto r = assign(); return r ? QString() : r.error().text; }, "锁定状态无法读取!"},
        {"ad_Order", "Order_Status", "Order_ID = 'BK1'",
         [&] { auto r = assign(); return r ? QString() : r.error().text; }, "订单状态无法读取!"},
        {"ad_Order", "Purchase_Flag", "Order_ID = 'BK1'",
         [&] { auto r = assign(); return r ? QString() : r.error().text; }, "媒介订单标志无法读取!"},
        {"ad_Purchase", "Lock_Status", "Purchase_ID = 'P-STALE'",
         [this] {
             auto r = GeneratePurchaseOrders(db(), user(), "BK1");
             return r ? QString() : r.error().text;
         },
         "锁定状态无法读取!"},
        {"ad_Purchase_Payment", "Audit_Flag", "ID = 60", editedPlan, "审核标志无法读取!"},
        {"ad_Order", "Order_Status", "Order_ID = 'BK1'", editedPlan, "订单状态无法读取!"},
        {"ad_Order", "Is_Active", "Order_ID = 'BK1'", editedPlan, "是否有效无法读取!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        const QString read = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(c.column, c.table, c.where);
        const qlonglong was = db().scalar(read).toLongLong();
        eachUnreadWhole(db(), c.table, c.column, c.where, [&] {
            const QStringList before = everything();
            EXPECT_EQ(c.act(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(everything(), before);
        });
        // The next case finds the state as the fixture left it.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(c.table, c.column, c.where), {was}));
    }
}

// The purchase order's own lock, read again under the save's row lock, refuses
// the save when it cannot be read: never taken for changed nor for free.
TEST_P(UnreadStoredNumbers, ASaveOnALockThatCannotBeReadIsRefusedNamingIt)
{
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    eachUnreadWhole(db(), "ad_Purchase", "Lock_Status", "Purchase_ID = 'ME261214001'", [&] {
        const QStringList before = everything();
        PurchaseEdit e;
        e.vendorNo = "V-1";
        e.discount = r->header.discount;
        auto saved = store().save(*r, e);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(saved.error().text, "锁定状态无法读取!");
        EXPECT_EQ(everything(), before);
        // Loaded as it stands, the purchase order is not the editor's to change.
        EXPECT_TRUE(store().load("ME261214001")->readOnly);
    });
}

// What the editor shows of a stored whole number it cannot read.
TEST_P(UnreadStoredNumbers, AShownNumberThatCannotBeReadShowsAsUnread)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Material (Material_ID, Material_Name, Length) VALUES (3, '春节版', 15)"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Material (Order_ID, Version, Material_ID, New_Flag, \"row\") "
                          "VALUES ('BK1', 'A', 3, 1, 1)"));
    eachUnreadWhole(db(), "ad_Purchase", "Booking_Status", "Purchase_ID = 'ME261214001'", [&] {
        auto r = store().load("ME261214001");
        ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
        EXPECT_EQ(CategoryText(r->header.category), Money::unreadText());
    });
    eachUnreadWhole(db(), "m_Material", "Length", "Material_ID = 3", [&] {
        auto r = store().load("ME261214001");
        ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
        ASSERT_EQ(r->materials.size(), 1u);
        EXPECT_EQ(heldText(r->materials[0].length), Money::unreadText());
        EXPECT_TRUE(r->materials[0].isNew);
    });
    eachUnreadWhole(db(), "ad_Purchase_Payment", "Audit_Flag", "ID = 60", [&] {
        auto r = store().load("ME261214001");
        ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
        ASSERT_EQ(r->payments.size(), 1u);
        EXPECT_EQ(heldText(r->payments[0].auditFlag), Money::unreadText());
    });
}

K7_DB_TEST_SUITE(UnreadStoredNumbers);

} // namespace
} // namespace k7::test

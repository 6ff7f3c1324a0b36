// Purchase orders, the order list, schedule groups and the vendor
// assignment, each read by user A before user B took a row away and saved
// another record, which holds the freed number.
#include "app/stale/StaleRows.h"
#include "orderlist/data/OrderExtras.h"
#include "orderlist/data/OrderFlow.h"
#include "orders/data/OrderStore.h"
#include "purchase/data/PurchaseGeneration.h"
#include "purchase/data/PurchaseList.h"
#include "purchase/data/PurchaseStore.h"
#include "purchase/data/VendorAssignment.h"

#include <gtest/gtest.h>
#include <memory>

namespace k7::test::stale {

// The editor's fields as loaded, unchanged.
purchase::PurchaseEdit purchaseEditOf(const purchase::PurchaseRecord& r)
{
    const purchase::PurchaseHeader& h = r.header;
    purchase::PurchaseEdit e;
    e.vendorNo = h.vendorNo;
    e.bookingFlag = h.bookingFlag;
    e.materialStatus = h.materialStatus;
    e.showStatus = h.showStatus;
    e.date1 = h.date1;
    e.date2 = h.date2;
    e.date3 = h.date3;
    e.paymentDeadline = h.paymentDeadline;
    e.bookingDeadline = h.bookingDeadline;
    e.materialDeadline = h.materialDeadline;
    e.discount = h.discount;
    e.payRemark = h.payRemark;
    e.remark = h.remark;
    e.payments = r.payments;
    // Each line contributes its item number paired with its media value, in the record's line
    // order, so prices.back() is the last line.
    for (const purchase::PurchaseLine& l : r.lines)
        e.prices.emplace_back(l.item, l.media);
    return e;
}

// Apart from the other parts' helpers, which a unity build puts beside these.
namespace purchase_cases {
namespace {

using orders::OrderDocument;
using purchase::PurchaseEdit;
using purchase::PurchaseRecord;
using purchase::PurchaseStore;

// The purchase orders of a new order: one per vendor and month.
void generate(Database& db, const UserContext& user, const QString& orderId)
{
    // The ASSERTs here return only from this helper, not from the test. Callers that need to stop
    // check HasFailure themselves.
    const auto made = purchase::GeneratePurchaseOrders(db, user, orderId);
    ASSERT_TRUE(made.ok()) << made.error().text.toStdString();
    // A generation that creates nothing counts as a failure.
    ASSERT_FALSE(made->created.isEmpty());
}

QString purchaseOf(Database& db, const QString& orderId, const QString& month)
{
    // `month` has the same form as Order_Month, for example "202701". When no purchase order
    // matches, the null result converts to an empty QString.
    return db.scalar(QStringLiteral("SELECT Purchase_ID FROM ad_Purchase WHERE Order_ID = ? AND Order_Month = ?"),
                     {orderId, month})
        .toString();
}

std::shared_ptr<PurchaseRecord> loadPurchase(Database& db, const UserContext& user, const QString& purchaseId)
{
    // A failed load is recorded and yields a default record, so callers always get a non-null
    // pointer.
    auto read = PurchaseStore(db, user).load(purchaseId);
    EXPECT_TRUE(read.ok()) << (read.ok() ? std::string() : read.error().text.toStdString());
    return std::make_shared<PurchaseRecord>(read.ok() ? *read : PurchaseRecord{});
}

Status savePurchase(Database& db, const UserContext& user, const PurchaseRecord& r, const PurchaseEdit& e)
{
    return statusOf(PurchaseStore(db, user).save(r, e));
}

// B gives a purchase order one more instalment; its ID.
qint64 addInstalment(Database& db, const UserContext& user, const QString& purchaseId)
{
    // B loads over its own connection and starts from the unchanged fields, so the save adds only
    // the new instalment.
    const auto r = loadPurchase(db, user, purchaseId);
    PurchaseEdit e = purchaseEditOf(*r);
    e.paymentsChanged = true;
    // The new instalment has ID 0 and an amount of 100, and paymentsChanged above makes the save
    // write the instalment list.
    e.payments.push_back({0, QStringLiteral("首付"), QString(), QStringLiteral("20270110"), Money::fromInt(100),
                          QStringLiteral("乙加的"), 0});
    auto saved = PurchaseStore(db, user).save(*r, e);
    EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.error().text.toStdString());
    // Returns the last ID the save reports, which is taken to be the one just added. It returns 0
    // on a failed save or an empty result.
    return saved.ok() && !saved->empty() ? saved->back() : 0;
}

// The purchase orders of an order with their instalments.
QStringList purchaseRows(Database& db, const QString& orderId)
{
    // Instalments are gathered by subquery, so the instalments of all the order's purchase orders
    // appear, ordered by ID, after the headers.
    return rowsOf(db, QStringLiteral("SELECT * FROM ad_Purchase WHERE Order_ID = ? ORDER BY Purchase_ID"), {orderId})
        + rowsOf(db, QStringLiteral("SELECT * FROM ad_Purchase_Payment WHERE Purchase_ID IN "
                                    "(SELECT Purchase_ID FROM ad_Purchase WHERE Order_ID = ?) ORDER BY ID"),
                 {orderId});
}

// An order's header, lines with their spots, instalments and purchase orders.
QStringList orderWithPurchases(Database& db, const QString& orderId)
{
    // Puts together the rows that a stale line edit, a purchase save or a vendor assignment could
    // touch for the new order.
    return rowsOf(db, QStringLiteral("SELECT * FROM ad_Order WHERE Order_ID = ?"), {orderId})
        + rowsOf(db, QStringLiteral("SELECT D.*, S.* FROM ad_Order_Detail D LEFT JOIN ad_Order_Spot S ON S.Item = D.Item "
                                    "WHERE D.Order_ID = ? ORDER BY D.Item, S.Show_Date, S.ID"),
                 {orderId})
        + rowsOf(db, QStringLiteral("SELECT * FROM ad_Order_Payment WHERE Order_ID = ? ORDER BY ID"), {orderId})
        + purchaseRows(db, orderId);
}

// B takes order `orderId`'s last line away and saves a new order, whose
// last line holds the freed number with its spots; the new order's number.
QString dropLastLineAndRedraw(Users& u, const QString& orderId)
{
    orders::OrderStore store(u.b, u.userB);
    auto loaded = store.load(orderId);
    EXPECT_TRUE(loaded.ok());
    // At least two lines are needed so that the order keeps one after the last is removed. On
    // failure it returns an empty ID, and callers stop on HasFailure.
    if (!loaded.ok() || loaded->lines.size() < 2) {
        ADD_FAILURE() << "order " << orderId.toStdString() << " has fewer than two lines";
        return {};
    }
    OrderDocument& doc = loaded.value();
    const qint64 freed = doc.lines.back().item;
    doc.lines.pop_back();
    // Lines and spots are both flagged because the dropped line's spots go with it.
    doc.changes.modified = doc.changes.lines = doc.changes.spots = true;
    const Status saved = statusOf(store.save(doc, orders::FlowSteps{}));
    EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.error().text.toStdString());
    const OrderDocument y = newOrder(u.b, u.userB);
    if (y.lines.empty()) {
        ADD_FAILURE() << "the new order has no lines";
        return {};
    }
    // The new order's last line, with its spots, takes the freed item number.
    takeNumber(u.b, QStringLiteral("ad_Order_Detail"), QStringLiteral("Item"), y.lines.back().item, freed,
               {{QStringLiteral("ad_Order_Spot"), QStringLiteral("Item")}});
    return y.header.orderId;
}

} // namespace
} // namespace purchase_cases

// The month literals used below, 202701 and 202702, are the months the generated purchase orders
// are looked up by.
std::vector<Case> purchaseCases()
{
    using namespace purchase_cases;
    return {
        {"purchase_instalment",
         [](Users& u) {
             // A's purchase order editor shows an instalment B removes; B's
             // next instalment, of the order's other purchase order, holds its ID.
             Story s;
             const QString x = newOrder(u.b, u.userB).header.orderId;
             generate(u.b, u.userB, x);
             const QString january = purchaseOf(u.b, x, QStringLiteral("202701"));
             const QString february = purchaseOf(u.b, x, QStringLiteral("202702"));
             // B adds the instalment before A reads, so A's window shows it.
             const qint64 id = addInstalment(u.b, u.userB, january);
             const auto window = loadPurchase(u.a, u.userA, january);
             s.removeAndRedraw = [&u, january, february, id] {
                 const auto r = loadPurchase(u.b, u.userB, january);
                 PurchaseEdit e = purchaseEditOf(*r);
                 e.paymentsChanged = true;
                 // B keeps every instalment except the one just added, and saves that list.
                 std::erase_if(e.payments, [id](const purchase::PaymentRow& p) { return p.id == id; });
                 ASSERT_TRUE(savePurchase(u.b, u.userB, *r, e).ok());
                 // February's next instalment is created and then takes the removed ID, so an ID
                 // match from A's stale list would hit February's row.
                 takeNumber(u.b, QStringLiteral("ad_Purchase_Payment"), QStringLiteral("ID"),
                            addInstalment(u.b, u.userB, february), id);
             };
             s.otherRows = [&u, x] { return purchaseRows(u.b, x); };
             s.save = [&u, window, id] {
                 PurchaseEdit e = purchaseEditOf(*window);
                 e.paymentsChanged = true;
                 // A changes only the instalment B removed and saves the rest as read.
                 for (purchase::PaymentRow& p : e.payments)
                     if (p.id == id)
                         p.remark = QStringLiteral("甲改过的");
                 return savePurchase(u.a, u.userA, *window, e);
             };
             return s;
         }},
        {"purchase_line_prices",
         [](Users& u) {
             // A's purchase order editor shows the order's lines; B takes the
             // last one away and a new order holds its number.
             Story s;
             const QString x = newOrder(u.b, u.userB).header.orderId;
             generate(u.b, u.userB, x);
             const auto window = loadPurchase(u.a, u.userA, purchaseOf(u.b, x, QStringLiteral("202701")));
             // At least two lines are needed for dropLastLineAndRedraw to run.
             EXPECT_GE(window->lines.size(), 2u);
             auto other = std::make_shared<QString>();
             s.removeAndRedraw = [&u, x, other] {
                 *other = dropLastLineAndRedraw(u, x);
                 // Stops the story when the helper recorded a failure, since `other` may then be
                 // empty.
                 ASSERT_FALSE(::testing::Test::HasFailure());
             };
             s.otherRows = [&u, other] { return orderWithPurchases(u.b, *other); };
             s.save = [&u, window] {
                 PurchaseEdit e = purchaseEditOf(*window);
                 e.linesChanged = true;
                 // The three prices of the last line, the one whose number the new order's line
                 // now holds, are overwritten.
                 e.prices.back().second = {Money::fromInt(1234), Money::fromInt(1), Money::fromInt(1234)};
                 return savePurchase(u.a, u.userA, *window, e);
             };
             return s;
         }},
        {"purchase_order_number",
         [](Users& u) {
             // A's editor shows a purchase order B deletes; one made that day
             // for another order, of the same vendor and month, holds its number.
             Story s;
             const QString x = newOrder(u.b, u.userB).header.orderId;
             generate(u.b, u.userB, x);
             const QString february = purchaseOf(u.b, x, QStringLiteral("202702"));
             const auto window = loadPurchase(u.a, u.userA, february);
             auto other = std::make_shared<QString>();
             s.removeAndRedraw = [&u, x, february, other] {
                 // B deletes February's purchase order through the purchase list, identified by
                 // purchase ID, order and month.
                 ASSERT_TRUE(purchase::PurchaseListStore(u.b, u.userB)
                                 .remove({february, x, QStringLiteral("202702")}, QString())
                                 .ok());
                 *other = newOrder(u.b, u.userB).header.orderId;
                 generate(u.b, u.userB, *other);
                 // The other order's February purchase order takes the deleted ID, together with
                 // any instalment rows that carry it.
                 takeNumber(u.b, QStringLiteral("ad_Purchase"), QStringLiteral("Purchase_ID"),
                            purchaseOf(u.b, *other, QStringLiteral("202702")), february,
                            {{QStringLiteral("ad_Purchase_Payment"), QStringLiteral("Purchase_ID")}});
             };
             s.otherRows = [&u, other] { return purchaseRows(u.b, *other); };
             s.save = [&u, window] {
                 PurchaseEdit e = purchaseEditOf(*window);
                 e.vendorNo = QStringLiteral("甲的合同号");
                 e.remark = QStringLiteral("甲的备注");
                 return savePurchase(u.a, u.userA, *window, e);
             };
             // A's save of a purchase order that is gone must be refused as Missing.
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
        {"order_list_purchase_delete",
         [](Users& u) {
             // The order list's purchase tab shows X's purchase orders; B
             // deletes one and another order's of the same month, with an
             // instalment, holds its number; A deletes the row the tab still shows.
             Story s;
             const QString x = newOrder(u.b, u.userB).header.orderId;
             generate(u.b, u.userB, x);
             auto listed = orderlist::OrderFlowStore(u.a, u.userA).purchases(x);
             EXPECT_TRUE(listed.ok());
             // Generation is expected to give X two purchase orders, and the row A deletes is the
             // last one listed.
             EXPECT_EQ(listed.ok() ? listed->size() : 0, 2);
             const int last = listed.ok() ? listed->size() - 1 : 0;
             // A failed listing leaves the row with empty IDs, which still lets the story be
             // built.
             const core::ListedPurchase row{listed.ok() ? listed->text(last, "Purchase_ID") : QString(), x,
                                            listed.ok() ? listed->text(last, "Order_Month") : QString()};
             auto other = std::make_shared<QString>();
             s.removeAndRedraw = [&u, row, other] {
                 ASSERT_TRUE(purchase::PurchaseListStore(u.b, u.userB).remove(row, QString()).ok());
                 *other = newOrder(u.b, u.userB).header.orderId;
                 generate(u.b, u.userB, *other);
                 takeNumber(u.b, QStringLiteral("ad_Purchase"), QStringLiteral("Purchase_ID"),
                            purchaseOf(u.b, *other, row.orderMonth), row.purchaseId,
                            {{QStringLiteral("ad_Purchase_Payment"), QStringLiteral("Purchase_ID")}});
                 // Stops before adding the instalment when the new purchase order did not take the
                 // number.
                 ASSERT_FALSE(::testing::Test::HasFailure());
                 // After takeNumber, row.purchaseId belongs to the other order's purchase order,
                 // so this instalment lands there and would be lost to a stale delete.
                 ASSERT_GT(addInstalment(u.b, u.userB, row.purchaseId), 0);
             };
             s.otherRows = [&u, other] { return purchaseRows(u.b, *other); };
             s.save = [&u, row] { return orderlist::OrderFlowStore(u.a, u.userA).deletePurchase(row, QString()); };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
        {"vendor_assignment",
         [](Users& u) {
             // A's vendor assignment dialog ticks every line of order X; B
             // takes the last one away and a new order holds its number.
             Story s;
             const QString x = newOrder(u.b, u.userB).header.orderId;
             UserContext editor = u.userA;  // the dialog's user may change orders
             editor.rights = QStringLiteral("1111");
             purchase::VendorAssignmentStore store(u.a, editor);
             const auto order = store.loadOrder(x);
             const auto lines = store.loadLines(x);
             EXPECT_TRUE(order.ok() && lines.ok());
             auto request = std::make_shared<purchase::AssignRequest>();
             if (order.ok() && lines.ok()) {
                 *request = {x, 1, QStringLiteral("京华电视台广告部"), order->startDate, order->endDate, {}};
                 for (int i = 0; i < lines->size(); ++i)
                     request->items.push_back(lines->value(i, "Item").toLongLong());
             }
             // Two or more lines are needed so that one is left after B drops the last.
             EXPECT_GE(request->items.size(), 2u);
             auto other = std::make_shared<QString>();
             s.removeAndRedraw = [&u, x, other] {
                 *other = dropLastLineAndRedraw(u, x);
                 ASSERT_FALSE(::testing::Test::HasFailure());
             };
             s.otherRows = [&u, other] { return orderWithPurchases(u.b, *other); };
             // A assigns with the item list read before B's change, which now includes the number
             // held by the new order's line.
             s.save = [&u, editor, request] {
                 return statusOf(purchase::VendorAssignmentStore(u.a, editor).assign(*request));
             };
             return s;
         }},
        {"schedule_group_member",
         [](Users& u) {
             // A's group dialog starts a group with order X; B deletes X and
             // another client's new order holds its number.
             Story s;
             const QString x = newOrder(u.b, u.userB).header.orderId;
             auto seeded = orderlist::ScheduleGroupStore(u.a, u.userA).seed(x);
             EXPECT_TRUE(seeded.ok());
             auto window = std::make_shared<orderlist::ScheduleGroup>(seeded.ok() ? *seeded : orderlist::ScheduleGroup{});
             s.removeAndRedraw = [&u, x, window] {
                 ASSERT_TRUE(orderlist::OrderFlowStore(u.b, u.userB).deleteOrder(x, QString()).ok());
                 // The ASSERT below requires the new order to belong to a different client from
                 // the group's.
                 const OrderDocument y = newOrder(u.b, u.userB, QStringLiteral("BK261202001"));
                 ASSERT_NE(y.header.clientId, window->clientId);
                 // Every table listed here carries Order_ID, so when the new order takes X's
                 // number its lines, instalments, materials, users, audits and purchase orders
                 // follow.
                 std::vector<std::pair<QString, QString>> carriers;
                 for (const char* table : {"ad_Order_Detail", "ad_Order_Payment", "ad_Order_Material", "ad_Order_User",
                                           "ad_Order_Audit", "ad_Purchase"})
                     carriers.emplace_back(QString::fromLatin1(table), QStringLiteral("Order_ID"));
                 takeNumber(u.b, QStringLiteral("ad_Order"), QStringLiteral("Order_ID"), y.header.orderId, x, carriers);
             };
             // After the renumbering X's number names the new order, so its rows are read under
             // `x`, along with every group row.
             s.otherRows = [&u, x] {
                 return orderWithPurchases(u.b, x) + rowsOf(u.b, QStringLiteral("SELECT * FROM ad_Group ORDER BY Group_ID"));
             };
             // A saves the group as seeded, and that group still names X.
             s.save = [&u, window] { return statusOf(orderlist::ScheduleGroupStore(u.a, u.userA).save(*window)); };
             return s;
         }},
    };
}

} // namespace k7::test::stale

// An order window read before another user took one of the order's lines
// or instalments away and saved a new order, which holds the freed number.
#include "app/stale/StaleRows.h"
#include "core/OrderLines.h"
#include "orderlist/data/OrderFlow.h"
#include "orders/data/OrderStore.h"

#include <gtest/gtest.h>
#include <memory>

namespace k7::test::stale {

namespace {

using orders::OrderDocument;
using orders::OrderStore;

// Builds a fresh OrderStore for the given connection and user on every call, saves with default
// flow steps, and turns the result into a plain Status so the story lambdas can return it as it
// is.
Status saveOrder(Database& db, const UserContext& user, const OrderDocument& doc)
{
    return statusOf(OrderStore(db, user).save(doc, orders::FlowSteps{}));
}

// The other order's lines with their spots and its instalments.
QStringList orderRows(Database& db, const QString& orderId)
{
    // The LEFT JOIN keeps lines that have no spots. Ordering by item, show date and spot ID gives
    // the same row order on every read, so two snapshots can be compared row by row. The
    // instalments are appended after the lines.
    return rowsOf(db, QStringLiteral("SELECT D.*, S.* FROM ad_Order_Detail D LEFT JOIN ad_Order_Spot S ON S.Item = D.Item "
                                     "WHERE D.Order_ID = ? ORDER BY D.Item, S.Show_Date, S.ID"),
                  {orderId})
        + rowsOf(db, QStringLiteral("SELECT * FROM ad_Order_Payment WHERE Order_ID = ? ORDER BY ID"), {orderId});
}

// Held through shared pointers so that every lambda which captures a copy of the story sees one
// window and one other-order ID: A's later save edits the same document, and otherRows reads the
// ID that removeAndRedraw wrote.
struct OrderStory {
    std::shared_ptr<OrderDocument> window;  // what A's window shows
    // Empty until removeAndRedraw runs. otherRows reads it, so it returns the right rows only when
    // called after removeAndRedraw.
    std::shared_ptr<QString> other = std::make_shared<QString>();
};

// A reads order X; B takes X's last line (`dropLine`) or last instalment
// away and saves a new order, which holds that number.
OrderStory readAndRedraw(Users& u, Story& s, bool dropLine)
{
    OrderStory o;
    const OrderDocument x = newOrder(u.b, u.userB);
    auto read = OrderStore(u.a, u.userA).load(x.header.orderId);
    // On a failed read the failure is recorded and the story comes back without its B-side steps,
    // and the window is left unset.
    if (!read.ok()) {
        ADD_FAILURE() << read.error().text.toStdString();
        return o;
    }
    o.window = std::make_shared<OrderDocument>(*read);
    // Captures `u` by reference, so the Users object must outlive the story. The shared pointers
    // in `o` are copied, and the window stays shared with the save lambdas.
    s.removeAndRedraw = [&u, o, dropLine] {
        OrderStore store(u.b, u.userB);
        // B reloads the order over its own connection, so it edits the current rows and not A's
        // copy.
        auto loaded = store.load(o.window->header.orderId);
        ASSERT_TRUE(loaded.ok());
        OrderDocument* doc = &loaded.value();
        qint64 freed = 0;
        if (dropLine) {
            // Needs at least two lines so that one line is still left after the last is removed.
            ASSERT_GE(doc->lines.size(), 2u);
            freed = doc->lines.back().item;
            doc->lines.pop_back();
            // Removing a line also takes its spots with it, so both flags are set; `modified` is
            // set below for both branches.
            doc->changes.lines = doc->changes.spots = true;
        } else {
            ASSERT_GE(doc->payments.size(), 1u);
            freed = doc->payments.back().id;
            // The removed instalment's ID is recorded as well as dropped from the list, so the
            // save deletes that row.
            doc->removedPaymentIds.push_back(freed);
            doc->payments.pop_back();
            doc->changes.payments = true;
        }
        doc->changes.modified = true;
        ASSERT_TRUE(saveOrder(u.b, u.userB, *doc).ok());
        // The new order Y is made after B's save, then its last line or instalment is given the
        // freed number. For a line, ad_Order_Spot.Item carries the number too.
        const OrderDocument y = newOrder(u.b, u.userB);
        *o.other = y.header.orderId;
        // The freed number given to the new order's last line or instalment.
        if (dropLine)
            takeNumber(u.b, QStringLiteral("ad_Order_Detail"), QStringLiteral("Item"), y.lines.back().item, freed,
                       {{QStringLiteral("ad_Order_Spot"), QStringLiteral("Item")}});
        else
            takeNumber(u.b, QStringLiteral("ad_Order_Payment"), QStringLiteral("ID"), y.payments.back().id, freed);
    };
    s.otherRows = [&u, o] { return orderRows(u.b, *o.other); };
    return o;
}

} // namespace

// Each case pairs a name with a factory that builds its Story from the two users' connections.
std::vector<Case> orderCases()
{
    return {
        {"order_spots_only",
         [](Users& u) {
             Story s;
             const OrderStory o = readAndRedraw(u, s, true);
             s.save = [&u, o] {
                 OrderDocument& w = *o.window;
                 auto& spots = w.lines.back().spots;
                 // Picks the earliest date that already has spots, or else the line's start date.
                 // operator[] inserts a zero count when the date is absent, so the line gets two
                 // spots either way. This is the last line, whose number the new order's line now
                 // holds.
                 const QString day = spots.empty() ? w.lines.back().startDate : spots.begin()->first;
                 spots[day] += 2;
                 // Only the spots flag is set, so this save writes spots and leaves the line rows
                 // alone.
                 w.changes.modified = w.changes.spots = true;
                 return saveOrder(u.a, u.userA, w);
             };
             return s;
         }},
        {"order_lines",
         [](Users& u) {
             Story s;
             const OrderStory o = readAndRedraw(u, s, true);
             s.save = [&u, o] {
                 OrderDocument& w = *o.window;
                 // The last line is renamed, and only the lines flag is set.
                 w.lines.back().programName = QStringLiteral("改过的节目");
                 w.changes.modified = w.changes.lines = true;
                 return saveOrder(u.a, u.userA, w);
             };
             return s;
         }},
        {"order_instalment",
         [](Users& u) {
             Story s;
             // `false` selects the instalment branch of readAndRedraw.
             const OrderStory o = readAndRedraw(u, s, false);
             s.save = [&u, o] {
                 OrderDocument& w = *o.window;
                 w.payments.back().remark = QStringLiteral("改过的备注");
                 w.changes.modified = w.changes.payments = true;
                 return saveOrder(u.a, u.userA, w);
             };
             return s;
         }},
        {"order_header",
         [](Users& u) {
             // B deletes the whole order and saves a new one the same day:
             // the new one takes a number of its own, never the deleted
             // order's, so A's save of the header finds its order gone.
             Story s;
             const OrderDocument x = newOrder(u.b, u.userB);
             auto read = OrderStore(u.a, u.userA).load(x.header.orderId);
             EXPECT_TRUE(read.ok());
             // A failed read is recorded, and the window then holds an empty document.
             auto window = std::make_shared<OrderDocument>(read.ok() ? *read : OrderDocument{});
             auto other = std::make_shared<QString>();
             s.removeAndRedraw = [&u, window, other] {
                 ASSERT_TRUE(orderlist::OrderFlowStore(u.b, u.userB).deleteOrder(window->header.orderId, {}).ok());
                 *other = newOrder(u.b, u.userB).header.orderId;
                 // The new order's ID must sort after the deleted one, which shows it did not
                 // reuse X's number.
                 ASSERT_GT(*other, window->header.orderId);
             };
             // Includes Y's header row, because A's header save is the change that could land
             // there.
             s.otherRows = [&u, other] {
                 return rowsOf(u.b, QStringLiteral("SELECT * FROM ad_Order WHERE Order_ID = ?"), {*other})
                     + orderRows(u.b, *other);
             };
             s.save = [&u, window] {
                 window->header.remark = QStringLiteral("改过的备注");
                 window->changes.modified = true;
                 return saveOrder(u.a, u.userA, *window);
             };
             // A's save is expected to be refused as Missing, since X no longer exists.
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
        {"order_group_copy",
         [](Users& u) {
             // Order X holds a copy of another order's line (numbered as a
             // synchronisation numbers it); a synchronisation takes it away
             // and a new order holds its number.
             Story s;
             const OrderDocument x = newOrder(u.b, u.userB);
             // The copied line is written directly in one transaction, with its number taken from
             // the same key allocator that ordinary line numbering uses, and value_or(0) is used
             // if none is issued.
             Transaction tx(u.b);
             KeyAllocator keys(u.b);
             const qint64 copy = core::nextOrderLineItem(keys, nullptr).value_or(0);
             // Copies the first Kind 1 line of order BK261202001 into X as a Kind 0 line.
             // Parent_Order and Parent_Item point back to the source line.
             EXPECT_TRUE(u.b.exec(QStringLiteral("INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, Parent_Order, Parent_Item, "
                                                 "\"row\", Media_ID, Vendor_ID, GRPs) "
                                                 "SELECT ?, ?, 0, Order_ID, Item, 99, Media_ID, Vendor_ID, GRPs "
                                                 "FROM ad_Order_Detail WHERE Order_ID = 'BK261202001' AND Kind = 1 ORDER BY Item LIMIT 1"),
                                  {copy, x.header.orderId}));
             EXPECT_TRUE(tx.commit());
             auto read = OrderStore(u.a, u.userA).load(x.header.orderId);
             EXPECT_TRUE(read.ok());
             auto window = std::make_shared<OrderDocument>(read.ok() ? *read : OrderDocument{});
             auto other = std::make_shared<QString>();
             s.removeAndRedraw = [&u, window, other, copy] {
                 // B removes the copy with plain SQL, in the way a synchronisation would,
                 // bypassing OrderStore.
                 ASSERT_TRUE(u.b.exec(QStringLiteral("DELETE FROM ad_Order_Detail WHERE Item = ?"), {copy}));
                 const OrderDocument y = newOrder(u.b, u.userB);
                 *other = y.header.orderId;
                 // Y's last line, with its spots, takes the copy's number.
                 takeNumber(u.b, QStringLiteral("ad_Order_Detail"), QStringLiteral("Item"), y.lines.back().item, copy,
                            {{QStringLiteral("ad_Order_Spot"), QStringLiteral("Item")}});
             };
             s.otherRows = [&u, other] { return orderRows(u.b, *other); };
             s.save = [&u, window, copy] {
                 // Only the copied line gets the new GRPs values. The other lines are saved as
                 // read.
                 for (orders::OrderLine& l : window->lines)
                     if (l.item == copy) {
                         l.grps = Money::fromInt(77);
                         l.secondGrps = Money::fromInt(66);
                     }
                 window->changes.modified = window->changes.lines = true;
                 return saveOrder(u.a, u.userA, *window);
             };
             return s;
         }},
    };
}

} // namespace k7::test::stale

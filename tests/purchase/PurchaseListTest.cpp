/*
 * Database tests for the purchase order list. A fixture helper builds the list query from its
 * select, the session's scope condition and a view condition, then returns the listed Purchase_IDs
 * in order, so each view can be checked against five seeded purchase orders. A second suite runs
 * the purchase list's delete and the order list's purchase deletion through the same cases and
 * compares their messages and log rows. It also checks that a listed row whose number now belongs
 * to another order or month is refused by both deletions and by the lock, with every row left as
 * it was.
 */
#include "PurchaseFixture.h"
#include "orderlist/data/OrderFlow.h"
#include "purchase/data/PurchaseList.h"

#include <functional>

namespace k7::test {
namespace {

using namespace k7::purchase;

class PurchaseListViews : public PurchaseDbTest {
protected:
    // Joins the list select, the scope condition for the session's user context and the view
    // condition for user "ann", ordered by Purchase_ID so the expected lists can be compared in
    // order. startDays and endDays go straight to the view condition. A failed select records a
    // failure showing the SQL text, and the test goes on.
    QStringList listed(PurchaseView view, const QString& today, int startDays = 7, int endDays = 3)
    {
        SqlFragment q = PurchaseListSelect() + " " + PurchaseScopeCondition(UserContext::fromSession(session())) +
                        PurchaseViewCondition(view, "ann", today, startDays, endDays) + " Order By P.Purchase_ID";
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QStringList ids;
        for (int i = 0; i < rs.size(); ++i)
            ids << rs.text(i, "Purchase_ID");
        return ids;
    }
};

TEST_P(PurchaseListViews, EachViewKeepsItsPurchaseOrders)
{
    // Client and market grants are on, so scope does not narrow the list here; only the vendor
    // grant is dropped at the end.
    session().blnAllClients = session().blnAllMarkets = true;
    addOrder("BK1");
    addOrder("BK2");
    // BK1 gets status 1 and BK2 keeps its seeded status; the Pending and Handled expectations
    // below split exactly along BK1's purchases (P1, P2) and BK2's (P3, P4, P5).
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Order_Status = 1 WHERE Order_ID = 'BK1'"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_User (Order_ID, \"row\", Item, User_ID, Audit_Flag) "
                          "VALUES ('BK1', 1, 1, 'ann', 0), ('BK2', 1, 0, 'ann', 1)"));
    // Vendor 8 becomes ann's. The Mine view and, once vendor grants are off, the All view both
    // list exactly vendor 8's purchases, P2 and P5.
    ASSERT_TRUE(db().exec("UPDATE sms_Vendor SET Create_User = 'ann' WHERE Vendor_ID = 8"));
    // Dates are set relative to today, 20240215. P4's month lies four months back but it ends
    // within endDays. P5 starts one day beyond the default startDays of 7.
    const struct {
        const char *id, *order;
        int vendor;
        const char *month, *start, *end;
    } rows[] = {
        {"P1", "BK1", 7, "202402", "20240215", "20240229"},  // starts today
        {"P2", "BK1", 8, "202311", "20231101", "20231130"},  // three months back
        {"P3", "BK2", 7, "202405", "20240501", "20240531"},  // three months ahead
        {"P4", "BK2", 7, "202310", "20231001", "20240217"},  // four months back, ends in two days
        {"P5", "BK2", 8, "202402", "20240223", "20240229"},  // starts in eight days
    };
    for (const auto& r : rows)
        ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, "
                              "End_Date) VALUES (?, ?, ?, ?, ?, ?)",
                              {r.id, r.order, r.vendor, r.month, r.start, r.end}));
    const QString today = "20240215";
    EXPECT_EQ(listed(PurchaseView::Pending, today), QStringList({"P1", "P2"}));
    EXPECT_EQ(listed(PurchaseView::Handled, today), QStringList({"P3", "P4", "P5"}));
    // With every grant held, All returns all five rows regardless of status or dates.
    EXPECT_EQ(listed(PurchaseView::All, today).size(), 5);
    EXPECT_EQ(listed(PurchaseView::Mine, today), QStringList({"P2", "P5"}));
    // P1 starts today and P5 starts in eight days, so only P1 falls within the seven-day start
    // window.
    EXPECT_EQ(listed(PurchaseView::FirstAiring, today), QStringList({"P1"}));
    // P4 ends on 20240217, two days out and within endDays 3. P1 and P5 end on 20240229, fourteen
    // days out, and are left out.
    EXPECT_EQ(listed(PurchaseView::LastAiring, today), QStringList({"P4"}));
    // Recent works on Order_Month around today's month. From 202402, P2 (202311, three back) and
    // P3 (202405, three ahead) are in, while P4 (202310, four back) is out.
    EXPECT_EQ(listed(PurchaseView::Recent, today), QStringList({"P1", "P2", "P3", "P5"}));
    // From 202405 the window runs 202402 to 202408: P1, P3 and P5 stay, and P2 (202311) drops out.
    EXPECT_EQ(listed(PurchaseView::Recent, "20240531"), QStringList({"P1", "P3", "P5"}));  // February to August
    EXPECT_EQ(listed(PurchaseView::FirstAiring, today, 0), QStringList({"P1"}));           // no days: today only

    session().blnAllVendors = false;  // without vendor grants: the vendors the user created
    EXPECT_EQ(listed(PurchaseView::All, today), QStringList({"P2", "P5"}));
}

K7_DB_TEST_SUITE(PurchaseListViews);

class PurchaseDeletion : public PurchaseDbTest {};

// The purchase order list and the order list's purchase tab delete alike,
// each with its own words for an audited instalment and for the log row.
TEST_P(PurchaseDeletion, BothListsDeleteAlikeInTheirOwnWords)
{
    addOrder("BK1");
    const QString vendor = "东方%1广告";
    PurchaseListStore list(db(), user());
    orderlist::OrderFlowStore flow(db(), user());
    struct Caller {
        const char* name;
        std::function<Status(const QString&)> remove;
        QString audited, logBefore, logAfter;
    };
    // Each caller pairs a deletion with its own audited-refusal text and with the text on either
    // side of the id in its log description. The vendor name keeps its literal %1, and the
    // expected log text shows it is written as given, not filled in as a placeholder.
    const Caller callers[] = {
        {"purchase list", [&](const QString& id) { return list.remove({id, "BK1", "202612"}, vendor); },
         "付款信息入帐已审核,不能删除!", "媒介订单[", "] 供应商名称[东方%1广告]"},
        {"order list", [&](const QString& id) { return flow.deletePurchase({id, "BK1", "202612"}, vendor); },
         "媒介订单付款已审核,不能删除!", "媒介订单 [", "] 供应商[东方%1广告]"},
    };
    // n keeps ids apart per caller (L1, A1, O1 with payments 11 to 13, then L2, A2, O2 with 21 to
    // 23), because rows left by the first pass stay in the tables.
    int n = 0;
    for (const Caller& c : callers) {
        ++n;
        const QString locked = QString("L%1").arg(n), audited = QString("A%1").arg(n), open = QString("O%1").arg(n);
        // Only the locked purchase gets the extra argument 1, and it is refused with the lock
        // message before any payment is looked at.
        addPurchase(locked, "BK1", 7, "202612", 1);
        addPurchase(audited, "BK1", 7, "202612");
        // The audited purchase has two payments, one of them flagged. Its refusal must leave both
        // in place, which the count of 2 checks.
        addPayment(n * 10 + 1, audited, "100", 1);
        addPayment(n * 10 + 2, audited, "100", 0, 2);
        addPurchase(open, "BK1", 7, "202612");
        addPayment(n * 10 + 3, open, "100", 0);
        EXPECT_EQ(c.remove(locked).error().text, "媒介订单已锁定,不能删除!") << c.name;
        EXPECT_EQ(c.remove(audited).error().text, c.audited) << c.name;
        EXPECT_EQ(cell("SELECT COUNT(*) FROM ad_Purchase_Payment WHERE Purchase_ID = ?", {audited}), "2") << c.name;
        const Status removed = c.remove(open);
        ASSERT_TRUE(removed.ok()) << c.name << removed.error().text.toStdString();
        // Removing the same id a second time reports Missing rather than success.
        EXPECT_EQ(c.remove(open).error().kind, StoreError::Kind::Missing) << c.name;
        // Of this pass's three ids, only the open one is gone; its single payment goes with it.
        EXPECT_EQ(cell("SELECT COUNT(*) FROM ad_Purchase WHERE Purchase_ID IN (?, ?, ?)", {locked, audited, open}), "2");
        EXPECT_EQ(cell("SELECT COUNT(*) FROM ad_Purchase_Payment WHERE Purchase_ID = ?", {open}), "0") << c.name;
        // Exactly one delete log row is keyed by the open id, and its description is the caller's
        // prefix, the id and the caller's suffix.
        EXPECT_EQ(column("SELECT Description FROM Log WHERE Program_ID = 'MediaOrder' AND Action_Name = '删除' "
                         "AND \"key\" = ?",
                         {open}),
                  QStringList{c.logBefore + open + c.logAfter})
            << c.name;
    }
}

// A list row read before its purchase order was deleted and its number
// drawn again by another order's (or another month's) purchase order: the
// lock and both deletions leave that one as it is, and say the row is gone.
TEST_P(PurchaseDeletion, AListedNumberIsHeldToItsOrderAndMonth)
{
    addOrder("BK1");
    addOrder("BK2");
    PurchaseListStore list(db(), user());
    orderlist::OrderFlowStore flow(db(), user());
    // The row as the list read it: id ME1 under order BK1 in month 202612.
    const core::ListedPurchase listed{"ME1", "BK1", "202612"};
    struct Action {
        const char* name;
        std::function<Status()> run;
        StoreError::Kind refusedAs;
    };
    // Both deletions report a mismatched row as Missing, while the lock reports it as Changed.
    const Action actions[] = {
        {"purchase list delete", [&] { return list.remove(listed, "东方广告"); }, StoreError::Kind::Missing},
        {"order list delete", [&] { return flow.deletePurchase(listed, "东方广告"); }, StoreError::Kind::Missing},
        {"purchase list lock", [&] { return list.setLock(listed, true); }, StoreError::Kind::Changed},
    };
    // Two mismatches: the same number under another order in the same month, and under the same
    // order in another month.
    for (const auto& [order, month] : {std::pair{"BK2", "202612"}, std::pair{"BK1", "202701"}})
        for (const Action& a : actions) {
            SCOPED_TRACE(std::string(a.name) + " " + order + " " + month);
            // Both tables are emptied each round, so ME1 and its one payment are the only rows and
            // the snapshot covers them whole.
            ASSERT_TRUE(db().exec("DELETE FROM ad_Purchase"));
            ASSERT_TRUE(db().exec("DELETE FROM ad_Purchase_Payment"));
            addPurchase("ME1", order, 7, month);
            addPayment(1, "ME1", "100", 0);
            const QStringList before = column("SELECT * FROM ad_Purchase") + column("SELECT * FROM ad_Purchase_Payment");
            const Status done = a.run();
            ASSERT_FALSE(done.ok());
            EXPECT_EQ(int(done.error().kind), int(a.refusedAs)) << done.error().text.toStdString();
            EXPECT_EQ(column("SELECT * FROM ad_Purchase") + column("SELECT * FROM ad_Purchase_Payment"), before);
        }
    // The row as listed is locked and deleted as before.
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Order_ID = 'BK1', Order_Month = '202612'"));
    // The lock is taken and released again before deleting, since the first suite shows a locked
    // purchase order is refused deletion.
    ASSERT_TRUE(list.setLock(listed, true).ok());
    EXPECT_EQ(cell("SELECT Lock_Status FROM ad_Purchase WHERE Purchase_ID = 'ME1'"), "1");
    ASSERT_TRUE(list.setLock(listed, false).ok());
    ASSERT_TRUE(flow.deletePurchase(listed, "东方广告").ok());
    // Deleting the purchase order through the order list also removed its payment.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM ad_Purchase_Payment"), "0");
}

K7_DB_TEST_SUITE(PurchaseDeletion);

} // namespace
} // namespace k7::test

// The order list's query: the six views within the user's scopes, and the
// header sort on every column.
#include "OrderFixture.h"
#include "orderlist/data/OrderListQuery.h"

using namespace k7;
using namespace k7::orderlist;

namespace {

// Each case runs the built query on the fixture's database and compares only the Order_ID column,
// in the order the rows come back.
class OrderListQueryTest : public test::OrderFixture {
protected:
    QStringList ids(const SqlFragment& q)
    {
        Recordset rs;
        DbError e;
        // If the select fails, the message carries both the database's error text and the SQL that
        // was sent, so a broken fragment shows itself.
        EXPECT_TRUE(db().select(q.text, q.params, rs, &e)) << e.text.toStdString() << q.text.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, QStringLiteral("Order_ID"));
        return out;
    }
    // The date 20261228 with 7 and 3 sets the windows. Starting runs to 20270104, where O4 starts,
    // so O1 on 20270105 falls out. Ending runs to 20261231, where O5 ends, while O2, which ended
    // 20261227, falls out. No sort key and ascending order leave the query's own order.
    QStringList view(OrderView v, const SqlFragment& condition)
    {
        return ids(orderListQuery(QStringLiteral("me"), condition,
                                  orderViewCondition(v, QStringLiteral("me"), QStringLiteral("20261228"), 7, 3),
                                  QString(), false));
    }
};
K7_DB_TEST_SUITE(OrderListQueryTest);

// The user "me" is limited to markets BJ and SH and media type 电视. Client 2 is moved to another
// creator, so X1, on client 2, counts as another client's.
TEST_P(OrderListQueryTest, SixViewsOnOrdersWithinAndOutsideTheScopes)
{
    session().strUserID = QStringLiteral("me");
    session().blnAllClients = session().blnAllMarkets = session().blnAllMediaTypes = false;
    exec("Update crm_Client Set Create_User='other' Where Client_ID=2");
    exec("Insert Into security_City (User_ID,Market_ID) Values ('me','BJ'),('me','SH')");
    exec("Insert Into security_Media_Type (User_ID,Media_Type) Values ('me','电视')");
    addUser(QStringLiteral("me"), QStringLiteral("我"));
    // In scope: O1 pending for me, O2 handled by me earlier, O3 mine and cancelled,
    // O4 starts 2027-01-04 (the last day of seven), O5 ends 2026-12-31.
    addOrder({.id = QStringLiteral("O1"), .status = 1, .start = QStringLiteral("20270105"), .end = QStringLiteral("20270110")});
    addOrder({.id = QStringLiteral("O2"), .status = 2, .market = QStringLiteral("SH"), .start = QStringLiteral("20261201"),
              .end = QStringLiteral("20261227")});
    addOrder({.id = QStringLiteral("O3"), .ae = QStringLiteral("me"), .start = QStringLiteral("20261228"),
              .end = QStringLiteral("20270301"), .cancel = 1});
    addOrder({.id = QStringLiteral("O4"), .start = QStringLiteral("20270104"), .end = QStringLiteral("20270201")});
    addOrder({.id = QStringLiteral("O5"), .start = QStringLiteral("20261201"), .end = QStringLiteral("20261231")});
    // Outside: another client's, another market's, another media type's; each would match every view.
    for (auto [id, client, market, type] : {std::tuple{"X1", 2, "BJ", "电视"}, std::tuple{"X2", 1, "GZ", "电视"},
                                             std::tuple{"X3", 1, "BJ", "广播"}}) {
        // Each X order has status 1, AE "me" and dates inside both windows. Only the scope keeps
        // it out of every view.
        addOrder({.id = QString::fromLatin1(id), .status = 1, .client = client, .mediaType = QString::fromUtf8(type),
                  .market = QString::fromLatin1(market), .ae = QStringLiteral("me"), .start = QStringLiteral("20261229"),
                  .end = QStringLiteral("20261230")});
        // A pending row for me at step 1 matches status 1. With the handled row below, each X
        // order would also show in the Handled view.
        addHandler(QString::fromLatin1(id), 1, QStringLiteral("me"));
        addHandler(QString::fromLatin1(id), 0, QStringLiteral("me"), 1);
    }
    // O1's pending row is at its own step 1, so only O1 is pending for me.
    addHandler(QStringLiteral("O1"), 1, QStringLiteral("me"));
    // A trailing 1 records a step already handled, as for O2. Its pending row at step 2 belongs to
    // "other", so O2 shows under Handled, not Pending.
    addHandler(QStringLiteral("O2"), 0, QStringLiteral("me"), 1);
    addHandler(QStringLiteral("O2"), 2, QStringLiteral("other"));
    addHandler(QStringLiteral("O3"), 0, QStringLiteral("me"));  // pending, but cancelled

    // The scope from the session's user becomes one fragment that every view below shares.
    const SqlFragment scoped = orderListCondition(orderScope(UserContext::fromSession(session())));
    EXPECT_EQ(view(OrderView::Pending, scoped), QStringList{QStringLiteral("O1")});
    EXPECT_EQ(view(OrderView::Handled, scoped), QStringList{QStringLiteral("O2")});
    // All keeps the cancelled O3. Only Pending leaves it out, though it has a pending row for me.
    EXPECT_EQ(view(OrderView::All, scoped), (QStringList{"O1", "O2", "O3", "O4", "O5"}));
    EXPECT_EQ(view(OrderView::Mine, scoped), QStringList{QStringLiteral("O3")});
    // O3 starts on the date itself and O4 on the seventh day after it, so both ends of the window
    // count.
    EXPECT_EQ(view(OrderView::Starting, scoped), (QStringList{"O3", "O4"}));
    EXPECT_EQ(view(OrderView::Ending, scoped), (QStringList{"O5"}));

    // The row tells the pending handler and the count at the current step.
    Recordset rs;
    // An empty view condition lists every in-scope order, which makes row 0 O1 and row 1 O2, as in
    // the All view.
    const SqlFragment q = orderListQuery(QStringLiteral("me"), scoped, {}, QString(), false);
    ASSERT_TRUE(db().select(q.text, q.params, rs));
    EXPECT_EQ(rs.text(0, QStringLiteral("Audit_User")), QStringLiteral("me"));
    // O1 has one pending handler at its current step, so the count is 1.
    EXPECT_EQ(rs.integer(0, QStringLiteral("Audit_Count")), Held<int>(1));
    EXPECT_EQ(rs.text(1, QStringLiteral("Audit_User")), QString());
    // O2 sets no client, and this shows the default client's name, 甲客户, joined into the row.
    EXPECT_EQ(rs.text(1, QStringLiteral("Client_Name")), QStringLiteral("甲客户"));

    // A user who sees everything gets no scope condition at all.
    session().blnAllClients = session().blnAllMarkets = session().blnAllMediaTypes = true;
    EXPECT_TRUE(orderScope(UserContext::fromSession(session())).isEmpty());
    // Once the scope is gone, the X orders' pending rows for me show. O3 stays out because it is
    // cancelled.
    EXPECT_EQ(view(OrderView::Pending, orderListCondition(orderScope(UserContext::fromSession(session())))), (QStringList{"O1", "X1", "X2", "X3"}));
}

// Every header key, both directions, plus the empty key, must give a query that runs and still
// returns both rows.
TEST_P(OrderListQueryTest, EveryColumnSortsTheNextLoadOrKeepsTheOrder)
{
    addOrder({.id = QStringLiteral("B"), .client = 1});
    addOrder({.id = QStringLiteral("A"), .client = 2});
    const SqlFragment all = orderListCondition({});
    const QStringList keys{"Group_ID",  "Lock_Status", "Is_Active",  "Cancel_Status", "Audit_User",     "Audit_Count",
                           "Status",    "Next_Item",   "Edit",       "Order_ID",      "Media_Type",     "Contract_Type",
                           "Client_Name", "Product_Name", "Market_ID", "Start_Date",  "End_Date",       "AE",
                           "Order_Status", "User_Name", "Cost_Net",  "Cost_Media",    "Contract_Date1", "Contract_Date2",
                           "Create_Date", "Remark",    "Order_Remark", ""};
    for (const QString& k : keys)
        for (bool desc : {false, true})
            EXPECT_EQ(ids(orderListQuery(QStringLiteral("me"), all, {}, orderSortExpression(k), desc)).size(), 2) << k.toStdString();
    // Edit has no sort expression, so a header click on it keeps the current order.
    EXPECT_TRUE(orderSortExpression(QStringLiteral("Edit")).isEmpty());
    // B's client 1 is 甲客户. 甲 has the higher code, so descending order puts B first.
    EXPECT_EQ(ids(orderListQuery(QStringLiteral("me"), all, {}, orderSortExpression(QStringLiteral("Client_Name")), true)),
              (QStringList{"B", "A"}));  // 甲 after 乙 in code order
    // Ascending on Product_Name puts A first, the reverse of the client sort above, so the two
    // keys sort by different columns.
    EXPECT_EQ(ids(orderListQuery(QStringLiteral("me"), all, {}, orderSortExpression(QStringLiteral("Product_Name")), false)),
              (QStringList{"A", "B"}));
}

// The excluded IDs are bound as parameters. "it's" holds a quote and is still matched and left
// out.
TEST_P(OrderListQueryTest, NotListedLeavesOutExactlyTheListedIdsBound)
{
    for (const char* id : {"A1", "A2", "it's", "A4"})
        addOrder({.id = QString::fromUtf8(id)});
    // The trailing space keeps appended text apart from "1=1", and "1=1" gives the appended
    // condition a Where clause to extend.
    const SqlFragment all(QStringLiteral("Select Order_ID From ad_Order Where 1=1 "));
    // An empty list adds nothing at all, so every order stays listed.
    EXPECT_TRUE(notListed(QStringLiteral("Order_ID"), {}).isEmpty());
    EXPECT_EQ(ids(all + notListed(QStringLiteral("Order_ID"), {}) + "Order By Order_ID"),
              (QStringList{"A1", "A2", "A4", "it's"}));
    EXPECT_EQ(ids(all + notListed(QStringLiteral("Order_ID"), {QStringLiteral("A2"), QStringLiteral("it's")}) +
                  "Order By Order_ID"),
              (QStringList{"A1", "A4"}));
}

} // namespace

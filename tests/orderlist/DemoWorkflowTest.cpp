// Users of three groups of the demo database take one order through every
// step of the seeded workflow, each finding it in their pending view and
// receiving the message.
#include "OrderFixture.h"
#include "orderlist/data/OrderListQuery.h"

using namespace k7;
using namespace k7::orderlist;

namespace {

class DemoWorkflow : public test::OrderFixture {
protected:
    bool withDemo() const override { return true; }
    void SetUp() override
    {
        OrderFixture::SetUp();
        Recordset rs;
        ASSERT_TRUE(db().select(QStringLiteral("Select Order_ID From ad_Order"), {}, rs));
        for (int i = 0; i < rs.size(); ++i)
            demoOrders << rs.text(i, 0);
    }
    QStringList demoOrders;

    // The pending view of the user, less the orders the demo data brings.
    QStringList pendingView(const QString& userId)
    {
        const SqlFragment q = orderListQuery(userId, orderListCondition({}),
                                             orderViewCondition(OrderView::Pending, userId, QStringLiteral("20261214"), 0, 0),
                                             QString(), false);
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            if (!demoOrders.contains(rs.text(i, QStringLiteral("Order_ID"))))
                out << rs.text(i, QStringLiteral("Order_ID"));
        return out;
    }
    int messagesTo(const QString& userId)
    {
        return scalar("Select Count(*) From ass_Message Where User_To=? And Keyword='BK261214001'", {userId}).toInt();
    }
};
K7_DB_TEST_SUITE(DemoWorkflow);

TEST_P(DemoWorkflow, ThreeGroupsTakeAnOrderThroughEveryStep)
{
    const QString id = QStringLiteral("BK261214001");
    // As the order editor's first save leaves it: step 0, its author pending, an empty flow log.
    addOrder({.id = id, .status = 0, .next = 1, .client = 1, .market = QStringLiteral("BJ"), .ae = QStringLiteral("zhangwei"),
              .costNet = QStringLiteral("5000.00")});
    addHandler(id, 0, QStringLiteral("zhangwei"));
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID) Values (9001,?,1,1)", {id});
    exec("Insert Into ad_Order_Payment (ID,Order_ID,Cost) Values (9001,?,5000.00)", {id});
    test::PurchaseHooksGuard restore;
    core::purchaseHooks().generate = [](Database& d, const UserContext&,
                                        const QString& order) -> Result<core::PurchaseGeneration> {
        // What generation leaves for the payment step: one purchase order and its plan.
        DbError e;
        if (!d.exec(QStringLiteral("Insert Into ad_Purchase (Purchase_ID,Order_ID,Vendor_ID,Cost_Net) Values "
                                   "('ME261214001',?,1,3000.00)"),
                    {order}, &e) ||
            !d.exec(QStringLiteral("Insert Into ad_Purchase_Payment (ID,Purchase_ID,Cost) Values (9001,'ME261214001',3000.00)"),
                    {}, &e))
            return StoreError::database(e);
        return core::PurchaseGeneration{{QStringLiteral("ME261214001")}, {}};
    };
    auto flow = loadFlowSteps(db());
    ASSERT_TRUE(flow.ok());

    struct Move {
        const char* who;
        const char* name;
        const char* to;  // the next handler
        const char* toName;
    };
    // SALES enters, MEDIA books and audits the slots, SALES locks, FINANCE checks the payments and completes.
    const Move moves[] = {{"zhangwei", "张伟", "wangfang", "王芳"},
                          {"wangfang", "王芳", "wangfang", "王芳"},
                          {"wangfang", "王芳", "lina", "李娜"},
                          {"lina", "李娜", "liuyang", "刘洋"}};
    for (const Move& m : moves) {
        const QString who = QString::fromLatin1(m.who);
        ASSERT_EQ(pendingView(who), QStringList{id}) << m.who;
        const ListedOrder o = listed(id, who, QString::fromUtf8(m.name));
        ASSERT_EQ(forwardKind(o, *flow, who), ForwardKind::Submit) << m.who;
        auto setup = store(who, QString::fromUtf8(m.name)).loadSubmission(id, FlowAction::Approve);
        ASSERT_TRUE(setup.ok() && setup->canAct) << m.who;
        Submission s;
        s.orderId = id;
        s.current = setup->current;
        s.target = setup->target;
        s.handlers = {handler(QString::fromLatin1(m.to), QString::fromUtf8(m.toName))};
        s.message = true;
        auto r = store(who, QString::fromUtf8(m.name)).submit(s);
        ASSERT_TRUE(r.ok()) << m.who << ": " << r.error().text.toStdString();
        EXPECT_GE(messagesTo(QString::fromLatin1(m.to)), 1) << m.to;
        if (QString::fromLatin1(m.to) != who) {
            EXPECT_TRUE(pendingView(who).isEmpty()) << m.who;
        }
    }
    // Finance stands at the step before the last: Forward completes the order.
    ASSERT_EQ(pendingView(QStringLiteral("liuyang")), QStringList{id});
    const ListedOrder last = listed(id, QStringLiteral("liuyang"), QStringLiteral("刘洋"));
    ASSERT_EQ(forwardKind(last, *flow, QStringLiteral("liuyang")), ForwardKind::Complete);
    ASSERT_TRUE(store(QStringLiteral("liuyang"), QStringLiteral("刘洋")).complete(last).ok());

    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID=?", {id}).toInt(), flow->last());
    EXPECT_EQ(scalar("Select Lock_Status From ad_Order Where Order_ID=?", {id}).toInt(), 1);
    EXPECT_EQ(scalar("Select Audit_Flag From ad_Order_Payment Where ID=9001").toInt(), 1);
    EXPECT_EQ(scalar("Select Audit_Flag From ad_Purchase_Payment Where ID=9001").toInt(), 1);
    EXPECT_EQ(scalar("Select Audit_Item From ad_Order_Audit Where Order_ID=?", {id}).toString(),
              QStringLiteral(",张伟,王芳,王芳,李娜,刘洋"));
    for (const char* u : {"zhangwei", "wangfang", "lina", "liuyang"})
        EXPECT_TRUE(pendingView(QString::fromLatin1(u)).isEmpty()) << u;
}

} // namespace

// The workflow of the order list on the data side: pass, complete, submit and
// reject, their checks and guards, and the list's commands on orders.
#include "OrderFixture.h"

#include <QDate>

using namespace k7;
using namespace k7::orderlist;

namespace {

// Adds four users: a1 and b1 with distinct departments and mail addresses, a2 and a3 with neither.
class OrderFlow : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        addUser(QStringLiteral("a1"), QStringLiteral("甲一"), QStringLiteral("ADMIN"), QStringLiteral("D1"),
                QStringLiteral("a1@k7.test"));
        addUser(QStringLiteral("a2"), QStringLiteral("甲二"));
        addUser(QStringLiteral("a3"), QStringLiteral("甲三"));
        addUser(QStringLiteral("b1"), QStringLiteral("乙一"), QStringLiteral("ADMIN"), QStringLiteral("D2"),
                QStringLiteral("b1@k7.test"));
    }
    Submission approve(const QString& order, int current, int target, std::vector<Handler> handlers)
    {
        Submission s;
        s.orderId = order;
        s.current = current;
        s.target = target;
        s.handlers = std::move(handlers);
        // The apostrophe checks that the opinion reaches the log unchanged.
        s.opinion = QStringLiteral("同意'办理");
        return s;
    }
    // Empty when the order has no audit row, or when its log is still blank.
    QString log(const QString& order) { return scalar("Select Audit_Result From ad_Order_Audit Where Order_ID=?", {order}).toString(); }
};
K7_DB_TEST_SUITE(OrderFlow);

TEST_P(OrderFlow, SerialStepTwoHandlersPassThenTheLastSubmits)
{
    // Step 2 is serial: each handler passes in turn, and only the last one moves the order on.
    addOrder({.id = QStringLiteral("BK1"), .status = 2, .next = 3});
    for (const char* u : {"a1", "a2", "a3"})
        addHandler(QStringLiteral("BK1"), 2, QString::fromLatin1(u));
    auto flow = loadFlowSteps(db());
    ASSERT_TRUE(flow.ok());

    // The first two see "通过" and pass on their own: one log line each, the step stays.
    for (const auto& [id, name] : {std::pair{"a1", "甲一"}, std::pair{"a2", "甲二"}}) {
        const ListedOrder o = listed(QStringLiteral("BK1"), QString::fromLatin1(id), QString::fromUtf8(name));
        EXPECT_EQ(flowButtons(o, *flow, QString::fromLatin1(id)).forwardCaption, QStringLiteral("通过"));
        ASSERT_EQ(forwardKind(o, *flow, QString::fromLatin1(id)), ForwardKind::Pass);
        // pass() takes the ListedOrder as it was read, which the stale-row test depends on.
        ASSERT_TRUE(store(QString::fromLatin1(id), QString::fromUtf8(name)).pass(o).ok());
    }
    EXPECT_EQ(pending(QStringLiteral("BK1"), 2), QStringList{QStringLiteral("a3")});
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID='BK1'").toInt(), 2);
    EXPECT_EQ(log(QStringLiteral("BK1")).count(QStringLiteral(" 通过审核.")), 2);
    // Each pass appends a comma and the user's name to an Audit_Item that starts empty.
    EXPECT_TRUE(scalar("Select Audit_Item From ad_Order_Audit Where Order_ID='BK1'").toString().endsWith(
        QStringLiteral(",甲一,甲二")));

    // The last sees the next step's title and submits through the dialog.
    const ListedOrder last = listed(QStringLiteral("BK1"), QStringLiteral("a3"), QStringLiteral("甲三"));
    // For the last pending handler the caption is the next step's title, not the pass caption.
    EXPECT_EQ(flowButtons(last, *flow, QStringLiteral("a3")).forwardCaption, QStringLiteral("锁定"));
    ASSERT_EQ(forwardKind(last, *flow, QStringLiteral("a3")), ForwardKind::Submit);
    auto r = store(QStringLiteral("a3"), QStringLiteral("甲三"))
                 .submit(approve(QStringLiteral("BK1"), 2, 3,
                                 {handler(QStringLiteral("b1"), QStringLiteral("乙一")),
                                  handler(QStringLiteral("a1"), QStringLiteral("甲一"))}));
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID='BK1'").toInt(), 3);
    EXPECT_EQ(scalar("Select Next_Item From ad_Order Where Order_ID='BK1'").toInt(), 4);
    // Entering step 3 sets the lock flag, and a rejection back before it clears it (see the reject
    // test).
    EXPECT_EQ(scalar("Select Lock_Status From ad_Order Where Order_ID='BK1'").toInt(), 1);  // the lock step
    // Names are joined with commas in the order the submission lists its handlers.
    EXPECT_EQ(scalar("Select User_Name From ad_Order Where Order_ID='BK1'").toString(), QStringLiteral("乙一,甲一"));
    // Handler rows for the new step keep the submission's order b1, a1, not an alphabetical one.
    EXPECT_EQ(pending(QStringLiteral("BK1"), 3), (QStringList{QStringLiteral("b1"), QStringLiteral("a1")}));
    EXPECT_TRUE(pending(QStringLiteral("BK1"), 2).isEmpty());
    // The opinion keeps its apostrophe; the time is the server's, 19 characters.
    const QStringList lines = log(QStringLiteral("BK1")).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("  甲三 通过审核,处理意见:同意'办理"))) << lines.last().toStdString();
    // "yyyy-MM-dd HH:mm:ss" is exactly 19 characters, so the line's first 19 must parse as a time.
    EXPECT_TRUE(QDateTime::fromString(lines.last().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
}

TEST_P(OrderFlow, StaleListRowsAreRefusedAndWriteNothing)
{
    addOrder({.id = QStringLiteral("BK2"), .status = 2, .next = 3});
    addHandler(QStringLiteral("BK2"), 2, QStringLiteral("a1"));
    addHandler(QStringLiteral("BK2"), 2, QStringLiteral("a2"));
    // Read while two handlers are pending, so this copy carries a count of two.
    ListedOrder seen = listed(QStringLiteral("BK2"), QStringLiteral("a1"), QStringLiteral("甲一"));
    // Another handler was added meanwhile: the count no longer agrees.
    addHandler(QStringLiteral("BK2"), 2, QStringLiteral("a3"));
    auto pass = store(QStringLiteral("a1"), QStringLiteral("甲一")).pass(seen);
    ASSERT_FALSE(pass.ok());
    // pass() and submit() refuse stale data with different wordings, and both are pinned here.
    EXPECT_EQ(pass.error().text, QStringLiteral("数据已被更新,请重新读取!"));
    // A serial step with several pending: a submission is refused as well.
    auto sub = store(QStringLiteral("a1"), QStringLiteral("甲一"))
                   .submit(approve(QStringLiteral("BK2"), 2, 3, {handler(QStringLiteral("b1"), QStringLiteral("乙一"))}));
    ASSERT_FALSE(sub.ok());
    EXPECT_EQ(sub.error().text, QStringLiteral("数据已被更新,请重新查询!"));
    // A step read before another user moved the order.
    exec("Update ad_Order Set Order_Status=3 Where Order_ID='BK2'");
    seen = listed(QStringLiteral("BK2"), QStringLiteral("a1"), QStringLiteral("甲一"));
    auto old = approve(QStringLiteral("BK2"), 2, 3, {handler(QStringLiteral("b1"), QStringLiteral("乙一"))});
    // The submission still claims current step 2 while the order is at 3, so it is refused as
    // Changed.
    EXPECT_EQ(store(QStringLiteral("a1"), QStringLiteral("甲一")).submit(old).error().kind, StoreError::Kind::Changed);
    // None of the three refusals wrote anything: three handlers pending at 2, none at 3, and an
    // empty log.
    EXPECT_EQ(pending(QStringLiteral("BK2"), 2).size(), 3);
    EXPECT_TRUE(pending(QStringLiteral("BK2"), 3).isEmpty());
    EXPECT_TRUE(log(QStringLiteral("BK2")).isEmpty());
}

TEST_P(OrderFlow, RejectOffersEarlierStepsAndMayReturnToTheRejectingStep)
{
    addOrder({.id = QStringLiteral("BK3"), .status = 3, .next = 4});
    // a2 has already acted at step 1 (done=1), so a2 is not pending there before the rejection.
    addHandler(QStringLiteral("BK3"), 1, QStringLiteral("a2"), 1);
    addHandler(QStringLiteral("BK3"), 3, QStringLiteral("a1"));
    addHandler(QStringLiteral("BK3"), 3, QStringLiteral("a3"));
    auto setup = store(QStringLiteral("a1"), QStringLiteral("甲一")).loadSubmission(QStringLiteral("BK3"), FlowAction::Reject);
    ASSERT_TRUE(setup.ok());
    ASSERT_TRUE(setup->canAct);
    // From step 3 the earlier steps are 0, 1 and 2. The last, step 2, is also the default target.
    ASSERT_EQ(setup->backSteps.size(), 3u);
    EXPECT_EQ(setup->backSteps.back(), (std::pair<int, QString>(2, QStringLiteral("时段审核"))));
    EXPECT_EQ(setup->target, 2);
    // Not this user's turn: nothing to act on.
    EXPECT_FALSE(store(QStringLiteral("b1"), QStringLiteral("乙一")).loadSubmission(QStringLiteral("BK3"), FlowAction::Reject)->canAct);

    Submission s;
    s.orderId = QStringLiteral("BK3");
    s.action = FlowAction::Reject;
    s.current = 3;
    s.target = 1;
    // With returnHere, Next_Item points back at the rejecting step, so after 3 → 1 the order reads
    // status 1, next 3 rather than 2.
    s.returnHere = true;
    s.handlers = {handler(QStringLiteral("a2"), QStringLiteral("甲二"))};
    // A target at or after the current step is no rejection.
    Submission wrong = s;
    wrong.target = 3;
    EXPECT_FALSE(store(QStringLiteral("a1"), QStringLiteral("甲一")).submit(wrong).ok());
    ASSERT_TRUE(store(QStringLiteral("a1"), QStringLiteral("甲一")).submit(s).ok());
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID='BK3'").toInt(), 1);
    EXPECT_EQ(scalar("Select Next_Item From ad_Order Where Order_ID='BK3'").toInt(), 3);
    EXPECT_EQ(scalar("Select Lock_Status From ad_Order Where Order_ID='BK3'").toInt(), 0);
    // a2 is pending again at step 1 even though a2's earlier row there is marked done.
    EXPECT_EQ(pending(QStringLiteral("BK3"), 1), QStringList{QStringLiteral("a2")});
    // The other handler of the rejecting step keeps the pending row.
    EXPECT_EQ(pending(QStringLiteral("BK3"), 3), QStringList{QStringLiteral("a3")});
    // This submission was built without approve(), so its opinion is empty and the log line ends
    // right after the colon.
    EXPECT_TRUE(log(QStringLiteral("BK3")).endsWith(QStringLiteral("甲一 驳回处理,处理意见:")));
}

TEST_P(OrderFlow, BookingStepChecksVendorsAndGeneratesPurchaseOrdersOnce)
{
    std::vector<QString> generated;
    test::PurchaseHooksGuard restore;
    // Replaces generation for this test only; the guard above restores it. Each call records the
    // order and reports one created purchase number.
    core::purchaseHooks().generate = [&](Database&, const UserContext&,
                                         const QString& order) -> Result<core::PurchaseGeneration> {
        generated.push_back(order);
        return core::PurchaseGeneration{{QStringLiteral("ME261214001")}, {}};
    };
    addOrder({.id = QStringLiteral("BK4"), .status = 0, .next = 1});
    addHandler(QStringLiteral("BK4"), 0, QStringLiteral("a1"));
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID) Values (1,'BK4',1,0),(2,'BK4',0,0)");
    auto s = approve(QStringLiteral("BK4"), 0, 1, {handler(QStringLiteral("a2"), QStringLiteral("甲二"))});
    auto refused = store(QStringLiteral("a1"), QStringLiteral("甲一")).submit(s);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, QStringLiteral("广告订单中供应商未设置!"));
    EXPECT_EQ(pending(QStringLiteral("BK4"), 0), QStringList{QStringLiteral("a1")});
    EXPECT_TRUE(generated.empty());

    // The copied line (Kind 0) needs no vendor of its own.
    exec("Update ad_Order_Detail Set Vendor_ID=7 Where Item=1");
    auto done = store(QStringLiteral("a1"), QStringLiteral("甲一")).submit(s);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(generated, std::vector<QString>{QStringLiteral("BK4")});
    // The list learns what was made.
    ASSERT_TRUE(done->purchases.has_value() && done->purchases->ok());
    EXPECT_EQ((*done->purchases)->created, QStringList{QStringLiteral("ME261214001")});

    // On to the next step: no second generation.
    auto next = approve(QStringLiteral("BK4"), 1, 2, {handler(QStringLiteral("a3"), QStringLiteral("甲三"))});
    // a2 was made the step-1 handler by the first submission; moving on from step 1 must not
    // generate again.
    auto later = store(QStringLiteral("a2"), QStringLiteral("甲二")).submit(next);
    ASSERT_TRUE(later.ok());
    EXPECT_EQ(generated.size(), 1u);
    // An empty optional means generation was not attempted, as opposed to attempted and failed.
    EXPECT_FALSE(later->purchases.has_value());
}

TEST_P(OrderFlow, AFailedGenerationAtTheBookingStepComesBackWithTheSubmissionStanding)
{
    test::PurchaseHooksGuard restore;
    core::purchaseHooks().generate = [](Database&, const UserContext&, const QString&) -> Result<core::PurchaseGeneration> {
        DbError e;
        e.text = QStringLiteral("重复的键值");
        // A database error from the hook, used to see how the submission reports it.
        return StoreError::database(e);
    };
    addOrder({.id = QStringLiteral("BK9"), .status = 0, .next = 1});
    addHandler(QStringLiteral("BK9"), 0, QStringLiteral("a1"));
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID) Values (1,'BK9',1,7)");
    auto r = store(QStringLiteral("a1"), QStringLiteral("甲一"))
                 .submit(approve(QStringLiteral("BK9"), 0, 1, {handler(QStringLiteral("a2"), QStringLiteral("甲二"))}));
    // The submission itself succeeds. The generation error comes back inside purchases, and the
    // order still moves to status 1.
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    ASSERT_TRUE(r->purchases.has_value());
    ASSERT_FALSE(r->purchases->ok());
    EXPECT_EQ(r->purchases->error().text, QStringLiteral("重复的键值"));
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID='BK9'").toInt(), 1);
}

TEST_P(OrderFlow, PaymentStepRefusesAnyMismatchAndAuditsBothPlans)
{
    addOrder({.id = QStringLiteral("BK5"), .status = 3, .next = 4, .lock = 1, .costNet = QStringLiteral("1000.00")});
    addHandler(QStringLiteral("BK5"), 3, QStringLiteral("a1"));
    // 600.00 + 399.99 = 999.99, not the order's 1000.00, so the first check fails.
    exec("Insert Into ad_Order_Payment (ID,Order_ID,Cost) Values (1,'BK5',600.00),(2,'BK5',399.99)");
    exec("Insert Into ad_Purchase (Purchase_ID,Order_ID,Vendor_ID,Cost_Net) Values ('ME1','BK5',7,300.10)");
    // 100.05 + 200.05 = 300.10, which matches ME1's net cost for now.
    exec("Insert Into ad_Purchase_Payment (ID,Purchase_ID,Cost) Values (1,'ME1',100.05),(2,'ME1',200.05)");
    auto s = approve(QStringLiteral("BK5"), 3, 4, {handler(QStringLiteral("a2"), QStringLiteral("甲二"))});
    auto a1 = store(QStringLiteral("a1"), QStringLiteral("甲一"));

    auto r = a1.submit(s);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, QStringLiteral("订单合同金额与应收款明细金额不符!"));
    exec("Update ad_Order_Payment Set Cost=400.00 Where ID=2");
    // Receivables now total 1000.00; payables become 100.05 + 200.04 = 300.09 against 300.10, so
    // the payables check fails.
    exec("Update ad_Purchase_Payment Set Cost=200.04 Where ID=2");
    r = a1.submit(s);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, QStringLiteral("媒介订单合同金额与应付款明细金额不符!"));
    // Both refusals leave the order at step 3.
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID='BK5'").toInt(), 3);

    exec("Update ad_Purchase_Payment Set Cost=200.05 Where ID=2");
    ASSERT_TRUE(a1.submit(s).ok());
    EXPECT_EQ(scalar("Select Count(*) From ad_Order_Payment Where Audit_Flag=1").toInt(), 2);
    // On success every payment row of both plans is audited: two receivable and two payable.
    EXPECT_EQ(scalar("Select Count(*) From ad_Purchase_Payment Where Audit_Flag=1").toInt(), 2);
}

TEST_P(OrderFlow, DaypartStepAuditsFreeSlotsAndSlotsWithRoomOnEverySpotDate)
{
    // Slot 1 needs no audit, slot 2 is audited automatically, and slot 3 needs audit but is not
    // automatic.
    exec("Insert Into s_Daypart (Daypart_ID,Audit_Flag,Auto_Flag) Values (1,0,0),(2,1,1),(3,1,0)");
    // Slot 2 has 60 s of room on the 5th and 30 s on the 6th.
    exec("Insert Into s_Daypart_Length (Daypart_ID,\"date\",Length,Length_Append) Values "
         "(2,'20270105',60,0),(2,'20270106',30,0)");
    addOrder({.id = QStringLiteral("BK6"), .status = 2, .next = 3});
    addHandler(QStringLiteral("BK6"), 2, QStringLiteral("a1"));
    // Line 11: a slot without audit; line 12: 30 s on two dates, 30 s of room on the second;
    // line 13: a second 30 s on the second date, which no longer fits once line 12 is audited.
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID,Daypart_ID,Length) Values "
         "(11,'BK6',1,7,1,30),(12,'BK6',1,7,2,30),(13,'BK6',1,7,2,30)");
    exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (11,'20270105',1,1),(12,'20270105',1,1),"
         "(12,'20270106',1,1),(13,'20270106',1,1)");
    auto r = store(QStringLiteral("a1"), QStringLiteral("甲一"))
                 .submit(approve(QStringLiteral("BK6"), 2, 3, {handler(QStringLiteral("a2"), QStringLiteral("甲二"))}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, QStringLiteral("广告订单中时段/版面未审核!"));
    // The refusal rolls the automatic audits back with the rest.
    EXPECT_EQ(scalar("Select Count(*) From ad_Order_Detail Where Daypart_Flag=1").toInt(), 0);

    OrderFlowStore a1 = store(QStringLiteral("a1"), QStringLiteral("甲一"));
    DbError e;
    {
        // checkDayparts runs inside an explicit transaction so its flags can be read before the
        // scope ends.
        Transaction t(db(), &e);
        EXPECT_FALSE(a1.checkDayparts(QStringLiteral("BK6")).ok());
        Recordset rs;
        ASSERT_TRUE(db().select(QStringLiteral("Select Item From ad_Order_Detail Where Daypart_Flag=1 Order By Item"), {}, rs));
        ASSERT_EQ(rs.size(), 2);
        EXPECT_EQ(rs.value(0, 0).toInt(), 11);
        EXPECT_EQ(rs.value(1, 0).toInt(), 12);
    }
    // Room on the second date lets line 13 in as well.
    exec("Update s_Daypart_Length Set Length=60 Where \"date\"='20270106'");
    ASSERT_TRUE(a1.submit(approve(QStringLiteral("BK6"), 2, 3, {handler(QStringLiteral("a2"), QStringLiteral("甲二"))})).ok());
    EXPECT_EQ(scalar("Select Count(*) From ad_Order_Detail Where Daypart_Flag=1").toInt(), 3);
}

TEST_P(OrderFlow, SpotsOfALineOnOneDateCountTogetherWithWhatIsApproved)
{
    // 30 s a day on slot 2; the order's line is 15 s long and stores one row per spot.
    exec("Insert Into s_Daypart (Daypart_ID,Audit_Flag,Auto_Flag) Values (2,1,1)");
    exec("Insert Into s_Daypart_Length (Daypart_ID,\"date\",Length,Length_Append) Values "
         "(2,'20270105',30,0),(2,'20270106',30,0)");
    addOrder({.id = QStringLiteral("BK7"), .status = 2, .next = 3});
    addOrder({.id = QStringLiteral("OT1")});
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID,Daypart_ID,Length,Daypart_Flag) Values "
         "(21,'BK7',1,7,2,15,0),(31,'OT1',1,7,2,15,1)");
    struct Case {
        const char* what;
        int spotsOn5th;     // rows of one spot each, on the 5th
        int bookedOn5th;    // spots of the other order's approved line there
        int spotsOn6th;
        bool approved;
    };
    // Each spot is 15 s against 30 s a day, so two spots fit and three (45 s) do not. One approved
    // spot leaves room for exactly one more. One overbooked date refuses the whole line. The last
    // case stores a count of 3 in one row, so spot counts add up rather than rows.
    const Case cases[] = {
        {"two spots fill the day", 2, 0, 0, true},
        {"three spots on one day overbook it", 3, 0, 0, false},
        {"one spot beside one already approved", 1, 1, 0, true},
        {"two spots beside one already approved", 2, 1, 0, false},
        {"a full day beside a day that overbooks", 2, 0, 3, false},
        {"one count of 3 in one row", -3, 0, 0, false},
    };
    OrderFlowStore a1 = store(QStringLiteral("a1"), QStringLiteral("甲一"));
    for (const Case& c : cases) {
        // Spots are cleared for every case, so the cases do not share spot rows.
        exec("Delete From ad_Order_Spot");
        if (c.spotsOn5th < 0)
            exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (21,'20270105',1,?)", {-c.spotsOn5th});
        for (int k = 1; k <= c.spotsOn5th; ++k)
            exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (21,'20270105',?,1)", {k});
        for (int k = 1; k <= c.spotsOn6th; ++k)
            exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (21,'20270106',?,1)", {k});
        for (int k = 1; k <= c.bookedOn5th; ++k)
            exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (31,'20270105',?,1)", {k});
        DbError e;
        // Opened inside the loop body, so each case's check runs in its own transaction.
        Transaction t(db(), &e);
        ASSERT_TRUE(t.started()) << e.text.toStdString();
        const Status checked = a1.checkDayparts(QStringLiteral("BK7"));
        EXPECT_EQ(checked.ok(), c.approved) << c.what;
        // The message is checked only when the case should fail and the check did fail.
        if (!c.approved && !checked.ok()) {
            EXPECT_EQ(checked.error().text, QStringLiteral("广告订单中时段/版面未审核!")) << c.what;
        }
        EXPECT_EQ(scalar("Select Daypart_Flag From ad_Order_Detail Where Item=21").toInt(), c.approved ? 1 : 0) << c.what;
    }
}

TEST_P(OrderFlow, CompletionAtTheStepBeforeTheLast)
{
    addOrder({.id = QStringLiteral("BK7"), .status = 4, .next = 5});
    addHandler(QStringLiteral("BK7"), 4, QStringLiteral("a1"));
    addHandler(QStringLiteral("BK7"), 4, QStringLiteral("a2"));
    auto flow = loadFlowSteps(db());
    // Step 4 needs one handler only: Forward completes.
    const ListedOrder o = listed(QStringLiteral("BK7"), QStringLiteral("a1"), QStringLiteral("甲一"));
    // Step 4 needs one handler only, so Forward completes the order even with a2 still pending.
    ASSERT_EQ(forwardKind(o, *flow, QStringLiteral("a1")), ForwardKind::Complete);
    ASSERT_TRUE(store(QStringLiteral("a1"), QStringLiteral("甲一")).complete(o).ok());
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID='BK7'").toInt(), 5);
    // Completion leaves Next_Item at 4 and status at 5, the same shape as BK11 in the lock test.
    EXPECT_EQ(scalar("Select Next_Item From ad_Order Where Order_ID='BK7'").toInt(), 4);
    EXPECT_TRUE(log(QStringLiteral("BK7")).endsWith(QStringLiteral("甲一 将订单标志为执行完成.")));
    // The other handler's list row is stale now.
    const ListedOrder stale = o;
    // A copy claiming status 4 with two handlers no longer matches the completed order.
    EXPECT_EQ(store(QStringLiteral("a2"), QStringLiteral("甲二")).complete({.orderId = stale.orderId, .status = 4, .auditUser = QStringLiteral("A2"), .auditCount = 2}).error().text,
              QStringLiteral("数据已被更新,请重新读取!"));
    const ListedOrder done = listed(QStringLiteral("BK7"), QStringLiteral("a2"), QStringLiteral("甲二"));
    const FlowButtons b = flowButtons(done, *flow, QStringLiteral("a2"));
    // A completed order offers neither forward nor back.
    EXPECT_FALSE(b.forward);
    EXPECT_FALSE(b.back);
}

TEST_P(OrderFlow, MessagesGoToTheHandlersThatExistWhenTicked)
{
    addOrder({.id = QStringLiteral("BK8"), .status = 0, .next = 1});
    addHandler(QStringLiteral("BK8"), 0, QStringLiteral("a1"));
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID) Values (1,'BK8',1,7)");
    // Three handlers, and only b1 and a1 have mail.
    auto s = approve(QStringLiteral("BK8"), 0, 1,
                     {handler(QStringLiteral("b1"), QStringLiteral("乙一"), QStringLiteral("b1@k7.test")),
                      handler(QStringLiteral("a2"), QStringLiteral("甲二")),
                      handler(QStringLiteral("a1"), QStringLiteral("甲一"), QStringLiteral("a1@k7.test"))});
    s.message = true;
    s.mail = true;
    auto r = store(QStringLiteral("a1"), QStringLiteral("甲一")).submit(s);
    ASSERT_TRUE(r.ok());
    // Only handlers with mail are addressed, comma-separated in submission order.
    EXPECT_EQ(r->mailTo, QStringLiteral("b1@k7.test,a1@k7.test"));
    EXPECT_TRUE(r->mailBody.startsWith(QStringLiteral("您好:\r\n\r\n甲一 将订单提交您处理,具体意见是:同意'办理\r\n\r\n"
                                                      "订单编号:BK8\r\n客户名称:甲客户\r\n\r\n请及时登录系统处理,谢谢!\r\n")));
    Recordset rs;
    ASSERT_TRUE(db().select(QStringLiteral("Select User_To,Program_ID,Keyword,Content,Show_Flag,Read_Flag,User_From "
                                           "From ass_Message Order By ID"),
                            {}, rs));
    // One message per handler, including a2 who has no mail.
    ASSERT_EQ(rs.size(), 3);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("b1"));
    EXPECT_EQ(rs.text(2, 0), QStringLiteral("a1"));
    EXPECT_EQ(rs.text(0, 1), QStringLiteral("Order"));
    EXPECT_EQ(rs.text(0, 2), QStringLiteral("BK8"));
    EXPECT_EQ(rs.text(0, 3), QStringLiteral("销售订单处理 订单号:BK8,提交人员:甲一."));
    // Messages are stored shown, unread and with an empty sender.
    EXPECT_EQ(rs.value(0, 4).toInt(), 1);
    EXPECT_EQ(rs.value(0, 5).toInt(), 0);
    EXPECT_EQ(rs.text(0, 6), QString());

    // Unticked: neither messages nor mail (a rejection, as any other submission).
    auto back = approve(QStringLiteral("BK8"), 1, 0, {handler(QStringLiteral("a3"), QStringLiteral("甲三"), QStringLiteral("a3@k7.test"))});
    back.action = FlowAction::Reject;
    auto r2 = store(QStringLiteral("b1"), QStringLiteral("乙一")).submit(back);
    ASSERT_TRUE(r2.ok());
    EXPECT_TRUE(r2->mailTo.isEmpty());
    // Still the three messages from the first submission.
    EXPECT_EQ(scalar("Select Count(*) From ass_Message").toInt(), 3);
}

TEST_P(OrderFlow, LockUnlockAndDeleteFollowTheStoredOrder)
{
    addOrder({.id = QStringLiteral("BK9")});
    addOrder({.id = QStringLiteral("BK10"), .status = 1, .next = 2});
    // Status 5 with next 4 is a completed order, as in the completion test.
    addOrder({.id = QStringLiteral("BK11"), .status = 5, .next = 4});
    OrderFlowStore a1 = store(QStringLiteral("a1"), QStringLiteral("甲一"));
    ListedOrder o = listed(QStringLiteral("BK9"), QStringLiteral("a1"), QStringLiteral("甲一"));
    // Locking goes through setLock with a ListedOrder copy, so a stale copy can be refused.
    ASSERT_TRUE(a1.setLock(o, true).ok());
    // The list's copy is stale now: a second lock from it is refused.
    EXPECT_EQ(a1.setLock(o, true).error().kind, StoreError::Kind::Changed);
    // Locked: not deleted.
    EXPECT_EQ(a1.deleteOrder(QStringLiteral("BK9"), QStringLiteral("甲客户")).error().text, QStringLiteral("订单已锁定,不能删除!"));
    // Read again so the copy agrees with the stored lock before unlocking.
    o = listed(QStringLiteral("BK9"), QStringLiteral("a1"), QStringLiteral("甲一"));
    ASSERT_TRUE(a1.setLock(o, false).ok());
    // At the last step the lock stays as it is.
    EXPECT_FALSE(a1.setLock(listed(QStringLiteral("BK11"), QStringLiteral("a1"), QStringLiteral("甲一")), true).ok());
    // Only an order still at step 0 can be deleted; BK10 is at step 1.
    EXPECT_EQ(a1.deleteOrder(QStringLiteral("BK10"), QStringLiteral("甲客户")).error().text, QStringLiteral("订单已审核,不能删除!"));

    // A line, a spot and a handler row, to see that deleting BK9 removes them too.
    exec("Insert Into ad_Order_Detail (Item,Order_ID) Values (21,'BK9')");
    exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (21,'20270101',1,2)");
    addHandler(QStringLiteral("BK9"), 0, QStringLiteral("a1"));
    ASSERT_TRUE(a1.deleteOrder(QStringLiteral("BK9"), QStringLiteral("甲客户")).ok());
    for (const char* t : {"ad_Order", "ad_Order_Detail", "ad_Order_User", "ad_Order_Audit"})
        EXPECT_EQ(scalar((std::string("Select Count(*) From ") + t + " Where Order_ID='BK9'").c_str()).toInt(), 0) << t;
    // Spots are keyed by line item, not order id, so they are counted through item 21.
    EXPECT_EQ(scalar("Select Count(*) From ad_Order_Spot Where Item=21").toInt(), 0);
    Recordset rs;
    ASSERT_TRUE(db().select(QStringLiteral("Select Action_Name,Description From Log Where Program_ID='Order'"), {}, rs));
    QStringList rows;
    for (int i = 0; i < rs.size(); ++i)
        rows << rs.text(i, 0) + QLatin1Char('|') + rs.text(i, 1);
    // Sorted, so the check does not depend on the order the log rows were written.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("删除|广告订单 [BK9] 客户[甲客户]"), QStringLiteral("解锁|广告订单 [BK9] 客户[甲客户]"),
                                 QStringLiteral("锁定|广告订单 [BK9] 客户[甲客户]")}));
}

TEST_P(OrderFlow, CandidatesFollowTheTargetStepsRules)
{
    exec("Update sys_User Set Dept_ID='D1' Where User_ID In ('a2','a3')");
    // Step 3 lists department D1 and users a2, a3 and b1. A candidate must be in both lists.
    exec("Insert Into sys_Flow_Dept (Item,Dept_ID) Values (3,'D1')");
    exec("Insert Into sys_Flow_User (Item,User_ID) Values (3,'a2'),(3,'a3'),(3,'b1')");
    // a3 is excluded as already chosen, b1 is in D2, and a1 is in D1 but not in the user list,
    // which leaves a2.
    auto q = store(QStringLiteral("a1"), QStringLiteral("甲一")).candidateQuery(3, {QStringLiteral("a3")});
    ASSERT_TRUE(q.ok());
    Recordset rs;
    ASSERT_TRUE(db().select(q->text, q->params, rs));
    ASSERT_EQ(rs.size(), 1);  // in both lists, not yet listed
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("a2"));
    // Step 9 is not in the seeded workflow, so no candidate query can be built.
    EXPECT_EQ(store(QStringLiteral("a1"), QStringLiteral("甲一")).candidateQuery(9, {}).error().text,
              QStringLiteral("系统流程错误,请联系管理员!"));
}

} // namespace

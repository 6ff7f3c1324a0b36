// What the order list tells of the purchase orders it makes: the "媒介订单"
// button and an approval reaching the booking step.
#include "OrderFixture.h"
#include "orderlist/OrderListWindow.h"
#include "platform/grid/Grid.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace k7;
using namespace k7::orderlist;

namespace {

class PurchaseCommand : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // The window reads its user, group, rights and date from this session, so every field is
        // set before any window is built.
        session().strUserID = QStringLiteral("a1");
        session().strUserName = QStringLiteral("甲一");
        session().strGroupID = QStringLiteral("G1");
        session().strRights = QStringLiteral("1111");
        session().strToday = QStringLiteral("20261214");
        session().intDisplayMode = 0;
        addUser(QStringLiteral("a1"), QStringLiteral("甲一"), QStringLiteral("G1"));
        addUser(QStringLiteral("a2"), QStringLiteral("甲二"));
        // Gives group G1 change, read and print rights on MediaOrder; the first test requires the
        // booking button to be enabled for a1.
        exec("Insert Into Security_Group (Group_ID,Program_ID,Change,\"read\",Print,\"lock\") "
             "Values ('G1','MediaOrder',1,1,1,0)");
        addOrder({.id = QStringLiteral("O1")});
        // a1 is O1's handler at step 0, which the second test's approval starts from.
        addHandler(QStringLiteral("O1"), 0, QStringLiteral("a1"));
        exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID) Values (1,'O1',1,5)");
        // The window's dialog hooks are static, so they are saved here and put back in TearDown;
        // otherwise a test's replaced submission dialog would reach later tests.
        saved = OrderListWindow::dialogs();
    }
    void TearDown() override
    {
        OrderListWindow::dialogs() = saved;
        OrderFixture::TearDown();
    }
    // The generation answers with `made`; the orders it was asked for are counted.
    void generationGives(Result<core::PurchaseGeneration> made)
    {
        // Each call appends the order it was asked for to `asked` and returns the same captured
        // `made`. The lambda captures `this`, so it holds only while the fixture lives.
        core::purchaseHooks().generate = [this, made](Database&, const UserContext&, const QString& order) {
            asked << order;
            return made;
        };
    }
    // A database-kind failure that carries only its text; the tests expect that text to be shown
    // verbatim under a critical icon.
    static Result<core::PurchaseGeneration> failure(const QString& text)
    {
        DbError e;
        e.text = text;
        return StoreError::database(e);
    }
    OrderListWindow::Dialogs saved;
    test::PurchaseHooksGuard restore;
    // Order ids in call order; its size is the number of generations run.
    QStringList asked;
};
K7_DB_TEST_SUITE(PurchaseCommand);

TEST_P(PurchaseCommand, TheButtonAsksThenTellsWhatWasMadeOrThatNothingWasOrWhyItFailed)
{
    OrderListWindow w(2);
    ASSERT_EQ(w.grid()->rowCount(), 1);
    // The current cell must be on row 0 so the command and the approval act on O1.
    w.grid()->setCurrentCell(0, w.grid()->columnByKey(QStringLiteral("Order_ID")));
    QPushButton* booking = w.button(QStringLiteral("cmdBooking"));
    ASSERT_TRUE(booking->isEnabled());

    struct Case {
        const char* what;
        Result<core::PurchaseGeneration> made;
        ui::Icon icon;
        QString text;
    };
    // Two numbers are joined with a comma and end with a full stop; an empty generation gets its
    // own sentence; a failure shows its error text as is.
    const Case cases[] = {
        {"two made", core::PurchaseGeneration{{QStringLiteral("ME261214001"), QStringLiteral("ME261214002")}, {}},
         ui::Icon::Information, QStringLiteral("系统自动生成了媒介订单:ME261214001,ME261214002.")},
        {"nothing made", core::PurchaseGeneration{}, ui::Icon::Information, QStringLiteral("无媒介订单生成!")},
        {"failed", failure(QStringLiteral("磁盘已满")), ui::Icon::Critical, QStringLiteral("磁盘已满")},
    };
    // The button is clicked once per case, each time with a single Yes queued, so exactly two
    // messages appear: the confirmation, then the result.
    for (const Case& c : cases) {
        generationGives(c.made);
        seams.messages.clear();
        seams.messages.answers = {ui::Answer::Yes};
        booking->click();
        ASSERT_EQ(seams.messages.shown.size(), 2u) << c.what;
        EXPECT_EQ(seams.messages.shown[0].text, QStringLiteral("您确定要生成媒介采购订单吗?")) << c.what;
        EXPECT_EQ(seams.messages.shown[1].title, QStringLiteral("媒介订单设置")) << c.what;
        EXPECT_EQ(seams.messages.shown[1].icon, c.icon) << c.what;
        EXPECT_EQ(seams.messages.shown[1].text, c.text) << c.what;
    }
    // Three Yes answers make three generations, each for O1.
    EXPECT_EQ(asked, QStringList(3, QStringLiteral("O1")));

    // No: nothing is made and nothing more said.
    seams.messages.clear();
    // No answers the confirmation: only that one message is shown and `asked` stays at 3.
    seams.messages.answers = {ui::Answer::No};
    booking->click();
    EXPECT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(asked.size(), 3);
}

TEST_P(PurchaseCommand, AnApprovalIntoTheBookingStepTellsOnlyAFailure)
{
    // Replaces the submission dialog, so Ctrl+W moves O1 from step 0 to 1 with a2 as next handler
    // and no dialog is shown.
    OrderListWindow::dialogs().submission = [](QWidget*, const QString& orderId, FlowAction) {
        Submission s;
        s.orderId = orderId;
        s.current = 0;
        s.target = 1;
        s.handlers = {OrderFixture::handler(QStringLiteral("a2"), QStringLiteral("甲二"))};
        return std::optional<Submission>(s);
    };
    generationGives(core::PurchaseGeneration{{QStringLiteral("ME261214001")}, {}});
    {
        OrderListWindow w(2);
        w.grid()->setCurrentCell(0, w.grid()->columnByKey(QStringLiteral("Order_ID")));
        QTest::keyClick(w.grid()->view(), Qt::Key_W, Qt::ControlModifier);
        // A generation that succeeds adds nothing after the submission's own message.
        EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("订单处理提交成功!")});
        EXPECT_EQ(asked, QStringList{QStringLiteral("O1")});
    }

    // Back to the first step and once more, with a generation that fails.
    exec("Update ad_Order Set Order_Status=0,Next_Item=1 Where Order_ID='O1'");
    // Together with the status reset above, clearing a1's step-0 audit flag lets the same approval
    // run again.
    exec("Update ad_Order_User Set Audit_Flag=0 Where Order_ID='O1' And Item=0");
    generationGives(failure(QStringLiteral("重复的键值")));
    seams.messages.clear();
    OrderListWindow w(2);
    w.grid()->setCurrentCell(0, w.grid()->columnByKey(QStringLiteral("Order_ID")));
    QTest::keyClick(w.grid()->view(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(seams.messages.shown.size(), 2u);
    EXPECT_EQ(seams.messages.shown[0].text, QStringLiteral("订单处理提交成功!"));
    EXPECT_EQ(seams.messages.shown[1].icon, ui::Icon::Critical);
    EXPECT_EQ(seams.messages.shown[1].title, QStringLiteral("媒介订单设置"));
    EXPECT_EQ(seams.messages.shown[1].text, QStringLiteral("重复的键值"));
    // The failed generation does not undo the submission: O1 stays at status 1.
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID='O1'").toInt(), 1);
}

} // namespace

// The order list window: loading, views, filter, sort, the workflow keys
// with the submission's mail, lock and delete.
#include "OrderFixture.h"
#include "support/StoredValues.h"
#include "SmtpServer.h"
#include "dialogs/FilterDialog.h"
#include "orderlist/OrderAuditDialog.h"
#include "orderlist/OrderContractDialog.h"
#include "orderlist/OrderListWindow.h"
#include "output/OutputDialogs.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QJsonArray>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::orderlist;

namespace {

// What a screen reader does to a radio button or check box: its accessible
// toggle action, which checks it without a click.
void toggleAsScreenReader(QWidget* button)
{
    // The accessible toggle action bypasses the click signal, so the list must follow the button's
    // checked state.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(a && a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

QStringList column(const grid::Grid* g, const QString& key)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->text(r, key);
    return out;
}

// Three orders are pending for a1 at step 0. O1 is on client 2, and O2 and O3 on client 1, with O3
// locked. a2 has a mail address to receive submissions.
class OrderListWindowTest : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        session().strUserID = QStringLiteral("a1");
        session().strUserName = QStringLiteral("甲一");
        session().strRights = QStringLiteral("1111");
        session().strToday = QStringLiteral("20261214");
        session().intDisplayMode = 0;
        addUser(QStringLiteral("a1"), QStringLiteral("甲一"));
        addUser(QStringLiteral("a2"), QStringLiteral("甲二"), QStringLiteral("ADMIN"), QString(), QStringLiteral("a2@k7.test"));
        addOrder({.id = QStringLiteral("O1"), .client = 2});
        addOrder({.id = QStringLiteral("O2"), .client = 1});
        addOrder({.id = QStringLiteral("O3"), .client = 1, .lock = 1});
        for (const char* o : {"O1", "O2", "O3"})
            addHandler(QString::fromLatin1(o), 0, QStringLiteral("a1"));
        // O2's line has vendor 5, which lets its booking step go forward in the Forward test.
        exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID) Values (1,'O2',1,5)");
        // The dialog hooks are a shared set, so each test gets its own copy and TearDown puts the
        // saved one back.
        saved = OrderListWindow::dialogs();
    }
    void TearDown() override
    {
        OrderListWindow::dialogs() = saved;
        OrderFixture::TearDown();
    }
    void select(OrderListWindow& w, const QString& id)
    {
        const int r = column(w.grid(), QStringLiteral("Order_ID")).indexOf(id);
        // A failed assertion only returns from this helper, and the caller goes on with the old
        // current row.
        ASSERT_GE(r, 0) << id.toStdString();
        w.grid()->setCurrentCell(r, w.grid()->columnByKey(QStringLiteral("Order_ID")));
    }
    OrderListWindow::Dialogs saved;
};
K7_DB_TEST_SUITE(OrderListWindowTest);

TEST_P(OrderListWindowTest, DisplayModeOneOpensEmptyUntilF5AndViewsReloadKeepingTheSelection)
{
    session().intDisplayMode = 1;
    // Display mode 1 opens the window without loading, so no rows and a disabled second tab show
    // until F5.
    OrderListWindow w(2);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(w.toolbarState(), QStringLiteral("000010000100"));
    EXPECT_FALSE(w.tabs()->isTabEnabled(1));
    QTest::keyClick(w.grid()->view(), Qt::Key_F5);
    EXPECT_EQ(column(w.grid(), QStringLiteral("Order_ID")), (QStringList{"O1", "O2", "O3"}));
    // Steps by title, marks, and the pending handler in capitals.
    EXPECT_EQ(w.grid()->text(0, QStringLiteral("Order_Status")), QStringLiteral("录入"));
    // The locked O3 carries the lock mark in the Edit column.
    EXPECT_EQ(w.grid()->text(2, QStringLiteral("Edit")), QStringLiteral("锁"));
    // The pending handler a1 shows in capitals as A1.
    EXPECT_EQ(w.grid()->text(0, QStringLiteral("Audit_User")), QStringLiteral("A1"));
    select(w, QStringLiteral("O2"));
    // The view "我的订单" shows none of them; back on "全部" O2 is selected again.
    w.viewOption(3)->click();
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_FALSE(w.tabs()->isTabEnabled(2));
    w.viewOption(2)->click();
    ASSERT_EQ(w.grid()->rowCount(), 3);
    // Row 1 is O2. The reload must find it again by its ID, not by the row's position.
    w.grid()->setCurrentCell(1, 10);
    w.reload();
    EXPECT_EQ(w.selectedOrder().orderId, QStringLiteral("O2"));
}

// A step that cannot be read names no step: the list shows it so, never the
// first step's title.
TEST_P(OrderListWindowTest, AStepThatCannotBeReadShowsAsUnread)
{
    // 3000000000 is above 2147483647, so the column is widened first to hold a step number beyond
    // 32-bit range.
    test::widenColumnTo(db(), QStringLiteral("ad_Order"), QStringLiteral("Order_Status"), QStringLiteral("BIGINT"));
    QStringList marks{QStringLiteral("3000000000")};
    // Only SQLite will store the text "abc" in a numeric column, so only there is the unreadable
    // text case tried.
    if (db().dialect().driver() == DbDriver::Sqlite)
        marks << QStringLiteral("abc");
    for (const QString& mark : marks) {
        SCOPED_TRACE(mark.toStdString());
        ASSERT_TRUE(db().exec(QStringLiteral("Update ad_Order Set Order_Status=? Where Order_ID='O2'"),
                              {mark == QLatin1String("abc") ? QVariant(mark) : QVariant(mark.toLongLong())}));
        // A new window is built for each mark, so each case loads from the database.
        OrderListWindow w(2);
        ASSERT_EQ(w.grid()->rowCount(), 3);
        EXPECT_EQ(w.grid()->text(0, QStringLiteral("Order_Status")), QStringLiteral("录入"));
        EXPECT_EQ(w.grid()->text(1, QStringLiteral("Order_Status")), Money::unreadText());
    }
}

TEST_P(OrderListWindowTest, AScreenReadersToggleOfAViewOptionShowsThatView)
{
    OrderListWindow w(2);
    w.reload();
    ASSERT_EQ(w.grid()->rowCount(), 3);
    toggleAsScreenReader(w.viewOption(3));
    EXPECT_TRUE(w.viewOption(3)->isChecked());
    EXPECT_EQ(w.view(), OrderView::Mine);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    toggleAsScreenReader(w.viewOption(2));
    EXPECT_EQ(w.view(), OrderView::All);
    EXPECT_EQ(w.grid()->rowCount(), 3);
}

TEST_P(OrderListWindowTest, AStepWithoutAColourLeavesItsRowsUnpainted)
{
    // 0 is "no colour" as the workflow editor stores it; another step's colour
    // is red in the low byte.
    exec("Update sys_Flow Set Color=0 Where Item=0");
    // O2 moves to step 1, whose colour is 255, while O1 stays at step 0, whose colour is 0.
    exec("Update sys_Flow Set Color=255 Where Item=1");
    exec("Update ad_Order Set Order_Status=1 Where Order_ID='O2'");
    OrderListWindow w(2);
    ASSERT_EQ(w.grid()->rowCount(), 3);
    const int c = w.grid()->columnByKey(QStringLiteral("Client_Name"));
    auto back = [&](const QString& id) {
        const int r = column(w.grid(), QStringLiteral("Order_ID")).indexOf(id);
        // The Client_Name cell stands for the row's background.
        return w.grid()->model()->data(w.grid()->model()->index(r, c), Qt::BackgroundRole);
    };
    EXPECT_FALSE(back(QStringLiteral("O1")).isValid());
    EXPECT_EQ(back(QStringLiteral("O2")).value<QColor>(), QColor(255, 0, 0));
}

TEST_P(OrderListWindowTest, PriceSwitchesHideTheirOwnAmountColumnsAndNothingElse)
{
    struct Case {
        bool client, media;
    };
    // All four combinations are run, so each switch is checked alone and with the other.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "client " << c.client << " media " << c.media);
        session().blnCostShowClient = c.client;
        session().blnCostShowVendor = c.media;
        OrderListWindow w(2);
        const grid::Grid* g = w.grid();
        auto shown = [g](const char* key) {
            const int col = g->columnByKey(QString::fromLatin1(key));
            // A column that is missing counts as hidden.
            return col >= 0 && !g->isColumnHidden(col);
        };
        EXPECT_EQ(shown("Cost_Net"), c.client);
        EXPECT_EQ(shown("Cost_Media"), c.media);
        for (const char* key : {"User_Name", "Order_Status", "Contract_Date1"})
            EXPECT_TRUE(shown(key)) << key;
        // The vendor switch also governs Cost_Net on the purchase grid, so that grid's amount
        // follows c.media.
        const grid::Grid* p = w.purchaseGrid();
        const int cost = p->columnByKey(QStringLiteral("Cost_Net"));
        ASSERT_GE(cost, 0);
        EXPECT_EQ(!p->isColumnHidden(cost), c.media);
    }
}

TEST_P(OrderListWindowTest, ASecondFilterReplacesTheFirstAndHeaderSortSurvivesReload)
{
    OrderListWindow w(2);
    auto filter = [&](const QString& id) {
        // Ctrl+D runs the filter dialog modally. The zero-delay timer fires inside its event loop,
        // fills the first filter cell and confirms.
        QTimer::singleShot(0, [id] {
            auto* dlg = qobject_cast<dialogs::FilterDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("客户订单查询"));
            dlg->grid()->setText(0, QStringLiteral("Filter1"), id);
            dlg->okButton()->click();
        });
        QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    };
    filter(QStringLiteral("O1"));
    EXPECT_EQ(column(w.grid(), QStringLiteral("Order_ID")), QStringList{QStringLiteral("O1")});
    filter(QStringLiteral("O2"));
    EXPECT_EQ(column(w.grid(), QStringLiteral("Order_ID")), QStringList{QStringLiteral("O2")});
    // An empty ID empties the filter, and all three orders come back.
    filter(QString());
    ASSERT_EQ(w.grid()->rowCount(), 3);

    // 客户名称 descending: 甲 sorts after 乙 by code, so O2 and O3 come first;
    // an order added meanwhile takes its place by client, not by number.
    w.grid()->sortByColumn(w.grid()->columnByKey(QStringLiteral("Client_Name")), Qt::DescendingOrder);
    select(w, QStringLiteral("O1"));
    addOrder({.id = QStringLiteral("O0"), .client = 2});
    w.reload();
    EXPECT_EQ(column(w.grid(), QStringLiteral("Order_ID")), (QStringList{"O2", "O3", "O0", "O1"}));
    // O1 moved from row 2 to row 3 in the reload and is still the selected order.
    EXPECT_EQ(w.selectedOrder().orderId, QStringLiteral("O1"));
}

TEST_P(OrderListWindowTest, ForwardSubmitsThroughTheDialogAndMailsTheHandlers)
{
    test::SmtpServer server;
    ASSERT_TRUE(server.started());
    // The mail goes to the local test server, so what was sent can be read back.
    exec("Update sys_System Set Mail_Address='system@k7.test',Mail_SMTP=?", {server.address()});
    // The hook stands in for the submission dialog. It sends O2 from step 0 to step 1 with a2 as
    // handler and asks for both a message and a mail.
    OrderListWindow::dialogs().submission = [](QWidget*, const QString& orderId, FlowAction action) {
        EXPECT_EQ(action, FlowAction::Approve);
        Submission s;
        s.orderId = orderId;
        s.current = 0;
        s.target = 1;
        s.handlers = {OrderFixture::handler(QStringLiteral("a2"), QStringLiteral("甲二"), QStringLiteral("a2@k7.test"))};
        s.opinion = QStringLiteral("请订位");
        s.message = s.mail = true;
        return std::optional<Submission>(s);
    };
    // View 0 is the pending view, which lists the three orders pending for a1.
    OrderListWindow w(0);
    ASSERT_EQ(column(w.grid(), QStringLiteral("Order_ID")), (QStringList{"O1", "O2", "O3"}));
    select(w, QStringLiteral("O2"));
    // Step 0: only Forward, captioned with the next step.
    EXPECT_EQ(w.toolbarState().mid(7, 2), QStringLiteral("10"));
    // Back is off at step 0, so Ctrl+B shows nothing.
    QTest::keyClick(w.grid()->view(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(seams.messages.texts().isEmpty());
    QTest::keyClick(w.grid()->view(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("订单处理提交成功!")});
    // a2 is now the pending handler at step 1.
    EXPECT_EQ(pending(QStringLiteral("O2"), 1), QStringList{QStringLiteral("a2")});
    // The pending view no longer lists it.
    EXPECT_EQ(column(w.grid(), QStringLiteral("Order_ID")), (QStringList{"O1", "O3"}));
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["subject"].toString(), QStringLiteral("广告订单处理"));
    // The recipient is the handler's own mail address.
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray().first().toString(), QStringLiteral("a2@k7.test"));
    EXPECT_TRUE(mails[0]["body"].toString().contains(QStringLiteral("甲一 将订单提交您处理,具体意见是:请订位")));
    // The message flag writes an internal message to a2 as well.
    EXPECT_EQ(scalar("Select User_To From ass_Message").toString(), QStringLiteral("a2"));

    // O1 has an own line without vendor: the booking step refuses, nothing moves.
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID) Values (2,'O1',1,0)");
    select(w, QStringLiteral("O1"));
    seams.messages.clear();
    QTest::keyClick(w.grid()->view(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("广告订单中供应商未设置!")});
    // Nothing moved: O1 is still pending for a1 at step 0.
    EXPECT_EQ(pending(QStringLiteral("O1"), 0), QStringList{QStringLiteral("a1")});
}

TEST_P(OrderListWindowTest, LockButtonFlipsTheStoredStateAndALockedOrderIsNotDeleted)
{
    OrderListWindow w(2);
    select(w, QStringLiteral("O3"));
    QPushButton* lock = w.button(QStringLiteral("cmdLock"));
    ASSERT_TRUE(lock->isEnabled());
    EXPECT_EQ(lock->text(), QStringLiteral("解锁订单"));
    EXPECT_TRUE(w.gridMenu()->findChild<QAction*>(QStringLiteral("mnuContract"))->isEnabled());
    // The delete confirmation gets a Yes, so it is the lock that stops the delete, not the user's
    // answer.
    seams.messages.answers = {ui::Answer::Yes};
    QTest::keyClick(w.grid()->view(), Qt::Key_Delete);
    EXPECT_EQ(seams.messages.texts().last(), QStringLiteral("订单已锁定,不能删除!"));
    EXPECT_EQ(w.grid()->rowCount(), 3);
    seams.messages.answers = {ui::Answer::Yes};
    // The lock button asks first, and the queued Yes confirms it.
    lock->click();
    EXPECT_EQ(scalar("Select Lock_Status From ad_Order Where Order_ID='O3'").toInt(), 0);
    // The reload after the lock change keeps O3 selected.
    EXPECT_EQ(w.selectedOrder().orderId, QStringLiteral("O3"));
    EXPECT_EQ(lock->text(), QStringLiteral("锁定订单"));
    seams.messages.answers = {ui::Answer::Yes};
    QTest::keyClick(w.grid()->view(), Qt::Key_Delete);
    EXPECT_EQ(column(w.grid(), QStringLiteral("Order_ID")), (QStringList{"O1", "O2"}));
    // At the last step the button is off whatever the rights.
    exec("Update ad_Order Set Order_Status=5 Where Order_ID='O1'");
    w.reload();
    select(w, QStringLiteral("O1"));
    EXPECT_FALSE(lock->isEnabled());
}

TEST_P(OrderListWindowTest, SubmissionDialogOffersTheStepsHandlersAndRefusesAnEmptyList)
{
    // a2 is set as handler at step 1, which is where Approve leads from O2's step 0.
    addHandler(QStringLiteral("O2"), 1, QStringLiteral("a2"));
    OrderAuditDialog approve(QStringLiteral("O2"), FlowAction::Approve);
    EXPECT_EQ(column(approve.handlers(), QStringLiteral("User_ID")), QStringList{QStringLiteral("a2")});
    EXPECT_FALSE(approve.backSteps()->isEnabled());
    // The first call has no current row in the handler grid, so it removes nothing. The second
    // empties the list.
    approve.removeHandler();
    approve.handlers()->setCurrentCell(0, 1);
    approve.removeHandler();
    approve.confirm();
    EXPECT_EQ(seams.messages.texts().last(), QStringLiteral("订单处理人员不能为空!"));
    EXPECT_FALSE(approve.result());
    OrderAuditDialog::pickUsers() = [](QWidget*, const SqlFragment& q) {
        // With no handlers left there are no IDs to exclude, and the user query carries no
        // exclusion clause.
        EXPECT_TRUE(q.text.contains(QStringLiteral("Not IN")) == false);
        return std::vector<Handler>{OrderFixture::handler(QStringLiteral("a1"), QStringLiteral("甲一"))};
    };
    approve.addHandlers();
    approve.confirm();
    ASSERT_TRUE(approve.result());
    EXPECT_EQ(approve.result()->target, 1);
    EXPECT_EQ(approve.result()->handlers.front().userId, QStringLiteral("a1"));
    // Someone who is not pending sees everything but 关闭 disabled.
    session().strUserID = QStringLiteral("a2");
    OrderAuditDialog other(QStringLiteral("O2"), FlowAction::Approve);
    EXPECT_FALSE(other.okButton()->isEnabled());
    EXPECT_FALSE(other.addButton()->isEnabled());
}

TEST_P(OrderListWindowTest, AiringReminderCountsWhatTheListThenShowsAndOpensItsView)
{
    // Starting runs 7 days ahead and Ending 3. With today at 20261214, O1 and O2 start today and
    // O3 starts 20261221, the seventh day, while O4 on 20261222 is past the window.
    exec("Update sys_System Set Start_Date=7,End_Date=3");
    exec("Update sys_User Set Flag_Start=1,Flag_End=1 Where User_ID='a1'");
    exec("Update ad_Order Set Start_Date='20261214' Where Order_ID In ('O1','O2')");
    exec("Update ad_Order Set Start_Date='20261221',Cancel_Status=1 Where Order_ID='O3'");  // listed with its mark
    addOrder({.id = QStringLiteral("O4"), .start = QStringLiteral("20261222")});                  // a day too late
    seams.messages.answers = {ui::Answer::Yes};
    ShowAiringReminder(QStringLiteral("1111"));
    // The count of 3 includes the cancelled O3.
    ASSERT_EQ(seams.messages.texts(), QStringList{QStringLiteral("存在3张首播订单,是否查看?")});
    EXPECT_EQ(seams.messages.shown.front().title, QStringLiteral("系统提示"));
    // Taking ownership of the window means that resetting the pointer destroys it, so instance()
    // can be checked as null at the end.
    std::unique_ptr<OrderListWindow> w(OrderListWindow::instance());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->view(), OrderView::Starting);
    EXPECT_EQ(column(w->grid(), QStringLiteral("Order_ID")), (QStringList{"O1", "O2", "O3"}));
    w.reset();
    // Without rights on the order command nothing is counted or asked.
    seams.messages.clear();
    // With "0000", there is no right on the order command, so no query runs and no window is made.
    ShowAiringReminder(QStringLiteral("0000"));
    EXPECT_TRUE(seams.messages.texts().isEmpty());
    EXPECT_EQ(OrderListWindow::instance(), nullptr);
}

} // namespace

// 报出管理 and Print open the order output dialog on the order page and the
// purchase order output dialog on the purchase page, each for the current row.
TEST_P(OrderListWindowTest, PrintOpensTheOutputDialogOfTheCurrentRow)
{
    exec("Insert Into sms_Vendor (Vendor_ID,Vendor_Name) Values (5,'五台')");
    session().strGroupID = QStringLiteral("G1");
    // Group G1 may print MediaOrder but not change it, which is enough for the print paths.
    ASSERT_TRUE(db().exec("Insert Into Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                          "Values ('G1', 'MediaOrder', 0, 1, 1, 0)"));
    exec("Insert Into ad_Purchase (Purchase_ID,Order_ID,Vendor_ID,Order_Month) Values ('MO1','O2',5,'202612')");
    OrderListWindow w(2);
    select(w, QStringLiteral("O2"));
    QString shown;
    QStringList keys;
    auto print = [&](bool key) {
        shown.clear();
        keys.clear();
        // The timer catches whichever output dialog opens modally, records its name and keys, and
        // rejects it. If none opens, shown stays empty and the check fails.
        QTimer::singleShot(0, [&] {
            if (auto* dlg = qobject_cast<output::OutputDialog*>(QApplication::activeModalWidget())) {
                shown = dlg->objectName();
                keys = dlg->keys();
                dlg->reject();
            }
        });
        if (key)
            QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        else
            w.button(QStringLiteral("cmdPrint"))->click();
        // Events still pending from the click or key are run before the results are read.
        QCoreApplication::processEvents();
    };
    print(false);
    EXPECT_EQ(shown, QStringLiteral("frmOrderPrint"));
    EXPECT_EQ(keys, QStringList{QStringLiteral("O2")});
    // On the purchase page the current purchase row, not the order row, picks the dialog and key.
    w.tabs()->setCurrentIndex(1);
    ASSERT_GT(w.purchaseGrid()->rowCount(), 0);
    w.purchaseGrid()->setCurrentCell(0, w.purchaseGrid()->columnByKey(QStringLiteral("Purchase_ID")));
    print(true);
    EXPECT_EQ(shown, QStringLiteral("frmPurchasePrint"));
    EXPECT_EQ(keys, QStringList{QStringLiteral("MO1")});
    ASSERT_TRUE(w.button(QStringLiteral("cmdPrint"))->isEnabled());
    print(false);
    EXPECT_EQ(shown, QStringLiteral("frmPurchasePrint"));
    EXPECT_EQ(keys, QStringList{QStringLiteral("MO1")});
}

// The purchase page deletes the purchase order of its current row as it
// listed it: one deleted meanwhile, its number taken by another order's,
// is left alone and the row is told gone.
TEST_P(OrderListWindowTest, PurchasePageDeletesOnlyThePurchaseOrderItListed)
{
    exec("Insert Into sms_Vendor (Vendor_ID,Vendor_Name) Values (5,'五台')");
    session().strGroupID = QStringLiteral("G1");
    ASSERT_TRUE(db().exec("Insert Into Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                          "Values ('G1', 'MediaOrder', 1, 1, 1, 0)"));
    exec("Insert Into ad_Purchase (Purchase_ID,Order_ID,Vendor_ID,Order_Month) Values ('MO1','O2',5,'202612'),"
         "('MO2','O2',5,'202701')");
    OrderListWindow w(2);
    select(w, QStringLiteral("O2"));
    w.tabs()->setCurrentIndex(1);
    ASSERT_EQ(column(w.purchaseGrid(), QStringLiteral("Purchase_ID")), (QStringList{"MO1", "MO2"}));
    // MO1 is moved to O1 behind the list's back. The delete must match both the purchase number
    // and the order it was listed under.
    exec("Update ad_Purchase Set Order_ID='O1' Where Purchase_ID='MO1'");
    const auto remove = [&](int row) {
        w.purchaseGrid()->setCurrentCell(row, w.purchaseGrid()->columnByKey(QStringLiteral("Purchase_ID")));
        seams.messages.answers = {ui::Answer::Yes};
        QTest::keyClick(w.purchaseGrid()->view(), Qt::Key_Delete);
    };
    remove(0);
    EXPECT_EQ(seams.messages.texts().last(), QStringLiteral("数据已被删除,请重新查询!"));
    // MO1 was left alone and still belongs to O1.
    EXPECT_EQ(scalar("Select Order_ID From ad_Purchase Where Purchase_ID='MO1'").toString(), QStringLiteral("O1"));
    remove(1);
    EXPECT_EQ(scalar("Select Count(*) From ad_Purchase Where Purchase_ID='MO2'").toInt(), 0);
    // After the delete the page reloads, and MO1 no longer belongs to O2, so nothing is listed.
    EXPECT_EQ(column(w.purchaseGrid(), QStringLiteral("Purchase_ID")), QStringList{});
}

// The contract dialog's boxes take at most what their columns are declared
// to hold: the number 50 characters, the remark 100.
TEST_P(OrderListWindowTest, ContractBoxesTakeAtMostTheirWidths)
{
    OrderContractDialog d(QStringLiteral("O1"));
    auto* number = d.findChild<QLineEdit*>(QStringLiteral("txtField_1"));
    auto* remark = d.findChild<QPlainTextEdit*>(QStringLiteral("txtField_0"));
    ASSERT_TRUE(number && remark);
    // A QLineEdit cuts inserted text to its maximum length. The plain-text box has no such limit
    // of its own, so the dialog must hold it to 100.
    number->insert(QString(51, u'合'));  // as a paste
    remark->insertPlainText(QString(101, u'注'));
    EXPECT_EQ(number->text(), QString(50, u'合'));
    EXPECT_EQ(remark->toPlainText(), QString(100, u'注'));
}

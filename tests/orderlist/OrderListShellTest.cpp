// The order list inside the real main window: the main toolbar's Forward and
// Back (Ctrl+W and Ctrl+B, the first also the sub-window's close key) reach
// the list and open its dialogs, and the list stays open.
#include "OrderFixture.h"
#include "orderlist/OrderListWindow.h"
#include "orderlist/Registration.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/grid/Grid.h"
#include "shell/CommandRouter.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace k7;
using namespace k7::orderlist;

namespace {

// A real main window is built with the order windows registered, and the list is driven through
// its toolbar and keys. The dialog hooks are saved before the test and restored after it.
class OrderListInMainWindow : public test::OrderFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so the session and database exist before the session fields
        // are set.
        OrderFixture::SetUp();
        session().strUserID = QStringLiteral("a1");
        session().strUserName = QStringLiteral("甲一");
        session().strToday = QStringLiteral("20261214");
        session().intDisplayMode = 0;
        addUser(QStringLiteral("a1"), QStringLiteral("甲一"));
        addOrder({.id = QStringLiteral("O1")});                           // 录入: Forward only
        addOrder({.id = QStringLiteral("O2"), .status = 1, .next = 2});  // 预订: Forward and Back
        // a1 is the pending handler of each order at its current step, so a1 may act on both.
        addHandler(QStringLiteral("O1"), 0, QStringLiteral("a1"));
        addHandler(QStringLiteral("O2"), 1, QStringLiteral("a1"));
        saved = OrderListWindow::dialogs();
        main = std::make_unique<shell::MainWindow>();
        // The windows are registered before the menu command is triggered, so mnuOrder has
        // somewhere to route.
        registerWindows(*main->router());
        main->show();
        main->activateWindow();
        // The window must be active before the keyboard shortcuts below can reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override
    {
        // The main window and the list inside it go first, before the hooks and the fixture they
        // use are reset.
        main.reset();
        OrderListWindow::dialogs() = saved;
        OrderFixture::TearDown();
    }
    // A click on the main toolbar's button, as the user makes it.
    void click(const char* tool)
    {
        Tool* t = main->commandBar()->tool(QStringLiteral("ToolBar"), QString::fromLatin1(tool));
        auto* bar = qobject_cast<QToolBar*>(main->commandBar()->band(QStringLiteral("ToolBar"))->widget());
        auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(t->action()));
        ASSERT_NE(button, nullptr) << tool;
        // A disabled button would swallow the click, so this fails here with the tool's name
        // rather than later at the recorded actions.
        ASSERT_TRUE(button->isEnabled()) << tool;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void select(OrderListWindow* w, const QString& id)
    {
        grid::Grid* g = w->grid();
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->text(r, QStringLiteral("Order_ID")) == id) {
                // Making the row current is the only selection the list's Forward and Back act on.
                g->setCurrentCell(r, g->columnByKey(QStringLiteral("Order_ID")));
                return;
            }
        // Reaching here means the loop found no row with this ID.
        ADD_FAILURE() << id.toStdString() << " not listed";
    }
    std::unique_ptr<shell::MainWindow> main;
    OrderListWindow::Dialogs saved;
};
K7_DB_TEST_SUITE(OrderListInMainWindow);

TEST_P(OrderListInMainWindow, ForwardAndBackOnTheToolbarOpenTheListsDialogs)
{
    std::vector<std::pair<QString, FlowAction>> asked;
    // The hook records each request and returns no submission, as a cancelled dialog would. No
    // order moves, so O2 can be asked again.
    OrderListWindow::dialogs().submission = [&asked](QWidget*, const QString& orderId, FlowAction action) {
        asked.emplace_back(orderId, action);
        return std::optional<Submission>();
    };
    // The order list from its menu command, with the command's rights.
    Tool* command = main->commandBar()->tool(QStringLiteral("menuImplement"), QStringLiteral("mnuOrder"));
    // The tag "1111" is the rights the list opens with.
    command->setTag(QStringLiteral("1111"));
    command->action()->trigger();
    OrderListWindow* list = OrderListWindow::instance();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(main->mdiArea()->activeSubWindow(), nullptr);
    ASSERT_EQ(main->mdiArea()->activeSubWindow()->widget(), list);

    select(list, QStringLiteral("O1"));
    click("mnuForward");
    select(list, QStringLiteral("O2"));
    // O2 is at a later step, so Back is enabled and maps to Reject.
    click("mnuBack");
    click("mnuForward");
    // The same keys typed in the list's grid.
    list->grid()->view()->setFocus();
    // Ctrl+W is also the sub-window's close key. If the list handled it badly, the window would
    // close instead of asking.
    QTest::keyClick(list->grid()->view(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(list->grid()->view(), Qt::Key_W, Qt::ControlModifier);
    // Runs any pending deleteLater, so a window closed by Ctrl+W would already be gone for the
    // checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    using P = std::pair<QString, FlowAction>;
    EXPECT_EQ(asked, (std::vector<P>{{"O1", FlowAction::Approve}, {"O2", FlowAction::Reject}, {"O2", FlowAction::Approve},
                                     {"O2", FlowAction::Reject}, {"O2", FlowAction::Approve}}));
    EXPECT_EQ(OrderListWindow::instance(), list);
    // One sub-window means the list is still open and no second copy was made.
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(list->isVisible());
}

} // namespace

// The order road as a user walks it, in-process through the program's own
// main window and wiring: a rate-card line into a new order, spots, save,
// Forward from the order list through the submission dialog, the purchase
// orders made at the booking step and following a later edit, the first user
// leaving and a second one starting the program and approving through to the
// lock, the purchase order sheet.
// Windows open from their commands, toolbar tools are pressed, modal dialogs
// are answered where they open.
#include "ReadBack.h"
#include "app/Wiring.h"
#include "core/LoginDialog.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "dialogs/PickList.h"
#include "orderlist/OrderListWindow.h"
#include "orders/OrderEditor.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/grid/Grid.h"
#include "purchase/PurchaseOrderList.h"
#include "rates/PricedLineGrid.h"
#include "schedule/OrderSpots.h"
#include "schedule/Pickers.h"
#include "schedule/SpotGrid.h"
#include "shell/CommandRouter.h"
#include "shell/HomePage.h"
#include "shell/MainWindow.h"
#include "shell/Messaging.h"
#include "support/ModalCloser.h"
#include "support/TestDb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

using namespace k7;

namespace {

// Answers the modal dialogs that one step of the road opens, in the order
// they come: each answer waits until a dialog of its object name is the
// active modal widget. A dialog nobody expected is closed after a while and
// reported, so a wrong turn fails instead of hanging.
class ModalAnswers {
public:
    using Answer = test::ModalCloser::Answer;
    ModalAnswers() { m_boxes.patience(std::chrono::seconds(2)); }
    ModalAnswers& expect(const QString& name, Answer answer)
    {
        m_boxes.expect(name, std::move(answer));
        return *this;
    }
    // Runs the step; afterwards every expected dialog must have come.
    void during(const std::function<void()>& step)
    {
        const test::ModalCloser::Outcome seen = m_boxes.during(step);
        for (const QString& name : seen.missed)
            ADD_FAILURE() << "the dialog " << name.toStdString() << " never opened";
        for (const QString& u : seen.unexpected)
            ADD_FAILURE() << "an unexpected dialog opened: " << u.toStdString();
    }

private:
    test::ModalCloser m_boxes;
};

template <class T> T* child(QWidget* w, const QString& name)
{
    T* found = w ? w->findChild<T*>(name) : nullptr;
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

void click(QWidget* dialog, const char* button)
{
    if (auto* b = child<QPushButton>(dialog, QString::fromLatin1(button)))
        b->click();
}

// The grid row showing `text` in column `key`, -1 when none.
int rowWith(const grid::Grid* g, const QString& key, const QString& text)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->text(r, key) == text)
            return r;
    return -1;
}

// A pick list answered as a user does: the row holding `text` chosen (ticked
// when the list takes several), then 确定.
ModalAnswers::Answer pickRow(const QString& text)
{
    return [text](QWidget* w) {
        auto* list = qobject_cast<dialogs::PickList*>(w);
        ASSERT_NE(list, nullptr);
        grid::Grid* g = list->list();
        int row = -1;
        for (int r = 0; r < g->rowCount() && row < 0; ++r)
            for (int c = 1; c < g->columnCount(); ++c)
                if (g->text(r, c) == text)
                    row = r;
        ASSERT_GE(row, 0) << text.toStdString() << " is not offered in " << list->windowTitle().toStdString();
        if (g->isColumnHidden(0))
            g->setCurrentCell(row, 1);
        else
            g->setChecked(row, 0, true);
        click(list, "cmdOk");
    };
}

// The submission dialog: the next step's handler added through 增加人员,
// a system message ticked, 确定.
void submitTo(ModalAnswers& answers, const QString& userId)
{
    answers
        .expect(QStringLiteral("frmOrderAudit"),
                [](QWidget* w) {
                    click(w, "cmdAdd");
                    if (auto* message = child<QCheckBox>(w, QStringLiteral("chkAlert_0")))
                        message->setChecked(true);
                    click(w, "cmdOk");
                })
        .expect(QStringLiteral("frmComplete"), pickRow(userId));
}

class OrderRoad : public test::DbTest {
protected:
    bool withDemo() const override { return true; }

    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        Session& s = session();
        s.strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
        s.strTempPath = tmp.path();
        s.strIniFile = tmp.filePath(QStringLiteral("config_R4.ini"));
        core::WriteConnectionSettings(testDb().settings(), s.strIniFile);
        // The demo users' initial passwords, already changed.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE sys_User SET Password = ?, PW_Status = 1, PW_Date = ?"),
                              {core::HashPassword(QStringLiteral("pw")), QDate::currentDate().toString("yyyyMMdd")}));
        core::InstallCoreDialogs();
    }
    void TearDown() override
    {
        if (main) {
            main->closeChildWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            shell::SignOut(main.get());
        }
        quit();
        test::DbTest::TearDown();
    }

    // The program as main() makes it: the main window, messaging and the wiring.
    void launch()
    {
        main = std::make_unique<shell::MainWindow>();
        main->endProgram = [] {};
        messaging = std::make_unique<shell::Messaging>(main.get(), main->mdiArea());
        // The minute's message alert is no part of the road.
        messaging->poll().showAlert = [] {};
        app::wireProgram(*main, *messaging);
    }
    void quit()
    {
        messaging.reset();
        main.reset();
        shell::HomePage::hooks() = {};
    }

    // The sign-in dialog answered with a demo user's ID and password.
    static ModalAnswers::Answer logIn(const QString& userId)
    {
        return [userId](QWidget* w) {
            auto* user = child<QLineEdit>(w, QStringLiteral("txtField_0"));
            auto* password = child<QLineEdit>(w, QStringLiteral("txtField_1"));
            ASSERT_TRUE(user && password);
            user->setText(userId);
            password->setText(QStringLiteral("pw"));
            click(w, "cmdOk");
        };
    }
    // The demo data is laid out around this day: its orders, capacity and rate card.
    void onTheDemoDay() { session().strToday = QStringLiteral("20261214"); }

    // The program started and signed in as main() does it, then the home page.
    void start(const QString& userId)
    {
        launch();
        ModalAnswers answers;
        answers.expect(QStringLiteral("frmLogin"), logIn(userId));
        answers.during([&] {
            core::LoginDialog login(main.get());
            login.exec();
            ASSERT_TRUE(login.signedIn());
        });
        onTheDemoDay();
        main->show();
        // Keys go where a user's would: the focus of the active window.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->router()->openHomePage();
    }

    Tool* tool(const char* band, const char* name) const { return main->commandBar()->tool(band, name); }
    // A menu command as the user clicks it: its menu and the command shown and enabled for this user.
    void command(const char* band, const char* name)
    {
        Tool* t = tool(band, name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_TRUE(tool("menuMain", band)->isVisible() && t->isVisible() && t->isEnabled())
            << name << " is not offered to " << session().strUserID.toStdString();
        t->action()->trigger();
        settle();
    }
    // A toolbar button pressed on the active window.
    void press(const char* name)
    {
        Tool* t = tool("ToolBar", name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_TRUE(t->isEnabled()) << name << " is off";
        t->action()->trigger();
        settle();
    }
    // The user closes the windows and leaves the program through the toolbar's 关闭.
    void leave()
    {
        while (!main->mdiArea()->subWindowList().isEmpty()) {
            const auto before = main->mdiArea()->subWindowList().size();
            press("mnuClose");
            ASSERT_LT(main->mdiArea()->subWindowList().size(), before) << "关闭 left a window open";
        }
        seams.messages.clear();
        seams.messages.answers = {ui::Answer::Yes};
        press("mnuClose");
        EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("您确定要离开系统吗?")});
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(session().intLoginState, 0);
        quit();
    }
    // What the event loop does between two clicks of a user.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class W> W* active() const
    {
        QMdiSubWindow* f = main->mdiArea()->activeSubWindow();
        return f ? qobject_cast<W*>(f->widget()) : nullptr;
    }

    // The order list in front on a view (0 待处理, 2 全部) with `order` selected.
    orderlist::OrderListWindow* selectInOrderList(const QString& order, int view = 0)
    {
        command("menuImplement", "mnuOrder");
        auto* list = active<orderlist::OrderListWindow>();
        EXPECT_NE(list, nullptr) << "客户订单管理 did not bring the order list to the front";
        if (!list)
            return nullptr;
        press("mnuRefresh");
        if (!list->viewOption(view)->isChecked())
            list->viewOption(view)->click();
        const int row = rowWith(list->grid(), QStringLiteral("Order_ID"), order);
        EXPECT_GE(row, 0) << order.toStdString() << " is not in the list of " << session().strUserID.toStdString();
        if (row < 0)
            return nullptr;
        list->grid()->setCurrentCell(row, list->grid()->columnByKey(QStringLiteral("Order_ID")));
        return list;
    }

    // Forward on the main toolbar with the order list in front: the
    // submission dialog opens over the list, which stays open.
    void forwardTo(const QString& order, const QString& handler)
    {
        orderlist::OrderListWindow* list = selectInOrderList(order);
        ASSERT_NE(list, nullptr);
        QPointer<orderlist::OrderListWindow> alive(list);
        seams.messages.clear();
        ModalAnswers answers;
        submitTo(answers, handler);
        answers.during([&] { press("mnuForward"); });
        ASSERT_FALSE(alive.isNull()) << "Forward closed the order list";
        EXPECT_EQ(active<orderlist::OrderListWindow>(), list);
        EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("订单处理提交成功!")});
    }

    // Types a count into the spot grid's cell of a line and a day, as keys.
    void typeSpots(schedule::SpotGrid* spots, int row, const QDate& day, const QString& count)
    {
        const int d = spots->sheet().dayOf(day);
        ASSERT_TRUE(spots->sheet().isOpen(row, d)) << day.toString().toStdString() << " is closed";
        // The user clicks into the grid: the main window is active again after the pick lists.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        spots->view()->setFocus();
        spots->setCurrentCell(row, d);
        QTest::keyClicks(spots->view(), count);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor && spots->view()->isAncestorOf(editor)) << "typing opened no editor";
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QVariant scalar(const QString& sql, const QVariantList& params)
    {
        DbError e;
        const QVariant v = db().scalar(sql, params, &e);
        EXPECT_FALSE(e.isSet()) << e.text.toStdString();
        return v;
    }

    QTemporaryDir tmp;
    std::unique_ptr<shell::MainWindow> main;
    std::unique_ptr<shell::Messaging> messaging;
};
K7_DB_TEST_SUITE(OrderRoad);

TEST_P(OrderRoad, FromTheRateCardToThePurchaseOrderSheet)
{
    // 张伟 of the sales group enters an order from the order list.
    start(QStringLiteral("zhangwei"));
    command("menuImplement", "mnuOrder");
    ASSERT_NE(active<orderlist::OrderListWindow>(), nullptr);
    press("mnuRefresh");  // the demo settings open lists empty
    press("mnuNew");
    auto* editor = active<orders::OrderEditor>();
    ASSERT_NE(editor, nullptr) << "新建 opened no order";

    // The header through its pick lists: client, product, market, a version.
    {
        ModalAnswers answers;
        answers.expect(QStringLiteral("frmAutoComplete"), pickRow(QStringLiteral("清泉饮品股份有限公司")))
            .expect(QStringLiteral("frmAutoComplete"), pickRow(QStringLiteral("清泉矿泉水")))
            .expect(QStringLiteral("frmAutoComplete"), pickRow(QStringLiteral("北京")))
            .expect(QStringLiteral("frmAutoComplete"), pickRow(QStringLiteral("清泉矿泉水-夏日篇")));
        answers.during([&] {
            for (const char* b : {"cmdHelp_0", "cmdHelp_1", "cmdHelp_2", "cmdMaterial_0"})
                click(editor, b);
        });
    }
    const orders::OrderDocument& doc = editor->document();
    ASSERT_EQ(doc.header.clientId, 1);
    ASSERT_EQ(doc.header.productId, 1);
    ASSERT_EQ(doc.header.marketId, QStringLiteral("BJ"));
    ASSERT_EQ(doc.versions.size(), 1u);
    ASSERT_EQ(doc.header.startDate, QStringLiteral("20270101"));

    // A line of the demo rate card through the line menu's 加入时段: 黄金剧场, 15 seconds, version A.
    child<QTabWidget>(editor, QStringLiteral("tabMain"))->setCurrentIndex(1);
    grid::Grid* lines = editor->lineGrid()->grid();
    lines->setCurrentCell(0, lines->columnByKey(QStringLiteral("Program_Name")));
    {
        ModalAnswers answers;
        answers.expect(QStringLiteral("frmOrderRatecard"), [](QWidget* w) {
            auto* picker = qobject_cast<schedule::RatecardPicker*>(w);
            ASSERT_NE(picker, nullptr);
            picker->versionBox()->setCurrentIndex(1);  // version A picks out the 15-second lines
            int row = -1;
            for (int r = 0; r < picker->grid()->rowCount(); ++r)
                if (!picker->grid()->isRowHidden(r) && picker->grid()->text(r, "Program_Name") == QStringLiteral("黄金剧场"))
                    row = r;
            ASSERT_GE(row, 0) << "the rate card offers no 15-second 黄金剧场";
            picker->setTicked(row, true);
            click(picker, "cmdOk");
        });
        answers.during([&] { child<QAction>(editor, QStringLiteral("mnuRatecard"))->trigger(); });
    }
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines[0].daypartId, 3);
    EXPECT_EQ(doc.lines[0].vendorId, 1);

    // Spots typed into the spot grid: two on 5 January, one on the 6th; Save on the toolbar.
    schedule::SpotGrid* spots = schedule::OrderSpots::of(*editor)->grid();
    typeSpots(spots, 0, QDate(2027, 1, 5), QStringLiteral("2"));
    typeSpots(spots, 0, QDate(2027, 1, 6), QStringLiteral("1"));
    EXPECT_EQ(doc.header.spots, k7::Held<qint64>(3));
    seams.messages.clear();
    press("mnuSave");
    EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("数据保存成功!")});
    const QString order = doc.header.orderId;
    ASSERT_EQ(order, QStringLiteral("BK261214001"));
    EXPECT_EQ(scalar("SELECT SUM(S.Spot) FROM ad_Order_Spot S INNER JOIN ad_Order_Detail D ON D.Item = S.Item "
                     "WHERE D.Order_ID = ?",
                     {order})
                  .toInt(),
              3);
    press("mnuClose");
    ASSERT_EQ(active<orders::OrderEditor>(), nullptr);

    // Forward from the order list to the booking step, handled by 王芳 of the media group:
    // the purchase order is made there, and only a failure would be told.
    forwardTo(order, QStringLiteral("wangfang"));
    EXPECT_EQ(scalar("SELECT Order_Status FROM ad_Order WHERE Order_ID = ?", {order}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ass_Message WHERE User_To = 'wangfang' AND Keyword = ?", {order}).toInt(), 1);
    Recordset purchases;
    ASSERT_TRUE(db().select(QStringLiteral("SELECT Purchase_ID, Vendor_ID, Order_Month, Spots, Cost FROM ad_Purchase "
                                           "WHERE Order_ID = ?"),
                            {order}, purchases));
    ASSERT_EQ(purchases.size(), 1);
    const QString purchaseNo = purchases.text(0, "Purchase_ID");
    EXPECT_EQ(purchases.integer(0, "Vendor_ID"), Held<int>(1));
    EXPECT_EQ(purchases.text(0, "Order_Month"), QStringLiteral("202701"));
    EXPECT_EQ(purchases.integer(0, "Spots"), Held<int>(3));
    const Money costOfThree = Money::fromVariant(purchases.value(0, "Cost"));
    EXPECT_FALSE(costOfThree.isZero());

    // Still his: the order reopened from the list, one more spot on the 7th, Save;
    // the purchase order follows.
    ASSERT_NE(selectInOrderList(order, 2), nullptr);
    press("mnuEdit");
    editor = active<orders::OrderEditor>();
    ASSERT_NE(editor, nullptr) << "打开 opened no order";
    ASSERT_FALSE(editor->readOnly());
    child<QTabWidget>(editor, QStringLiteral("tabMain"))->setCurrentIndex(1);
    typeSpots(schedule::OrderSpots::of(*editor)->grid(), 0, QDate(2027, 1, 7), QStringLiteral("1"));
    seams.messages.clear();
    press("mnuSave");
    EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("数据保存成功!")});
    EXPECT_EQ(scalar("SELECT Spots FROM ad_Purchase WHERE Purchase_ID = ?", {purchaseNo}).toInt(), 4);
    EXPECT_EQ(Money::fromVariant(scalar("SELECT Cost FROM ad_Purchase WHERE Purchase_ID = ?", {purchaseNo})) * 3,
              costOfThree * 4);
    EXPECT_EQ(Money::fromVariant(scalar("SELECT Cost_Media FROM ad_Order WHERE Order_ID = ?", {order})),
              Money::fromVariant(scalar("SELECT Cost_Net FROM ad_Purchase WHERE Purchase_ID = ?", {purchaseNo})));
    press("mnuClose");

    // He leaves; 王芳 of the media group starts the program and finds the order pending.
    leave();
    start(QStringLiteral("wangfang"));
    ASSERT_EQ(session().strUserID, QStringLiteral("wangfang"));
    // She passes the booking to the slot audit, which she holds too, and the
    // audit on to the lock, where 李娜 takes over.
    forwardTo(order, QStringLiteral("wangfang"));
    EXPECT_EQ(scalar("SELECT Order_Status FROM ad_Order WHERE Order_ID = ?", {order}).toInt(), 2);
    forwardTo(order, QStringLiteral("lina"));
    EXPECT_EQ(scalar("SELECT Order_Status FROM ad_Order WHERE Order_ID = ?", {order}).toInt(), 3);
    EXPECT_EQ(scalar("SELECT Lock_Status FROM ad_Order WHERE Order_ID = ?", {order}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ad_Order_Detail WHERE Order_ID = ? AND Daypart_Flag = 0", {order}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT User_ID FROM ad_Order_User WHERE Order_ID = ? AND Item = 3 AND Audit_Flag = 0", {order})
                  .toString(),
              QStringLiteral("lina"));

    // The purchase order sheet from 媒介订单管理: Print, the output dialog's 确定, a workbook.
    command("menuImplement", "mnuMediaOrder");
    auto* purchaseList = active<purchase::PurchaseOrderList>();
    ASSERT_NE(purchaseList, nullptr);
    press("mnuRefresh");
    const int row = rowWith(purchaseList->grid(), QStringLiteral("Purchase_ID"), purchaseNo);
    ASSERT_GE(row, 0) << purchaseNo.toStdString() << " is not listed";
    purchaseList->grid()->setCurrentCell(row, purchaseList->grid()->columnByKey(QStringLiteral("Purchase_ID")));
    {
        ModalAnswers answers;
        answers.expect(QStringLiteral("frmPurchasePrint"), [](QWidget* w) { click(w, "cmdOk"); });
        answers.during([&] { press("mnuPrint"); });
    }
    ASSERT_EQ(seams.desktop.opened.size(), 1) << seams.messages.texts().join(" / ").toStdString();
    const QString sheet = seams.desktop.opened[0];
    ASSERT_TRUE(QFile::exists(sheet)) << sheet.toStdString();
    const QJsonObject book = test::readBack(sheet);
    EXPECT_EQ(test::cellOf(book, purchaseNo, QStringLiteral("K5"))["v"].toString(), purchaseNo);
    EXPECT_EQ(test::cellOf(book, purchaseNo, QStringLiteral("B5"))["v"].toString(), QStringLiteral("京华电视台广告部"));
}

} // namespace

// At the main window's own size a new order shows whole enough that 保存 and
// 关闭 can be clicked, also with a desktop font taller than the test's own:
// the window fits into the work area and its header page scrolls.
TEST_P(OrderRoad, TheOrderWindowsCommandsAreInReachAtTheDefaultSize)
{
    const QFont before = QApplication::font();
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{before};
    QFont tall = before;
    tall.setPixelSize(20);
    QApplication::setFont(tall);
    start(QStringLiteral("zhangwei"));
    command("menuImplement", "mnuOrder");
    press("mnuRefresh");
    press("mnuNew");
    auto* editor = active<orders::OrderEditor>();
    ASSERT_NE(editor, nullptr) << "新建 opened no order";
    settle();
    QWidget* area = main->mdiArea()->viewport();
    for (const char* name : {"cmdOk", "cmdCancel"}) {
        auto* button = child<QPushButton>(editor, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        const QRect shown(button->mapTo(area, QPoint(0, 0)), button->size());
        EXPECT_TRUE(button->isVisible() && area->rect().contains(shown))
            << name << " at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
            << " outside the work area of " << area->width() << "x" << area->height();
    }
}

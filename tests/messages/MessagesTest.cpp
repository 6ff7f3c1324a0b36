// Messages between two users on one database, the window, composer and alert.
#include "MessagesTestUtil.h"
#include "messages/MessageAlert.h"
#include "messages/MessageComposer.h"
#include "messages/MessageHooks.h"
#include "messages/data/MessageStore.h"
#include "messages/MessageWindow.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace k7;
using namespace k7::messages;

// ann is the current session. b'o signs in on its own connection, and the quote in that name
// checks that user ids are escaped wherever they reach SQL.
class Messages : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // The doubled quote inside the SQL literal stores the id b'o.
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('ann', '安'), ('b''o', '博'), ('cy', '陈')"));
        session().strUserID = "ann";
        // The count starts at zero so the tests can check what the window, viewer and setRead
        // leave in it.
        session().lngMessageCount = 0;
        bo = std::make_unique<test::OtherUser>(testDb().settings(), "b'o");
    }
    void TearDown() override
    {
        // The hooks are reset so that a picker or window hook set by one test does not carry into
        // the next.
        messageHooks() = MessageHooks{};
        // bo's session is released before the base TearDown runs.
        bo.reset();
        test::DbTest::TearDown();
    }
    void sendAs(Session& from, const QStringList& to, const QString& text)
    {
        // as() restores ann afterwards; an ASSERT inside the lambda returns only from the lambda.
        test::as(from, session(), [&] {
            ASSERT_TRUE(test::messageStore().send(to, text));
        });
    }
    std::unique_ptr<test::OtherUser> bo;
};
K7_DB_TEST_SUITE(Messages);

TEST_P(Messages, TravelBetweenUsersAndFollowTheCount)
{
    // The duplicated recipient still makes three outbox rows, while b'o's own unread count below
    // is 2.
    ASSERT_TRUE(test::messageStore().send({"b'o", "b'o", "cy"}, "It's here"));
    test::letClockPass();

    std::vector<MessageRow> rows;
    ASSERT_TRUE(test::take(test::messageStore().load(Box::Outbox), rows));
    ASSERT_EQ(rows.size(), 3u);
    // The sender's unread count stays 0, because outbox rows do not count toward it.
    EXPECT_EQ(test::valueOr(test::messageStore().countUnread(), -1L), 0);

    Session& b = bo->session();
    test::as(b, session(), [&] {
        EXPECT_EQ(test::valueOr(test::messageStore().countUnread(), -1L), 2);
        ASSERT_TRUE(test::take(test::messageStore().load(Box::Inbox), rows));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].userName, "安");
        EXPECT_EQ(rows[0].content, "It's here");
        EXPECT_FALSE(rows[0].read);
        // unreadIn counts the unread rows among those already loaded: both of them here.
        EXPECT_EQ(MessageStore::unreadIn(rows), 2);

        MessageDetail d;
        ASSERT_TRUE(test::take(test::messageStore().loadOne(rows[0].id, Box::Inbox), d));
        EXPECT_EQ(d.name, "安");
        // Marking one read takes the count from 2 to 1; deleting the other unread row takes it to
        // 0.
        ASSERT_TRUE(test::messageStore().setReadFlag(Box::Inbox, {rows[0].id}, 1));
        EXPECT_EQ(test::valueOr(test::messageStore().countUnread(), -1L), 1);
        ASSERT_TRUE(test::messageStore().remove(Box::Inbox, {rows[1].id}));
        EXPECT_EQ(test::valueOr(test::messageStore().countUnread(), -1L), 0);
    });
    // One row serves both boxes: the recipient's deletion removes it from the outbox too.
    ASSERT_TRUE(test::take(test::messageStore().load(Box::Outbox), rows));
    // Three rows minus the one the recipient deleted leaves 2.
    EXPECT_EQ(rows.size(), 2u);
}

TEST_P(Messages, ResendMarksOnlyTickedMessagesUnread)
{
    ASSERT_TRUE(test::messageStore().send({"b'o"}, "旧消息"));
    test::letClockPass();
    // Marking everything read first lets the resend show its effect as Read_Flag going back to 0.
    ASSERT_TRUE(db().exec("UPDATE ass_Message SET Read_Flag = 1"));
    MessageWindow w;
    w.LoadMessageBox(Box::Outbox);
    ASSERT_EQ(w.grid(Box::Outbox)->rowCount(), 1);
    // With nothing ticked, resend only shows a message and changes no row.
    w.selectAll(Box::Outbox, false);
    seams.messages.clear();
    w.resend();
    EXPECT_EQ(seams.messages.texts(), QStringList{"没有选择要重发的消息!"});
    EXPECT_EQ(db().scalar("SELECT Read_Flag FROM ass_Message").toInt(), 1);

    w.toggleTick(Box::Outbox, 0);
    seams.messages.clear();
    w.resend();
    EXPECT_EQ(seams.messages.texts(), QStringList{"消息发送成功！"});
    EXPECT_EQ(db().scalar("SELECT Read_Flag FROM ass_Message").toInt(), 0);
}

TEST_P(Messages, FutureShowTimeAndSystemSenders)
{
    // The first row's show time lies in the future, so it is hidden. The empty sender and the
    // unknown sender both appear as the system name, which gives 2 rows.
    ASSERT_TRUE(db().exec(QString("INSERT INTO ass_Message (ID, Content, User_From, User_To, Send_Time, Show_Time) "
                                  "VALUES (1, 'later', 'cy', 'ann', %1, '2999-01-01 00:00:00'), "
                                  "(2, 'workflow', '', 'ann', %1, '2000-01-01 00:00:00'), "
                                  "(3, 'gone', 'nobody', 'ann', %1, '2000-01-01 00:00:00')")
                              .arg(db().dialect().now())));
    std::vector<MessageRow> rows;
    ASSERT_TRUE(test::take(test::messageStore().load(Box::Inbox), rows));
    ASSERT_EQ(rows.size(), 2u);
    for (const MessageRow& r : rows)
        EXPECT_EQ(r.userName, "系统消息");
    EXPECT_EQ(test::valueOr(test::messageStore().countUnread(), -1L), 2);

    // A system message cannot be answered; a read one cannot be signed for again.
    MessageWindow w;
    ASSERT_EQ(w.grid(Box::Inbox)->rowCount(), 2);
    // Row 0 has a system sender, so reply is disabled while set-read stays enabled.
    w.toggleTick(Box::Inbox, 0);
    w.updateInboxButtons();
    EXPECT_FALSE(w.replyButton()->isEnabled());
    EXPECT_TRUE(w.setReadButton()->isEnabled());
    w.setRead();
    // setRead lowers both the stored unread count and the session's count from 2 to 1.
    EXPECT_EQ(test::valueOr(test::messageStore().countUnread(), -1L), 1);
    EXPECT_EQ(session().lngMessageCount, 1);
    EXPECT_EQ(MessageStore::boxState(false), "100000000100");
    EXPECT_EQ(MessageStore::boxState(true), "111001000100");
}

// The window answers its own sub-window's activation, not the main
// window's (a modal dialog closing, another program in front).
TEST_P(Messages, WindowReloadsWhenItsSubWindowIsActivated)
{
    QMdiArea area;
    core::ChildWindow::trackActivation(&area);
    auto* w = new MessageWindow;
    QMdiSubWindow* mine = area.addSubWindow(w);
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    area.show();
    mine->show();
    other->show();
    area.setActiveSubWindow(mine);
    EXPECT_EQ(w->grid(Box::Inbox)->rowCount(), 0);
    EXPECT_EQ(w->toolbarState(), MessageStore::boxState(false));

    sendAs(bo->session(), {"ann"}, "到了");
    test::letClockPass();
    QEvent activate(QEvent::WindowActivate);
    // A WindowActivate sent straight to the widget does not reload it, so the new message stays
    // hidden.
    QApplication::sendEvent(w, &activate);
    EXPECT_EQ(w->grid(Box::Inbox)->rowCount(), 0);

    area.setActiveSubWindow(other);
    EXPECT_EQ(w->grid(Box::Inbox)->rowCount(), 0);
    // Only its own sub-window becoming active again reloads it, which brings in the new message
    // and refreshes the toolbar state and session count.
    area.setActiveSubWindow(mine);
    EXPECT_EQ(w->grid(Box::Inbox)->rowCount(), 1);
    EXPECT_EQ(w->toolbarState(), MessageStore::boxState(true));
    EXPECT_EQ(session().lngMessageCount, 1);
}

TEST_P(Messages, WindowTicksRepliesAndDeletes)
{
    sendAs(bo->session(), {"ann"}, "一");
    sendAs(bo->session(), {"ann"}, "二");
    sendAs(bo->session(), {"ann"}, "三");
    test::letClockPass();
    MessageWindow w;
    grid::Grid* in = w.grid(Box::Inbox);
    ASSERT_EQ(in->rowCount(), 3);
    // Unread rows show "*" in Tick; the first toggle gives "1" and the second "0". Rows come
    // newest first, so "三" is row 0.
    EXPECT_EQ(in->value(0, "Tick").toString(), "*");
    EXPECT_EQ(in->text(0, "Content"), "三");
    EXPECT_EQ(session().lngMessageCount, 3);
    w.toggleTick(Box::Inbox, 0);
    EXPECT_EQ(in->value(0, "Tick").toString(), "1");
    w.toggleTick(Box::Inbox, 0);
    EXPECT_EQ(in->value(0, "Tick").toString(), "0");

    // Reply to three ticked messages of one sender: three rows back to that sender.
    w.selectAll(Box::Inbox, true);
    // onModal is armed before the click because the dialog's own loop blocks the click; the
    // zero-delay timer fires inside that loop.
    test::onModal<MessageComposer>([](MessageComposer* c) {
        EXPECT_EQ(c->windowTitle(), "回复消息");
        EXPECT_EQ(c->userList()->count(), 3);
        c->textEdit()->setPlainText("收到");
        c->okButton()->click();
    });
    w.replyButton()->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ass_Message WHERE User_From = 'ann' AND User_To = 'b''o' "
                          "AND Content = '收到'").toInt(), 3);
    EXPECT_EQ(seams.messages.texts(), QStringList{"消息发送成功!"});

    // Deleting two ticked unread messages lowers the count by two.
    w.LoadMessageBox(Box::Inbox);
    w.selectAll(Box::Inbox, false);
    // Rows 0 and 2 hold "三" and "一", so "二" remains and the count drops from 3 to 1.
    w.toggleTick(Box::Inbox, 0);
    w.toggleTick(Box::Inbox, 2);
    // The queued Yes answers the delete confirmation.
    seams.messages.answers = {ui::Answer::Yes};
    w.DeleteMessages();
    EXPECT_EQ(in->rowCount(), 1);
    EXPECT_EQ(in->text(0, "Content"), "二");
    EXPECT_EQ(session().lngMessageCount, 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ass_Message WHERE User_To = 'ann'").toInt(), 1);

    // Viewing the last unread one marks it read and lowers the count.
    in->setCurrentCell(0, in->columnByKey("Content"));
    test::onModal<MessageComposer>([](MessageComposer* c) {
        EXPECT_EQ(c->userTypeLabel()->text(), "发件人");
        EXPECT_EQ(c->textEdit()->toPlainText(), "二");
        EXPECT_FALSE(c->okButton()->isVisible());
        c->cancelButton()->click();
    });
    w.OpenMessage();
    EXPECT_EQ(session().lngMessageCount, 0);
    EXPECT_EQ(test::valueOr(test::messageStore().countUnread(), -1L), 0);
}

TEST_P(Messages, ComposerChecksBeforeSending)
{
    // Each case expects exactly one message. The duplicated cy in the last case sends two rows,
    // which the count after the loop checks.
    struct Case { QStringList ids; QString text; QString shown; };
    const std::vector<Case> cases = {
        {{}, "", "请输入相关的数据!"},
        {{}, "hello", "收件人不能为空!"},
        {{"cy"}, "   ", "消息不能为空!"},
        {{"cy", "cy"}, "it's", "消息发送成功!"},
    };
    for (const Case& c : cases) {
        seams.messages.clear();
        MessageComposer dlg(nullptr, c.ids, c.ids);
        // Empty text leaves the editor untouched.
        if (!c.text.isEmpty())
            dlg.textEdit()->setPlainText(c.text);
        dlg.okButton()->click();
        EXPECT_EQ(seams.messages.texts(), QStringList{c.shown}) << c.text.toStdString();
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ass_Message WHERE User_To = 'cy' AND Content = 'it''s'").toInt(), 2);

    // Clearing and picking again sends only to the newly picked users.
    messageHooks().pickUsers = [](QWidget*, const QString&, bool, bool) {
        return std::vector<UserChoice>{{"b'o", "博"}};
    };
    MessageComposer dlg;
    dlg.addRecipients({{"cy", "陈"}});
    dlg.clearButton()->click();
    dlg.addButton()->click();
    EXPECT_EQ(dlg.recipientIds(), QStringList{"b'o"});
    EXPECT_EQ(dlg.userList()->item(0)->text(), "博");
}

TEST_P(Messages, AlertCountsDownAndOpensTheWindow)
{
    session().lngMessageCount = 4;
    int opened = 0;
    messageHooks().showMessageWindow = [&] { ++opened; };
    {
        MessageAlert alert;
        EXPECT_EQ(alert.question()->text(), "您有4条新的消息,是否查看?");
        alert.show();
        // The first tick shows 30 and each later tick one less, so tick n shows 31 − n. The loop
        // brings the total to 30 ticks, giving "1秒...", and the 31st tick shows the closing text
        // and hides the alert.
        alert.tick();
        EXPECT_EQ(alert.countdown()->text(), "30秒...");
        alert.tick();
        EXPECT_EQ(alert.countdown()->text(), "29秒...");
        for (int i = 2; i < 30; ++i)
            alert.tick();
        EXPECT_EQ(alert.countdown()->text(), "1秒...");
        EXPECT_TRUE(alert.isVisible());
        alert.tick();
        EXPECT_EQ(alert.countdown()->text(), "窗口即将关闭...");
        EXPECT_FALSE(alert.isVisible());
    }
    {
        MessageAlert alert;
        alert.show();
        alert.yesButton()->click();
        EXPECT_EQ(opened, 1);
    }
    // With the main window disabled, Yes does not open the window: opened stays 1 and a message is
    // shown instead.
    QWidget main;
    main.setEnabled(false);
    messageHooks().mainWindow = [&] { return &main; };
    MessageAlert alert;
    alert.show();
    alert.yesButton()->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seams.messages.texts(), QStringList{"无法跳转到在线消息窗口,因为主窗口当前无效!"});
}

TEST_P(Messages, AMessageDeletedMeanwhileIsToldAsGoneAndLeavesTheCount)
{
    sendAs(bo->session(), {"ann"}, "收回");
    test::letClockPass();
    const qint64 id = db().scalar("SELECT ID FROM ass_Message").toLongLong();
    MessageWindow w;
    EXPECT_EQ(session().lngMessageCount, 1);
    // The row is deleted behind the open window, which has already counted it.
    ASSERT_TRUE(db().exec("DELETE FROM ass_Message WHERE ID = ?", {id}));
    EXPECT_EQ(test::messageStore().loadOne(id, Box::Inbox).error().kind, StoreError::Kind::Missing);

    seams.messages.clear();
    // The viewer is opened by id on the deleted row; it only reports the deletion and marks
    // nothing read.
    MessageComposer viewer(nullptr, id, Box::Inbox);
    EXPECT_EQ(seams.messages.texts(), QStringList{"数据已被删除,请重新查询!"});
    EXPECT_EQ(session().lngMessageCount, 1);  // nothing was marked read
}

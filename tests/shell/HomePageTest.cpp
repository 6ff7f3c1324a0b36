// Home page reminders and news, reminder switches and the message poll.
#include "messages/data/MessageStore.h"
#include "messages/data/NewsStore.h"
#include "platform/grid/Grid.h"
#include "shell/HomePage.h"
#include "core/StoreCalls.h"
#include "shell/data/HomePageStore.h"
#include "support/StoreResults.h"
#include "shell/Messaging.h"
#include "messages/MessageWindow.h"
#include "core/Hooks.h"
#include "shell/ReminderSettingsDialog.h"
#include "shell/MessagePoll.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <thread>

using namespace k7;
using namespace k7::shell;

// Adds two users, one whose id holds a quote (written 'an''n' in the SQL, so the id is an'n), and
// signs in as that user on a fixed day, which makes every query's quoting and date window
// reproducible.
class HomePageDb : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('an''n', '安'), ('bo', '博')"));
        session().strUserID = "an'n";
        // A fixed day lets the order-date windows below be worked out by hand.
        session().strToday = "20261214";
        session().lngMessageCount = 0;
    }
    void TearDown() override
    {
        // Resets the page hooks, so a hook set by one test, such as an openTile that captures its
        // locals, does not outlive it.
        HomePage::hooks() = HomePage::Hooks{};
        test::DbTest::TearDown();
    }
};
K7_DB_TEST_SUITE(HomePageDb);

HomePageStore homeStore() { return core::SessionStore<HomePageStore>(); }
messages::NewsStore newsStore() { return core::SessionStore<messages::NewsStore>(); }
// Falls back to all 9s, so a failed read can't pass for any stored 0/1 switch values.
ReminderSwitches switches() { return test::valueOr(homeStore().switches(), ReminderSwitches{9, 9, 9, 9, 9, 9}); }
long count(int code, const QString& today, int startDays, int endDays)
{
    // -1 marks a failed count, which no real count can equal.
    return test::valueOr(homeStore().count(code, today, startDays, endDays), -1L);
}

TEST_P(HomePageDb, EmptyDatabaseCountsZeroAndSwitchesRoundTrip)
{
    ReminderSwitches sw = switches();
    // On an empty database the first four switches are on and the last two off.
    EXPECT_EQ(sw, (ReminderSwitches{1, 1, 1, 1, 0, 0}));
    // All six switches on gives six entries in switch order, each with a count of zero here.
    const auto all = homeStore().reminders({1, 1, 1, 1, 1, 1}, "20261214", 3, 3);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].text, "需要联系客户: 0 家");
    EXPECT_EQ(all[5].text, "截播订单: 0 张");
    EXPECT_TRUE(seams.messages.shown.empty());

    ASSERT_TRUE(homeStore().writeSwitches({0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(switches(), (ReminderSwitches{0, 1, 0, 1, 0, 1}));
    // Switches {0,1,0,1,0,1} leave codes 2, 4 and 6, so the second entry has code 4: codes follow
    // the switch positions from 1.
    const auto some = homeStore().reminders(switches(), "20261214", 0, 0);
    ASSERT_EQ(some.size(), 3u);
    EXPECT_EQ(some[1].code, 4);
    // Date arithmetic on yyyyMMdd text crosses month and year: 20261229 plus 7 days is 20270105.
    EXPECT_EQ(HomePageStore::addDays("20261229", 7), "20270105");
}

// With today 20261214: code 5 over 3 days covers starts up to 20261217, O1 (own client) and O2
// (other client), so 1 for own clients and 2 for all, and 0 days matches none; code 6 over 4, 16
// and 17 days covers ends up to 20261218, 20261230 and 20261231, so 1, 2 and 3 orders.
TEST_P(HomePageDb, OrderCountsFollowTheClientScope)
{
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Date1) VALUES "
                          "(1, 'mine', 'an''n', '20261214'), (2, 'theirs', 'bo', '20261214')"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Start_Date, End_Date) VALUES "
                          "('O1', 1, '20261215', '20261230'), ('O2', 2, '20261217', '20261218'), "
                          "('O3', 2, '20261230', '20261231')"));
    struct Case { int code; int days; bool all; long expected; };
    const std::vector<Case> cases = {
        {1, 0, false, 1}, {5, 3, false, 1}, {5, 3, true, 2}, {5, 0, true, 0}, {6, 4, true, 1}, {6, 16, true, 2}, {6, 17, true, 3},
    };
    for (const Case& c : cases) {
        session().blnAllClients = c.all;
        EXPECT_EQ(count(c.code, "20261214", c.days, c.days), c.expected)
            << c.code << " " << c.days << " " << c.all;
    }
    // A security_Client row grants client 2 to an'n, so its order counts without the all-clients
    // flag: O1 and O2 over 3 days gives 2.
    ASSERT_TRUE(db().exec("INSERT INTO security_Client (User_ID, Client_ID) VALUES ('an''n', 2)"));
    session().blnAllClients = false;
    EXPECT_EQ(count(5, "20261214", 3, 3), 2);
}

TEST_P(HomePageDb, OrdersWaitingForTheUsersStepCountOncePerOrder)
{
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Create_User) VALUES "
                          "(1, 'mine', 'an''n'), (2, 'theirs', 'bo')"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Order_Status, Is_Active, Cancel_Status) VALUES "
                          "('O1', 1, 2, 1, 0), ('O2', 2, 1, 1, 0), ('O3', 1, 1, 0, 0), ('O4', 1, 1, 1, 1), "
                          "('O5', 1, 3, 1, 0), ('O6', 1, 1, 1, 0)"));
    // O1 has two open rows of the user at its step (one order); O2 belongs to
    // a client of someone else; O3 is inactive, O4 cancelled; O5 waits at
    // another step; O6's row is done or someone else's.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_User (Order_ID, \"row\", Item, User_ID, Audit_Flag) VALUES "
                          "('O1', 1, 2, 'an''n', 0), ('O1', 2, 2, 'an''n', 0), ('O2', 1, 1, 'an''n', 0), "
                          "('O3', 1, 1, 'an''n', 0), ('O4', 1, 1, 'an''n', 0), ('O5', 1, 2, 'an''n', 0), "
                          "('O6', 1, 1, 'an''n', 1), ('O6', 2, 1, 'bo', 0)"));
    // All clients: O1 (two rows, counted once) and O2 give 2; own clients keep O1 alone.
    session().blnAllClients = true;
    EXPECT_EQ(count(4, "20261214", 0, 0), 2);
    session().blnAllClients = false;
    EXPECT_EQ(count(4, "20261214", 0, 0), 1);
    // As bo, the only open row is O6's, but O6's client belongs to an'n, so it counts only in the
    // all-clients scope.
    session().strUserID = "bo";
    EXPECT_EQ(count(4, "20261214", 0, 0), 0);  // O6 only, a client of an'n
    session().blnAllClients = true;
    EXPECT_EQ(count(4, "20261214", 0, 0), 1);
}

TEST_P(HomePageDb, PollAlertsOnlyWhenTheCountChangesAboveZero)
{
    int alerts = 0;
    long shown = 0;
    MessagePoll poll;
    poll.showAlert = [&] {
        ++alerts;
        shown = Session::current().lngMessageCount;
    };
    // With a two-minute interval the first tick only advances the tick counter; the second counts
    // and resets it to 0.
    session().intCheckMinute = 2;
    poll.tick();
    EXPECT_EQ(poll.ticks(), 1);

    // A second session with its own connection sends as bo, so the message comes from another
    // user; it names an'n three times, and the alert later reports a count of 3.
    Session bo;
    bo.newDb().open(testDb().settings());
    bo.strUserID = "bo";
    Session::install(&bo);
    ASSERT_TRUE(core::SessionStore<messages::MessageStore>().send({"an'n", "an'n", "an'n"}, "hi"));
    // The test's session is put back before ticking, so the poll counts an'n's messages.
    Session::install(&session());
    std::this_thread::sleep_for(std::chrono::milliseconds(15));

    poll.tick();  // second tick: counts
    EXPECT_EQ(poll.ticks(), 0);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(shown, 3);
    // check() returns true only when it alerts; the same count again does not.
    EXPECT_FALSE(poll.check());  // unchanged
    ASSERT_TRUE(db().exec("UPDATE ass_Message SET Read_Flag = 1"));
    // A drop to zero is stored in the session without an alert, so the next rise from zero to 1
    // alerts again.
    EXPECT_FALSE(poll.check());  // down to zero: stored, no alert
    EXPECT_EQ(session().lngMessageCount, 0);
    ASSERT_TRUE(db().exec("UPDATE ass_Message SET Read_Flag = 0 WHERE ID = 1"));
    EXPECT_TRUE(poll.check());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(alerts, 2);
}

// Of three items only the first two are valid on 20261214; the third starts tomorrow. With both
// unread the first comes first, and once read it falls behind the unread one.
TEST_P(HomePageDb, NewsValidTodayUnreadFirst)
{
    const QDate today(2026, 12, 14);
    ASSERT_TRUE(newsStore().save(0, "一", "b", today.addDays(-3), today));
    ASSERT_TRUE(newsStore().save(0, "二", "b", today, today));
    ASSERT_TRUE(newsStore().save(0, "明", "b", today.addDays(1), today.addDays(2)));
    ASSERT_TRUE(db().exec("UPDATE re_News SET Create_Date = '20261201' WHERE News_ID = 2"));
    std::vector<messages::NewsHeadline> news;
    ASSERT_TRUE(test::take(newsStore().current("20261214"), news));
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0].title, "一");
    ASSERT_TRUE(newsStore().markRead(1));
    ASSERT_TRUE(test::take(newsStore().current("20261214"), news));
    EXPECT_EQ(news[0].title, "二");
    EXPECT_TRUE(news[1].read);
}

// The boxes start from the stored switches; Cancel discards the changes, OK writes them and
// reports success once.
TEST_P(HomePageDb, ReminderSettingsDialogWritesTheBoxes)
{
    {
        ReminderSettingsDialog dlg;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(dlg.flag(i)->isChecked(), i < 4) << i;
        dlg.flag(0)->setChecked(false);
        dlg.flag(5)->setChecked(true);
        dlg.cancelButton()->click();
    }
    EXPECT_EQ(switches(), (ReminderSwitches{1, 1, 1, 1, 0, 0}));
    ReminderSettingsDialog dlg;
    dlg.flag(0)->setChecked(false);
    dlg.okButton()->click();
    EXPECT_EQ(switches(), (ReminderSwitches{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(seams.messages.texts(), QStringList{"自定义设置成功!"});
}

TEST_P(HomePageDb, ShortcutsFollowTheChangeRightAndNewsShowUnreadFirst)
{
    // Group G1 may change Order but not Client, so the client tile is inactive and the order tiles
    // active.
    ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                          "VALUES ('G1', 'Client', 0, 1, 1, 1), ('G1', 'Order', 1, 1, 1, 1)"));
    session().strGroupID = "G1";
    const QDate today(2026, 12, 14);
    ASSERT_TRUE(newsStore().save(0, "已读", "b", today, today));
    ASSERT_TRUE(newsStore().save(0, "未读", "b", today, today));
    ASSERT_TRUE(newsStore().markRead(1));
    // Only the first reminder is on, so after the counts arrive the reminder section holds one
    // line.
    ASSERT_TRUE(homeStore().writeSwitches({1, 0, 0, 0, 0, 0}));

    std::vector<QString> opened;
    HomePage::hooks().openTile = [&](const HomeTile& t) { opened.push_back(t.caption); };
    HomePage page;
    EXPECT_FALSE(page.tileActive(2, 2));  // 客户登记 without Change
    EXPECT_TRUE(page.tileActive(4, 6));   // 录入订单 and 订单审核 go together
    EXPECT_TRUE(page.tileActive(6, 6));
    // A click opens a tile only once pointAt over an active tile has made the hand pointer; clicks
    // before it, or over an inactive tile, do nothing.
    page.clickCell(4, 6);  // the pointer has not become the hand yet
    page.pointAt(2, 2);
    page.clickCell(2, 2);
    EXPECT_TRUE(opened.empty());
    page.pointAt(6, 6);
    EXPECT_TRUE(page.handPointer());
    page.clickCell(6, 6);
    EXPECT_EQ(opened, std::vector<QString>{"订单审核"});
    // Opening the order review tile copies Order's four rights into the session.
    EXPECT_EQ(session().strRights, "1111");

    grid::Grid* g = page.newsGrid();
    // Collects the Title column of every grid row, headings and indented items alike.
    const auto titles = [g] {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->text(r, "Title");
        return out;
    };
    // The news are there at once; the counts wait for the first paint.
    EXPECT_FALSE(page.remindersReady());
    // Before the counts, the grid holds the two headings and the news, the unread item above the
    // read one.
    EXPECT_EQ(titles(), (QStringList{"系统消息", "公告通知", "    未读", "    已读"}));
    EXPECT_TRUE(page.newsMarked(2));
    EXPECT_FALSE(page.newsMarked(3));
    // Activating an unread item marks it read; a second activation adds no second re_News_User
    // row.
    page.activateEntry(2);
    page.activateEntry(2);
    EXPECT_FALSE(page.newsMarked(2));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM re_News_User WHERE News_ID = 2").toInt(), 1);

    // Showing the page paints it, which starts the counts; the wait gives up after five seconds.
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&page] { return page.remindersReady(); }, 5000));
    EXPECT_EQ(titles(), (QStringList{"系统消息", "    需要联系客户: 0 家", "公告通知", "    未读", "    已读"}));
    // An item read before the counts came stays unmarked.
    EXPECT_FALSE(page.newsMarked(3));
}

// Repeated show calls reuse the open windows: two pairs of calls leave two sub-windows, one of
// each kind.
TEST_P(HomePageDb, MainWindowKeepsOneMessageWindowAndOneHomePage)
{
    QMainWindow main;
    auto* mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    Messaging messaging(&main, mdi);
    // Creating Messaging sets the start hook that begins its poll.
    ASSERT_TRUE(core::hooks().startMessageTimer);
    core::hooks().startMessageTimer();
    EXPECT_TRUE(messaging.poll().isActive());
    messaging.showHomePage();
    messaging.showHomePage();
    messaging.showMessageWindow();
    messaging.showMessageWindow();
    EXPECT_EQ(mdi->subWindowList().size(), 2);
    EXPECT_EQ(main.findChildren<messages::MessageWindow*>().size(), 1);
    EXPECT_EQ(main.findChildren<HomePage*>().size(), 1);
}

// The user dialog driven as an administrator would: pick lists, ticks by
// mouse, filters, switches, OK, "连续新增" and the account mail.
#include "admin/UserDialog.h"
#include "core/Passwords.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/mail/Mailer.h"
#include "platform/widgets/TextLimit.h"
#include "support/HeldValues.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::admin;

// Each test starts from a database holding two groups (SALES active, OLD not), two companies,
// three clients (client 1 under C1, clients 2 and 3 under C2) and a single sys_System row carrying
// a mail sender and SMTP host. Mails go to the recording member instead of a real transport.
class UserDialogTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // The session is filled before any dialog is created, so saved rows and the mail carry
        // ADMIN, 管理员 and the date 20261214.
        session().strUserID = "ADMIN";
        session().strUserName = "管理员";
        session().strToday = "20261214";
        session().intKeyUseUpper = 0;
        const char* rows[] = {
            "INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES ('SALES', '销售', 1), ('OLD', '旧', 0)",
            "INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', 'Acme'), ('C2', 'Beta')",
            "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID) VALUES (1, 'one', 'C1'), (2, 'two', 'C2'), "
            "(3, 'three', 'C2')",
            "DELETE FROM sys_System",
            "INSERT INTO sys_System (Mail_Address, Mail_SMTP) VALUES ('k7@k7.example', 'smtp.k7.example')",
        };
        // On a failing statement, ASSERT_TRUE returns from SetUp, and the streamed SQL names which
        // insert failed.
        for (const char* sql : rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // The recorder is a fixture member. TearDown sets the transport back to nullptr so nothing
        // keeps pointing at it once the fixture is destroyed.
        mail::setTransport(&mails);
    }
    void TearDown() override
    {
        mail::setTransport(nullptr);
        test::DbTest::TearDown();
    }
    // Answers the next pick list with its row holding `first` in column 0.
    static void pickRow(const QString& first)
    {
        // A zero-delay timer runs the lambda only once the event loop turns, which happens inside
        // the modal loop of the pick list. So pickRow must be called before the help-button click
        // that opens the list.
        QTimer::singleShot(0, [first] {
            // A failing ASSERT here leaves only this lambda, not the test, because the lambda
            // returns void.
            auto* p = qobject_cast<dialogs::PickList*>(QApplication::activeModalWidget());
            ASSERT_NE(p, nullptr);
            for (int r = 0; r < p->list()->rowCount(); ++r) {
                // The row is matched on column 1 of the list, and the first matching row is
                // confirmed.
                if (p->list()->value(r, 1).toString() == first) {
                    p->list()->setCurrentCell(r, 1);
                    p->confirm();
                    return;
                }
            }
            // Rejecting the list ends its modal loop, so a missing row fails the test instead of
            // leaving it waiting.
            ADD_FAILURE() << "no row " << first.toStdString();
            p->reject();
        });
    }
    // Sends a real mouse press and release at the centre of the cell, so the grid reacts as it
    // would to a user. The tab holding the grid must be current, which is why the test switches
    // tabs before clicking.
    static void click(grid::Grid* g, int row, const QString& key, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect cell = g->view()->visualRect(g->model()->index(row, g->columnByKey(key)));
        QTest::mouseClick(g->view()->viewport(), button, {}, cell.center());
    }
    // Returns the first row whose text in the column equals the value, or -1 when none does. IDs
    // are compared as text, such as "2".
    static int rowOf(grid::Grid* g, const QString& key, const QString& value)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, key).toString() == value)
                return r;
        return -1;
    }
    // Collects every mail the code under test sends. A fresh fixture per test means each test
    // starts with none.
    mail::RecordingTransport mails;
};
K7_DB_TEST_SUITE(UserDialogTest);

TEST_P(UserDialogTest, AnAdministratorCreatesAUserWithGrantsAndAMail)
{
    UserDialog dlg(RecordRequest::newRecord());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // A new user starts with the active box ticked and the dialog counted as unchanged.
    EXPECT_TRUE(dlg.activeBox()->isChecked());
    EXPECT_FALSE(dlg.isChanged());

    // The comma in "w,ang" is typed on purpose: the saved key asserted later is "wang".
    dlg.field(0)->setText("w,ang");
    dlg.field(6)->setText("王五");
    dlg.field(2)->setText("Init-pw1");
    EXPECT_EQ(ui::typingLimit(dlg.field(2)), core::kPasswordMaxLength);
    // Queued before the click on help button 3. Picking C2 fills field 9 with that company's name,
    // Beta.
    pickRow("C2");
    dlg.helpButton(3)->click();
    EXPECT_EQ(dlg.field(9)->text(), "Beta");
    // OLD is inactive, so SALES is picked here; its name 销售 lands in field 3.
    pickRow("SALES");
    dlg.helpButton(0)->click();
    EXPECT_EQ(dlg.field(3)->text(), "销售");
    dlg.field(5)->setText("wang@k7.example");
    dlg.mailBox()->setChecked(true);

    // Ticks follow only the left button on the tick column.
    dlg.tabs()->setCurrentIndex(1);
    grid::Grid* clients = dlg.scopeGrid(0);
    const int two = rowOf(clients, "Client_ID", "2");
    ASSERT_GE(two, 0);
    // A right click on the tick column and a left click on the name column must both leave the row
    // unticked. The left click on Select then ticks it.
    click(clients, two, "Select", Qt::RightButton);
    click(clients, two, "Client_Name");
    EXPECT_FALSE(clients->isChecked(two, clients->columnByKey("Select")));
    click(clients, two, "Select");
    EXPECT_TRUE(clients->isChecked(two, clients->columnByKey("Select")));

    // "已选择" shows the ticked client only; the branch list narrows by company.
    dlg.displayList(0)->setCurrentIndex(1);
    emit dlg.displayList(0)->activated(1);
    for (int r = 0; r < clients->rowCount(); ++r)
        EXPECT_EQ(clients->isRowHidden(r), r != two) << r;
    dlg.displayList(0)->setCurrentIndex(0);
    emit dlg.displayList(0)->activated(0);
    // The branch list holds 所有 plus one entry per company of the listed clients. Choosing index 1,
    // Acme, hides client 2, which belongs to C2.
    EXPECT_EQ(dlg.branchList(0)->count(), 3);  // 所有, Acme, Beta
    dlg.branchList(0)->setCurrentIndex(1);
    emit dlg.branchList(0)->activated(1);
    EXPECT_TRUE(clients->isRowHidden(two));

    // Client 2 is hidden by the branch filter when OK is pressed, yet it is still the one granted.
    // A hidden row keeps its tick.
    dlg.okButton()->click();
    EXPECT_TRUE(dlg.recordResult().changed);
    EXPECT_EQ(dlg.recordResult().savedKey, "wang");
    EXPECT_EQ(seams.messages.texts(), QStringList({"修改保存成功!"}));
    // Company and group IDs are concatenated so a single query checks both: C2 and SALES.
    EXPECT_EQ(db().scalar("SELECT Company_ID || Group_ID FROM sys_User WHERE User_ID='wang'").toString(), "C2SALES");
    EXPECT_EQ(db().scalar("SELECT Client_ID FROM Security_Client WHERE User_ID='wang'").toInt(), 2);
    // Exactly one mail goes out, to the typed address. Its body carries the ID without its comma
    // and the password in plain text.
    ASSERT_EQ(mails.sent.size(), 1u);
    EXPECT_EQ(mails.sent[0].recipients, QStringList({"wang@k7.example"}));
    EXPECT_TRUE(mails.sent[0].body.contains("用户代号:wang,登录密码:Init-pw1."));
}

// OK on an empty new record only shows a message. The later checks then name the first missing
// field.
TEST_P(UserDialogTest, ChecksFocusTheirFieldAndNothingIsWritten)
{
    UserDialog dlg(RecordRequest::newRecord());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList({"请输入相关的数据!"}));
    // The shown messages are cleared so each later expectation sees only the message of the next
    // click.
    seams.messages.shown.clear();

    // ",," leaves an empty ID once commas are dropped. The failed check switches back to tab 0 and
    // focuses field 0, even though tab 2 was current.
    dlg.field(0)->setText(",,");
    dlg.field(6)->setText("x");
    dlg.tabs()->setCurrentIndex(2);
    dlg.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList({"用户代号不能不空!"}));
    EXPECT_EQ(dlg.tabs()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), dlg.field(0));
    seams.messages.shown.clear();

    // With a valid ID the next check is the password: focus moves to field 2, the dialog stays
    // open and no row for "new" is written.
    dlg.field(0)->setText("new");
    dlg.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList({"登录密码不能为空!"}));
    EXPECT_EQ(QApplication::focusWidget(), dlg.field(2));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sys_User WHERE User_ID='new'").toInt(), 0);
}

TEST_P(UserDialogTest, AShowAllSwitchHidesItsTabAndEditingKeepsThePassword)
{
    // A real hash is stored so the later checks can show that editing leaves it byte for byte as
    // it was.
    const QString hash = core::HashPassword("mine");
    ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Company_ID, Dept_ID, PW_Status, "
                          "PW_Date, Mail) VALUES ('li', '李', ?, 'GONE', 'C1', 'D9', 0, '20250505', 'li@k7.example')",
                          {hash}));
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('li', 3)"));
    // li is stored with group GONE, which has no sys_Group row, PW_Status 0, and client 3 granted.
    UserDialog dlg(RecordRequest::edit("li"));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(dlg.field(0)->isReadOnly());
    // The password field starts empty when editing; a stored hash is never put back into it.
    EXPECT_TRUE(dlg.field(2)->text().isEmpty());  // never shown
    EXPECT_TRUE(dlg.field(3)->text().isEmpty());  // a group that is gone
    EXPECT_EQ(dlg.field(9)->text(), "Acme");
    // The continuous-add box is hidden when editing an existing record.
    EXPECT_FALSE(dlg.continuousBox()->isVisible());
    EXPECT_FALSE(dlg.isChanged());
    EXPECT_TRUE(dlg.scopeGrid(0)->isChecked(rowOf(dlg.scopeGrid(0), "Client_ID", "3"), 0));

    // Show-all switch 0 hides tab 1, the client grid, and unticking it shows the tab again.
    dlg.showAllBox(0)->setChecked(true);
    EXPECT_FALSE(dlg.tabs()->isTabVisible(1));
    dlg.showAllBox(0)->setChecked(false);
    EXPECT_TRUE(dlg.tabs()->isTabVisible(1));

    // The group that is gone refuses the save until one is picked.
    dlg.mailBox()->setChecked(true);
    // Because GONE has no name, the first OK is refused with the empty-group message until SALES
    // is picked.
    dlg.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList({"用户组不能为空!"}));
    pickRow("SALES");
    dlg.helpButton(0)->click();
    // Delete empties a pick box and its kept value.
    dlg.field(4)->setFocus();
    QTest::keyClick(dlg.field(4), Qt::Key_Delete);
    dlg.okButton()->click();
    // In edit mode a successful OK closes the dialog.
    EXPECT_FALSE(dlg.isVisible());
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT * FROM sys_User WHERE User_ID='li'", {}, rs));
    // The hash and PW_Date stay unchanged, but PW_Status goes from 0 to 1 because no password was
    // typed.
    EXPECT_EQ(rs.text(0, "Password"), hash);
    EXPECT_EQ(rs.integer(0, "PW_Status"), Held<int>(1));  // an untouched password is the user's own
    EXPECT_EQ(rs.text(0, "PW_Date"), "20250505");
    EXPECT_EQ(rs.text(0, "Group_ID"), "SALES");
    EXPECT_EQ(rs.text(0, "Dept_ID"), "");
    ASSERT_EQ(mails.sent.size(), 1u);
    // The edit mail says the account was changed and carries no password line.
    EXPECT_TRUE(mails.sent[0].body.contains(" 修改了您登录 "));
    EXPECT_FALSE(mails.sent[0].body.contains("登录密码:"));
}

TEST_P(UserDialogTest, ContinuousAddEmptiesTheDialogAndReadOnlyOnlyCloses)
{
    {
        UserDialog dlg(RecordRequest::newRecord());
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // With continuous add on, each OK saves and then empties the dialog for the next user
        // instead of closing it.
        dlg.continuousBox()->setChecked(true);
        for (const char* id : {"a1", "a2"}) {
            dlg.field(0)->setText(id);
            dlg.field(6)->setText("甲");
            dlg.field(2)->setText("pw");
            pickRow("C1");
            dlg.helpButton(3)->click();
            pickRow("SALES");
            dlg.helpButton(0)->click();
            // Show-all switch 3 hides tab 4 and is stored as Flag_Media, which is why the sum
            // below is 2 for the two users.
            dlg.showAllBox(3)->setChecked(true);
            // Select button 1 ticks every client in grid 0, so each user is granted all three
            // fixture clients.
            dlg.selectButton(1)->click();  // every client
            dlg.okButton()->click();
            EXPECT_TRUE(dlg.isVisible());
            // After each save, the ID is empty, switch 3 is off, tab 4 is back, no change is
            // pending and no client is ticked.
            EXPECT_TRUE(dlg.field(0)->text().isEmpty());
            EXPECT_FALSE(dlg.showAllBox(3)->isChecked());
            EXPECT_TRUE(dlg.tabs()->isTabVisible(4));
            EXPECT_FALSE(dlg.isChanged());
            for (int r = 0; r < dlg.scopeGrid(0)->rowCount(); ++r)
                EXPECT_FALSE(dlg.scopeGrid(0)->isChecked(r, 0));
        }
        // The result names the last user saved, a2.
        EXPECT_EQ(dlg.recordResult().savedKey, "a2");
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Security_Client WHERE User_ID='a2'").toInt(), 3);
        EXPECT_EQ(db().scalar("SELECT SUM(Flag_Media) FROM sys_User WHERE User_ID IN ('a1','a2')").toInt(), 2);
    }
    // The second argument opens a1 read-only: OK is hidden and cancel reads 关闭.
    UserDialog ro(RecordRequest::edit("a1", true));
    ro.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ro));
    EXPECT_FALSE(ro.okButton()->isVisible());
    EXPECT_EQ(ro.cancelButton()->text(), "关闭");
    // Typing a new name and closing asks nothing and writes nothing, so a1 keeps 甲.
    ro.field(6)->setText("改");
    seams.messages.shown.clear();
    ro.cancelButton()->click();
    EXPECT_FALSE(ro.isVisible());
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_EQ(db().scalar("SELECT User_Name FROM sys_User WHERE User_ID='a1'").toString(), "甲");
}

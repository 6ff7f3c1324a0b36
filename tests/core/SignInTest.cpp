// Signing in: the attempt rules and the dialog driven by keyboard and mouse.
#include "CoreTestUtil.h"
#include "core/ChangePasswordDialog.h"
#include "core/Hooks.h"
#include "core/LoginDialog.h"
#include "core/Passwords.h"
#include "core/SignIn.h"
#include "shell/MainWindow.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace k7;
using namespace k7::core;

// Fixture for every sign-in test: two groups (SALES active, OLD inactive) and three users, so that
// each kind of refusal has a row to hit.
class SignInTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // The connection settings go into the temporary dir.
        // ThreeFailuresThenSuccessAndUncountedAttempts writes different settings the same way to
        // make the database unreachable.
        test::writeSettingsFile(session(), dir, testDb().settings());
        // Group names are non-ASCII, so the session's strGroupName check also covers reading text
        // back. OLD is inactive and drives the inactive-group refusal.
        ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES ('SALES', '销售', 1), ('OLD', '旧', 0)"));
        // The apostrophe in the id checks quoting everywhere: raw SQL in the tests doubles it
        // ('o''brien').
        addUser("o'brien", "Secret1", "SALES", 1);
        addUser("idle", "pw", "SALES", 0);
        addUser("oldgroup", "pw", "OLD", 1);
        // Each test starts signed out. Tests expect 0 after every failure and 1 only after a
        // success.
        session().intLoginState = 0;
    }
    void TearDown() override
    {
        // The hooks are reset so that a changePassword hook set by one test does not reach the
        // next.
        hooks() = Hooks{};
        test::DbTest::TearDown();
    }
    // Stores a hashed password with PW_Status 1 and PW_Date today. The user name is the id plus
    // "名", e.g. "o'brien名", which SuccessLoadsTheSessionAndLogs checks.
    void addUser(const QString& id, const QString& pw, const QString& group, int active)
    {
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Is_Active, PW_Status, PW_Date) "
                              "VALUES (?, ?, ?, ?, ?, 1, ?)",
                              {id, id + "名", HashPassword(pw), group, active, session().strToday}));
    }
    // Opens its own connection from the test settings. Counts therefore stay readable even after
    // failed attempts leave the session without a database. Key is quoted through Dialect::quote
    // rather than written bare.
    int logRows(const QString& key)
    {
        Database check;
        check.open(testDb().settings());
        return check.scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Login' AND %1 = ?")
                                .arg(Dialect::quote("Key")),
                            {key})
            .toInt();
    }
    // The database line passed to attempt. A blank line ("  ") is refused without counting.
    const QString line = "数据库\"x\"在服务器\"y\"上";
    QTemporaryDir dir;
};
K7_DB_TEST_SUITE(SignInTest);

TEST_P(SignInTest, SuccessLoadsTheSessionAndLogs)
{
    SignIn s;
    const auto r = s.attempt("o'brien", "Secret1", line);
    EXPECT_TRUE(r.signedIn);
    EXPECT_TRUE(r.closeDialog);
    EXPECT_EQ(session().intLoginState, 1);
    EXPECT_EQ(session().strUserID, "o'brien");
    EXPECT_EQ(session().strUserName, "o'brien名");
    EXPECT_EQ(session().strGroupName, "销售");
    // Only the length is checked: today is held as 8 characters.
    EXPECT_EQ(session().strToday.size(), 8);
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(logRows("Login"), 1);
    // On failure, the streamed text lists whatever messages were shown.
    EXPECT_TRUE(seams.messages.shown.empty()) << seams.messages.texts().join("; ").toStdString();
}

// The fourth counted failure closes the dialog whatever its cause. Focus goes to the password box
// only for a wrong password and to the user id otherwise. The closing message differs from the
// earlier ones.
TEST_P(SignInTest, FourCountedFailuresClose)
{
    SignIn s;
    using F = SignIn::Field;
    struct Step { QString user, pw; F focus; bool closes; };
    const Step steps[] = {
        {"o'brien", "secret1", F::Password, false},  // letter case counts
        {"idle", "pw", F::UserId, false},              // inactive user
        {"oldgroup", "pw", F::UserId, false},          // inactive group
        {"x' OR '1'='1", "", F::UserId, true},
    };
    for (const auto& st : steps) {
        const auto r = s.attempt(st.user, st.pw, line);
        EXPECT_FALSE(r.signedIn);
        EXPECT_EQ(r.focus, st.focus) << st.user.toStdString();
        EXPECT_EQ(r.closeDialog, st.closes) << st.user.toStdString();
    }
    EXPECT_EQ(seams.messages.texts(),
              QStringList({"登录密码输入错误!", "用户代号输入错误!", "用户代号输入错误!", "用户代号输入错误,请联系系统管理员!"}));
    for (const auto& m : seams.messages.shown)
        EXPECT_EQ(m.title, "登录系统");
    EXPECT_EQ(session().intLoginState, 0);
    // Each failed attempt closes the connection, so none is left open after four.
    EXPECT_FALSE(session().hasDb());  // closed after each failed attempt
    EXPECT_EQ(logRows("Login"), 0);
}

// An empty user id and a blank database line are refused without counting. The success after three
// failures is counted too, giving 4.
TEST_P(SignInTest, ThreeFailuresThenSuccessAndUncountedAttempts)
{
    SignIn s;
    EXPECT_FALSE(s.attempt("", "x", line).signedIn);
    EXPECT_FALSE(s.attempt("o'brien", "x", "  ").signedIn);
    EXPECT_EQ(s.counted(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(s.attempt("o'brien", "bad", line).closeDialog);
    EXPECT_TRUE(s.attempt("o'brien", "Secret1", line).signedIn);
    EXPECT_EQ(s.counted(), 4);

    // An unreachable database is not counted, however often.
    QTemporaryDir other;
    ConnectionSettings bad = testDb().settings();
    // SQLite gets a file path in a fresh empty dir, and other drivers get a database name. Either
    // way the connection fails.
    bad.database = bad.driver == DbDriver::Sqlite ? other.filePath("gone.db") : QStringLiteral("gone_db");
    test::writeSettingsFile(session(), other, bad);
    SignIn again;
    // Six tries, more than the four that would close on counted failures, still never close.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(again.attempt("o'brien", "Secret1", line).closeDialog);
    EXPECT_EQ(again.counted(), 0);
}

// The stored 'plain' is compared case-sensitively, so "PLAIN" fails. On success it is replaced by
// a hash that verifies against the same text.
TEST_P(SignInTest, APasswordFromBeforeHashingIsHashedOnSuccess)
{
    ASSERT_TRUE(db().exec("UPDATE sys_User SET Password = 'plain' WHERE User_ID = 'idle'"));
    ASSERT_TRUE(db().exec("UPDATE sys_User SET Is_Active = 1 WHERE User_ID = 'idle'"));
    SignIn s;
    EXPECT_FALSE(s.attempt("idle", "PLAIN", line).signedIn);
    EXPECT_TRUE(s.attempt("idle", "plain", line).signedIn);
    const QString stored = session().db().scalar("SELECT Password FROM sys_User WHERE User_ID = 'idle'").toString();
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword(stored, "plain"));
}

TEST_P(SignInTest, AnEmptyStoredPasswordNeverSignsIn)
{
    ASSERT_TRUE(db().exec("UPDATE sys_User SET Password = '', Is_Active = 1 WHERE User_ID = 'idle'"));
    SignIn s;
    // An empty stored password refuses an empty, a blank and an ordinary typed password alike.
    for (const QString& typed : {QString(), QStringLiteral(" "), QStringLiteral("pw")})
        EXPECT_FALSE(s.attempt("idle", typed, line).signedIn) << typed.toStdString();
    EXPECT_EQ(seams.messages.texts().value(0), "登录密码输入错误!");
    EXPECT_EQ(session().intLoginState, 0);
}

TEST_P(SignInTest, InitialPasswordLeadsToTheChangeDialog)
{
    // PW_Status 0 marks an administrator-assigned initial password. Sign-in still succeeds, but it
    // shows one notice and calls the changePassword hook once.
    ASSERT_TRUE(db().exec("UPDATE sys_User SET PW_Status = 0 WHERE User_ID = 'o''brien'"));
    int asked = 0;
    hooks().changePassword = [&](QWidget*) { ++asked; };
    SignIn s;
    EXPECT_TRUE(s.attempt("o'brien", "Secret1", line).signedIn);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "密码修改");
    EXPECT_EQ(seams.messages.shown[0].text, "您的密码为管理员分配的初始密码,请及时修改!");
}

TEST_P(SignInTest, DialogSignsInByKeyboardAndSignOutLogs)
{
    // A preset strUserID fills the user box. Return in the password box submits the dialog.
    session().strUserID = "o'brien";
    LoginDialog dlg;
    dlg.show();
    EXPECT_EQ(dlg.userIdBox()->text(), "o'brien");
    EXPECT_TRUE(dlg.databaseLine()->text().startsWith("数据库\""));
    dlg.passwordBox()->setFocus();
    QTest::keyClicks(dlg.passwordBox(), "Secret1");
    QTest::keyClick(dlg.passwordBox(), Qt::Key_Return);
    EXPECT_TRUE(dlg.signedIn());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(logRows("Login"), 1);

    // Signing out logs a "Logout" row and returns intLoginState to 0.
    shell::SignOut(nullptr);
    EXPECT_EQ(logRows("Logout"), 1);
    EXPECT_EQ(session().intLoginState, 0);
}

// The database line reads from its start, and shows the whole line where
// it fits a dialog.
TEST_P(SignInTest, TheDatabaseLineShowsItsStart)
{
    // A short name that fits and a 120-character name that cannot.
    for (const QString& name : {QStringLiteral("k7shared"), QString(120, u'库')}) {
        ConnectionSettings cs;
        cs.driver = DbDriver::Postgres;
        cs.server = "127.0.0.1:54777";
        cs.database = name;
        cs.user = "k7";
        WriteConnectionSettings(cs, session().strIniFile);
        LoginDialog dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        QLineEdit* box = dlg.databaseLine();
        const QString shown = "数据库\"" + name + "\"在服务器\"127.0.0.1:54777\"上";
        ASSERT_EQ(box->text(), shown);
        EXPECT_EQ(box->cursorPosition(), 0);
        // The first character stands at the box's left edge, not scrolled away.
        EXPECT_LT(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), box->fontMetrics().averageCharWidth() * 2);
        // The 600-pixel threshold splits the two names: the expectation is that only names under
        // 50 characters fit.
        const bool fits = box->fontMetrics().horizontalAdvance(shown) < 600;
        EXPECT_EQ(fits, name.size() < 50);
        if (fits) {
            EXPECT_GE(box->contentsRect().width(), box->fontMetrics().horizontalAdvance(shown));
        }
    }
}

TEST_P(SignInTest, DialogCancelLeavesNobodySignedIn)
{
    LoginDialog dlg;
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(dlg.signedIn());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(session().intLoginState, 0);
}

// Boxes 0 to 2 hold the old password, the new one and its confirmation. The new password carries
// an apostrophe to check quoting on the update.
TEST_P(SignInTest, ChangePasswordDialog)
{
    session().strUserID = "o'brien";
    ChangePasswordDialog dlg;
    dlg.show();
    QTest::keyClicks(dlg.box(0), "Secret1");
    QTest::keyClicks(dlg.box(1), "Neu'1");
    QTest::keyClicks(dlg.box(2), "Neu'1");
    QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(seams.messages.texts(), QStringList({"密码修改成功!"}));
    EXPECT_TRUE(VerifyPassword(db().scalar("SELECT Password FROM sys_User WHERE User_ID = 'o''brien'").toString(), "Neu'1"));
}

// The dialog tells what the rules refused, under its own title; a failed read
// of the user's row is shown as a read error first.
TEST_P(SignInTest, ChangePasswordDialogTellsWhyNot)
{
    // titles lists every message title in order. lastText is the final message, which SCOPED_TRACE
    // also uses to name the case.
    struct Case {
        const char* user;
        const char* oldPassword;
        const char* confirmation;
        bool tableGone;
        QStringList titles;
        QString lastText;
    };
    const Case cases[] = {
        {"o'brien", "wrong", "Neu'1", false, {"修改密码"}, "旧密码输入错误!"},
        {"o'brien", "Secret1", "neu'1", false, {"修改密码"}, "两次密码输入不正确!"},
        {"ghost", "Secret1", "Neu'1", false, {"修改密码"}, "用户[ghost]不存在!"},
        {"o'brien", "Secret1", "Neu'1", true, {"错误", "修改密码"}, "用户[o'brien]不存在!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastText.toStdString());
        // Messages are cleared per case so that titles reflect this case alone.
        seams.messages.clear();
        session().strUserID = c.user;
        // Renaming sys_User makes the user's row unreadable. That shows an "错误" message first,
        // then the refusal as a missing user.
        if (c.tableGone) {
            ASSERT_TRUE(db().exec("ALTER TABLE sys_User RENAME TO sys_User_Away"));
        }
        ChangePasswordDialog dlg;
        dlg.show();
        QTest::keyClicks(dlg.box(0), c.oldPassword);
        QTest::keyClicks(dlg.box(1), "Neu'1");
        QTest::keyClicks(dlg.box(2), c.confirmation);
        QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        if (c.tableGone) {
            // The table is restored right after the click so that later cases and the final check
            // find it.
            ASSERT_TRUE(db().exec("ALTER TABLE sys_User_Away RENAME TO sys_User"));
        }
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        QStringList titles;
        for (const auto& shown : seams.messages.shown) {
            titles << shown.title;
            EXPECT_EQ(shown.icon, ui::Icon::Critical);
        }
        EXPECT_EQ(titles, c.titles);
        ASSERT_FALSE(seams.messages.shown.empty());
        EXPECT_EQ(seams.messages.shown.back().text, c.lastText);
    }
    // After every refusal the original password still verifies, so no case changed it.
    EXPECT_TRUE(VerifyPassword(db().scalar("SELECT Password FROM sys_User WHERE User_ID = 'o''brien'").toString(), "Secret1"));
}

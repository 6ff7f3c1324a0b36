// Start-up paths, one copy per logon, the connection settings and reconnect dialogs.
#include "CoreTestUtil.h"
#include "core/ConnectionDialog.h"
#include "core/Hooks.h"
#include "core/Scramble.h"
#include "core/Startup.h"
#include "platform/ini/IniFile.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QTest>

using namespace k7;
using namespace k7::core;

// Two calls to InitStartupPaths show how the application and temp directories are derived from its
// two arguments, then two QLockFile objects on one path play two running copies of the program.
TEST(Startup, PathsAndSecondCopy)
{
    Session s;
    Session::install(&s);
    // With an empty second argument the temp path falls under the application path's icon/temp
    // folder, and "/" already ends in a slash so nothing is added to it.
    InitStartupPaths("/", "");
    EXPECT_EQ(s.strAppPath, "/");
    EXPECT_EQ(s.strIniFile, "/config_R4.ini");
    EXPECT_EQ(s.strTempPath, "/icon/temp/");
    // A directory given without a trailing slash, as "/opt/k7", comes back with one, and a temp
    // argument replaces the default folder.
    InitStartupPaths("/opt/k7", "/tmp");
    EXPECT_EQ(s.strAppPath, "/opt/k7/");
    EXPECT_EQ(s.strTempPath, "/tmp/");
    EXPECT_EQ(s.intLoginState, 0);
    // Session::install points the shared session at a stack object, so it is set back to null
    // before s goes out of scope.
    Session::install(nullptr);

    QTemporaryDir dir;
    // Both lock objects name the same file: the second is refused while the first holds the lock
    // and succeeds once it is unlocked.
    QLockFile first(dir.filePath("k7.lock"));
    QLockFile second(dir.filePath("k7.lock"));
    EXPECT_TRUE(TakeSingleInstanceLock(first));
    EXPECT_FALSE(TakeSingleInstanceLock(second));
    first.unlock();
    EXPECT_TRUE(TakeSingleInstanceLock(second));
}

// Each test gets the database from DbTest plus a settings file written into its own temporary
// directory, so the dialogs read the test connection.
class ConnectionDialogs : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        test::writeSettingsFile(session(), dir, testDb().settings());
    }
    void TearDown() override
    {
        // Hooks go back to their defaults so a quit lambda capturing a test's local counter cannot
        // run after that test ends.
        hooks() = Hooks{};
        test::DbTest::TearDown();
    }
    // Presses a button found by object name the way a user would, so the dialog's own handler
    // runs.
    static void click(QWidget* dlg, const char* name) { QTest::mouseClick(dlg->findChild<QPushButton*>(name), Qt::LeftButton); }
    QTemporaryDir dir;
};
K7_DB_TEST_SUITE(ConnectionDialogs);

TEST_P(ConnectionDialogs, SettingsDialogTestsBeforeItWrites)
{
    // By what the checks compare them with, field 1 holds the database name and field 3 the
    // password, which the dialog shows in clear text but masked.
    ConnectionDialog dlg;
    dlg.show();
    const ConnectionSettings cs = testDb().settings();
    EXPECT_EQ(dlg.field(1)->text(), cs.database);
    EXPECT_EQ(dlg.field(3)->text(), cs.password);  // shown unscrambled, masked
    EXPECT_EQ(dlg.field(3)->echoMode(), QLineEdit::Password);

    // An empty database name is stopped with a single message before any connection is tried, and
    // the dialog stays open.
    dlg.field(1)->clear();
    click(&dlg, "cmdOk");
    EXPECT_EQ(seams.messages.texts(), QStringList({"数据库名不能为空!"}));
    EXPECT_TRUE(dlg.isVisible());

    // A database that cannot be reached: reported under "连接失败", nothing written.
    seams.messages.clear();
    // The stored name is read before the failing attempt so the test can prove that a failed
    // connection writes nothing to the settings file.
    const QString before = IniFile(session().strIniFile).read("Connection", "Database Name");
    // SQLite gets a path inside the empty temp directory and other drivers a database name that is
    // not there, so the attempt fails on either driver.
    dlg.field(1)->setText(cs.driver == DbDriver::Sqlite ? dir.filePath("nowhere.db") : "nowhere_db");
    click(&dlg, "cmdOk");
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "连接失败");
    EXPECT_EQ(IniFile(session().strIniFile).read("Connection", "Database Name"), before);

    seams.messages.clear();
    dlg.field(1)->setText(cs.database);
    // Testing with the restored name connects without closing the dialog; OK then saves, accepts,
    // and stores the password scrambled, so UnscrambleText gives back the plain text.
    click(&dlg, "cmdTesting");
    EXPECT_EQ(seams.messages.texts(), QStringList({"测试成功!"}));
    seams.messages.clear();
    click(&dlg, "cmdOk");
    EXPECT_EQ(seams.messages.texts(), QStringList({"数据库连接设置成功!"}));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(UnscrambleText(IniFile(session().strIniFile).read("Connection", "User Password")), cs.password);
}

// With no settings file the dialog starts with "(local)" as server and no database name, and
// Cancel must not create the file.
TEST(ConnectionDialog, WithoutSettingsFileShowsLocal)
{
    ui::ScopedSeams seams;
    Session s;
    QTemporaryDir dir;
    s.strIniFile = dir.filePath("config_R4.ini");
    Session::install(&s);
    {
        ConnectionDialog dlg;
        EXPECT_EQ(dlg.field(0)->text(), "(local)");
        EXPECT_TRUE(dlg.field(1)->text().isEmpty());
        QTest::mouseClick(dlg.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    }
    EXPECT_FALSE(QFile::exists(s.strIniFile));
    Session::install(nullptr);
}

// After dropDb, answering No to the quit question must not call the quit hook, and the connect
// button must reopen the very Database object other code already points to.
TEST_P(ConnectionDialogs, ReconnectReopensTheSameConnection)
{
    int quits = 0;
    hooks().quit = [&] { ++quits; };
    Database* const shared = &session().db();
    session().dropDb();
    ReconnectDialog dlg;
    dlg.show();
    seams.messages.answers = {ui::Answer::No};
    click(&dlg, "cmdQuit");
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(seams.messages.shown.back().text, "您确定要退出系统吗?");

    click(&dlg, "cmdConn");
    EXPECT_TRUE(dlg.reconnected());
    EXPECT_EQ(&session().db(), shared) << "stores and transactions hold this object";
    EXPECT_TRUE(session().db().isOpen());
    EXPECT_EQ(session().db().settings().commandTimeoutSeconds, 0);
}

// A settings file in another directory points at a database that is not there, so each press of
// connect fails with its own message and the dialog stays open.
TEST_P(ConnectionDialogs, ReconnectFailureKeepsTheDialog)
{
    QTemporaryDir other;
    ConnectionSettings bad = testDb().settings();
    bad.database = bad.driver == DbDriver::Sqlite ? other.filePath("gone.db") : QStringLiteral("gone_db");
    test::writeSettingsFile(session(), other, bad);
    ReconnectDialog dlg;
    dlg.show();
    click(&dlg, "cmdConn");
    click(&dlg, "cmdConn");
    EXPECT_FALSE(dlg.reconnected());
    ASSERT_EQ(seams.messages.shown.size(), 2u);
    EXPECT_EQ(seams.messages.shown[1].title, "系统消息");
    EXPECT_EQ(dlg.findChild<QLabel*>("labInfo_2")->text(), "正在尝试链接……");
    int quits = 0;
    hooks().quit = [&] { ++quits; };
    // Yes to the quit question calls the quit hook exactly once.
    seams.messages.answers = {ui::Answer::Yes};
    click(&dlg, "cmdQuit");
    EXPECT_EQ(quits, 1);
}

// Core routines against a real database (SQLite and PostgreSQL).
#include "CoreTestUtil.h"
#include "core/ConnectDatabase.h"
#include "core/Connection.h"
#include "core/ConnectionDialog.h"
#include "core/DbHelpers.h"
#include "core/FilterFields.h"
#include "core/Hooks.h"
#include "core/Passwords.h"
#include "core/PasswordChange.h"
#include "core/StoreCalls.h"
#include "core/SystemSettings.h"
#include "platform/database/Migrations.h"
#include "support/HeldValues.h"
#include "support/TestDb.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <unistd.h>

using namespace k7;
using namespace k7::core;

class CoreDb : public test::DbTest {
protected:
    void TearDown() override
    {
        hooks() = Hooks{};
        test::DbTest::TearDown();
    }
    int logRows(const QString& key)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE %1 = ?").arg(Dialect::quote("Key")), {key}).toInt();
    }
};
K7_DB_TEST_SUITE(CoreDb);

TEST_P(CoreDb, Helpers)
{
    // SqlQuote doubles each single quote: the three quotes in "O'Neil''s" become six.
    EXPECT_EQ(SqlQuote("O'Neil''s"), "O''Neil''''s");
    // NextID hands out numbers only inside a transaction; with the test data the first is 6, and
    // after the rows are deleted the next is 7, not 6 again.
    EXPECT_EQ(NextID("sys_Flow", "Item"), 0) << "outside a transaction";
    ASSERT_TRUE(db().begin());
    EXPECT_EQ(NextID("sys_Flow", "Item"), 6);
    ASSERT_TRUE(db().exec("DELETE FROM sys_Flow"));
    EXPECT_EQ(NextID("sys_Flow", "Item"), 7) << "a number given is not given again, its rows gone or not";
    // A table name carrying more SQL is answered with 0.
    EXPECT_EQ(NextID("sys_Flow; DROP TABLE x", "Item"), 0);
    db().rollback();

    // 'G''1' stores the ID G'1, which RecordExists must match exactly; the "NUMBER" argument lets
    // the numeric Is_Active column be matched with the text "1".
    ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name) VALUES ('G''1', '甲'), ('G2', '乙')"));
    EXPECT_TRUE(RecordExists("Group_ID", "sys_Group", "G'1").value());
    EXPECT_FALSE(RecordExists("Group_ID", "sys_Group", "G1").value());
    EXPECT_TRUE(RecordExists("Is_Active", "sys_Group", "1", "NUMBER").value());

    EXPECT_EQ(GetFieldValue("SELECT Group_Name FROM sys_Group WHERE Group_ID = ?", {"G2"}).value(), "乙");
    // A query that finds no row gives an empty string as a value, not a failure.
    EXPECT_EQ(GetFieldValue("SELECT Group_Name FROM sys_Group WHERE Group_ID = ?", {"none"}).value(), "");

    const QString names = "SELECT Group_Name FROM sys_Group WHERE Group_ID IN ('G''1', 'G2') ORDER BY Group_ID";
    // Values of one column are joined with "|"; the true flag adds an empty first entry, yet an
    // empty result stays "" with no lone bar.
    EXPECT_EQ(BuildComboList(names).value(), "甲|乙");
    EXPECT_EQ(BuildComboList(names, {}, 0, true).value(), "|甲|乙");
    EXPECT_EQ(BuildComboList("SELECT Group_Name FROM sys_Group WHERE 1 = 0", {}, 0, true).value(), "");
    // With two columns each entry is written as #position;ID, tab, name; only the first carries a
    // * and digit, 1 here where 1 is passed, 0 in the single-row read below where the argument is
    // left out.
    EXPECT_EQ(BuildComboList("SELECT Group_ID, Group_Name FROM sys_Group WHERE Group_ID IN ('G''1', 'G2') ORDER BY Group_ID",
                             {}, 1)
                  .value(),
              "#1*1;G'1\t甲|#2;G2\t乙");
    // A store's read gives the same text and hands a failure back.
    EXPECT_EQ(ReadComboList(db(), names, {}, 0, true).value(), "|甲|乙");
    EXPECT_EQ(ReadComboList(db(), "SELECT Group_ID, Group_Name FROM sys_Group WHERE Group_ID = ?", {"G2"}).value(),
              "#1*0;G2\t乙");
    // A query naming an unknown column comes back as a Database-kind error instead of a value.
    const auto bad = ReadComboList(db(), "SELECT No_Such_Column FROM sys_Group");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind, StoreError::Kind::Database);
}

TEST_P(CoreDb, WriteLogUsesServerClockAndReportsFailure)
{
    // The quote in the user ID must come back unchanged from the Log row.
    session().strUserID = "u'1";
    WriteLog("Client", "C1", "新增", "客户信息[甲]");
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT User_ID, Action_Name, Description, Action_Time FROM Log WHERE Program_ID = 'Client'", {}, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, "User_ID"), "u'1");
    EXPECT_EQ(rs.text(0, "Description"), "客户信息[甲]");
    EXPECT_TRUE(rs.value(0, "Action_Time").toDateTime().isValid());
    EXPECT_TRUE(seams.messages.shown.empty());

    // Dropping Log makes the next insert fail, which separates the silent data call from the
    // window's call that shows the failure.
    ASSERT_TRUE(db().exec("DROP TABLE Log"));
    // The data side hands the failure back; the window's WriteLog shows it.
    const Status appended = AppendLog("Client", "C1", "删除", "");
    // AppendLog returns the failure and shows nothing; only WriteLog puts up the message.
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().kind, StoreError::Kind::Database);
    EXPECT_TRUE(seams.messages.shown.empty());
    WriteLog("Client", "C1", "删除", "");
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "写入日志文件错误");
}

TEST_P(CoreDb, ConnectDatabaseChecksTheVersion)
{
    QTemporaryDir dir;
    test::writeSettingsFile(session(), dir, testDb().settings());
    const QString mine = ClientVersion();
    struct Case { QString stored; bool allowed; QString after; };
    QString higher = mine;
    // Setting the tenth character to '9' gives text that sorts above ours, e.g. a '3' there
    // becomes '9'; if it already was '9' nothing changes, so "1" is appended, and a longer string
    // with ours as prefix sorts higher too.
    higher[9] = QChar('9');
    if (higher == mine)
        higher = mine + "1";
    // Each case gives what is stored before the call, whether sign-in is allowed, and the highest
    // version stored after it.
    const Case cases[] = {
        {"", true, ""},                       // empty table: in, nothing stamped
        {"0000000001", true, mine},           // older: raised to ours
        {mine, true, mine},
        {higher, false, higher},
        {"999999999", false, "999999999"},    // nine digits, greater as text
    };
    // A refused version can leave the session with no open connection, so each case reopens one
    // before resetting the table.
    for (const auto& c : cases) {
        if (!session().hasDb() || !db().isOpen()) {
            ASSERT_TRUE(session().newDb().open(testDb().settings()));
        }
        ASSERT_TRUE(db().exec("DELETE FROM SoftwareVersion"));
        if (!c.stored.isEmpty()) {
            ASSERT_TRUE(db().exec("INSERT INTO SoftwareVersion (Version) VALUES (?)", {c.stored}));
        }
        seams.messages.clear();
        EXPECT_EQ(ConnectDatabase(), c.allowed) << c.stored.toStdString();
        if (!c.allowed) {
            EXPECT_TRUE(seams.messages.texts().contains("您所使用的版本太旧,请联系管理员!"));
        }
        // A separate connection reads the stored version, so the check does not depend on what
        // ConnectDatabase left in the session.
        Database check;
        ASSERT_TRUE(check.open(testDb().settings()));
        EXPECT_EQ(check.scalar("SELECT MAX(Version) FROM SoftwareVersion").toString(), c.after);
    }
}

TEST_P(CoreDb, ConnectDatabaseReportsUnreachableServer)
{
    QTemporaryDir dir;
    // On SQLite a file that does not exist is enough; on the server a wrong password and database
    // name make the connection fail.
    ConnectionSettings bad = testDb().settings();
    if (bad.driver == DbDriver::Sqlite)
        bad.database = dir.filePath("absent.db");
    else
        bad.password = "wrong", bad.database = "no_such_db_here";
    test::writeSettingsFile(session(), dir, bad);
    EXPECT_FALSE(ConnectDatabase());
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "系统提示");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Critical);
    // A failed sign-in leaves no database in the session.
    EXPECT_FALSE(session().hasDb());
}

TEST_P(CoreDb, ConnectDatabaseRefusesANewerSchema)
{
    QTemporaryDir dir;
    test::writeSettingsFile(session(), dir, testDb().settings());
    // A schema version row far above any known one makes the client refuse with the version
    // message, even though SoftwareVersion allows it.
    ASSERT_TRUE(db().exec("INSERT INTO sys_Schema_Version (Version, File_Name) VALUES (9999, 'future')"));
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_TRUE(seams.messages.texts().contains("您所使用的版本太旧,请联系管理员!"));
}

// A file that is there but holds no database of ours is refused at sign-in
// with its name, and left as it was: never rebuilt into an empty schema.
TEST_P(CoreDb, ConnectDatabaseRefusesAnEmptyOrDamagedFile)
{
    if (GetParam() != "sqlite")
        GTEST_SKIP() << "a file of its own";
    QTemporaryDir dir;
    ConnectionSettings file;
    file.database = dir.filePath("k7velm.db");
    test::writeSettingsFile(session(), dir, file);
    // The messages name the file by its absolute path with native separators, so each case looks
    // for that exact text.
    const QString shown = QDir::toNativeSeparators(QFileInfo(file.database).absoluteFilePath());
    // Truncates and refills the database file; an ASSERT failing inside this lambda returns only
    // from the lambda.
    auto write = [&](const QByteArray& bytes) {
        QFile f(file.database);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const struct {
        const char* name;
        std::function<void()> make;
        QStringList says;
    } cases[] = {
        {"empty", [&] { write({}); }, {shown, "文件是空的(0 字节),不是数据库。"}},
        {"garbage", [&] { write(QByteArray("not a database at all. ").repeated(400)); },
         {shown, "数据库文件已损坏,或者不是数据库文件。\nfile is not a database"}},
        {"no tables of ours",
         [&] {
             // This case makes a real SQLite file with createIfMissing set, holding only an
             // unrelated table, through its own connection.
             ConnectionSettings make = file;
             make.createIfMissing = true;
             Database other;
             ASSERT_TRUE(other.open(make));
             ASSERT_TRUE(other.exec("CREATE TABLE notes (x INTEGER)"));
         },
         {shown, "中没有本系统的数据表,不能登录。"}},
    };
    for (const auto& c : cases) {
        // Each case starts with no file, and its bytes are kept before the call so any rewrite by
        // ConnectDatabase shows as a difference.
        QFile::remove(file.database);
        c.make();
        const QByteArray before = [&] {
            QFile f(file.database);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        seams.messages.clear();
        EXPECT_FALSE(ConnectDatabase()) << c.name;
        ASSERT_EQ(seams.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(seams.messages.shown[0].title, "系统提示");
        EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Critical);
        // The single message must hold both the path and this case's own reason.
        for (const QString& part : c.says)
            EXPECT_TRUE(seams.messages.shown[0].text.contains(part)) << c.name << ": " << seams.messages.shown[0].text.toStdString();
        EXPECT_FALSE(session().hasDb()) << c.name;
        QFile after(file.database);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before) << c.name << ": the file was changed";
    }
}

// A database that cannot be written is refused at sign-in, not at the first
// save (the password change right after the sign-in, for one).
TEST_P(CoreDb, ConnectDatabaseRefusesAReadOnlyDatabase)
{
    QTemporaryDir dir;
    if (GetParam() == "sqlite") {
        // A good database in a file the user may only read.
        ConnectionSettings file;
        file.database = dir.filePath("k7velm.db");
        // VACUUM INTO copies the open test database into a new file, giving a complete schema that
        // can only be read once write permission is taken away.
        ASSERT_TRUE(db().exec(QStringLiteral("VACUUM INTO ?"), {file.database}));
        test::writeSettingsFile(session(), dir, file);
        // 0x7777 sets every permission bit on the directory and 0x6444 leaves the settings file
        // writable by its owner and readable by all, so only the database file loses write access.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
        ASSERT_TRUE(QFile::setPermissions(session().strIniFile, QFileDevice::Permissions(0x6444)));
        ASSERT_TRUE(QFile::setPermissions(file.database, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The owner of every file may write anything: sign in as nobody.
        const uid_t root = ::geteuid();
        if (root == 0 && ::seteuid(65534) != 0) {
            GTEST_SKIP() << "cannot sign in as another user";
        }
        const bool connected = ConnectDatabase();
        if (root == 0) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        EXPECT_FALSE(connected);
        ASSERT_EQ(seams.messages.shown.size(), 1u);
        const QString text = seams.messages.shown[0].text;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file.database))) << text.toStdString();
        EXPECT_TRUE(text.contains("数据库是只读的,不能保存任何修改。\nattempt to write a readonly database")) << text.toStdString();
        EXPECT_FALSE(session().hasDb());
        // Writable again, the same file signs in.
        ASSERT_TRUE(QFile::setPermissions(file.database, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        EXPECT_TRUE(ConnectDatabase()) << seams.messages.texts().join("\n").toStdString();
        return;
    }
    // On PostgreSQL an admin connection makes new transactions read-only by default, and resets
    // that straight after the call, before any check can stop the test.
    const QString name = testDb().settings().database;
    test::writeSettingsFile(session(), dir, testDb().settings());
    Database admin;
    ASSERT_TRUE(admin.open(test::pgSettings("postgres")));
    ASSERT_TRUE(admin.exec("ALTER DATABASE " + name + " SET default_transaction_read_only = on"));
    const bool connected = ConnectDatabase();
    ASSERT_TRUE(admin.exec("ALTER DATABASE " + name + " RESET default_transaction_read_only"));
    EXPECT_FALSE(connected);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    const QString text = seams.messages.shown[0].text;
    EXPECT_TRUE(text.contains(name) && text.contains("数据库是只读的,不能保存任何修改。")) << text.toStdString();
    EXPECT_FALSE(session().hasDb());
    EXPECT_TRUE(ConnectDatabase()) << seams.messages.texts().join("\n").toStdString();
}

TEST_P(CoreDb, OpenRecordsetModesAndErrors)
{
    Recordset rs;
    // A fourth argument of 3 is refused without any message, 1 is accepted, and a query that fails
    // shows one message under the error title.
    EXPECT_FALSE(OpenRecordset(rs, "SELECT 1", {}, 3));
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_TRUE(OpenRecordset(rs, "SELECT User_ID FROM sys_User", {}, 1));
    EXPECT_FALSE(OpenRecordset(rs, QStringLiteral("SELECT nothing FROM nowhere")));
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "错误");
}

TEST_P(CoreDb, LostConnectionReconnectsAndRepeatsTheRead)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "a local file cannot lose its connection";
    int reconnects = 0;
    // The hook stands in for the reconnect dialog: it counts its calls and opens a fresh session
    // database.
    hooks().reconnect = [&](QWidget*) {
        ++reconnects;
        ASSERT_TRUE(session().newDb().open(testDb().settings()));
    };
    Database admin;
    ASSERT_TRUE(admin.open(test::pgSettings("postgres")));
    // Ending every other backend on the test database cuts the session's connection while the
    // admin connection stays up.
    ASSERT_TRUE(admin.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()",
                           {testDb().settings().database}));
    Recordset rs;
    // The read fails, the hook reconnects, the read is repeated and returns its row, but the
    // lost-connection message is still shown first.
    EXPECT_TRUE(OpenRecordset(rs, "SELECT User_ID FROM sys_User WHERE User_ID = ?", {"admin"}));
    EXPECT_EQ(reconnects, 1);
    ASSERT_EQ(rs.size(), 1);
    ASSERT_GE(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "错误");
    // The server's own words come after a sentence the user can read.
    EXPECT_TRUE(seams.messages.shown[0].text.startsWith("与数据库服务器的连接已中断。\n"))
        << seams.messages.shown[0].text.toStdString();

    // Without a working reconnect the repeat fails with a second message.
    hooks().reconnect = [&](QWidget*) { ++reconnects; };
    ASSERT_TRUE(admin.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()",
                           {testDb().settings().database}));
    seams.messages.clear();
    // The hook now reopens nothing, so the repeated read fails too and a second message follows.
    EXPECT_FALSE(OpenRecordset(rs, QStringLiteral("SELECT User_ID FROM sys_User")));
    EXPECT_EQ(reconnects, 2);
    EXPECT_EQ(seams.messages.shown.size(), 2u);
}

TEST_P(CoreDb, ASaveWhoseServerDiesMidwayLeavesTheOldRowsAndTheSameConnection)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "a local file cannot lose its connection";
    QTemporaryDir dir;
    test::writeSettingsFile(session(), dir, testDb().settings());
    // A scheme with one row is saved first; the returned ID is used to replace its rows later.
    const std::vector<FieldSchemeRow> old = {{"C.Client_ID", "代号", "", "", "", 1, ""}};
    const int id = SaveFieldScheme(0, "Client", "方案", "admin", old).value();
    ASSERT_GT(id, 0);
    // The server ends this connection while the second new row goes in: the
    // old rows are already deleted inside the transaction by then.
    ASSERT_TRUE(db().exec("CREATE FUNCTION k7_die() RETURNS trigger AS $$ BEGIN "
                          "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$ LANGUAGE plpgsql"));
    // The trigger ends the server process only for the row whose Field_ID is 'die', the second of
    // the new rows, after the old rows were deleted in the same transaction.
    ASSERT_TRUE(db().exec("CREATE TRIGGER k7_die BEFORE INSERT ON re_Filter_Detail FOR EACH ROW "
                          "WHEN (NEW.Field_ID = 'die') EXECUTE FUNCTION k7_die()"));
    Database* const shared = &session().db();
    int reconnects = 0;
    // The program's own reconnect dialog, its button pressed.
    hooks().reconnect = [&](QWidget*) {
        ++reconnects;
        ReconnectDialog dlg;
        dlg.show();
        QTest::mouseClick(dlg.findChild<QPushButton*>("cmdConn"), Qt::LeftButton);
        // reconnected() must be true inside the hook, so a failed reopen shows up as a failure
        // here.
        EXPECT_TRUE(dlg.reconnected());
    };
    const std::vector<FieldSchemeRow> fresh = {{"C.Client_Name", "名称", "", "", "", 1, ""}, {"die", "x", "", "", "", 0, ""}};
    // The failure comes back rolled back; the window reports it and offers the reconnect.
    const auto died = SaveFieldScheme(id, "Client", "方案", "admin", fresh);
    // SaveFieldScheme does not reconnect by itself, as the zero count shows; only
    // ReportWriteError, on the window side, calls the hook.
    ASSERT_FALSE(died);
    EXPECT_TRUE(died.error().connectionLost);
    EXPECT_EQ(reconnects, 0);
    ReportWriteError(nullptr, "错误", died.error());
    EXPECT_EQ(reconnects, 1);
    // After the reconnect the same Database object is open with no transaction cut off, and the
    // scheme still holds only its old row, so the delete was rolled back.
    EXPECT_EQ(&session().db(), shared) << "the transaction's connection object was replaced";
    ASSERT_TRUE(session().db().isOpen());
    EXPECT_FALSE(session().db().transactionCutOff());
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Field_ID FROM re_Filter_Detail WHERE ID = ? ORDER BY Field_ID", {id}, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, 0), "C.Client_ID");
    ASSERT_GE(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "错误");
    // The reopened connection saves again.
    EXPECT_EQ(SaveFieldScheme(id, "Client", "方案", "admin", {fresh[0]}).value(), id);
}

TEST_P(CoreDb, SystemSettingsAndWorkflowSteps)
{
    QTemporaryDir dir;
    // A temporary INI takes the name-length values that LoadSystemSettings writes.
    session().strIniFile = dir.filePath("config_R4.ini");
    int timerStarts = 0;
    hooks().startMessageTimer = [&] { ++timerStarts; };

    // An empty P1 gives the default caption, and the P2 text gets a colon added.
    ASSERT_TRUE(db().exec("UPDATE sys_System SET P1 = '', P2 = '行业', Check_Minute = 0, Check_Message = 1"));
    LoadSystemSettings();
    EXPECT_EQ(session().strToday, QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(session().strCustomCaption[0], "自定义项目1:");
    EXPECT_EQ(session().strCustomCaption[1], "行业:");
    EXPECT_EQ(session().intCheckMessage, 0);
    EXPECT_EQ(timerStarts, 0);
    // A client name length of 8 is written to the INI, while a vendor length of 0 leaves no value
    // there.
    EXPECT_EQ(session().intClientNameLength, 8);
    EXPECT_EQ(ReadIni("Client", "NameLength", session().strIniFile), "8");
    EXPECT_EQ(session().intVendorNameLength, 0);
    EXPECT_EQ(ReadIni("Vendor", "NameLength", session().strIniFile), "");

    // Special steps: the first row with the flag, a flag on step 0 only when no later one has it.
    struct Case { std::vector<int> lockItems; int want; };
    // Worked cases: flags on 3 and 4 give 3, the first flagged row; flags on 0 and 4 give 4, since
    // 0 only counts when nothing later is flagged; 0 alone or no flag gives 0.
    const Case cases[] = {{{3, 4}, 3}, {{0, 4}, 4}, {{0}, 0}, {{}, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(db().exec("UPDATE sys_Flow SET Lock_Flag = 0"));
        for (int item : c.lockItems)
            ASSERT_TRUE(db().exec("UPDATE sys_Flow SET Lock_Flag = 1 WHERE Item = ?", {item}));
        LoadSystemSettings();
        EXPECT_EQ(session().intFlowLock, c.want);
    }
    EXPECT_EQ(session().strFlowTitle.size(), 6);
    EXPECT_EQ(session().intFlowBooking, 1);

    // With sys_System empty, the defaults apply and the message timer hook is called once.
    ASSERT_TRUE(db().exec("DELETE FROM sys_System"));
    LoadSystemSettings();
    EXPECT_EQ(session().intDisplayMode, 1);
    EXPECT_EQ(session().intCheckMinute, 10);
    EXPECT_EQ(session().strDayStart, "0200");
    EXPECT_EQ(timerStarts, 1);
}

TEST_P(CoreDb, PasswordChange)
{
    // The admin user starts with a stored hash of "old" and status 0.
    ASSERT_TRUE(db().exec("UPDATE sys_User SET Password = ?, PW_Status = 0 WHERE User_ID = 'admin'", {HashPassword("old")}));
    session().strUserID = "admin";
    using F = PasswordChange::Field;
    // A wrong old password sends focus back to the old field; a confirmation differing only in
    // case sends it to the confirm field.
    const auto wrongOld = PasswordChange::apply("OLD", "n'ew", "n'ew");
    ASSERT_TRUE(wrongOld);
    EXPECT_EQ(wrongOld->focus, F::Old);
    EXPECT_EQ(wrongOld->message, "旧密码输入错误!");
    // Letter case counts in the confirmation.
    const auto wrongCase = PasswordChange::apply("old", "n'ew", "N'EW");
    ASSERT_TRUE(wrongCase);
    EXPECT_EQ(wrongCase->focus, F::Confirm);
    EXPECT_EQ(wrongCase->message, "两次密码输入不正确!");
    const auto changed = PasswordChange::apply("old", "n'ew", "n'ew");
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->changed);
    EXPECT_EQ(changed->message, "密码修改成功!");
    EXPECT_TRUE(seams.messages.shown.empty()) << "the rules show nothing; the dialog does";
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Password, PW_Status, PW_Date FROM sys_User WHERE User_ID = 'admin'", {}, rs));
    EXPECT_TRUE(VerifyPassword(rs.text(0, "Password"), "n'ew"));
    // What is stored is a hash: the new password does not appear in it, yet VerifyPassword accepts
    // it.
    EXPECT_FALSE(rs.text(0, "Password").contains("n'ew"));
    EXPECT_EQ(rs.integer(0, "PW_Status"), Held<int>(1));
    EXPECT_EQ(rs.text(0, "PW_Date"), session().strToday);

    // For an unknown user nothing is changed and the message names that user.
    session().strUserID = "ghost";
    seams.messages.clear();
    const auto ghost = PasswordChange::apply("", "x", "x");
    ASSERT_TRUE(ghost);
    EXPECT_FALSE(ghost->changed);
    EXPECT_EQ(ghost->message, "用户[ghost]不存在!");
}

// The data helpers of the shared connection hand a failed read back typed;
// nothing reaches the user until a window reports it.
TEST_P(CoreDb, DataHelpersHandAFailedReadBackUnshown)
{
    session().strUserID = "admin";
    struct Case {
        const char* name;
        const char* breakIt;  // run inside a transaction that is rolled back afterwards
        std::function<std::optional<StoreError>()> call;
    };
    // Turns any result that converts to bool and holds an error into an optional error, empty on
    // success.
    auto failure = [](const auto& result) -> std::optional<StoreError> {
        if (result)
            return std::nullopt;
        return result.error();
    };
    const QString gone = "SELECT nothing FROM nowhere";
    // Each case either renames a table its helper reads, or adds a filter row whose query fails;
    // both run inside a transaction rolled back before the next case.
    const Case cases[] = {
        {"RecordExists", "", [&] { return failure(RecordExists("Group_ID", "No_Such_Table", "x")); }},
        {"GetFieldValue", "", [&] { return failure(GetFieldValue(gone)); }},
        {"BuildComboList", "", [&] { return failure(BuildComboList(gone, {}, 0, true)); }},
        {"LoadFilterFields definitions", "ALTER TABLE sys_Filter RENAME TO sys_Filter_Away",
         [&] { return failure(LoadFilterFields("P1")); }},
        {"LoadFilterFields drop-down list",
         "INSERT INTO sys_Filter (Program_ID, \"row\", Field_ID, Field_Name, Field_Type, Combo_SQL) "
         "VALUES ('P1', 1, 'C.One', 'one', 'STRING', 'SELECT nothing FROM nowhere')",
         [&] { return failure(LoadFilterFields("P1")); }},
        {"LoadFilterFields default query",
         "INSERT INTO sys_Filter (Program_ID, \"row\", Field_ID, Field_Name, Field_Type, Combo_SQL, "
         "Field_Default_Flag1, Field_Default1) VALUES ('P1', 1, 'C.One', 'one', 'STRING', '', 2, "
         "'SELECT nothing FROM nowhere')",
         [&] { return failure(LoadFilterFields("P1")); }},
        {"LoadSystemSettings", "ALTER TABLE sys_Flow RENAME TO sys_Flow_Away",
         [&] { return failure(LoadSystemSettings()); }},
        {"PasswordChange", "ALTER TABLE sys_User RENAME TO sys_User_Away",
         [&] { return failure(PasswordChange::apply("old", "new", "new")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seams.messages.clear();
        ASSERT_TRUE(db().begin());
        // An empty breakIt string means the helper's own query fails without any change to the
        // data.
        if (*c.breakIt) {
            ASSERT_TRUE(db().exec(c.breakIt));
        }
        const std::optional<StoreError> e = c.call();
        // Rollback comes before the checks, so a failed ASSERT cannot leave a table renamed for
        // the next case.
        db().rollback();
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->kind, StoreError::Kind::Database);
        EXPECT_FALSE(e->text.isEmpty());
        EXPECT_FALSE(e->connectionLost);
        EXPECT_TRUE(seams.messages.shown.empty()) << seams.messages.texts().join("\n").toStdString();
    }
}

// A table that cannot be read does not stop the rest of the settings.
TEST_P(CoreDb, SystemSettingsLoadTheRestPastAFailedTable)
{
    QTemporaryDir dir;
    session().strIniFile = dir.filePath("config_R4.ini");
    session().strFlowTitle.clear();
    ASSERT_TRUE(db().exec("UPDATE sys_System SET P2 = '行业'"));
    // Outside a transaction: on PostgreSQL a failed read would spoil the rest of one.
    ASSERT_TRUE(db().exec("ALTER TABLE sys_System RENAME TO sys_System_Away"));
    // LoadSystemSettings returns the failure yet still reads sys_Flow, filling all six step
    // titles, and shows nothing.
    const Status loaded = LoadSystemSettings();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(session().strFlowTitle.size(), 6) << "the workflow steps are still read";
    EXPECT_TRUE(seams.messages.shown.empty());

    // Through the window's adapter the failure is shown under the usual title.
    EXPECT_FALSE(Reported(nullptr, [] { return LoadSystemSettings(); }));
    // The table is renamed back before the message checks, so a failing ASSERT still leaves it
    // restored.
    ASSERT_TRUE(db().exec("ALTER TABLE sys_System_Away RENAME TO sys_System"));
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "错误");
}

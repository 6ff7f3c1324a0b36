// The shared PostgreSQL road as a newcomer takes it: a role that is no
// superuser and signs in with a password, the program in a folder of its
// own with its settings file, the password left to the client library.
#include "admin/DeptDialog.h"
#include "core/ConnectDatabase.h"
#include "core/CreateDatabase.h"
#include "core/Hooks.h"
#include "core/PasswordChange.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/SignIn.h"
#include "lists/TemplateList.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace k7;

namespace {

// The environment's own password settings set aside while a test runs, so
// that only what the test gives reaches the client library.
class PasswordEnvironment {
public:
    PasswordEnvironment()
    {
        for (const char* name : kNames) {
            m_saved.push_back(qgetenv(name));
            qunsetenv(name);
        }
    }
    ~PasswordEnvironment()
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i].isNull())
                qunsetenv(kNames[i]);
            else
                qputenv(kNames[i], m_saved[i]);
        }
    }

private:
    static constexpr const char* kNames[] = {"PGPASSWORD", "PGPASSFILE"};
    std::vector<QByteArray> m_saved;
};

class SharedServerTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(admin.open(test::pgSettings("postgres")));
        server = test::pgSettings("postgres").server;
    }
    void TearDown() override
    {
        core::hooks() = core::Hooks{};
        session().dropDb();
        for (const QString& d : databases)
            admin.exec("DROP DATABASE IF EXISTS " + d + " WITH (FORCE)");
        for (const QString& r : roles)
            admin.exec("DROP ROLE IF EXISTS " + r);
        test::DbTest::TearDown();
    }
    // A role as a server administrator hands it out: it may sign in with its
    // password, and nothing more.
    QString makeRole(const QString& password)
    {
        const QString role = QStringLiteral("k7_newcomer_%1_%2").arg(QCoreApplication::applicationPid()).arg(roles.size());
        admin.exec("DROP ROLE IF EXISTS " + role);
        EXPECT_TRUE(admin.exec("CREATE ROLE " + role + " LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD '" +
                               password + "'"));
        roles << role;
        return role;
    }
    // An empty database, owned by `owner` (the tests' superuser when empty).
    QString makeDatabase(const QString& owner)
    {
        const QString name = QStringLiteral("k7_shared_%1_%2").arg(QCoreApplication::applicationPid()).arg(databases.size());
        admin.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        EXPECT_TRUE(admin.exec("CREATE DATABASE " + name + (owner.isEmpty() ? QString() : " OWNER " + owner)));
        databases << name;
        return name;
    }
    ConnectionSettings settingsOf(const QString& database, const QString& role, const QString& password = {})
    {
        ConnectionSettings cs;
        cs.driver = DbDriver::Postgres;
        cs.server = server;
        cs.database = database;
        cs.user = role;
        cs.password = password;
        return cs;
    }
    // The staff's group role and a person in it, as the server's
    // administrator makes them (README, "A shared PostgreSQL database").
    QString makeStaff()
    {
        const QString staff = QStringLiteral("k7_staff_%1").arg(QCoreApplication::applicationPid());
        admin.exec("DROP ROLE IF EXISTS " + staff);
        EXPECT_TRUE(admin.exec("CREATE ROLE " + staff + " NOLOGIN"));
        roles.prepend(staff);
        return staff;
    }
    QString makePerson(const QString& staff, const QString& password)
    {
        const QString person = makeRole(password);
        EXPECT_TRUE(admin.exec("GRANT " + staff + " TO " + person));
        return person;
    }
    // A database its owner role "Owner-Pw1" made with the program's tables,
    // and a person "Anna-Pw1" of the staff's group role.
    struct Staffed {
        QString owner, database, staff, person;
    };
    void makeStaffedDatabase(Staffed& s)
    {
        s.owner = makeRole("Owner-Pw1");
        s.database = makeDatabase(s.owner);
        const core::NewDatabase made =
            core::CreateDatabase(settingsOf(s.database, s.owner, "Owner-Pw1"), true, "Init-pw1");
        ASSERT_TRUE(made.ok) << made.error.toStdString();
        s.staff = makeStaff();
        s.person = makePerson(s.staff, "Anna-Pw1");
    }
    // What the owner of the tables runs in the database for the staff.
    void grantStaff(const QString& database, const QString& owner, const QString& ownerPassword, const QString& staff)
    {
        Database d;
        ASSERT_TRUE(d.open(settingsOf(database, owner, ownerPassword)));
        ASSERT_TRUE(d.exec("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + staff));
        ASSERT_TRUE(d.exec("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO " +
                           staff));
    }
    // The program's settings file names the database and the role; the
    // messages of a sign-in through the program's own path.
    void seat(const ConnectionSettings& cs)
    {
        session().strAppPath = seatDir.path() + '/';
        session().strIniFile = seatDir.filePath("config_R4.ini");
        core::WriteConnectionSettings(cs, session().strIniFile);
        seams.messages.shown.clear();
    }
    bool signIn(const ConnectionSettings& cs, const QString& userId, const QString& password)
    {
        seat(cs);
        core::SignIn s;
        return s.attempt(userId, password, core::DatabaseLine(session().strIniFile)).signedIn;
    }
    QStringList shown() const
    {
        QStringList out;
        for (const auto& m : seams.messages.shown)
            out << m.text;
        return out;
    }
    // One value of `database` as the tests' own role reads it.
    QString look(const QString& database, const QString& sql)
    {
        Database d;
        EXPECT_TRUE(d.open(test::pgSettings(database)));
        return d.scalar(sql).toString();
    }
    int tablesIn(const QString& database)
    {
        Database d;
        EXPECT_TRUE(d.open(test::pgSettings(database)));
        return d.scalar("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'").toInt();
    }

    // The program as a workstation has it: a folder of its own holding the
    // program and its settings file, run by a logon whose home is `home`.
    struct Run {
        int exitCode = -1;
        QString out, err;
    };
    Run createDatabase(const ConnectionSettings& cs, const QString& home, const QStringList& env, bool demo)
    {
        const QString folder = work.filePath(QStringLiteral("seat%1").arg(++seats));
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString program = folder + "/k7velm";
        EXPECT_TRUE(QFile::copy(QStringLiteral(K7_PROGRAM), program));
        core::WriteConnectionSettings(cs, folder + "/config_R4.ini");
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"PGPASSWORD", "PGPASSFILE", "PGUSER", "K7_ADMIN_PASSWORD"})
            e.remove(name);
        e.insert("HOME", home);
        for (const QString& kv : env)
            e.insert(kv.section('=', 0, 0), kv.section('=', 1));
        p.setProcessEnvironment(e);
        p.start(program, demo ? QStringList{"--create-database", "--demo"} : QStringList{"--create-database"});
        EXPECT_TRUE(p.waitForFinished(300000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    Database admin;
    QString server;
    QStringList roles, databases;
    QTemporaryDir work, seatDir;
    int seats = 0;
};
// Roles and passwords belong to the shared server: the suite runs where the
// tests have one (the test command always starts one).
QStringList sharedServers()
{
    QStringList servers = test::backends();
    servers.removeAll(QStringLiteral("sqlite"));
    return servers;
}
INSTANTIATE_TEST_SUITE_P(Db, SharedServerTest, ::testing::ValuesIn(sharedServers()),
                         [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SharedServerTest);

} // namespace

// A role that owns an empty database makes it, demo rows included, with its
// password from PGPASSWORD or from the logon's ~/.pgpass; the program prints
// what it made and nothing else, and the planner has its statistics.
TEST_P(SharedServerTest, ARoleThatOwnsTheDatabaseMakesItWithThePasswordOfTheClientLibrary)
{
    const QString home = work.filePath("home");
    ASSERT_TRUE(QDir().mkpath(home));
    const QString role = makeRole("Seat-Pw1");
    const QString byEnvironment = makeDatabase(role), byFile = makeDatabase(role);
    {
        QFile pgpass(home + "/.pgpass");
        ASSERT_TRUE(pgpass.open(QIODevice::WriteOnly));
        const QString host = server.section(':', 0, 0), port = server.section(':', 1);
        pgpass.write(QStringLiteral("%1:%2:%3:%4:Seat-Pw1\n").arg(host, port, byFile, role).toUtf8());
        pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const struct {
        QString database;
        QStringList env;
        bool demo;
    } roads[] = {
        {byEnvironment, {"PGPASSWORD=Seat-Pw1"}, true},
        {byFile, {}, false},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.database.toStdString());
        const Run run = createDatabase(settingsOf(r.database, role), home, r.env, r.demo);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        // As the README says: three lines, and a fourth for the demo users.
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), r.demo ? 4 : 3) << run.out.toStdString();
        EXPECT_TRUE(lines[0].startsWith("Database created (")) << run.out.toStdString();
        EXPECT_EQ(lines[1], "Administrator ID: admin");
        EXPECT_TRUE(lines[2].startsWith("Initial password (shown only now")) << run.out.toStdString();
        if (r.demo) {
            EXPECT_EQ(lines[3], "Demo users have the same initial password.");
        }

        Database made;
        ASSERT_TRUE(made.open(test::pgSettings(r.database)));
        EXPECT_GT(made.scalar("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public' AND tableowner = ?", {role})
                      .toInt(),
                  100);
        EXPECT_EQ(made.scalar("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public' AND tableowner <> ?", {role})
                      .toInt(),
                  0);
        const int users = made.scalar("SELECT COUNT(*) FROM sys_User").toInt();
        EXPECT_EQ(made.scalar("SELECT reltuples FROM pg_class WHERE relname = 'sys_user'").toInt(), users);
        EXPECT_EQ(users > 1, r.demo);
    }
}

// Without a password, or with a wrong one, the server's refusal is told as
// what it is, with the places the password is set, in the sign-in window
// and on the command line alike.
TEST_P(SharedServerTest, TheServerAskingForAPasswordIsToldAsSuch)
{
    const QString role = makeRole("Seat-Pw1");
    const QString database = makeDatabase(role);
    const QString asks = "数据库服务器要求输入密码,但没有提供密码。请在登录窗口中点击“设置...”填写密码,"
                         "或者由环境变量 PGPASSWORD 或文件 ~/.pgpass 提供密码。";
    const QString wrong = "数据库的登录代号或密码错误。请在登录窗口中点击“设置...”改正登录代号和密码,"
                          "或者改正环境变量 PGPASSWORD 或文件 ~/.pgpass 中的密码。";
    const QString home = work.filePath("empty-home");
    ASSERT_TRUE(QDir().mkpath(home));

    const Run none = createDatabase(settingsOf(database, role), home, {}, false);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.startsWith("database not created: " + asks)) << none.err.toStdString();
    EXPECT_FALSE(none.err.contains("中断")) << none.err.toStdString();
    const Run bad = createDatabase(settingsOf(database, role), home, {"PGPASSWORD=nope"}, false);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.startsWith("database not created: " + wrong)) << bad.err.toStdString();
    EXPECT_EQ(tablesIn(database), 0);

    // The sign-in window's attempt shows the same.
    PasswordEnvironment clean;
    qputenv("PGPASSFILE", QFile::encodeName(home + "/none"));
    QTemporaryDir seat;
    for (const auto& [password, told] : {std::pair{QString(), asks}, std::pair{QStringLiteral("nope"), wrong}}) {
        session().strAppPath = seat.path() + '/';
        session().strIniFile = seat.filePath("config_R4.ini");
        core::WriteConnectionSettings(settingsOf(database, role, password), session().strIniFile);
        seams.messages.shown.clear();
        core::SignIn signIn;
        const auto r = signIn.attempt("admin", "x", core::DatabaseLine(session().strIniFile));
        EXPECT_FALSE(r.signedIn);
        ASSERT_EQ(seams.messages.shown.size(), 1u);
        EXPECT_TRUE(seams.messages.shown[0].text.startsWith(told)) << seams.messages.shown[0].text.toStdString();
    }
}

// A role that may not create tables in the database is told so in the
// program's words, with what it needs, and nothing is left behind; given
// the right to create in the schema, the same role makes the database.
TEST_P(SharedServerTest, ARoleThatMayNotCreateTablesIsToldWhatItNeeds)
{
    const QString role = makeRole("Seat-Pw1");
    const QString database = makeDatabase({});
    const ConnectionSettings cs = settingsOf(database, role, "Seat-Pw1");

    const core::NewDatabase refused = core::CreateDatabase(cs, false, "Init'1");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "数据库用户“" + role + "”不能在数据库“" + database +
                                 "”中建立数据表:该用户须是这个数据库的所有者,或者拥有在其模式 public 中建立数据表的权限"
                                 "(GRANT CREATE ON SCHEMA public TO " + role + ")。\n数据库未作任何修改。");
    EXPECT_EQ(tablesIn(database), 0);

    {
        Database owner;
        ASSERT_TRUE(owner.open(test::pgSettings(database)));
        ASSERT_TRUE(owner.exec("GRANT CREATE ON SCHEMA public TO " + role));
    }
    const core::NewDatabase made = core::CreateDatabase(cs, false, "Init'1");
    EXPECT_TRUE(made.ok) << made.error.toStdString();
    EXPECT_GT(tablesIn(database), 100);
}

// A role per person: one with no right on the tables is told what it lacks
// and what the administrator grants, not that the tables are missing; given
// the staff's rights as the README gives them, the person signs in, opens a
// list and saves. A table left out of the grant is named.
TEST_P(SharedServerTest, APersonsRoleIsToldWhichRightsItLacksAndWorksWithTheStaffsRights)
{
    Staffed made;
    makeStaffedDatabase(made);
    ASSERT_FALSE(HasFatalFailure());
    const QString &owner = made.owner, &database = made.database, &staff = made.staff, &person = made.person;
    const ConnectionSettings anna = settingsOf(database, person, "Anna-Pw1");

    EXPECT_FALSE(signIn(anna, "lina", "Init-pw1"));
    ASSERT_EQ(shown().size(), 1) << shown().join('\n').toStdString();
    const QString told = shown()[0];
    EXPECT_TRUE(told.startsWith("数据库用户“" + person + "”没有读写数据库 " + database + "@" + server +
                                " 中本系统数据表的权限,不能登录。\n缺少权限的数据表:"))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith("请由系统管理员以数据表的所有者“" + owner +
                              "”在这个数据库中授予权限(后一句让以后升级新增的数据表也授予该用户):\n"
                              "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + person + ";\n"
                              "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO " +
                              person + ";"))
        << told.toStdString();
    EXPECT_FALSE(told.contains("没有本系统的数据表")) << told.toStdString();
    EXPECT_FALSE(session().hasDb());
    // Making the database anew is refused as what it is.
    EXPECT_EQ(core::CreateDatabase(anna, false, "Init-pw1").error, "数据库中已有数据表,未作任何修改");

    // A table the grant left out is named.
    grantStaff(database, owner, "Owner-Pw1", staff);
    {
        Database d;
        ASSERT_TRUE(d.open(settingsOf(database, owner, "Owner-Pw1")));
        ASSERT_TRUE(d.exec("REVOKE INSERT ON m_Company FROM " + staff));
    }
    EXPECT_FALSE(signIn(anna, "lina", "Init-pw1"));
    ASSERT_EQ(shown().size(), 1) << shown().join('\n').toStdString();
    EXPECT_TRUE(shown()[0].contains("\n缺少权限的数据表:m_company。\n")) << shown()[0].toStdString();

    // With the staff's rights whole: the first sign-in changes the initial
    // password, a list shows its rows, the new password signs in.
    grantStaff(database, owner, "Owner-Pw1", staff);
    bool changed = false;
    core::hooks().changePassword = [&](QWidget*) {
        const auto r = core::PasswordChange::apply("Init-pw1", "Anna-New2", "Anna-New2");
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->changed) << r->message.toStdString();
        changed = r->changed;
    };
    ASSERT_TRUE(signIn(anna, "lina", "Init-pw1")) << shown().join('\n').toStdString();
    EXPECT_TRUE(changed);
    EXPECT_EQ(shown(), QStringList{"您的密码为管理员分配的初始密码,请及时修改!"});
    {
        lists::TemplateList list("Company");
        list.RefreshList();
        EXPECT_GT(list.grid()->rowCount(), 0);
    }
    EXPECT_EQ(shown(), QStringList{"您的密码为管理员分配的初始密码,请及时修改!"});
    EXPECT_FALSE(signIn(anna, "lina", "Init-pw1"));
    EXPECT_TRUE(signIn(anna, "lina", "Anna-New2")) << shown().join('\n').toStdString();
    EXPECT_EQ(shown(), QStringList{});
}

// An upgrade changes tables only their owner may change: a person's role
// signing in with a newer program is told that the owner makes it, and the
// database stays as it was; the owner's sign-in upgrades it, and the staff
// then work on the tables the upgrade added too. A role given the rights
// on today's tables alone is told which new table it lacks.
TEST_P(SharedServerTest, AnUpgradeIsMadeByTheOwnerOfTheTables)
{
    const QString owner = makeRole("Owner-Pw1");
    const QString database = makeDatabase(owner);
    const ConnectionSettings byOwner = settingsOf(database, owner, "Owner-Pw1");
    // As an older program left it: the next versions add a table
    // (sys_Key_Counter) and change a column's type.
    const int older = 85;
    ASSERT_LT(older, Migrations().targetVersion());
    {
        Database d;
        ASSERT_TRUE(d.open(byOwner));
        DbError e;
        ASSERT_TRUE(Migrations().apply(d, &e, older)) << e.text.toStdString();
        ASSERT_TRUE(d.exec("UPDATE sys_User SET Password = ?, PW_Status = 1, PW_Date = ? WHERE User_ID = 'admin'",
                           {core::HashPassword("Admin-Pw1"), QDate::currentDate().toString("yyyyMMdd")}));
    }
    const QString staff = makeStaff();
    const QString person = makePerson(staff, "Anna-Pw1");
    grantStaff(database, owner, "Owner-Pw1", staff);
    // Another person given the rights on the tables of today only.
    const QString direct = makeRole("Bert-Pw1");
    {
        Database d;
        ASSERT_TRUE(d.open(byOwner));
        ASSERT_TRUE(d.exec("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + direct));
    }

    Database look;
    ASSERT_TRUE(look.open(test::pgSettings(database)));
    const auto state = [&] {
        return look
            .scalar("SELECT string_agg(c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || ' ' "
                    "|| pg_get_userbyid(c.relowner), ', ' ORDER BY c.relname, a.attnum) "
                    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                    "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                    "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v')")
                   .toString() +
            " | " + look.scalar("SELECT MAX(Version) FROM sys_Schema_Version").toString();
    };
    const QString before = state();

    EXPECT_FALSE(signIn(settingsOf(database, person, "Anna-Pw1"), "admin", "Admin-Pw1"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("数据库结构版本(%1)低于程序所需版本(%2),升级失败,数据库未作任何修改。"
                                                  "请联系管理员!\n\n")
                                       .arg(older)
                                       .arg(Migrations().targetVersion()) +
                                   "升级数据库结构须由本系统数据表的所有者“" + owner + "”进行,数据库用户“" + person +
                                   "”不是它们的所有者。请由系统管理员以数据库用户“" + owner +
                                   "”(config_R4.ini 中的 User Name=" + owner + ")运行一次本程序并登录,由它升级数据库。"});
    EXPECT_FALSE(session().hasDb());
    EXPECT_EQ(state(), before);

    ASSERT_TRUE(signIn(byOwner, "admin", "Admin-Pw1")) << shown().join('\n').toStdString();
    EXPECT_EQ(look.scalar("SELECT MAX(Version) FROM sys_Schema_Version").toInt(), Migrations().targetVersion());
    EXPECT_TRUE(look.tableExists("sys_Key_Counter"));

    EXPECT_TRUE(signIn(settingsOf(database, person, "Anna-Pw1"), "admin", "Admin-Pw1"))
        << shown().join('\n').toStdString();
    EXPECT_EQ(shown(), QStringList{});
    EXPECT_FALSE(signIn(settingsOf(database, direct, "Bert-Pw1"), "admin", "Admin-Pw1"));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("\n缺少权限的数据表:sys_key_counter。\n")) << shown()[0].toStdString();
}

// A right taken away while the person is signed in: a save, and a list read
// anew, that the server refuses are told in the program's words, as the
// sign-in tells a role lacking rights: the role, the table, the statements
// the tables' owner runs; the server's own text follows whole.
TEST_P(SharedServerTest, ARightTakenAwayWhileSignedInIsToldInTheProgramsWords)
{
    Staffed made;
    makeStaffedDatabase(made);
    ASSERT_FALSE(HasFatalFailure());
    const QString &owner = made.owner, &database = made.database, &staff = made.staff, &person = made.person;
    grantStaff(database, owner, "Owner-Pw1", staff);
    core::hooks().changePassword = [](QWidget*) {
        ASSERT_TRUE(core::PasswordChange::apply("Init-pw1", "Anna-New2", "Anna-New2"));
    };
    ASSERT_TRUE(signIn(settingsOf(database, person, "Anna-Pw1"), "admin", "Init-pw1")) << shown().join('\n').toStdString();

    const QString grants = "请由系统管理员以数据表的所有者“" + owner +
                           "”在这个数据库中授予权限(后一句让以后升级新增的数据表也授予该用户):\n"
                           "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + person + ";\n"
                           "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO " +
                           person + ";\n\n";
    const struct {
        const char* name;
        const char* revoke;
        const char* table;
        std::function<void()> act;
    } cases[] = {
        {"a department saved", "REVOKE UPDATE ON m_Dept FROM ", "m_dept",
         [] {
             admin::DeptDialog d(RecordRequest::edit("D02"));
             d.nameBox()->setText("销售一部");
             d.okButton()->click();
             EXPECT_TRUE(d.isChanged());
         }},
        {"the company list read", "REVOKE SELECT ON m_Company FROM ", "m_company",
         [] {
             lists::TemplateList list("Company");
             list.RefreshList();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Database d;
            ASSERT_TRUE(d.open(settingsOf(database, owner, "Owner-Pw1")));
            ASSERT_TRUE(d.exec(QString::fromLatin1(c.revoke) + staff));
        }
        seams.messages.shown.clear();
        c.act();
        ASSERT_EQ(shown().size(), 1) << shown().join('\n').toStdString();
        const QString told = shown()[0];
        const QString words = "数据库用户“" + person + "”没有读写数据表 " + c.table + " 的权限,这项操作没有完成。\n" + grants;
        EXPECT_TRUE(told.startsWith(words)) << told.toStdString();
        // The server's text follows as it came.
        EXPECT_TRUE(told.mid(words.size()).contains(QString("permission denied for table ") + c.table)) << told.toStdString();
    }
    EXPECT_EQ(look(database, "SELECT Dept_Name FROM m_Dept WHERE Dept_ID = 'D02'"), "销售部");
}

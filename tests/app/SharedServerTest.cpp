// The shared PostgreSQL road as a newcomer takes it: a role that is no
// superuser and signs in with a password, the program in a folder of its
// own with its settings file, the password left to the client library.
#include "core/CreateDatabase.h"
#include "core/Settings.h"
#include "core/SignIn.h"
#include "support/TestDb.h"

#include <QCoreApplication>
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
    QTemporaryDir work;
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
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3) << run.out.toStdString();
        EXPECT_TRUE(lines[0].startsWith("Database created (")) << run.out.toStdString();
        EXPECT_EQ(lines[1], "Administrator ID: admin");
        EXPECT_TRUE(lines[2].startsWith("Initial password (shown only now")) << run.out.toStdString();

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

// Without a password the server's refusal is told as what it is, with the
// ways to give one, in the sign-in window and on the command line alike; a
// wrong password keeps its own message.
TEST_P(SharedServerTest, TheServerAskingForAPasswordIsToldAsSuch)
{
    const QString role = makeRole("Seat-Pw1");
    const QString database = makeDatabase(role);
    const QString asks = "数据库服务器要求输入密码,但没有提供密码。请在登录窗口中点击“设置...”填写密码,"
                         "或者由环境变量 PGPASSWORD 或文件 ~/.pgpass 提供密码。";
    const QString wrong = "数据库的登录代号或密码错误。";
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

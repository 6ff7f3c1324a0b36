// Making a new database: whole or not at all, every account with its own hash.
#include "core/CreateDatabase.h"
#include "core/Passwords.h"
#include "support/HeldValues.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace k7;
using namespace k7::core;

// Parameterised fixture: each test runs once for every engine K7_DB_TEST_SUITE registers.
// GetParam() names the engine, and only "sqlite" is tested for, so every other value takes the
// PostgreSQL path.
class CreateDatabaseTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // SQLite needs no server: the target is a file in the temporary folder that does not exist
        // yet. pgName stays empty, and TearDown uses that to skip the drop.
        if (GetParam() == "sqlite") {
            target.database = dir.filePath("made.db");
            return;
        }
        // The process id in the name keeps two runs on one server apart. DROP ... WITH (FORCE)
        // first clears a database left by an earlier run and ends any sessions still on it. Its
        // result is not checked because the database is normally absent.
        pgName = QStringLiteral("k7_made_%1").arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(admin.open(test::pgSettings("postgres")));
        admin.exec("DROP DATABASE IF EXISTS " + pgName + " WITH (FORCE)");
        ASSERT_TRUE(admin.exec("CREATE DATABASE " + pgName));
        target = test::pgSettings(pgName);
    }
    void TearDown() override
    {
        if (!pgName.isEmpty())
            admin.exec("DROP DATABASE IF EXISTS " + pgName + " WITH (FORCE)");
        test::DbTest::TearDown();
    }
    // The program's migrations with one more demo script that fails after
    // schema, seed and the real demo rows have gone in.
    QString brokenMigrations()
    {
        // Copies every file under the ":/db" resource tree into a real folder with the same
        // relative paths. For example, ":/db/demo/x.sql" becomes "<dir>/db/demo/x.sql", because
        // mid() drops the four characters of ":/db". mkpath makes each subfolder before the copy.
        const QString root = dir.filePath("db");
        QDirIterator it(":/db", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = root + from.mid(QStringLiteral(":/db").size());
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
        }
        // The first INSERT of the extra script succeeds and the second names a table that does not
        // exist. So the failure arrives only after a statement of the same script has already run.
        QFile bad(root + "/demo/9999_broken.sql");
        EXPECT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("INSERT INTO sys_Group (Group_ID, Group_Name) VALUES ('LATE', 'x');\n"
                  "INSERT INTO no_such_table (X) VALUES (1);\n");
        return root;
    }
    QTemporaryDir dir;
    Database admin;
    QString pgName;
    ConnectionSettings target;
};
K7_DB_TEST_SUITE(CreateDatabaseTest);

TEST_P(CreateDatabaseTest, AnInterruptedRunLeavesNothingAndARetryMakesItWhole)
{
    // The check below finds neither sys_User nor sys_Schema_Version. That shows every earlier step
    // was undone, not just the failing script.
    const NewDatabase failed = CreateDatabase(target, true, "Init'1", Migrations(brokenMigrations()));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    {
        Database check;
        ASSERT_TRUE(check.open(target));
        EXPECT_FALSE(check.tableExists("sys_User"));
        EXPECT_FALSE(check.tableExists("sys_Schema_Version"));
    }

    // A retry on the same target must succeed, so the failed run left nothing behind that blocks
    // it. The given password comes back unchanged and generated stays false.
    const NewDatabase made = CreateDatabase(target, true, "Init'1");
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    EXPECT_EQ(made.adminPassword, "Init'1");
    EXPECT_FALSE(made.generated);

    Database check;
    ASSERT_TRUE(check.open(target));
    EXPECT_EQ(Migrations::currentVersion(check), Migrations().targetVersion());
    Recordset users;
    ASSERT_TRUE(check.select("SELECT User_ID, Password, PW_Status FROM sys_User ORDER BY User_ID", {}, users));
    // Every account must store a hash that verifies "Init'1", rejects the empty password, has
    // PW_Status 0 and differs from every other account's hash. The set catches two accounts that
    // share one hash.
    QSet<QString> hashes;
    QStringList ids;
    for (int i = 0; i < users.size(); ++i) {
        const QString id = users.text(i, "User_ID"), stored = users.text(i, "Password");
        ids << id;
        EXPECT_TRUE(IsPasswordHash(stored)) << id.toStdString();
        EXPECT_TRUE(VerifyPassword(stored, "Init'1")) << id.toStdString();
        EXPECT_FALSE(VerifyPassword(stored, "")) << id.toStdString();
        EXPECT_EQ(users.integer(i, "PW_Status", -1), Held<int>(0)) << id.toStdString() << " must change it at first sign-in";
        EXPECT_FALSE(hashes.contains(stored)) << id.toStdString() << " shares a hash with another user";
        hashes.insert(stored);
    }
    EXPECT_TRUE(ids.contains("admin") && ids.contains("zhangwei") && ids.contains("lina")) << ids.join(',').toStdString();

    // A second run changes nothing.
    const NewDatabase again = CreateDatabase(target, false, QString());
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.error, "数据库中已有数据表,未作任何修改");
}

TEST_P(CreateDatabaseTest, AGeneratedPasswordIsShownOnceAndWorks)
{
    // With no password given, a 10-character one is generated and returned with generated set. The
    // stored admin hash must verify it, and no account may be left with an empty or NULL password.
    const NewDatabase made = CreateDatabase(target, false, QString());
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    EXPECT_TRUE(made.generated);
    EXPECT_EQ(made.adminPassword.size(), 10);
    Database check;
    ASSERT_TRUE(check.open(target));
    const QString stored = check.scalar("SELECT Password FROM sys_User WHERE User_ID = 'admin'").toString();
    EXPECT_TRUE(VerifyPassword(stored, made.adminPassword));
    EXPECT_EQ(check.scalar("SELECT COUNT(*) FROM sys_User WHERE Password = '' OR Password IS NULL").toInt(), 0);
}

TEST_P(CreateDatabaseTest, ADemoDatabaseComesWithThePlannersStatistics)
{
    const NewDatabase made = CreateDatabase(target, true, "Init'1");
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    int clients = 0, counted = -1;
    // In sqlite_stat1 the first number of the stat column for index ix_crm_client_name is the row
    // count the statistics recorded. lower() matches the names whatever case they were stored in.
    // counted stays -1 when no row exists, so the final check fails.
    if (GetParam() == "sqlite") {
        // Read as the file was left: the program's own open would gather
        // statistics that are missing.
        {
            // The inner block ends q and file before removeDatabase runs, because Qt warns when a
            // connection is removed while still in use.
            QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", "as_left");
            file.setDatabaseName(target.database);
            ASSERT_TRUE(file.open());
            QSqlQuery q(file);
            ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM crm_Client") && q.next());
            clients = q.value(0).toInt();
            ASSERT_TRUE(q.exec("SELECT stat FROM sqlite_stat1 WHERE lower(tbl) = 'crm_client' "
                               "AND lower(idx) = 'ix_crm_client_name'"));
            if (q.next())
                counted = q.value(0).toString().section(' ', 0, 0).toInt();
        }
        QSqlDatabase::removeDatabase("as_left");
    } else {
        Database check;
        ASSERT_TRUE(check.open(target));
        clients = check.scalar("SELECT COUNT(*) FROM crm_Client").toInt();
        // reltuples is PostgreSQL's planner estimate of the row count. It matches the real count
        // only once statistics have been gathered.
        counted = check.scalar("SELECT reltuples FROM pg_class WHERE relname = 'crm_client'").toInt();
    }
    ASSERT_GT(clients, 0);
    EXPECT_EQ(counted, clients);
}

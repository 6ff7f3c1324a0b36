// The planner's statistics on SQLite: gathered at open for tables filled
// since they were analysed and for small ones grown tenfold, refreshed when
// the connection closes for grown tables its statements used, and never
// waited for while another program writes.
#include "platform/database/Database.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace k7;

namespace {

class SqliteStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settings.database = dir.filePath("stats.db");
        settings.createIfMissing = true;
        ASSERT_TRUE(db.open(settings));
        ASSERT_TRUE(db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, k VARCHAR(10), v INTEGER)"));
        ASSERT_TRUE(db.exec("CREATE INDEX ix_t_k ON t (k)"));
    }
    // Rows from..to, ten to a key.
    void fill(Database& on, int from, int to)
    {
        DbError e;
        ASSERT_TRUE(on.exec("WITH RECURSIVE s(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM s WHERE i < ?) "
                            "INSERT INTO t (id, k, v) SELECT i, 'k' || (i / 10), i FROM s",
                            {from, to}, &e))
            << e.text.toStdString();
    }
    // The rows the statistics give the table; 0 without any.
    qint64 counted(Database& on)
    {
        if (!on.tableExists("sqlite_stat1"))
            return 0;
        return on.scalar("SELECT stat FROM sqlite_stat1 WHERE tbl = 't' AND idx = 'ix_t_k'").toString().section(' ', 0, 0)
            .toLongLong();
    }
    void reopen()
    {
        db.close();
        DbError e;
        ASSERT_TRUE(db.open(settings, &e)) << e.text.toStdString();
    }
    QTemporaryDir dir;
    ConnectionSettings settings;
    Database db;
};

TEST_F(SqliteStatisticsTest, ATableFilledAfterItWasAnalysedEmptyGetsStatisticsWhenTheFileIsOpened)
{
    ASSERT_TRUE(db.analyze());
    fill(db, 1, 20000);
    EXPECT_EQ(counted(db), 0);
    reopen();
    // A sample of the index: the size is estimated, not counted.
    EXPECT_GT(counted(db), 5000);
    EXPECT_LT(counted(db), 80000);
}

TEST_F(SqliteStatisticsTest, ASmallTableGrownTenfoldIsAnalysedAgainWhenTheFileIsOpened)
{
    fill(db, 1, 100);
    ASSERT_TRUE(db.analyze());
    ASSERT_EQ(counted(db), 100);
    // Grown, but not so much that the planner would go wrong: left alone.
    fill(db, 101, 900);
    reopen();
    EXPECT_EQ(counted(db), 100);
    fill(db, 901, 5000);
    reopen();
    EXPECT_GT(counted(db), 2500);
    EXPECT_LT(counted(db), 20000);
}

TEST_F(SqliteStatisticsTest, ALargeGrownTableThatTheConnectionReadIsAnalysedAgainWhenItCloses)
{
    fill(db, 1, 11000);
    ASSERT_TRUE(db.analyze());
    const qint64 before = counted(db);
    ASSERT_GT(before, 5000);
    fill(db, 11001, 300000);
    // Too large to be counted at open, and not read by this connection.
    reopen();
    EXPECT_EQ(counted(db), before);
    // Read through its index: the close brings its statistics up to date.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE k = ?", {"k7"}).toInt(), 10);
    reopen();
    EXPECT_GT(counted(db), 100000);
}

TEST_F(SqliteStatisticsTest, AnotherProgramsWriteIsNotWaitedFor)
{
    db.close();
    // Another program loads rows, then is in the midst of a write.
    QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "other_program");
    writer.setDatabaseName(settings.database);
    ASSERT_TRUE(writer.open());
    {
        QSqlQuery write(writer);
        ASSERT_TRUE(write.exec("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 20000) "
                               "INSERT INTO t (id, k, v) SELECT i, 'k' || (i / 10), i FROM s"));
        ASSERT_TRUE(write.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(write.exec("INSERT INTO t (id, k, v) VALUES (100000, 'x', 0)"));

        // A wait would last the whole lock timeout.
        settings.commandTimeoutSeconds = 30;
        QElapsedTimer opening;
        opening.start();
        DbError e;
        ASSERT_TRUE(db.open(settings, &e)) << e.text.toStdString();
        EXPECT_EQ(counted(db), 0);
        db.close();
        EXPECT_LT(opening.elapsed(), 15000);
        ASSERT_TRUE(write.exec("ROLLBACK"));
    }
    writer.close();
    writer = QSqlDatabase();
    QSqlDatabase::removeDatabase("other_program");
    ASSERT_TRUE(db.open(settings));
    EXPECT_GT(counted(db), 5000);
}

} // namespace

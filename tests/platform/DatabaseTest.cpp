#include "platform/database/Migrations.h"
#include "platform/database/PgRows.h"
#include "platform/store/LogRow.h"
#include "support/HeldValues.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cstring>
#include <sys/stat.h>

using namespace k7;

class DatabaseTest : public test::DbTest {};

// The variant a cursor's value without a variant stands for.
QVariant variantOf(const FieldView& v)
{
    switch (v.kind) {
    case FieldView::Int: return QVariant(int(std::int64_t(v.bits)));
    case FieldView::LongLong: return QVariant(qlonglong(v.bits));
    case FieldView::ULongLong: return QVariant(qulonglong(v.bits));
    case FieldView::Double: {
        double d = 0;
        std::memcpy(&d, &v.bits, sizeof d);
        return QVariant(d);
    }
    case FieldView::Bool: return QVariant(v.bits != 0);
    case FieldView::Text: return QVariant(v.text.toString());
    case FieldView::NullText: return QVariant(QMetaType::fromType<QString>());
    case FieldView::Decimal: return QVariant(v.text.toString());
    case FieldView::Other: break;
    }
    return QVariant();
}
K7_DB_TEST_SUITE(DatabaseTest);

TEST_P(DatabaseTest, NewDatabaseIsAtTheProgramsVersion)
{
    EXPECT_EQ(Migrations::currentVersion(db()), Migrations().targetVersion());
    EXPECT_TRUE(db().tableExists("sys_User"));
    EXPECT_TRUE(db().columnExists("Log", "Key"));
    EXPECT_FALSE(db().tableExists("no_such_table"));
}

TEST_P(DatabaseTest, BoundValuesKeepHostileTextAsData)
{
    const QString hostile = QStringLiteral("O'Brien'; DROP TABLE sys_User; --");
    ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name) VALUES (?, ?)", {"G1", hostile}));
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Group_Name FROM sys_Group WHERE Group_Name = ?", {hostile}, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, "GROUP_NAME"), hostile);  // lookups ignore case
    EXPECT_TRUE(db().tableExists("sys_User"));
}

TEST_P(DatabaseTest, TransactionRollsBackEverything)
{
    {
        Transaction tx(db());
        ASSERT_TRUE(tx.started());
        ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID) VALUES ('T1')"));
        DbError e;
        EXPECT_FALSE(db().exec("INSERT INTO sys_Group (Group_ID) VALUES ('T1')", {}, &e));
        EXPECT_TRUE(e.isSet());
        EXPECT_FALSE(e.connectionLost);
    }  // not committed
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sys_Group WHERE Group_ID = 'T1'").toInt(), 0);
}

TEST_P(DatabaseTest, ServerClockAndReservedNamesWork)
{
    const QString sql = QStringLiteral("INSERT INTO Log (Program_ID, %1, Action_Time) VALUES (?, ?, %2)")
                            .arg(Dialect::quote("Key"), db().dialect().now());
    ASSERT_TRUE(db().exec(sql, {"P", "K"}));
    const QDateTime t = db().scalar("SELECT Action_Time FROM Log").toDateTime();
    ASSERT_TRUE(t.isValid());
    EXPECT_LT(qAbs(t.secsTo(QDateTime::currentDateTime())), 120);

    // The precise clock keeps its milliseconds and agrees with the plain one;
    // a locking select runs on either engine inside a transaction.
    const QString precise = db().scalar("SELECT " + db().dialect().preciseNow()).toString();
    EXPECT_TRUE(precise.contains('.')) << precise.toStdString();
    const QDateTime p = db().scalar("SELECT " + db().dialect().preciseNow()).toDateTime();
    ASSERT_TRUE(p.isValid()) << precise.toStdString();
    EXPECT_LT(qAbs(p.secsTo(QDateTime::currentDateTime())), 120);
    Transaction tx(db());
    ASSERT_TRUE(tx.started());
    Recordset rs;
    EXPECT_TRUE(db().select("SELECT Program_ID FROM Log WHERE Program_ID = ?" + db().dialect().forUpdate(), {"P"}, rs));
    EXPECT_EQ(rs.size(), 1);
}

// A log row names what was acted on; a long title never fails the work it
// records: its key and description are cut to their columns alike on both
// engines, a character outside the basic plane kept whole.
TEST_P(DatabaseTest, ALogRowOfALongNameIsWrittenCutToItsColumns)
{
    const QString key = QString(99, QChar(u'题')) + QString::fromUtf16(u"\U00020000") + "tail";
    const QString description = QString(600, QChar(u'述'));
    DbError e;
    ASSERT_TRUE(InsertLogRow(db(), "u1", "News", key, "浏览", description, &e)) << e.text.toStdString();
    Recordset rs;
    ASSERT_TRUE(db().select(QStringLiteral("SELECT %1, Description FROM Log").arg(Dialect::quote("Key")), {}, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, 0), QString(99, QChar(u'题')) + QString::fromUtf16(u"\U00020000"));
    EXPECT_EQ(rs.text(0, 1), QString(500, QChar(u'述')));
}

TEST_P(DatabaseTest, MigratingAnOlderDatabaseKeepsItsRows)
{
    // A second, empty database brought to version 1 only, given rows, then upgraded.
    Migrations m;
    std::unique_ptr<test::TestDb> other;
    Database fresh;
    QTemporaryDir dir;
    if (GetParam() == "sqlite") {
        ConnectionSettings s;
        s.database = dir.filePath("old.db");
        s.createIfMissing = true;
        ASSERT_TRUE(fresh.open(s));
    } else {
        Database admin;
        ASSERT_TRUE(admin.open(test::pgSettings("postgres")));
        admin.exec("DROP DATABASE IF EXISTS k7_migrate_old WITH (FORCE)");
        ASSERT_TRUE(admin.exec("CREATE DATABASE k7_migrate_old"));
        ASSERT_TRUE(fresh.open(test::pgSettings("k7_migrate_old")));
    }
    ASSERT_TRUE(m.apply(fresh, nullptr, 1));
    EXPECT_EQ(Migrations::currentVersion(fresh), 1);
    ASSERT_TRUE(fresh.exec("INSERT INTO sys_Group (Group_ID, Group_Name) VALUES ('OLD', 'kept')"));
    DbError e;
    ASSERT_TRUE(m.apply(fresh, &e)) << e.text.toStdString();
    EXPECT_EQ(Migrations::currentVersion(fresh), m.targetVersion());
    EXPECT_EQ(fresh.scalar("SELECT Group_Name FROM sys_Group WHERE Group_ID = 'OLD'").toString(), "kept");
    fresh.close();
    if (GetParam() != "sqlite") {
        Database admin;
        ASSERT_TRUE(admin.open(test::pgSettings("postgres")));
        admin.exec("DROP DATABASE IF EXISTS k7_migrate_old WITH (FORCE)");
    }
}

TEST_P(DatabaseTest, ATransactionCutOffByAReconnectWritesNothing)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "a local file cannot lose its connection";
    Database& shared = session().db();
    Database admin;
    ASSERT_TRUE(admin.open(test::pgSettings("postgres")));
    const int pid = shared.scalar("SELECT pg_backend_pid()").toInt();
    ASSERT_GT(pid, 0);
    {
        Transaction tx(shared);
        ASSERT_TRUE(tx.started());
        ASSERT_TRUE(shared.exec("INSERT INTO sys_Group (Group_ID) VALUES ('A')"));
        ASSERT_TRUE(admin.exec("SELECT pg_terminate_backend(?)", {pid}));
        DbError lost;
        EXPECT_FALSE(shared.exec("INSERT INTO sys_Group (Group_ID) VALUES ('B')", {}, &lost));
        EXPECT_TRUE(lost.connectionLost) << lost.text.toStdString();

        // The reconnect reopens the very object the transaction holds.
        Database& again = session().newDb();
        ASSERT_EQ(&again, &shared);
        ASSERT_TRUE(again.open(testDb().settings()));
        EXPECT_TRUE(shared.transactionCutOff());
        // What the cut-off transaction still sends must not land on its own.
        DbError refused;
        EXPECT_FALSE(shared.exec("INSERT INTO sys_Group (Group_ID) VALUES ('C')", {}, &refused));
        EXPECT_TRUE(refused.connectionLost);
        Transaction nested(shared);
        EXPECT_FALSE(nested.started());
        DbError commitError;
        EXPECT_FALSE(tx.commit(&commitError));
        EXPECT_TRUE(commitError.connectionLost);
    }
    EXPECT_FALSE(shared.transactionCutOff());
    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM sys_Group WHERE Group_ID IN ('A', 'B', 'C')").toInt(), 0);

    // Once the owner gave up, the connection works as before.
    {
        Transaction tx(shared);
        ASSERT_TRUE(tx.started());
        ASSERT_TRUE(shared.exec("INSERT INTO sys_Group (Group_ID) VALUES ('D')"));
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM sys_Group WHERE Group_ID = 'D'").toInt(), 1);
}

TEST_P(DatabaseTest, AConnectionClosedInsideATransactionWritesNothing)
{
    // A transaction left open when the connection closes is cut off; the next
    // open is clean once its owner rolls back, and its rows are gone.
    Database& shared = session().db();
    {
        Transaction tx(shared);
        ASSERT_TRUE(shared.exec("INSERT INTO sys_Group (Group_ID) VALUES ('E')"));
        session().dropDb();
        EXPECT_FALSE(session().hasDb());
        ASSERT_TRUE(shared.open(testDb().settings()));
        EXPECT_FALSE(shared.exec("INSERT INTO sys_Group (Group_ID) VALUES ('F')"));
    }
    EXPECT_TRUE(shared.exec("INSERT INTO sys_Group (Group_ID) VALUES ('G')"));
    EXPECT_EQ(shared.scalar("SELECT COUNT(*) FROM sys_Group WHERE Group_ID IN ('E', 'F')").toInt(), 0);
    EXPECT_EQ(shared.scalar("SELECT COUNT(*) FROM sys_Group WHERE Group_ID = 'G'").toInt(), 1);
}

TEST(DatabaseOpen, ANewFileIsOwnerOnlyFromTheStart)
{
    QTemporaryDir dir;
    const mode_t old = ::umask(0);  // nothing left for the process mask to hide
    ConnectionSettings s;
    s.database = dir.filePath("new.db");
    s.createIfMissing = true;
    Database db;
    const bool opened = db.open(s);
    const bool wrote = opened && db.exec("CREATE TABLE t (x INTEGER)") && db.exec("INSERT INTO t VALUES (1)");
    ::umask(old);
    ASSERT_TRUE(opened && wrote);
    for (const QString& f : {s.database, s.database + "-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
}

TEST(DatabaseOpen, RefusesMissingAndForeignFiles)
{
    QTemporaryDir dir;
    Database db;
    ConnectionSettings s;
    s.database = dir.filePath("missing.db");
    DbError e;
    EXPECT_FALSE(db.open(s, &e));
    EXPECT_TRUE(e.text.contains("missing.db"));
    EXPECT_FALSE(QFile::exists(s.database));  // nothing created

    QFile junk(dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    s.database = junk.fileName();
    EXPECT_FALSE(db.open(s, &e));
    EXPECT_FALSE(e.text.isEmpty());
    EXPECT_EQ(QFileInfo(junk.fileName()).size(), 4096);  // untouched
}

// A file that exists but is no database is refused by name; an empty one
// only becomes a database when the caller asks for a new one.
TEST(DatabaseOpen, RefusesAnEmptyOrForeignFileByName)
{
    QTemporaryDir dir;
    ConnectionSettings s;
    s.database = dir.filePath("k7velm.db");
    const struct {
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {QByteArray(), "文件是空的(0 字节),不是数据库。"},
        {QByteArray("SQLite format 2\n").repeated(512), "数据库文件已损坏,或者不是数据库文件。\nfile is not a database"},
    };
    for (const auto& c : cases) {
        QFile f(s.database);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        Database db;
        DbError e;
        EXPECT_FALSE(db.open(s, &e)) << c.why;
        EXPECT_TRUE(e.text.startsWith("不能使用数据库文件 " + QDir::toNativeSeparators(QFileInfo(s.database).absoluteFilePath()) + "\n"))
            << e.text.toStdString();
        EXPECT_TRUE(e.text.contains(QString::fromUtf8(c.why))) << e.text.toStdString();
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(QFileInfo(s.database).size(), c.bytes.size());  // untouched
    }
    // Making a new database may use an empty file.
    QFile f(s.database);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    s.createIfMissing = true;
    Database made;
    ASSERT_TRUE(made.open(s));
    EXPECT_TRUE(made.exec("CREATE TABLE t (x INTEGER)"));
}

TEST(DatabaseErrors, KnownDriverTextsComeAfterAChineseSentence)
{
    const struct {
        const char* driver;
        bool lost;
        const char* lead;
    } cases[] = {
        {"file is not a database", false, "数据库文件已损坏,或者不是数据库文件。"},
        {"database disk image is malformed Unable to fetch row", false, "数据库文件已损坏。"},
        {"attempt to write a readonly database", false, "数据库是只读的,不能保存任何修改。"},
        {"ERROR:  cannot execute INSERT in a read-only transaction", false, "数据库是只读的,不能保存任何修改。"},
        {"database or disk is full", false, "磁盘已满,数据没有保存。"},
        {"database is locked", false, "数据库正被其他程序占用,请稍后再试。"},
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally", false,
         "与数据库服务器的连接已中断。"},
        {"FATAL:  terminating connection due to administrator command", false, "与数据库服务器的连接已中断。"},
        {"some text the driver gives on a lost connection", true, "与数据库服务器的连接已中断。"},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication failed for user "
         "\"anna\"",
         false,
         "数据库的登录代号或密码错误。请在登录窗口中点击“设置...”改正登录代号和密码,"
         "或者改正环境变量 PGPASSWORD 或文件 ~/.pgpass 中的密码。"},
        {"ERROR:  duplicate key value violates unique constraint", false, ""},
        {"no such table: sys_Nothing", false, ""},
    };
    for (const auto& c : cases) {
        const QString driver = QString::fromUtf8(c.driver), lead = QString::fromUtf8(c.lead);
        EXPECT_EQ(DbErrorLead(driver, c.lost), lead) << c.driver;
        const QString shown = ExplainDbError(driver, c.lost);
        EXPECT_EQ(shown, lead.isEmpty() ? driver : lead + "\n" + driver) << c.driver;
        EXPECT_EQ(ExplainDbError(shown, c.lost), shown) << "explained once: " << c.driver;
    }
}

TEST(DialectRows, OnePerInsertOnSqliteAndTheBudgetOnPostgres)
{
    const struct {
        DbDriver driver;
        int columns, budget, rows;
    } cases[] = {
        {DbDriver::Sqlite, 7, 100, 1},   {DbDriver::Sqlite, 0, 100, 1},
        {DbDriver::Postgres, 7, 100, 14}, {DbDriver::Postgres, 3, 300, 100},
        {DbDriver::Postgres, 150, 100, 1},  // wider than the budget: still one row
        {DbDriver::Postgres, 0, 100, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dialect(c.driver).rowsPerInsert(c.columns, c.budget), c.rows)
            << Dialect::driverName(c.driver).toStdString() << " " << c.columns;
    EXPECT_TRUE(Dialect(DbDriver::Sqlite).transactionLock().isEmpty());
}

TEST_P(DatabaseTest, TheTransactionLockHoldsASecondConnectionUntilTheEnd)
{
    const QString lock = db().dialect().transactionLock();
    if (lock.isEmpty())
        GTEST_SKIP() << "SQLite's writing transaction holds the whole database";
    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    Transaction tx(db());
    ASSERT_TRUE(tx.started());
    ASSERT_TRUE(db().exec(lock, {qint64(4711)}));
    // The other connection cannot take the same number, only another one.
    EXPECT_FALSE(other.scalar("SELECT pg_try_advisory_xact_lock(CAST(? AS BIGINT))", {qint64(4711)}).toBool());
    EXPECT_TRUE(other.scalar("SELECT pg_try_advisory_xact_lock(CAST(? AS BIGINT))", {qint64(4712)}).toBool());
    ASSERT_TRUE(tx.commit());
    EXPECT_TRUE(other.scalar("SELECT pg_try_advisory_xact_lock(CAST(? AS BIGINT))", {qint64(4711)}).toBool());
}

TEST(Migrations, SplitsStatementsOutsideQuotes)
{
    const auto parts = Migrations::splitStatements(
        "-- comment;\nCREATE TABLE a (x INT);\nINSERT INTO a VALUES ('semi;\ncolon');\nINSERT INTO a VALUES ('it''s');\n");
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[1], "INSERT INTO a VALUES ('semi;\ncolon')");
    EXPECT_EQ(parts[2], "INSERT INTO a VALUES ('it''s')");
}

// The first rows come before the statement has run to its end, and a read
// left early frees its connection for the next one.
TEST_P(DatabaseTest, CursorGivesFirstRowsEarlyAndCanBeLeftEarly)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "SQLite steps row by row";
    Cursor c;
    // Fails at row 601, in the second batch: a read of the whole result
    // would fail at the open; the first batch comes whole, then the failure
    // (a batch is made whole before it is sent).
    static_assert(PgRows::kFirstBatch < 600);
    DbError e;
    ASSERT_TRUE(db().openCursor(c, "SELECT i, 10 / (601 - i) AS q, '?' AS mark FROM generate_series(1, 5000) AS g(i) "
                                   "WHERE i > ?", {0}, &e)) << e.text.toStdString();
    for (int i = 1; i <= PgRows::kFirstBatch; ++i) {
        ASSERT_TRUE(c.next()) << i;
        ASSERT_EQ(c.value(0).toInt(), i);
    }
    EXPECT_EQ(c.text(2), "?");
    EXPECT_FALSE(c.next());
    EXPECT_EQ(c.error().code, "22012");

    for (int round = 0; round < 3; ++round) {
        Cursor early;
        ASSERT_TRUE(db().openCursor(early, "SELECT i FROM generate_series(1, 1000) AS g(i) WHERE i >= ?", {round + 1}));
        ASSERT_TRUE(early.next());
        EXPECT_EQ(early.value(0).toInt(), round + 1);
    }
    int last = 0;
    ASSERT_TRUE(db().forEachRow("SELECT i FROM generate_series(1, 3000) AS g(i)", {}, [&](const Cursor& r) {
        EXPECT_EQ(r.value(0).toInt(), last + 1);
        last = r.value(0).toInt();
        return true;
    }));
    EXPECT_EQ(last, 3000);
}

// Two forward-only reads interleaved with writes on the same connection
// each see all their rows in order; a read stops when asked.
TEST_P(DatabaseTest, CursorsReadOnWhileOtherStatementsRun)
{
    ASSERT_TRUE(db().exec("CREATE TABLE t_cur (n INTEGER NOT NULL PRIMARY KEY, s VARCHAR(20))"));
    {
        Transaction t(db());
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(db().exec("INSERT INTO t_cur (n, s) VALUES (?, ?)", {i, QString("v%1").arg(i)}));
        ASSERT_TRUE(t.commit());
    }
    Cursor up, down;
    ASSERT_TRUE(db().openCursor(up, "SELECT n, s FROM t_cur ORDER BY n", {}));
    ASSERT_TRUE(db().openCursor(down, "SELECT n FROM t_cur WHERE n < ? ORDER BY n DESC", {150}));
    EXPECT_EQ(up.indexOf("S"), 1);
    int nextUp = 0, nextDown = 149;
    while (!up.atEnd() || !down.atEnd()) {
        if (up.next()) {
            EXPECT_EQ(up.value(0).toInt(), nextUp);
            EXPECT_EQ(up.text(1), QString("v%1").arg(nextUp));
            ++nextUp;
        }
        if (down.next()) {
            EXPECT_EQ(down.value(0).toInt(), nextDown--);
        }
        // Other work between rows.
        if (nextUp % 50 == 0) {
            ASSERT_TRUE(db().exec("UPDATE t_cur SET s = s WHERE n = ?", {nextUp}));
        }
    }
    EXPECT_EQ(nextUp, 300);
    EXPECT_EQ(nextDown, -1);
    EXPECT_FALSE(up.error().isSet());

    int seen = 0;
    ASSERT_TRUE(db().forEachRow("SELECT n FROM t_cur ORDER BY n", {}, [&](const Cursor& c) {
        EXPECT_EQ(c.value(0).toInt(), seen);
        return ++seen < 10;
    }));
    EXPECT_EQ(seen, 10);

    DbError e;
    Cursor bad;
    EXPECT_FALSE(db().openCursor(bad, "SELECT nothing FROM t_none", {}, &e));
    EXPECT_TRUE(e.isSet());
    EXPECT_FALSE(bad.isOpen());
}

// A forward read gives every value as a whole-result read does (type and
// value, NULLs included), with values of every kind bound, a "?" inside a
// quoted text left alone, and a read stopped half-way leaving its
// connection fit for the next one.
TEST_P(DatabaseTest, CursorValuesMatchAWholeReadAndAStoppedReadFreesItsConnection)
{
    ASSERT_TRUE(db().exec(QString("CREATE TABLE t_kinds (n INTEGER NOT NULL PRIMARY KEY, f SMALLINT, m NUMERIC(18,4), "
                                  "s VARCHAR(20), d TIMESTAMP, b %1)")
                              .arg(db().driver() == DbDriver::Postgres ? "BYTEA" : "BLOB")));
    {
        Transaction t(db());
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(db().exec("INSERT INTO t_kinds (n, f, m, s, d, b) VALUES (?, ?, ?, ?, ?, ?)",
                                  {i, i % 2, i % 3 ? QVariant(QString("%1.25").arg(i)) : QVariant(),
                                   i % 5 ? QVariant(QString("客户'%1?😀").arg(i)) : QVariant(),
                                   QDateTime(QDate(2026, 1, 1 + i % 28), QTime(8, i % 60, 5), Qt::UTC),
                                   i % 7 ? QVariant(QByteArray("\0\x01\xff", 3) + QByteArray::number(i)) : QVariant()}));
        ASSERT_TRUE(t.commit());
    }
    const QString sql = "SELECT n, f, m, s, d, b, COUNT(*) OVER () AS total, 'a?b' AS mark FROM t_kinds "
                        "WHERE n >= ? AND (s IS NULL OR s <> ?) AND f IN (?, ?) AND n < ? ORDER BY n";
    const QVariantList params{qlonglong(3), QString("it's ?"), 0, 1, 1999.5};
    Recordset whole;
    ASSERT_TRUE(db().select(sql, params, whole));
    ASSERT_EQ(whole.size(), 1997);
    for (const Database::Fetch fetch : {Database::Fetch::RowByRow, Database::Fetch::Whole}) {
        SCOPED_TRACE(fetch == Database::Fetch::Whole ? "whole" : "row by row");
        Cursor c;
        DbError e;
        ASSERT_TRUE(db().openCursor(c, sql, params, &e, fetch)) << e.text.toStdString();
        ASSERT_EQ(c.fieldCount(), whole.fieldCount());
        EXPECT_EQ(c.indexOf("MARK"), 7);
        int row = 0;
        while (c.next()) {
            ASSERT_LT(row, whole.size());
            for (int f = 0; f < c.fieldCount(); ++f) {
                SCOPED_TRACE(QString("row %1 field %2").arg(row).arg(f).toStdString());
                ASSERT_EQ(c.value(f).typeId(), whole.value(row, f).typeId());
                ASSERT_EQ(c.value(f).isNull(), whole.value(row, f).isNull());
                ASSERT_EQ(c.value(f), whole.value(row, f));
                // The value without a variant is the same value of the same type.
                const FieldView v = c.view(f);
                if (v.kind != FieldView::Other) {
                    ASSERT_EQ(variantOf(v).typeId(), whole.value(row, f).typeId());
                    ASSERT_EQ(variantOf(v).isNull(), whole.value(row, f).isNull());
                    ASSERT_EQ(variantOf(v), whole.value(row, f));
                }
            }
            // Keys, texts and counts are handed over without a variant.
            EXPECT_NE(c.view(0).kind, FieldView::Other);
            EXPECT_NE(c.view(3).kind, FieldView::Other);
            EXPECT_NE(c.view(6).kind, FieldView::Other);
            // So are exact decimals (their text on PostgreSQL).
            if (!c.value(2).isNull()) {
                EXPECT_NE(c.view(2).kind, FieldView::Other);
            }
            ++row;
        }
        EXPECT_EQ(row, whole.size());
        EXPECT_FALSE(c.error().isSet());
        EXPECT_FALSE(c.next());
    }

    // Stopped after a few rows of many, several times over: each next read
    // starts clean and sees all its rows.
    for (int round = 0; round < 3; ++round) {
        Cursor part;
        ASSERT_TRUE(db().openCursor(part, "SELECT a.n FROM t_kinds a CROSS JOIN t_kinds b", {}));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(part.next());
        part.close();
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t_kinds").toInt(), 2000);
        int seen = 0;
        ASSERT_TRUE(db().forEachRow("SELECT n FROM t_kinds WHERE n < ? ORDER BY n", {10}, [&](const Cursor& r) {
            EXPECT_EQ(r.value(0).toInt(), seen++);
            return true;
        }));
        EXPECT_EQ(seen, 10);
    }

    // A statement the server refuses half-way is reported as an error of the read.
    Cursor failing;
    ASSERT_TRUE(db().openCursor(failing, "SELECT n, 10 / (n - 1000) FROM t_kinds", {}));
    int read = 0;
    while (failing.next())
        ++read;
    if (db().driver() == DbDriver::Postgres) {
        EXPECT_TRUE(failing.error().isSet());
        EXPECT_EQ(failing.error().code, "22012");
        EXPECT_FALSE(failing.error().connectionLost);
        EXPECT_LT(read, 2000);
        // Read whole, the failure comes with the opening and the connection serves on.
        DbError e;
        EXPECT_FALSE(db().openCursor(failing, "SELECT n, 10 / (n - 1000) FROM t_kinds", {}, &e,
                                     Database::Fetch::Whole));
        EXPECT_EQ(e.code, "22012");
        int seen = 0;
        ASSERT_TRUE(db().forEachRow("SELECT n FROM t_kinds WHERE n < ? ORDER BY n", {10}, [&](const Cursor& r) {
            EXPECT_EQ(r.value(0).toInt(), seen++);
            return true;
        }, nullptr, Database::Fetch::Whole));
        EXPECT_EQ(seen, 10);
    } else {
        // SQLite divides by zero into NULL; an integer overflow fails the step.
        Cursor overflow;
        ASSERT_TRUE(db().openCursor(overflow, "SELECT n, CASE WHEN n < 1000 THEN n "
                                              "ELSE abs(n - 1000 - 9223372036854775807 - 1) END FROM t_kinds ORDER BY n", {}));
        int before = 0;
        while (overflow.next())
            ASSERT_EQ(overflow.value(1).toInt(), before++);
        EXPECT_EQ(before, 1000);
        EXPECT_TRUE(overflow.error().isSet());
        EXPECT_FALSE(overflow.error().connectionLost);
        EXPECT_FALSE(overflow.next());
    }
}

class BulkInsertTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(db().exec("CREATE TABLE t_Bulk (ID INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(20) NULL, "
                              + Dialect::quote("Key") + " INTEGER NULL)"));
    }
    std::vector<QVariantList> rows(int from, int count)
    {
        std::vector<QVariantList> out;
        for (int i = from; i < from + count; ++i)
            out.push_back({i, QStringLiteral("n%1").arg(i), i * 10});
        return out;
    }
    QStringList columns() const { return {"ID", "Name", Dialect::quote("Key")}; }
    // "id:name:key" for every row, in key order; NULL shows as "~".
    QStringList stored()
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT ID, Name, " + Dialect::quote("Key") + " FROM t_Bulk ORDER BY ID", {}, rs));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r) {
            QStringList parts;
            for (int f = 0; f < 3; ++f)
                parts << (rs.value(r, f).isNull() ? QStringLiteral("~") : rs.value(r, f).toString());
            out << parts.join(':');
        }
        return out;
    }
};
K7_DB_TEST_SUITE(BulkInsertTest);

TEST_P(BulkInsertTest, EveryRowArrivesAcrossChunkBoundaries)
{
    // Six values a statement: two rows each on PostgreSQL, so 1..5 ends on a
    // short chunk and 6..9 on a full one.
    struct Case { int from, count; };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{4, 3}, Case{7, 4}}) {
        DbError e;
        ASSERT_TRUE(db().insertRows("t_Bulk", columns(), rows(c.from, c.count), &e, 6)) << e.text.toStdString();
    }
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("%1:n%1:%2").arg(i).arg(i * 10);
    EXPECT_EQ(stored(), expected);
    // Nothing to insert is no statement and no error.
    EXPECT_TRUE(db().insertRows("t_Bulk", columns(), {}, nullptr, 6));
}

// Rows made one at a time are written as each chunk fills, never gathered
// first: when the source makes a row, every full chunk before it is in the
// table. Every row arrives, across full and short chunks; a row of the
// wrong width stops the insert there, with the table's name.
TEST_P(BulkInsertTest, RowsFromASourceAreWrittenChunkByChunk)
{
    const int perStatement = db().dialect().rowsPerInsert(3, 6);
    for (int count : {0, 1, 5, 6}) {
        ASSERT_TRUE(db().exec("DELETE FROM t_Bulk"));
        int made = 0;
        bool behind = false;
        DbError e;
        const bool written = db().insertRowsFrom("t_Bulk", columns(), [&](QVariantList& row) {
            if (made == count)
                return false;
            const int stored = db().scalar("SELECT COUNT(*) FROM t_Bulk").toInt();
            behind = behind || stored != made / perStatement * perStatement;
            ++made;
            row = {made, QStringLiteral("n%1").arg(made), made * 10};
            return true;
        }, &e, 6);
        ASSERT_TRUE(written) << count << e.text.toStdString();
        EXPECT_FALSE(behind) << count;
        QStringList expected;
        for (int i = 1; i <= count; ++i)
            expected << QStringLiteral("%1:n%1:%2").arg(i).arg(i * 10);
        EXPECT_EQ(stored(), expected) << count;
    }

    ASSERT_TRUE(db().exec("DELETE FROM t_Bulk"));
    int made = 0;
    DbError e;
    EXPECT_FALSE(db().insertRowsFrom("t_Bulk", columns(), [&](QVariantList& row) {
        row = ++made == 3 ? QVariantList{made, QStringLiteral("short")} : QVariantList{made, QStringLiteral("n"), 0};
        return made <= 5;
    }, &e, 6));
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(e.text.contains("t_Bulk")) << e.text.toStdString();
}

TEST_P(BulkInsertTest, NullStaysNullAndANullTextIsStoredEmpty)
{
    // As with exec(): QVariant() is NULL, a null QString the empty text.
    const std::vector<QVariantList> in = {{1, QVariant(), QVariant()}, {2, QString(), 0}, {3, QStringLiteral(""), 5}};
    for (int per : {3, 6, 100}) {
        ASSERT_TRUE(db().exec("DELETE FROM t_Bulk"));
        ASSERT_TRUE(db().insertRows("t_Bulk", columns(), in, nullptr, per)) << per;
        EXPECT_EQ(stored(), QStringList({"1:~:~", "2::0", "3::5"})) << per;
    }
}

TEST_P(BulkInsertTest, AFailingRowReportsTheDriversErrorAndTheTransactionKeepsNothing)
{
    ASSERT_TRUE(db().insertRows("t_Bulk", columns(), rows(3, 1)));
    for (int per : {3, 6, 100}) {
        Transaction tx(db());
        ASSERT_TRUE(tx.started());
        DbError e;
        // Row 3 is already there: the statement holding it fails, early or late.
        EXPECT_FALSE(db().insertRows("t_Bulk", columns(), rows(1, 5), &e, per)) << per;
        EXPECT_TRUE(e.isSet()) << per;
        EXPECT_FALSE(e.connectionLost);
    }
    EXPECT_EQ(stored(), QStringList({"3:n3:30"}));

    // A row of the wrong width is refused before anything is written.
    std::vector<QVariantList> bad = rows(10, 3);
    bad[2].removeLast();
    DbError e;
    EXPECT_FALSE(db().insertRows("t_Bulk", columns(), bad, &e, 6));
    EXPECT_TRUE(e.text.contains("t_Bulk")) << e.text.toStdString();
    EXPECT_EQ(stored(), QStringList({"3:n3:30"}));
}

TEST_P(BulkInsertTest, SkippingDuplicatesKeepsTheRowThereAndWritesTheRest)
{
    // Rows 3 and 6 exist with other names; full and short chunks both meet one.
    for (int per : {3, 6, 100}) {
        ASSERT_TRUE(db().exec("DELETE FROM t_Bulk"));
        ASSERT_TRUE(db().insertRows("t_Bulk", columns(), {{3, QStringLiteral("old"), 1}, {6, QStringLiteral("old"), 2}}));
        DbError e;
        ASSERT_TRUE(db().insertRowsSkippingDuplicates("t_Bulk", columns(), rows(1, 7), &e, per))
            << per << e.text.toStdString();
        EXPECT_EQ(stored(), QStringList({"1:n1:10", "2:n2:20", "3:old:1", "4:n4:40", "5:n5:50", "6:old:2",
                                         "7:n7:70"}))
            << per;
    }
}

// A cursor reads in batches on PostgreSQL: every row comes, in order and as
// a whole read gives it, with a batch ending on the last row, just after it
// and just before it; values bound both ways (a fraction among them has the
// statement's types looked up first).
TEST_P(DatabaseTest, CursorReadsEveryBatchAsAWholeReadDoes)
{
    const int first = PgRows::kFirstBatch, batch = PgRows::kBatch;
    ASSERT_TRUE(db().exec("CREATE TABLE t_many (n INTEGER NOT NULL PRIMARY KEY, s VARCHAR(40), k INTEGER)"));
    {
        Transaction t(db());
        std::vector<QVariantList> rows;
        for (int i = 0; i < 12000; ++i)
            rows.push_back({i, QString("行%1").arg(i * 7919 % 12000), i % 13});
        ASSERT_TRUE(db().insertRows("t_many", {"n", "s", "k"}, rows));
        ASSERT_TRUE(t.commit());
    }
    struct Case {
        int rows;
        bool fraction;
    };
    const Case cases[] = {{0, false}, {1, true}, {first - 1, false}, {first, true}, {first + 1, false},
                          {first + batch, false}, {first + batch + 1, true}, {12000, false}, {12000, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(QString("%1 rows%2").arg(k.rows).arg(k.fraction ? ", a fraction bound" : "").toStdString());
        // Ordered by something other than the key, the key breaking ties.
        const QString sql = "SELECT n, s, k FROM t_many WHERE n < ? AND s <> ? ORDER BY k DESC, s, n";
        const QVariantList params{k.fraction ? QVariant(k.rows - 0.25) : QVariant(k.rows), QString("none")};
        Recordset whole;
        ASSERT_TRUE(db().select(sql, params, whole));
        ASSERT_EQ(whole.size(), k.rows);
        Cursor c;
        DbError e;
        ASSERT_TRUE(db().openCursor(c, sql, params, &e)) << e.text.toStdString();
        ASSERT_EQ(c.fieldCount(), 3);
        int row = 0;
        while (c.next()) {
            ASSERT_LT(row, whole.size());
            for (int f = 0; f < 3; ++f)
                ASSERT_EQ(c.value(f), whole.value(row, f)) << "row " << row << " field " << f;
            ++row;
        }
        EXPECT_FALSE(c.error().isSet()) << c.error().text.toStdString();
        EXPECT_EQ(row, k.rows);
    }
}

namespace {
// The states of the connections to this database other than `observer`'s
// own, as the server sees them: "idle", "idle in transaction", "active", ...
QStringList otherStates(Database& observer)
{
    Recordset rs;
    EXPECT_TRUE(observer.select("SELECT DISTINCT state FROM pg_stat_activity WHERE datname = current_database() "
                                "AND pid <> pg_backend_pid() AND backend_type = 'client backend' ORDER BY state",
                                {}, rs));
    QStringList out;
    for (int r = 0; r < rs.size(); ++r)
        out << rs.value(r, 0).toString();
    return out;
}
} // namespace

// A read through a cursor holds a transaction of its own only while it
// runs: a read left early, read to its end or failed leaves its connection
// idle, not idle in a transaction (which would keep locks and old rows).
TEST_P(DatabaseTest, ACursorsOwnTransactionEndsWithTheRead)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "no server sessions";
    Database observer;
    ASSERT_TRUE(observer.open(testDb().settings()));
    const QString sql = "SELECT i, 10 / (? - i) AS q FROM generate_series(1, 20000) AS g(i)";
    const QStringList idle{"idle"};
    {
        Cursor c;
        ASSERT_TRUE(db().openCursor(c, sql, {100000}));
        for (int i = 1; i <= PgRows::kFirstBatch + 50; ++i)
            ASSERT_TRUE(c.next());
        EXPECT_NE(otherStates(observer), idle);  // the read's transaction is open
        c.close();
        EXPECT_EQ(otherStates(observer), idle);
    }
    {
        // Left half-way through the first batch.
        Cursor c;
        ASSERT_TRUE(db().openCursor(c, sql, {100000}));
        ASSERT_TRUE(c.next());
    }
    EXPECT_EQ(otherStates(observer), idle);
    {
        Cursor c;
        ASSERT_TRUE(db().openCursor(c, "SELECT i FROM generate_series(1, ?) AS g(i)", {6000}));
        int read = 0;
        while (c.next())
            ++read;
        EXPECT_EQ(read, 6000);
        // At its end, before the cursor is closed.
        EXPECT_EQ(otherStates(observer), idle);
    }
    {
        // A failure in a later batch: the batches before it, its SQLSTATE,
        // then nothing left open.
        Cursor c;
        ASSERT_TRUE(db().openCursor(c, sql, {PgRows::kFirstBatch + PgRows::kBatch + 100}));
        int read = 0;
        while (c.next())
            ASSERT_EQ(c.value(0).toInt(), ++read);
        EXPECT_EQ(read, PgRows::kFirstBatch + PgRows::kBatch);
        EXPECT_EQ(c.error().code, "22012");
        EXPECT_FALSE(c.error().connectionLost);
        EXPECT_EQ(otherStates(observer), idle);
    }
    {
        // Refused at the declaration.
        Cursor c;
        DbError e;
        EXPECT_FALSE(db().openCursor(c, "SELECT nothing FROM generate_series(1, ?) AS g(i)", {3}, &e));
        EXPECT_EQ(e.code, "42703");
        EXPECT_FALSE(e.connectionLost);
        EXPECT_EQ(otherStates(observer), idle);
    }
    // The connection serves on.
    int seen = 0;
    ASSERT_TRUE(db().forEachRow("SELECT i FROM generate_series(1, ?) AS g(i)", {3}, [&](const Cursor&) {
        ++seen;
        return true;
    }));
    EXPECT_EQ(seen, 3);
}

// A cursor on a connection inside the caller's transaction reads there (its
// writes seen) and leaves that transaction open, its writes in place,
// whether read to the end, left early or failed.
TEST_P(DatabaseTest, ACursorInsideACallersTransactionLeavesItOpen)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "reads on PostgreSQL only go through a cursor";
    ASSERT_TRUE(db().exec("CREATE TABLE t_own (n INTEGER NOT NULL PRIMARY KEY)"));
    const qint64 pid = db().scalar("SELECT pg_backend_pid()").toLongLong();
    Database observer;
    ASSERT_TRUE(observer.open(testDb().settings()));
    const auto state = [&] {
        return observer.scalar("SELECT state FROM pg_stat_activity WHERE pid = ?", {pid}).toString();
    };
    const QVariant native = db().handle().driver()->handle();
    ASSERT_STREQ(native.typeName(), "pg_conn*");
    pg_conn* const conn = *static_cast<pg_conn* const*>(native.constData());

    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(db().exec("INSERT INTO t_own (n) VALUES (?), (?)", {1, 2}));
    const QString sql = "SELECT o.n, g.i FROM t_own o CROSS JOIN generate_series(1, ?) AS g(i) ORDER BY o.n, g.i";
    QString error, code;
    {
        // To the end, with a fraction bound (the declaration prepared first).
        PgRows rows(conn);
        ASSERT_TRUE(rows.start(sql, {3000.0}, &error, &code)) << error.toStdString();
        int read = 0;
        while (rows.next()) {
            ASSERT_EQ(rows.value(0).toInt(), read / 3000 + 1);
            ++read;
        }
        EXPECT_EQ(read, 6000);
        EXPECT_TRUE(rows.error().isEmpty());
    }
    EXPECT_EQ(state(), "idle in transaction");
    ASSERT_TRUE(db().exec("INSERT INTO t_own (n) VALUES (?)", {3}));
    {
        // Left in the second batch, while its rows still come.
        PgRows rows(conn);
        ASSERT_TRUE(rows.start(sql, {3000}, &error, &code)) << error.toStdString();
        for (int i = 0; i < PgRows::kFirstBatch + 10; ++i)
            ASSERT_TRUE(rows.next());
        rows.close();
    }
    EXPECT_EQ(state(), "idle in transaction");
    ASSERT_TRUE(db().exec("INSERT INTO t_own (n) VALUES (?)", {4}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t_own").toInt(), 4);
    EXPECT_EQ(observer.scalar("SELECT COUNT(*) FROM t_own").toInt(), 0);  // not committed yet
    ASSERT_TRUE(db().commit());
    EXPECT_EQ(observer.scalar("SELECT COUNT(*) FROM t_own").toInt(), 4);
    EXPECT_EQ(state(), "idle");

    // A failure inside the caller's transaction is reported with its SQLSTATE
    // and ends nothing the caller did not: the transaction is the caller's
    // to roll back.
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(db().exec("INSERT INTO t_own (n) VALUES (?)", {5}));
    {
        PgRows rows(conn);
        ASSERT_TRUE(rows.start("SELECT 10 / (? - i) FROM generate_series(1, 1000) AS g(i)",
                               {PgRows::kFirstBatch + 50}, &error, &code));
        int read = 0;
        while (rows.next())
            ++read;
        EXPECT_EQ(read, PgRows::kFirstBatch);
        EXPECT_EQ(rows.errorCode(), "22012");
    }
    EXPECT_EQ(state(), "idle in transaction (aborted)");
    db().rollback();
    EXPECT_EQ(state(), "idle");
    EXPECT_EQ(observer.scalar("SELECT COUNT(*) FROM t_own").toInt(), 4);
}

// Only a query gets a cursor; anything else (a write returning rows)
// runs as a statement of its own, as before.
TEST(PgCursorQuery, OnlyQueriesWithoutWritesGetACursor)
{
    const struct {
        const char* sql;
        bool cursor;
    } cases[] = {
        {"SELECT 1", true},
        {"  select a FROM t", true},
        {"(SELECT 1) UNION (SELECT 2)", true},
        {"-- the list\n/* note */ SELECT 1", true},
        {"VALUES (1), (2)", true},
        {"WITH w AS (SELECT 1 AS n) SELECT n FROM w", true},
        {"WITH w AS (SELECT 'insert' AS n) SELECT n FROM w", true},
        {"WITH w AS (INSERT INTO t (n) VALUES (1) RETURNING n) SELECT n FROM w", false},
        {"WITH w AS (DELETE FROM t RETURNING n) SELECT n FROM w", false},
        {"INSERT INTO t (n) VALUES (1) RETURNING n", false},
        {"UPDATE t SET n = 1 RETURNING n", false},
        {"SELECTION", false},
        {"SHOW server_version", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pgCursorQuery(QString::fromUtf8(c.sql)), c.cursor) << c.sql;
}

// A write returning rows read through a cursor writes and gives its rows.
TEST_P(DatabaseTest, AWriteReturningRowsReadsAsBefore)
{
    ASSERT_TRUE(db().exec("CREATE TABLE t_ret (n INTEGER NOT NULL PRIMARY KEY)"));
    const QString with = db().driver() == DbDriver::Postgres
        ? "WITH w AS (INSERT INTO t_ret (n) VALUES (?), (?) RETURNING n) SELECT n FROM w ORDER BY n"
        : "INSERT INTO t_ret (n) VALUES (?), (?) RETURNING n";
    QList<int> seen;
    DbError e;
    ASSERT_TRUE(db().forEachRow(with, {7, 8}, [&](const Cursor& c) {
        seen << c.value(0).toInt();
        return true;
    }, &e)) << e.text.toStdString();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (QList<int>{7, 8}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t_ret").toInt(), 2);
}

// A stored whole number is held only as the number it is: text that names
// none, a fraction or a value beyond int is unread, never 0 nor a cast;
// NULL and blank are the caller's fallback.
TEST_P(DatabaseTest, AWholeNumberThatCannotBeReadIsUnreadNeverANumber)
{
    ASSERT_TRUE(db().exec("CREATE TABLE t_whole (n INTEGER NOT NULL PRIMARY KEY, t VARCHAR(40) NULL, "
                          "d NUMERIC(30,2) NULL, b BIGINT NULL)"));
    const struct {
        const char* column;
        QVariant stored;
        std::optional<int> held;  // none: unread
    } cases[] = {
        {"t", QStringLiteral("abc"), std::nullopt},
        {"t", QStringLiteral("2.5"), std::nullopt},
        {"t", QStringLiteral("3000000000"), std::nullopt},
        {"t", QStringLiteral("12"), 12},
        {"t", QStringLiteral(" 7 "), 7},
        {"t", QStringLiteral(""), -1},
        {"d", QVariant(1e20), std::nullopt},
        {"d", QVariant(2.5), std::nullopt},
        {"d", QVariant(3000000000.0), std::nullopt},
        {"d", QVariant(42), 42},
        {"t", QStringLiteral("42.00"), 42},
        {"t", QStringLiteral("nan"), std::nullopt},
        {"d", QVariant(), -1},
        {"b", QVariant(qlonglong(3000000000LL)), std::nullopt},
        {"b", QVariant(qlonglong(-2147483648LL)), std::numeric_limits<int>::min()},
        {"b", QVariant(-5), -5},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE(column.toStdString() + " " + c.stored.toString().toStdString());
        // NULL: the column left out.
        ASSERT_TRUE(c.stored.isValid()
                        ? db().exec(QStringLiteral("INSERT INTO t_whole (n, %1) VALUES (?, ?)").arg(column), {++n, c.stored})
                        : db().exec("INSERT INTO t_whole (n) VALUES (?)", {++n}));
        Recordset rs;
        ASSERT_TRUE(db().select(QStringLiteral("SELECT %1 FROM t_whole WHERE n = ?").arg(column), {n}, rs));
        const Held<int> read = rs.integer(0, column, -1);
        if (c.held)
            EXPECT_EQ(read, Held<int>(*c.held));
        else
            EXPECT_TRUE(read.isUnread());
    }
    // A tick reads as a record's bool member reads it: text that names no
    // number ticks nothing.
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT t, d FROM t_whole WHERE n IN (1, 10) ORDER BY n", {}, rs));
    EXPECT_FALSE(rs.flag(0, "t"));
    EXPECT_TRUE(rs.flag(1, "d"));
}

/*
 * Tests KeyAllocator on each database backend the suite runs (the tests branch on GetParam() being
 * "postgres" or "sqlite"). Every draw (nextKey, nextKeyAbove, dailyNumber, monthlyNumber) is only
 * given inside an open transaction. A draw starts above the largest stored key, remembers what it
 * has handed out in that transaction, and is checked against counters in sys_Key_Counter that keep
 * a key from being given twice even after its row is deleted. The last tests open a second
 * connection to show that a second save waits for, or is refused by, the first save's lock.
 */
#include "platform/database/KeyAllocator.h"
#include "support/LockWait.h"
#include "support/TestDb.h"

#include <functional>

using namespace k7;

// The fixture adds three tables: t_Doc with a text key, t_Fin with a whole-number key, and t_Line,
// whose Item has no key of its own and is numbered within each Doc_ID.
class KeyAllocatorTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(db().exec("CREATE TABLE t_Doc (Doc_ID VARCHAR(20) NOT NULL PRIMARY KEY)"));
        ASSERT_TRUE(db().exec("CREATE TABLE t_Fin (Fin_ID BIGINT NOT NULL PRIMARY KEY)"));
        ASSERT_TRUE(db().exec("CREATE TABLE t_Line (Doc_ID VARCHAR(20) NOT NULL, Item INTEGER NOT NULL)"));
    }
    // Replaces every row of the table with the given key values; any table other than t_Doc is
    // filled through the Fin_ID column.
    void fill(const char* table, const QVariantList& values)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(table)));
        const QString col = QString(table) == "t_Doc" ? "Doc_ID" : "Fin_ID";
        for (const QVariant& v : values)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, col), {v}));
    }
};
K7_DB_TEST_SUITE(KeyAllocatorTest);

TEST_P(KeyAllocatorTest, GivesNothingOutsideATransaction)
{
    KeyAllocator keys(db());
    DbError e;
    // Outside a transaction, each draw returns an empty optional and sets the error.
    EXPECT_FALSE(keys.nextKey("re_News", "News_ID", &e).has_value());
    EXPECT_TRUE(e.isSet());
    e = {};
    EXPECT_FALSE(keys.dailyNumber("t_Doc", "Doc_ID", "BK", "20241201", &e).has_value());
    EXPECT_TRUE(e.isSet());
    e = {};
    EXPECT_FALSE(keys.monthlyNumber("t_Fin", "Fin_ID", "20241201", &e).has_value());
    EXPECT_TRUE(e.isSet());

    // After a transaction ends the same object refuses again.
    ASSERT_TRUE(db().begin());
    // Inside a transaction, the empty re_News table gives 1.
    EXPECT_EQ(keys.nextKey("re_News", "News_ID", nullptr), 1);
    ASSERT_TRUE(db().commit());
    EXPECT_FALSE(keys.nextKey("re_News", "News_ID", nullptr).has_value());
}

TEST_P(KeyAllocatorTest, NextKeyIsMaxPlusOneAndNeverRepeatsInsideATransaction)
{
    // A has Items 1 and 4 and B has Item 9, so the whole-table maximum is 9 while the maximum
    // under A is 4.
    ASSERT_TRUE(db().exec("INSERT INTO t_Line (Doc_ID, Item) VALUES ('A', 1), ('A', 4), ('B', 9)"));
    Transaction tx(db());
    ASSERT_TRUE(tx.started());
    KeyAllocator keys(db());
    DbError e;
    EXPECT_EQ(keys.nextKey("re_News", "News_ID", &e), 1) << e.text.toStdString();
    // 9 + 1 = 10 over the whole table; with Doc_ID = 'A' the filter gives 4 + 1 = 5, and 'C',
    // which has no rows, starts at 1.
    EXPECT_EQ(keys.nextKey("t_Line", "Item", &e), 10);
    EXPECT_EQ(keys.nextKey("t_Line", "Item", &e, {{"Doc_ID", "A"}}), 5);
    EXPECT_EQ(keys.nextKey("t_Line", "Item", &e, {{"Doc_ID", "C"}}), 1);
    // Taken but not yet inserted: the next call must not give it again.
    EXPECT_EQ(keys.nextKey("t_Line", "Item", &e, {{"Doc_ID", "A"}}), 6);
    // 10 was handed out above, so the whole-table draw gives 11 even though no row holds 10.
    EXPECT_EQ(keys.nextKey("t_Line", "Item", &e), 11);
    // Inserted: the database's max and the memory agree.
    ASSERT_TRUE(db().exec("INSERT INTO t_Line (Doc_ID, Item) VALUES ('A', 6)"));
    // The stored maximum for A is now 6, the same as the last key remembered for A, so the next
    // key is 7.
    EXPECT_EQ(keys.nextKey("t_Line", "Item", &e, {{"Doc_ID", "A"}}), 7);

    e = {};
    // A table name or filter column that is not a plain name is refused, and the error is set.
    EXPECT_FALSE(keys.nextKey("t_Line; DROP TABLE t_Doc", "Item", &e).has_value());
    EXPECT_TRUE(e.isSet());
    EXPECT_FALSE(keys.nextKey("t_Line", "Item", nullptr, {{"Doc_ID = '' OR 1", "A"}}).has_value());
}

TEST_P(KeyAllocatorTest, NumbersKeptAsTextCountByValueNotByLetters)
{
    // "9" sorts after "10" as text; the next key must still be 11.
    fill("t_Doc", {"9", "10", "2"});
    Transaction tx(db());
    ASSERT_TRUE(tx.started());
    KeyAllocator keys(db());
    DbError e;
    // The stored maximum is taken by value, max(9, 10, 2) = 10, and not by text, where "9" would
    // be the largest.
    EXPECT_EQ(keys.nextKey("t_Doc", "Doc_ID", &e), 11) << e.text.toStdString();
}

TEST_P(KeyAllocatorTest, MemoryEndsWithItsTransaction)
{
    KeyAllocator keys(db());
    {
        Transaction tx(db());
        EXPECT_EQ(keys.nextKey("re_News", "News_ID", nullptr), 1);
        EXPECT_EQ(keys.nextKey("re_News", "News_ID", nullptr), 2);
    }  // rolled back: nothing was stored, so numbering starts over
    Transaction tx(db());
    EXPECT_EQ(keys.nextKey("re_News", "News_ID", nullptr), 1);
}

// What still names a deleted key must never find a new row under it.
TEST_P(KeyAllocatorTest, AKeyIsNotGivenAgainAfterItsRowIsDeleted)
{
    fill("t_Fin", {4, 7});
    // Each take draws one key, inserts its row and commits in a transaction of its own, returning
    // -1 if no key came.
    const auto take = [&] {
        Transaction tx(db());
        KeyAllocator keys(db());
        DbError e;
        const auto k = keys.nextKey("t_Fin", "Fin_ID", &e);
        EXPECT_TRUE(k.has_value()) << e.text.toStdString();
        if (k) {
            EXPECT_TRUE(db().exec("INSERT INTO t_Fin (Fin_ID) VALUES (?)", {*k}));
        }
        EXPECT_TRUE(tx.commit());
        return k.value_or(-1);
    };
    EXPECT_EQ(take(), 8);  // no counter yet: above the largest stored
    ASSERT_TRUE(db().exec("DELETE FROM t_Fin WHERE Fin_ID = 8"));
    EXPECT_EQ(take(), 9);  // 8 was given once
    ASSERT_TRUE(db().exec("DELETE FROM t_Fin"));
    // With every row gone, the committed counter at 9 still gives 10.
    EXPECT_EQ(take(), 10);
    // A row written past the counter (rows that came with the database) is passed over.
    ASSERT_TRUE(db().exec("INSERT INTO t_Fin (Fin_ID) VALUES (20)"));
    EXPECT_EQ(take(), 21);

    // Several in one save before any is inserted; a rolled back save gives nothing away.
    {
        // This transaction has no commit, so it rolls back and the counter stays at 21; the next
        // take gives 22 again.
        Transaction tx(db());
        KeyAllocator keys(db());
        EXPECT_EQ(keys.nextKey("t_Fin", "Fin_ID", nullptr), 22);
        EXPECT_EQ(keys.nextKey("t_Fin", "Fin_ID", nullptr), 23);
    }
    EXPECT_EQ(take(), 22);
    DbError e;
    Transaction tx(db());
    EXPECT_FALSE(KeyAllocator(db()).nextKey("t_Fin; DROP TABLE t_Doc", "Fin_ID", &e).has_value());
    EXPECT_TRUE(e.isSet());
}

// Document numbers and keys drawn above carried ones come back no more than
// plain keys: each kind of draw, committed, its row deleted, draws again.
TEST_P(KeyAllocatorTest, NoDrawGivesANumberAgainAfterItsRowIsDeleted)
{
    ASSERT_TRUE(db().exec("CREATE TABLE t_Spot (Item INTEGER NOT NULL)"));
    // Runs one draw in a fresh allocator within a committed transaction.
    const auto committed = [&](const std::function<QVariant(KeyAllocator&)>& draw) {
        Transaction tx(db());
        KeyAllocator keys(db());
        const QVariant v = draw(keys);
        EXPECT_TRUE(tx.commit());
        return v;
    };
    struct Case {
        const char* what;
        const char* table;
        const char* column;
        std::function<QVariant(KeyAllocator&)> draw;
        QVariant first, again;
    };
    // The daily form is prefix, then yymmdd, then a three-digit serial. The monthly form is
    // yyyymm, then a four-digit serial. nextKeyAbove also counts t_Spot.Item = 4 and, asked for 3
    // keys, takes 5, 6 and 7, returning the first, so the next draw gives 8.
    const std::vector<Case> cases = {
        {"daily", "t_Doc", "Doc_ID",
         [](KeyAllocator& k) { return QVariant(k.dailyNumber("t_Doc", "Doc_ID", "BK", "20241201", nullptr).value_or("")); },
         "BK241201001", "BK241201002"},
        {"monthly", "t_Fin", "Fin_ID",
         [](KeyAllocator& k) { return QVariant(k.monthlyNumber("t_Fin", "Fin_ID", "20241201", nullptr).value_or(0)); },
         2024120001LL, 2024120002LL},
        {"above carried rows, several at once", "t_Fin", "Fin_ID",
         [](KeyAllocator& k) {
             return QVariant(k.nextKeyAbove("t_Fin", "Fin_ID", {{"t_Spot", "Item"}}, nullptr, 3).value_or(0));
         },
         5LL, 8LL},
    };
    ASSERT_TRUE(db().exec("INSERT INTO t_Spot (Item) VALUES (4)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariant first = committed(c.draw);
        EXPECT_EQ(first, c.first);
        // The drawn value's row is inserted and then every row is deleted, so only the committed
        // counter can keep the second draw from repeating it.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(c.table, c.column), {first}));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(c.table)));
        EXPECT_EQ(committed(c.draw), c.again);
    }
}

// Rows that came without a draw (an older version's, demo rows) are
// counted when the schema or the demo rows are loaded: the highest of them
// deleted before any draw is not given again either.
TEST_P(KeyAllocatorTest, KeysStoredWithoutADrawAreCounted)
{
    // countStoredKeys must record 12 as the highest of the rows inserted without a draw.
    fill("t_Fin", {3, 12});
    {
        Transaction tx(db());
        DbError e;
        ASSERT_TRUE(KeyAllocator::countStoredKeys(db(), &e)) << e.text.toStdString();
        ASSERT_TRUE(tx.commit());
    }
    // The counter row is stored under lower-case table and column names.
    EXPECT_EQ(db().scalar("SELECT Last_Key FROM sys_Key_Counter WHERE Table_Name = 't_fin' AND Column_Name = 'fin_id'")
                  .toLongLong(),
              12);
    // Neither lowered nor a table without a whole-number key of one column.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sys_Key_Counter WHERE Table_Name IN ('t_doc', 't_line')").toInt(), 0);
    ASSERT_TRUE(db().exec("DELETE FROM t_Fin"));
    Transaction tx(db());
    // After every row is deleted, the counter still gives 12 + 1 = 13.
    EXPECT_EQ(KeyAllocator(db()).nextKey("t_Fin", "Fin_ID", nullptr), 13);
}

TEST_P(KeyAllocatorTest, DailyNumbers)
{
    struct Case {
        const char* what;
        QVariantList stored;
        QString prefix, day, expected;
    };
    // "past 999" grows the serial to four digits instead of wrapping. "BKX..." and "bk..." are not
    // rows of prefix "BK". With prefix "B_", the stored "BX..." and "B%..." do not match, because
    // '_' and '%' are taken as plain characters.
    const std::vector<Case> cases = {
        {"first of the day", {}, "BK", "20241201", "BK241201001"},
        {"after the highest", {"BK241201007", "BK241201003"}, "BK", "20241201", "BK241201008"},
        {"gaps stay gaps", {"BK241201001", "BK241201005"}, "BK", "20241201", "BK241201006"},
        {"another day does not count", {"BK241130009", "BK241202004"}, "BK", "20241201", "BK241201001"},
        {"year rollover", {"BK241231010"}, "BK", "20250101", "BK250101001"},
        {"another prefix does not count", {"SP241201004", "BKX241201009"}, "BK", "20241201", "BK241201001"},
        {"past 999", {"BK241201999", "BK241201998"}, "BK", "20241201", "BK2412011000"},
        {"after 1000 by number, not text", {"BK241201999", "BK2412011000"}, "BK", "20241201", "BK2412011001"},
        {"a non-digit tail is ignored", {"BK241201ABC", "BK241201002", "BK24120100X"}, "BK", "20241201",
         "BK241201003"},
        {"letter case of the prefix counts", {"bk241201050"}, "BK", "20241201", "BK241201001"},
        {"wildcards in the prefix are plain", {"BX241201009", "B%241201008"}, "B_", "20241201", "B_241201001"},
        {"empty prefix", {"241201012", "BK241201500"}, "", "20241201", "241201013"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case refills t_Doc and draws in its own transaction and allocator, so no case sees
        // another's remembered serials.
        fill("t_Doc", c.stored);
        Transaction tx(db());
        KeyAllocator keys(db());
        DbError e;
        const auto n = keys.dailyNumber("t_Doc", "Doc_ID", c.prefix, c.day, &e);
        ASSERT_TRUE(n.has_value()) << e.text.toStdString();
        EXPECT_EQ(*n, c.expected);
    }

    // Several taken in one save before any is inserted, then one inserted.
    fill("t_Doc", {"PA241201002"});
    Transaction tx(db());
    KeyAllocator keys(db());
    // The serials 003 and 004 are remembered within this transaction; prefix ME has no rows, so it
    // starts at 001.
    EXPECT_EQ(keys.dailyNumber("t_Doc", "Doc_ID", "PA", "20241201", nullptr), "PA241201003");
    EXPECT_EQ(keys.dailyNumber("t_Doc", "Doc_ID", "PA", "20241201", nullptr), "PA241201004");
    EXPECT_EQ(keys.dailyNumber("t_Doc", "Doc_ID", "ME", "20241201", nullptr), "ME241201001");
    ASSERT_TRUE(db().exec("INSERT INTO t_Doc (Doc_ID) VALUES ('PA241201009')"));
    // The stored 009 is now above the remembered 004, so the next serial is 010.
    EXPECT_EQ(keys.dailyNumber("t_Doc", "Doc_ID", "PA", "20241201", nullptr), "PA241201010");
    DbError e;
    // A day written with separators is refused with an error.
    EXPECT_FALSE(keys.dailyNumber("t_Doc", "Doc_ID", "PA", "2024-12-01", &e).has_value());
    EXPECT_TRUE(e.isSet());
}

TEST_P(KeyAllocatorTest, MonthlyNumbers)
{
    struct Case {
        const char* what;
        QVariantList stored;
        QString day;
        qint64 expected;  // 0: refused
    };
    // The stored 2024130001 belongs to no real month and so does not count for December. 9999 is
    // the last serial a month can give, so a month holding it refuses the draw.
    const std::vector<Case> cases = {
        {"first of the month", {}, "20241215", 2024120001},
        {"month given alone", {}, "202412", 2024120001},
        {"after the highest", {2024120007, 2024120002}, "20241201", 2024120008},
        {"gaps stay gaps", {2024120001, 2024120005}, "20241231", 2024120006},
        {"month rollover", {2024110099, 2024130001}, "20241201", 2024120001},
        {"year rollover", {2024120040}, "20250105", 2025010001},
        {"the last serial of a month", {2024129998}, "20241201", 2024129999},
        {"a full month is refused", {2024129999}, "20241201", 0},
        {"not a date", {}, "2024-12", 0},
        {"no such month", {}, "20241315", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill("t_Fin", c.stored);
        Transaction tx(db());
        KeyAllocator keys(db());
        DbError e;
        const auto n = keys.monthlyNumber("t_Fin", "Fin_ID", c.day, &e);
        if (c.expected == 0) {
            EXPECT_FALSE(n.has_value());
            EXPECT_TRUE(e.isSet());
        } else {
            ASSERT_TRUE(n.has_value()) << e.text.toStdString();
            EXPECT_EQ(*n, c.expected);
        }
    }
    fill("t_Fin", {});
    Transaction tx(db());
    KeyAllocator keys(db());
    // Two draws in one transaction for days of the same month share that month's serials: 0001,
    // then 0002.
    EXPECT_EQ(keys.monthlyNumber("t_Fin", "Fin_ID", "20241201", nullptr), 2024120001);
    EXPECT_EQ(keys.monthlyNumber("t_Fin", "Fin_ID", "20241231", nullptr), 2024120002);
}

// A second user who asks for a key while the first one's save is still
// open waits for it and then continues after the first one's key.
TEST_P(KeyAllocatorTest, ASecondConnectionWaitsForTheFirstSave)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite: see TheFirstSaveHoldsTheOneWriteLockFromItsBegin";
    Transaction tx(db());
    ASSERT_TRUE(tx.started());
    KeyAllocator keys(db());
    const auto mine = keys.nextKey("re_News", "News_ID", nullptr);
    ASSERT_EQ(mine, 1);
    // The first save inserts its row and keeps its transaction open before the second connection
    // starts.
    ASSERT_TRUE(db().exec("INSERT INTO re_News (News_ID, Title) VALUES (?, 'first')", {*mine}));

    qint64 theirs = -1;
    QString failure;
    test::SecondConnection other(testDb().settings(), [&](Database& second) {
        DbError e;
        Transaction t2(second, &e);
        KeyAllocator k2(second);
        // If the second transaction did not begin, no key is drawn, and the error text is reported
        // as the failure.
        const auto id = t2.started() ? k2.nextKey("re_News", "News_ID", &e) : std::nullopt;
        if (!id || !second.exec("INSERT INTO re_News (News_ID, Title) VALUES (?, 'second')", {*id}, &e)
            || !t2.commit(&e)) {
            failure = e.text;
            return;
        }
        theirs = *id;
    });
    // The second connection must be blocked on the lock that test::advisoryLock gives for
    // KeyAllocator::lockKey("re_News") before the first save commits.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), test::advisoryLock(KeyAllocator::lockKey("re_News")))
        << "the second save must wait for the first";
    ASSERT_TRUE(tx.commit());
    other.join();
    EXPECT_EQ(other.openError(), "");
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // After the first commit, the second save sees the stored 1 and takes 2.
    EXPECT_EQ(theirs, 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM re_News").toInt(), 2);
}

// The counter is read and written under the table's lock: a second save
// waits and takes the next key even when the first one's row is gone.
TEST_P(KeyAllocatorTest, ASecondSaveWaitsForTheCounterOfTheFirst)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite: one writer at a time from the begin";
    Transaction tx(db());
    ASSERT_EQ(KeyAllocator(db()).nextKey("t_Fin", "Fin_ID", nullptr), 1);
    std::optional<qint64> theirs;
    test::SecondConnection other(testDb().settings(), [&](Database& second) {
        Transaction t2(second);
        theirs = KeyAllocator(second).nextKey("t_Fin", "Fin_ID", nullptr);
        if (!t2.commit())
            theirs.reset();
    });
    EXPECT_EQ(other.waitUntilWaitingOnLock(), test::advisoryLock(KeyAllocator::lockKey("t_Fin")));
    // The second save still gets 2, so the counter committed with the first save is what it reads,
    // not a stored row.
    ASSERT_TRUE(tx.commit());  // no row with key 1 was ever inserted
    other.join();
    EXPECT_EQ(other.openError(), "");
    EXPECT_EQ(theirs, 2);
}

// SQLite has no lock table to watch: a second writer that does not wait is
// refused at its begin while the first save is open, and numbers after it.
TEST_P(KeyAllocatorTest, TheFirstSaveHoldsTheOneWriteLockFromItsBegin)
{
    if (GetParam() != "sqlite")
        GTEST_SKIP() << "PostgreSQL: see ASecondConnectionWaitsForTheFirstSave";
    Database second;
    ASSERT_TRUE(second.open(testDb().settings()));
    // A busy timeout of 0 makes a locked begin fail at once instead of waiting.
    ASSERT_TRUE(second.exec("PRAGMA busy_timeout = 0"));

    Transaction tx(db());
    ASSERT_TRUE(tx.started());
    KeyAllocator keys(db());
    ASSERT_EQ(keys.nextKey("re_News", "News_ID", nullptr), 1);
    ASSERT_TRUE(db().exec("INSERT INTO re_News (News_ID, Title) VALUES (1, 'first')"));
    {
        DbError e;
        Transaction t2(second, &e);
        // While the first save is open, the second one's begin is refused with a "locked" error.
        EXPECT_FALSE(t2.started()) << "a second save began while the first was open";
        EXPECT_TRUE(e.text.contains("locked")) << e.text.toStdString();
    }
    ASSERT_TRUE(tx.commit());

    DbError e;
    Transaction t2(second, &e);
    ASSERT_TRUE(t2.started()) << e.text.toStdString();
    KeyAllocator k2(second);
    // Once the first save has committed, the second connection begins and numbers after it: 1 + 1
    // = 2.
    EXPECT_EQ(k2.nextKey("re_News", "News_ID", &e), 2);
    ASSERT_TRUE(second.exec("INSERT INTO re_News (News_ID, Title) VALUES (2, 'second')", {}, &e)) << e.text.toStdString();
    ASSERT_TRUE(t2.commit(&e)) << e.text.toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM re_News").toInt(), 2);
}

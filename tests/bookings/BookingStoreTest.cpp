/*
 * Checks the booking store against a real database on each engine the suite is instantiated for;
 * cases that need PostgreSQL are skipped on any other engine. It covers how new booking numbers
 * are drawn per day, how a save replaces a booking's spot rows, the order in which checks refuse
 * input, the log rows each step leaves, and what a failure rolls back. Every test drives store()
 * from the BookingDbTest fixture and reads the outcome back through its rows, spots and logRows
 * queries as '|'-joined text. The concurrency cases keep a transaction open on the main connection
 * and start a SecondConnection that runs one store call. They wait until that call blocks on a
 * lock, then commit and join before reading what it returned.
 */
#include "BookingFixture.h"
#include "platform/database/KeyAllocator.h"
#include "support/LockWait.h"
#include "support/StoredValues.h"

#include <functional>
#include <optional>

namespace k7::test {
namespace {

using bookings::Booking;
using bookings::BookingSlot;

// Adds nothing to BookingDbTest; it only gives the parameterized tests below a suite name, which
// K7_DB_TEST_SUITE at the end of the file takes.
class BookingStoreTest : public BookingDbTest {};

// Reduces a store result to ok, or to a Status carrying its error, so the writer cases of
// EveryWriterWaitsForTheBookingsHeaderFirst can share one std::function type.
Status asStatus(const Result<bookings::SavedBooking>& r)
{
    return r ? ok() : Status(r.error());
}

TEST_P(BookingStoreTest, NewNumbersFollowTheDaysHighestSequence)
{
    // name labels the case in failure output; stored holds the numbers already present as booking
    // headers; expected is the number the next save must draw.
    struct Case {
        const char* name;
        QStringList stored;
        QString expected;
    };
    // A number is KE, the six-digit day the booking is made (261214 here, matching the Create_Date
    // 20261214 checked below) and a sequence that is the day's highest plus one, read as a number.
    // So with KE261214999 stored the next is 999+1=1000, one digit longer. With 999 and 1000 both
    // stored, text order would rank 999 higher, but the numeric maximum 1000 gives 1001. Numbers
    // of 261213 and 261215 are ignored, which leaves 001.
    const std::vector<Case> cases = {
        {"first of the day", {}, "KE261214001"},
        {"next after one", {"KE261214001"}, "KE261214002"},
        {"other days do not count", {"KE261213007", "KE261215001"}, "KE261214001"},
        {"past 999 grows a digit", {"KE261214999"}, "KE2612141000"},
        {"the numeric maximum, not the text one", {"KE261214999", "KE2612141000"}, "KE2612141001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spots are cleared before headers, and the ad_keep counter row with them, so each case
        // sees only its own stored numbers; without the counter reset a number drawn in an earlier
        // case would still count.
        ASSERT_TRUE(db().exec("DELETE FROM ad_Keep_Spot"));
        ASSERT_TRUE(db().exec("DELETE FROM ad_Keep"));
        ASSERT_TRUE(db().exec("DELETE FROM sys_Key_Counter WHERE Table_Name = 'ad_keep'"));
        for (const QString& id : c.stored)
            addBooking(id);
        // No Keep_ID is given, so save treats the booking as new and draws a number; the booking
        // holds one row of slot 11, length 15, with one spot on 20261201.
        auto saved = store().save(booking({slot(11, "15", {{"20261201", 1}})}));
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(saved->keepId, c.expected);
        EXPECT_TRUE(saved->created);
        // The header row written for a new booking: client 1 and product 2, the period and hold
        // day as booking() supplies them, the fixture's user as creator, Create_Date equal to the
        // day in the number, and Status starting at 0.
        EXPECT_EQ(rows("SELECT Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, Remark, "
                       "Create_User, Create_Date, Status FROM ad_Keep WHERE Keep_ID = ?",
                       {c.expected}),
                  QStringList{"1|2|电视|20261201|20261231|20261130|客户's 备注|ann|20261214|0"});
    }
    // A number given is not given again once its booking is deleted: what
    // still names it (another user's window) never finds a new booking.
    ASSERT_TRUE(db().exec("DELETE FROM ad_Keep_Spot"));
    // The last case left 1001 as the highest number given; with every row gone the counter still
    // yields 1002, which is why each case above resets it.
    ASSERT_TRUE(db().exec("DELETE FROM ad_Keep"));
    auto next = store().save(booking({slot(11, "15", {{"20261201", 1}})}));
    ASSERT_TRUE(next.ok()) << next.error().text.toStdString();
    EXPECT_EQ(next->keepId, "KE2612141002");
}

// Two users save new bookings at once: the second waits for the first's
// number and then takes the next one.
TEST_P(BookingStoreTest, TwoUsersSavingAtOnceGetDifferentNumbers)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite has one writer at a time by itself";
    // The main connection takes the day's first number inside an open transaction, so the
    // allocator's lock for ad_Keep stays held until commit.
    Transaction first(db());
    KeyAllocator keys(db());
    DbError e;
    const auto mine = keys.dailyNumber("ad_Keep", "Keep_ID", "KE", "20261214", &e);
    ASSERT_TRUE(mine.has_value()) << e.text.toStdString();
    EXPECT_EQ(*mine, "KE261214001");

    std::optional<Result<bookings::SavedBooking>> other;
    const UserContext u = user();
    const Booking b = booking({slot(12, "30", {{"20261202", 2}})});
    // u and b are locals that the lambda reads by reference from the second connection's thread;
    // they stay alive because join runs before they leave scope.
    SecondConnection second(testDb().settings(), [&](Database& db2) { other = bookings::BookingStore(db2, u).save(b); });
    // waitUntilWaitingOnLock returns what the blocked connection waits for; it must be the
    // advisory lock keyed by KeyAllocator::lockKey("ad_Keep"), so the store's save draws its
    // number under the same lock.
    EXPECT_EQ(second.waitUntilWaitingOnLock(), advisoryLock(KeyAllocator::lockKey("ad_Keep")));
    // The header of KE261214001 is written before commit, so once the lock is released the waiting
    // save finds that number taken and draws 002.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID) VALUES (?, 1, 2)", {*mine}));
    ASSERT_TRUE(first.commit());
    // join comes before other is read, because other is assigned on the second connection's
    // thread.
    second.join();
    EXPECT_EQ(second.openError(), "");
    ASSERT_TRUE(other.has_value() && other->ok()) << (other ? other->error().text.toStdString() : "");
    EXPECT_EQ((*other)->keepId, "KE261214002");
    // spots() rows read Item|Daypart_ID|Show_Date|Length|Spot|Status: here item 1 of slot 12 on
    // 20261202, length 30, two spots, status 0.
    EXPECT_EQ(spots("KE261214002"), QStringList{"1|12|20261202|30|2|0"});
}

TEST_P(BookingStoreTest, SaveReplacesTheSpotRowsInRowAndDateOrder)
{
    addBooking("KE261101001");
    addSpot("KE261101001", 1, 13, "20261205", 7);
    addSpot("KE261101001", 2, 13, "20261206", 7);
    addSpot("KE261101001", 3, 11, "20261207", 7);
    // Row one has length ' 30 ' and its days out of order, one with count 0; row two has a day
    // with count -1. After the save the spaces are trimmed, each row's days are in date order and
    // days with a count of 0 or less are dropped. Items are numbered 1, 2, 3 across rows in the
    // order entered, so 12|20261201|30|1 comes first, then 12|20261203|30|2, then
    // 11|20261202|15|4.
    Booking b = booking({slot(12, " 30 ", {{"20261203", 2}, {"20261201", 1}, {"20261202", 0}}),
                         slot(11, "15", {{"20261202", 4}, {"20261204", -1}})},
                        "KE261101001");
    b.header.remark = "改过";
    b.header.keepDateline = "20261128";
    auto saved = store().save(b);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    // A given Keep_ID makes this an edit: created is false and the number is kept.
    EXPECT_FALSE(saved->created);
    EXPECT_EQ(saved->keepId, "KE261101001");
    // The three spots stored before (slots 13 and 11) are replaced, not merged.
    EXPECT_EQ(spots("KE261101001"),
              (QStringList{"1|12|20261201|30|1|0", "2|12|20261203|30|2|0", "3|11|20261202|15|4|0"}));
    // The applicant and creation day stay those of the first save.
    EXPECT_EQ(rows("SELECT Keep_Dateline, Remark, Create_User, Create_Date FROM ad_Keep"),
              QStringList{"20261128|改过|ann|20261101"});

    // A save without counts keeps the header and leaves no spot rows.
    b.rows.clear();
    // With no rows, the row checks have nothing to refuse, so the save succeeds: it removes every
    // spot and leaves the one header.
    ASSERT_TRUE(store().save(b).ok());
    EXPECT_TRUE(spots("KE261101001").isEmpty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ad_Keep"), QStringList{"1"});
}

TEST_P(BookingStoreTest, ChecksRefuseInOrderAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(Booking&)> change;
        QString message;
        QString field;
    };
    // The cases fix the check order: client, then product, then each row in turn, with its length
    // checked before its total. The first failing check wins; in the 'an earlier row first' case,
    // row 0's zero length is reported over row 1's empty counts. field names the editor field for
    // header checks and is empty for row checks.
    const std::vector<Case> cases = {
        {"no client before no product",
         [](Booking& b) { b.header.clientName = "  "; b.header.productName = ""; }, "客户名称不能不空!", "client"},
        {"no product", [](Booking& b) { b.header.productName = " "; }, "产品名称不能不空!", "product"},
        {"length 0 before total 0", [](Booking& b) { b.rows[1] = slot(12, "", {{"20261201", 0}}); },
         "长度不能为0!", ""},
        {"total 0", [](Booking& b) { b.rows[1] = slot(12, "30", {{"20261201", 2}, {"20261202", -2}}); },
         "次数不能为于0!", ""},
        {"an earlier row first", [](Booking& b) { b.rows[0].length = "0"; b.rows[1].spots.clear(); },
         "长度不能为0!", ""},
        {"a length read whole, not its leading part", [](Booking& b) { b.rows[0].length = "15s"; },
         "长度必须是数字!", ""},
        {"a length the column cannot hold", [](Booking& b) { b.rows[0].length = "3000000000"; },
         "长度不能大于2,147,483,647!", ""},
        {"a remark beyond its column, counted in characters",
         [](Booking& b) { b.header.remark = QString(501, QChar(0x5907)); }, "备注不能超过500个字符!", "Remark"},
    };
    // A length is read as a whole number: '15s' is refused rather than read as 15, and 3000000000,
    // above 2147483647, is refused rather than wrapped. The remark limit counts characters, not
    // encoded bytes, so 501 copies of U+5907 fail while 500 pass in the next test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows pass every check as built, so the one change each case makes is what gets
        // refused.
        Booking b = booking({slot(11, "15", {{"20261201", 1}}), slot(12, "30", {{"20261202", 1}})});
        c.change(b);
        auto refused = store().save(b);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(refused.error().text, c.message);
        EXPECT_EQ(refused.error().field, c.field);
        // A refusal leaves no header and no log row: the checks run before anything is written.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM ad_Keep"), QStringList{"0"});
        EXPECT_TRUE(logRows().isEmpty());
    }
}

// A remark of its column's width in Chinese characters fits on both engines;
// a full-width length is read as its plain digits.
TEST_P(BookingStoreTest, ARemarkOfTheColumnsWidthAndAFullWidthLengthAreStored)
{
    // A length typed in full-width digits is stored as 15. The remark is exactly 500 characters,
    // the most the check lets through, and comes back unchanged on both engines.
    Booking b = booking({slot(11, QStringLiteral("１５"), {{"20261201", 1}})});
    b.header.remark = QString(500, QChar(0x5907));
    auto saved = store().save(b);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(rows("SELECT Remark FROM ad_Keep"), QStringList{b.header.remark});
    EXPECT_EQ(rows("SELECT Length FROM ad_Keep_Spot"), QStringList{"15"});
}

TEST_P(BookingStoreTest, EachStepLeavesItsLogRow)
{
    auto created = store().save(booking({slot(11, "15", {{"20261201", 1}})}));
    ASSERT_TRUE(created.ok()) << created.error().text.toStdString();
    const QString id = created->keepId;
    // The add, browse and edit log rows share one description, built from the number and the
    // stored client name.
    const QString text = "预订单号[" + id + "] 客户名称[江南食品]";
    QStringList expected{id + "|新增|" + text};
    // logRows rows read Keep_ID|action|description; the expected list is sorted after each step
    // because the rows are compared in sorted order.
    EXPECT_EQ(logRows(), expected);

    // Loading writes a browse row; logError stays empty when that write works.
    auto loaded = store().load(id);
    ASSERT_TRUE(loaded.ok());
    EXPECT_FALSE(loaded->logError.has_value());
    expected << id + "|浏览|" + text;
    expected.sort();
    EXPECT_EQ(logRows(), expected);

    auto edited = store().save(loaded->booking);
    ASSERT_TRUE(edited.ok()) << edited.error().text.toStdString();
    expected << id + "|编辑|" + text;
    expected.sort();
    EXPECT_EQ(logRows(), expected);

    // remove logs the client and product names it is handed, not the stored ones: 江南 here, while
    // the booking's client is 江南食品, and the description has no number part. The header and the
    // spots both go.
    ASSERT_TRUE(store().remove(id, "江南", "米酒 (瓶)").ok());
    expected << id + "|删除|客户名称[江南] 产品名称[米酒 (瓶)]";
    expected.sort();
    EXPECT_EQ(logRows(), expected);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ad_Keep"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ad_Keep_Spot"), QStringList{"0"});
}

// A log row that fails does not undo the work before it.
TEST_P(BookingStoreTest, AFailedLogRowComesBackAndTheSaveStays)
{
    // refuse makes inserts into Log fail. The booking and its spot are still stored, and the log
    // failure comes back in logError as a Database error instead of failing the save.
    refuse("Log", "INSERT");
    auto saved = store().save(booking({slot(11, "15", {{"20261201", 1}})}));
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    ASSERT_TRUE(saved->logError.has_value());
    EXPECT_EQ(saved->logError->kind, StoreError::Kind::Database);
    EXPECT_EQ(spots(saved->keepId), QStringList{"1|11|20261201|15|1|0"});
}

TEST_P(BookingStoreTest, AFailureOnTheLastSpotWritesNothing)
{
    addBooking("KE261101001");
    addSpot("KE261101001", 1, 13, "20261205", 7);
    // Only the insert of a spot with count 9 fails. That is the last spot written for the bookings
    // below, after their header and two earlier spots.
    refuse("ad_Keep_Spot", "INSERT", "NEW.Spot = 9");
    struct Case {
        const char* name;
        QString keepId;
    };
    // A new booking and an edit of the stored one must both roll back whole: no new header, the
    // stored header's empty remark, its one spot of 7, and no log row.
    for (const Case& c : std::vector<Case>{{"new booking", ""}, {"existing booking", "KE261101001"}}) {
        SCOPED_TRACE(c.name);
        Booking b = booking({slot(11, "15", {{"20261201", 1}, {"20261202", 2}}), slot(12, "30", {{"20261203", 9}})},
                            c.keepId);
        b.header.remark = "不该留下";
        auto failed = store().save(b);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().kind, StoreError::Kind::Database);
        EXPECT_EQ(rows("SELECT Keep_ID, Remark FROM ad_Keep"), QStringList{"KE261101001|"});
        EXPECT_EQ(spots("KE261101001"), QStringList{"1|13|20261205|15|7|0"});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM ad_Keep_Spot"), QStringList{"1"});
        EXPECT_TRUE(logRows().isEmpty());
    }
}

// The editor read the booking; before its save another user deleted or audited it.
TEST_P(BookingStoreTest, ABookingChangedMeanwhileIsNotWritten)
{
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        StoreError::Kind kind;
        QString text;
    };
    const std::vector<Case> cases = {
        {"deleted",
         [&] {
             ASSERT_TRUE(db().exec("DELETE FROM ad_Keep_Spot"));
             ASSERT_TRUE(db().exec("DELETE FROM ad_Keep"));
         },
         StoreError::Kind::Missing, "数据已被删除,请重新查询!"},
        {"audited", [&] { ASSERT_TRUE(db().exec("UPDATE ad_Keep SET Status = 1")); }, StoreError::Kind::Changed,
         "数据已被更新,请重新查询!"},
        {"voided", [&] { ASSERT_TRUE(db().exec("UPDATE ad_Keep SET Status = 2")); }, StoreError::Kind::Changed,
         "数据已被更新,请重新查询!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("DELETE FROM ad_Keep_Spot"));
        ASSERT_TRUE(db().exec("DELETE FROM ad_Keep"));
        // Each case starts from one stored booking with one spot of slot 13, so a non-empty remark
        // or a slot-11 spot afterwards would show that the refused save wrote something.
        addBooking("KE261101001");
        addSpot("KE261101001", 1, 13, "20261205", 7);
        auto loaded = store().load("KE261101001");
        ASSERT_TRUE(loaded.ok());
        // Log is emptied after the load, so the only log row that could remain is one from the
        // save.
        ASSERT_TRUE(db().exec("DELETE FROM Log"));
        // The change runs on the same connection between load and save, as another user's would.
        c.meanwhile();
        Booking b = loaded->booking;
        b.header.remark = "不该留下";
        b.rows = {slot(11, "15", {{"20261201", 1}})};
        // Saving a stored booking refuses with Missing when its header is gone, and with Changed
        // when its Status is no longer 0 (either 1 or 2).
        auto refused = store().save(b);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().kind, c.kind);
        EXPECT_EQ(refused.error().text, c.text);
        EXPECT_TRUE(rows("SELECT Remark FROM ad_Keep WHERE Remark <> ''").isEmpty());
        EXPECT_TRUE(rows("SELECT Item FROM ad_Keep_Spot WHERE Daypart_ID = 11").isEmpty());
        EXPECT_TRUE(logRows().isEmpty());
    }
}

// An audit that is under way when the editor saves: the save waits for it
// and then refuses, instead of rewriting an audited booking.
TEST_P(BookingStoreTest, ASaveWaitsForAStatusChangeUnderWayAndRefuses)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite has one writer at a time by itself";
    addBooking("KE261101001");
    addSpot("KE261101001", 1, 13, "20261205", 7);
    // The audit's row update holds the header row until commit.
    Transaction audit(db());
    ASSERT_TRUE(db().exec("UPDATE ad_Keep SET Status = 1 WHERE Keep_ID = 'KE261101001'"));

    std::optional<Result<bookings::SavedBooking>> other;
    const UserContext u = user();
    const Booking b = booking({slot(11, "15", {{"20261201", 1}})}, "KE261101001");
    SecondConnection second(testDb().settings(), [&](Database& db2) { other = bookings::BookingStore(db2, u).save(b); });
    // 'transactionid' is the PostgreSQL lock a statement waits on when a row it needs is held by
    // another open transaction. Once the audit commits, the save sees Status 1 and refuses with
    // Changed, and the spot stays as it was.
    EXPECT_EQ(second.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(audit.commit());
    second.join();
    ASSERT_TRUE(other.has_value());
    ASSERT_FALSE(other->ok());
    EXPECT_EQ(other->error().kind, StoreError::Kind::Changed);
    EXPECT_EQ(spots("KE261101001"), QStringList{"1|13|20261205|15|7|0"});
}

// A slot row as loaded: slot|Item|length|slot fields|counts.
QString rowText(const BookingSlot& s)
{
    // The c and n field lists are comma-joined, so their empty fields still show as commas. Each
    // day becomes date=count, days are separated by spaces, and the day order is that of iterating
    // s.spots.
    QStringList counts;
    for (const auto& [date, n] : s.spots)
        counts << date + "=" + QString::number(n);
    return QStringList{QString::number(s.daypartId), QString::number(s.item), s.length, s.startTime, s.endTime,
                       s.programName, s.position, s.dayOfWeek, s.cFields.join(","), s.nFields.join(","),
                       counts.join(" ")}
        .join("|");
}

// Every writer of a stored booking takes its header row first. A save is
// under way (header held, spots replaced); a delete, a status change or
// another save of the booking waits for that header, not for a spot, so it
// sees the spots the save wrote: the delete leaves none without its booking,
// and no two writers wait for each other.
TEST_P(BookingStoreTest, EveryWriterWaitsForTheBookingsHeaderFirst)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite has one writer at a time by itself";
    struct Case {
        const char* writer;
        std::function<Status(bookings::BookingStore&)> write;
        QStringList spotsAfter;  // of the booking, when it still stands
    };
    // The status change names KE261101002 before the held KE261101001. statusChanges().at(2) sets
    // Status 2, and spotsAfter expects that status on the spot the held save wrote. A delete
    // leaves no spots; a save leaves only its own row.
    const Case cases[] = {
        {"delete", [](bookings::BookingStore& s) { return asStatus(s.remove("KE261101001", "江南食品", "米酒")); }, {}},
        {"status change",
         [](bookings::BookingStore& s) {
             return asStatus(s.setStatus({"KE261101002", "KE261101001"}, bookings::statusChanges().at(2)));
         },
         {"1|11|20261202|15|3|2"}},
        {"save",
         [](bookings::BookingStore& s) {
             return asStatus(s.save(booking({slot(12, "30", {{"20261203", 4}})}, "KE261101001")));
         },
         {"1|12|20261203|30|4|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        ASSERT_TRUE(db().exec("DELETE FROM ad_Keep_Spot"));
        ASSERT_TRUE(db().exec("DELETE FROM ad_Keep"));
        addBooking("KE261101001");
        addBooking("KE261101002");
        addSpot("KE261101001", 1, 13, "20261205", 7);
        {
            // This transaction acts as a save in progress. It locks the header with FOR UPDATE,
            // then replaces the booking's spot with item 1 of slot 11 on 20261202, count 3, and
            // keeps both held until commit.
            Transaction saving(db());
            Recordset held;
            ASSERT_TRUE(db().select("SELECT Status FROM ad_Keep WHERE Keep_ID = 'KE261101001' FOR UPDATE", {}, held));
            ASSERT_TRUE(db().exec("DELETE FROM ad_Keep_Spot WHERE Keep_ID = 'KE261101001'"));
            addSpot("KE261101001", 1, 11, "20261202", 3);

            std::optional<Status> done;
            const UserContext u = user();
            SecondConnection second(testDb().settings(), [&](Database& db2) {
                bookings::BookingStore other(db2, u);
                done = c.write(other);
            });
            // The second writer blocks on a row held by the open transaction.
            EXPECT_EQ(second.waitUntilWaitingOnLock(), "transactionid");
            // The row it waits for is a booking's header.
            EXPECT_EQ(rows("SELECT C.relname FROM pg_locks L JOIN pg_class C ON C.oid = L.relation "
                           "WHERE L.locktype = 'tuple' AND L.pid <> pg_backend_pid() AND L.database = "
                           "(SELECT oid FROM pg_database WHERE datname = current_database())"),
                      QStringList{"ad_keep"});
            // Committing releases the header; the waiting writer then reads the spots this
            // transaction wrote.
            ASSERT_TRUE(saving.commit());
            second.join();
            EXPECT_EQ(second.openError(), "");
            ASSERT_TRUE(done.has_value());
            EXPECT_TRUE(done->ok()) << done->error().text.toStdString();
        }
        EXPECT_EQ(spots("KE261101001"), c.spotsAfter);
        // No spot row may name a header that no longer exists.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM ad_Keep_Spot S WHERE NOT EXISTS "
                       "(SELECT 1 FROM ad_Keep K WHERE K.Keep_ID = S.Keep_ID)"),
                  QStringList{"0"});
    }
}

TEST_P(BookingStoreTest, LoadGivesTheRowsAsStoredWithinThePeriod)
{
    // Spots stored without their row number are read in Item order: a row
    // ends where the slot or the length changes or the days start over.
    addBooking("KE261101001");
    // addSpot takes the number, item, daypart, day, count and, optionally, the length; without a
    // length the spot is stored with 15.
    addSpot("KE261101001", 1, 12, "20261203", 2, 30);
    addSpot("KE261101001", 2, 11, "20261202", 4, 15);
    addSpot("KE261101001", 3, 11, "20261201", 1, 20);
    addSpot("KE261101001", 4, 11, "20270101", 5, 20);  // after the period
    addSpot("KE261101001", 5, 99, "20261201", 3, 15);  // its slot is gone
    addSpot("KE261101001", 6, 12, "20261130", 8, 30);  // before the period: no row of its own
    addSpot("KE261101001", 7, 12, "20261204", 1, 30);
    addSpot("KE261101001", 8, 12, "20261204", 6, 30);
    // Read in Item order: item 1 (slot 12) opens a row, and item 2 changes the slot and item 3 the
    // length, so each opens one. Item 4 falls after 20261231, item 5's slot 99 has no daypart and
    // item 6 falls before 20261201, so all three are dropped. Item 7 opens a row on the change
    // back to slot 12. Item 8 repeats 20261204 instead of following it, so the days start over in
    // a new row.
    auto loaded = store().load("KE261101001");
    ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
    const bookings::BookingHeader& h = loaded->booking.header;
    // The header comes back with the client and product names looked up by their IDs, and with its
    // status as heldText gives it.
    EXPECT_EQ(QStringList({h.keepId, QString::number(h.clientId), h.clientName, QString::number(h.productId),
                           h.productName, h.mediaType, h.startDate, h.endDate, h.keepDateline, h.createUser,
                           h.createDate, heldText(h.status)}),
              QStringList({"KE261101001", "1", "江南食品", "2", "米酒", "电视", "20261201", "20261231", "20261130",
                           "ann", "20261101", "0"}));
    QStringList got;
    for (const BookingSlot& s : loaded->booking.rows)
        got << rowText(s);
    // Each row's second field is the item number the row starts at; its slot fields come from its
    // daypart.
    EXPECT_EQ(got, (QStringList{"12|1|30|1900|1930|晚间新闻||一二三四五六日|,,,,|,,,,|20261203=2",
                                "11|2|15|0730|0800|早间新闻|A段|一二三四五..|黄金,,,,|12.5,3,,,|20261202=4",
                                "11|3|20|0730|0800|早间新闻|A段|一二三四五..|黄金,,,,|12.5,3,,,|20261201=1",
                                "12|7|30|1900|1930|晚间新闻||一二三四五六日|,,,,|,,,,|20261204=1",
                                "12|8|30|1900|1930|晚间新闻||一二三四五六日|,,,,|,,,,|20261204=6"}));
}

// Rows of one slot (two lengths, a copy of a row, days split over two rows)
// are saved and open again exactly as entered, counts and order kept.
TEST_P(BookingStoreTest, RowsOfOneSlotSaveAndOpenAgainAsEntered)
{
    // Slot 12 appears three times: twice with length 30 on different days, and once with length 15
    // on the same days as the first. Neither the slot nor the days alone can tell these rows
    // apart.
    const std::vector<BookingSlot> entered = {
        slot(12, "30", {{"20261201", 1}, {"20261202", 2}}),
        slot(11, "15", {{"20261201", 3}, {"20261203", 1}}),
        slot(12, "15", {{"20261201", 4}, {"20261202", 5}}),  // the same slot and days, another length
        slot(12, "30", {{"20261205", 6}}),                   // the same slot and length, later days
    };
    auto created = store().save(booking(entered));
    ASSERT_TRUE(created.ok()) << created.error().text.toStdString();
    // Two load-and-save rounds must each give back the four rows unchanged, so saving what load
    // returned is stable.
    for (int round = 0; round < 2; ++round) {  // opened and saved again unchanged
        SCOPED_TRACE(round);
        auto loaded = store().load(created->keepId);
        ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
        const auto& rows = loaded->booking.rows;
        ASSERT_EQ(rows.size(), entered.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].daypartId, entered[i].daypartId) << i;
            EXPECT_EQ(rows[i].length, entered[i].length) << i;
            EXPECT_EQ(rows[i].spots, entered[i].spots) << i;
        }
        ASSERT_TRUE(store().save(loaded->booking).ok());
    }
    // The counts 1+2, 3+1, 4+5 and 6 sum to 22, so after two rewrites no spot was doubled or lost.
    EXPECT_EQ(rows("SELECT SUM(Spot) FROM ad_Keep_Spot").value(0).toDouble(), 22.0);
}

TEST_P(BookingStoreTest, ABookingWithoutItsClientProductOrMediaTypeDoesNotLoad)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    // Each case removes one thing the load joins on, or sets a media type that does not exist;
    // every one gives Missing and writes no browse row.
    for (const Case& c : std::vector<Case>{
             {"gone", "DELETE FROM ad_Keep"},
             {"client", "DELETE FROM crm_Client"},
             {"product", "DELETE FROM m_Product"},
             {"media type", "UPDATE ad_Keep SET Media_Type = '无此类型'"},
         }) {
        SCOPED_TRACE(c.name);
        addBooking("KE261101001");
        ASSERT_TRUE(db().exec(c.sql));
        auto loaded = store().load("KE261101001");
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().kind, StoreError::Kind::Missing);
        EXPECT_TRUE(logRows().isEmpty());
        // This restores what the case removed. The inserts add client 1 and product 2 only when
        // their table is empty, so they change nothing after cases that left the tables alone.
        ASSERT_TRUE(db().exec("DELETE FROM ad_Keep"));
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name) SELECT 1, '江南食品' WHERE NOT EXISTS "
                              "(SELECT 1 FROM crm_Client)"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) SELECT 2, 1, '米酒' WHERE "
                              "NOT EXISTS (SELECT 1 FROM m_Product)"));
    }
}

TEST_P(BookingStoreTest, StatusChangeSetsHeaderAndSpotsAndLogsEachBooking)
{
    // The session's user and day become Audit_User and Audit_Date.
    session().strUserID = "bob";
    session().strToday = "20261220";
    addBooking("KE261101001");
    addBooking("KE261101002");
    addBooking("KE261101003");
    addSpot("KE261101001", 1, 11, "20261201", 1);
    addSpot("KE261101002", 1, 11, "20261202", 1);
    addSpot("KE261101003", 1, 11, "20261203", 1);
    const bookings::StatusChange audit = bookings::statusChanges().at(0);
    auto done = store().setStatus({"KE261101001", "KE261101003"}, audit);
    ASSERT_TRUE(done.ok()) << done.error().text.toStdString();
    // Only the named bookings change, headers and spots alike. KE261101002 keeps Status 0 and
    // empty audit fields, and each changed booking gets its own edit log row.
    EXPECT_EQ(rows("SELECT Keep_ID, Status, Audit_User, Audit_Date FROM ad_Keep ORDER BY Keep_ID"),
              (QStringList{"KE261101001|1|bob|20261220", "KE261101002|0||", "KE261101003|1|bob|20261220"}));
    EXPECT_EQ(rows("SELECT Keep_ID, Status FROM ad_Keep_Spot ORDER BY Keep_ID"),
              (QStringList{"KE261101001|1", "KE261101002|0", "KE261101003|1"}));
    EXPECT_EQ(logRows(), (QStringList{"KE261101001|编辑|设定已审核", "KE261101003|编辑|设定已审核"}));
}

TEST_P(BookingStoreTest, AFailedSpotUpdateRollsBackTheHeaders)
{
    addBooking("KE261101001");
    addSpot("KE261101001", 1, 11, "20261201", 1);
    // refuse makes every spot update fail; the header update that goes with it is rolled back, so
    // the header keeps Status 0 and no audit fields, and no log row is written.
    refuse("ad_Keep_Spot", "UPDATE");
    auto failed = store().setStatus({"KE261101001"}, bookings::statusChanges().at(2));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, StoreError::Kind::Database);
    EXPECT_EQ(rows("SELECT Status, Audit_User, Audit_Date FROM ad_Keep"), QStringList{"0||"});
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_P(BookingStoreTest, MediaTypesAndTheirSystemType)
{
    // mediaTypes lists the type names. systemMediaType maps a name to its system code, and gives
    // an empty text rather than an error for a name it does not know.
    auto types = store().mediaTypes();
    ASSERT_TRUE(types.ok());
    EXPECT_TRUE(types->contains("电视"));
    EXPECT_TRUE(types->contains("报纸"));
    struct Case {
        QString type, expected;
    };
    for (const Case& c : std::vector<Case>{{"电视", "TV"}, {"报纸", "NP"}, {"无此类型", ""}}) {
        auto sys = store().systemMediaType(c.type);
        ASSERT_TRUE(sys.ok());
        EXPECT_EQ(*sys, c.expected) << c.type.toStdString();
    }
}

// Every day a booking writes (its period, its hold, a spot's day) is one
// that exists, or the save is refused naming the field as the editor shows
// it, nothing written, on either engine.
TEST_P(BookingStoreTest, EveryDateTakesADayThatExistsOrNothingIsWritten)
{
    // Each entry pairs the field name used in the refusal message with a way to put a day into
    // that field of a booking.
    const struct {
        const char16_t* field;
        std::function<void(Booking&, const QString&)> set;
    } dates[] = {
        {u"开始日期", [](Booking& b, const QString& d) { b.header.startDate = d; }},
        {u"结束日期", [](Booking& b, const QString& d) { b.header.endDate = d; }},
        {u"保留期限", [](Booking& b, const QString& d) { b.header.keepDateline = d; }},
        {u"播出日期", [](Booking& b, const QString& d) { b.rows[0].spots = {{d, 1}}; }},
    };
    for (const auto& d : dates) {
        const QString field = QString::fromUtf16(d.field);
        SCOPED_TRACE(field.toStdString());
        // notDates() supplies texts that are not real days. Each one, in any of the four fields,
        // is refused with the field name followed by 不是有效的日期!, and leaves no header and no spot.
        for (const QString& day : test::notDates()) {
            SCOPED_TRACE(day.toStdString());
            Booking b = booking({slot(11, "15", {{"20261201", 1}})});
            d.set(b, day);
            const auto refused = store().save(b);
            ASSERT_FALSE(refused.ok());
            EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
            EXPECT_EQ(refused.error().text, field + "不是有效的日期!");
            EXPECT_EQ(rows("SELECT COUNT(*) FROM ad_Keep"), QStringList{"0"});
            EXPECT_EQ(rows("SELECT COUNT(*) FROM ad_Keep_Spot"), QStringList{"0"});
        }
    }
    // The same day in all four fields is accepted: the start equals the end and the hold, and the
    // spot on that day still fits the period.
    Booking b = booking({slot(11, "15", {{"20261201", 1}})});
    for (const auto& d : dates)
        d.set(b, "20261215");
    const auto saved = store().save(b);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(rows("SELECT Start_Date, End_Date, Keep_Dateline FROM ad_Keep"), QStringList{"20261215|20261215|20261215"});
    EXPECT_EQ(rows("SELECT Show_Date FROM ad_Keep_Spot"), QStringList{"20261215"});
}

// What an older version stored beyond today's columns (a longer remark, a
// day typed by hand) passes a save that changes something else and is
// written back as it is; changed to another such value it is refused.
TEST_P(BookingStoreTest, AValueStoredEarlierStandsUntilTheUserChangesIt)
{
    // PostgreSQL enforces the Remark width, so the column is widened to take a 600-character
    // remark that an older version could have stored; SQLite stores such a remark without
    // widening.
    const bool pg = GetParam() == "postgres";
    if (pg) {
        ASSERT_TRUE(db().exec("ALTER TABLE ad_Keep ALTER COLUMN Remark TYPE VARCHAR(1000)"));
    }
    const QString remark(600, QChar(0x5907));
    // Each engine gets a stored day that is not a valid date but that its column accepts.
    const QString day = pg ? "00000000" : "2026-02-30";
    addBooking("KE261101001");
    addSpot("KE261101001", 1, 11, day, 1);
    ASSERT_TRUE(db().exec("UPDATE ad_Keep SET Remark = ?, Keep_Dateline = ?", {remark, day}));
    auto loaded = store().load("KE261101001");
    ASSERT_TRUE(loaded.ok());
    // The spot of that day is out of the period the editor shows: a caller
    // handing it back hands what the booking holds.
    Booking b = loaded->booking;
    // The stored day comes back with a new day beside it, while the stored remark and hold are
    // kept.
    b.rows = {slot(11, "15", {{day, 1}, {"20261202", 2}})};
    const struct {
        const char16_t* why;
        std::function<void(Booking&)> change;
    } typedAnew[] = {
        {u"备注不能超过500个字符!", [](Booking& c) { c.header.remark += QChar(0x6539); }},
        {u"保留期限不是有效的日期!", [](Booking& c) { c.header.keepDateline = "20261301"; }},
        {u"播出日期不是有效的日期!", [](Booking& c) { c.rows[0].spots["0000-00-00"] = 1; }},
    };
    const QString stored = "SELECT K.Remark, K.Keep_Dateline, S.Show_Date, CAST(S.Spot AS INTEGER) FROM ad_Keep K "
                           "INNER JOIN ad_Keep_Spot S ON S.Keep_ID = K.Keep_ID ORDER BY S.Item";
    const QStringList before = rows(stored);
    // Each case changes one field to a new invalid value; the refusal leaves the stored rows
    // exactly as they were.
    for (const auto& c : typedAnew) {
        const QString why = QString::fromUtf16(c.why);
        SCOPED_TRACE(why.toStdString());
        Booking changed = b;
        c.change(changed);
        const auto refused = store().save(changed);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, why);
        EXPECT_EQ(rows(stored), before);
    }
    // Old values that are unchanged pass: the remark, the hold and the spot day are written back
    // as stored, with the new day after them.
    const auto saved = store().save(b);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(rows(stored), (QStringList{remark + '|' + day + '|' + day + "|1", remark + '|' + day + "|20261202|2"}));
}

// A stored row the checks cannot read (its table is gone) is the database's
// failure, not a value the user could mend: the save fails as a database
// error and nothing of the booking changes.
TEST_P(BookingStoreTest, AStoredRowThatCannotBeReadFailsTheSaveAsTheDatabasesError)
{
    addBooking("KE261101001");
    addSpot("KE261101001", 1, 11, "20261201", 1);
    const auto loaded = store().load("KE261101001");
    ASSERT_TRUE(loaded.ok());
    const struct {
        const char* table;
        std::function<void(Booking&)> change;
    } cases[] = {
        {"ad_Keep", [](Booking& b) { b.header.remark = QString(501, QChar(0x5907)); }},
        {"ad_Keep_Spot", [](Booking& b) { b.rows[0].spots["20261301"] = 1; }},
    };
    const QString stored = "SELECT K.Remark, K.Keep_Dateline, S.Show_Date, CAST(S.Spot AS INTEGER) FROM ad_Keep K "
                           "INNER JOIN ad_Keep_Spot S ON S.Keep_ID = K.Keep_ID ORDER BY S.Item";
    const QStringList before = rows(stored);
    // Each change passes only if it equals what is already stored, so the check has to read the
    // stored header or spot rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Booking b = loaded->booking;
        b.header.keepDateline = "20261125";
        c.change(b);
        {
            // HiddenTable keeps the named table out of reach while it is in scope. The check's
            // read then fails, and the save reports kind Database with a non-empty text rather
            // than a refusal.
            const HiddenTable hidden(db(), c.table);
            const auto saved = store().save(b);
            ASSERT_FALSE(saved.ok());
            EXPECT_EQ(saved.error().kind, StoreError::Kind::Database) << saved.error().text.toStdString();
            EXPECT_FALSE(saved.error().text.isEmpty());
        }
        // Once the table is back, nothing stored has changed and no edit log row exists.
        EXPECT_EQ(rows(stored), before);
        EXPECT_TRUE(logRows().filter("编辑").isEmpty());
    }
}

// Instantiates the parameterized tests for the engines the macro supplies.
K7_DB_TEST_SUITE(BookingStoreTest);

} // namespace
} // namespace k7::test

/*
 * Exercises the airing run-down store and its in-memory row functions against the database
 * fixture, once per engine, with GetParam naming the engine. Reads go through store().spots, and
 * buildRundown turns the result into slot rows, each followed by its spots, marking stored
 * positions that are not the running numbers. renumberRundown, moveRundownRow, rowMoveRefusal and
 * firstMisnumberedRow work on such row vectors alone, in the move, check and undo order of a grid
 * drag. save writes the header, the positions and a log row together, or nothing on a refusal or
 * database failure, and remove deletes a header only when its number, medium and day all match.
 * Fixture helpers set positions and headers up and read the tables back as "|"-joined strings.
 */
#include "RundownFixture.h"
#include "SpotRows.h"

#include "airing/data/RundownRows.h"
#include "platform/database/KeyAllocator.h"
#include "support/LockWait.h"
#include "support/StoredValues.h"

#include <optional>

namespace k7::test {
namespace {

using airing::RundownPosition;
using airing::RundownRow;

// Adds nothing to the fixture; every TEST_P below runs once per parameter, and the parameter names
// the database engine.
class RundownStoreTest : public RundownDbTest {};

// Slot rows as "[daypart] period program length pib", spot rows as
// "item/id pos product length pib tape order remark", a red one with "!".
QStringList shown(const std::vector<RundownRow>& rows)
{
    QStringList out;
    for (const RundownRow& r : rows) {
        // r.slot chooses the format. The multi-argument arg fills every placeholder in one pass,
        // so a program or remark holding "%1" is not expanded again. In spot rows "%3%4" puts the
        // red mark straight before the position, as in "102/1 !4".
        if (r.slot)
            out << QStringLiteral("[%1] %2 %3 %4 %5").arg(r.daypartId).arg(r.timePeriod, r.program, r.length, r.pib);
        else
            out << QStringLiteral("%1/%2 %3%4 %5 %6 %7 %8 %9 %10")
                       .arg(r.item)
                       .arg(r.id)
                       .arg(r.marked ? QStringLiteral("!") : QString(), r.pos, r.productName, r.length, r.pib,
                            r.typeCode, r.orderId, r.orderRemark);
    }
    return out;
}

TEST_P(RundownStoreTest, SpotsOfTheDayUnderTheirSlotsInStartTimeOrder)
{
    // The stored positions differ from item order: 101/2 is first at 1 and 101/1 second at 2. The
    // expected rows therefore show that spots follow Pos within a slot, not their item and id.
    setPos(101, 2, 1);
    setPos(101, 1, 2);
    setPos(102, 1, 3);
    setPos(103, 1, 1);
    // true tells buildRundown that the run-down is stored, as the load test below does. The
    // morning slot 12 comes before slot 11 because slots go by start time, not by daypart number.
    auto spots = store().spots("TV1", kDay);
    ASSERT_TRUE(spots.ok()) << spots.error().text.toStdString();
    // Cancelled and inactive orders, the group copy, the other day and the
    // radio slot are not listed.
    EXPECT_EQ(shown(airing::buildRundown(*spots, true).rows),
              (QStringList{"[12] 06:55-07:00 早间新闻 5 60", "103/1 1 米酒-春节篇 5   O1 首播",
                           "[11] 19:30-19:45 黄金剧场/B1 60 180", "101/2 1 米酒-春节篇 15 第一位 T-101 O1 首播",
                           "101/1 2 米酒-春节篇 15 第一位 T-101 O1 首播", "102/1 3 糕点 30  T-102 O2 "}));
}

// A day of more spots than an order may hold is refused unread.
TEST_P(RundownStoreTest, ADayOfMoreSpotsThanAnOrderMayHoldIsRefusedUnread)
{
    // This first read counts the day's spots before the limit is reached.
    auto spots = store().spots("TV1", kDay);
    ASSERT_TRUE(spots.ok()) << spots.error().text.toStdString();
    const qint64 listed = qint64(spots->size());
    ASSERT_TRUE(test::addOrderLimitOfSpots(db(), 101, kDay));
    spots = store().spots("TV1", kDay);
    // The store returns an error instead of a list, so no row of that day reaches the caller.
    ASSERT_FALSE(spots.ok());
    EXPECT_EQ(spots.error().kind, StoreError::Kind::Refused);
    // The refusal names the count the day reaches once addOrderLimitOfSpots has run for item 101:
    // the earlier count plus orders::kMaxOrderSpots.
    EXPECT_EQ(spots.error().text, airing::spotListRefusal("当日广告", listed + orders::kMaxOrderSpots));
}

TEST_P(RundownStoreTest, LoadMarksStoredPositionsThatAreNotTheRunningNumbers)
{
    struct Case {
        const char* name;
        bool existing;
        std::vector<int> pos;  // of 101/1, 101/2, 102/1
        QStringList slot11;    // the spot rows of slot 11 as loaded
        bool faulty;
    };
    // In "a spot added since", positions 1, 0 and 2 sort 101/2 (0) first. The running numbers 1, 2
    // and 3 then meet the stored 0, 1 and 2, so every spot is marked. With the gap (1, 2, 4), only
    // the 4 differs from its running number 3.
    const std::vector<Case> cases = {
        {"new run-down", false, {0, 0, 0}, {"101/1 ?", "101/2 ?", "102/1 ?"}, false},
        {"stored in order", true, {1, 2, 3}, {"101/1 1", "101/2 2", "102/1 3"}, false},
        {"stored with a gap", true, {1, 2, 4}, {"101/1 1", "101/2 2", "102/1 !4"}, true},
        {"a spot added since", true, {1, 0, 2}, {"101/2 !0", "101/1 !1", "102/1 !2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all four positions, so nothing from the previous case carries over.
        setPos(101, 1, c.pos[0]);
        setPos(101, 2, c.pos[1]);
        setPos(102, 1, c.pos[2]);
        // 103/1 gets 1 in a stored run-down and 0 in a new one, matching the case, so slot 12
        // never decides faulty.
        setPos(103, 1, c.existing ? 1 : 0);
        auto spots = store().spots("TV1", kDay);
        ASSERT_TRUE(spots.ok());
        // The cases pair each "!" row with faulty true, so faulty reports whether a spot was
        // marked.
        const airing::BuiltRundown built = airing::buildRundown(*spots, c.existing);
        QStringList got;
        // Only spot rows of daypart 11 are collected. Slot rows carry the daypart too, and !r.slot
        // skips them.
        for (const RundownRow& r : built.rows)
            if (!r.slot && r.daypartId == 11)
                got << QStringLiteral("%1/%2 %3%4").arg(r.item).arg(r.id).arg(r.marked ? QStringLiteral("!") : QString(), r.pos);
        EXPECT_EQ(got, c.slot11);
        EXPECT_EQ(built.faulty, c.faulty);
    }
}

// Two slots: A (rows 0-3: slot, spots 1..3) and B (rows 4-6: slot, two spots).
std::vector<RundownRow> twoSlots()
{
    // Spot positions start as "?", which is no number, so a test must renumber before it expects
    // numbered rows. Slot rows keep their default fields apart from slot and daypartId.
    std::vector<RundownRow> rows;
    const auto slot = [&](int d) {
        RundownRow r;
        r.slot = true;
        r.daypartId = d;
        rows.push_back(r);
    };
    const auto spot = [&](int d, int item) {
        RundownRow r;
        r.daypartId = d;
        r.item = item;
        r.pos = QStringLiteral("?");
        rows.push_back(r);
    };
    slot(1);
    spot(1, 11);
    spot(1, 12);
    spot(1, 13);
    slot(2);
    spot(2, 21);
    spot(2, 22);
    return rows;
}

QString itemsAndPositions(const std::vector<RundownRow>& rows)
{
    // One token per row, "S<daypart>" or "item:pos", joined by spaces so that a whole vector
    // compares as one string.
    QStringList out;
    for (const RundownRow& r : rows)
        out << (r.slot ? QStringLiteral("S%1").arg(r.daypartId) : QStringLiteral("%1:%2").arg(r.item).arg(r.pos));
    return out.join(' ');
}

TEST(RundownRows, MovesWithinASlotRenumberAndOthersAreRefused)
{
    struct Case {
        const char* name;
        int from, to;
        QString refusal;  // empty: the move stands
        QString after;    // the rows after the move (and its undoing or renumbering)
    };
    // In "a slot row", moving row 4 (slot 2's row) to index 2 puts a slot row where rowMoveRefusal
    // looks, so it answers with the slot-row refusal. Moving it back from 2 to 4 then restores the
    // numbered rows.
    const std::vector<Case> cases = {
        {"down within its slot", 1, 3, "", "S1 12:1 13:2 11:3 S2 21:1 22:2"},
        {"last spot under its slot row", 3, 1, "", "S1 13:1 11:2 12:3 S2 21:1 22:2"},
        {"a slot row", 4, 2, "节目名称所在行不能移动!", "S1 11:1 12:2 13:3 S2 21:1 22:2"},
        {"to the first row", 2, 0, "广告播出明细不能移动到第一行!", "S1 11:1 12:2 13:3 S2 21:1 22:2"},
        {"into another slot", 5, 2, "广告播出明细不能移动到其它时段!", "S1 11:1 12:2 13:3 S2 21:1 22:2"},
        {"onto the other slot's row", 2, 4, "广告播出明细不能移动到其它时段!", "S1 11:1 12:2 13:3 S2 21:1 22:2"},
        {"below the other slot", 1, 6, "广告播出明细不能移动到其它时段!", "S1 11:1 12:2 13:3 S2 21:1 22:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RundownRow> rows = twoSlots();
        // Numbers every slot first. It returns true here because the rows hold spots, while the
        // slots-only vector in the next test gets false.
        ASSERT_TRUE(airing::renumberRundown(rows));
        // The row is moved before it is judged, as a grid drag has already moved it.
        // rowMoveRefusal then inspects the destination index in the moved vector.
        airing::moveRundownRow(rows, c.from, c.to);
        const auto refusal = airing::rowMoveRefusal(rows, c.to);
        EXPECT_EQ(refusal.value_or(QString()), c.refusal);
        // A refused move is undone by moving the row back from to to from, which restores the
        // exact earlier order.
        if (refusal)
            airing::moveRundownRow(rows, c.to, c.from);
        else
            airing::renumberRundown(rows, rows[size_t(c.to)].daypartId);
        EXPECT_EQ(itemsAndPositions(rows), c.after);
        // Both paths must leave every spot at its running number.
        EXPECT_FALSE(airing::firstMisnumberedRow(rows).has_value());
    }
}

TEST(RundownRows, RenumberingOneSlotLeavesTheOthersAndTheCheckFindsTheFirstWrongRow)
{
    std::vector<RundownRow> rows = twoSlots();
    // Row 1 is the first spot, and its "?" is not a number, so the check stops there before slot 2
    // is looked at.
    EXPECT_EQ(airing::firstMisnumberedRow(rows), std::optional<int>(1));  // "?" is no number
    // Renumbering daypart 2 alone returns true because that slot has spots. Slot 1 keeps "?" and
    // its numbered flag stays false, as checked below.
    EXPECT_TRUE(airing::renumberRundown(rows, 2));
    EXPECT_EQ(itemsAndPositions(rows), "S1 11:? 12:? 13:? S2 21:1 22:2");
    EXPECT_FALSE(rows[1].numbered);
    EXPECT_TRUE(rows[5].numbered);
    EXPECT_TRUE(airing::renumberRundown(rows));
    // After a full renumber, row 6 should hold 2; storing "3" makes it the first misnumbered row.
    rows[6].pos = "3";
    EXPECT_EQ(airing::firstMisnumberedRow(rows), std::optional<int>(6));
    // Copies of the two slot rows only; with no spot to number, renumberRundown returns false.
    std::vector<RundownRow> slotsOnly = {twoSlots()[0], twoSlots()[4]};
    EXPECT_FALSE(airing::renumberRundown(slotsOnly));
}

TEST_P(RundownStoreTest, SaveOfANewRundownWritesHeaderPositionsAndLog)
{
    // A header of another medium with number 7 is stored first, so the new TV1 header is expected
    // to take 8.
    addRundown(7, "FM1", "20270101");
    // true takes the create path. Each position is given as order, item, id and position.
    auto saved = store().save("TV1", kDay, true,
                              {{"O1", 103, 1, 1}, {"O1", 101, 2, 1}, {"O1", 101, 1, 2}, {"O2", 102, 1, 3}});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_TRUE(saved->created);
    EXPECT_EQ(saved->listId, 8);
    // The new header carries ann and the session day as its creator. The modify fields stay empty
    // until the update below fills them with bob and 20261215.
    EXPECT_EQ(headers(), (QStringList{"7|FM1|20270101|ann|20261201|||0|0", "8|TV1|20270115|ann|20261214|||0|0"}));
    // Spots of kDay that are not in the save, 104 to 107, keep position 0.
    EXPECT_EQ(positions(), (QStringList{"101|1|2", "101|2|1", "102|1|3", "103|1|1", "104|1|0", "105|1|0",
                                        "106|1|0", "107|1|0"}));
    // The same line on the next day keeps 0, so only kDay's spots are written.
    EXPECT_EQ(positions("20270116"), QStringList{"101|1|0"});
    EXPECT_EQ(logRows(), QStringList{"8|新增|新增广告播出串联单,媒体编号 [TV1] 播出日期 [2027-01-15]"});

    // The second save of the same window takes the update path.
    session().strUserID = "bob";
    session().strToday = "20261215";
    // Only two positions are sent, and the check below looks at those two alone.
    saved = store().save("TV1", kDay, false, {{"O1", 101, 1, 1}, {"O1", 101, 2, 2}});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_FALSE(saved->created);
    EXPECT_EQ(saved->listId, 8);
    EXPECT_EQ(headers().last(), "8|TV1|20270115|ann|20261214|bob|20261215|0|0");
    EXPECT_EQ(positions().mid(0, 2), (QStringList{"101|1|1", "101|2|2"}));
    // The update logs under the same list number, with the edit action and text.
    EXPECT_EQ(logRows().last(), "8|编辑|编辑广告播出串联单,媒体编号 [TV1] 播出日期 [2027-01-15]");
}

TEST_P(RundownStoreTest, RefusedSavesWriteNothing)
{
    struct Case {
        const char* name;
        // The rights string goes to the fixture's store. Both cases whose string starts with 0 are
        // refused with the no-change-right text, whether the run-down is new or stored.
        QString rights;
        bool isNew;
        int existingList;  // 0: no header stored
        StoreError::Kind kind;
        QString text;
    };
    const std::vector<Case> cases = {
        {"no Change right", "0010", true, 0, StoreError::Kind::Refused, "您没有修改的权限!"},
        {"Read alone, existing", "0100", false, 3, StoreError::Kind::Refused, "您没有修改的权限!"},
        {"new, but stored meanwhile", "1111", true, 3, StoreError::Kind::Refused, airing::kRundownExistsText},
        {"existing, deleted meanwhile", "1111", false, 0, StoreError::Kind::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Headers are cleared before each case, so existingList alone decides whether a header is
        // stored.
        ASSERT_TRUE(db().exec("DELETE FROM s_AdList"));
        if (c.existingList)
            addRundown(c.existingList, "TV1", kDay);
        const QStringList before = headers();
        auto saved = store(c.rights).save("TV1", kDay, c.isNew, {{"O1", 101, 1, 1}, {"O1", 101, 2, 2}});
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, c.kind);
        // An empty expected text leaves the message unchecked; the deleted-meanwhile case fixes
        // only the Missing kind.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(saved.error().text, c.text);
        }
        EXPECT_EQ(headers(), before);
        // Each refusal comes before any position is kept, so 101/1 and 101/2 keep 0.
        EXPECT_EQ(positions().mid(0, 2), (QStringList{"101|1|0", "101|2|0"}));
        EXPECT_EQ(logRows(), QStringList());
    }
}

// A new run-down's day is one that exists, or it is refused naming the
// field and nothing is written, on either engine.
TEST_P(RundownStoreTest, ANewRundownTakesADayThatExists)
{
    // notDates supplies strings that are not real days. Each is refused with the message naming
    // the broadcast date field.
    for (const QString& day : test::notDates()) {
        SCOPED_TRACE(day.toStdString());
        auto saved = store().save("TV1", day, true, {{"O1", 101, 1, 1}});
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(saved.error().text, "播出日期不是有效的日期!");
        EXPECT_EQ(headers(), QStringList());
        EXPECT_EQ(logRows(), QStringList());
    }
    // With the table still empty, the valid day's header is expected to take number 1.
    ASSERT_TRUE(store().save("TV1", kDay, true, {{"O1", 101, 1, 1}}).ok());
    EXPECT_EQ(headers(), QStringList{"1|TV1|20270115|ann|20261214|||0|0"});
}

TEST_P(RundownStoreTest, AFailedPositionRollsTheHeaderBack)
{
    // Each engine gets its own trigger, which aborts any update of ad_Order_Spot for item 102, the
    // third position in the save.
    if (GetParam() == "postgres") {
        ASSERT_TRUE(db().exec("CREATE FUNCTION refuse_pos() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; "
                              "END $$ LANGUAGE plpgsql"));
        ASSERT_TRUE(db().exec("CREATE TRIGGER refuse_pos BEFORE UPDATE ON ad_Order_Spot FOR EACH ROW "
                              "WHEN (NEW.Item = 102) EXECUTE FUNCTION refuse_pos()"));
    } else {
        ASSERT_TRUE(db().exec("CREATE TRIGGER refuse_pos BEFORE UPDATE ON ad_Order_Spot FOR EACH ROW "
                              "WHEN NEW.Item = 102 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    // 101/1 and 101/2 come before 102/1, so the header and their updates precede the failure, and
    // all of them must be undone.
    auto saved = store().save("TV1", kDay, true, {{"O1", 101, 1, 1}, {"O1", 101, 2, 2}, {"O2", 102, 1, 3}});
    ASSERT_FALSE(saved.ok());
    // The engine error surfaces as Kind::Database. The expected tables show that the header and
    // the first two positions were rolled back with it.
    EXPECT_EQ(saved.error().kind, StoreError::Kind::Database);
    EXPECT_EQ(headers(), QStringList());
    EXPECT_EQ(positions().mid(0, 3), (QStringList{"101|1|0", "101|2|0", "102|1|0"}));
}

// Positions are written only under the orders the editor read the spots
// from: a spot gone since, or one whose line number another order's line
// carries by now (102 is O2's), refuses the save as changed; no header, no
// position and no log row is written.
TEST_P(RundownStoreTest, ASpotItsOrderNoLongerHoldsRefusesTheSave)
{
    // The stale position sits second, after a valid one, so the unchanged 101/1 shows that nothing
    // of the refused save is kept.
    const struct {
        const char* name;
        bool isNew;
        RundownPosition stale;
    } cases[] = {
        {"new, a spot gone", true, {"O1", 101, 9, 3}},
        {"stored, another order's spot under the number", false, {"O1", 102, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("DELETE FROM s_AdList"));
        if (!c.isNew)
            addRundown(3, "TV1", kDay);
        const QStringList before = headers();
        auto saved = store().save("TV1", kDay, c.isNew, {{"O1", 101, 1, 1}, c.stale, {"O1", 101, 2, 2}});
        ASSERT_FALSE(saved.ok());
        // Kind::Changed carries the re-read message. Headers, positions and log are compared with
        // their state before the save.
        EXPECT_EQ(saved.error().kind, StoreError::Kind::Changed);
        EXPECT_EQ(saved.error().text, "数据已被更新,请重新查询!");
        EXPECT_EQ(headers(), before);
        EXPECT_EQ(positions().mid(0, 3), (QStringList{"101|1|0", "101|2|0", "102|1|0"}));
        EXPECT_EQ(logRows(), QStringList());
    }
}

TEST_P(RundownStoreTest, TheSchemaHoldsOneRundownPerMediumAndDay)
{
    addRundown(1, "TV1", kDay);
    // A second header for TV1 on kDay fails at the schema whatever its List_ID, while the same
    // medium on the next day is accepted.
    EXPECT_FALSE(db().exec("INSERT INTO s_AdList (List_ID, Media_ID, Show_Date) VALUES (2, 'TV1', ?)", {kDay}));
    EXPECT_TRUE(db().exec("INSERT INTO s_AdList (List_ID, Media_ID, Show_Date) VALUES (3, 'TV1', '20270116')"));
}

TEST_P(RundownStoreTest, DeleteTakesTheHeaderAndLeavesThePositions)
{
    addRundown(4, "TV1", kDay);
    addRundown(5, "FM1", kDay);
    setPos(101, 1, 2);
    // remove takes the number, medium and day that the list read. Only header 4 matches, and FM1's
    // header 5 on the same day stays.
    auto removed = store().remove(4, "TV1", kDay);
    ASSERT_TRUE(removed.ok()) << removed.error().text.toStdString();
    EXPECT_EQ(rows("SELECT List_ID FROM s_AdList"), QStringList{"5"});
    // The position set before the delete survives it.
    EXPECT_EQ(positions().first(), "101|1|2");
    EXPECT_EQ(logRows(), QStringList{"4|删除|删除广告播出串联单，媒体代号[TV1] 播出日期[2027-01-15]"});
}

// A run-down is deleted only as the list read it: one gone since, whose
// number another medium's run-down drew again, is told as gone and stays.
TEST_P(RundownStoreTest, DeletingARundownGoneMeanwhileDeletesNoOther)
{
    addRundown(4, "FM1", "20270116");
    // Number 4 belongs to FM1 on another day, so remove(4, "TV1", kDay) matches no header and
    // reports Missing.
    auto removed = store().remove(4, "TV1", kDay);
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(removed.error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(removed.error().text, "数据已被删除,请重新查询!");
    EXPECT_EQ(rows("SELECT List_ID, Media_ID, Show_Date FROM s_AdList"), QStringList{"4|FM1|20270116"});
    EXPECT_EQ(logRows(), QStringList());
}

TEST_P(RundownStoreTest, TheNewRundownDialogOffersTelevisionAndRadioWithSlotsInScope)
{
    // With all false, ann's three security tables decide the scope. A medium is offered only when
    // its medium, type and market rows all admit it; the one-market, one-type and one-medium cases
    // each drop one.
    struct Case {
        const char* name;
        bool all;
        QStringList media, types, markets;  // the user's own rows when not all
        QStringList offered;
    };
    const std::vector<Case> cases = {
        {"every medium", true, {}, {}, {}, {"FM1|交通台", "TV1|一套"}},
        {"all media in scope", false, {"TV1", "FM1", "NP1"}, {"电视", "广播", "报纸"}, {"BJ", "SH"},
         {"FM1|交通台", "TV1|一套"}},
        {"one market", false, {"TV1", "FM1"}, {"电视", "广播"}, {"BJ"}, {"TV1|一套"}},
        {"one media type", false, {"TV1", "FM1"}, {"广播"}, {"BJ", "SH"}, {"FM1|交通台"}},
        {"one medium", false, {"FM1"}, {"电视", "广播"}, {"BJ", "SH"}, {"FM1|交通台"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three tables are emptied for each case, so one case's rows never widen the next
        // one's scope.
        for (const char* t : {"Security_Media", "Security_Media_Type", "security_City"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(t)));
        for (const QString& m : c.media)
            ASSERT_TRUE(db().exec("INSERT INTO Security_Media (User_ID, Media_ID) VALUES ('ann', ?)", {m}));
        for (const QString& m : c.types)
            ASSERT_TRUE(db().exec("INSERT INTO Security_Media_Type (User_ID, Media_Type) VALUES ('ann', ?)", {m}));
        for (const QString& m : c.markets)
            ASSERT_TRUE(db().exec("INSERT INTO security_City (User_ID, Market_ID) VALUES ('ann', ?)", {m}));
        // The three flags are set together, and true lets every medium through regardless of the
        // tables.
        session().blnAllMedia = session().blnAllMediaTypes = session().blnAllMarkets = c.all;
        auto media = store().media();
        ASSERT_TRUE(media.ok()) << media.error().text.toStdString();
        QStringList got;
        // NP1 with 报纸 is in scope in the second case yet is not offered. Only television and radio
        // media appear, FM1 before TV1.
        for (const airing::RundownMedium& m : *media)
            got << m.mediaId + "|" + m.mediaName;
        EXPECT_EQ(got, c.offered);
    }
}

TEST_P(RundownStoreTest, TheListShowsRundownsOfMediaInScopeWithUserNames)
{
    addRundown(1, "TV1", kDay);
    // Header 2's creator shows with an empty name, while ann's rows show 安妮.
    addRundown(2, "FM1", "20270102", "gone");
    // This header appears in neither case below.
    addRundown(3, "XX", kDay);  // a medium that no longer exists
    ASSERT_TRUE(db().exec("UPDATE s_AdList SET Modify_User = 'ann', Modify_Date = '20261210', Status = 1 "
                          "WHERE List_ID = 2"));
    struct Case {
        const char* name;
        bool all;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"every medium", true,
         {"2|FM1|交通台|20270102|1|0||20261201|安妮|20261210", "1|TV1|一套|20270115|0|0|安妮|20261201||"}},
        {"TV1 alone", false, {"1|TV1|一套|20270115|0|0|安妮|20261201||"}},
    };
    // Only TV1 is in ann's Security_Media, so with blnAllMedia false the list narrows to it. The
    // other two flags keep the fixture's values.
    ASSERT_TRUE(db().exec("INSERT INTO Security_Media (User_ID, Media_ID) VALUES ('ann', 'TV1')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session().blnAllMedia = c.all;
        // The select, the user's condition and the order are joined into a SqlFragment that
        // carries its parameters. It is run directly, so the SQL is checked without the window.
        const SqlFragment q = airing::rundownListSelect() + airing::rundownListCondition(user()) +
                              " Order By " + airing::rundownListOrder();
        Recordset rs;
        ASSERT_TRUE(db().select(q.text, q.params, rs));
        QStringList got;
        for (int i = 0; i < rs.size(); ++i) {
            QStringList f;
            for (const char* k : {"List_ID", "Media_ID", "Media_Name", "Show_Date", "Status", "Update_Flag",
                                  "Create_User", "Create_Date", "Modify_User", "Modify_Date"})
                f << rs.text(i, QString::fromLatin1(k));
            got << f.join('|');
        }
        EXPECT_EQ(got, c.rows);
    }
}

// Two users create the same run-down at once: the second waits for the
// first one's key allocation and, once that is committed, is refused.
TEST_P(RundownStoreTest, TwoUsersCreatingTheSameRundownOneWins)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "waits are observed on PostgreSQL";
    std::optional<Result<airing::SavedRundown>> mine;
    std::optional<Result<airing::SavedRundown>> other;
    // The user context is copied before the second connection starts, because its callback saves
    // under it on another Database.
    const UserContext u = user();
    {
        // The first user's save, held open inside its transaction after the
        // header is written.
        DbError e;
        // The first user's transaction allocates the key and inserts the header. It stays
        // uncommitted until the second save is seen waiting.
        Transaction first(db(), &e);
        ASSERT_TRUE(first.started());
        KeyAllocator keys(db());
        const auto key = keys.nextKey("s_AdList", "List_ID", &e);
        ASSERT_TRUE(key.has_value());
        ASSERT_TRUE(db().exec("INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User) VALUES (?, 'TV1', ?, 'ann')",
                              {*key, kDay}));
        SecondConnection second(testDb().settings(), [&](Database& db2) {
            // Runs the competing create on db2 and keeps its result in other.
            other = airing::RundownStore(db2, u).save("TV1", kDay, true, {{"O1", 101, 1, 1}});
        });
        // The second save must block on the advisory lock that KeyAllocator uses for s_AdList,
        // which shows it waits for the first key allocation.
        EXPECT_EQ(second.waitUntilWaitingOnLock(), advisoryLock(KeyAllocator::lockKey("s_AdList")));
        // Committing frees the lock, and the second save then finds the stored TV1 header and is
        // refused.
        ASSERT_TRUE(first.commit());
        second.join();
        EXPECT_EQ(second.openError(), "");
    }
    ASSERT_TRUE(other.has_value());
    ASSERT_FALSE(other->ok());
    EXPECT_EQ(other->error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(other->error().text, airing::kRundownExistsText);
    // Only ann's header, number 1, exists, and the refused save wrote no position.
    EXPECT_EQ(rows("SELECT List_ID, Create_User FROM s_AdList"), QStringList{"1|ann"});
    EXPECT_EQ(positions().first(), "101|1|0");
}

K7_DB_TEST_SUITE(RundownStoreTest);

} // namespace
} // namespace k7::test

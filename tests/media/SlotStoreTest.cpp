// Slots of a medium: load, checks, save with capacity, deletion.
#include "MediaFixture.h"
#include "core/PickCatalogue.h"
#include "media/data/DaypartStore.h"
#include "media/data/ExtensionStore.h"
#include "media/data/MaintenanceStore.h"
#include "media/data/MaterialStore.h"
#include "support/StoredValues.h"

using namespace k7;
using namespace k7::media;

class SlotStore : public test::MediaDbTest {
protected:
    // Builds an edit for a new slot of vendor 7 with fixed times and position. It is marked both
    // changed and regenerate, so a save writes the slot and builds its capacity rows. Its id stays
    // unset until the save gives it a key.
    DaypartEdit newRow(const QString& name, const QString& from, const QString& to, const QString& mask,
                       const QString& length)
    {
        DaypartEdit e;
        e.slot.vendorId = 7;
        e.slot.vendorName = "一台广告部";
        e.slot.programName = name;
        e.slot.position = "A1";
        e.slot.startTime = "0800";
        e.slot.endTime = "0830";
        e.slot.startDate = from;
        e.slot.endDate = to;
        e.slot.dayofweek = mask;
        e.slot.length = length;
        e.changed = e.regenerate = true;
        return e;
    }
    // Loads a medium's slots through DaypartStore and wraps each one as unchanged and not
    // regenerating. A failed load is only recorded, and whatever was found is still returned.
    std::vector<DaypartEdit> loaded(const QString& media, ActiveFilter f = ActiveFilter::All)
    {
        std::vector<Daypart> found;
        DbError e;
        EXPECT_TRUE(DaypartStore(db(), user()).load(media, f, found, &e)) << e.text.toStdString();
        std::vector<DaypartEdit> rows;
        for (const Daypart& d : found)
            rows.push_back({d, false, false});
        return rows;
    }
    // The TV type's column settings for the slot grid. The save uses their captions and their
    // hidden and mayBeEmpty flags in its checks.
    std::vector<ColumnSetting> tvSettings()
    {
        std::vector<ColumnSetting> s;
        EXPECT_TRUE(readColumnSettings(db(), "TV", ResourceGrid::Slots, s));
        return s;
    }
};
K7_DB_TEST_SUITE(SlotStore);

TEST_P(SlotStore, NewRowsGetConsecutiveKeysCapacityOnRunningDaysAndLogRows)
{
    // A TV2 slot already holds key 4. The new TV1 slots get 5 and 6, so keys continue from the
    // highest across all media.
    addSlot(4, "TV2", "20260101", "20260101", "", 10);
    std::vector<DaypartEdit> rows = {newRow("早间新闻", "20261214", "20261227", "一.三....", "60"),
                                     newRow("跨年", "20261230", "20270102", "", "1,200")};
    // A decimal in a numeric field is stored and read back as "2.5".
    rows[1].slot.nField[0] = "2.5";
    const DaypartSaveResult r = DaypartStore(db(), user()).save("TV1", rows, tvSettings());
    ASSERT_TRUE(r.saved) << (r.issue ? r.issue->message : r.error.text).toStdString();
    EXPECT_EQ(rows[0].slot.id, Held<qint64>(5));
    EXPECT_EQ(rows[1].slot.id, Held<qint64>(6));
    // A successful save clears both marks on the rows it wrote.
    EXPECT_FALSE(rows[0].changed || rows[0].regenerate);

    using M = std::map<QString, QString>;
    // Only Mondays and Wednesdays from the 14th to the 27th get rows: the 14th, 16th, 21st and
    // 23rd, each with length 60 and no extension.
    EXPECT_EQ(capacity(5), (M{{"20261214", "60/0"}, {"20261216", "60/0"}, {"20261221", "60/0"}, {"20261223", "60/0"}}));
    // An empty mask runs every day, giving 30 December to 2 January, four rows. The length "1,200"
    // is stored as 1200.
    EXPECT_EQ(capacity(6), (M{{"20261230", "1200/0"}, {"20261231", "1200/0"}, {"20270101", "1200/0"},
                              {"20270102", "1200/0"}}));
    // Each new slot writes one log row under its new key.
    EXPECT_EQ(logRows("Time"), QStringList({"5 新增 节目名称[早间新闻] 时段位置 [A1]",
                                            "6 新增 节目名称[跨年] 时段位置 [A1]"}));

    // Read back as the grid shows it.
    std::vector<DaypartEdit> back = loaded("TV1");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].slot.length, "60");
    EXPECT_EQ(back[1].slot.length, "1200");
    EXPECT_EQ(back[1].slot.nField[0], "2.5");
    // A numeric field holding 0 loads as empty text.
    EXPECT_EQ(back[0].slot.nField[0], "");  // 0 shows empty
    EXPECT_EQ(back[0].slot.vendorName, "一台广告部");
}

TEST_P(SlotStore, LoadFiltersByActiveAndKeepsSlotsWithoutVendor)
{
    addSlot(1, "TV1", "20260101", "20261231", "", 10, 1, "0900");
    addSlot(2, "TV1", "20260101", "20261231", "", 10, 0, "0800");
    addSlot(3, "TV1", "20260101", "20261231", "", 10, 1, "0700");
    addSlot(4, "TV2", "20260101", "20261231", "", 10);
    // Vendor 99 has no record. The slot is still loaded, with an empty vendor name.
    ASSERT_TRUE(db().exec("UPDATE s_Daypart SET Vendor_ID = 99 WHERE Daypart_ID = 3"));
    auto ids = [&](ActiveFilter f) {
        std::vector<qint64> out;
        for (const DaypartEdit& e : loaded("TV1", f))
            out.push_back(*e.slot.id);
        return out;
    };
    // Slots come back ordered by start time: 0700 (slot 3), 0800 (slot 2), then 0900 (slot 1).
    EXPECT_EQ(ids(ActiveFilter::Active), (std::vector<qint64>{3, 1}));
    EXPECT_EQ(ids(ActiveFilter::Inactive), (std::vector<qint64>{2}));
    EXPECT_EQ(ids(ActiveFilter::All), (std::vector<qint64>{3, 2, 1}));
    EXPECT_EQ(loaded("TV1", ActiveFilter::Active)[0].slot.vendorName, "");
}

TEST_P(SlotStore, ChecksStopAtTheFirstFailingRowAndCell)
{
    std::vector<ColumnSetting> settings = tvSettings();
    // Hidden and required: still checked, with the type's caption.
    for (ColumnSetting& s : settings)
        if (s.fieldId == "c_Field2") {
            // Hiding a required column does not spare it the check, and the message uses the
            // caption set here.
            s.hidden = true;
            s.mayBeEmpty = false;
            s.caption = "备注二";
        }
    // Each case spoils row 1 in one way. The save must report row 1, the column key, the message
    // and whether the issue is critical. Required-field issues are critical and use a bracketed
    // caption, while vendor and date issues are not.
    struct Case {
        std::function<void(Daypart&)> spoil;
        QString column, message;
        bool critical;
    } cases[] = {
        {[](Daypart& d) { d.vendorName = "  "; }, "Vendor_Name", "供应商不能为空!", false},
        {[](Daypart& d) { d.startDate.clear(); }, "Start_Date", "开始日期不能为空!", false},
        {[](Daypart& d) { d.endDate.clear(); }, "End_Date", "结束日期不能为空!", false},
        {[](Daypart& d) { d.startDate = "20270101"; }, "Start_Date", "开始日期不能大于结束日期!", false},
        {[](Daypart& d) { d.startTime.clear(); }, "Start_Time", "[开始时间] 不能为空!", true},
        {[](Daypart& d) { d.programName = " "; }, "Program_Name", "[节目名称] 不能为空!", true},
        {[](Daypart& d) { d.cField[1].clear(); }, "c_Field2", "[备注二] 不能为空!", true},
    };
    for (const Case& c : cases) {
        std::vector<DaypartEdit> rows = {newRow("甲", "20261201", "20261231", "", "30"),
                                         newRow("乙", "20261201", "20261231", "", "30")};
        for (DaypartEdit& e : rows) {
            e.slot.startTime = "0800";
            e.slot.endTime = "0830";
            e.slot.cField[1] = "x";
        }
        // The spoiled row is unchanged: it stops the save all the same.
        rows[1].changed = rows[1].regenerate = false;
        c.spoil(rows[1].slot);
        const DaypartSaveResult r = DaypartStore(db(), user()).save("TV1", rows, settings);
        ASSERT_TRUE(r.issue.has_value()) << c.message.toStdString();
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.issue->row, 1);
        EXPECT_EQ(r.issue->column, c.column);
        EXPECT_EQ(r.issue->message, c.message);
        EXPECT_EQ(r.issue->critical, c.critical);
    }
    // No case wrote any slot.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart").toInt(), 0);
}

TEST_P(SlotStore, OnlyChangedRowsAreWrittenAndARenameKeepsCapacity)
{
    addSlot(1, "TV1", "20261214", "20261220", "", 30);
    addSlot(2, "TV1", "20261214", "20261220", "", 30, 1, "0900");
    // This capacity row deliberately differs from the slot's length. A rename marked changed but
    // not regenerate must leave it as "999/5".
    addCapacity(1, "20261215", 999, 5);  // a row the rename must not touch

    std::vector<DaypartEdit> rows = loaded("TV1");
    ASSERT_EQ(rows.size(), 2u);
    // Another user renames slot 2 meanwhile.
    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    // Slot 2 is renamed through another connection. Because the local rows[1] is not marked
    // changed, its stale name is never written back.
    ASSERT_TRUE(other.exec("UPDATE s_Daypart SET Program_Name = '别人改的' WHERE Daypart_ID = 2"));

    rows[0].slot.programName = "It's mine";
    rows[0].changed = true;
    DaypartSaveResult r = DaypartStore(db(), user()).save("TV1", rows, tvSettings());
    ASSERT_TRUE(r.saved) << r.error.text.toStdString();
    // written lists the indexes of the rows actually saved.
    EXPECT_EQ(r.written, std::vector<int>{0});
    EXPECT_EQ(db().scalar("SELECT Program_Name FROM s_Daypart WHERE Daypart_ID = 1").toString(), "It's mine");
    EXPECT_EQ(db().scalar("SELECT Program_Name FROM s_Daypart WHERE Daypart_ID = 2").toString(), "别人改的");
    EXPECT_EQ(capacity(1), (std::map<QString, QString>{{"20261215", "999/5"}}));
    EXPECT_EQ(logRows("Time"), QStringList({"1 编辑 节目名称[It's mine] 时段位置 [A1]"}));

    // Nothing marked: nothing written, nothing logged.
    r = DaypartStore(db(), user()).save("TV1", rows, tvSettings());
    // The first save cleared row 0's mark, so saving the same rows again writes and logs nothing.
    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(r.written.empty());
    EXPECT_EQ(logRows("Time").size(), 1);
}

TEST_P(SlotStore, ACapacityChangeMakesEveryRowAgainPastDatesAndExtensionDaysIncluded)
{
    // Each case: a slot of December (every day, 30) saved before today (the
    // 14th), with extensions: 20 + 5 on Tuesday the 15th, 40 on the 31st, and
    // 10 on 4 January, after the period, where the extension made a row of
    // its own. The 15th's total drifted to 7; the 10th has a total without
    // any extension. Then one change is saved.
    using M = std::map<QString, QString>;
    const QString absent;
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* mask;
        const char* length;
        size_t rows;
        M expected;  // date -> "Length/Length_Append"; empty: no row
    } cases[] = {
        {"length changed", "20261201", "20261231", "", "45", 31,
         {{"20261201", "45/0"}, {"20261210", "45/0"}, {"20261213", "45/0"}, {"20261215", "45/25"},
          {"20261231", "45/40"}, {"20270104", absent}}},
        {"period narrowed", "20261205", "20261222", "", "30", 18,
         {{"20261204", absent}, {"20261205", "30/0"}, {"20261215", "30/25"}, {"20261222", "30/0"},
          {"20261231", absent}, {"20270104", absent}}},
        {"mask changed to Mondays and Wednesdays", "20261201", "20261231", "一.三....", "30", 9,
         {{"20261201", absent}, {"20261202", "30/0"}, {"20261214", "30/0"}, {"20261215", absent},
          {"20261231", absent}, {"20270104", absent}}},
        {"period widened over an extension day", "20261201", "20270110", "", "60", 41,
         {{"20261201", "60/0"}, {"20261215", "60/25"}, {"20261231", "60/40"}, {"20270104", "60/10"},
          {"20270110", "60/0"}}},
    };
    for (const Case& c : cases) {
        // The tables are emptied in every case so each case starts from the same slot. Its key can
        // differ between cases, so it is read back from the save.
        ASSERT_TRUE(db().exec("DELETE FROM s_Daypart_Append"));
        ASSERT_TRUE(db().exec("DELETE FROM s_Daypart_Length"));
        ASSERT_TRUE(db().exec("DELETE FROM s_Daypart"));
        std::vector<DaypartEdit> rows = {newRow("午间", "20261201", "20261231", "", "30")};
        ASSERT_TRUE(DaypartStore(db(), user()).save("TV1", rows, tvSettings()).saved) << c.what;
        const qint64 id = *rows[0].slot.id;
        const QString code = QString::number(id);
        ExtensionStore extensions(db(), user());
        const std::pair<const char*, const char*> added[] = {
            {"20261215", "20"}, {"20261215", "5"}, {"20261231", "40"}, {"20270104", "10"}};
        // The extensions put 20 + 5 on the 15th and 40 on the 31st. The 4 January one falls
        // outside the period, so it creates its own "0/10" row.
        for (const auto& [date, length] : added)
            ASSERT_TRUE(extensions.save(0, 0, {code, date, length}).saved) << c.what << " " << date;
        // Drifted totals: the 15th is set to 7, and the 10th, which has no extension, to 3.
        // Regenerating recomputes Length_Append from the extension records, so the 15th returns to
        // 25 and the 10th to 0.
        ASSERT_TRUE(db().exec("UPDATE s_Daypart_Length SET Length_Append = 7 WHERE \"date\" = '20261215'"));
        ASSERT_TRUE(db().exec("UPDATE s_Daypart_Length SET Length_Append = 3 WHERE \"date\" = '20261210'"));
        ASSERT_EQ(capacity(id)["20270104"], "0/10") << c.what;

        rows[0].slot.startDate = c.from;
        rows[0].slot.endDate = c.to;
        rows[0].slot.dayofweek = c.mask;
        rows[0].slot.length = c.length;
        rows[0].changed = rows[0].regenerate = true;
        // Length 45 keeps 31 rows and drops the 4 January row. 5–22 December leaves 18 rows.
        // Mondays and Wednesdays in December make 9 rows, dropping the 15th, a Tuesday, despite
        // its extensions. Running to 10 January makes 41 rows, and 4 January gets "60/10".
        const DaypartSaveResult r = DaypartStore(db(), user()).save("TV1", rows, tvSettings());
        ASSERT_TRUE(r.saved) << c.what << ": " << r.error.text.toStdString();

        // capacity maps each date to "Length/Length_Append".
        const M cap = capacity(id);
        EXPECT_EQ(cap.size(), c.rows) << c.what;
        // One capacity throughout: no row keeps an earlier length.
        for (const auto& [date, v] : cap)
            EXPECT_EQ(v.section('/', 0, 0), QString::fromLatin1(c.length)) << c.what << " " << date.toStdString();
        // An expected empty value means the date must have no row.
        for (const auto& [date, v] : c.expected) {
            const auto it = cap.find(date);
            EXPECT_EQ(it == cap.end() ? absent : it->second, v) << c.what << " " << date.toStdString();
        }
        // The extension records stay, whether their date still has a row or not.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Append").toInt(), 4) << c.what;
    }
}

TEST_P(SlotStore, ChangingLengthThroughTheSaveRewritesRowsWithExtensions)
{
    std::vector<DaypartEdit> rows = {newRow("午间", "20261214", "20261220", "", "30")};
    ASSERT_TRUE(DaypartStore(db(), user()).save("TV1", rows, tvSettings()).saved);
    const qint64 id = *rows[0].slot.id;
    // An extension of 15 on the 16th is inserted by hand, with the day's total set to match.
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Append (ID, Daypart_ID, \"date\", Length) VALUES (1, ?, '20261216', 15)",
                          {id}));
    ASSERT_TRUE(db().exec("UPDATE s_Daypart_Length SET Length_Append = 15 WHERE \"date\" = '20261216'"));

    rows[0].slot.length = "90";
    rows[0].changed = rows[0].regenerate = true;
    // All seven days take the new length 90, and the 16th keeps its 15.
    ASSERT_TRUE(DaypartStore(db(), user()).save("TV1", rows, tvSettings()).saved);
    const auto cap = capacity(id);
    ASSERT_EQ(cap.size(), 7u);
    for (const auto& [date, v] : cap)
        EXPECT_EQ(v, date == "20261216" ? "90/15" : "90/0") << date.toStdString();
}

TEST_P(SlotStore, SavingASlotDeletedMeanwhileIsRefusedAndWritesNothing)
{
    addSlot(1, "TV1", "20261214", "20261220", "", 30);
    std::vector<DaypartEdit> rows = loaded("TV1");
    // A new row follows the stale one. The failure rolls back the whole save, so the new slot is
    // not inserted either.
    rows.push_back(newRow("新的", "20261214", "20261220", "", "30"));
    rows[0].slot.length = "60";
    rows[0].changed = rows[0].regenerate = true;

    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    ASSERT_TRUE(other.exec("DELETE FROM s_Daypart WHERE Daypart_ID = 1"));

    const DaypartSaveResult r = DaypartStore(db(), user()).save("TV1", rows, tvSettings());
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error.text, kDeletedText);
    // failedRow points at the stale row.
    EXPECT_EQ(r.failedRow, 0);
    EXPECT_TRUE(capacity(1).empty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Length").toInt(), 0);
    // Marks stay for another try; the new row still has no key.
    EXPECT_TRUE(rows[0].changed && rows[0].regenerate && rows[1].changed);
    EXPECT_EQ(rows[1].slot.id, Held<qint64>(0));
    EXPECT_TRUE(logRows("Time").isEmpty());
}

TEST_P(SlotStore, ASlotWhoseNumberAnotherMediumDrewIsNeitherWrittenNorDeleted)
{
    addSlot(1, "TV1", "20261214", "20261220", "", 30);
    std::vector<DaypartEdit> rows = loaded("TV1");
    ASSERT_EQ(rows.size(), 1u);
    rows[0].slot.programName = "改过的节目";
    rows[0].slot.length = "60";
    rows[0].changed = rows[0].regenerate = true;

    // Another user deletes it; a slot of TV2 takes its number.
    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    ASSERT_TRUE(other.exec("DELETE FROM s_Daypart WHERE Daypart_ID = 1"));
    // A TV2 slot takes the deleted number 1, with its own capacity of "15/5". The TV1 save of slot
    // 1 is refused as changed, and a TV1 removal of 1 reports it as deleted.
    addSlot(1, "TV2", "20261201", "20261231", "", 15);
    addCapacity(1, "20261215", 15, 5);
    const QString slotRow = "SELECT * FROM s_Daypart WHERE Daypart_ID = 1";
    Recordset before;
    ASSERT_TRUE(db().select(slotRow, {}, before));

    const DaypartSaveResult r = DaypartStore(db(), user()).save("TV1", rows, tvSettings());
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error.text, StoreError::changed().text);
    EXPECT_EQ(r.failedRow, 0);

    DbError e;
    EXPECT_FALSE(DaypartStore(db(), user()).remove("TV1", 1, "x", &e));
    EXPECT_EQ(e.text, kDeletedText);

    Recordset after;
    ASSERT_TRUE(db().select(slotRow, {}, after));
    ASSERT_EQ(after.size(), 1);
    // Every field of the TV2 slot's row, and its capacity, must come through unchanged.
    for (int f = 0; f < before.fieldCount(); ++f)
        EXPECT_EQ(after.value(0, f), before.value(0, f)) << before.fieldName(f).toStdString();
    EXPECT_EQ(capacity(1), (std::map<QString, QString>{{"20261215", "15/5"}}));
    EXPECT_TRUE(logRows("Time").isEmpty());
}

TEST_P(SlotStore, DeletionRefusedWhileInUseElseTakesItsRowsAlong)
{
    addSlot(1, "TV1", "20261214", "20261220", "", 30);
    addSlot(2, "TV1", "20261214", "20261220", "", 30);
    addCapacity(2, "20261214", 30, 10);
    // A rate card row refers to slot 1, which puts it in use, so its removal is refused.
    ASSERT_TRUE(db().exec("INSERT INTO s_Ratecard_Detail (Ratecard_ID, Item, Daypart_ID) VALUES ('R1', 1, 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Append (ID, Daypart_ID, \"date\", Length) VALUES (1, 2, '20261214', 10)"));
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Maintain (ID, Daypart_ID) VALUES (1, 2)"));

    DaypartStore store(db(), user());
    DbError e;
    EXPECT_FALSE(store.remove("TV1", 1, "x", &e));
    EXPECT_EQ(e.text, kInUseText);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart WHERE Daypart_ID = 1").toInt(), 1);

    e = {};
    // The third argument is the log text. Removing slot 2 also deletes its capacity, extension and
    // maintenance rows.
    EXPECT_TRUE(store.remove("TV1", 2, "节目名称[节目2] 时段位置 [A1]", &e)) << e.text.toStdString();
    for (const char* table : {"s_Daypart", "s_Daypart_Length", "s_Daypart_Append", "s_Daypart_Maintain"})
        EXPECT_EQ(db().scalar(QString("SELECT COUNT(*) FROM %1 WHERE Daypart_ID = 2").arg(table)).toInt(), 0)
            << table;
    EXPECT_EQ(logRows("Time"), QStringList({"2 删除 节目名称[节目2] 时段位置 [A1]"}));
}

TEST_P(SlotStore, MediaAndPickListsFollowTheScopes)
{
    // Narrows access to granted media, slots and vendors. The grants cover TV1, slots 1 and 2, and
    // vendors 7 and 8.
    session().blnAllMedia = session().blnAllDayparts = session().blnAllVendors = false;
    ASSERT_TRUE(db().exec("INSERT INTO security_Media (User_ID, Media_ID) VALUES ('ann', 'TV1')"));
    ASSERT_TRUE(db().exec("INSERT INTO security_Daypart (User_ID, Daypart_ID) VALUES ('ann', 1), ('ann', 2)"));
    ASSERT_TRUE(db().exec("INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('ann', 7), ('ann', 8)"));
    addSlot(1, "TV1", "20261201", "20261231", "", 30);
    addSlot(2, "TV1", "20261201", "20261231", "", 30, 0);
    addSlot(3, "TV1", "20261201", "20261231", "", 30);

    std::vector<ResourceMedium> media;
    ASSERT_TRUE(listResourceMedia(db(), user(), media));
    // Only the granted medium is listed, along with its system type and unit.
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(media[0].mediaId, "TV1");
    EXPECT_EQ(media[0].systemType, "TV");
    EXPECT_EQ(media[0].unitName, "秒");

    // Runs a SqlFragment and collects its first column as text.
    auto firstColumn = [&](const SqlFragment& q) {
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0);
        return out;
    };
    // Active slots within the grants only.
    EXPECT_EQ(firstColumn(core::NarrowedPickQuery("Slot", user(), {})), QStringList({"1"}));
    // Audited vendors linked to the medium.
    EXPECT_EQ(firstColumn(core::NarrowedPickQuery("SlotVendor", user(), {"TV1"})), QStringList({"7"}));
    // Vendor 8 is granted but not listed, and NP1 lists none of the vendors.
    EXPECT_TRUE(firstColumn(core::NarrowedPickQuery("SlotVendor", user(), {"NP1"})).isEmpty());
}

// Each store of a slot's dates: a text that names no day is refused naming
// the field as the window shows it, on both engines alike, and nothing is
// written; a day is stored as given.
TEST_P(SlotStore, EveryDateIsADayOrRefusedNamingItsField)
{
    addSlot(1, "TV1", "20261201", "20261231", "", 30);
    // The refusal's field and message, or empty ones after a save.
    using Refusal = std::pair<QString, QString>;
    // Saves one new slot with the given dates. A database error fails the test. It returns the
    // issue's column and message, or an empty pair when the save succeeded.
    const auto slot = [&](const QString& from, const QString& to) {
        std::vector<DaypartEdit> rows = {newRow("新节目", from, to, "", "30")};
        const DaypartSaveResult r = DaypartStore(db(), user()).save("TV1", rows, tvSettings());
        EXPECT_FALSE(r.error.isSet()) << r.error.text.toStdString();
        return r.issue ? Refusal{r.issue->column, r.issue->message} : Refusal{};
    };
    const auto extension = [&](const QString& date) {
        const ExtensionSaveResult r = ExtensionStore(db(), user()).save(0, 0, {"1", date, "5"});
        EXPECT_FALSE(r.error.isSet()) << r.error.text.toStdString();
        // A refusal on any field other than Date comes back as "?", so it cannot match the
        // expected field.
        return r.issue ? Refusal{r.issue->field == ExtensionField::Date ? "Date" : "?", r.issue->message} : Refusal{};
    };
    const auto maintenance = [&](const QString& from, const QString& to) {
        const MaintenanceSaveResult r = MaintenanceStore(db(), user()).save(0, 0, {"1", from, to, "检修", ""});
        EXPECT_FALSE(r.error.isSet()) << r.error.text.toStdString();
        if (!r.issue)
            return Refusal{};
        return Refusal{r.issue->field == MaintenanceField::StartDate ? "Start_Date"
                       : r.issue->field == MaintenanceField::EndDate ? "End_Date"
                                                                     : "?",
                       r.issue->message};
    };
    // Each store pairs the field named in its refusal and the caption that opens the message with
    // a save and a query listing that table's rows. Comparing the listing before and after proves
    // that nothing was written.
    struct Store {
        const char* field;
        const char* caption;
        std::function<Refusal(const QString& date)> save;
        const char* state;
    };
    const Store stores[] = {
        {"Start_Date", "开始日期", [&](const QString& d) { return slot(d, "20261231"); },
         "SELECT Start_Date, End_Date FROM s_Daypart ORDER BY Daypart_ID"},
        {"End_Date", "结束日期", [&](const QString& d) { return slot("20261201", d); },
         "SELECT Start_Date, End_Date FROM s_Daypart ORDER BY Daypart_ID"},
        {"Date", "扩版日期", extension, "SELECT \"date\", Length FROM s_Daypart_Append ORDER BY ID"},
        {"Start_Date", "开始日期", [&](const QString& d) { return maintenance(d, "20261231"); },
         "SELECT Start_Date, End_Date FROM s_Daypart_Maintain ORDER BY ID"},
        {"End_Date", "结束日期", [&](const QString& d) { return maintenance("20261201", d); },
         "SELECT Start_Date, End_Date FROM s_Daypart_Maintain ORDER BY ID"},
    };
    for (const Store& s : stores) {
        // Every text from test::notDates must be refused as caption + "不是有效的日期!" and leave the
        // table's rows as they were.
        for (const QString& d : test::notDates()) {
            SCOPED_TRACE((QString::fromUtf8(s.caption) + ": " + d).toStdString());
            const QStringList before = rows(s.state);
            EXPECT_EQ(s.save(d), Refusal(s.field, QString::fromUtf8(s.caption) + "不是有效的日期!"));
            EXPECT_EQ(rows(s.state), before);
        }
        SCOPED_TRACE(s.caption);
        // A real day is saved and stored just as it was given.
        EXPECT_EQ(s.save("20261228"), Refusal());
        EXPECT_TRUE(rows(s.state).join(';').contains("20261228")) << rows(s.state).join(';').toStdString();
    }
}

// A slot, an extension and a maintenance period hold what an older version
// stored: a text beyond what its column takes today, a day that does not
// exist. Saved with another change they keep it as it was; typed anew, the
// same kind of value is refused naming its field.
TEST_P(SlotStore, AValueTheUserDidNotChangeNeverBlocksASave)
{
    const QString longName(60, QChar(u'名')), longReason(60, QChar(u'因'));
    // The columns are widened to 100 so the database can hold 60-character values that the
    // 50-character checks would refuse. widenColumn reports its failures fatally, which is what
    // HasFatalFailure catches.
    test::widenColumn(db(), "s_Daypart", "Program_Name", 100);
    test::widenColumn(db(), "s_Daypart_Maintain", "Reason", 100);
    ASSERT_FALSE(HasFatalFailure());
    addSlot(1, "TV1", "20261201", "20261231", "", 30);
    // Slot 2 starts on 30 February, a day that does not exist.
    addSlot(2, "TV1", "20260230", "20261231", "", 30, 1, "0900");
    ASSERT_TRUE(db().exec("UPDATE s_Daypart SET Program_Name = ? WHERE Daypart_ID = 2", {longName}));
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Append (ID, Daypart_ID, \"date\", Length) VALUES (1, 1, '00000000', 5)"));
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, Reason, Remark) "
                          "VALUES (1, 1, '20260230', '20261231', ?, '')",
                          {longReason}));
    using Refusal = std::pair<QString, QString>;
    // The slots as loaded, the one of key 2 changed by `change`.
    const auto slot = [&](const std::function<void(Daypart&)>& change) {
        // Only the slot with key 2 is changed and marked. The regenerate mark is not set.
        std::vector<DaypartEdit> rows = loaded("TV1");
        for (DaypartEdit& e : rows)
            if (e.slot.id == Held<qint64>(2)) {
                change(e.slot);
                e.changed = true;
            }
        const DaypartSaveResult r = DaypartStore(db(), user()).save("TV1", rows, tvSettings());
        EXPECT_FALSE(r.error.isSet()) << r.error.text.toStdString();
        return r.issue ? Refusal{r.issue->column, r.issue->message} : Refusal{};
    };
    const auto extension = [&](const QString& date, const QString& length) {
        // Saves over the stored extension 1, with code 1.
        const ExtensionSaveResult r = ExtensionStore(db(), user()).save(1, 1, {"1", date, length});
        EXPECT_FALSE(r.error.isSet()) << r.error.text.toStdString();
        return r.issue ? Refusal{"Date", r.issue->message} : Refusal{};
    };
    const auto maintenance = [&](const MaintenanceInput& in) {
        const MaintenanceSaveResult r = MaintenanceStore(db(), user()).save(1, 1, in);
        EXPECT_FALSE(r.error.isSet()) << r.error.text.toStdString();
        if (!r.issue)
            return Refusal{};
        return Refusal{r.issue->field == MaintenanceField::Reason ? "Reason" : "Start_Date", r.issue->message};
    };
    struct Case {
        const char* what;
        std::function<Refusal()> untouched;
        const char* kept;
        QString keptValue;
        std::vector<std::pair<std::function<Refusal()>, Refusal>> retyped;
    };
    // In each case, the untouched save changes some other value and must keep the old one. Each
    // retyped save puts the same kind of value into the field anew and must be refused, leaving
    // the stored row as the untouched save left it.
    const std::vector<Case> cases = {
        {"slot",
         [&] { return slot([](Daypart& d) { d.position = "B2"; }); },
         "SELECT Program_Name || '/' || Start_Date || '/' || Position FROM s_Daypart WHERE Daypart_ID = 2",
         longName + "/20260230/B2",
         {{[&] { return slot([](Daypart& d) { d.programName = QString(51, QChar(u'新')); }); },
           {"Program_Name", "节目名称不能超过50个字符!"}},
          {[&] { return slot([](Daypart& d) { d.startDate = "20260231"; }); },
           {"Start_Date", "开始日期不是有效的日期!"}}}},
        {"extension",
         [&] { return extension("00000000", "8"); },
         "SELECT \"date\" || '/' || Length FROM s_Daypart_Append WHERE ID = 1",
         "00000000/8",
         {{[&] { return extension("00000001", "8"); }, {"Date", "扩版日期不是有效的日期!"}}}},
        {"maintenance",
         [&] { return maintenance({"1", "20260230", "20261230", longReason, "说明"}); },
         "SELECT Reason || '/' || Start_Date || '/' || End_Date || '/' || Remark FROM s_Daypart_Maintain WHERE ID = 1",
         longReason + "/20260230/20261230/说明",
         {{[&] { return maintenance({"1", "20260230", "20261230", QString(51, QChar(u'新')), "说明"}); },
           {"Reason", "维护原因不能超过50个字符!"}},
          {[&] { return maintenance({"1", "20260231", "20261230", longReason, "说明"}); },
           {"Start_Date", "开始日期不是有效的日期!"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.untouched(), Refusal());
        // The stored row holds the old value together with the change: position B2, length 8, or
        // the remark 说明.
        EXPECT_EQ(db().scalar(c.kept).toString(), c.keptValue);
        for (const auto& [save, refusal] : c.retyped) {
            SCOPED_TRACE(refusal.second.toStdString());
            EXPECT_EQ(save(), refusal);
            EXPECT_EQ(db().scalar(c.kept).toString(), c.keptValue);
        }
    }
}

// Blanks around a day are not counted by the checks, and not written: an
// extension and a maintenance period store their days as they were checked,
// added or rewritten, the same on both engines; the extension's capacity is
// that day's, and a period is ordered by the days it stores.
TEST_P(SlotStore, DaysAreStoredAsTheyWereChecked)
{
    addSlot(1, "TV1", "20261201", "20261231", "", 30);
    using Refusal = std::pair<QString, QString>;
    // Key 0 saves a new extension. Any other key saves over the stored one, with 1 as the second
    // argument.
    const auto extension = [&](qint64 id, const QString& date) {
        const ExtensionSaveResult r = ExtensionStore(db(), user()).save(id, id == 0 ? 0 : 1, {"1", date, "5"});
        EXPECT_FALSE(r.error.isSet()) << r.error.text.toStdString();
        return r.issue ? Refusal{"Date", r.issue->message} : Refusal{};
    };
    const auto maintenance = [&](qint64 id, const QString& from, const QString& to) {
        const MaintenanceSaveResult r = MaintenanceStore(db(), user()).save(id, id == 0 ? 0 : 1, {"1", from, to, "检修", ""});
        EXPECT_FALSE(r.error.isSet()) << r.error.text.toStdString();
        return r.issue ? Refusal{r.issue->field == MaintenanceField::StartDate ? "Start_Date" : "?", r.issue->message}
                       : Refusal{};
    };
    const QString extensions = "SELECT \"date\", Length FROM s_Daypart_Append ORDER BY ID";
    const QString periods = "SELECT Start_Date, End_Date FROM s_Daypart_Maintain ORDER BY ID";
    // The blanks are trimmed before the check and before the write. The new records get key 1,
    // which the later cases then edit.
    const struct {
        const char* what;
        std::function<Refusal()> save;
        Refusal refusal;
        QString state;
        QStringList rows;
    } cases[] = {
        {"a new extension", [&] { return extension(0, " 20261228"); }, {}, extensions, {"20261228|5"}},
        {"a stored extension", [&] { return extension(1, "20261229 "); }, {}, extensions, {"20261229|5"}},
        {"a new period", [&] { return maintenance(0, " 20261201", "20261210 "); }, {}, periods, {"20261201|20261210"}},
        {"a stored period", [&] { return maintenance(1, "20261202 ", " 20261211"); }, {}, periods,
         {"20261202|20261211"}},
        {"a period ending before it starts", [&] { return maintenance(1, " 20261215", "20261210"); },
         {"Start_Date", "开始日期不能大于结束日期!"}, periods, {"20261202|20261211"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.save(), c.refusal);
        EXPECT_EQ(rows(c.state), c.rows);
    }
    // The extension's five seconds went to the day it stores, and left the one it moved from.
    EXPECT_EQ(appendTotal(1, "20261229"), 5);
    EXPECT_EQ(appendTotal(1, "20261228"), 0);
}

// A row keyed 0, made by hand, holds a name beyond what its column takes
// today. A new slot or material (key 0 until it is saved) is never compared
// with it: the same name typed into one is refused naming its field, and
// nothing is written.
TEST_P(SlotStore, ANewRecordIsNeverHeldAgainstARowKeyedZero)
{
    const QString longName(60, QChar(u'名'));
    // A product for the material to refer to.
    ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (3, 1, '可乐')"));
    using Refusal = std::pair<QString, QString>;
    const auto slot = [&] {
        std::vector<DaypartEdit> rows = {newRow(longName, "20261201", "20261231", "", "30")};
        const DaypartSaveResult r = DaypartStore(db(), user()).save("TV1", rows, tvSettings());
        EXPECT_FALSE(r.error.isSet()) << r.error.text.toStdString();
        return r.issue ? Refusal{r.issue->column, r.issue->message} : Refusal{};
    };
    // Saves a new material with the long name. A failed result carries the field and the text of
    // the refusal.
    const auto material = [&] {
        Material m;
        m.name = longName;
        m.productId = 3;
        m.productName = "可乐";
        m.lengthName = "15秒";
        const auto saved = MaterialStore(db(), user()).save(m, {});
        return saved.ok() ? Refusal{} : Refusal{saved.error().field, saved.error().text};
    };
    // Each case is a table and its name column. It also gives the insert for a row with key 0
    // holding the long name, the save of a new record with that same name, and the refusal
    // expected from that save.
    const struct {
        const char* table;
        const char* column;
        const char* keyedZero;  // the hand-made row, its name bound
        std::function<Refusal()> saveNew;
        Refusal refusal;
    } cases[] = {
        {"s_Daypart", "Program_Name",
         "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Start_Time, End_Time, "
         "Program_Name, Position, Dayofweek, Length, Is_Active) "
         "VALUES (0, 'TV2', 7, '20261201', '20261231', '0800', '0830', ?, 'A1', '', 30, 1)",
         slot, {"Program_Name", "节目名称不能超过50个字符!"}},
        {"m_Material", "Material_Name",
         "INSERT INTO m_Material (Material_ID, Material_Name, Product_ID, Length_Name) VALUES (0, ?, 3, '15秒')",
         material, {"Material_Name", "材料名称不能超过50个字符!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        test::widenColumn(db(), c.table, c.column, 100);
        ASSERT_FALSE(HasFatalFailure());
        // Inserts the hand-made key-0 row holding the 60-character name.
        ASSERT_TRUE(db().exec(c.keyedZero, {longName}));
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table);
        EXPECT_EQ(c.saveNew(), c.refusal);
        // Only the hand-made row is in the table afterwards, so the refused new record wrote
        // nothing.
        EXPECT_EQ(db().scalar(count).toInt(), 1);
    }
}

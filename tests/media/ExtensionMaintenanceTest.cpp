// Extensions keep their date's total in step; maintenance periods.
#include "MediaFixture.h"
#include "media/data/ExtensionStore.h"
#include "media/data/MaintenanceStore.h"
#include "support/LockWait.h"
#include "support/StoredValues.h"

using namespace k7;
using namespace k7::media;

// Fixture: slots 1 to 3 are on TV1 for December 2026, and slot 4 is on TV2. Slot 2 has a day
// pattern and slot 3 gets the extra 0 that the checks below treat as inactive. Capacity rows of 30
// exist for slot 1 on the 14th and 15th and for slot 2 on the 14th.
class Extensions : public test::MediaDbTest {
protected:
    void SetUp() override
    {
        test::MediaDbTest::SetUp();
        addSlot(1, "TV1", "20261201", "20261231", "", 30);
        addSlot(2, "TV1", "20261201", "20261231", "一.三....", 30);
        addSlot(3, "TV1", "20261201", "20261231", "", 30, 0);
        addSlot(4, "TV2", "20261201", "20261231", "", 30);
        for (const QString d : {"20261214", "20261215"})
            addCapacity(1, d, 30);
        addCapacity(2, "20261214", 30);
    }
    // Saves a new extension when id is 0. Otherwise it edits record id, passing the slot that
    // record now holds as the slot it was read with. It fails the test with the refusal or the
    // database error and returns the record's id.
    qint64 add(const QString& code, const QString& date, const QString& length, qint64 id = 0)
    {
        // An edit is held to the slot the window read the record with.
        const qint64 readSlot =
            id == 0 ? 0 : db().scalar("SELECT Daypart_ID FROM s_Daypart_Append WHERE ID = ?", {id}).toLongLong();
        const ExtensionSaveResult r = ExtensionStore(db(), user()).save(id, readSlot, {code, date, length});
        EXPECT_TRUE(r.saved) << (r.issue ? r.issue->message : r.error.text).toStdString();
        return r.id;
    }
};
K7_DB_TEST_SUITE(Extensions);

TEST_P(Extensions, TotalsFollowAddEditMoveAndDelete)
{
    const qint64 a = add("1", "20261214", "30");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(appendTotal(1, "20261214"), 30);
    // A code with a leading blank still finds slot 1, so the total grows by 20, from 30 to 50.
    const qint64 b = add(" 1", "20261214", "20");
    EXPECT_EQ(appendTotal(1, "20261214"), 50);

    // An edit applies only the difference: 30 → 10 lowers the total by 20, giving 50 − 20 = 30.
    add("1", "20261214", "10", a);  // 30 -> 10
    EXPECT_EQ(appendTotal(1, "20261214"), 30);

    // Move b to slot 2 on the 16th, where slot 2 has no row yet.
    add("2", "20261216", "20", b);
    EXPECT_EQ(appendTotal(1, "20261214"), 10);
    EXPECT_EQ(capacity(2)["20261216"], "0/20");

    ExtensionStore store(db(), user());
    DbError e;
    // Removing a subtracts its 10, so the 14th drops to 0 but its row remains. The 15th was never
    // touched.
    ASSERT_TRUE(store.remove(a, 1, &e)) << e.text.toStdString();
    EXPECT_EQ(capacity(1)["20261214"], "30/0");  // the row stays at 0
    EXPECT_EQ(capacity(1)["20261215"], "30/0");

    // Already gone (another user): nothing is lowered twice, and the
    // deletion says so.
    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    ASSERT_TRUE(other.exec("DELETE FROM s_Daypart_Append WHERE ID = ?", {b}));
    // The record is already gone, so remove fails with the deleted-record text, and slot 2's total
    // keeps b's 20.
    EXPECT_FALSE(store.remove(b, 2, &e));
    EXPECT_EQ(e.text, kDeletedText);
    EXPECT_EQ(appendTotal(2, "20261216"), 20);

    // The failed delete of b writes no log row. The delete entry names the date and length but not
    // the slot.
    EXPECT_EQ(logRows("TimeAdd"),
              QStringList({"1 删除 扩版日期[2026-12-14] 扩版长度[10]", "1 新增 时段[1] 扩版日期[2026-12-14] 扩版长度[30]",
                           "1 编辑 时段[1] 扩版日期[2026-12-14] 扩版长度[10]",
                           "2 新增 时段[1] 扩版日期[2026-12-14] 扩版长度[20]",
                           "2 编辑 时段[2] 扩版日期[2026-12-16] 扩版长度[20]"}));
}

TEST_P(Extensions, ChecksRefuseBadCodesMissingDatesAndLengths)
{
    struct Case {
        ExtensionInput in;
        ExtensionField field;
        QString message;
    } cases[] = {
        {{" ", "20261214", "5"}, ExtensionField::Code, "时段代号不能不空!"},
        {{"1", "", "5"}, ExtensionField::Date, "扩版日期不能为空!"},
        // A day of blanks is none, as empty is: never stored as an empty day.
        {{"1", " ", "5"}, ExtensionField::Date, "扩版日期不能为空!"},
        {{"1", "        ", "5"}, ExtensionField::Date, "扩版日期不能为空!"},
        {{"1", "20261214", ""}, ExtensionField::Length, "扩版长度不能为0!"},
        {{"1", "20261214", "0"}, ExtensionField::Length, "扩版长度不能为0!"},
        {{"3", "20261214", "5"}, ExtensionField::Code, "时段代号输入不正确!"},  // inactive
        {{"99", "20261214", "5"}, ExtensionField::Code, "时段代号输入不正确!"},
    };
    for (const Case& c : cases) {
        const ExtensionSaveResult r = ExtensionStore(db(), user()).save(0, 0, c.in);
        ASSERT_TRUE(r.issue.has_value()) << c.message.toStdString();
        EXPECT_EQ(r.issue->field, c.field);
        EXPECT_EQ(r.issue->message, c.message);
        EXPECT_FALSE(r.saved);
    }
    // No refused case reaches the table.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Append").toInt(), 0);
}

// A length and a code as typed are read whole (a Chinese input method's
// digits as plain ones) or refused naming the field; nothing is written.
TEST_P(Extensions, TypedLengthsAreReadWholeOrRefusedNamingTheField)
{
    struct Case {
        const char16_t* code;
        const char16_t* length;
        int stored;  // -1: refused
        const char* refusal;
    } cases[] = {
        {u"1", u"１５", 15, nullptr},
        {u"１", u"15", 15, nullptr},
        {u"1", u" 1,200 ", 1200, nullptr},
        {u"1", u"15.0", 15, nullptr},
        {u"1", u"0.0", -1, "扩版长度不能为0!"},
        {u"1", u"15.9", -1, "扩版长度必须是整数!"},
        {u"1", u"1e3", -1, "扩版长度必须是数字!"},
        {u"1", u"15 秒", -1, "扩版长度必须是数字!"},
        {u"1", u"٣", -1, "扩版长度中有不能识别的数字,请用0-9输入!"},
        {u"1", u"-5", -1, "扩版长度不能小于0!"},
        {u"1", u"3000000000", -1, "扩版长度不能大于2,147,483,647!"},
        {u"1x", u"5", -1, "时段代号输入不正确!"},
    };
    // Adds up the lengths that were stored, reaching 15+15+1200+15 = 1245. Each refusal must leave
    // the date's total unchanged.
    int total = 0;
    for (const Case& c : cases) {
        const QString length = QString::fromUtf16(c.length);
        SCOPED_TRACE(length.toStdString());
        const ExtensionSaveResult r = ExtensionStore(db(), user()).save(0, 0, {QString::fromUtf16(c.code), "20261214", length});
        if (c.stored >= 0) {
            ASSERT_TRUE(r.saved) << (r.issue ? r.issue->message : r.error.text).toStdString();
            total += c.stored;
            EXPECT_EQ(db().scalar("SELECT Length FROM s_Daypart_Append WHERE ID = ?", {r.id}).toInt(), c.stored);
        } else {
            ASSERT_TRUE(r.issue.has_value());
            EXPECT_EQ(r.issue->message, QString::fromUtf8(c.refusal));
            EXPECT_FALSE(r.saved);
        }
        EXPECT_EQ(appendTotal(1, "20261214"), total);
    }
}

// A date's total is an INTEGER as well: an extension that would take it
// beyond is refused naming it, and neither the record nor the total is
// written; one that takes it to the very limit is kept.
TEST_P(Extensions, ATotalBeyondItsColumnIsRefusedAndNothingWritten)
{
    // The total starts 47 short of the int maximum: 2147483647 − 2147483600 = 47.
    ASSERT_TRUE(db().exec("UPDATE s_Daypart_Length SET Length_Append = 2147483600 WHERE Daypart_ID = 1 "
                          "AND \"date\" = '20261214'"));
    ExtensionStore store(db(), user());
    // 2147483600 + 48 = 2147483648 is one past the maximum, so the save is refused with an issue,
    // not a database error.
    ExtensionSaveResult r = store.save(0, 0, {"1", "20261214", "48"});
    ASSERT_TRUE(r.issue.has_value());
    EXPECT_EQ(r.issue->field, ExtensionField::Length);
    EXPECT_EQ(r.issue->message, "扩版长度合计不能大于2,147,483,647!");
    EXPECT_FALSE(r.error.isSet());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Append").toInt(), 0);
    EXPECT_EQ(appendTotal(1, "20261214"), 2147483600);

    // 2147483600 + 47 reaches the maximum exactly, and is kept.
    r = store.save(0, 0, {"1", "20261214", "47"});
    ASSERT_TRUE(r.saved) << (r.issue ? r.issue->message : r.error.text).toStdString();
    EXPECT_EQ(appendTotal(1, "20261214"), 2147483647);
    // An edit that raises it refuses as well, and gives nothing back.
    r = store.save(r.id, 1, {"1", "20261214", "48"});
    ASSERT_TRUE(r.issue.has_value());
    EXPECT_EQ(r.issue->message, "扩版长度合计不能大于2,147,483,647!");
    EXPECT_EQ(appendTotal(1, "20261214"), 2147483647);
    EXPECT_EQ(db().scalar("SELECT Length FROM s_Daypart_Append").toInt(), 47);
}

TEST_P(Extensions, DatesOffTheSlotsDaysAreTakenWithCapacityZero)
{
    struct Case {
        const char* code;
        const char* date;
        const char* why;
    } cases[] = {
        {"1", "20261130", "the day before the period"},
        {"1", "20270101", "after the period"},
        {"2", "20261215", "a Tuesday; slot 2 runs Mondays and Wednesdays"},
        {"2", "20261214", "a running day with a capacity row"},
    };
    for (const Case& c : cases) {
        const ExtensionSaveResult r = ExtensionStore(db(), user()).save(0, 0, {c.code, c.date, "5"});
        EXPECT_TRUE(r.saved) << c.why << ": " << (r.issue ? r.issue->message : r.error.text).toStdString();
        // Only slot 2 on the 14th has a capacity row (30). Every other date gets a new row with
        // capacity 0 that holds the 5.
        EXPECT_EQ(capacity(QString(c.code).toLongLong())[c.date],
                  QString(c.date) == "20261214" ? "30/5" : "0/5")
            << c.why;
    }
    // An edit may move a record onto such a day as well.
    const qint64 id = add("1", "20261214", "7");
    // Moving the record takes its 7 back off slot 1's 14th and opens a capacity-0 row for slot 2
    // on the 20th.
    add("2", "20261220", "7", id);  // a Sunday
    EXPECT_EQ(capacity(2)["20261220"], "0/7");
    EXPECT_EQ(appendTotal(1, "20261214"), 0);
}

TEST_P(Extensions, EditingARecordDeletedMeanwhileIsRefused)
{
    const qint64 a = add("1", "20261214", "30");
    Extension loaded;
    ExtensionStore store(db(), user());
    ASSERT_TRUE(store.load(a, loaded));
    EXPECT_EQ(loaded.programName, "节目1");
    EXPECT_EQ(loaded.length, Held<int>(30));

    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    // A second connection deletes the record after this store has loaded it.
    ASSERT_TRUE(other.exec("DELETE FROM s_Daypart_Append WHERE ID = ?", {a}));
    // The edit is refused as deleted, and nothing is added to the 15th it would have moved to.
    const ExtensionSaveResult r = store.save(a, 1, {"1", "20261215", "10"});
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error.text, kDeletedText);
    EXPECT_EQ(appendTotal(1, "20261215"), 0);
    DbError e;
    EXPECT_FALSE(store.load(a, loaded, &e));
    EXPECT_EQ(e.text, kDeletedText);
}

// A stored extension the checks cannot read (its table is gone) fails the
// save as the database's error, not as an entry to mend, and nothing is
// written.
TEST_P(Extensions, AStoredRecordThatCannotBeReadFailsTheSaveAsTheDatabasesError)
{
    const qint64 id = add("1", "20261214", "10");
    const QString stored = "SELECT Daypart_ID, Length FROM s_Daypart_Append";
    const QStringList before = rows(stored);
    ExtensionSaveResult r;
    {
        // The table is hidden only within this block, so the rows can be compared again after it
        // returns.
        const test::HiddenTable hidden(db(), "s_Daypart_Append");
        r = ExtensionStore(db(), user()).save(id, 1, {"1", "20261301", "20"});
    }
    EXPECT_FALSE(r.saved);
    // r.issue is dereferenced only when this expectation fails, that is, when it does hold a
    // value.
    EXPECT_FALSE(r.issue.has_value()) << r.issue->message.toStdString();
    EXPECT_TRUE(r.error.isSet());
    EXPECT_EQ(rows(stored), before);
}

TEST_P(Extensions, ListShowsActiveSlotsOfTheMediumUnderTheCondition)
{
    add("1", "20261214", "30");
    add("1", "20261215", "5");
    add("2", "20261214", "7");
    add("4", "20261214", "9");  // same name, other medium
    // Record 9 sits on inactive slot 3.
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Append (ID, Daypart_ID, \"date\", Length) VALUES (9, 3, '20261214', 1)"));
    ExtensionStore store(db(), user());
    auto ids = [&](const SqlFragment& condition) {
        const SqlFragment q = store.listQuery("TV1", condition);
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, "ID") + "@" + rs.text(i, "Append_Date");
        return out;
    };
    // With no condition, the list leaves out both the TV2 record and record 9 on the inactive
    // slot.
    EXPECT_EQ(ids({}), QStringList({"1@20261214", "2@20261215", "3@20261214"}));
    // The extra condition is appended after kActiveSlotsCondition and its date is passed as a
    // bound parameter.
    EXPECT_EQ(ids(SqlFragment(kActiveSlotsCondition + "And DA.Date >= ? ", {"20261215"})), QStringList({"2@20261215"}));

    // Cells as the list shows them, for time slots and for pages.
    ASSERT_TRUE(db().exec("UPDATE s_Daypart SET Project = '头版', Project_Detail = '要闻' WHERE Daypart_ID = 1"));
    const SqlFragment q = store.listQuery("TV1", {});
    Recordset rs;
    ASSERT_TRUE(db().select(q.text, q.params, rs));
    // true lays out the cells for time slots and false for pages. The page layout blanks time and
    // position and shows Project and its detail.
    auto slot = resourceListCells(rs.row(0), true);
    EXPECT_EQ(slot["Start_Time"], "08:00-08:30");
    EXPECT_EQ(slot["Position"], "A1");
    EXPECT_EQ(slot["Project"], "");
    EXPECT_EQ(slot["Start_Date"], "2026/12/01-2026/12/31");
    EXPECT_EQ(slot["Date"], "2026-12-14");
    EXPECT_EQ(slot["Length"], "30");
    auto page = resourceListCells(rs.row(0), false);
    EXPECT_EQ(page["Start_Time"], "");
    EXPECT_EQ(page["Position"], "");
    EXPECT_EQ(page["Project"], "头版");
    EXPECT_EQ(page["Project_Detail"], "要闻");
    ASSERT_TRUE(db().exec("UPDATE s_Daypart SET Start_Time = '', End_Time = '' WHERE Daypart_ID = 1"));
    ASSERT_TRUE(db().select(q.text, q.params, rs));
    // With both times empty, the time cell shows only the separator.
    EXPECT_EQ(resourceListCells(rs.row(0), true)["Start_Time"], "-");
}

// Fixture: slot 1 is active and slot 2 inactive. Slot 1's 14th has a capacity row of 30, to which
// 4 is added.
class Maintenances : public test::MediaDbTest {
protected:
    void SetUp() override
    {
        test::MediaDbTest::SetUp();
        addSlot(1, "TV1", "20261201", "20261231", "", 30);
        addSlot(2, "TV1", "20261201", "20261231", "", 30, 0);
        addCapacity(1, "20261214", 30, 4);
    }
};
K7_DB_TEST_SUITE(Maintenances);

TEST_P(Maintenances, ChecksSaveEditAndDelete)
{
    MaintenanceStore store(db(), user());
    struct Case {
        MaintenanceInput in;
        MaintenanceField field;
        QString message;
    } cases[] = {
        {{"", "20261214", "20261220", "", ""}, MaintenanceField::Code, "代号不能不空!"},
        {{"1", "", "20261220", "", ""}, MaintenanceField::StartDate, "开始日期不能为空!"},
        {{"1", "20261214", "", "", ""}, MaintenanceField::EndDate, "结束日期不能为空!"},
        {{"1", " ", "20261220", "", ""}, MaintenanceField::StartDate, "开始日期不能为空!"},
        {{"1", "20261214", "   ", "", ""}, MaintenanceField::EndDate, "结束日期不能为空!"},
        {{"1", "20261221", "20261220", "", ""}, MaintenanceField::StartDate, "开始日期不能大于结束日期!"},
        {{"2", "20261214", "20261220", "", ""}, MaintenanceField::Code, "时段代号输入不正确!"},
        // Texts beyond their columns, in characters as PostgreSQL counts them.
        {{"1", "20261214", "20261220", QString(51, QChar(u'修')), ""}, MaintenanceField::Reason,
         "维护原因不能超过50个字符!"},
        {{"1", "20261214", "20261220", QString(51, QLatin1Char('r')), ""}, MaintenanceField::Reason,
         "维护原因不能超过50个字符!"},
        {{"1", "20261214", "20261220", "", QString(101, QChar(u'修'))}, MaintenanceField::Remark,
         "备注不能超过100个字符!"},
        {{"1", "20261214", "20261220", "", " " + QString(101, QLatin1Char('r'))}, MaintenanceField::Remark,
         "备注不能超过100个字符!"},
    };
    for (const Case& c : cases) {
        const MaintenanceSaveResult r = store.save(0, 0, c.in);
        ASSERT_TRUE(r.issue.has_value()) << c.message.toStdString();
        EXPECT_EQ(r.issue->field, c.field);
        EXPECT_EQ(r.issue->message, c.message);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Maintain").toInt(), 0);

    // A remark as long as its column is stored whole, trimmed; never cut.
    const QString fullRemark = "  It's " + QString(95, QChar(u'修')) + " ";
    MaintenanceSaveResult r = store.save(0, 0, {"1", "20261214", "20261214", "设备检修", fullRemark});
    ASSERT_TRUE(r.saved) << r.error.text.toStdString();
    EXPECT_EQ(r.id, 1);
    Maintenance m;
    ASSERT_TRUE(store.load(1, m));
    EXPECT_EQ(m.remark, fullRemark.trimmed());
    EXPECT_EQ(m.startDate, "20261214");
    EXPECT_EQ(m.endDate, "20261214");

    r = store.save(1, 1, {"1", "20261214", "20261220", "停播", "x"});
    ASSERT_TRUE(r.saved);
    ASSERT_TRUE(store.load(1, m));
    EXPECT_EQ(m.reason, "停播");
    // Maintenance periods leave the capacity row as it was ("30/4").
    EXPECT_EQ(capacity(1), (std::map<QString, QString>{{"20261214", "30/4"}}));  // capacity untouched

    DbError e;
    ASSERT_TRUE(store.remove(1, 1, "代号[1] 版面/节目[节目1]", &e));
    // Saving the removed period again fails with the deleted-record text.
    r = store.save(1, 1, {"1", "20261214", "20261220", "停播", "x"});
    EXPECT_EQ(r.error.text, kDeletedText);
    EXPECT_EQ(logRows("TimeMaintenance"),
              QStringList({"1 删除 代号[1] 版面/节目[节目1]", "1 新增 时段[1] 维护周期[2026-12-14-2026-12-14] 维护原因[设备检修]",
                           "1 编辑 时段[1] 维护周期[2026-12-14-2026-12-20] 维护原因[停播]"}));
}

// A stored period the checks cannot read (its table is gone) fails the save
// as the database's error, not as an entry to mend, and nothing is written.
TEST_P(Maintenances, AStoredPeriodThatCannotBeReadFailsTheSaveAsTheDatabasesError)
{
    MaintenanceStore store(db(), user());
    const MaintenanceSaveResult first = store.save(0, 0, {"1", "20261214", "20261220", "停播", ""});
    ASSERT_TRUE(first.saved) << first.error.text.toStdString();
    MaintenanceSaveResult r;
    {
        const test::HiddenTable hidden(db(), "s_Daypart_Maintain");
        // The reason would be refused for its 51 characters, yet the result carries no issue: the
        // failed read of the stored period ends the save as a database error.
        r = store.save(first.id, 1, {"1", "20261214", "20261221", QString(51, QChar(u'修')), ""});
    }
    EXPECT_FALSE(r.saved);
    EXPECT_FALSE(r.issue.has_value()) << r.issue->message.toStdString();
    EXPECT_TRUE(r.error.isSet());
    EXPECT_EQ(rows("SELECT End_Date, Reason FROM s_Daypart_Maintain"), QStringList{"20261220|停播"});
}

TEST_P(Maintenances, ListKeepsActiveSlotsAndTheReasonFilter)
{
    MaintenanceStore store(db(), user());
    ASSERT_TRUE(store.save(0, 0, {"1", "20261214", "20261220", "It's 检修", ""}).saved);
    ASSERT_TRUE(store.save(0, 0, {"1", "20261221", "20261222", "停播", ""}).saved);
    // Record 9 is on inactive slot 2 and must not be listed.
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Reason) VALUES (9, 2, 'It''s 检修')"));
    auto ids = [&](const SqlFragment& condition) {
        const SqlFragment q = store.listQuery("TV1", condition);
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, "ID") + ":" + rs.text(i, "MStart_Date");
        return out;
    };
    EXPECT_EQ(ids({}), QStringList({"1:20261214", "2:20261221"}));
    {
        const SqlFragment q = store.listQuery("TV1", {});
        Recordset rs;
        ASSERT_TRUE(db().select(q.text, q.params, rs));
        auto cells = resourceListCells(rs.row(0), true);
        EXPECT_EQ(cells["MDate"], "2026/12/14-2026/12/20");
        EXPECT_EQ(cells["Reason"], "It's 检修");
        // Maintenance rows have a period cell (MDate) but no single Date cell.
        EXPECT_FALSE(cells.contains("Date"));
    }
    // The quote in the bound LIKE value needs no escaping. It matches record 1 but not record 9,
    // whose slot is inactive.
    EXPECT_EQ(ids(SqlFragment(kActiveSlotsCondition + "And DM.Reason LIKE ? ", {"%It's%"})),
              QStringList({"1:20261214"}));
    QStringList reasons;
    ASSERT_TRUE(store.reasons(reasons));
    // The list includes a reason that no period in this test was saved with.
    EXPECT_TRUE(reasons.contains("设备检修"));
}

TEST_P(Extensions, TotalsAddUpWhileAnotherUserChangesTheSameDate)
{
    // Row locks of a shared server; a SQLite file has one writer at a time.
    if (GetParam() != "postgres")
        GTEST_SKIP();
    add("1", "20261214", "10");
    // Another user's transaction raises the same total and holds its row;
    // this save waits for it and adds on top instead of writing back a total
    // read before.
    Database holder;
    ASSERT_TRUE(holder.open(testDb().settings()));
    Transaction held(holder);
    // The holder's open transaction raises the total from 10 to 30 and keeps the row locked until
    // commit.
    ASSERT_TRUE(holder.exec("UPDATE s_Daypart_Length SET Length_Append = Length_Append + 20 "
                            "WHERE Daypart_ID = 1 AND \"date\" = '20261214'"));
    ExtensionSaveResult saved;
    // Runs the save on its own connection, so it can block on the holder's row while this thread
    // watches and commits.
    test::SecondConnection saver(testDb().settings(), [&, who = user()](Database& second) {
        saved = ExtensionStore(second, who).save(0, 0, {"1", "20261214", "30"});
    });
    // "transactionid" is the kind of lock the save is waiting on: the holder's transaction.
    EXPECT_EQ(saver.waitUntilWaitingOnLock(), "transactionid");  // the row the holder changed
    ASSERT_TRUE(held.commit());
    saver.join();
    EXPECT_EQ(saver.openError(), "");
    ASSERT_TRUE(saved.saved) << (saved.issue ? saved.issue->message : saved.error.text).toStdString();
    const qint64 b = saved.id;
    // The save adds its 30 to the committed 30 instead of to the 10 it could have read earlier: 10
    // + 20 + 30 = 60.
    EXPECT_EQ(appendTotal(1, "20261214"), 60);

    // The test of the total's limit sees what another user committed while
    // this save waited: raised meanwhile, the total refuses this extension.
    Transaction raising(holder);
    // A committed total of 2147483640 leaves room for only 7, so the waiting save of 30 is
    // refused.
    ASSERT_TRUE(holder.exec("UPDATE s_Daypart_Length SET Length_Append = 2147483640 "
                            "WHERE Daypart_ID = 1 AND \"date\" = '20261214'"));
    ExtensionSaveResult refused;
    test::SecondConnection late(testDb().settings(), [&, who = user()](Database& second) {
        refused = ExtensionStore(second, who).save(0, 0, {"1", "20261214", "30"});
    });
    EXPECT_EQ(late.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(raising.commit());
    late.join();
    ASSERT_TRUE(refused.issue.has_value());
    EXPECT_EQ(refused.issue->message, "扩版长度合计不能大于2,147,483,647!");
    EXPECT_EQ(appendTotal(1, "20261214"), 2147483640);
    // Resets the total to 60 after the refused save, so the delete below starts from a known
    // value.
    ASSERT_TRUE(holder.exec("UPDATE s_Daypart_Length SET Length_Append = 60 WHERE Daypart_ID = 1 "
                            "AND \"date\" = '20261214'"));

    // A delete takes off the amount stored when it runs.
    ASSERT_TRUE(db().exec("UPDATE s_Daypart_Append SET Length = 25 WHERE ID = ?", {b}));
    DbError e;
    ASSERT_TRUE(ExtensionStore(db(), user()).remove(b, 1, &e)) << e.text.toStdString();
    EXPECT_EQ(appendTotal(1, "20261214"), 35);
}

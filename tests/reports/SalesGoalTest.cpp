/*
 * Exercises the sales goal dialog and SalesGoalStore on each database the suite is run against.
 * The fixture seeds one user, one department and one company as holders, and `insertGoal` writes
 * goal rows straight into an_SalesGoal. Dialog tests fill the year, holder and month boxes, press
 * OK, and then compare the messages captured in `seams.messages` with the rows read back by SQL.
 * Store tests load a SalesGoal, change it in code and call `save`, where the last argument is true
 * for a new record and false for an update.
 */
#include "platform/database/KeyAllocator.h"
#include "reports/SalesGoalDialog.h"
#include "support/LockWait.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace k7;
using namespace k7::reports;

class SalesGoals : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Fixes the session's user and today's date so the test does not depend on the real login
        // or the clock.
        session().strUserID = "me";
        session().strToday = "20261215";
        // These keys (u1, D1, C1) are the holders the tests pick, and the dialog shows these names
        // when it loads a goal.
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('u1', '张三')"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Dept (Dept_ID, Dept_Name) VALUES ('D1', '销售部')"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '总公司')"));
    }
    // Returns only what was shown since the last `seams.messages.clear()`, so each case clears
    // first and then compares its own messages.
    QStringList shown() const { return seams.messages.texts(); }
    // A new store is built on each call from the current session, so a changed session is picked
    // up.
    SalesGoalStore store() { return SalesGoalStore(db(), UserContext::fromSession(session())); }
    // Kind values follow the tests' use: 0 with GoalKind::User, 1 with Dept and 2 with Company
    // (see the stored "1|D1|..." row).
    qint64 insertGoal(int kind, const QString& key, const QString& year, const QString& m3 = "0")
    {
        // COALESCE gives ID 1 on an empty table, and MAX+1 gives the next ID otherwise, e.g. 2
        // after one goal.
        const qint64 id = db().scalar("SELECT COALESCE(MAX(ID), 0) + 1 FROM an_SalesGoal").toLongLong();
        // Goal_Client is always 5 and M_3 defaults to "0"; every other month column is left unset,
        // so it loads as an empty box.
        EXPECT_TRUE(db().exec("INSERT INTO an_SalesGoal (ID, Kind, Key_ID, Goal_Year, M_3, Goal_Client) "
                              "VALUES (?, ?, ?, ?, ?, 5)",
                              {id, kind, key, year, m3}));
        return id;
    }
};
K7_DB_TEST_SUITE(SalesGoals);

// Each case fails exactly one check, so the expected single message shows the order of the checks:
// blank year, then year format, then a missing holder.
TEST_P(SalesGoals, ChecksInOrderAndFocusesTheField)
{
    struct Case { GoalKind kind; const char* year; const char* holder; const char* message; const char* focus; };
    const Case cases[] = {
        {GoalKind::User, "  ", "u1", "目标年份不能不空!", "txtField_0"},
        {GoalKind::User, "26", "u1", "年份格式输入错误!", "txtField_0"},
        {GoalKind::Dept, "2026", "", "部门名称不能为空!", "txtField_1"},
        {GoalKind::Company, "2026", "", "公司名称不能为空!", "txtField_1"},
    };
    for (const Case& c : cases) {
        seams.messages.clear();
        SalesGoalDialog d(c.kind, RecordRequest::newRecord());
        d.show();
        // Focus is only meaningful once the window is active; without this wait focusWidget()
        // could be null or another window's widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.yearBox()->setText(QString::fromUtf8(c.year));
        // An empty holder leaves the holder unpicked, which is what the department and company
        // cases test.
        if (*c.holder)
            d.setHolder(QString::fromUtf8(c.holder), "某");
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        // The failing field must receive focus; txtField_0 holds the year and txtField_1 the
        // holder name.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus) << c.message;
        EXPECT_TRUE(d.isVisible());
    }
    // None of the refused cases may write a row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM an_SalesGoal").toInt(), 0);
}

// An amount typed as a user types it is stored whole or refused naming its
// month, nothing stored; a long one is never cut to an amount that reads.
TEST_P(SalesGoals, TypedAmountsAreStoredWholeOrRefused)
{
    const struct {
        const char16_t* typed;
        // A null pointer marks an amount the dialog must refuse.
        const char* stored;  // null: refused
    } cases[] = {
        {u"12,345.60", "12345.60"},
        {u"１２３.４５", "123.45"},
        {u"9999999999999.99", "9999999999999.99"},
        {u"000000000000000000012.5", "12.50"},
        {u"10000000000000", nullptr},
        {u"0.0000000000000000001", nullptr},
        {u"12345678901234567890", nullptr},
    };
    // Each case gets its own year (2031, 2032, ...), so no case collides with another's holder and
    // year, and the query can select just that case's row.
    int year = 2030;
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        seams.messages.clear();
        SalesGoalDialog d(GoalKind::User, RecordRequest::newRecord());
        d.yearBox()->setText(QString::number(++year));
        d.setHolder("u1", "张三");
        // typeText enters the text keystroke by keystroke, so the box's input handling is
        // exercised, including full-width digits and commas.
        test::typeText(d.monthBox(3), typed);
        EXPECT_EQ(d.monthBox(3)->text(), typed);
        d.okButton()->click();
        // Multiplying by 100 and casting gives whole cents, which both databases print the same
        // way, e.g. 12345.60 gives 1234560.
        const QStringList stored = rows("SELECT CAST(M_3 * 100 AS BIGINT) FROM an_SalesGoal WHERE Goal_Year = ?",
                                        {QString::number(year)});
        if (c.stored) {
            EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
            // Removing the point from the expected text gives the same cents, e.g. "12.50" gives
            // "1250".
            EXPECT_EQ(stored, QStringList{QString::fromLatin1(c.stored).remove('.')});
        } else {
            ASSERT_EQ(shown().size(), 1);
            // The refusal names the month of monthBox(3), so the message must begin with the third
            // month's name.
            EXPECT_TRUE(shown()[0].startsWith("三月")) << shown()[0].toStdString();
            EXPECT_TRUE(stored.isEmpty());
        }
    }
}

// A year typed with a digit too many is refused, not cut to another year.
TEST_P(SalesGoals, ATypedYearIsReadWhole)
{
    // A five-digit year and a three-digit year both fail the format check; neither may be read as
    // some other four-digit year.
    for (const char* typed : {"20261", "202"}) {
        SCOPED_TRACE(typed);
        seams.messages.clear();
        SalesGoalDialog d(GoalKind::User, RecordRequest::newRecord());
        test::typeText(d.yearBox(), QString::fromLatin1(typed));
        EXPECT_EQ(d.yearBox()->text(), QString::fromLatin1(typed));
        d.setHolder("u1", "张三");
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"年份格式输入错误!"});
        EXPECT_TRUE(rows("SELECT Goal_Year FROM an_SalesGoal").isEmpty());
    }
}

TEST_P(SalesGoals, NewDepartmentTargetStoresZerosAndLogs)
{
    SalesGoalDialog d(GoalKind::Dept, RecordRequest::newRecord());
    EXPECT_EQ(d.windowTitle(), "部门销售目标设置");
    // The company amount box is hidden for a department goal.
    EXPECT_TRUE(d.companyBox(0)->isHidden());
    d.yearBox()->setText("2027");
    d.setHolder("D1", "销售部");
    // Only month 2 is filled; the stored row must show 0 for M_1, Goal_Client and Goal_Profit
    // rather than NULL, and 1,234.5 as 123450 cents.
    d.monthBox(2)->setText("1,234.5");
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    EXPECT_EQ(rows("SELECT Kind, Key_ID, Goal_Year, CAST(M_1 * 100 AS INTEGER), CAST(M_2 * 100 AS INTEGER), "
                   "CAST(Goal_Client * 100 AS INTEGER), CAST(Goal_Profit * 100 AS INTEGER) FROM an_SalesGoal"),
              QStringList{"1|D1|2027|0|123450|0|0"});
    const QString id = db().scalar("SELECT ID FROM an_SalesGoal").toString();
    // For a new record the saved key reported back is the new row's ID.
    EXPECT_EQ(d.recordResult().savedKey, id);
    // A new record logs under GoalDept with the new ID as key; the description holds the year and
    // the department name.
    EXPECT_EQ(rows("SELECT Program_ID, \"key\", Action_Name, Description FROM Log"),
              QStringList{"GoalDept|" + id + "|新增|部门销售目标设置信息 目标年份[2027] 部门名称[销售部]"});
}

TEST_P(SalesGoals, LoadShowsAmountsAndReformattingMarksTheDialogChanged)
{
    // Kind 2 with key C1 makes a company goal whose M_3 is 12345.6 and whose Goal_Client is 5.
    const qint64 id = insertGoal(2, "C1", "2026", "12345.6");
    SalesGoalDialog d(GoalKind::Company, RecordRequest::edit(QString::number(id)));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.holderBox()->text(), "总公司");
    // An existing goal's year cannot be edited.
    EXPECT_TRUE(d.yearBox()->isReadOnly());
    // M_1 was never set, so it shows as empty rather than 0.00.
    EXPECT_EQ(d.monthBox(1)->text(), "");
    EXPECT_EQ(d.monthBox(3)->text(), "12,345.60");
    EXPECT_EQ(d.companyBox(0)->text(), "5.00");
    // Loading alone must not count as a change.
    EXPECT_FALSE(d.isChanged());
    d.monthBox(3)->setFocus();
    // With focus the separators are removed for editing; leaving the box puts them back.
    EXPECT_EQ(d.monthBox(3)->text(), "12345.60");
    d.remarkBox()->setFocus();
    EXPECT_EQ(d.monthBox(3)->text(), "12,345.60");
    // Entering and leaving an amount box marks the dialog changed even though the value is the
    // same.
    EXPECT_TRUE(d.isChanged());
    // Letters do not reach an amount box.
    d.monthBox(4)->setFocus();
    QTest::keyClicks(d.monthBox(4), "7a.5");
    EXPECT_EQ(d.monthBox(4)->text(), "7.5");
    // The only log row is the browse entry from loading; nothing was saved.
    EXPECT_EQ(rows("SELECT Action_Name FROM Log"), QStringList{"浏览"});
}

TEST_P(SalesGoals, UpdateRewritesTheHolderAndKeepsKindAndHiddenAmounts)
{
    const qint64 id = insertGoal(0, "u1", "2026");
    ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('u2', '李四')"));
    SalesGoalDialog d(GoalKind::User, RecordRequest::edit(QString::number(id)));
    d.setHolder("u2", "李四");
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    // The user dialog shows no company amount, yet Goal_Client keeps 5 and Kind stays 0 after the
    // update.
    EXPECT_EQ(rows("SELECT Kind, Key_ID, Goal_Year, CAST(Goal_Client AS INTEGER) FROM an_SalesGoal"), QStringList{"0|u2|2026|5"});
}

// A remark an older version stored beyond today's column, and a month's
// target beyond what an amount may be, shown and not touched, do not stop
// the dialog's save of another change; changed, they are refused.
TEST_P(SalesGoals, ValuesStoredEarlierStandUntilTheUserChangesThem)
{
    // Postgres enforces the column length, so the column is widened to hold the 150-character
    // remark; the other database takes it as it is.
    if (GetParam() == "postgres") {
        ASSERT_TRUE(db().exec("ALTER TABLE an_SalesGoal ALTER COLUMN Remark TYPE VARCHAR(1000)"));
    }
    // 20000000000000 is above the largest amount the dialog accepts.
    const qint64 id = insertGoal(0, "u1", "2026", "20000000000000");
    const QString remark(150, QChar(u'注'));
    ASSERT_TRUE(db().exec("UPDATE an_SalesGoal SET Remark = ?", {remark}));
    ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('u2', '李四')"));
    SalesGoalDialog d(GoalKind::User, RecordRequest::edit(QString::number(id)));
    d.setHolder("u2", "李四");
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    const QString stored = "SELECT Key_ID, Remark, CAST(M_3 AS BIGINT) FROM an_SalesGoal";
    EXPECT_EQ(rows(stored), QStringList{"u2|" + remark + "|20000000000000"});
    // Each change makes one stored value invalid: the remark grows to 151 characters, or month 3
    // (index 2 of `months`) goes beyond the maximum; both saves are updates.
    for (const auto& [why, change] : std::vector<std::pair<QString, std::function<void(SalesGoal&)>>>{
             {"备注不能超过100个字符!", [](SalesGoal& g) { g.remark += QChar(u'改'); }},
             {"3月目标不能大于9,999,999,999,999.99!", [](SalesGoal& g) { g.months[2] = Money::fromInt(30000000000000LL); }},
         }) {
        auto g = store().load(id);
        ASSERT_TRUE(g.ok());
        SalesGoal changed = *g;
        change(changed);
        const auto saved = store().save(changed, GoalKind::User, false);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().text, why);
        // A refused save leaves the row exactly as the first save wrote it.
        EXPECT_EQ(rows(stored), QStringList{"u2|" + remark + "|20000000000000"});
    }
}

TEST_P(SalesGoals, SecondTargetOfAHolderAndYearIsRefused)
{
    insertGoal(0, "u1", "2026");
    SalesGoalDialog d(GoalKind::User, RecordRequest::newRecord());
    d.yearBox()->setText("2026");
    d.setHolder("u1", "张三");
    d.okButton()->click();
    // Same kind, same holder and same year as an existing goal: refused, and the count stays 1.
    EXPECT_EQ(shown(), QStringList{"该用户2026年的销售目标已经存在!"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM an_SalesGoal").toInt(), 1);
    // Another year, or the same key as a department's, is a target of its own.
    SalesGoal g;
    g.keyId = "u1";
    g.year = "2027";
    // The save reports success when the year differs or when the kind differs, so uniqueness
    // covers kind, key and year together.
    EXPECT_TRUE(store().save(g, GoalKind::User, true).ok());
    g.year = "2026";
    EXPECT_TRUE(store().save(g, GoalKind::Dept, true).ok());
}

TEST_P(SalesGoals, ContinuousEntryKeepsTheListKeyAndATargetDeletedMeanwhileIsNotWritten)
{
    SalesGoalDialog d(GoalKind::User, RecordRequest::newRecord());
    // With continuous entry the dialog stays open after each save and empties the year and holder
    // for the next record.
    d.continuousBox()->setChecked(true);
    for (const char* year : {"2026", "2027"}) {
        d.yearBox()->setText(QString::fromUtf8(year));
        d.setHolder("u1", "张三");
        d.okButton()->click();
        EXPECT_TRUE(d.yearBox()->text().isEmpty());
        EXPECT_TRUE(d.holderBox()->text().isEmpty());
    }
    // The key stays beside the emptied name, but the holder must be picked again.
    seams.messages.clear();
    d.yearBox()->setText("2028");
    d.okButton()->click();
    // Only the name box is checked for the holder, so the kept key does not spare the user from
    // picking again.
    EXPECT_EQ(shown(), QStringList{"用户名称不能为空!"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM an_SalesGoal").toInt(), 2);
    // The earlier saves mark the result changed, yet the saved key is empty in continuous entry.
    EXPECT_TRUE(d.recordResult().changed);
    EXPECT_EQ(d.recordResult().savedKey, "");

    const qint64 id = insertGoal(1, "D1", "2026");
    seams.messages.clear();
    SalesGoalDialog e(GoalKind::Dept, RecordRequest::edit(QString::number(id)));
    // The row is deleted after the dialog has loaded it, so the dialog still holds its values.
    ASSERT_TRUE(db().exec("DELETE FROM an_SalesGoal WHERE ID = ?", {id}));
    e.monthBox(1)->setText("9");
    e.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"数据已被删除,请重新查询!"});
    // The update must not bring the deleted row back.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM an_SalesGoal WHERE Kind = 1").toInt(), 0);
}

TEST_P(SalesGoals, TwoUsersSavingTheSameTargetAreSerialised)
{
    // The test needs two connections writing at once, which the SQLite setup does not allow.
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    // This user holds the table's allocation lock, as its own save would.
    Transaction tx(db());
    // The transaction keeps the lock until it commits, so the second connection's save must wait.
    ASSERT_TRUE(KeyAllocator(db()).lockTable("an_SalesGoal", nullptr));
    QString otherError;
    test::SecondConnection other(testDb().settings(), [&](Database& second) {
        SalesGoal g;
        g.keyId = "u1";
        g.year = "2026";
        auto r = SalesGoalStore(second, UserContext{}).save(g, GoalKind::User, true);
        otherError = r.ok() ? QString() : r.error().text;
    });
    // The second connection must be blocked on exactly the advisory lock for an_SalesGoal's
    // allocation key.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), test::advisoryLock(KeyAllocator::lockKey("an_SalesGoal")));
    // The row is written while the lock is held; once the commit frees the lock, the waiting save
    // must see it.
    ASSERT_TRUE(db().exec("INSERT INTO an_SalesGoal (ID, Kind, Key_ID, Goal_Year) VALUES (1, 0, 'u1', '2026')"));
    ASSERT_TRUE(tx.commit());
    other.join();
    EXPECT_EQ(other.openError(), "");
    // The duplicate check runs after the lock is granted, so the second save is refused instead of
    // writing a second u1/2026 row.
    EXPECT_EQ(otherError, "该用户2026年的销售目标已经存在!");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM an_SalesGoal").toInt(), 1);
}

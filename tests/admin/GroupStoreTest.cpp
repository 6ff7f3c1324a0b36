// The group store: the group row, its rights per catalogue program and the
// delete, against both databases.
#include "AdminTestUtil.h"
#include "admin/data/GroupStore.h"
#include "support/StoredValues.h"
#include "support/TestDb.h"
#include "support/TextWidths.h"

using namespace k7;
using namespace k7::admin;

// The catalogue holds P1 to P3 with different Include masks. Group O'G has a P1 row with Change
// stored as -1, and a row for GONE, which is not in the catalogue.
class GroupStoreTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // A small catalogue of our own, so the expectations stay readable.
        const char* rows[] = {
            "DELETE FROM sys_Program_List",
            "INSERT INTO sys_Program_List (Program_ID, Program_Name, Order_ID, Include) VALUES "
            "('P1', '甲', 1, '1111'), ('P2', '乙', 2, '0110'), ('P3', '丙', 3, '1011')",
            "INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active, Remark) VALUES ('O''G', '旧组', 1, 'r')",
            "INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") VALUES "
            "('O''G', 'P1', -1, 0, 1, 0), ('O''G', 'GONE', 1, 1, 1, 1)",
        };
        for (const char* sql : rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
    // Each call builds a fresh GroupStore over the same database, for user admin.
    GroupStore store() { return GroupStore(db(), {.userId = "admin"}); }
    // One "Program:digits" string per stored row, in Program_ID order, digits in Change, read,
    // Print, lock order. A -1 keeps its minus sign.
    QStringList rights(const QString& group)
    {
        return test::column(db(),
                            "SELECT Program_ID || ':' || CAST(Change AS VARCHAR(2)) || CAST(\"read\" AS VARCHAR(2)) || "
                            "CAST(Print AS VARCHAR(2)) || CAST(\"lock\" AS VARCHAR(2)) FROM Security_Group "
                            "WHERE Group_ID=? ORDER BY Program_ID",
                            {group});
    }
};
K7_DB_TEST_SUITE(GroupStoreTest);

TEST_P(GroupStoreTest, RightsListEveryCatalogueProgramWithTheGroupsRows)
{
    RightsTable t;
    // loadRights lists catalogue programs only, so GONE is not among the three rows.
    ASSERT_TRUE(store().loadRights("O'G", t));
    ASSERT_EQ(t.rows.size(), 3u);
    // P2 and P3 came to the catalogue after the group: listed without rights.
    EXPECT_EQ(t.rows[0], (ProgramRights{"P1", "甲", "1111", {-1, 0, 1, 0}}));
    EXPECT_EQ(t.rows[1], (ProgramRights{"P2", "乙", "0110", {0, 0, 0, 0}}));
    EXPECT_EQ(t.rows[2].programId, "P3");
    EXPECT_EQ(t.rightsString(0), "1010");  // -1 counts as ticked

    GroupValues g;
    ASSERT_EQ(store().load("O'G", g), GroupStore::Loaded::Row);
    EXPECT_EQ(g.groupName, "旧组");
    g.remark = "新描述";
    // Ticks Read for row 1, which is P2.
    t.edit(1, Right::Read, true);
    GroupStore::Problem p;
    // The arguments say an existing group and rights that were read; the next test passes false
    // for the latter and gets RightsUnread.
    ASSERT_TRUE(store().save(g, t, false, true, &p));
    // Updated in place, added where missing; a right stored as -1 comes back as 1.
    EXPECT_EQ(rights("O'G"), QStringList({"GONE:1111", "P1:1010", "P2:0100", "P3:0000"}));
    EXPECT_EQ(db().scalar("SELECT Remark FROM sys_Group WHERE Group_ID='O''G'").toString(), "新描述");
    // Editing a group logs a single "编辑" row.
    EXPECT_EQ(test::column(db(), "SELECT Action_Name FROM Log WHERE Program_ID='Group'"), QStringList({"编辑"}));
}

TEST_P(GroupStoreTest, ANewGroupGetsARowPerProgramAndIsCheckedFirst)
{
    RightsTable t;
    // An empty key loads the rights for a new group: every catalogue program, all rights zero.
    ASSERT_TRUE(store().loadRights(QString(), t));
    for (const auto& r : t.rows)
        EXPECT_EQ(r.value, (std::array<int, 4>{0, 0, 0, 0}));
    using P = GroupStore::Problem;
    // A blank id of two spaces counts as empty, as does a name of one space. An id already stored
    // gives IdExists, and only the last case passes.
    const struct {
        GroupValues values;
        P expected;
    } cases[] = {
        {{"  ", "", "", true}, P::EmptyId},
        {{"N1", " ", "", true}, P::EmptyName},
        {{"O'G", "x", "", true}, P::IdExists},
        {{"N'1", "新组", "", true}, P::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store().check(c.values, true, true), c.expected) << c.values.groupId.toStdString();

    // Change is ticked only where the Include mask allows it. P1 (1111) and P3 (1011) have the
    // Change bit and P2 (0110) does not, which gives P1:1000, P2:0000 and P3:1000.
    t.selectColumn(Right::Change);
    // The group is stored inactive, and the flag must read back as false.
    GroupValues g{"N'1", "新组", "描述", false};
    P p;
    ASSERT_TRUE(store().save(g, t, true, true, &p));
    EXPECT_EQ(rights("N'1"), QStringList({"P1:1000", "P2:0000", "P3:1000"}));
    GroupValues back;
    ASSERT_EQ(store().load("N'1", back), GroupStore::Loaded::Row);
    EXPECT_EQ(back.groupName, "新组");
    EXPECT_FALSE(back.active);
    // A new group logs its action with the group name in brackets.
    EXPECT_EQ(test::column(db(), "SELECT Action_Name || Description FROM Log WHERE Program_ID='Group'"),
              QStringList({"新增用户组[新组]"}));
}

// Each typed text takes as many characters as its column holds, kept as
// typed, and is refused one beyond naming the field: nothing is written, not
// even the rights.
TEST_P(GroupStoreTest, TextsBeyondTheirColumnsAreRefusedNamingTheField)
{
    RightsTable t;
    ASSERT_TRUE(store().loadRights(QString(), t));
    // Each entry ties a sys_Group column to its GroupValues member, its width in characters, and
    // the label the refusal message names.
    struct Field {
        const char* column;
        QString GroupValues::*member;
        int width;
        const char* field;
    };
    const Field fields[] = {
        {"Group_ID", &GroupValues::groupId, 20, "组代号"},
        {"Group_Name", &GroupValues::groupName, 50, "组名称"},
        {"Remark", &GroupValues::remark, 200, "描述"},
    };
    for (const bool isNew : {true, false})
        for (const Field& f : fields) {
            if (!isNew && f.member == &GroupValues::groupId)
                continue;  // the key of a stored group does not change
            // textsAround gives texts at and around the width, each flagged with whether it fits.
            for (const test::TextAtWidth& w : test::textsAround(f.width)) {
                SCOPED_TRACE(QStringLiteral("%1 %2: %3 x %4")
                                 .arg(isNew ? "new" : "edit", f.column, w.text.left(1))
                                 .arg(w.text.size())
                                 .toStdString());
                // A new group uses N1 and an edit uses the stored O'G. Only the field under test
                // is replaced.
                GroupValues g{isNew ? "N1" : "O'G", "组", "", true};
                g.*f.member = w.text;
                GroupStore::Problem p = GroupStore::Problem::None;
                DbError e;
                const bool saved = store().save(g, t, isNew, true, &p, &e);
                const QString stored =
                    db().scalar(QStringLiteral("SELECT %1 FROM sys_Group WHERE Group_ID=?").arg(f.column), {g.groupId})
                        .toString();
                if (w.fits) {
                    ASSERT_TRUE(saved) << e.text.toStdString();
                    EXPECT_EQ(stored, w.text);
                } else {
                    EXPECT_FALSE(saved);
                    EXPECT_EQ(p, GroupStore::Problem::TooLong);
                    EXPECT_EQ(e.text, test::tooLongText(QString::fromUtf8(f.field), f.width));
                    // The table check reports the column that holds the overlong text.
                    EXPECT_EQ(groupTable().check(g).error().field, QString::fromLatin1(f.column));
                    // A refused new group stores nothing, and a refused edit keeps the old value.
                    EXPECT_NE(stored, w.text);
                    if (isNew) {
                        EXPECT_TRUE(rights(g.groupId).isEmpty());
                    }
                }
                if (isNew) {
                    // Removes N1 again so that the next text is inserted as a new group once more.
                    ASSERT_TRUE(GroupStore::DeleteGroupRows(db(), g.groupId, &e)) << e.text.toStdString();
                }
            }
        }
}

// A description an older version stored beyond what its column takes today
// goes back as it was when the user renames the group; typed anew, one that
// long is refused naming the field.
TEST_P(GroupStoreTest, ADescriptionTheUserDidNotChangeIsSavedBackAsItWas)
{
    // Widening Remark to 300 lets the 250-character description be stored beyond today's 200.
    test::widenColumn(db(), "sys_Group", "Remark", 300);
    // widenColumn reports through gtest assertions, so a failure inside it is checked here.
    ASSERT_FALSE(HasFatalFailure());
    const QString remark(250, QChar(u'述'));
    ASSERT_TRUE(db().exec("UPDATE sys_Group SET Remark = ? WHERE Group_ID = 'O''G'", {remark}));
    RightsTable t;
    ASSERT_TRUE(store().loadRights("O'G", t));
    GroupValues g;
    ASSERT_EQ(store().load("O'G", g), GroupStore::Loaded::Row);
    g.groupName = "新名";
    GroupStore::Problem p = GroupStore::Problem::None;
    DbError e;
    // The description is the one loaded, so its 250 characters are written back rather than
    // refused.
    ASSERT_TRUE(store().save(g, t, false, true, &p, &e)) << e.text.toStdString();
    const auto kept = [&] { return db().scalar("SELECT Remark || '/' || Group_Name FROM sys_Group WHERE Group_ID = 'O''G'").toString(); };
    EXPECT_EQ(kept(), remark + "/新名");

    // 201 characters typed anew, one beyond the 200 limit.
    g.remark = QString(201, QChar(u'新'));
    EXPECT_FALSE(store().save(g, t, false, true, &p, &e));
    EXPECT_EQ(p, GroupStore::Problem::TooLong);
    EXPECT_EQ(e.text, "描述不能超过200个字符!");
    EXPECT_EQ(store().checkColumns(g, false).error().field, "Remark");
    // The refused save leaves the row as the first save wrote it.
    EXPECT_EQ(kept(), remark + "/新名");
}

// A stored group the column checks cannot read (its table is gone) fails the
// save as a failed read, not as a text too long, and nothing is written.
TEST_P(GroupStoreTest, AStoredGroupThatCannotBeReadIsAFailedReadNotARefusal)
{
    RightsTable t;
    ASSERT_TRUE(store().loadRights("O'G", t));
    GroupValues g;
    ASSERT_EQ(store().load("O'G", g), GroupStore::Loaded::Row);
    g.groupName = "新名";
    g.remark = QString(201, QChar(u'新'));
    GroupStore::Problem p = GroupStore::Problem::None;
    DbError e;
    {
        // The table is hidden only within this block and is back for the SELECT after it.
        const test::HiddenTable hidden(db(), "sys_Group");
        EXPECT_FALSE(store().save(g, t, false, true, &p, &e));
    }
    // The failed read is reported instead of the overlong description, which would otherwise give
    // TooLong.
    EXPECT_EQ(p, GroupStore::Problem::ReadFailed);
    EXPECT_FALSE(e.text.isEmpty());
    EXPECT_NE(e.text, "描述不能超过200个字符!");
    EXPECT_EQ(db().scalar("SELECT Group_Name FROM sys_Group WHERE Group_ID = 'O''G'").toString(), "旧组");
}

TEST_P(GroupStoreTest, UnreadRightsOrAGroupGoneMeanwhileRefuseTheSave)
{
    GroupValues g;
    ASSERT_EQ(store().load("O'G", g), GroupStore::Loaded::Row);
    RightsTable empty;
    GroupStore::Problem p;
    // Rights marked as not read refuse the save. The stored rows are unchanged, including P1's -1,
    // shown as "-1010".
    EXPECT_FALSE(store().save(g, empty, false, false, &p));
    EXPECT_EQ(p, GroupStore::Problem::RightsUnread);
    EXPECT_EQ(GroupStore::problemText(p), "组权限读取失败,不能保存!");
    EXPECT_EQ(rights("O'G"), QStringList({"GONE:1111", "P1:-1010"}));

    // Deleted by another workstation after it was opened: not made again.
    RightsTable t;
    ASSERT_TRUE(store().loadRights("O'G", t));
    // A second connection stands in for another workstation.
    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    ASSERT_TRUE(other.exec("DELETE FROM Security_Group WHERE Group_ID='O''G'"));
    ASSERT_TRUE(other.exec("DELETE FROM sys_Group WHERE Group_ID='O''G'"));
    DbError e;
    EXPECT_FALSE(store().save(g, t, false, true, &p, &e));
    EXPECT_EQ(e.text, "数据已被删除,请重新查询!");
    // The save recreates neither the rights rows nor the group row.
    EXPECT_TRUE(rights("O'G").isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sys_Group WHERE Group_ID='O''G'").toInt(), 0);
}

TEST_P(GroupStoreTest, DeleteIsRefusedWhileUsersBelongAndSkipsAMissingOptionalTable)
{
    // The group has a user and a plan-status row.
    ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Group_ID) VALUES ('u', 'U', 'O''G')"));
    ASSERT_TRUE(db().exec("INSERT INTO Security_Plan_Status (Group_ID) VALUES ('O''G')"));
    DbError e;
    EXPECT_FALSE(store().remove("O'G", "旧组", &e));
    EXPECT_EQ(e.text, "该记录已被使用,不能删除!");
    // The refused delete leaves both rights rows, P1 and GONE.
    EXPECT_EQ(rights("O'G").size(), 2);

    // Moving every user to ADMIN lets the delete go through.
    ASSERT_TRUE(db().exec("UPDATE sys_User SET Group_ID='ADMIN'"));
    ASSERT_TRUE(store().remove("O'G", "旧组", &e)) << e.text.toStdString();
    EXPECT_TRUE(rights("O'G").isEmpty());
    // The plan-status row is deleted along with the group.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Security_Plan_Status").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sys_Group WHERE Group_ID='O''G'").toInt(), 0);
    // The log description uses the name passed to remove, in brackets.
    EXPECT_EQ(test::column(db(), "SELECT Action_Name || Description FROM Log WHERE Program_ID='Group'"),
              QStringList({"删除用户组[旧组]"}));

    // A database without the plan-status table still deletes groups.
    ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name) VALUES ('X', 'x')"));
    ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID) VALUES ('X', 'P1')"));
    ASSERT_TRUE(db().exec("DROP TABLE Security_Plan_Status"));
    // With the plan-status table dropped, remove still deletes the group and its rights.
    ASSERT_TRUE(store().remove("X", "x", &e)) << e.text.toStdString();
    EXPECT_TRUE(rights("X").isEmpty());
}

// The generic list's delete of a group goes through the group store.
#include "admin/Registration.h"
#include "lists/ListDefinition.h"
#include "support/TestDb.h"

using namespace k7;

class GroupDelete : public test::DbTest {};
K7_DB_TEST_SUITE(GroupDelete);

TEST_P(GroupDelete, TheListsDeleteRefusesAGroupWithUsersAndSkipsAMissingTable)
{
    // Registers the delete routines that lists::DeleteRecord looks up by name, so "dt_deleteGroup"
    // resolves; this must come before any DeleteRecord call.
    admin::registerDeleteRoutines();
    // Group A has a user, so its delete must be refused. In the SQL, 'B''x' stores the key B'x,
    // which checks that the key is quoted on the way through. Dropping Security_Plan_Status checks
    // that the delete still succeeds without that table.
    const char* rows[] = {
        "INSERT INTO sys_Group (Group_ID, Group_Name) VALUES ('A', '甲'), ('B''x', '乙')",
        "INSERT INTO sys_User (User_ID, User_Name, Group_ID) VALUES ('u', 'U', 'A')",
        "INSERT INTO Security_Group (Group_ID, Program_ID) VALUES ('A', 'Client'), ('B''x', 'Client')",
        "DROP TABLE Security_Plan_Status",
    };
    for (const char* sql : rows)
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    DbError e;
    EXPECT_FALSE(lists::DeleteRecord(db(), "dt_deleteGroup", "A", &e));
    EXPECT_EQ(e.text, "该记录已被使用,不能删除!");
    ASSERT_TRUE(lists::DeleteRecord(db(), "dt_deleteGroup", "B'x", &e)) << e.text.toStdString();
    // Only A's rights row is left apart from ADMIN's; B'x's row went with its group.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Security_Group WHERE Group_ID<>'ADMIN'").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sys_Group").toInt(), 2);  // ADMIN and A
}

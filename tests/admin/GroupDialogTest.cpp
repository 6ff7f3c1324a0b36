// The group dialog's rights grid and the group list window.
#include "AdminTestUtil.h"
#include "admin/GroupDialog.h"
#include "admin/GroupList.h"
#include "core/Rights.h"
#include "lists/TemplateEditDialog.h"
#include "platform/grid/Grid.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::admin;

// Logs in as ADMIN over a catalogue of three programs, each with an Include mask. Group S'1 has a
// stored rights row for Client only.
class GroupWindows : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "ADMIN";
        session().strGroupID = "ADMIN";
        session().intKeyUseUpper = 0;
        session().intDisplayMode = 0;
        // The catalogue is replaced so the grid rows follow Order_ID: Client, Report, Group.
        // Report's mask 0110 leaves out Change and Lock, so those two cells in row 1 are greyed.
        const char* rows[] = {
            "DELETE FROM sys_Program_List",
            "INSERT INTO sys_Program_List (Program_ID, Program_Name, Order_ID, Include) VALUES "
            "('Client', '客户信息', 1, '1111'), ('Report', '报表', 2, '0110'), ('Group', '用户组管理', 3, '1111')",
            "INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active, Remark) VALUES ('S''1', '销售', 1, '')",
            "INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") VALUES "
            "('S''1', 'Client', 0, 1, 1, 0)",
        };
        for (const char* sql : rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
    // Clicks the centre of the cell named by its column key. The tick then goes through the view's
    // mouse handling, as a user's would, instead of being set on the model.
    static void click(grid::Grid* g, int row, const QString& key)
    {
        const QRect cell = g->view()->visualRect(g->model()->index(row, g->columnByKey(key)));
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static bool ticked(grid::Grid* g, int row, const char* key) { return g->isChecked(row, g->columnByKey(key)); }
    // Returns one "Program:digits" string per stored row for the group, sorted by Program_ID. The
    // digits are in Change, read, Print, lock order, so a right stored as -1 shows as "-1".
    QStringList rights(const QString& group)
    {
        return test::column(db(),
                            "SELECT Program_ID || ':' || CAST(Change AS VARCHAR(2)) || CAST(\"read\" AS VARCHAR(2)) || "
                            "CAST(Print AS VARCHAR(2)) || CAST(\"lock\" AS VARCHAR(2)) FROM Security_Group "
                            "WHERE Group_ID=? ORDER BY Program_ID",
                            {group});
    }
};
K7_DB_TEST_SUITE(GroupWindows);

TEST_P(GroupWindows, TheRightsGridGreysExcludedCellsAndKeepsChangeAndReadApart)
{
    GroupDialog dlg(RecordRequest::edit("S'1"));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Shows the rights tab so that visualRect gives real cell positions for the clicks.
    dlg.tabs()->setCurrentIndex(1);
    grid::Grid* g = dlg.rightsGrid();
    ASSERT_EQ(g->rowCount(), 3);  // the program added since is listed
    // Row 0 is Client, loaded as stored with read 1.
    EXPECT_TRUE(ticked(g, 0, "Read"));
    // Loading the stored rights does not count as a change.
    EXPECT_FALSE(dlg.isChanged());

    // A greyed cell takes no click.
    click(g, 1, "Change");
    EXPECT_FALSE(ticked(g, 1, "Change"));
    EXPECT_FALSE(g->isCellEditable(1, g->columnByKey("Lock")));
    // Ticking Change clears Read.
    click(g, 0, "Change");
    EXPECT_TRUE(ticked(g, 0, "Change"));
    EXPECT_FALSE(ticked(g, 0, "Read"));
    EXPECT_TRUE(dlg.isChanged());

    // "选择当前列" on Read: Change goes everywhere, only included Read cells tick.
    g->setCurrentCell(0, g->columnByKey("Read"));
    dlg.selectColumnButton()->click();
    // Traced by row. Row 0 (Client, mask 1111) had 1010 after the Change click. Selecting the Read
    // column drops Change and keeps the stored Print, giving 0110. Rows 1 and 2 had no rights, so
    // each gets Read alone: 0100.
    EXPECT_EQ(dlg.rights().rightsString(0), "0110");
    EXPECT_EQ(dlg.rights().rightsString(1), "0100");
    EXPECT_EQ(dlg.rights().rightsString(2), "0100");
    // With a non-right column current, the button is disabled.
    g->setCurrentCell(0, g->columnByKey("Program_Name"));
    EXPECT_FALSE(dlg.selectColumnButton()->isEnabled());

    // OK saves and closes the dialog. Report and Group had no stored rows, so the save adds rows
    // for them.
    dlg.okButton()->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(rights("S'1"), QStringList({"Client:0110", "Group:0100", "Report:0100"}));
    // savedKey keeps the key as given, quote included.
    EXPECT_EQ(dlg.recordResult().savedKey, "S'1");
}

TEST_P(GroupWindows, ADoubleClickOpensTheDefinitionReadOnlyAsTheDialogIs)
{
    // The second argument opens the group read-only, which hides OK.
    GroupDialog dlg(RecordRequest::edit("S'1", true));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_FALSE(dlg.okButton()->isVisible());
    bool readOnly = false;
    QString program;
    // openDefinition runs a modal editor and does not return until it closes. A zero timer fires
    // inside that modal loop, reads the editor's state, and rejects it so openDefinition can
    // return.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<lists::TemplateEditDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        readOnly = editor->isReadOnly();
        program = editor->request().key;
        editor->reject();
    });
    dlg.openDefinition(0);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(program, "Client");
}

TEST_P(GroupWindows, TheListFollowsItsRightsAndDeletesOnlyGroupsWithoutUsers)
{
    // Each case sets the session rights and says whether groups remain. Its state is compared
    // whole against toolbarState().
    const struct {
        const char* rights;
        bool rows;
        const char* state;
    } cases[] = {
        {"1111", true, "111011000110"}, {"1100", true, "111011000100"}, {"0100", true, "000011000101"},
        {"0110", true, "000011000111"}, {"1000", false, "100010000100"}, {"0100", false, "000010000100"},
    };
    for (const auto& c : cases) {
        // The cases with rows come first. Once a case has rows false, sys_Group is emptied and
        // stays empty for every later case.
        if (!c.rows) {
            ASSERT_TRUE(db().exec("DELETE FROM sys_Group"));
        }
        session().strRights = c.rights;
        GroupList list;
        EXPECT_EQ(list.toolbarState(), c.state) << c.rights << " " << c.rows;
    }

    // The loop left sys_Group empty. A now has a user, and B has only a rights row.
    ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name) VALUES ('A', '甲'), ('B', '乙')"));
    ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Group_ID) VALUES ('u', 'U', 'A')"));
    ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID) VALUES ('B', 'Client')"));
    session().strRights = "1111";
    GroupList list;
    ASSERT_EQ(list.grid()->rowCount(), 2);
    // One answer per message, in order: confirming A's delete, acknowledging its refusal, and
    // confirming B's delete.
    seams.messages.answers = {ui::Answer::Yes, ui::Answer::Ok, ui::Answer::Yes};
    list.selectGroup("A");
    // Gives the grid focus so the Delete key reaches it.
    list.grid()->setFocus();
    QTest::keyClick(list.grid()->view(), Qt::Key_Delete);
    EXPECT_TRUE(seams.messages.texts().contains("该记录已被使用,不能删除!"));
    EXPECT_EQ(list.grid()->rowCount(), 2);
    list.selectGroup("B");
    QTest::keyClick(list.grid()->view(), Qt::Key_Delete);
    EXPECT_EQ(list.grid()->rowCount(), 1);
    // B's rights rows went with the group.
    EXPECT_TRUE(rights("B").isEmpty());
    // A single log row, because the refused delete of A logs nothing.
    EXPECT_EQ(test::column(db(), "SELECT Action_Name FROM Log WHERE Program_ID='Group'"), QStringList({"删除"}));
}

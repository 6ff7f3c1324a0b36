/*
 * Tests the ownership windows and dialogs against the fixture's database, once for each engine the
 * suite is built for. The tests drive each window through its public slots and check three things:
 * the grid rows, which buttons are enabled, and the rows written to crm_Client, crm_Client_Change,
 * Security_Client and Log. seams.messages records every message box shown, and its answers list
 * supplies the reply to the next confirmation. The fixture's helpers read a grid column by key,
 * find a row by client name, and click a cell the way a user would.
 */
#include "OwnershipFixture.h"
#include "ownership/ChangeOwnerDialog.h"
#include "ownership/CollaboratorDialog.h"
#include "ownership/OwnershipWindows.h"
#include "platform/grid/Grid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace k7;
using namespace k7::ownership;

class OwnershipWindows : public test::OwnershipFixture {
protected:
    void SetUp() override
    {
        OwnershipFixture::SetUp();
        // Set after the base SetUp, so the fixture's own setup cannot overwrite it before a test
        // runs.
        session().intDisplayMode = 0;
    }
    // Gathers one column's text from row 0 down in the grid's current order. An empty grid gives
    // an empty list, so sort and reload effects show as list order.
    QStringList column(const OwnershipList& w, const char* key)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, QString::fromLatin1(key));
        return out;
    }
    // Gives the first row whose Client_Name matches, or -1 when no row does.
    int rowOf(const OwnershipList& w, const QString& name)
    {
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (w.grid()->text(r, "Client_Name") == name)
                return r;
        return -1;
    }
    // A left press in a cell of the grid, where the user ticks a row header.
    void press(OwnershipList& w, int row, int c)
    {
        // The window must be shown, or the views have no geometry, visualRect returns an empty
        // rect and the assertion below fails.
        w.show();
        QTableView* target = w.grid()->view();
        // The row header lies in the frozen view over the main one.
        if (c < w.grid()->fixedColumns())
            for (QTableView* v : w.grid()->findChildren<QTableView*>())
                if (v != w.grid()->view() && v->isVisible())
                    target = v;
        // The index comes from the chosen view's own model, so a frozen-column view maps the row
        // and column in its own terms.
        const QRect cell = target->visualRect(target->model()->index(row, c));
        // A failed ASSERT here leaves only this helper, not the calling test, which goes on to the
        // next check.
        ASSERT_TRUE(cell.isValid());
        // A press followed by a release at the cell centre makes one click.
        QTest::mousePress(target->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseRelease(target->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
};
K7_DB_TEST_SUITE(OwnershipWindows);

TEST_P(OwnershipWindows, AuditSetsTwoMarkedPendingClientsAudited)
{
    ProtectionAudit w;
    EXPECT_EQ(w.tabs()->tabText(0), "已审客户");
    EXPECT_EQ(column(w, "Client_Name"), (QStringList{"O'Neil 甲乙", "丙食品"}));
    EXPECT_EQ(column(w, "Create_Date").first(), "2024-01-03");
    EXPECT_FALSE(w.checkedButton()->isEnabled());
    EXPECT_TRUE(w.uncheckedButton()->isEnabled());
    EXPECT_TRUE(w.gradeButton()->isEnabled());

    // Tab 1 holds the two pending clients, and only the checked command applies there.
    w.tabs()->setCurrentIndex(1);
    EXPECT_TRUE(w.checkedButton()->isEnabled());
    EXPECT_FALSE(w.uncheckedButton()->isEnabled());
    ASSERT_EQ(w.grid()->rowCount(), 2);

    // With nothing marked, the command stops at a warning before asking anything.
    w.setChecked();
    EXPECT_EQ(seams.messages.texts().last(), "请选择要设定的客户!");

    // Each press in column 0 toggles that row's mark, so two presses leave it unmarked.
    press(w, 0, 0);
    EXPECT_TRUE(w.isMarked(0));
    press(w, 0, 0);
    EXPECT_FALSE(w.isMarked(0));
    // A press outside the row header marks nothing.
    press(w, 0, w.grid()->columnByKey("Client_Name"));
    EXPECT_FALSE(w.isMarked(0));
    w.toggleMark(0);
    w.toggleMark(1);
    // Answering No writes nothing: the two clients that were already audited stay the only flagged
    // ones, and the marks remain.
    seams.messages.answers = {ui::Answer::No};
    w.setChecked();
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client WHERE Checked_Flag = 1"), 2);
    EXPECT_TRUE(w.isMarked(1));
    // After Yes, both marked clients become audited, the pending tab reloads empty, and one edit
    // log row is written per client.
    seams.messages.answers = {ui::Answer::Yes};
    w.setChecked();
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'ClientProctect' AND Action_Name = '编辑'"), 2);
}

TEST_P(OwnershipWindows, TheGradeNeedsAGradeAndTheLevelRight)
{
    ProtectionAudit w;
    EXPECT_EQ(w.gradeBox()->itemText(w.gradeBox()->count() - 1), "B's");
    // The grade box starts blank, so setGrade refuses until a grade is picked.
    EXPECT_EQ(w.gradeBox()->currentText(), "");
    w.setGrade();
    EXPECT_EQ(seams.messages.texts().last(), "请先选择客保等级!");
    w.gradeBox()->setCurrentIndex(w.gradeBox()->count() - 1);
    w.toggleMark(rowOf(w, "丙食品"));
    seams.messages.answers = {ui::Answer::Yes};
    w.setGrade();
    // The confirmation is the second-to-last message because the success message follows it.
    EXPECT_EQ(seams.messages.shown.at(seams.messages.shown.size() - 2).text, "您确定要将所选择客户的客户等级设为[B's]吗?");
    EXPECT_EQ(text("SELECT Client_Level FROM crm_Client WHERE Client_ID = 4"), "B's");

    // Without the change right on the level program, a newly built window disables the grade
    // command.
    ASSERT_TRUE(db().exec("UPDATE Security_Group SET Change = 0, \"read\" = 1 WHERE Program_ID = 'ClientLevel'"));
    ProtectionAudit readOnly;
    EXPECT_FALSE(readOnly.gradeButton()->isEnabled());
}

TEST_P(OwnershipWindows, WithoutTheChangeRightTheCommandsStayDisabled)
{
    // Both rights strings are tried on fresh windows, and every ownership command stays disabled
    // on both tabs.
    for (const char* rights : {"0010", "0100"}) {
        session().strRights = rights;
        ProtectionAudit audit;
        OwnerAssignment owners;
        for (int tab : {0, 1}) {
            audit.tabs()->setCurrentIndex(tab);
            owners.tabs()->setCurrentIndex(tab);
            EXPECT_FALSE(audit.checkedButton()->isEnabled()) << rights;
            EXPECT_FALSE(audit.uncheckedButton()->isEnabled()) << rights;
            EXPECT_FALSE(owners.ownerButton()->isEnabled()) << rights;
            EXPECT_FALSE(owners.freeButton()->isEnabled()) << rights;
            EXPECT_FALSE(owners.collaboratorButton()->isEnabled()) << rights;
        }
        // The grade follows the level program alone.
        EXPECT_TRUE(audit.gradeButton()->isEnabled());
    }
}

TEST_P(OwnershipWindows, AHeaderSortIsAskedOfTheDatabaseByTheNextLoadOnBothTabs)
{
    ProtectionAudit w;
    w.tabs()->setCurrentIndex(1);
    const int name = w.grid()->columnByKey("Client_Name");
    // The header sort on the pending tab is answered by reloading, with rows ordered by the
    // database.
    w.grid()->sortByColumn(name, Qt::DescendingOrder);
    EXPECT_EQ(column(w, "Client_Name"), (QStringList{"甲广告", "乙传媒"}));
    // Switching tabs reloads with the same order, which the window keeps as orderKey and
    // orderDescending.
    w.tabs()->setCurrentIndex(0);
    EXPECT_EQ(column(w, "Client_Name"), (QStringList{"丙食品", "O'Neil 甲乙"}));
    EXPECT_EQ(w.orderKey(), "Client_Name");
    EXPECT_TRUE(w.orderDescending());
}

TEST_P(OwnershipWindows, OwnerAssignmentGivesMarkedFreeClientsTheChosenOwner)
{
    OwnerAssignment w;
    EXPECT_EQ(column(w, "Create_User"), (QStringList{"ann", "me", "me"}));
    w.toggleMark(rowOf(w, "甲广告"));  // a mark on the other tab is not used
    w.tabs()->setCurrentIndex(1);
    // On the owned tab only setOwner applies, and only the client row 3 is listed.
    EXPECT_FALSE(w.freeButton()->isEnabled());
    EXPECT_FALSE(w.collaboratorButton()->isEnabled());
    ASSERT_EQ(column(w, "Client_ID"), (QStringList{"3"}));
    // The owner is checked before the marks, so each missing input gets its own warning in turn.
    w.setOwner();
    EXPECT_EQ(seams.messages.texts().last(), "请先选择所属人员!");
    w.chooseOwner("o'b", "奥");
    w.setOwner();
    EXPECT_EQ(seams.messages.texts().last(), "请先选择要设定的客户!");
    w.toggleMark(0);
    seams.messages.answers = {ui::Answer::Yes};
    w.setOwner();
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    EXPECT_EQ(w.grid()->rowCount(), 0);
    // User_1 is empty because client 3 had no owner before, and the new owner also gains a
    // Security_Client row.
    EXPECT_EQ(rows("SELECT Client_ID, User_1, User_2 FROM crm_Client_Change"), (QStringList{"3||o'b"}));
    EXPECT_EQ(rows("SELECT User_ID, Client_ID FROM Security_Client"), (QStringList{"o'b|3"}));
    // The chosen owner stays in the box after saving, ready for the next batch.
    EXPECT_EQ(w.ownerBox()->text(), "奥");
}

TEST_P(OwnershipWindows, CollaboratorDialogAnswersTheUsersOfChangedClientsOnly)
{
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('me', 1), ('me', 2), ('ann', 2)"));
    OwnershipStore store(db(), UserContext::fromSession(session()), OwnershipView::Assignment);
    auto& picker = CollaboratorDialog::picker();
    const auto original = picker;
    picker = [](QWidget*) {
        return std::optional<dialogs::PickAnswer>(
            dialogs::PickAnswer{{"ann", "安", "销售部", "分部", ""}, {"o'b", "奥", "销售部", "总部", ""}});
    };
    {
        CollaboratorDialog d(store, {1, 2}, nullptr);
        ASSERT_EQ(d.clientGrid()->rowCount(), 2);
        EXPECT_EQ(d.currentClient(), 1);
        // Both picks go to the current client 1, and the second identical pick adds no duplicates.
        d.addUsers();
        d.addUsers();  // listed already: not twice
        // Client 2: ann removed.
        d.clientGrid()->setCurrentCell(1, d.clientGrid()->columnByKey("Client_Name"));
        EXPECT_EQ(d.currentClient(), 2);
        // Only visible rows are searched, because rows belonging to the other client stay hidden
        // in the user grid.
        for (int r = 0; r < d.userGrid()->rowCount(); ++r)
            if (!d.userGrid()->isRowHidden(r) && d.userGrid()->text(r, "User_ID") == "ann")
                d.userGrid()->setCurrentCell(r, d.userGrid()->columnByKey("User_Name"));
        d.removeUser();
        d.save();
        ASSERT_TRUE(d.answer().has_value());
        EXPECT_EQ(d.answer()->changed, (QList<qint64>{1, 2}));
        ASSERT_TRUE(store.replaceCollaborators({1, 2}, d.answer()->changed, d.answer()->users).ok());
    }
    // Client 1 gains ann and o'b beside me, and client 2 keeps only me.
    EXPECT_EQ(rows("SELECT Client_ID, User_ID FROM Security_Client ORDER BY Client_ID, User_ID"),
              (QStringList{"1|ann", "1|me", "1|o'b", "2|me"}));
    {
        // Users added, then closed: nothing to write.
        CollaboratorDialog d(store, {1, 2}, nullptr);
        d.addUsers();
        // Closing without saving leaves no answer, even after users were added.
        d.closeButton()->click();
        EXPECT_FALSE(d.answer().has_value());
        // Saved without a change: nothing to write either.
        CollaboratorDialog untouched(store, {1}, nullptr);
        untouched.save();
        EXPECT_FALSE(untouched.answer().has_value());
    }
    picker = original;
}

TEST_P(OwnershipWindows, ConflictQueryListsClientsHoldingAnyWord)
{
    ConflictQuery w;
    // The conflict query has no tab bar and lists all four clients at first.
    EXPECT_EQ(w.tabs(), nullptr);
    EXPECT_EQ(w.grid()->rowCount(), 4);
    // The words are split on spaces, even repeated ones, and a client matches if its name holds
    // either word.
    w.keywordBox()->setText("甲  乙");
    w.queryButton()->click();
    EXPECT_EQ(column(w, "Client_Name"), (QStringList{"O'Neil 甲乙", "乙传媒", "甲广告"}));
    // F5 reads with the words of the last search, not the box.
    w.keywordBox()->setText("丙");
    // A refresh reuses the words of the last query, so the box's new text is ignored and three
    // rows remain.
    w.refresh();
    EXPECT_EQ(w.grid()->rowCount(), 3);
    // No marks in the conflict query.
    w.toggleMark(0);
    EXPECT_FALSE(w.isMarked(0));
    // Running the query writes no log rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log"), 0);
}

TEST_P(OwnershipWindows, ChangeOwnerDialogHandsAClientOver)
{
    ChangeOwnerDialog d({1, ChangeOwnerRequest::Kind::Client});
    // The present owner is shown by name; the new owner must be chosen before save succeeds.
    EXPECT_EQ(d.presentOwnerBox()->text(), "我");
    EXPECT_FALSE(d.save());
    EXPECT_EQ(seams.messages.texts().last(), "现属人员不能为空!");
    d.chooseOwner("o'b", "奥");
    // Inserted text longer than 200 characters is cut down to 200.
    d.reasonBox()->insertPlainText(QString(250, QLatin1Char('x')));  // as a paste
    EXPECT_EQ(d.reasonBox()->toPlainText().size(), 200);
    ASSERT_TRUE(d.save());
    EXPECT_EQ(seams.messages.texts().last(), "所属人员改变成功!");
    ASSERT_TRUE(d.result().has_value());
    EXPECT_EQ(d.result()->userId, "o'b");
    EXPECT_EQ(d.result()->userName, "奥");
    // One history row records the handover from me to o'b, and o'b gains a Security_Client row for
    // client 1.
    EXPECT_EQ(rows("SELECT User_1, User_2 FROM crm_Client_Change WHERE Client_ID = 1"), (QStringList{"me|o'b"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE Client_ID = 1 AND User_ID = 'o''b'"), 1);
}

// Two users open the dialog on one client: both see me as its owner; the
// second to save hands it over from the first one's new owner.
TEST_P(OwnershipWindows, TwoChangeOwnerDialogsOpenAtOnceChainTheirHistory)
{
    ChangeOwnerDialog first({1, ChangeOwnerRequest::Kind::Client});
    ChangeOwnerDialog second({1, ChangeOwnerRequest::Kind::Client});
    // Both dialogs read the owner when they open, so the second still shows me after the first one
    // saves.
    EXPECT_EQ(second.presentOwnerBox()->text(), "我");
    first.chooseOwner("ann", "安");
    ASSERT_TRUE(first.save());
    second.chooseOwner("o'b", "奥");
    ASSERT_TRUE(second.save());
    // The second save records ann, not me, as the previous owner, so the two rows chain me to ann
    // to o'b.
    EXPECT_EQ(rows("SELECT User_1, User_2 FROM crm_Client_Change WHERE Client_ID = 1 ORDER BY User_1"),
              (QStringList{"ann|o'b", "me|ann"}));
    // The last save decides the client's Create_User.
    EXPECT_EQ(text("SELECT Create_User FROM crm_Client WHERE Client_ID = 1"), "o'b");
}

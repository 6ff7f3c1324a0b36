// The approval workflow: steps move with their participants and orders.
#include "admin/FlowEditor.h"
#include "admin/data/FlowStore.h"
#include "core/SystemSettings.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "support/StoredValues.h"
#include "support/TestDb.h"
#include "support/TextWidths.h"
#include "support/UserTyping.h"

#include <QDate>
#include <QPushButton>
#include <QTabWidget>
#include <climits>
#include <optional>

using namespace k7;
using namespace k7::admin;

namespace {

// Table and value column of the four participant lists. Index k is the participant kind used in
// Workflow::participants, and 'A' + k is the letter in the seed values.
const char* const kTables[4][2] = {
    {"sys_Flow_Dept", "Dept_ID"}, {"sys_Flow_Title", "Title"}, {"sys_Flow_User", "User_ID"}, {"sys_Flow_Group", "Group_ID"}};

// The user ticking or clearing a check box of the step grid.
void tick(grid::Grid* g, int row, const QString& key, bool on)
{
    // Sets the check state through the model, as a click would, so whatever the model does on a
    // check change also runs here.
    g->model()->setData(g->model()->index(row, g->columnByKey(key)), on ? Qt::Checked : Qt::Unchecked,
                        Qt::CheckStateRole);
}

} // namespace

// Fixture over the stock six-step workflow. Lock stands on step 3, payment on 4 and daypart on 2,
// as the reload in the first test shows. Each participant list has one row per step 1 to 4, and
// there are two orders with handler rows.
class Flow : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "admin";
        // Participants of steps 1 to 4 in every list: value "<letter><step>".
        for (int k = 0; k < 4; ++k)
            for (int item = 1; item <= 4; ++item)
                ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (Item, %2) VALUES (?, ?)")
                                          .arg(QLatin1String(kTables[k][0]), QLatin1String(kTables[k][1])),
                                      {item, QStringLiteral("%1%2").arg(QChar('A' + k)).arg(item)}));
        // Orders by current and next step, with handler rows.
        for (const auto& [id, status, next] : {std::tuple{"A", 1, 2}, std::tuple{"B", 5, 5}})
            ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Order_Status, Next_Item) VALUES (?, ?, ?)",
                                  {QString::fromLatin1(id), status, next}));
        // Handler rows carry a step number in Item, so they must be renumbered whenever steps
        // shift.
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_User (Order_ID, \"row\", Item, User_ID) VALUES "
                              "('A', 1, 0, 'ann'), ('A', 2, 1, 'bob'), ('B', 1, 4, 'cy')"));
    }
    // Step titles in step order, so a whole workflow can be compared at once.
    QStringList titles()
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT Flow_Title FROM sys_Flow ORDER BY Item", {}, rs));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.text(r, 0);
        return out;
    }
    // "item:value" of one participant table, in order.
    QStringList participants(int k)
    {
        Recordset rs;
        EXPECT_TRUE(db().select(QStringLiteral("SELECT Item, %1 FROM %2 ORDER BY Item, %1")
                                    .arg(QLatin1String(kTables[k][1]), QLatin1String(kTables[k][0])),
                                {}, rs));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1:%2").arg(rs.text(r, 0), rs.text(r, 1));
        return out;
    }
    // "status,next" of one order, or an empty string when the order is gone.
    QString order(const QString& id)
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT Order_Status, Next_Item FROM ad_Order WHERE Order_ID = ?", {id}, rs));
        return rs.empty() ? QString() : rs.text(0, 0) + "," + rs.text(0, 1);
    }
    // Order id and step of each handler, in row order; after setup this is "A0 A1 B4".
    QString handlers()
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT Order_ID, Item FROM ad_Order_User ORDER BY Order_ID, \"row\"", {}, rs));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.text(r, 0) + rs.text(r, 1);
        return out.join(' ');
    }
    // Counts the Flow edit log rows: a stored save logs one, a refused save none.
    int flowLogRows()
    {
        return db().scalar("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Flow' AND Action_Name = '编辑'").toInt();
    }
};
K7_DB_TEST_SUITE(Flow);

// Inserting at row 2 moves every later step up by one in every table. Step 2's participants become
// step 3's, order A's next step goes from 2 to 3, B goes from 5,5 to 6,6, and handler B4 becomes
// B5.
TEST_P(Flow, InsertBeforeStepTwoMovesParticipantsOrdersAndHandlersByOne)
{
    // Both flags must travel with their step to number 4, which the end of the test checks.
    ASSERT_TRUE(db().exec("UPDATE sys_Flow SET Dept_Flag = 1, Company_Flag = 1 WHERE Item = 3"));
    FlowEditor dlg("1111");
    grid::Grid* steps = dlg.stepGrid();
    ASSERT_EQ(steps->rowCount(), 6);

    steps->setCurrentCell(0, 1);
    dlg.insertButton()->click();  // nothing goes before the entry step
    EXPECT_EQ(steps->rowCount(), 6);

    steps->setCurrentCell(2, 1);
    dlg.insertButton()->click();
    ASSERT_EQ(steps->rowCount(), 7);
    // The new step takes the current row and starts blank, and Item is renumbered 0 to 6 in the
    // grid at once.
    EXPECT_EQ(steps->currentRow(), 2);
    EXPECT_EQ(steps->text(2, "Flow_Title"), "");
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(steps->value(r, "Item").toInt(), r);
    steps->setValue(2, "Flow_Title", "复核");
    steps->setValue(2, "Flag", "并行");

    // A participant for the new step, picked; an empty one is not stored.
    dlg.setPicker([](ParticipantKind kind) { return kind == Departments ? std::optional<QString>("D9") : std::nullopt; });
    dlg.tabs()->setCurrentIndex(1);
    // Insert is disabled on the participant tabs.
    EXPECT_FALSE(dlg.insertButton()->isEnabled());
    dlg.addButton()->click();
    grid::Grid* depts = dlg.detailGrid(Departments);
    const int added = depts->rowCount() - 1;
    dlg.pickParticipant(Departments, added);
    EXPECT_EQ(depts->text(added, "Dept_ID"), "D9");
    // Only the current step's rows are shown.
    for (int r = 0; r < depts->rowCount(); ++r)
        EXPECT_EQ(depts->isRowHidden(r), depts->value(r, 1).toInt() != 2) << r;
    dlg.tabs()->setCurrentIndex(3);
    dlg.addButton()->click();

    dlg.okButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});

    EXPECT_EQ(titles(), (QStringList{"录入", "预订", "复核", "时段审核", "锁定", "付款审核", "完成"}));
    // D9 lands on the new step 2 and A2 to A4 move up one; the other three lists only shift.
    EXPECT_EQ(participants(0), (QStringList{"1:A1", "2:D9", "3:A2", "4:A3", "5:A4"}));
    for (int k = 1; k < 4; ++k) {
        const QString p = QChar('A' + k);
        EXPECT_EQ(participants(k), (QStringList{"1:" + p + "1", "3:" + p + "2", "4:" + p + "3", "5:" + p + "4"}));
    }
    // Order A stands at step 1, before the insertion point, so it stays, while its next step moves
    // from 2 to 3.
    EXPECT_EQ(order("A"), "1,3");
    EXPECT_EQ(order("B"), "6,6");
    EXPECT_EQ(handlers(), "A0 A1 B5");
    EXPECT_EQ(db().scalar("SELECT Dept_Flag + Company_Flag FROM sys_Flow WHERE Item = 4").toInt(), 2);
    EXPECT_EQ(flowLogRows(), 1);

    // The next sign-in sees the new numbering.
    core::LoadSystemSettings();
    EXPECT_EQ(session().strFlowTitle.value(2), "复核");
    EXPECT_EQ(session().intFlowFlag.value(2), 1);
    EXPECT_EQ(session().intFlowBooking, 1);
    EXPECT_EQ(session().intFlowDaypart, 3);
    EXPECT_EQ(session().intFlowLock, 4);
    EXPECT_EQ(session().intFlowPayment, 5);
}

// The entry and done steps cannot be deleted, and neither can a step that an order stands at or is
// going to; a removable step goes and the later steps shift down by one.
TEST_P(Flow, DeleteRemovesTheStepsParticipantsAndIsRefusedWhileOrdersStandAtIt)
{
    FlowEditor dlg("1111");
    grid::Grid* steps = dlg.stepGrid();
    for (int row : {0, 5}) {
        seams.messages.clear();
        steps->setCurrentCell(row, 1);
        dlg.deleteRow();
        EXPECT_EQ(seams.messages.texts(), QStringList{"流程开始与完成节点不能删除!"});
    }
    EXPECT_FALSE(dlg.deleteButton()->isEnabled());  // on the last step

    // Order A goes on to step 2; order B has a handler at step 4.
    for (int row : {2, 4}) {
        seams.messages.clear();
        steps->setCurrentCell(row, 1);
        dlg.deleteButton()->click();
        // A refused delete leaves all six rows.
        EXPECT_EQ(seams.messages.texts(), QStringList{"已有订单处于该流程节点,不能删除!"});
        EXPECT_EQ(steps->rowCount(), 6);
    }

    // Step 3, the lock step, has no order, so it goes and payment review becomes step 3.
    steps->setCurrentCell(3, 1);
    seams.messages.clear();
    dlg.deleteButton()->click();
    EXPECT_TRUE(seams.messages.shown.empty());
    ASSERT_EQ(steps->rowCount(), 5);
    EXPECT_EQ(steps->text(3, "Flow_Title"), "付款审核");
    EXPECT_EQ(steps->value(3, "Item").toInt(), 3);

    dlg.okButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(titles(), (QStringList{"录入", "预订", "时段审核", "付款审核", "完成"}));
    for (int k = 0; k < 4; ++k) {
        const QString p = QChar('A' + k);
        // Step 3's participants go with it, and step 4's move down to 3.
        EXPECT_EQ(participants(k), (QStringList{"1:" + p + "1", "2:" + p + "2", "3:" + p + "4"}));
    }
    EXPECT_EQ(order("A"), "1,2");
    // B moves from 5 to 4, and handler B4 becomes B3.
    EXPECT_EQ(order("B"), "4,4");
    EXPECT_EQ(handlers(), "A0 A1 B3");
}

// An order that reaches the removed step after the editor opened is caught at save time: the whole
// save is refused and nothing changes.
TEST_P(Flow, AnOrderReachingARemovedStepBeforeTheSaveKeepsTheOldWorkflow)
{
    FlowEditor dlg("1111");
    dlg.stepGrid()->setCurrentCell(3, 1);
    dlg.deleteButton()->click();
    ASSERT_EQ(dlg.stepGrid()->rowCount(), 5);
    // Moves order A directly in the database, after the dialog has already allowed the delete.
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Order_Status = 3, Next_Item = 4 WHERE Order_ID = 'A'"));

    dlg.okButton()->click();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(seams.messages.texts(), QStringList{"已有订单处于该流程节点,不能删除!"});
    // All six steps, step 3's participants and order A stay, and no edit is logged.
    EXPECT_EQ(titles().size(), 6);
    EXPECT_EQ(participants(2), (QStringList{"1:C1", "2:C2", "3:C3", "4:C4"}));
    EXPECT_EQ(order("A"), "3,4");
    EXPECT_EQ(flowLogRows(), 0);
}

// Lock and payment each stay on one step, while daypart may be on several. Ticking lock on step 1
// clears it from step 3. Payment goes to 2 and then off, clearing step 4, and finally to 1.
// Daypart is added on 3 and kept on 2.
TEST_P(Flow, LockAndPaymentStayOnOneStepEach)
{
    FlowEditor dlg("1111");
    grid::Grid* steps = dlg.stepGrid();
    tick(steps, 1, "Lock_Flag", true);
    tick(steps, 2, "Payment_Flag", true);
    tick(steps, 3, "Daypart_Flag", true);
    tick(steps, 2, "Payment_Flag", false);
    tick(steps, 1, "Payment_Flag", true);
    dlg.okButton()->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);

    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Item, Lock_Flag, Payment_Flag, Daypart_Flag FROM sys_Flow ORDER BY Item", {}, rs));
    QStringList flags;
    for (int r = 0; r < rs.size(); ++r)
        flags << rs.text(r, 1) + rs.text(r, 2) + rs.text(r, 3);
    EXPECT_EQ(flags, (QStringList{"000", "110", "001", "001", "000", "000"}));
}

TEST_P(Flow, TitlesOfBlanksAndMissingNodeTypesAreRefused)
{
    FlowEditor dlg("1111");
    grid::Grid* steps = dlg.stepGrid();
    // A title of only spaces counts as blank.
    steps->setValue(4, "Flow_Title", "   ");
    dlg.tabs()->setCurrentIndex(2);
    dlg.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{"流程描述不能为空!"});
    // The refusal switches back to the steps tab and puts the cursor on the offending title cell.
    EXPECT_EQ(dlg.tabs()->currentIndex(), 0);
    EXPECT_EQ(steps->currentRow(), 4);
    EXPECT_EQ(steps->currentColumn(), steps->columnByKey("Flow_Title"));

    seams.messages.clear();
    steps->setValue(4, "Flow_Title", "付款");
    steps->setCurrentCell(1, 1);
    dlg.insertButton()->click();
    steps->setValue(1, "Flow_Title", "新步骤");
    dlg.okButton()->click();
    // A new step without a node type is refused next, with Flag made the current column.
    EXPECT_EQ(seams.messages.texts(), QStringList{"节点类型不能为空!"});
    EXPECT_EQ(steps->currentColumn(), steps->columnByKey("Flag"));
    EXPECT_EQ(titles().size(), 6);
    // Neither refused save writes a step or a log row.
    EXPECT_EQ(flowLogRows(), 0);
}

TEST_P(Flow, NoColourIsZeroAndBlackIsNoColour)
{
    struct Case { qint32 value; QString text; };
    // Colours convert both ways between a 32-bit value and &H........& text; 0 maps to the empty
    // text, and INT_MIN keeps its top bit.
    for (const Case& c : std::vector<Case>{{255, "&H000000FF&"}, {16761024, "&H00FFC0C0&"}, {INT_MIN, "&H80000000&"},
                                           {0, ""}}) {
        EXPECT_EQ(ColorToHexText(c.value), c.text);
        EXPECT_EQ(ColorFromText(c.text).value(), c.value) << c.text.toStdString();
    }
    EXPECT_EQ(kNoColor, 0);
    // A colour typed into the cell is read whole, or refused naming the column.
    struct Typed { QString text; std::optional<qint32> value; const char* refusal; };
    // Typed text may use &H or &h, commas, full-width digits or a sign. Leftover text, an
    // exponent, bad hex or hex beyond 32 bits give "must be a number", a fraction gives "must be
    // an integer", and a decimal above INT_MAX gives the limit message.
    const Typed typed[] = {
        {"&H00000000&", 0, nullptr},
        {"&hff", 255, nullptr},
        {"16761024", 16761024, nullptr},
        {"１６７６１０２４", 16761024, nullptr},
        {"16,761,024", 16761024, nullptr},
        {"-1", -1, nullptr},
        {"16761024 red", std::nullopt, "状态颜色必须是数字!"},
        {"red", std::nullopt, "状态颜色必须是数字!"},
        {"1e3", std::nullopt, "状态颜色必须是数字!"},
        {"&H1FFFFFFFF&", std::nullopt, "状态颜色必须是数字!"},
        {"&Hxyz", std::nullopt, "状态颜色必须是数字!"},
        {"2.5", std::nullopt, "状态颜色必须是整数!"},
        {"3000000000", std::nullopt, "状态颜色不能大于2,147,483,647!"},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text.toStdString());
        const Result<qint32> read = ColorFromText(t.text);
        if (t.value) {
            ASSERT_TRUE(read);
            EXPECT_EQ(*read, *t.value);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().text, QString::fromUtf8(t.refusal));
        }
    }

    // A stored 0 opens as an empty cell with the grid's own colour.
    ASSERT_TRUE(db().exec("UPDATE sys_Flow SET Color = 0 WHERE Item = 4"));
    {
        FlowEditor dlg("1111");
        EXPECT_EQ(dlg.stepGrid()->text(4, "Color"), "");
        const grid::GridModel* m = dlg.stepGrid()->model();
        // A stored 0 opens as empty text with no background role, so the grid's own colour shows.
        EXPECT_FALSE(m->data(m->index(4, dlg.stepGrid()->columnByKey("Color")), Qt::BackgroundRole).isValid());
        // Choosing black counts as no colour, so row 1 becomes empty.
        seams.files.colors = {QColor(0, 0, 0)};  // black chosen
        dlg.pickColor(1);
        EXPECT_EQ(dlg.stepGrid()->text(1, "Color"), "");
        dlg.stepGrid()->setValue(2, "Color", "");
        // Cancelling the colour dialog leaves row 3 with its stored colour.
        seams.files.colors = {QColor()};  // the colour dialog cancelled
        dlg.pickColor(3);
        EXPECT_EQ(dlg.stepGrid()->text(3, "Color"), "&H00C0C0FF&");
        dlg.okButton()->click();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    // Steps 1, 2 and 4 are stored as 0, and they reopen empty.
    for (int item : {1, 2, 4})
        EXPECT_EQ(db().scalar("SELECT Color FROM sys_Flow WHERE Item = ?", {item}).toInt(), 0) << item;
    FlowEditor again("1111");
    for (int item : {1, 2, 4})
        EXPECT_EQ(again.stepGrid()->text(item, "Color"), "") << item;
}

// Rights 0100 open the editor read-only: the edit buttons are hidden, cancel reads 关闭, and
// insertStep, deleteRow and save change nothing, show nothing and log nothing.
TEST_P(Flow, ReadAloneShowsTheWorkflowWithoutEditing)
{
    FlowEditor dlg("0100");
    EXPECT_FALSE(dlg.isEditable());
    EXPECT_EQ(dlg.stepGrid()->rowCount(), 6);
    for (QPushButton* b : {dlg.okButton(), dlg.insertButton(), dlg.addButton(), dlg.deleteButton()})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_EQ(dlg.cancelButton()->text(), "关闭");
    EXPECT_FALSE(dlg.stepGrid()->model()->isCellEditable(1, 1));
    dlg.stepGrid()->setCurrentCell(2, 1);
    dlg.insertStep();
    dlg.deleteRow();
    EXPECT_EQ(dlg.stepGrid()->rowCount(), 6);
    EXPECT_FALSE(dlg.save());
    dlg.cancelButton()->click();
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_EQ(flowLogRows(), 0);
}

TEST_P(Flow, ASaveOverAWorkflowChangedSinceItWasReadIsRefused)
{
    // Two administrators, each on a connection of their own.
    Session other;
    // A second session on its own connection, so the two saves are separate writers.
    ASSERT_TRUE(other.newDb().open(testDb().settings()));
    FlowStore mine(db(), {"admin"});
    FlowStore theirs(other.db(), {"bob"});
    Workflow a, b;
    ASSERT_TRUE(mine.load(a));
    ASSERT_TRUE(theirs.load(b));

    ASSERT_TRUE(InsertStep(a, 2));
    a.steps[2].title = "复核";
    a.steps[2].flag = 0;
    // The first save shifts order A's next step from 2 to 3 and order B from 5 to 6.
    ASSERT_TRUE(mine.save(a).ok());

    ASSERT_TRUE(RemoveStep(b, 3));
    const FlowStore::Result r = theirs.save(b);
    // The second save was built on the first read, so it is refused whole, and the first save's
    // numbering stands.
    EXPECT_EQ(r.problem, FlowStore::Problem::ChangedMeanwhile);
    EXPECT_EQ(titles(), (QStringList{"录入", "预订", "复核", "时段审核", "锁定", "付款审核", "完成"}));
    EXPECT_EQ(order("A"), "1,3");  // moved once, by the save that stood
    EXPECT_EQ(order("B"), "6,6");

    // Read again, the second one goes through.
    ASSERT_TRUE(theirs.load(b));
    // After the reload, the lock step is number 4, and removing it moves B from 6 to 5.
    ASSERT_TRUE(RemoveStep(b, 4));
    EXPECT_TRUE(theirs.save(b).ok());
    EXPECT_EQ(order("B"), "5,5");
}

// Every text of a step and every participant takes as many characters as
// its column holds and is refused one beyond, naming the field: none of the
// five tables changes, on either engine.
TEST_P(Flow, TextsBeyondTheirColumnsAreRefusedNamingTheField)
{
    FlowStore store(db(), {"admin"});
    struct Field {
        int kind;  // -1: the step's own text
        const char* column;
        int width;
        const char* field;
    };
    // Kind -1 writes the text into step 2's title or remark, and kinds 0 to 3 add a participant at
    // step 3 of that list; textsAround gives texts just at and just past each width.
    const Field fields[] = {
        {-1, "Flow_Title", 50, "状态名称"}, {-1, "Remark", 200, "备注"},    {0, "Dept_ID", 20, "部门代号"},
        {1, "Title", 50, "职务"},           {2, "User_ID", 20, "人员代号"}, {3, "Group_ID", 20, "用户组代号"},
    };
    for (const Field& f : fields)
        for (const test::TextAtWidth& t : test::textsAround(f.width)) {
            SCOPED_TRACE(QStringLiteral("%1: %2 x %3").arg(f.column, t.text.left(1)).arg(t.text.size()).toStdString());
            Workflow w;
            ASSERT_TRUE(store.load(w));
            const QStringList before = titles();
            if (f.kind < 0) {
                FlowStep& s = w.steps[2];
                (QLatin1String(f.column) == QLatin1String("Remark") ? s.remark : s.title) = t.text;
            } else {
                w.participants[size_t(f.kind)].push_back({3, t.text});
            }
            const FlowStore::Result r = store.save(w);
            // For a step text, the stored text; for a participant, how many rows hold it, "1" when
            // it was stored.
            const QString stored =
                f.kind < 0 ? db().scalar(QStringLiteral("SELECT %1 FROM sys_Flow WHERE Item = 2").arg(f.column)).toString()
                           : QString::number(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                                             .arg(QLatin1String(kTables[f.kind][0]), f.column),
                                                         {t.text})
                                                 .toInt());
            if (t.fits) {
                ASSERT_TRUE(r.ok()) << r.error.text.toStdString();
                EXPECT_EQ(stored, f.kind < 0 ? t.text : QStringLiteral("1"));
            } else {
                // A refusal names the kind, the column and a message built from the field and
                // width, and the titles are unchanged, so nothing was written.
                EXPECT_EQ(r.problem, FlowStore::Problem::TooLong);
                EXPECT_EQ(r.error.text, test::tooLongText(QString::fromUtf8(f.field), f.width));
                EXPECT_EQ(r.column, QString::fromLatin1(f.column));
                EXPECT_EQ(r.kind, f.kind);
                EXPECT_NE(stored, f.kind < 0 ? t.text : QStringLiteral("1"));
                EXPECT_EQ(titles(), before);
            }
        }
}

// A step's remark and a participant's title an older version stored beyond
// what their columns take today go back as they were when another step is
// renamed; typed anew, such texts are refused naming the field.
TEST_P(Flow, TextsTheUserDidNotChangeAreSavedBackAsTheyWere)
{
    // Widened so that texts longer than the store's limits can sit in the tables: a 250-character
    // remark and a 60-character title.
    test::widenColumn(db(), "sys_Flow", "Remark", 300);
    test::widenColumn(db(), "sys_Flow_Title", "Title", 100);
    // Stops here if the widening raised a fatal failure.
    ASSERT_FALSE(HasFatalFailure());
    const QString remark(250, QChar(u'注')), title(60, QChar(u'职'));
    ASSERT_TRUE(db().exec("UPDATE sys_Flow SET Remark = ? WHERE Item = 2", {remark}));
    ASSERT_TRUE(db().exec("UPDATE sys_Flow_Title SET Title = ? WHERE Item = 3", {title}));
    const auto kept = [&] {
        return db().scalar("SELECT Remark FROM sys_Flow WHERE Item = 2").toString() + "/"
               + db().scalar("SELECT Title FROM sys_Flow_Title WHERE Item = 3").toString();
    };
    FlowStore store(db(), {"admin"});
    Workflow w;
    ASSERT_TRUE(store.load(w));
    // Renaming another step must write the long remark and title back unchanged instead of
    // refusing them.
    w.steps[1].title = "改名";
    FlowStore::Result r = store.save(w);
    ASSERT_TRUE(r.ok()) << r.error.text.toStdString();
    EXPECT_EQ(kept(), remark + "/" + title);
    EXPECT_EQ(titles()[1], "改名");

    const struct {
        std::function<void(Workflow&)> change;
        int kind;
        const char* column;
        const char* message;
    } cases[] = {
        {[](Workflow& f) { f.steps[2].remark = QString(201, QChar(u'新')); }, -1, "Remark", "备注不能超过200个字符!"},
        {[](Workflow& f) { f.participants[1].push_back({3, QString(51, QChar(u'新'))}); }, 1, "Title",
         "职务不能超过50个字符!"},
    };
    // Typing a new over-long remark or title is still refused, naming kind and column, and the
    // stored long texts stay.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(store.load(w));
        c.change(w);
        r = store.save(w);
        EXPECT_EQ(r.problem, FlowStore::Problem::TooLong);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.column, c.column);
        EXPECT_EQ(r.error.text, c.message);
        EXPECT_EQ(kept(), remark + "/" + title);
    }
}

// A colour typed into its cell that does not read is refused naming the
// column, with that cell current; one typed with a Chinese input method's
// digits is stored.
TEST_P(Flow, AColourTypedIntoItsCellIsReadWholeOrRefused)
{
    {
        FlowEditor dlg("1111");
        grid::Grid* steps = dlg.stepGrid();
        // 12ab does not read as a colour: both the save and a step insertion are refused, the cell
        // is made current and nothing is logged.
        ASSERT_TRUE(test::typeIntoCell(*steps, 3, "Color", "12ab"));
        ASSERT_EQ(steps->text(3, "Color"), "12ab");
        dlg.okButton()->click();
        EXPECT_EQ(seams.messages.texts(), QStringList{"状态颜色必须是数字!"});
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(steps->currentRow(), 3);
        EXPECT_EQ(steps->currentColumn(), steps->columnByKey("Color"));
        EXPECT_EQ(flowLogRows(), 0);
        // Nor does a step go in or out over it.
        const int rows = steps->rowCount();
        seams.messages.clear();
        steps->setCurrentCell(2, 1);
        dlg.insertStep();
        EXPECT_EQ(seams.messages.texts(), QStringList{"状态颜色必须是数字!"});
        EXPECT_EQ(steps->rowCount(), rows);

        // Full-width digits read as 167, and the save goes through.
        ASSERT_TRUE(test::typeIntoCell(*steps, 3, "Color", QStringLiteral("１６７")));
        seams.messages.clear();
        dlg.okButton()->click();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(db().scalar("SELECT Color FROM sys_Flow WHERE Item = 3").toInt(), 167);
}

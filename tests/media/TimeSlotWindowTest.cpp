// The time slot window: media, slot grid editing and its marks, save, delete.
#include "MediaFixture.h"
#include "dialogs/PickList.h"
#include "media/Registration.h"
#include "media/TimeSlotWindow.h"
#include "platform/commandbar/CommandBar.h"
#include "shell/CommandRouter.h"
#include "shell/MainWindow.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "support/WeekdayPopup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace k7;
using namespace k7::media;

// Before each test the fixture seeds three slots on two media, TV1 and TV2. Its helpers drive the
// slot grid's cell editors from the keyboard, as a user would.
class SlotWindow : public test::MediaDbTest {
protected:
    void SetUp() override
    {
        test::MediaDbTest::SetUp();
        // The session rights must be in place before a window is built. The rights test overwrites
        // this string before it constructs its own window.
        session().strRights = "1111";
        // Slots 1 and 2 both belong to TV1 and differ in the seventh argument. The default filter
        // lists only slot 1 (09:00), while filter index 2 lists both.
        addSlot(1, "TV1", "20261201", "20261231", "", 30, 1, "0900");
        addSlot(2, "TV1", "20261201", "20261231", "", 30, 0, "0800");
        // TV2 gives the failed-check test a second medium to switch to.
        addSlot(3, "TV2", "20261201", "20261231", "", 30);
    }
    // Closed editors are only deleted later, so the pending deletions are flushed first; otherwise
    // findChild could return an editor that is closed but not yet destroyed. The helper yields
    // nullptr when no editor is open, and the rights test relies on that.
    static QWidget* editor(grid::Grid* g)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return g->view()->findChild<QWidget*>(QStringLiteral("cellEditor"));
    }
    // Makes the cell chosen by row and field key current, then opens its editor with F2. The
    // result is whatever editor the grid created, or nullptr if editing is refused.
    static QWidget* startEdit(grid::Grid* g, int row, const char* key)
    {
        g->setCurrentCell(row, g->columnByKey(key));
        QTest::keyClick(g->view(), Qt::Key_F2);
        return editor(g);
    }
    static void typeInto(grid::Grid* g, int row, const char* key, const QString& text)
    {
        auto* le = qobject_cast<QLineEdit*>(startEdit(g, row, key));
        ASSERT_NE(le, nullptr) << key;
        // Any character at or above 128 switches to a direct insert. For example, "1a2" goes
        // through key clicks so the digit filter can drop the 'a', while "晚间新闻" is inserted as a
        // whole.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(le, text);  // through the key filters
        else
            le->insert(text);  // key events carry no Chinese
        // Return commits the editor's text to the grid cell.
        QTest::keyClick(le, Qt::Key_Return);
    }
    // Making a row current is what switches media, so with unsaved edits this can raise the save
    // question. If no row carries the id, nothing changes.
    void chooseMedium(TimeSlotWindow& w, const QString& id)
    {
        grid::Grid* m = w.mediaList();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->text(r, "Media_ID") == id)
                m->setCurrentCell(r, m->columnByKey("Media_Name"));
    }
};
K7_DB_TEST_SUITE(SlotWindow);

TEST_P(SlotWindow, EditorsMarksAndTheBlankEntryRowMakeANewSlotThatSaves)
{
    TimeSlotWindow w;
    w.show();
    chooseMedium(w, "TV1");
    grid::Grid* g = w.slotGrid();
    EXPECT_EQ(w.typeLabel()->text(), "TV");
    // The seeded 09:00 slot has a start date of 2026-12-01.
    ASSERT_EQ(g->rowCount(), 2);  // the active slot and the blank entry row
    EXPECT_EQ(g->text(0, "Start_Time"), "09:00");
    EXPECT_EQ(g->text(0, "Start_Date"), "2026-12-01");
    EXPECT_EQ(g->headerText(0, g->columnByKey("Start_Time")), "开始时间");  // the type's caption

    // Typing into the blank row makes it a new slot with its defaults.
    typeInto(g, 1, "Program_Name", "晚间新闻");
    // Typing into the blank entry row turns it into slot row 1 and appends a fresh blank row, so
    // the count goes from 2 to 3.
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(1, "Start_Date"), "2026-12-14");
    EXPECT_EQ(g->text(1, "End_Date"), "2026-12-31");
    EXPECT_EQ(g->value(1, "Is_Active").toInt(), 1);
    EXPECT_EQ(g->text(1, "Flag"), "1");
    // Source stays empty until a capacity field is edited; the Length edit below sets it to "1".
    EXPECT_EQ(g->text(1, "Source"), "");  // no capacity field touched yet
    EXPECT_TRUE(w.hasChanges());

    // Length takes digits only; the time goes through its mask.
    typeInto(g, 1, "Length", "1a2");
    // The 'a' is refused by the key filter, so "1a2" is stored as 12.
    EXPECT_EQ(g->value(1, "Length").toLongLong(), 12);
    EXPECT_EQ(g->text(1, "Source"), "1");
    typeInto(g, 1, "Start_Time", "1930");
    // The raw value keeps the four digits, and only the display adds the colon.
    EXPECT_EQ(g->value(1, "Start_Time").toString(), "1930");
    EXPECT_EQ(g->text(1, "Start_Time"), "19:30");
    auto* untouched = qobject_cast<QLineEdit*>(startEdit(g, 1, "End_Time"));
    ASSERT_NE(untouched, nullptr);
    QTest::keyClick(untouched, Qt::Key_Return);
    // Committing an untouched mask editor stores an empty value instead of the mask's
    // placeholders.
    EXPECT_EQ(g->value(1, "End_Time").toString(), "");  // never "__:__"
    typeInto(g, 1, "End_Time", "2000");
    typeInto(g, 1, "n_Field1", "1.5.2");
    // The second dot is refused, so "1.5.2" becomes 1.52.
    EXPECT_DOUBLE_EQ(g->value(1, "n_Field1").toDouble(), 1.52);

    // The weekday picker: Monday and Wednesday.
    auto* we = qobject_cast<grid::WeekdayMaskEditor*>(startEdit(g, 1, "Dayofweek"));
    ASSERT_NE(we, nullptr);
    we->box(1)->click();
    we->box(3)->click();
    EXPECT_EQ(g->value(1, "Dayofweek").toString(), "一.三....");
    // "关闭" puts the picker away; the mask stays.
    we->closeButton()->click();
    // The closed picker is removed only once the deferred deletion runs, so the events are flushed
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g->view()->findChild<grid::WeekdayMaskEditor*>(), nullptr);
    EXPECT_EQ(g->value(1, "Dayofweek").toString(), "一.三....");

    // The vendor pick list offers the audited vendors of the medium.
    QStringList offered;
    // The pick list runs modally inside the button click, so this queued call runs within its
    // event loop. It records the offered vendors, chooses the first row and confirms.
    QTimer::singleShot(0, [&] {
        auto* pick = qobject_cast<dialogs::PickList*>(QApplication::activeModalWidget());
        ASSERT_NE(pick, nullptr);
        for (int r = 0; r < pick->list()->rowCount(); ++r)
            offered << pick->list()->text(r, 1);
        pick->list()->setCurrentCell(0, 1);
        pick->confirm();
    });
    auto* be = qobject_cast<grid::ButtonCellEditor*>(startEdit(g, 1, "Vendor_Name"));
    ASSERT_NE(be, nullptr);
    QTest::mouseClick(be->button(), Qt::LeftButton);
    // Return commits the chosen vendor from the button editor into the row.
    QTest::keyClick(be->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(offered, QStringList({"7"}));
    EXPECT_EQ(g->text(1, "Vendor_ID"), "7");
    EXPECT_EQ(g->text(1, "Vendor_Name"), "一台广告部");

    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(seams.messages.shown.empty());
    EXPECT_EQ(seams.messages.shown.back().text, "修改保存成功!");
    EXPECT_FALSE(w.hasChanges());
    // The save assigns the next id after the three seeded slots and clears the new-row flag from 1
    // to 0.
    EXPECT_EQ(g->text(1, "Daypart_ID"), "4");
    EXPECT_EQ(g->text(1, "Flag"), "0");
    EXPECT_EQ(db().scalar("SELECT Dayofweek FROM s_Daypart WHERE Daypart_ID = 4").toString(), "一.三....");
    EXPECT_EQ(db().scalar("SELECT Start_Time FROM s_Daypart WHERE Daypart_ID = 4").toString(), "1930");
    EXPECT_EQ(db().scalar("SELECT Vendor_ID FROM s_Daypart WHERE Daypart_ID = 4").toInt(), 7);
    // Mondays and Wednesdays from the 14th to the 31st.
    EXPECT_EQ(capacity(4).size(), 6u);
    EXPECT_EQ(capacity(4)["20261216"], "12/0");
}

// A length typed into its cell reaches the save whole: one beyond the
// column is refused naming the field and nothing is written, never cut to a
// length that fits.
TEST_P(SlotWindow, ALengthIsReadWholeAsTyped)
{
    TimeSlotWindow w;
    w.show();
    chooseMedium(w, "TV1");
    grid::Grid* g = w.slotGrid();
    auto* le = qobject_cast<QLineEdit*>(startEdit(g, 0, "Length"));
    ASSERT_NE(le, nullptr);
    le->selectAll();
    // The value is 852,516,353 above 2,147,483,647, yet the editor keeps all ten digits and the
    // grid holds it as a 64-bit value.
    QTest::keyClicks(le, "3000000000");
    EXPECT_EQ(le->text(), "3000000000");
    QTest::keyClick(le, Qt::Key_Return);
    EXPECT_EQ(g->value(0, "Length").toLongLong(), 3000000000LL);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(seams.messages.shown.empty());
    EXPECT_EQ(seams.messages.shown.back().text, "规格不能大于2,147,483,647!");
    // A refused save keeps the edits pending, and the stored row still has length 30.
    EXPECT_TRUE(w.hasChanges());
    EXPECT_EQ(db().scalar("SELECT Length FROM s_Daypart WHERE Daypart_ID = 1").toInt(), 30);
}

// The weekday picker opens under its cell with every box in reach, also
// when the weekday column stands at the right edge of the grid.
TEST_P(SlotWindow, WeekdayPickerOpensUnderItsCellWithEveryBoxInReach)
{
    TimeSlotWindow w;
    w.show();
    chooseMedium(w, "TV1");
    grid::Grid* g = w.slotGrid();
    ASSERT_EQ(g->rowCount(), 2);
    // The narrow fit pushes the weekday column to the grid's right edge, where the popup is
    // expected to be right-aligned. The wide fit checks the default placement.
    test::fitViewportTo(g, "Dayofweek", 12);
    for (int row : {0, 1})
        test::expectWeekdayPopupReachable(g, row, "Dayofweek", {.rightAlign = true});
    test::fitViewportTo(g, "Dayofweek", 1200);
    test::expectWeekdayPopupReachable(g, 0, "Dayofweek");
}

TEST_P(SlotWindow, AFailedCheckGoesToTheCellAndKeepsTheMedium)
{
    TimeSlotWindow w;
    w.show();
    chooseMedium(w, "TV1");
    grid::Grid* g = w.slotGrid();
    typeInto(g, 1, "Program_Name", "无供应商");
    // A header sort moves rows, not the chosen medium: nothing is asked.
    const size_t asked = seams.messages.shown.size();
    // Sorting in both directions reorders rows but keeps TV1 chosen, so no save question appears.
    w.mediaList()->sortByColumn(w.mediaList()->columnByKey("Media_Name"), Qt::AscendingOrder);
    w.mediaList()->sortByColumn(w.mediaList()->columnByKey("Media_Name"), Qt::DescendingOrder);
    EXPECT_EQ(seams.messages.shown.size(), asked);
    EXPECT_TRUE(w.hasChanges());
    // The row is read after sorting, because the sort moved TV1's row.
    const int before = w.mediaList()->currentRow();
    EXPECT_EQ(w.mediaList()->text(before, "Media_ID"), "TV1");

    // Another medium: Yes saves, the check fails, the medium stays.
    seams.messages.answers = {ui::Answer::Yes};
    chooseMedium(w, "TV2");
    EXPECT_EQ(w.mediaList()->currentRow(), before);
    ASSERT_GE(seams.messages.shown.size(), 2u);
    EXPECT_EQ(seams.messages.shown.back().text, "供应商不能为空!");
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), g->columnByKey("Vendor_Name"));
    EXPECT_TRUE(w.hasChanges());
    EXPECT_EQ(g->text(1, "Program_Name"), "无供应商");

    // The filter asks too; Cancel keeps the filter and the edits.
    seams.messages.answers = {ui::Answer::Cancel};
    // On Cancel the combo returns to index 0 and the typed program name survives.
    w.filterBox()->setCurrentIndex(2);
    EXPECT_EQ(w.filterBox()->currentIndex(), 0);
    EXPECT_EQ(g->text(1, "Program_Name"), "无供应商");
    // No drops them.
    seams.messages.answers = {ui::Answer::No};
    // On No the edits are dropped and the filter applies, which shows slots 1 and 2 plus the blank
    // row.
    w.filterBox()->setCurrentIndex(2);
    EXPECT_EQ(g->rowCount(), 3);  // both slots of TV1 and the blank row
    EXPECT_FALSE(w.hasChanges());
}

TEST_P(SlotWindow, DeleteRemovesUnsavedRowsAtOnceAndAsksForSavedOnes)
{
    TimeSlotWindow w;
    w.show();
    chooseMedium(w, "TV1");
    grid::Grid* g = w.slotGrid();
    typeInto(g, 1, "Program_Name", "草稿");
    ASSERT_EQ(g->rowCount(), 3);
    seams.messages.shown.clear();
    g->setCurrentCell(1, g->columnByKey("Program_Name"));
    // An unsaved row is removed with no question and no message.
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_TRUE(seams.messages.shown.empty());

    // The blank entry row is not a record, so deleting it only produces the refusal message.
    g->setCurrentCell(1, 1);  // the blank entry row
    QTest::keyClick(&w, Qt::Key_Delete);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown.back().text, "请选择要删除的记录!");

    // A saved row needs the Yes answer; it then leaves both the grid and the table, and one log
    // line records it.
    seams.messages.answers = {ui::Answer::Yes};
    g->setCurrentCell(0, 1);
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart WHERE Daypart_ID = 1").toInt(), 0);
    EXPECT_EQ(logRows("Time"), QStringList({"1 删除 节目名称[节目1] 时段位置 [A1]"}));
}

TEST_P(SlotWindow, WithoutTheChangeRightNothingIsEditableAndClosingAsksNothing)
{
    // With this rights string no cell editor opens, Save and Delete are refused, and Refresh stays
    // available.
    session().strRights = "0100";
    TimeSlotWindow w;
    w.show();
    chooseMedium(w, "TV1");
    grid::Grid* g = w.slotGrid();
    EXPECT_EQ(startEdit(g, 0, "Program_Name"), nullptr);
    EXPECT_FALSE(w.allows(core::ToolbarCommand::Delete));
    EXPECT_FALSE(w.allows(core::ToolbarCommand::Save));
    EXPECT_TRUE(w.allows(core::ToolbarCommand::Refresh));
    // With nothing editable there is nothing to save, so closing succeeds without a question.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(seams.messages.shown.empty());
}

TEST_P(SlotWindow, PagesTakeTheirOwnColumnSet)
{
    TimeSlotWindow w;
    w.show();
    chooseMedium(w, "NP1");
    grid::Grid* g = w.slotGrid();
    EXPECT_EQ(w.typeLabel()->text(), "NP");
    // NP1 has no slots, so only the blank entry row shows.
    ASSERT_EQ(g->rowCount(), 1);  // no pages yet: the blank entry row
    std::vector<ColumnSetting> np;
    ASSERT_TRUE(readColumnSettings(db(), "NP", ResourceGrid::Slots, np));
    // Each stored setting whose field has a grid column must match in both caption and hidden
    // state; settings without a column are skipped.
    for (const ColumnSetting& s : np) {
        const int c = g->columnByKey(s.fieldId);
        if (c < 0)
            continue;
        EXPECT_EQ(g->headerText(0, c), s.caption) << s.fieldId.toStdString();
        EXPECT_EQ(g->isColumnHidden(c), s.hidden) << s.fieldId.toStdString();
    }
}

TEST_P(SlotWindow, TheResourceMenuOpensItOnceWithItsCommandsRights)
{
    shell::MainWindow main;
    main.show();
    media::registerWindows(*main.router());
    main.router()->updateAvailability();
    Tool* time = main.commandBar()->tool("menuSource", "mnuTime");
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->isEnabled());
    // The tool's tag becomes the opened window's rights string, as the check on "1010" shows.
    time->setTag("1010");
    time->action()->trigger();
    auto* w = qobject_cast<TimeSlotWindow*>(main.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "frm0201");
    EXPECT_EQ(w->rights(), "1010");
    // A second trigger reuses the open window rather than adding one, so the list stays at one.
    time->action()->trigger();
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    // The month view comes from the same menu.
    Tool* month = main.commandBar()->tool("menuSource", "mnuSource");
    ASSERT_NE(month, nullptr);
    EXPECT_TRUE(month->isEnabled());
    // The month view opens from a different tool of the same menu, with its own tag.
    month->setTag("0100");
    month->action()->trigger();
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget()->objectName(), "frm0203");
}

/*
 * Drives the find dialog against a 60-row grid that has a selector column, a hidden "Secret"
 * column and two searchable text columns. The fixture fills the grid and binds the dialog to it
 * before each test. Tests set the search text, where to look and how to match through ask(), then
 * call findNext(). findNext() moves the grid's current cell, and current() reads that cell back.
 * That current cell is the state shared between searches: each search starts from it, and a miss
 * moves it back to the first row, so the order of calls within a test matters.
 */
#include "dialogs/FindDialog.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using k7::dialogs::FindDialog;
using namespace k7::grid;

namespace {

// Column 0 is the selector column; "Secret" is hidden.
class FindDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sixty rows in a 200-pixel-high grid overflow the view, so a hit far down must scroll,
        // and topRow shows where it landed.
        grid.resize(500, 200);
        grid.setColumns({
            {.key = "", .headers = {""}, .width = 20},
            {.key = "Code", .headers = {"代号"}},
            {.key = "Secret", .headers = {"密"}, .hidden = true},
            {.key = "Name", .headers = {"名称"}},
        });
        // Column 0 is fixed as the selector column and is not offered as a place to search.
        grid.setFixedColumns(1);
        grid.setRowCount(60);
        for (int r = 0; r < 60; ++r) {
            grid.setText(r, "Code", QStringLiteral("C%1").arg(r));
            grid.setText(r, "Secret", QStringLiteral("abc"));
            grid.setText(r, "Name", QStringLiteral("n%1").arg(r));
        }
        grid.show();
        // The grid must be on screen before it can scroll and topRow means anything.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        dialog.IniForm(grid, 1);
    }

    // Types the text and picks where and how to look.
    void ask(const QString& text, int lookIn = 0, int match = FindDialog::Anywhere)
    {
        dialog.valueEdit()->setText(text);
        // Index 0 searches the whole grid, and each higher index searches one offered column, in
        // the order those columns are listed.
        dialog.lookIn()->setCurrentIndex(lookIn);
        dialog.match()->setCurrentIndex(match);
    }
    QPair<int, int> current() const { return {grid.currentRow(), grid.currentColumn()}; }

    k7::ui::ScopedSeams seams;
    Grid grid;
    FindDialog dialog;
};

TEST_F(FindDialogTest, OffersTheVisibleSearchableColumns)
{
    EXPECT_EQ(dialog.objectName(), "frmFind");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("查找..."));
    QStringList entries;
    for (int i = 0; i < dialog.lookIn()->count(); ++i)
        entries << dialog.lookIn()->itemText(i);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("数据表格 "), QStringLiteral("列: [代号]"), QStringLiteral("列: [名称]")}));
    // Entry 2 carries grid column 3, because the hidden column 2 is skipped.
    EXPECT_EQ(dialog.lookIn()->itemData(2).toInt(), 3);
    EXPECT_EQ(dialog.match()->currentText(), QStringLiteral("字段任何部分 "));
    EXPECT_EQ(dialog.match()->count(), 3);
    // The hidden column is not searched either.
    ask("abc");
    // Only the hidden column holds "abc", so the search finds nothing.
    EXPECT_FALSE(dialog.findNext());
}

TEST_F(FindDialogTest, MatchModesIgnoreCase)
{
    struct Case {
        const char* cell;
        int match;
        bool hit;
    };
    // Matching ignores case but does not trim blanks: "ABC " with its trailing blank fails the
    // whole-field match.
    const Case cases[] = {
        {"xABCx", FindDialog::Anywhere, true},   {"xABCx", FindDialog::WholeField, false},
        {"ABC", FindDialog::WholeField, true},   {"ABC ", FindDialog::WholeField, false},
        {"Abcd", FindDialog::StartOfField, true}, {"xabc", FindDialog::StartOfField, false},
    };
    for (const Case& c : cases) {
        grid.setText(5, "Name", QString::fromLatin1(c.cell));
        grid.setCurrentCell(0, 0);
        ask("abc", 0, c.match);
        EXPECT_EQ(dialog.findNext(), c.hit) << c.cell << " mode " << c.match;
        // A miss leaves the current cell at (0, 0), and a hit lands on row 5, column 3.
        EXPECT_EQ(current(), c.hit ? qMakePair(5, 3) : qMakePair(0, 0)) << c.cell;
        grid.setText(5, "Name", "n5");
    }
}

TEST_F(FindDialogTest, WholeGridRunsRightThenDownAndWrapsQuietly)
{
    grid.setText(10, "Code", "hit");
    grid.setText(10, "Name", "hit");
    grid.setText(20, "Code", "hit");
    // The search goes on from the cell after the current one, so (10, 3) skips row 10's Code hit
    // and reaches row 20.
    grid.setCurrentCell(10, 3);  // right of the first hit in its row
    ask("hit");
    ASSERT_TRUE(dialog.findNext());
    EXPECT_EQ(current(), qMakePair(20, 1));
    // Last hit current: nothing further, row 1 becomes current, nothing is said.
    EXPECT_FALSE(dialog.findNext());
    EXPECT_EQ(current(), qMakePair(0, 1));
    EXPECT_TRUE(seams.messages.shown.empty());
    // The next press starts right of the current column in the first row.
    ASSERT_TRUE(dialog.findNext());
    // After the wrap the current cell is (0, 1), so the next search starts at column 2 of row 0
    // and finds row 10's Code hit before its Name hit.
    EXPECT_EQ(current(), qMakePair(10, 1));
    ASSERT_TRUE(dialog.findNext());
    EXPECT_EQ(current(), qMakePair(10, 3));
    // Far down: the hit row becomes the top row.
    EXPECT_EQ(grid.topRow(), 10);
}

TEST_F(FindDialogTest, OneColumnStartsBelowTheCurrentRow)
{
    grid.setText(0, "Name", "top");
    grid.setText(40, "Name", "top");
    grid.setText(45, "Code", "top");
    grid.setCurrentCell(0, 1);
    // Index 2 searches only Name. The search starts one row below the current row, so row 0's hit
    // is skipped and row 45's Code hit is never seen.
    ask("top", 2);
    ASSERT_TRUE(dialog.findNext());
    EXPECT_EQ(current(), qMakePair(40, 3));
    EXPECT_EQ(grid.topRow(), 40);
    EXPECT_FALSE(dialog.findNext());
    EXPECT_EQ(current(), qMakePair(0, 3));
    // After the wrap the first row itself is passed over.
    ASSERT_TRUE(dialog.findNext());
    EXPECT_EQ(current(), qMakePair(40, 3));
}

TEST_F(FindDialogTest, FindButtonFollowsTheText)
{
    dialog.show();
    // The find button stays disabled until there is text. Return runs a search only while there is
    // text, and Escape hides the dialog.
    EXPECT_FALSE(dialog.findButton()->isEnabled());
    QTest::keyClicks(dialog.valueEdit(), "n5");
    EXPECT_TRUE(dialog.findButton()->isEnabled());
    grid.setCurrentCell(0, 1);
    QTest::keyClick(dialog.valueEdit(), Qt::Key_Return);
    EXPECT_EQ(current(), qMakePair(5, 3));
    dialog.valueEdit()->clear();
    EXPECT_FALSE(dialog.findButton()->isEnabled());
    QTest::keyClick(dialog.valueEdit(), Qt::Key_Return);
    EXPECT_EQ(current(), qMakePair(5, 3));
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace

#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "platform/seams/Seams.h"
#include "support/UserTyping.h"
#include "support/TypedNumbers.h"
#include "support/WeekdayPopup.h"

#include <QDateEdit>
#include <QFontDatabase>
#include <QScrollBar>
#include <QToolButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QAccessible>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace k7::grid;

namespace {

// A small order list: name, amount, a keyed length list, a tick.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(700, 400);
        grid.setColumns({
            {.key = "Name", .headers = {"名称"}, .width = 120},
            {.key = "Amount", .headers = {"金额"}, .width = 100, .type = DataType::Number, .format = "#,##0.00",
             .alignment = Qt::AlignRight | Qt::AlignVCenter},
            {.key = "Length_ID", .headers = {"长度"}, .width = 80, .editor = Editor::Combo,
             .comboList = "#1*1;1\t30秒|#2;2\t15秒"},
            {.key = "Pick", .headers = {"选"}, .width = 40, .type = DataType::Boolean},
        });
        const QList<QPair<QString, double>> rows = {{"b", 30}, {"a", 1234.5}, {"c", 5}};
        for (const auto& [name, amount] : rows) {
            const int r = grid.addRow();
            grid.setText(r, "Name", name);
            grid.setValue(r, "Amount", amount);
            grid.setValue(r, "Length_ID", "1");
            grid.setValue(r, "Pick", 0);
        }
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QTableView* view() const { return grid.view(); }
    QWidget* editor() const
    {
        // Closed editors go by deferred delete; let them go first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view()->findChild<QWidget*>(QStringLiteral("cellEditor"));
    }
    QStringList column(const QString& key) const
    {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.text(r, key);
        return out;
    }
    void clickHeader(int c)
    {
        QHeaderView* h = view()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() - 4));
    }
    QPoint cellCenter(int r, int c) const { return view()->visualRect(grid.model()->index(r, c)).center(); }
    // As the window system sends a right click: to the widget under the pointer.
    static void rightClick(QWidget* w, const QPoint& at)
    {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
    }

    Grid grid;
};

TEST_F(GridTest, ColumnsAreFoundByKeyWhateverTheirPlace)
{
    EXPECT_EQ(grid.columnByKey("amount"), 1);  // case ignored
    EXPECT_EQ(grid.columnByKey("Nope"), -1);
    grid.moveColumn("Amount", 3);
    EXPECT_EQ(grid.columnByKey("Amount"), 3);
    EXPECT_EQ(grid.text(1, "Amount"), "1,234.50");
    grid.addColumn({.key = "Remark", .headers = {"备注"}}, "Name");
    EXPECT_EQ(grid.columnByKey("Remark"), 0);
    EXPECT_EQ(grid.text(1, "Name"), "a");
    grid.removeColumn("Name");
    EXPECT_EQ(grid.columnByKey("Name"), -1);
    EXPECT_EQ(grid.text(1, "Amount"), "1,234.50");
    EXPECT_EQ(grid.columnWidth(grid.columnByKey("Amount")), 100);

    const int amount = grid.columnByKey("Amount");
    grid.changeColumn(amount, [](Column& col) {
        col.format = "0";
        col.hidden = true;
        col.headers = {"总额"};
    });
    EXPECT_EQ(grid.text(1, amount), "1235");
    EXPECT_TRUE(grid.isColumnHidden(amount));
    EXPECT_EQ(grid.headerText(0, amount), QStringLiteral("总额"));
}

TEST_F(GridTest, KeyedComboShowsNameAndStoresKey)
{
    grid.setEditable(true);
    const int c = grid.columnByKey("Length_ID");
    EXPECT_EQ(grid.text(0, c), QStringLiteral("30秒"));
    QSignalSpy changed(&grid, &Grid::cellChanged);
    grid.setCurrentCell(0, c);
    QTest::keyClick(view(), Qt::Key_F2);
    auto* cb = qobject_cast<QComboBox*>(editor());
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->currentText(), QStringLiteral("30秒"));
    cb->setCurrentIndex(1);
    QTest::keyClick(cb, Qt::Key_Return);
    EXPECT_EQ(grid.value(0, c).toString(), "2");
    EXPECT_EQ(grid.text(0, c), QStringLiteral("15秒"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toInt(), c);
    EXPECT_EQ(grid.comboEntry(0, c)->columns.at(0), "2");
    // Enter moved on to the next column.
    EXPECT_EQ(grid.currentColumn(), grid.columnByKey("Pick"));

    // A row of its own list.
    grid.setCellComboList(1, c, QStringLiteral("#7*1;7\t60秒"));
    grid.setValue(1, c, "7");
    EXPECT_EQ(grid.text(1, c), QStringLiteral("60秒"));
}

TEST_F(GridTest, TypedTextGoesThroughTheKeyFilterAndEnterMovesRight)
{
    grid.setEditable(true);
    grid.setColumns({{.key = "Qty", .headers = {"数量"}, .type = DataType::Integer, .keyFilter = KeyFilter::Digits},
                     {.key = "Note", .headers = {"备注"}}});
    grid.setRowCount(2);
    grid.setCurrentCell(0, 0);
    QTest::keyClick(view(), Qt::Key_F2);
    auto* le = qobject_cast<QLineEdit*>(editor());
    ASSERT_NE(le, nullptr);
    QTest::keyClicks(le, "1a2.-3");
    EXPECT_EQ(le->text(), "123");
    QTest::keyClick(le, Qt::Key_Return);
    EXPECT_EQ(grid.value(0, 0).toLongLong(), 123);
    EXPECT_EQ(grid.currentColumn(), 1);
    QTest::keyClick(view(), Qt::Key_Return);  // past the last column: next row, first column
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 0);
    // A read-only list leaves Enter to its window.
    grid.setEditable(false);
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(grid.currentColumn(), 0);
}

TEST_F(GridTest, WindowMayRefuseAnEdit)
{
    grid.setEditable(true);
    const int name = grid.columnByKey("Name");
    const int pick = grid.columnByKey("Pick");
    QList<QPair<int, int>> asked;
    grid.setEditGuard([&](int r, int c) {
        asked.append({r, c});
        return r != 0;
    });
    struct Trigger {
        const char* what;
        std::function<void(int row)> start;
    };
    const Trigger triggers[] = {
        {"F2", [&](int r) { grid.setCurrentCell(r, name); QTest::keyClick(view(), Qt::Key_F2); }},
        {"typing", [&](int r) { grid.setCurrentCell(r, name); QTest::keyClick(view(), Qt::Key_X); }},
        {"double click", [&](int r) {
             // A widget double click arrives after the press and release of the first click.
             QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(r, name));
             QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(r, name));
         }},
    };
    for (const Trigger& t : triggers) {
        t.start(0);
        EXPECT_EQ(editor(), nullptr) << t.what;
        EXPECT_EQ(grid.text(0, name), "b") << t.what;
        t.start(1);
        EXPECT_NE(editor(), nullptr) << t.what;
        QTest::keyClick(editor(), Qt::Key_Escape);
    }
    EXPECT_TRUE(asked.contains(qMakePair(0, name)));

    // Check boxes ask too.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(0, pick));
    EXPECT_FALSE(grid.isChecked(0, pick));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(1, pick));
    EXPECT_TRUE(grid.isChecked(1, pick));

    // A cell closed by the window stays closed whatever the guard says.
    grid.setCellEditable(2, name, false);
    grid.setCurrentCell(2, name);
    QTest::keyClick(view(), Qt::Key_F2);
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(GridTest, HeaderClickSortsAndKeepsTheTotalRowLast)
{
    const int r = grid.addRow();
    grid.setText(r, "Name", QStringLiteral("合计:"));
    grid.setValue(r, "Amount", 1269.5);
    grid.setRowKind(r, RowKind::Total);
    QSignalSpy sorted(&grid, &Grid::sorted);
    const int amount = grid.columnByKey("Amount");

    clickHeader(amount);
    EXPECT_EQ(column("Name"), (QStringList{"c", "b", "a", QStringLiteral("合计:")}));
    clickHeader(amount);
    EXPECT_EQ(column("Name"), (QStringList{"a", "b", "c", QStringLiteral("合计:")}));
    clickHeader(grid.columnByKey("Name"));
    EXPECT_EQ(column("Name"), (QStringList{"a", "b", "c", QStringLiteral("合计:")}));
    ASSERT_EQ(sorted.count(), 3);
    EXPECT_EQ(sorted.at(0).at(0).toInt(), amount);
    EXPECT_EQ(sorted.at(0).at(1).value<Qt::SortOrder>(), Qt::AscendingOrder);
    EXPECT_EQ(sorted.at(1).at(1).value<Qt::SortOrder>(), Qt::DescendingOrder);

    // The current cell follows its row through a sort.
    grid.setCurrentCell(0, amount);  // "a"
    clickHeader(amount);
    EXPECT_EQ(grid.text(grid.currentRow(), "Name"), "a");

    // A window that re-queries only hears of the click.
    grid.setSortMode(Grid::SortMode::Window);
    const QStringList before = column("Name");
    clickHeader(amount);
    EXPECT_EQ(column("Name"), before);
    EXPECT_EQ(sorted.count(), 5);
    EXPECT_EQ(grid.sortColumn(), amount);
}

TEST_F(GridTest, MergedHeaderCells)
{
    grid.setColumns({
        {.key = "Client", .headers = {"客户", "客户"}, .merge = true},
        {.key = "A", .headers = {"A", "B"}, .merge = true},
        {.key = "M1", .headers = {"金额", "一月"}},
        {.key = "X", .headers = {"金额", "隐"}, .hidden = true},
        {.key = "M2", .headers = {"金额", "二月"}},
        {.key = "T", .headers = {"合计", "合计"}},
    });
    grid.setHeaderRowCount(2);
    grid.setHeaderRowMerge(0, true);

    HeaderSpan s = grid.headerSpan(1, 0);
    EXPECT_EQ(s.firstRow, 0);
    EXPECT_EQ(s.lastRow, 1);
    s = grid.headerSpan(0, 1);  // "A" over "B" stays two cells
    EXPECT_EQ(s.lastRow, 0);
    s = grid.headerSpan(0, grid.columnByKey("M2"));  // across the hidden column
    EXPECT_EQ(s.columns, (QList<int>{2, 4}));
    EXPECT_EQ(grid.headerSpan(1, 2).columns, (QList<int>{2}));  // row 1 does not merge
    s = grid.headerSpan(1, 5);  // no merge flag on the column
    EXPECT_EQ(s.firstRow, 1);

    EXPECT_GT(view()->horizontalHeader()->height(), view()->horizontalHeader()->fontMetrics().height() * 2);
    grid.grab();  // paints the merged header without tripping over the hidden column

    // One of the two rows 1.2 times as tall: the header grows by a tenth.
    const int two = view()->horizontalHeader()->sizeHint().height();
    grid.setHeaderRowScale(0, 1.2);
    EXPECT_NEAR(view()->horizontalHeader()->sizeHint().height(), two * 1.1, 1.0);
    grid.grab();
}

TEST_F(GridTest, BodyCellsMergeByColumnAndByRow)
{
    grid.setColumns({{.key = "Group", .headers = {"组"}, .merge = true}, {.key = "A"}, {.key = "B"}});
    grid.setRowCount(4);
    const char* groups[] = {"x", "x", "x", "y"};
    for (int r = 0; r < 4; ++r)
        grid.setText(r, "Group", groups[r]);
    grid.setText(3, "A", "s");
    grid.setText(3, "B", "s");
    grid.setRowMerge(3, true);
    grid.setMergeScope(Grid::MergeScope::All);
    EXPECT_EQ(grid.bodySpan(1, 0), (CellRange{0, 0, 2, 0}));
    EXPECT_EQ(grid.bodySpan(3, 2), (CellRange{3, 1, 3, 2}));
    EXPECT_EQ(view()->rowSpan(0, 0), 3);
    grid.setMergeScope(Grid::MergeScope::Header);
    EXPECT_EQ(grid.bodySpan(1, 0), (CellRange{1, 0, 1, 0}));
}

TEST_F(GridTest, CopyGivesHeaderAndRowsAsTabSeparatedLines)
{
    grid.setColumns({{.key = "A", .headers = {"甲"}}, {.key = "B", .headers = {"乙"}},
                     {.key = "C", .headers = {"丙"}, .type = DataType::Number, .format = "#,##0.00"}});
    grid.setRowCount(2);
    grid.setText(0, "A", "1");
    grid.setText(0, "B", "2");
    grid.setValue(0, "C", 1234.5);
    grid.setText(1, "A", "x");
    CopyGridToClipboard(grid);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("甲\t乙\t丙\r\n1\t2\t1,234.50\r\nx\t\t\r\n"));

    // A hidden last column leaves each line ending in a TAB; a hidden middle one leaves no gap.
    grid.setColumnHidden(2, true);
    EXPECT_EQ(gridText(grid), QStringLiteral("甲\t乙\t\r\n1\t2\t\r\nx\t\t\r\n"));
    grid.setColumnHidden(2, false);
    grid.setColumnHidden(1, true);
    EXPECT_EQ(gridText(grid), QStringLiteral("甲\t丙\r\n1\t1,234.50\r\nx\t\r\n"));
}

TEST_F(GridTest, CopiedRangePastesBackToTheSameValues)
{
    grid.setEditable(true);
    grid.selectRange({0, 0, 1, 2});
    const QString copied = grid.selectionText();
    EXPECT_EQ(copied, QStringLiteral("b\t30.00\t30秒\r\na\t1,234.50\t30秒\r\n"));

    grid.setValue(1, "Length_ID", "2");
    const int r = grid.addRow();
    grid.addRow();
    QSignalSpy changed(&grid, &Grid::cellChanged);
    EXPECT_EQ(grid.pasteText(copied, r, 0), 6);
    EXPECT_EQ(changed.count(), 6);
    EXPECT_EQ(grid.text(r, "Name"), "b");
    EXPECT_DOUBLE_EQ(grid.value(r + 1, "Amount").toDouble(), 1234.5);
    EXPECT_EQ(grid.value(r + 1, "Length_ID").toString(), "1");  // the shown name went back to its key

    // Ctrl+C / Ctrl+V through the keyboard.
    grid.selectRange({0, 0, 0, 1});
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("b\t30.00\r\n"));
    grid.setCurrentCell(2, 0);
    QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.text(2, "Name"), "b");
    EXPECT_EQ(grid.text(2, "Amount"), "30.00");

    // Read-only cells take nothing.
    grid.setEditable(false);
    EXPECT_EQ(grid.pasteText("z\r\n", 0, 0), 0);
    EXPECT_EQ(grid.text(0, "Name"), "b");
}

// A number column typed whole: every typed amount through the cell editor
// is stored exact or refused, naming the column; a refused one leaves the
// cell as it was and opens the editor again on what was typed. A paste takes
// what reads, says once what did not, and cuts a text to the column's
// maximum as the editor does; a number column's maximum never cuts.
TEST_F(GridTest, TypedNumbersAreReadWholeOrRefusedNamingTheColumn)
{
    k7::ui::ScopedSeams seams;
    grid.setEditable(true);
    grid.changeColumn(grid.columnByKey("Amount"), [](Column& c) {
        c.typed = k7::NumberRange::amount();
        c.maxLength = 5;
    });
    grid.changeColumn(grid.columnByKey("Name"), [](Column& c) { c.maxLength = 3; });
    for (const k7::test::TypedAmount& c : k7::test::typedAmounts()) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        seams.messages.clear();
        grid.setValue(0, "Amount", "7");
        ASSERT_TRUE(k7::test::typeIntoCell(grid, 0, "Amount", typed));
        if (c.stored) {
            EXPECT_EQ(k7::Money::fromVariant(grid.value(0, "Amount")).toPlain(2), c.stored);
            EXPECT_TRUE(seams.messages.shown.empty());
            continue;
        }
        EXPECT_EQ(grid.value(0, "Amount").toString(), "7");
        ASSERT_EQ(seams.messages.texts().size(), 1);
        EXPECT_TRUE(seams.messages.texts()[0].startsWith("金额")) << seams.messages.texts()[0].toStdString();
        EXPECT_EQ(k7::test::giveUpRefusedEntry(grid), typed);
        EXPECT_EQ(grid.value(0, "Amount").toString(), "7");
    }

    seams.messages.clear();
    EXPECT_EQ(grid.pasteText("abcdef\t1e3\r\nxy\t12,345.6\r\n", 0, 0), 3);
    EXPECT_EQ(grid.text(0, "Name"), "abc");
    EXPECT_EQ(grid.value(0, "Amount").toString(), "7");
    EXPECT_EQ(grid.value(1, "Amount").toString(), "12345.6");
    EXPECT_EQ(seams.messages.texts(), QStringList{"金额必须是数字!"});

    // A text column of digits (a length kept as typed) is read as a number
    // later: neither the editor nor a paste cuts it at its maximum.
    grid.changeColumn(grid.columnByKey("Name"), [](Column& c) { c.keyFilter = KeyFilter::Digits; });
    ASSERT_TRUE(k7::test::typeIntoCell(grid, 0, "Name", "3000000000"));
    EXPECT_EQ(grid.value(0, "Name").toString(), "3000000000");
    EXPECT_EQ(grid.pasteText("12345678901234567890\r\n", 1, 0), 1);
    EXPECT_EQ(grid.value(1, "Name").toString(), "12345678901234567890");
}

// A number column that names no range still reads whole: its own type's
// reading refuses what it cannot take as typed, naming the column.
TEST_F(GridTest, NumberColumnsWithoutARangeReadWholeToo)
{
    k7::ui::ScopedSeams seams;
    grid.setEditable(true);
    ASSERT_FALSE(grid.column(grid.columnByKey("Amount")).typed.has_value());
    const struct {
        const char16_t* typed;
        const char* stored;  // null: refused, the cell keeps its value
    } cases[] = {
        {u"1,000", "1000"}, {u"１２.５", "12.5"}, {u"1,5", nullptr}, {u"1e3", nullptr},
        {u"inf", nullptr},  {u"12.34567", nullptr}, {u"٣", nullptr},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        seams.messages.clear();
        grid.setValue(0, "Amount", "7");
        ASSERT_TRUE(k7::test::pasteIntoCell(grid, 0, "Amount", typed));
        if (c.stored) {
            EXPECT_EQ(grid.value(0, "Amount").toString(), c.stored);
            EXPECT_TRUE(seams.messages.shown.empty());
            continue;
        }
        ASSERT_EQ(seams.messages.texts().size(), 1);
        EXPECT_TRUE(seams.messages.texts()[0].startsWith("金额")) << seams.messages.texts()[0].toStdString();
        EXPECT_EQ(k7::test::giveUpRefusedEntry(grid), typed);
        EXPECT_EQ(grid.value(0, "Amount").toString(), "7");
    }
}

// A cell opened on a value the grid was given (a stored text longer than
// its column, a number beyond the column's range) hands it back as it was
// while its box still shows it: Enter or Esc leave the cell, and the window
// hears of no edit. A changed text goes on whole for the store to judge;
// the box stops only what is typed beyond what it was given.
TEST_F(GridTest, ACellOpenedOnAValueKeepsItWhileUnchanged)
{
    k7::ui::ScopedSeams seams;
    grid.setEditable(true);
    grid.changeColumn(grid.columnByKey("Name"), [](Column& c) { c.maxLength = 3; });
    grid.changeColumn(grid.columnByKey("Amount"), [](Column& c) {
        c.type = DataType::Text;
        c.typed = k7::NumberRange::smallInt();
    });
    const auto keys = [](std::initializer_list<Qt::Key> pressed, const char* typed) {
        return [pressed = std::vector<Qt::Key>(pressed), typed](QLineEdit* box) {
            for (Qt::Key k : pressed)
                QTest::keyClick(box, k);
            QTest::keyClicks(box, typed);
        };
    };
    const struct {
        const char* what;
        const char* key;
        QVariant given;
        std::function<void(QLineEdit*)> edit;
        Qt::Key close;
        QVariant held;  // what the cell then holds
        bool edited;    // the window hears of an edit
    } cases[] = {
        {"a long text, Enter", "Name", "abcdef", keys({}, ""), Qt::Key_Return, "abcdef", false},
        {"a long text, Esc", "Name", "abcdef", keys({}, ""), Qt::Key_Escape, "abcdef", false},
        {"a long text, the cursor moved", "Name", "abcdef", keys({Qt::Key_Home, Qt::Key_End}, ""), Qt::Key_Return,
         "abcdef", false},
        {"a long text changed at its end", "Name", "abcdef", keys({Qt::Key_End, Qt::Key_Backspace}, "xy"),
         Qt::Key_Return, "abcdex", true},
        {"a long text shortened", "Name", "abcdef", keys({Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}, ""),
         Qt::Key_Return, "abcd", true},
        {"a short text typed over", "Name", "ab", keys({Qt::Key_End}, "cdef"), Qt::Key_Return, "abc", true},
        {"a number beyond the range, Enter", "Amount", "40000", keys({}, ""), Qt::Key_Return, "40000", false},
        {"a number beyond the range, Esc", "Amount", "40000", keys({}, ""), Qt::Key_Escape, "40000", false},
        {"a number typed", "Amount", "40000", keys({Qt::Key_End, Qt::Key_Backspace}, ""), Qt::Key_Return, "4000",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid.setValue(0, c.key, c.given);
        seams.messages.clear();
        QSignalSpy edits(&grid, &Grid::cellChanged);
        QLineEdit* box = k7::test::openCell(grid, 0, c.key);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), c.given.toString());
        c.edit(box);
        QTest::keyClick(box, c.close);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.value(0, c.key), c.held);
        EXPECT_EQ(edits.size(), c.edited ? 1 : 0);
        EXPECT_TRUE(seams.messages.shown.empty());
    }
}

// A cell of digits only, or one whose mask takes digits, takes a full-width
// digit pressed (an input method handing it on as a key) as its plain digit,
// typed into its open editor or on the cell itself; other keys it drops.
TEST_F(GridTest, DigitCellsTakeFullWidthDigitsAsPlainOnes)
{
    grid.setEditable(true);
    grid.changeColumn(grid.columnByKey("Name"), [](Column& c) { c.keyFilter = KeyFilter::Digits; });
    grid.changeColumn(grid.columnByKey("Amount"), [](Column& c) {
        c.type = DataType::Text;
        c.editMask = "00:00";
    });
    const struct {
        const char* key;
        bool onCell;  // the first key pressed on the closed cell opens it
        const char16_t* keys;
        const char* held;
    } cases[] = {
        {"Name", false, u"１a２", "12"},  {"Name", true, u"３０", "30"},   {"Name", false, u"٣4", "4"},
        {"Amount", false, u"１２３０", "12:30"}, {"Amount", true, u"０８x１５", "08:15"},
    };
    for (const auto& c : cases) {
        const QString keys = QString::fromUtf16(c.keys);
        SCOPED_TRACE(keys.toStdString());
        grid.setValue(0, c.key, QVariant());
        if (c.onCell) {
            grid.setCurrentCell(0, grid.columnByKey(c.key));
        } else {
            QLineEdit* box = k7::test::openCell(grid, 0, c.key);
            ASSERT_NE(box, nullptr);
            box->home(false);
        }
        for (QChar ch : keys) {
            QWidget* target = editor() ? editor() : view();
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
        }
        auto* box = qobject_cast<QLineEdit*>(editor());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.value(0, c.key).toString(), c.held);
    }
}

TEST_F(GridTest, RowDragMovesTheRow)
{
    grid.setRowDragEnabled(true);
    grid.setSelectionMode(Grid::Selection::Rows);
    QSignalSpy moved(&grid, &Grid::rowMoved);
    QWidget* vp = view()->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, cellCenter(0, 0));
    QTest::mouseMove(vp, cellCenter(1, 0));
    QTest::mouseMove(vp, cellCenter(2, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cellCenter(2, 0));
    EXPECT_EQ(column("Name"), (QStringList{"a", "c", "b"}));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 0);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 2);
    EXPECT_EQ(grid.currentRow(), 2);

    // Without the switch a drag only selects.
    grid.setRowDragEnabled(false);
    QTest::mousePress(vp, Qt::LeftButton, {}, cellCenter(0, 0));
    QTest::mouseMove(vp, cellCenter(2, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cellCenter(2, 0));
    EXPECT_EQ(column("Name"), (QStringList{"a", "c", "b"}));
}

TEST_F(GridTest, FillDragCopiesTheValueDownAfterTheWindowAgrees)
{
    grid.setEditable(true);
    grid.setFillEnabled(true);
    bool agree = false;
    QList<int> asked;
    grid.setFillGuard([&](int c, int src, int first, int last) {
        asked = {c, src, first, last};
        return agree;
    });
    const int name = grid.columnByKey("Name");
    auto drag = [&] {
        grid.setCurrentCell(0, name);
        const QRect r = view()->visualRect(grid.model()->index(0, name));
        QWidget* vp = view()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, r.bottomRight() - QPoint(1, 1));
        QTest::mouseMove(vp, cellCenter(1, name));
        QTest::mouseMove(vp, cellCenter(2, name));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, cellCenter(2, name));
    };
    drag();
    EXPECT_EQ(asked, (QList<int>{name, 0, 0, 2}));
    EXPECT_EQ(column("Name"), (QStringList{"b", "a", "c"}));
    agree = true;
    drag();
    EXPECT_EQ(column("Name"), (QStringList{"b", "b", "b"}));
}

TEST_F(GridTest, OutlineLoadsChildrenOnFirstExpandOnly)
{
    grid.setColumns({{.key = "Title", .headers = {"标题"}, .width = 200}});
    grid.setOutlineColumn(0);
    grid.setRowCount(2);
    grid.setText(0, "Title", "node");
    grid.setText(1, "Title", "next");
    grid.setRowOutline(0, 0, true);
    grid.setRowLazy(0);
    int loads = 0;
    QObject::connect(&grid, &Grid::childrenNeeded, &grid, [&](int row) {
        ++loads;
        for (int i = 0; i < 2; ++i) {
            grid.insertRow(row + 1 + i);
            grid.setText(row + 1 + i, "Title", QStringLiteral("child %1").arg(i));
            grid.setRowOutline(row + 1 + i, 1);
        }
    });
    const QRect cell = view()->visualRect(grid.model()->index(0, 0));
    auto clickGlyph = [&] { QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 7, cell.center().y())); };

    EXPECT_TRUE(grid.isCollapsed(0));
    clickGlyph();
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text(1, "Title"), "child 0");
    EXPECT_FALSE(grid.isRowHidden(1));
    clickGlyph();
    EXPECT_TRUE(grid.isRowHidden(1));
    EXPECT_TRUE(grid.isRowHidden(2));
    EXPECT_FALSE(grid.isRowHidden(3));  // the next row at the node's level
    clickGlyph();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(grid.isRowHidden(2));
}

// The frozen columns show the same rows as the rest: folded children and
// hidden rows stay out of them, also after a bulk load and a later unfold.
TEST_F(GridTest, FrozenColumnsHideTheRowsOfAFoldedNode)
{
    grid.setColumns({{.key = "Title", .headers = {"标题"}, .width = 200}, {.key = "Day", .headers = {"1"}, .width = 60}});
    grid.setOutlineColumn(0);
    grid.setFrozenColumns(1);
    QTableView* frozen = nullptr;
    for (QTableView* v : view()->findChildren<QTableView*>())
        if (v != view())
            frozen = v;
    ASSERT_NE(frozen, nullptr);
    const auto shown = [&](QTableView* v) {
        QList<int> rows;
        for (int r = 0; r < grid.rowCount(); ++r)
            if (!v->isRowHidden(r))
                rows << r;
        return rows;
    };
    {
        Grid::UpdateBlock block(&grid);
        grid.setRowCount(5);
        grid.setRowOutline(0, 0, true);
        grid.setRowOutline(1, 1);
        grid.setRowOutline(2, 1);
        grid.setRowOutline(3, 0, true);
        grid.setRowOutline(4, 1);
        grid.setCollapsed(0, true);
        grid.setCollapsed(3, true);
    }
    EXPECT_EQ(shown(view()), (QList<int>{0, 3}));
    EXPECT_EQ(shown(frozen), shown(view()));
    grid.setCollapsed(3, false);
    EXPECT_EQ(shown(frozen), (QList<int>{0, 3, 4}));
    grid.setRowHidden(4, true);
    EXPECT_EQ(shown(frozen), (QList<int>{0, 3}));
}

TEST_F(GridTest, BulkLoadKeepsTheColumnLayoutTheUserMade)
{
    QHeaderView* h = view()->horizontalHeader();
    grid.setColumnsMovable(true);
    h->resizeSection(0, 170);  // as a user drag would
    h->moveSection(0, 2);
    grid.setColumnHidden(grid.columnByKey("Pick"), true);
    {
        Grid::UpdateBlock block(&grid);
        grid.setRowCount(0);
        grid.setRowCount(500);
        for (int r = 0; r < 500; ++r)
            grid.setValue(r, "Amount", r);
    }
    EXPECT_EQ(grid.rowCount(), 500);
    EXPECT_EQ(grid.columnWidth(0), 170);
    EXPECT_EQ(h->sectionSize(0), 170);
    EXPECT_EQ(grid.visibleColumns(), (QList<int>{1, 2, 0}));
    EXPECT_TRUE(grid.isColumnHidden(grid.columnByKey("Pick")));
    EXPECT_EQ(grid.text(499, "Amount"), "499.00");
}

TEST_F(GridTest, FixedAndFrozenColumnsStayInView)
{
    grid.addColumn({.key = "", .headers = {""}, .width = 20}, "Name");
    grid.setFixedColumns(1);
    grid.setFrozenColumns(1);
    grid.setEditable(true);
    EXPECT_FALSE(grid.isCellEditable(0, 0));  // the row-header column
    QTableView* frozen = nullptr;
    for (QTableView* v : view()->findChildren<QTableView*>())
        if (v != view() && v->isVisible())
            frozen = v;
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->horizontalHeader()->length(), 20 + 120);
    grid.setColumnWidth(grid.columnByKey("Amount"), 2000);
    grid.setLeftColumn(grid.columnByKey("Length_ID"));
    EXPECT_GT(view()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(frozen->horizontalHeader()->offset(), 0);
    grid.setFrozenColumns(0);
    EXPECT_EQ(frozen->horizontalHeader()->length(), 20);
}

// A window filled again inside an update block gets fewer columns than its
// views still show: they are laid out once the block ends, never matched
// against columns that are gone (the sanitizer build saw the read).
TEST_F(GridTest, ColumnsReplacedInAnUpdateBlockAreLaidOutWhenItEnds)
{
    std::vector<Column> many;
    for (int c = 0; c < 12; ++c)
        many.push_back({.key = QStringLiteral("C%1").arg(c), .headers = {QStringLiteral("列%1").arg(c)}, .width = 50});
    grid.setColumns(many);
    grid.setFixedColumns(1);
    grid.setFrozenColumns(1);
    {
        Grid::UpdateBlock block(&grid);
        grid.setRowCount(0);
        grid.setColumns({{.key = "A", .headers = {"甲"}, .width = 30},
                         {.key = "B", .headers = {"乙"}, .width = 60},
                         {.key = "C", .headers = {"丙"}, .width = 90}});
        grid.setFixedColumns(1);
        grid.setRowCount(2);
    }
    QTableView* frozen = nullptr;
    for (QTableView* v : view()->findChildren<QTableView*>())
        if (v != view() && v->isVisible())
            frozen = v;
    ASSERT_NE(frozen, nullptr);
    ASSERT_EQ(view()->horizontalHeader()->count(), 3);
    EXPECT_EQ(view()->horizontalHeader()->sectionSize(2), 90);
    EXPECT_EQ(frozen->horizontalHeader()->length(), 30 + 60);
}

// Windows listen for the popup on the main view; a right click over the
// frozen columns reaches them as one over the main viewport, at the same cell.
TEST_F(GridTest, RightClickOverFrozenColumnsReachesTheMainViewport)
{
    grid.setFrozenColumns(1);
    QTableView* frozen = nullptr;
    for (QTableView* v : view()->findChildren<QTableView*>())
        if (v != view() && v->isVisible())
            frozen = v;
    ASSERT_NE(frozen, nullptr);
    view()->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy asked(view(), &QWidget::customContextMenuRequested);
    const QPoint at = frozen->visualRect(grid.model()->index(2, 0)).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, frozen->viewport()->mapToGlobal(at));
    QApplication::sendEvent(frozen->viewport(), &e);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(view()->indexAt(asked.at(0).at(0).toPoint()).row(), 2);
}

// After a sideways scroll the frozen columns are still drawn at the left by
// their overlay; the view answers for their cells there (not where they lie
// scrolled out of sight), so a click at a cell's place lands on it, a reader
// finds it there, and typing opens an editor the overlay does not cover.
TEST_F(GridTest, FrozenCellsAnswerWhereTheyAreShownAfterASidewaysScroll)
{
    grid.addColumn({.key = "", .headers = {""}, .width = 20}, "Name");
    grid.setFixedColumns(1);
    grid.setFrozenColumns(1);
    grid.setEditable(true);
    const int name = grid.columnByKey("Name");
    grid.setColumnWidth(grid.columnByKey("Amount"), 2000);
    QCoreApplication::processEvents();
    grid.setCurrentCell(0, grid.columnByKey("Length_ID"));
    ASSERT_GT(view()->horizontalScrollBar()->value(), 0);
    QTableView* frozen = nullptr;
    for (QTableView* v : view()->findChildren<QTableView*>())
        if (v != view() && v->isVisible())
            frozen = v;
    ASSERT_NE(frozen, nullptr);

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view());
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (const int c : {0, name}) {
            const QModelIndex idx = grid.model()->index(r, c);
            const QRect drawn(frozen->viewport()->mapToGlobal(frozen->visualRect(idx).topLeft()),
                              frozen->visualRect(idx).size());
            const QRect told(view()->viewport()->mapToGlobal(view()->visualRect(idx).topLeft()),
                             view()->visualRect(idx).size());
            EXPECT_EQ(told, drawn) << r << "," << c;
            EXPECT_EQ(view()->indexAt(view()->viewport()->mapFromGlobal(drawn.center())), idx) << r << "," << c;
            EXPECT_EQ(grid.cellAt(grid.mapFromGlobal(drawn.center())), qMakePair(r, c));
            QAccessibleInterface* cell = table->tableInterface()->cellAt(r, c == 0 ? 0 : 1);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->rect(), drawn) << r << "," << c;
            EXPECT_EQ(table->childAt(drawn.center().x(), drawn.center().y()), cell) << r << "," << c;
        }
    }

    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(grid.model()->index(2, name)).center());
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentColumn(), name);

    // A right click on the overlay names the frozen cell, not the one scrolled under it.
    QList<QPair<int, int>> asked;
    grid.setRowMenuProvider([&](int r, int c) {
        asked.append({r, c});
        return nullptr;
    });
    rightClick(frozen->viewport(), frozen->visualRect(grid.model()->index(1, name)).center());
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{1, name}}));

    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_X);
    QWidget* typing = editor();
    ASSERT_NE(typing, nullptr);
    EXPECT_EQ(grid.childAt(typing->mapTo(&grid, typing->rect().center())), typing);
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_EQ(grid.text(2, "Name"), "x");
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(view()->hasFocus());  // the keys go on to the grid, not nowhere
}

// Home goes to the first column and brings the scrolled columns back with it.
TEST_F(GridTest, HomeScrollsBackToTheFirstColumn)
{
    grid.addColumn({.key = "", .headers = {""}, .width = 20}, "Name");
    grid.setFixedColumns(1);
    grid.setFrozenColumns(1);
    grid.setColumnWidth(grid.columnByKey("Amount"), 2000);
    QCoreApplication::processEvents();
    const struct {
        Qt::KeyboardModifiers keys;
        int row;
    } cases[] = {{Qt::NoModifier, 1}, {Qt::ControlModifier, 0}};
    for (const auto& c : cases) {
        grid.setCurrentCell(1, grid.columnByKey("Length_ID"));
        ASSERT_GT(view()->horizontalScrollBar()->value(), 0);
        QTest::keyClick(view(), Qt::Key_Home, c.keys);
        EXPECT_EQ(grid.currentRow(), c.row) << c.keys;
        EXPECT_EQ(grid.currentColumn(), 0) << c.keys;
        EXPECT_EQ(view()->horizontalScrollBar()->value(), 0) << c.keys;
    }
}

// The window's row menu opens from a right click on a cell, from the Menu key
// and Shift+F10 at the current cell, and from a right click on the open
// editor, which keeps what was typed and closes first.
TEST_F(GridTest, RowMenuOpensFromTheMouseTheKeysAndTheOpenEditor)
{
    QMenu menu(&grid);
    menu.addAction(QStringLiteral("插入行"));
    QList<QPair<int, int>> asked;
    grid.setRowMenuProvider([&](int r, int c) {
        asked.append({r, c});
        return &menu;
    });
    const auto opened = [&menu] {
        const bool shown = menu.isVisible() && QApplication::activePopupWidget() == &menu;
        menu.hide();
        return shown;
    };

    rightClick(view()->viewport(), cellCenter(2, 1));
    EXPECT_TRUE(opened());
    EXPECT_EQ(asked.value(0), qMakePair(2, 1));

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool opens;
    } keys[] = {{Qt::Key_Menu, Qt::NoModifier, true},
                {Qt::Key_F10, Qt::ShiftModifier, true},
                {Qt::Key_F10, Qt::NoModifier, false},
                {Qt::Key_Menu, Qt::ControlModifier, false}};
    for (const auto& k : keys) {
        grid.setCurrentCell(1, 0);
        asked.clear();
        QTest::keyClick(view(), k.key, k.mods);
        EXPECT_EQ(opened(), k.opens) << k.key << " " << k.mods;
        const QList<QPair<int, int>> expected = k.opens ? QList<QPair<int, int>>{{1, 0}} : QList<QPair<int, int>>{};
        EXPECT_EQ(asked, expected);
    }

    grid.setEditable(true);
    grid.setCurrentCell(0, 0);
    QTest::keyClick(view(), Qt::Key_F2);
    auto* le = qobject_cast<QLineEdit*>(editor());
    ASSERT_NE(le, nullptr);
    le->setText("z");
    asked.clear();
    rightClick(le, le->rect().center());
    EXPECT_TRUE(opened());  // not the box's own cut-and-paste menu
    EXPECT_EQ(asked.value(0), qMakePair(0, 0));
    EXPECT_EQ(grid.text(0, "Name"), "z");
    EXPECT_EQ(editor(), nullptr);

    // Shift+F10 in the editor reaches the grid the same way.
    QTest::keyClick(view(), Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(opened());
    EXPECT_EQ(editor(), nullptr);

    // A window may decline: nothing opens.
    grid.setRowMenuProvider([](int, int) { return nullptr; });
    rightClick(view()->viewport(), cellCenter(1, 1));
    QTest::keyClick(view(), Qt::Key_Menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A width written in twips for the layout's small font keeps room for the
// characters it was meant to hold at the font the program draws with.
TEST(GridTwips, ColumnWidthsFollowTheDrawnFont)
{
    const QFont before = QApplication::font();
    QList<QFont> fonts{before};
    if (QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
        fonts << QFont(QStringLiteral("Noto Sans CJK SC"), 10);  // what the program sets at start
    QFont big = before;
    if (before.pointSizeF() > 0)
        big.setPointSizeF(before.pointSizeF() * 1.6);
    else
        big.setPixelSize(before.pixelSize() * 8 / 5);
    fonts << big;
    for (const QFont& font : fonts) {
        QApplication::setFont(font);
        Grid grid;
        grid.setColumns({{.key = "Order_ID", .headers = {"订单号"}, .width = twips(1200)},
                         {.key = "Start_Date", .headers = {"开始日期"}, .width = twips(1000)}});
        grid.setRowCount(1);
        grid.setText(0, "Order_ID", "BK270101001");
        grid.setText(0, "Start_Date", "2026-12-14");
        // The text of a cell gets its width less the item view's margins.
        QTableView* view = grid.view();
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const QFontMetrics fm(view->font());
        for (const char* key : {"Order_ID", "Start_Date"}) {
            const int c = grid.columnByKey(key);
            EXPECT_LE(fm.horizontalAdvance(grid.text(0, c)) + margins, grid.columnWidth(c))
                << key << " in " << font.toString().toStdString();
        }
        // What is saved or exported in twips comes back as the layout gave it.
        EXPECT_NEAR(pixelsToTwips(twips(1200)), 1200, 15.0 / twipScale());
    }
    QApplication::setFont(before);
}

TEST_F(GridTest, ToolTipsComeFromTheCellUnderThePointer)
{
    QList<QPair<int, int>> asked;
    grid.setToolTipProvider([&](int r, int c) {
        asked.append({r, c});
        return QStringLiteral("tip");
    });
    QHelpEvent ev(QEvent::ToolTip, cellCenter(2, 1), view()->viewport()->mapToGlobal(cellCenter(2, 1)));
    QApplication::sendEvent(view()->viewport(), &ev);
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{2, 1}}));
    EXPECT_EQ(grid.cellAt(view()->viewport()->mapTo(&grid, cellCenter(1, 2))), qMakePair(1, 2));
}

TEST_F(GridTest, EditorsFollowTheColumnKind)
{
    grid.setColumns({
        {.key = "Client", .headers = {"客户"}, .editor = Editor::Button},
        {.key = "Start_Date", .headers = {"开始"}, .type = DataType::Date, .format = "####-##-##",
         .editor = Editor::Date, .optionalDate = true},
        {.key = "Dayofweek", .headers = {"播出星期"}, .width = 260, .editor = Editor::WeekdayMask},
        {.key = "Spots", .headers = {"次数"}},
    });
    grid.setRowCount(2);
    grid.setEditable(true);
    grid.setValue(0, "Start_Date", "20240131");
    QSignalSpy button(&grid, &Grid::cellButtonClicked);

    grid.setCurrentCell(1, 0);
    QTest::keyClick(view(), Qt::Key_F2);
    auto* be = qobject_cast<ButtonCellEditor*>(editor());
    ASSERT_NE(be, nullptr);
    QTest::mouseClick(be->button(), Qt::LeftButton);
    ASSERT_EQ(button.count(), 1);
    EXPECT_EQ(button.at(0).at(0).toInt(), 1);
    QTest::keyClicks(be->lineEdit(), "ACME");
    QTest::keyClick(be->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid.text(1, "Client"), "ACME");
    ASSERT_EQ(grid.currentColumn(), 1);

    grid.setCurrentCell(0, 1);
    QTest::keyClick(view(), Qt::Key_F2);
    auto* de = qobject_cast<DateCellEditor*>(editor());
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->value(), "20240131");
    de->checkBox()->setChecked(false);  // no date
    QTest::keyClick(de->dateEdit(), Qt::Key_Return);
    EXPECT_EQ(grid.value(0, "Start_Date").toString(), QString());

    grid.setCurrentCell(0, 2);
    QTest::keyClick(view(), Qt::Key_F2);
    auto* we = qobject_cast<WeekdayMaskEditor*>(editor());
    ASSERT_NE(we, nullptr);
    we->box(3)->click();  // each box writes the mask at once
    EXPECT_EQ(grid.value(0, "Dayofweek").toString(), QStringLiteral("..三...."));
}

TEST_F(GridTest, ADateTypedIntoADateCellIsThatDate)
{
    grid.setColumns({{.key = "Start_Date", .headers = {"开始"}, .type = DataType::Date, .format = "####-##-##",
                      .editor = Editor::Date}});
    grid.setEditable(true);
    for (const char* typed : {"2027-01-01", "20270101", "2027/1/1"}) {
        grid.setValue(0, "Start_Date", "20261214");
        grid.setCurrentCell(0, 0);
        QTest::keyClick(view(), Qt::Key_F2);
        auto* de = qobject_cast<DateCellEditor*>(editor());
        ASSERT_NE(de, nullptr);
        QTest::keyClicks(de->dateEdit(), typed);
        QTest::keyClick(de->dateEdit(), Qt::Key_Return);
        EXPECT_EQ(grid.value(0, "Start_Date").toString(), "20270101") << typed;
    }
}

// The weekday pop-up opens under its cell, or over it at the foot of the
// grid, and stays where its boxes can be clicked.
TEST_F(GridTest, WeekdayPopupStaysWhereItsBoxesCanBeClicked)
{
    grid.setColumns({
        {.key = "", .headers = {""}, .width = 30},
        {.key = "Name", .headers = {"名称"}, .width = 200},
        {.key = "Amount", .headers = {"金额"}, .width = 200},
        {.key = "Dayofweek", .headers = {"播出星期"}, .width = 90, .editor = Editor::WeekdayMask},
        {.key = "Note", .headers = {"备注"}, .width = 60},
        {.key = "Remark", .headers = {"说明"}, .width = 60},
        {.key = "Code", .headers = {"编号"}, .width = 60},
    });
    grid.setFixedColumns(1);
    grid.setRowCount(40);
    grid.setEditable(true);
    grid.setDefaultRowHeight(30);
    grid.resize(900, 300);
    // Eight whole rows in view and nothing below the eighth.
    for (int i = 0; i < 6 && view()->viewport()->height() != 240; ++i) {
        grid.resize(grid.width(), grid.height() + 240 - view()->viewport()->height());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(view()->viewport()->height(), 240);
    // Room to the right and below, and more than one column after it.
    k7::test::expectWeekdayPopupReachable(&grid, 0, "Dayofweek");
    // The next-to-last column: right-aligned with its cell.
    grid.setColumnHidden(grid.columnByKey("Remark"), true);
    grid.setColumnHidden(grid.columnByKey("Code"), true);
    k7::test::expectWeekdayPopupReachable(&grid, 0, "Dayofweek", {.rightAlign = true});
    grid.setColumnHidden(grid.columnByKey("Remark"), false);
    grid.setColumnHidden(grid.columnByKey("Code"), false);
    // The weekday column next to the last one in view.
    k7::test::fitViewportTo(&grid, "Dayofweek", 10);
    k7::test::expectWeekdayPopupReachable(&grid, 1, "Dayofweek", {.rightAlign = true});
    // The last row in view: no room below.
    view()->verticalScrollBar()->setValue(0);
    ASSERT_EQ(view()->rowAt(239), 7);
    k7::test::expectWeekdayPopupReachable(&grid, 7, "Dayofweek", {.below = false, .rightAlign = true});
}

TEST_F(GridTest, ColoursPicturesAndAttachedData)
{
    const QModelIndex i = grid.model()->index(1, 0);
    grid.setRowColors(1, Qt::yellow);
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    grid.setCellColors(1, 0, Qt::red, Qt::white);
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(grid.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));

    grid.setCellData(1, 0, 42);
    grid.setRowData(1, "k");
    QPixmap pm(8, 8);
    pm.fill(Qt::blue);
    grid.setCellPicture(1, 0, pm, Qt::AlignRight | Qt::AlignVCenter);
    // Attached things travel with their row through a sort.
    grid.sortByColumn(grid.columnByKey("Name"), Qt::AscendingOrder);
    EXPECT_EQ(grid.text(0, "Name"), "a");
    EXPECT_EQ(grid.cellData(0, 0).toInt(), 42);
    EXPECT_EQ(grid.rowData(0).toString(), "k");
    EXPECT_FALSE(grid.model()->index(0, 0).data(PictureRole).isNull());
    EXPECT_EQ(grid.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    grid.grab();  // paints the picture cell
}

TEST(GridEditors, DateEditorWithOptionalDate)
{
    DateCellEditor e(true, nullptr);
    e.setValue("20240229");
    EXPECT_EQ(e.value(), "20240229");
    e.checkBox()->setChecked(false);
    EXPECT_EQ(e.value(), QString());
    e.setValue(QString());
    EXPECT_FALSE(e.checkBox()->isChecked());
    DateCellEditor plain(false, nullptr);
    plain.setValue("20230105");
    EXPECT_EQ(plain.value(), "20230105");
    e.setValue("2025-03-31");  // a cell showing its date with dashes
    EXPECT_TRUE(e.checkBox()->isChecked());
    EXPECT_EQ(e.value(), "20250331");
}

TEST(GridEditors, WeekdayMaskFollowsTheBoxes)
{
    WeekdayMaskEditor e(nullptr);
    e.setValue(QStringLiteral("一.三.五.."));
    EXPECT_TRUE(e.box(1)->isChecked());
    EXPECT_FALSE(e.box(2)->isChecked());
    EXPECT_FALSE(e.box(0)->isChecked());
    EXPECT_EQ(e.value(), QStringLiteral("一.三.五.."));
    e.box(0)->click();  // 全部
    EXPECT_EQ(e.value(), QStringLiteral("一二三四五六日"));
    e.box(0)->click();
    EXPECT_EQ(e.value(), QString());  // seven dots are the empty mask
    e.setValue(QStringLiteral("一二三四五六日"));
    EXPECT_TRUE(e.box(0)->isChecked());
    e.box(7)->click();  // a day box leaves 全部 alone
    EXPECT_TRUE(e.box(0)->isChecked());
    EXPECT_EQ(e.value(), QStringLiteral("一二三四五六."));
    e.setValue("abc");
    EXPECT_EQ(e.value(), QString());
}

} // namespace

#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "rates/PricedLineGrid.h"
#include "support/UserTyping.h"
#include "support/TypedNumbers.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace k7;
using namespace k7::rates;

namespace {

// A rate card grid in the new style with two lengths and three typed lines.
class PricedLineGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.strDayStart = "0200";
        Session::install(&session);
        lines.resize(1200, 500);
        lines.setWindowTitle("广告刊例价");
        lines.setLengths({{12, 5, "5秒", "短"}, {13, 15, "15秒", "长"}});
        lines.setLineLayout(ratecardLayout(false));
        {
            PricedLineGrid::Loading loading(lines);
            lines.setLineCount(3);
            for (int r = 0; r < 3; ++r)
                lines.putCell(r, "Program_Name", QStringLiteral("节目%1").arg(r));
        }
        lines.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&lines));
    }
    void TearDown() override { Session::install(nullptr); }

    grid::Grid* g() const { return lines.grid(); }
    QTableView* view() const { return g()->view(); }
    QLineEdit* editor() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view()->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    }
    // Types into a cell as a user does: F2, the keys, Enter.
    void type(int row, const QString& key, const QString& keys)
    {
        g()->setCurrentCell(row, g()->columnByKey(key));
        QTest::keyClick(view(), Qt::Key_F2);
        QLineEdit* le = editor();
        ASSERT_NE(le, nullptr) << key.toStdString();
        le->selectAll();
        if (keys.toLatin1() == keys.toUtf8())
            QTest::keyClicks(le, keys);
        else
            le->insert(keys);
        QTest::keyClick(le, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void makeSlotLine(int row, int daypart)
    {
        lines.putCell(row, "Daypart_ID", daypart);
        lines.markSlotLine(row, true);
    }
    QPoint cellCenter(int r, int c) const { return view()->visualRect(g()->model()->index(r, c)).center(); }

    Session session;
    ui::ScopedSeams seams;
    PricedLineGrid lines;
};

TEST_F(PricedLineGridTest, DiscountTypedAsPercentOrFraction)
{
    QSignalSpy changed(&lines, &PricedLineGrid::changed);
    type(0, "Discount", "85");
    EXPECT_DOUBLE_EQ(lines.value(0, "Discount").toDouble(), 0.85);
    EXPECT_EQ(lines.text(0, "Discount"), "85.0%");
    EXPECT_GE(changed.count(), 1);

    type(0, "Discount", "150");
    EXPECT_EQ(seams.messages.texts(), QStringList{"折扣不能大小100%!"});
    EXPECT_EQ(seams.messages.shown.back().title, "广告刊例价");
    EXPECT_DOUBLE_EQ(lines.value(0, "Discount").toDouble(), 0.85);  // back to the text before the edit
    EXPECT_EQ(test::giveUpRefusedEntry(*g()), "150");

    seams.messages.clear();
    type(0, "Discount_Media", "-5");
    EXPECT_EQ(seams.messages.texts(), QStringList{"折扣不能小于0!"});
    EXPECT_TRUE(lines.value(0, "Discount_Media").toString().isEmpty());
    EXPECT_EQ(test::giveUpRefusedEntry(*g()), "-5");

    type(0, "Discount", "0");
    EXPECT_TRUE(lines.value(0, "Discount").toString().isEmpty());
    type(1, "Discount", "1.5");
    EXPECT_DOUBLE_EQ(lines.value(1, "Discount").toDouble(), 0.015);
}

// Numbers pasted into a cell's box (no key filter keeps anything out) are
// read whole against their columns: a refused one names the column and
// leaves the cell as it was. Texts stop at their columns' widths.
TEST_F(PricedLineGridTest, NumbersReadWholeAgainstTheirColumnsAndTextsStopAtTheirWidths)
{
    const auto enter = [this](const char* key, const QString& text) {
        ASSERT_TRUE(test::pasteIntoCell(*g(), 0, key, text)) << key;
    };
    struct Case {
        bool package;  // the package grid: its whole-number 次数
        const char* key;
        const char16_t* typed;
        const char* kept;  // null: refused with `why`
        const char16_t* why;
    } cases[] = {
        {false, "Discount", u"８５", "0.85", nullptr},
        {false, "Discount", u"1e2", nullptr, u"折扣必须是数字!"},
        {false, "Discount", u"100000", nullptr, u"折扣不能大小100%!"},
        {false, "Discount", u"0.12345", nullptr, u"折扣最多只能有4位小数!"},
        {false, "Price", u"12,345.6", "12345.6", nullptr},
        {false, "Price", u"0.005", nullptr, u"刊例价最多只能有2位小数!"},
        {false, "Price", u"99999999999999999999", nullptr, u"刊例价不能大于9,999,999,999,999.99!"},
        {false, "n_Field1", u"1e2", nullptr, u"说明6必须是数字!"},
        {true, "Spots", u"1,200", "1200", nullptr},
        {true, "Spots", u"15.9", nullptr, u"次数必须是整数!"},
        {true, "Spots", u"1e2", nullptr, u"次数必须是数字!"},
        {true, "Spots", u"3000000000", nullptr, u"次数不能大于2,147,483,647!"},
        {true, "Spots", u"99999999999999999999", nullptr, u"次数不能大于2,147,483,647!"},
        {true, "Spots", u"-1", nullptr, u"次数不能小于0!"},
    };
    for (const bool package : {false, true}) {
        lines.setLineLayout(package ? packageLayout() : ratecardLayout(false));
        for (const Case& c : cases) {
            if (c.package != package)
                continue;
            const QString typed = QString::fromUtf16(c.typed);
            SCOPED_TRACE(typed.toStdString() + " into " + c.key);
            seams.messages.clear();
            lines.putCell(0, c.key, "7");
            enter(c.key, typed);
            if (c.kept) {
                EXPECT_EQ(lines.value(0, c.key).toString(), c.kept);
                EXPECT_TRUE(seams.messages.shown.empty());
                continue;
            }
            EXPECT_EQ(seams.messages.texts(), QStringList{QString::fromUtf16(c.why)});
            EXPECT_EQ(lines.value(0, c.key).toString(), "7");
            EXPECT_EQ(test::giveUpRefusedEntry(*g()), typed);
        }
        // The columns' widths: 节目名称 50 characters on a rate card, 60 in a package; 时段位置 16 in both.
        const int program = package ? 60 : 50;
        enter("Program_Name", QString(program + 1, u'节'));
        EXPECT_EQ(lines.text(0, "Program_Name"), QString(program, u'节'));
        enter("Position", QString(17, u'位'));
        EXPECT_EQ(lines.text(0, "Position"), QString(16, u'位'));
    }
}

TEST_F(PricedLineGridTest, TimesStayWithinTheBroadcastDay)
{
    type(0, "Start_Time", "2530");
    EXPECT_EQ(lines.value(0, "Start_Time").toString(), "2530");
    EXPECT_EQ(lines.text(0, "Start_Time"), "25:30");
    EXPECT_TRUE(seams.messages.shown.empty());

    type(0, "Start_Time", "0130");
    EXPECT_EQ(seams.messages.texts(), QStringList{"时间输入错误!"});
    EXPECT_EQ(lines.value(0, "Start_Time").toString(), "2530");
    // The editor opens again on the cell with what was typed.
    QCoreApplication::processEvents();
    QLineEdit* le = editor();
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->text(), "01:30");
    QTest::keyClick(le, Qt::Key_Escape);

    // An emptied time is an empty time.
    g()->setCurrentCell(1, g()->columnByKey("End_Time"));
    QTest::keyClick(view(), Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    editor()->clear();
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(lines.value(1, "End_Time").toString().isEmpty());
}

TEST_F(PricedLineGridTest, SlotLinesTypedLinesAndLocks)
{
    makeSlotLine(1, 7);
    const QStringList slotOnly = {"Price", "Discount", "Price_Media", "Discount_Media", "Remark", "Length_Name"};
    for (const QString key : {"Program_Name", "Start_Time", "Dayofweek", "Vendor_Code", "Price", "Remark", "Length_Name"}) {
        EXPECT_EQ(lines.isCellEditable(1, key), slotOnly.contains(key)) << key.toStdString();
        EXPECT_TRUE(lines.isCellEditable(0, key)) << key.toStdString();
    }
    EXPECT_FALSE(lines.isCellEditable(0, "Daypart_ID"));
    // F2 on a slot line's programme opens nothing.
    g()->setCurrentCell(1, g()->columnByKey("Program_Name"));
    QTest::keyClick(view(), Qt::Key_F2);
    EXPECT_EQ(editor(), nullptr);

    // Without the change switch a side's prices and discounts lock; the other side stays open.
    PriceSwitches s;
    s.changeClient = false;
    lines.setSwitches(s);
    EXPECT_FALSE(lines.isCellEditable(0, "Price"));
    EXPECT_FALSE(lines.isCellEditable(0, "Discount"));
    EXPECT_TRUE(lines.isCellEditable(0, "Price_Media"));
    lines.putCell(0, "Price_Media", 500.0);
    EXPECT_EQ(lines.copyMediaPrices(), 0);

    // A window's lock and read-only mode close cells the rules open.
    lines.setSwitches({});
    lines.setCellLocked(0, "Remark", true);
    EXPECT_FALSE(lines.isCellEditable(0, "Remark"));
    EXPECT_TRUE(lines.isCellEditable(2, "Remark"));
    lines.setReadOnly(true);
    EXPECT_FALSE(lines.isCellEditable(2, "Remark"));
}

TEST_F(PricedLineGridTest, EntryRowGrowsOnlyOutsideLoadingAndStaysLast)
{
    EXPECT_EQ(lines.rowCount(), 4);
    type(3, "Program_Name", "新节目");
    EXPECT_EQ(lines.rowCount(), 5);
    EXPECT_TRUE(lines.isRowEmpty(4));
    type(0, "Remark", "x");
    EXPECT_EQ(lines.rowCount(), 5);
    {
        PricedLineGrid::Loading loading(lines);
        lines.setCell(4, "Remark", "loaded");
    }
    EXPECT_EQ(lines.rowCount(), 5);
    lines.putCell(4, "Remark", QVariant());

    // Dragging the entry row up puts it back at the end; a line dropped on
    // the entry row lands just above it.
    QTableView* frozen = nullptr;
    for (QTableView* v : g()->findChildren<QTableView*>())
        if (v != view())
            frozen = v;
    ASSERT_NE(frozen, nullptr);
    auto drag = [&](int from, int to) {
        QWidget* vp = frozen->viewport();
        const QPoint a = frozen->visualRect(g()->model()->index(from, 0)).center();
        const QPoint b = frozen->visualRect(g()->model()->index(to, 0)).center();
        QTest::mousePress(vp, Qt::LeftButton, {}, a);
        QTest::mouseMove(vp, (a + b) / 2);
        QTest::mouseMove(vp, b);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
    };
    drag(4, 1);
    EXPECT_TRUE(lines.isRowEmpty(4));
    EXPECT_EQ(lines.text(3, "Program_Name"), "新节目");
    drag(0, 4);
    EXPECT_TRUE(lines.isRowEmpty(4));
    EXPECT_EQ(lines.text(3, "Program_Name"), "节目0");
}

TEST_F(PricedLineGridTest, FillRespectsEachTargetCell)
{
    makeSlotLine(1, 7);
    lines.putCell(0, "Program_Name", "源");
    lines.putCell(0, "Discount_Media", 0.8);
    const int remark = g()->columnByKey("Vendor_Code");
    lines.putCell(0, "Vendor_Code", "V1");
    auto drag = [&](int c) {
        g()->setCurrentCell(0, c);
        const QRect r = view()->visualRect(g()->model()->index(0, c));
        QWidget* vp = view()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, r.bottomRight() - QPoint(1, 1));
        QTest::mouseMove(vp, cellCenter(1, c));
        QTest::mouseMove(vp, cellCenter(3, c));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, cellCenter(3, c));
    };
    seams.messages.answers = {ui::Answer::No};
    drag(remark);
    ASSERT_EQ(seams.messages.texts(), QStringList{"您确定要替换选定单元格内容为\"V1\"吗?"});
    EXPECT_TRUE(lines.text(2, "Vendor_Code").isEmpty());

    seams.messages.answers = {ui::Answer::Yes};
    drag(remark);
    EXPECT_EQ(lines.text(2, "Vendor_Code"), "V1");
    EXPECT_TRUE(lines.text(1, "Vendor_Code").isEmpty());  // a slot line keeps its code
    EXPECT_TRUE(lines.isRowEmpty(3));                     // the entry row is never filled
    EXPECT_EQ(lines.rowCount(), 4);

    seams.messages.answers = {ui::Answer::Yes};
    drag(g()->columnByKey("Discount_Media"));
    EXPECT_DOUBLE_EQ(lines.value(1, "Discount_Media").toDouble(), 0.8);  // open on a slot line
    EXPECT_DOUBLE_EQ(lines.value(2, "Discount_Media").toDouble(), 0.8);
}

// A column that takes capitals turns a pasted line's letters to capitals, and
// its limit holds after them (a letter may become two).
TEST_F(PricedLineGridTest, APastedLineTakesItsColumnsCapitals)
{
    LineLayout layout = ratecardLayout(false);
    for (LineColumn& c : layout.columns)
        if (c.key == QLatin1String("Vendor_Code")) {
            c.capitals = true;
            c.maxLength = 4;
        }
    lines.setLineLayout(layout);
    const int code = g()->columnByKey("Vendor_Code");
    ASSERT_GT(code, 0);
    g()->setCurrentCell(0, 1);
    lines.copyRowCommand();
    // What the clipboard holds by then: a line copied elsewhere.
    QStringList pieces(g()->columnCount() - 1, QString());
    pieces[code - 1] = QStringLiteral("ab-ß");
    QApplication::clipboard()->setText(pieces.join(u'\t'));
    g()->setCurrentCell(3, 1);
    lines.pasteRowCommand();
    EXPECT_EQ(lines.text(3, "Vendor_Code"), QStringLiteral("AB-S"));
}

TEST_F(PricedLineGridTest, RowCommandsAndPaste)
{
    makeSlotLine(0, 9);
    lines.putCell(0, "Item", 4);
    lines.putCell(0, "Start_Time", "0830");
    lines.putCell(0, "Discount", 0.9);
    QSignalSpy copied(&lines, &PricedLineGrid::copiedRowChanged);
    g()->setCurrentCell(0, 1);
    lines.copyRowCommand();
    EXPECT_TRUE(lines.hasCopiedRow());

    // Into the entry row: no question, a typed line without the slot or number, a new entry row.
    g()->setCurrentCell(3, 1);
    lines.pasteRowCommand();
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_EQ(lines.rowCount(), 5);
    EXPECT_EQ(lines.text(3, "Program_Name"), "节目0");
    EXPECT_EQ(lines.value(3, "Start_Time").toString(), "0830");
    EXPECT_DOUBLE_EQ(lines.value(3, "Discount").toDouble(), 0.9);
    EXPECT_FALSE(lines.isSlotLine(3));
    EXPECT_TRUE(lines.value(3, "Item").toString().isEmpty());
    // Text copied elsewhere brings no slot key either.
    QApplication::clipboard()->setText("77\t0900");
    g()->setCurrentCell(2, 1);
    seams.messages.answers = {ui::Answer::Yes};
    lines.pasteRowCommand();
    EXPECT_EQ(seams.messages.texts(), QStringList{"现有数据将被覆盖,您确定要继续吗?"});
    EXPECT_FALSE(lines.isSlotLine(2));
    EXPECT_EQ(lines.value(2, "Start_Time").toString(), "0900");

    // Delete does nothing on the entry row; on a line it forgets the copy.
    g()->setCurrentCell(4, 1);
    lines.deleteRowCommand();
    EXPECT_EQ(lines.rowCount(), 5);
    g()->setCurrentCell(1, 1);
    lines.deleteRowCommand();
    EXPECT_EQ(lines.rowCount(), 4);
    EXPECT_FALSE(lines.hasCopiedRow());
    EXPECT_FALSE(copied.last().at(0).toBool());

    // Insert needs a place.
    g()->setCurrentCell(1, 1);
    lines.insertRowCommand();
    EXPECT_EQ(lines.rowCount(), 5);
    EXPECT_TRUE(lines.isRowEmpty(1));
}

// The row menu opens on a right click over a line, as the window system sends it.
TEST_F(PricedLineGridTest, RightClickOverALineOpensTheRowMenu)
{
    const QPoint at = view()->visualRect(view()->model()->index(1, g()->columnByKey("Program_Name"))).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view()->viewport(), &e);
    EXPECT_TRUE(lines.rowMenu()->isVisible());
    EXPECT_EQ(g()->currentRow(), 1);
    lines.rowMenu()->hide();
}

// A right click on a cell being typed in opens the row menu, not the text
// box's own menu, and keeps what was typed; so do the Menu key and Shift+F10.
TEST_F(PricedLineGridTest, RowMenuOverTheOpenEditorAndFromTheKeys)
{
    const int name = g()->columnByKey("Program_Name");
    g()->setCurrentCell(1, name);
    QTest::keyClick(view(), Qt::Key_F2);
    QLineEdit* le = editor();
    ASSERT_NE(le, nullptr);
    le->setText(QStringLiteral("新节目"));
    QContextMenuEvent e(QContextMenuEvent::Mouse, le->rect().center(), le->mapToGlobal(le->rect().center()));
    QApplication::sendEvent(le, &e);
    EXPECT_EQ(QApplication::activePopupWidget(), lines.rowMenu());
    EXPECT_EQ(lines.text(1, "Program_Name"), QStringLiteral("新节目"));
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->hide();

    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                              {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& [key, mods] : keys) {
        g()->setCurrentCell(2, name);
        QTest::keyClick(view(), key, mods);
        EXPECT_EQ(QApplication::activePopupWidget(), lines.rowMenu()) << key;
        EXPECT_EQ(g()->currentRow(), 2);
        lines.rowMenu()->hide();
    }
}

TEST_F(PricedLineGridTest, LengthPickFillsTheLengthCellsAndPricesCopy)
{
    const QModelIndex idx = g()->model()->index(0, g()->columnByKey("Length_Name"));
    ASSERT_TRUE(g()->model()->setData(idx, "13"));
    EXPECT_EQ(lines.value(0, "Length_ID").toInt(), 13);
    EXPECT_EQ(lines.value(0, "Length").toInt(), 15);
    EXPECT_EQ(lines.text(0, "Length_Name"), "15秒");
    EXPECT_EQ(lines.text(0, "Length_Remark"), "长");
    ASSERT_TRUE(g()->model()->setData(idx, "99"));
    EXPECT_TRUE(lines.value(0, "Length_ID").toString().isEmpty());
    EXPECT_TRUE(lines.text(0, "Length_Name").isEmpty());

    lines.putCell(0, "Price_Media", 500.0);
    lines.putCell(1, "Price_Media", 500.0);
    lines.putCell(1, "Price", 450.0);
    EXPECT_EQ(lines.copyMediaPrices(), 1);
    EXPECT_DOUBLE_EQ(lines.number(0, "Price"), 500);
    EXPECT_DOUBLE_EQ(lines.number(1, "Price"), 450);
}

} // namespace

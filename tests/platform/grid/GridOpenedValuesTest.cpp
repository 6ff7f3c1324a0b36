// A cell's editor opened on a stored value and left without a change leaves
// the value as it was stored, whatever its kind (a date, a time, a weekday
// mask, a drop-down, a tick, a text with a button), also a value the editor
// cannot show or would write another way, and the window hears of no edit.
// A change is still taken.
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace k7::grid;

namespace {

enum class Open { F2, DoubleClick };
// How the editor is left: its keys, its "关闭", a click on another cell; a
// tick cell has no editor to leave.
enum class Leave { Enter, Tab, Escape, Close, ClickAway, None };

struct Way {
    Open open;
    Leave leave;
};

std::string describe(const QVariant& v)
{
    return std::string(v.metaType().name() ? v.metaType().name() : "invalid") + (v.isNull() ? " null " : " ")
           + v.toString().toStdString();
}

std::string describe(Way w)
{
    static const char* const opens[] = {"F2", "double click"};
    static const char* const leaves[] = {"Enter", "Tab", "Esc", "关闭", "a click on another cell", "-"};
    return std::string(opens[int(w.open)]) + ", " + leaves[int(w.leave)];
}

// The stored value to the byte: its type, whether it is null, its content.
::testing::AssertionResult sameValue(const QVariant& held, const QVariant& stored)
{
    const auto nullString = [](const QVariant& v) { return v.typeId() == QMetaType::QString && v.toString().isNull(); };
    const auto bits = [](const QVariant& v) {
        const double d = v.toDouble();
        return QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
    };
    const bool same = held.typeId() == QMetaType::Double ? bits(held) == bits(stored) : held == stored;
    if (held.metaType() == stored.metaType() && held.isNull() == stored.isNull()
        && nullString(held) == nullString(stored) && same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "holds " << describe(held) << ", was stored " << describe(stored);
}

const QVariant nullText = QVariant(QMetaType::fromType<QString>());

class GridOpenedValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(1000, 400);
        grid.setColumns({
            {.key = "Name", .headers = {"名称"}, .width = 80},
            {.key = "Start_Date", .headers = {"开始日期"}, .width = 110, .type = DataType::Date,
             .format = "####-##-##", .editor = Editor::Date},
            {.key = "End_Date", .headers = {"结束日期"}, .width = 110, .type = DataType::Date,
             .format = "####-##-##", .editor = Editor::Date, .optionalDate = true},
            {.key = "Start_Time", .headers = {"开始时间"}, .width = 70, .type = DataType::Time, .format = "##:##",
             .editMask = "00:00"},
            {.key = "Length_ID", .headers = {"长度"}, .width = 80, .editor = Editor::Combo,
             .comboList = "#1*1;1\t30秒|#2;2\t15秒|"},
            {.key = "Pick", .headers = {"选"}, .width = 40, .type = DataType::Boolean},
            {.key = "Client", .headers = {"客户"}, .width = 80, .editor = Editor::Button, .maxLength = 3},
            {.key = "Amount", .headers = {"金额"}, .width = 90, .type = DataType::Number, .format = "#,##0.00"},
            {.key = "Dayofweek", .headers = {"播出星期"}, .width = 90, .editor = Editor::WeekdayMask},
            {.key = "Note", .headers = {"备注"}, .width = 200},
        });
        grid.setRowCount(3);
        grid.setEditable(true);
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
    // Where the keys typed into an open editor go: the box it hands its focus to.
    static QWidget* keyTarget(QWidget* w)
    {
        while (w->focusProxy())
            w = w->focusProxy();
        return w;
    }
    QPoint cellCenter(int row, const char* key) const
    {
        return view()->visualRect(grid.model()->index(row, grid.columnByKey(key))).center();
    }
    // What the window system sends for a double click.
    void doubleClick(int row, const char* key)
    {
        QWidget* port = view()->viewport();
        const QPoint at = cellCenter(row, key);
        QTest::mousePress(port, Qt::LeftButton, {}, at);
        QTest::mouseRelease(port, Qt::LeftButton, {}, at);
        QTest::mousePress(port, Qt::LeftButton, {}, at);
        QTest::mouseDClick(port, Qt::LeftButton, {}, at);
        QTest::mouseRelease(port, Qt::LeftButton, {}, at);
    }
    // Opens (row, key) as `open` says; the editor, or null for a tick cell.
    QWidget* open(int row, const char* key, Open how)
    {
        // The cursor starts elsewhere, so that the cell is not clicked while selected.
        grid.setCurrentCell(row == 0 ? 1 : 0, grid.columnByKey("Name"));
        if (how == Open::F2) {
            grid.setCurrentCell(row, grid.columnByKey(key));
            QTest::keyClick(view(), Qt::Key_F2);
        } else {
            doubleClick(row, key);
        }
        return editor();
    }
    void leave(QWidget* opened, Leave how)
    {
        QWidget* keys = opened ? keyTarget(opened) : view();
        switch (how) {
        case Leave::Enter: QTest::keyClick(keys, Qt::Key_Return); break;
        case Leave::Tab:
            // A date box takes Tab from one part of the date to the next first.
            for (int i = 0; i < 4 && editor(); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : keys, Qt::Key_Tab);
            break;
        case Leave::Escape: QTest::keyClick(keys, Qt::Key_Escape); break;
        case Leave::Close: {
            auto* popup = qobject_cast<WeekdayMaskEditor*>(opened);
            ASSERT_NE(popup, nullptr);
            QTest::mouseClick(popup->closeButton(), Qt::LeftButton);
            break;
        }
        case Leave::ClickAway:
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(0, "Name"));
            break;
        case Leave::None: break;
        }
        QCoreApplication::processEvents();
    }

    Grid grid;
};

} // namespace

// Each kind with values its editor cannot show (a date naming no day, a
// mask of other letters or length), would write another way (a date with
// dashes or as a date, a key stored as a number, NULL as an empty text, a
// full week in digits, a number past its fifteenth digit) or would cut (a
// text longer than its column), opened and left every way the kind allows.
// A tick cell opens no editor: F2 and the keys that leave one pass it by.
TEST_F(GridOpenedValues, AnEditorLeftWithoutAChangeKeepsTheStoredValue)
{
    const std::vector<Way> keysAndMouse = {{Open::F2, Leave::Enter}, {Open::F2, Leave::Tab}, {Open::F2, Leave::Escape},
                                           {Open::F2, Leave::ClickAway}, {Open::DoubleClick, Leave::Enter}};
    // A masked box takes no Tab while it holds what its mask refuses.
    const std::vector<Way> noTab = {{Open::F2, Leave::Enter}, {Open::F2, Leave::Escape}, {Open::F2, Leave::ClickAway},
                                    {Open::DoubleClick, Leave::Enter}};
    // The weekday boxes take Tab from one to the next.
    const std::vector<Way> popup = {{Open::F2, Leave::Close}, {Open::F2, Leave::Enter}, {Open::F2, Leave::Escape},
                                    {Open::F2, Leave::ClickAway}, {Open::DoubleClick, Leave::Close}};
    const std::vector<Way> tick = {{Open::F2, Leave::Enter}, {Open::F2, Leave::Tab}, {Open::F2, Leave::Escape}};
    const struct {
        const char* key;
        std::vector<QVariant> stored;
        std::vector<Way> ways;
    } kinds[] = {
        {"Start_Date",
         {"20270230", "2027", "abc", "2027-02-03", "00500101", QDate(2027, 2, 3), "20270203"},
         keysAndMouse},
        {"End_Date", {"20270230", "abc", QVariant(), nullText, "2027-02-03", "20270203"}, keysAndMouse},
        {"Start_Time", {"abc", "2500", "930", 930, "0930"}, noTab},
        {"Length_ID", {1, qlonglong(2), "9", QVariant(), nullText, "1"}, keysAndMouse},
        {"Pick", {-1, "2", true, QVariant(), "*", 1, 0}, tick},
        {"Client", {"abcdef", 12345, "abc"}, keysAndMouse},
        {"Amount", {0.1 + 0.2, std::nan(""), "abc", qlonglong(1) << 60, 1234.5}, keysAndMouse},
        {"Dayofweek", {"一三五", "abc", "1234567", ".......", QVariant(), nullText, "一.三.五.."}, popup},
    };
    for (const auto& kind : kinds) {
        for (const QVariant& stored : kind.stored) {
            for (const Way& way : kind.ways) {
                SCOPED_TRACE(std::string(kind.key) + " stored " + describe(stored) + ", " + describe(way));
                grid.setValue(1, kind.key, stored);
                QSignalSpy edits(&grid, &Grid::cellChanged);
                QSignalSpy cells(grid.model(), &QAbstractItemModel::dataChanged);
                QWidget* opened = open(1, kind.key, way.open);
                if (kind.key != std::string("Pick")) {
                    ASSERT_NE(opened, nullptr);
                }
                leave(opened, way.leave);
                EXPECT_EQ(editor(), nullptr);
                EXPECT_TRUE(sameValue(grid.value(1, kind.key), stored));
                EXPECT_EQ(edits.count(), 0);
                EXPECT_EQ(cells.count(), 0);
            }
        }
    }
}

// A change goes in as before; a change taken back before the editor is
// left leaves the stored value, also where the editor wrote on the way
// (the weekday boxes, the two clicks of a double click on a tick).
TEST_F(GridOpenedValues, AChangeIsTakenAndAChangeTakenBackIsNot)
{
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    const auto typed = [](const char* text) {
        return [text](QWidget* e) {
            QWidget* box = e->focusProxy() ? e->focusProxy() : e;
            if (auto* le = qobject_cast<QLineEdit*>(box))
                le->selectAll();
            QTest::keyClicks(box, text);
        };
    };
    const auto keys = [](std::initializer_list<Qt::Key> pressed) {
        return [pressed = std::vector<Qt::Key>(pressed)](QWidget* e) {
            QWidget* box = e;
            while (box->focusProxy())
                box = box->focusProxy();
            for (Qt::Key k : pressed)
                QTest::keyClick(box, k);
        };
    };
    const auto day = [](std::initializer_list<int> boxes) {
        return [boxes = std::vector<int>(boxes)](QWidget* e) {
            auto* popup = qobject_cast<WeekdayMaskEditor*>(e);
            ASSERT_NE(popup, nullptr);
            for (int b : boxes)
                QTest::mouseClick(popup->box(b), Qt::LeftButton);
        };
    };
    const auto click = [this](const char* key, int times = 1) {
        return [this, key, times](QWidget*) {
            for (int i = 0; i < times; ++i)
                QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCenter(1, key));
        };
    };
    // A screen reader's toggle on the tick cell of row 1.
    const auto readerToggles = [this](int times) {
        return [this, times](QWidget*) {
            QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view());
            ASSERT_NE(table, nullptr);
            QAccessibleInterface* cell = table->tableInterface()->cellAt(1, grid.columnByKey("Pick"));
            ASSERT_NE(cell, nullptr);
            for (int i = 0; i < times; ++i)
                cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        };
    };
    const struct {
        const char* what;
        const char* key;
        QVariant stored;
        Way way;
        std::function<void(QWidget*)> change;
        QVariant held;
        int edits;  // cellChanged signals, each a write of the cell
    } cases[] = {
        {"a day typed over no day", "Start_Date", "20270230", {Open::F2, Leave::Enter}, typed("2027-03-01"),
         "20270301", 1},
        {"a day typed over a day", "Start_Date", "20270203", {Open::DoubleClick, Leave::Tab}, typed("2027-03-01"),
         "20270301", 1},
        {"the day moved and moved back", "Start_Date", "abc", {Open::F2, Leave::Enter}, keys({Qt::Key_Up, Qt::Key_Down}),
         "abc", 0},
        {"a day ticked where none could be read", "End_Date", "abc", {Open::F2, Leave::Enter},
         [](QWidget* e) { QTest::mouseClick(qobject_cast<DateCellEditor*>(e)->checkBox(), Qt::LeftButton); }, today,
         1},
        {"no day any more", "End_Date", "20270203", {Open::F2, Leave::Enter},
         [](QWidget* e) { QTest::mouseClick(qobject_cast<DateCellEditor*>(e)->checkBox(), Qt::LeftButton); },
         nullText, 1},
        {"a time typed over an unreadable one", "Start_Time", "abc", {Open::F2, Leave::Enter}, typed("0930"), "0930",
         1},
        {"the next length picked", "Length_ID", 1, {Open::F2, Leave::Enter}, keys({Qt::Key_Down}), "2", 1},
        {"a length picked over an unknown key", "Length_ID", "9", {Open::F2, Leave::Tab}, keys({Qt::Key_Down}), "1", 1},
        {"the length moved and moved back", "Length_ID", 1, {Open::F2, Leave::Enter},
         keys({Qt::Key_Down, Qt::Key_Up}), 1, 0},
        {"a tick taken off by Space", "Pick", -1, {Open::F2, Leave::None}, keys({Qt::Key_Space}), 0, 1},
        {"a tick taken off and put back", "Pick", -1, {Open::F2, Leave::None}, keys({Qt::Key_Space, Qt::Key_Space}),
         -1, 2},
        {"a tick clicked", "Pick", "2", {Open::F2, Leave::None}, click("Pick"), 0, 1},
        {"a tick clicked off and on", "Pick", "2", {Open::F2, Leave::None}, click("Pick", 2), "2", 2},
        {"a tick toggled off and on by a reader", "Pick", true, {Open::F2, Leave::None}, readerToggles(2), true, 2},
        {"a long text shortened", "Client", "abcdef", {Open::F2, Leave::Enter}, keys({Qt::Key_End, Qt::Key_Backspace}),
         "abcde", 1},
        {"a day ticked in an unreadable mask", "Dayofweek", "一三五", {Open::F2, Leave::Close}, day({1}),
         QStringLiteral("一......"), 1},
        {"a day taken off a full week in digits", "Dayofweek", "1234567", {Open::DoubleClick, Leave::Close}, day({7}),
         QStringLiteral("一二三四五六."), 1},
        {"a day ticked and unticked", "Dayofweek", "一三五", {Open::F2, Leave::Close}, day({1, 1}), "一三五", 2},
        {"全部 unticked and ticked", "Dayofweek", "1234567", {Open::F2, Leave::Enter}, day({0, 0}), "1234567", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid.setValue(1, c.key, c.stored);
        QSignalSpy edits(&grid, &Grid::cellChanged);
        QWidget* opened = open(1, c.key, c.way.open);
        if (c.way.leave != Leave::None) {
            ASSERT_NE(opened, nullptr);
        }
        if (c.change)
            c.change(opened ? opened : view());
        leave(opened, c.way.leave);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_TRUE(sameValue(grid.value(1, c.key), c.held));
        EXPECT_EQ(edits.count(), c.edits);
    }
}

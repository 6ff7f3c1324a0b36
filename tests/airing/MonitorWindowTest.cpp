// The ad monitoring window as a user drives it: the spots of an order, the
// ticks and the two airing commands, the reason's edit rule, Ctrl+S, the
// question before closing and the airing proof.
#include "MonitorFixture.h"
#include "OrderTabWindowSupport.h"
#include "airing/MonitorWindow.h"
#include "platform/grid/Grid.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace k7::test {
namespace {

using namespace k7::airing;
using C = core::ToolbarCommand;

class MonitorWindows : public MonitorDb {
protected:
    void SetUp() override
    {
        MonitorDb::SetUp();
        session().intDisplayMode = 0;
    }
    // The window with the detail of O1 on view.
    static void showDetail(MonitorWindow& w)
    {
        w.resize(900, 600);
        w.show();
        w.grid()->setCurrentCell(0, 1);
        w.tabs()->setCurrentIndex(1);
    }
    // A click on the row's tick box, as the mouse gives it.
    static void tick(MonitorWindow& w, int row)
    {
        grid::Grid* d = w.detailGrid();
        QTableView* v = d->view();
        const QRect cell = v->visualRect(d->model()->index(row, d->columnByKey("Tick")));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString logCount(const QString& action)
    {
        return column("SELECT COUNT(*) FROM Log WHERE Program_ID='Monitor' AND Action_Name=?", {action});
    }
};

TEST_P(MonitorWindows, TheDetailHasOneRowPerSpotOfTheCurrentOrder)
{
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag=1, Reason='停电' WHERE Item=101 AND ID=2"));
    MonitorWindow w;
    EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join('/').toStdString();
    EXPECT_EQ(w.objectName(), "frm0504");
    EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), (QStringList{"O1", "O2"}));
    EXPECT_EQ(w.grid()->model()->column(w.grid()->columnByKey("Media_Type")).headers.value(0), "媒体类型");
    EXPECT_FALSE(w.allows(C::Save));  // Save belongs to the detail tab
    EXPECT_FALSE(w.airedButton()->isEnabled());

    showDetail(w);
    grid::Grid* d = w.detailGrid();
    EXPECT_EQ(shownColumn(d, "Show_Date"), (QStringList{"2027-01-15", "2027-01-15", "2027-01-16", "2027-02-03", "2027-01-15"}));
    EXPECT_EQ(shownColumn(d, "ID"), (QStringList{"1", "2", "1", "1", "1"}));
    EXPECT_EQ(shownColumn(d, "Show_Flag"), (QStringList{"未播", "已播", "未播", "未播", "未播"}));
    EXPECT_EQ(d->text(1, "Reason"), "停电");
    EXPECT_EQ(d->text(0, "ProductName"), "米酒-A春节篇");
    EXPECT_EQ(d->text(0, "Start_Time"), "9:30");
    EXPECT_TRUE(w.allows(C::Save));
    EXPECT_TRUE(w.airedButton()->isEnabled());

    // Another order chosen on the list: the detail follows it.
    w.tabs()->setCurrentIndex(0);
    w.grid()->setCurrentCell(1, 1);
    w.tabs()->setCurrentIndex(1);
    EXPECT_EQ(shownColumn(d, "Item"), (QStringList{"105"}));
}

TEST_P(MonitorWindows, TheReasonTakesAnEditOnNotAiredRowsOnly)
{
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag=1 WHERE Item=101 AND ID=2"));
    struct Case {
        const char* name;
        const char* rights;
        int row;
        const char* column;
        bool taken;
    } cases[] = {
        {"reason of a spot not aired", "1111", 0, "Reason", true},
        {"reason of an aired spot", "1111", 1, "Reason", false},
        {"remark of an aired spot", "1111", 1, "Show_Remark", true},
        {"remark without the Change right", "0111", 0, "Show_Remark", false},
        {"the airing state itself", "1111", 0, "Show_Flag", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session().strRights = c.rights;
        MonitorWindow w;
        showDetail(w);
        grid::Grid* d = w.detailGrid();
        const QString before = d->text(c.row, c.column);
        d->pasteText("节目调整", c.row, d->columnByKey(c.column));
        EXPECT_EQ(d->text(c.row, c.column) == "节目调整", c.taken);
        EXPECT_EQ(w.spots().marked(c.row), c.taken);
        EXPECT_EQ(w.spots().changed(), c.taken);
        EXPECT_EQ(w.missedButton()->isEnabled(), c.rights[0] == '1');
        if (!c.taken) {
            EXPECT_EQ(d->text(c.row, c.column), before);
        }
    }
    // Marked not aired, the aired row's reason opens.
    session().strRights = "1111";
    MonitorWindow w;
    showDetail(w);
    tick(w, 1);
    w.missedButton()->click();
    w.detailGrid()->pasteText("停电", 1, w.detailGrid()->columnByKey("Reason"));
    EXPECT_EQ(w.detailGrid()->text(1, "Reason"), "停电");
}

TEST_P(MonitorWindows, TickThreeMarkThemAiredAndCtrlSWritesAndLogsThem)
{
    MonitorWindow w;
    showDetail(w);
    // Nothing ticked: the command changes nothing.
    w.airedButton()->click();
    EXPECT_FALSE(w.spots().changed());
    for (const int row : {0, 2, 4})
        tick(w, row);
    ASSERT_TRUE(w.spots().ticked(2));
    EXPECT_FALSE(w.spots().changed());  // ticks are no changes
    w.airedButton()->click();
    EXPECT_EQ(shownColumn(w.detailGrid(), "Show_Flag"), (QStringList{"已播", "未播", "已播", "未播", "已播"}));
    EXPECT_EQ(shownColumn(w.detailGrid(), "ChangeFlag"), (QStringList{"1", "", "1", "", "1"}));
    // The save runs under the rights the window took, not those of a window opened since.
    session().strRights = "0111";
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    EXPECT_EQ(flags(101), "20270115,1,1,,|20270115,2,0,,|20270116,1,1,,|20270203,1,0,,");
    EXPECT_EQ(flags(102), "20270115,1,1,,");
    EXPECT_EQ(logCount("编辑"), "3");
    EXPECT_EQ(shownColumn(w.detailGrid(), "ChangeFlag"), (QStringList{"", "", "", "", ""}));
    EXPECT_FALSE(w.spots().changed());
    // Saved, the window closes without a question.
    seams.messages.clear();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(seams.messages.texts().isEmpty());
}

// The detail read O1's line 102; it was deleted since and its number went
// to a line of O2. The save is refused with the re-read message, never a
// success, and every mark stays for the user to read again.
TEST_P(MonitorWindows, ASaveReachingAnotherOrdersSpotIsRefusedAndTheMarksStay)
{
    MonitorWindow w;
    showDetail(w);
    w.selectAllButton()->click();
    w.airedButton()->click();
    ASSERT_EQ(w.spots().marks().size(), 5u);
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Order_ID='O2' WHERE Item=102"));
    const QString before = flags(101) + '/' + flags(102);
    seams.messages.clear();
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"数据已被更新,请重新查询!"});
    EXPECT_EQ(flags(101) + '/' + flags(102), before);
    EXPECT_EQ(logCount("编辑"), "0");
    EXPECT_TRUE(w.spots().changed());
    EXPECT_EQ(shownColumn(w.detailGrid(), "ChangeFlag"), (QStringList{"1", "1", "1", "1", "1"}));
}

TEST_P(MonitorWindows, ClosingWithMarksAsksAndTheAnswerDecides)
{
    struct Case {
        const char* name;
        ui::Answer answer;
        bool saveFails;
        bool closes;
        const char* written;
    } cases[] = {
        {"cancel", ui::Answer::Cancel, false, false, "0"},
        {"no", ui::Answer::No, false, true, "0"},
        {"yes", ui::Answer::Yes, false, true, "1"},
        {"yes, but the save fails", ui::Answer::Yes, true, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Remark=''"));
        if (c.saveFails)
            refuseUpdatesOf(101);
        MonitorWindow w;
        showDetail(w);
        w.selectAllButton()->click();
        w.clearTicksButton()->click();
        w.detailGrid()->pasteText("准时", 0, w.detailGrid()->columnByKey("Show_Remark"));
        ASSERT_TRUE(w.spots().changed());
        seams.messages.clear();
        seams.messages.answers = {c.answer};
        EXPECT_EQ(w.close(), c.closes);
        ASSERT_FALSE(seams.messages.shown.empty());
        EXPECT_EQ(seams.messages.shown.front().text, "数据已被修改,是否保存其修改的内容?");
        EXPECT_EQ(seams.messages.shown.front().buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(column("SELECT COUNT(*) FROM ad_Order_Spot WHERE Show_Remark='准时'"), c.written);
        // A failed save keeps the mark for the next try.
        EXPECT_EQ(w.spots().marked(0), !c.closes || c.answer == ui::Answer::No);
    }
}

TEST_P(MonitorWindows, PrintOnTheListWritesTheProofWorkbook)
{
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag=1 WHERE Item IN (101, 102)"));
    MonitorWindow w;
    ASSERT_TRUE(w.allows(C::Print));
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(seams.desktop.opened.size(), 1) << seams.messages.texts().join('/').toStdString();
    EXPECT_TRUE(QFileInfo::exists(seams.desktop.opened.front()));
    EXPECT_EQ(logCount("打印"), "1");

    // On the detail tab Print does nothing.
    showDetail(w);
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seams.desktop.opened.size(), 1);

    // An order without an aired spot has nothing to print and logs nothing.
    w.tabs()->setCurrentIndex(0);
    w.grid()->setCurrentCell(1, 1);
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"没有资料可以打印!"});
    EXPECT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(logCount("打印"), "1");
}

} // namespace

K7_DB_TEST_SUITE(MonitorWindows);

} // namespace k7::test

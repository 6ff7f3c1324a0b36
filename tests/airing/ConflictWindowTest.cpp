// The order conflict view as a user drives it.
#include "ConflictFixture.h"
#include "OrderTabWindowSupport.h"
#include "airing/ConflictWindow.h"
#include "platform/grid/Grid.h"

#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace k7::test {
namespace {

using namespace k7::airing;
using C = core::ToolbarCommand;

// TEST_P makes each test a parameterized case, run for every parameter the suite registers at its
// end.
class ConflictWindows : public OrderTabWindowTest<ConflictDb> {
protected:
    void SetUp() override
    {
        OrderTabWindowTest::SetUp();
        Recordset rs;
        ASSERT_TRUE(db().select("SELECT COUNT(*) FROM sys_Flow WHERE Item=1", {}, rs));
        // The Item 1 row is inserted only when none exists, so data that already holds it gets no
        // duplicate.
        if (rs.text(0, 0) == "0") {
            ASSERT_TRUE(db().exec("INSERT INTO sys_Flow (Item, Flow_Title) VALUES (1, '审核')"));
        }
    }
    // COUNT(*) yields one row. An empty string therefore only comes from a select that returned
    // nothing, which the EXPECT reports.
    QString logCount()
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT COUNT(*) FROM Log WHERE Program_ID = 'OrderConflict' AND Action_Name = '打印' "
                                "AND Description = '输出客户订单冲突报表'",
                                {}, rs));
        return rs.size() ? rs.text(0, 0) : QString();
    }
};

TEST_P(ConflictWindows, ListsTheConflictingOrdersAndTheirSpotsOnTheDetailTab)
{
    // Adds two control rows for item 5 and media type XT. c_Field1 gets the header 版本 and stays
    // shown, while Position gets Hide_Flag 1; the header and hidden checks below depend on these
    // rows.
    ASSERT_TRUE(db().exec("INSERT INTO sys_MediaType_Control_Detail (Item, Media_Type_SYS, Col, Field_ID, Field_Name, "
                          "Hide_Flag, Format) VALUES (5, 'XT', 1, 'c_Field1', '版本', 0, ''), "
                          "(5, 'XT', 2, 'Position', '位置', 1, '')"));
    ConflictWindow w;
    // The joined message texts appear in the failure output, so an unexpected dialog is named.
    EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join('/').toStdString();
    EXPECT_EQ(w.objectName(), "frm0505");
    EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), (QStringList{"FIRST", "LAST"}));
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    EXPECT_TRUE(w.tabs()->isTabEnabled(1));
    EXPECT_TRUE(w.allows(C::Find));
    EXPECT_TRUE(w.allows(C::Print));
    EXPECT_FALSE(w.allows(C::New));

    // The first order is current without a click.
    w.tabs()->setCurrentIndex(1);
    // Once tab 1 is current, only the detail grid is visible to the window and the list grid is
    // not.
    grid::Grid* d = w.detailGrid();
    EXPECT_TRUE(d->isVisibleTo(&w));
    EXPECT_FALSE(w.grid()->isVisibleTo(&w));
    EXPECT_EQ(shownColumn(d, "Show_Date"), (QStringList{"2027-01-10", "2027-01-10", "2027-01-11", "2027-01-11"}));
    EXPECT_EQ(shownColumn(d, "Reason"), (QStringList{"设备检修", "线路加固", "设备检修", "设备检修"}));
    // Start times appear without a leading zero on the hour, as 9:30 on row 0 and 14:30 on row 2.
    EXPECT_EQ(d->text(0, "Start_Time"), "9:30");
    EXPECT_EQ(d->text(2, "Start_Time"), "14:30");
    EXPECT_EQ(d->text(0, "DMStart_Date"), "2027-01-10");
    // The order's media type renames and hides columns; the others keep theirs.
    EXPECT_EQ(d->model()->column(d->columnByKey("c_Field1")).headers.value(0), "版本");
    EXPECT_TRUE(d->model()->column(d->columnByKey("Position")).hidden);
    // Reason has no control row, so it keeps its own header.
    EXPECT_EQ(d->model()->column(d->columnByKey("Reason")).headers.value(0), "维护原因");

    // Back on the list another order is chosen: the detail follows it.
    w.tabs()->setCurrentIndex(0);
    // Row 1 is LAST. Returning to tab 1 reloads the detail for it, and it has one spot.
    w.grid()->setCurrentCell(1, 1);
    w.tabs()->setCurrentIndex(1);
    EXPECT_EQ(shownColumn(d, "Show_Date"), (QStringList{"2027-01-12"}));

    // A refresh comes back to the list tab.
    QTest::keyClick(&w, Qt::Key_F5);
    // F5 brings the window back to tab 0, even though tab 1 was current.
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
}

TEST_P(ConflictWindows, TheClientScopeAloneDecidesWhichConflictsAUserSees)
{
    // Markets, media types, media and slots granted to nobody: a user who
    // sees the client's orders still sees their conflicts.
    session().blnAllMarkets = session().blnAllMediaTypes = session().blnAllMedia = session().blnAllDayparts = false;
    // owner is written into Create_User of every client, and orders is what the list must then
    // show.
    struct Case {
        const char* name;
        const char* owner;
        QStringList orders;
    } cases[] = {
        {"the user's client", "ann", {"FIRST", "LAST"}},
        {"another user's client", "bob", {}},
    };
    // With every other scope flag already off, only the client scope is left to filter the list.
    session().blnAllClients = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every crm_Client row is updated at once. A new window on each pass reads the list again
        // under the new owner.
        ASSERT_TRUE(db().exec("UPDATE crm_Client SET Create_User=?", {c.owner}));
        ConflictWindow w;
        EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), c.orders);
    }
}

TEST_P(ConflictWindows, TheMediaTypeColumnIsNamedInFull)
{
    ConflictWindow w;
    const int col = w.grid()->columnByKey("Media_Type");
    ASSERT_GE(col, 0);
    EXPECT_EQ(w.grid()->model()->column(col).headers.value(0), "媒体类型");
    // Each width is compared as a grid::twips value, 900 for Media_Type and 2505 for Client_Name.
    EXPECT_EQ(w.grid()->model()->column(col).width, grid::twips(900));
    EXPECT_EQ(w.grid()->model()->column(w.grid()->columnByKey("Client_Name")).width, grid::twips(2505));
}

TEST_P(ConflictWindows, ExportOfEitherTabWritesItsLogRow)
{
    ConflictWindow w;
    ASSERT_EQ(w.grid()->rowCount(), 2);
    // Ctrl+P opens one output through the desktop seam and writes one print log row.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(logCount(), "1");
    w.grid()->setCurrentCell(0, 1);
    // Making row 0 current and switching to tab 1 makes the second Ctrl+P export the detail. It
    // still counts as a print, so both counters reach 2.
    w.tabs()->setCurrentIndex(1);
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seams.desktop.opened.size(), 2);
    EXPECT_EQ(logCount(), "2");
}

TEST_P(ConflictWindows, WithoutConflictsTheDetailTabAndFindAndPrintAreOff)
{
    ConflictWindow w;
    w.grid()->setCurrentCell(0, 1);
    w.tabs()->setCurrentIndex(1);
    // The detail had rows before the delete, so its later emptiness comes from the refresh.
    ASSERT_GT(w.detailGrid()->rowCount(), 0);
    w.tabs()->setCurrentIndex(0);
    // Emptying s_Daypart_Maintain leaves no conflict for the refresh to list.
    ASSERT_TRUE(db().exec("DELETE FROM s_Daypart_Maintain"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    // The detail is cleared too, not left holding the spots of the order shown before.
    EXPECT_EQ(w.detailGrid()->rowCount(), 0);
    EXPECT_FALSE(w.tabs()->isTabEnabled(1));
    EXPECT_FALSE(w.allows(C::Find));
    EXPECT_FALSE(w.allows(C::Print));
    // Filter and Refresh stay on, so the user can still widen or reload the list.
    EXPECT_TRUE(w.allows(C::Filter));
    EXPECT_TRUE(w.allows(C::Refresh));
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P while Print is off opens nothing.
    EXPECT_EQ(seams.desktop.opened.size(), 0);
}

TEST_P(ConflictWindows, DisplayModeOneOpensEmptyUntilRefresh)
{
    // Set before the window is built, so the window opens in this mode.
    session().intDisplayMode = 1;
    ConflictWindow w;
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_TRUE(w.allows(C::Filter));
    EXPECT_FALSE(w.allows(C::Find));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), (QStringList{"FIRST", "LAST"}));
    w.tabs()->setCurrentIndex(1);
    // After the refresh, the first order is current and the detail shows its four spots without a
    // click.
    EXPECT_EQ(w.detailGrid()->rowCount(), 4);
}

} // namespace

K7_DB_TEST_SUITE(ConflictWindows);

} // namespace k7::test

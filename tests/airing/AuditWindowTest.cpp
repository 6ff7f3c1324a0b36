// The resource audit window as a user drives it.
#include "AuditFixture.h"
#include "OrderTabWindowSupport.h"
#include "airing/AuditWindow.h"
#include "platform/grid/Grid.h"
#include "support/RefuseRows.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace k7::test {
namespace {

using namespace k7::airing;
using C = core::ToolbarCommand;

class AuditWindows : public OrderTabWindowTest<AuditDb> {
protected:
    static QStringList headers(const grid::Grid* g, int from)
    {
        QStringList out;
        for (int c = from; c < g->columnCount(); ++c)
            out << g->headerText(0, c);
        return out;
    }
    static QVariant role(const grid::Grid* g, int row, const QString& key, int r)
    {
        return g->model()->index(row, g->columnByKey(key)).data(r);
    }
    // Ticks a cell as a click on its check box does.
    static bool tick(grid::Grid* g, int row)
    {
        return g->model()->setData(g->model()->index(row, g->columnByKey("Tick")), Qt::Checked, Qt::CheckStateRole);
    }
    int flagOf(qint64 item)
    {
        return db().scalar(QStringLiteral("SELECT Daypart_Flag FROM ad_Order_Detail WHERE Item=?"), {item}).toInt();
    }
};

TEST_P(AuditWindows, KindsListTheOrdersAtTheSlotStepsAndTheDetailShowsTheirLines)
{
    AuditWindow w;
    EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join('/').toStdString();
    EXPECT_EQ(w.objectName(), "frm0506");
    EXPECT_EQ(w.kindBox()->currentText(), "未审核");
    EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), (QStringList{"A1", "A2", "A6"}));
    EXPECT_TRUE(w.allows(C::Find));
    EXPECT_TRUE(w.allows(C::Print));
    EXPECT_FALSE(w.allows(C::New));
    EXPECT_FALSE(w.auditButton()->isEnabled());

    // Steps before the slot step and the last step never list; cancelled and inactive orders neither.
    const struct {
        int kind;
        QStringList orders;
    } kinds[] = {{1, {"A8"}}, {2, {"A1", "A2", "A6", "A8"}}, {0, {"A1", "A2", "A6"}}};
    for (const auto& k : kinds) {
        w.kindBox()->setCurrentIndex(k.kind);
        EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), k.orders) << k.kind;
    }

    w.tabs()->setCurrentIndex(1);
    grid::Grid* d = w.detailGrid();
    EXPECT_TRUE(d->isVisibleTo(&w));
    EXPECT_TRUE(w.selectAllButton()->isEnabled());
    EXPECT_TRUE(w.auditButton()->isEnabled());
    // One column per day of the order; the spot of 01-20 lies outside and shows nowhere.
    EXPECT_EQ(headers(d, d->columnByKey("Dayofweek") + 1), (QStringList{"01-15", "01-16", "01-17"}));
    EXPECT_EQ(shownColumn(d, "Item"), (QStringList{"101", "102"}));
    EXPECT_EQ(shownColumn(d, "20270115"), (QStringList{"15", ""}));
    EXPECT_EQ(shownColumn(d, "20270116"), (QStringList{"30", "30"}));
    EXPECT_EQ(shownColumn(d, "20270117"), (QStringList{"", ""}));
    EXPECT_EQ(shownColumn(d, "Media_Name"), (QStringList{"一套", "一套"}));

    // A refresh comes back to the list tab with the order still current.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    EXPECT_FALSE(w.auditButton()->isEnabled());
}

TEST_P(AuditWindows, AuditMarksTheTickedLinesAndOnlyThem)
{
    AuditWindow w;
    w.tabs()->setCurrentIndex(1);
    grid::Grid* d = w.detailGrid();
    ASSERT_EQ(d->rowCount(), 2);

    // Unticked lines are left alone; a ticked one is written.
    ASSERT_TRUE(tick(d, 1));
    w.auditButton()->click();
    EXPECT_EQ(flagOf(101), 0);
    EXPECT_EQ(flagOf(102), 1);
    EXPECT_FALSE(d->isChecked(0, d->columnByKey("Daypart_Flag")));
    EXPECT_TRUE(d->isChecked(1, d->columnByKey("Daypart_Flag")));
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "时段/版面审核保存成功!");
    EXPECT_EQ(seams.messages.shown[0].title, "资源审核管理");

    // Both ticked: one command writes both; un-audit takes both back.
    w.selectAllButton()->click();
    w.auditButton()->click();
    EXPECT_EQ(flagOf(101), 1);
    EXPECT_EQ(flagOf(102), 1);
    w.unauditButton()->click();
    EXPECT_EQ(flagOf(101), 0);
    EXPECT_EQ(flagOf(102), 0);
    EXPECT_EQ(seams.messages.shown.back().text, "时段/版面取消审核保存成功!");
    EXPECT_FALSE(d->isChecked(0, d->columnByKey("Daypart_Flag")));

    // After clearing the ticks the command writes nothing.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Daypart_Flag=1 WHERE Item=101"));
    w.clearButton()->click();
    w.unauditButton()->click();
    EXPECT_EQ(flagOf(101), 1);

    // The list keeps the order until it is read again.
    w.selectAllButton()->click();
    w.auditButton()->click();
    EXPECT_EQ(w.grid()->rowCount(), 3);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), (QStringList{"A2", "A6"}));
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Daypart_Flag=1"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_FALSE(w.tabs()->isTabEnabled(1));
    EXPECT_EQ(d->rowCount(), 0);
    EXPECT_FALSE(w.allows(C::Find));
}

TEST_P(AuditWindows, AFailedAuditLeavesEveryLineAsItWas)
{
    AuditWindow w;
    w.tabs()->setCurrentIndex(1);
    grid::Grid* d = w.detailGrid();
    ASSERT_EQ(d->rowCount(), 2);
    // The second line's write fails after the first one's went through.
    refuseRows(db(), GetParam(), "ad_Order_Detail", "UPDATE", "NEW.Item = 102");
    w.selectAllButton()->click();
    w.auditButton()->click();
    EXPECT_EQ(flagOf(101), 0);
    EXPECT_EQ(flagOf(102), 0);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Critical);
    EXPECT_EQ(seams.messages.shown[0].title, "资源审核管理");
    // Ticks and audit cells stay for another try.
    EXPECT_TRUE(d->isChecked(0, d->columnByKey("Tick")));
    EXPECT_FALSE(d->isChecked(0, d->columnByKey("Daypart_Flag")));
}

// The detail read line 102 of A1; it was deleted and its number went to a
// line of A6. Marking it is refused as the re-read message and nothing is
// marked, in A1 or in A6.
TEST_P(AuditWindows, ALineItsOrderNoLongerHoldsIsRefusedAndNothingMarked)
{
    AuditWindow w;
    w.tabs()->setCurrentIndex(1);
    grid::Grid* d = w.detailGrid();
    ASSERT_EQ(shownColumn(d, "Item"), (QStringList{"101", "102"}));
    ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Spot WHERE Item=102"));
    ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Detail WHERE Item=102"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, "
                          "Daypart_Flag, Length) VALUES (102, 'A6', 1, 3, 'TV1', 11, 0, 15)"));
    w.selectAllButton()->click();
    w.auditButton()->click();
    EXPECT_EQ(flagOf(101), 0);
    EXPECT_EQ(flagOf(102), 0);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "数据已被更新,请重新查询!");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Critical);
    EXPECT_FALSE(d->isChecked(0, d->columnByKey("Daypart_Flag")));
    EXPECT_FALSE(d->isChecked(1, d->columnByKey("Daypart_Flag")));
}

TEST_P(AuditWindows, ALineOpensIntoItsSlotsLoadAndTheAuditedLinesBehindIt)
{
    AuditWindow w;
    w.tabs()->setCurrentIndex(1);
    grid::Grid* d = w.detailGrid();
    w.selectAllButton()->click();
    w.auditButton()->click();
    ASSERT_EQ(flagOf(101), 1);

    d->setCollapsed(0, false);
    ASSERT_EQ(d->rowCount(), 3);
    EXPECT_EQ(d->rowLevel(1), 1);
    // Capacity 60 a day; 01-16 has 5 more and carries 60 (A2) + 30 + 30 audited.
    EXPECT_EQ(d->text(1, "Media_Name"), "60");
    EXPECT_EQ(d->text(1, "20270115"), "35");
    EXPECT_EQ(d->text(1, "20270116"), "120");
    EXPECT_EQ(d->text(1, "20270117"), "");
    const QColor red(255, 0, 0);
    EXPECT_EQ(role(d, 1, "20270116", Qt::ForegroundRole).value<QColor>(), red);
    EXPECT_NE(role(d, 1, "20270115", Qt::ForegroundRole).value<QColor>(), red);
    EXPECT_EQ(role(d, 1, "Tick", Qt::BackgroundRole).value<QColor>(), red);
    EXPECT_EQ(d->cellData(1, d->columnByKey("20270116")).toString(), "扩版规格:5");
    EXPECT_FALSE(d->cellData(1, d->columnByKey("20270115")).isValid());
    // The capacity row takes no tick.
    EXPECT_FALSE(tick(d, 1));

    // The audited lines on the slot and days: the order's own two, A2's and A6's;
    // the cancelled and the inactive order's never.
    d->setCollapsed(1, false);
    ASSERT_EQ(d->rowCount(), 7);
    QStringList clients, products, steps;
    for (int r = 2; r < 6; ++r) {
        EXPECT_EQ(d->rowLevel(r), 2);
        clients << d->text(r, "Media_Name");
        products << d->text(r, "Program_Name");
        steps << d->text(r, "Daypart_ID");
    }
    EXPECT_EQ(clients, (QStringList{"甲客户", "甲客户", "乙客户", "乙客户"}));
    EXPECT_EQ(products, (QStringList{"米酒", "米酒", "茶饮", "茶饮"}));
    EXPECT_EQ(steps, (QStringList{"订位", "订位", "执行", "订位"}));
    EXPECT_EQ(d->text(4, "PIB"), "倒一");
    EXPECT_EQ(d->text(4, "20270116"), "60");
    EXPECT_EQ(d->text(5, "20270115"), "20");
    EXPECT_FALSE(tick(d, 2));

    // Read once: folding and unfolding reads nothing more.
    ASSERT_TRUE(db().exec("DELETE FROM s_Daypart_Length"));
    d->setCollapsed(0, true);
    d->setCollapsed(0, false);
    EXPECT_EQ(d->rowCount(), 7);
    // A slot without capacity on the line's days leaves the line without a row beneath.
    d->setCollapsed(6, false);
    EXPECT_EQ(d->rowCount(), 7);
    EXPECT_FALSE(d->model()->rowIsNode(6));
}

TEST_P(AuditWindows, RightsAndDisplayModeDecideWhatIsOffered)
{
    session().strRights = "0111";
    session().intDisplayMode = 1;
    AuditWindow w;
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_TRUE(w.allows(C::Filter));
    EXPECT_TRUE(w.allows(C::Refresh));
    EXPECT_FALSE(w.allows(C::Find));
    // Print without a current order does nothing.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(seams.desktop.opened.isEmpty());

    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), (QStringList{"A1", "A2", "A6"}));
    w.tabs()->setCurrentIndex(1);
    EXPECT_TRUE(w.selectAllButton()->isEnabled());
    EXPECT_TRUE(w.clearButton()->isEnabled());
    EXPECT_FALSE(w.auditButton()->isEnabled());
    EXPECT_FALSE(w.unauditButton()->isEnabled());

    // Print exports the tab on view and writes no log row.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE Program_ID='TimeAudit'")).toInt(), 0);
}

} // namespace

K7_DB_TEST_SUITE(AuditWindows);

} // namespace k7::test

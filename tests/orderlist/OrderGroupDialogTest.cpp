// The schedule group dialog's save: what it tells when the members' copies
// could not follow, and a save that meets a lost connection.
#include "OrderFixture.h"
#include "orderlist/OrderGroupDialog.h"
#include "support/LostConnection.h"

#include <QDateEdit>
#include <QPushButton>

namespace k7::test {
namespace {

using orderlist::OrderGroupDialog;

class OrderGroupWindow : public OrderFixture {
protected:
    // Group MB1 of three orders in monitored markets, each with one line on
    // a medium of every market carrying `spots` spots: the sync copies each
    // line into the two other orders.
    void monitoredGroup(qint64 spots)
    {
        session().strUserID = QStringLiteral("a");
        session().strToday = QStringLiteral("20261214");
        OrderFixture::monitoredGroup();
        exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Media_ID,\"row\",GRPs,Length) Values "
             "(1,'M1',1,'TVALL',1,0,15),(2,'M2',1,'TVALL',1,0,15),(3,'M3',1,'TVALL',1,0,15)");
        exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (1,'20270105',1,?),(2,'20270106',1,?),"
             "(3,'20270107',1,?)",
             {spots, spots, spots});
    }
    QString period() { return scalar("Select Start_Date || '-' || End_Date From ad_Group").toString(); }
};
K7_DB_TEST_SUITE(OrderGroupWindow);

// The group is saved, but a member's spot total with the copies would pass
// its column: the dialog reports the group saved and why the copies failed.
TEST_P(OrderGroupWindow, CopiesThatCannotFollowAreToldWithTheirReason)
{
    monitoredGroup(715827883);  // 3 x 715,827,883 passes 2,147,483,647
    OrderGroupDialog d(true, QStringLiteral("MB1"));
    d.startBox()->setDate(QDate(2026, 12, 31));
    seams.messages.clear();
    d.okButton()->click();
    EXPECT_TRUE(d.saved());
    EXPECT_EQ(seams.messages.texts(),
              QStringList{QStringLiteral("排期组信息保存成功!\n\r收视率设置失败!\n\r播出次数不能大于2,147,483,647!")});
    EXPECT_EQ(period(), QStringLiteral("20261231-20270131"));
    EXPECT_EQ(scalar("Select Count(*) From ad_Order_Detail Where Kind=0").toInt(), 0);
}

// The connection lost before the save: reported with the reconnect offered,
// nothing written, and the same save goes through once connected again.
TEST_P(OrderGroupWindow, ALostConnectionOffersTheReconnect)
{
    monitoredGroup(2);
    OrderGroupDialog d(true, QStringLiteral("MB1"));
    d.startBox()->setDate(QDate(2026, 12, 31));
    seams.messages.clear();
    {
        const LostConnection lost(testDb());
        d.okButton()->click();
        EXPECT_EQ(lost.offers(), 1);
    }
    EXPECT_FALSE(d.saved());
    EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("数据库连接未打开")});
    EXPECT_EQ(period(), QStringLiteral("20270101-20270131"));

    seams.messages.clear();
    d.okButton()->click();
    EXPECT_TRUE(d.saved());
    EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("排期组信息设置成功!")});
    EXPECT_EQ(period(), QStringLiteral("20261231-20270131"));
}

} // namespace
} // namespace k7::test

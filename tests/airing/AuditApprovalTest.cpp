// An order the approval refuses for its slots, walked through the resource
// audit window to the approval: its unaudited lines are a group copy and a
// line without spots, which the approval counts like any other line.
#include "OrderTabWindowSupport.h"
#include "airing/AuditWindow.h"
#include "orderlist/data/OrderFlow.h"
#include "platform/session/UserContext.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace k7::test {
namespace {

using namespace k7::airing;

class AuditToApprovalDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strUserName = "安妮";
        session().strToday = "20270115";
        session().strRights = "1111";
        session().intDisplayMode = 0;
        session().blnAllClients = session().blnAllMarkets = session().blnAllMediaTypes = true;
        session().blnAllMedia = session().blnAllDayparts = true;
        // The workflow that comes with the database: step 2 is the slot audit.
        session().strFlowTitle = {"录入", "预订", "时段审核", "锁定", "付款审核", "完成"};
        session().lngFlowColor = {0, 0, 0, 0, 0, 0};
        session().intFlowDaypart = 2;
        for (const char* sql : {
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 1), "
                 "('bob', '鲍勃', 'ADMIN', 1)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '甲客户')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (1, 1, '米酒')",
                 "INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('BJ', '北京')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag, Is_Active) "
                 "VALUES ('TV1', '一套', '电视', 'BJ', 1, 1)",
                 // A slot audited by hand only: the approval audits nothing on it by itself.
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Length, Audit_Flag, "
                 "Auto_Flag) VALUES (11, 'TV1', '0930', '1000', '早间剧场', 60, 1, 0)",
                 "INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length, Length_Append) VALUES (11, '20270115', 60, 0)",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Order_Status, Next_Item, "
                 "Start_Date, End_Date, Is_Active, Cancel_Status) "
                 "VALUES ('W1', 1, 1, 'BJ', '电视', 2, 3, '20270115', '20270116', 1, 0)",
                 "INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES ('W1', '', '')",
                 "INSERT INTO ad_Order_User (Order_ID, \"row\", Item, User_ID, Audit_Flag, Read_Flag) "
                 "VALUES ('W1', 1, 2, 'ann', 0, 0)",
                 // 901 the own line with spots, audited; 902 a group copy and 903 an own line
                 // without spots, neither audited.
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Vendor_ID, Daypart_ID, "
                 "Daypart_Flag, Length) VALUES (901, 'W1', 1, 1, 'TV1', 7, 11, 1, 15)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Vendor_ID, Daypart_ID, "
                 "Daypart_Flag, Length, Parent_Order, Parent_Item) VALUES (902, 'W1', 0, 1, 'TV1', 7, 11, 0, 15, 'W0', 1)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Vendor_ID, Daypart_ID, "
                 "Daypart_Flag, Length) VALUES (903, 'W1', 1, 2, 'TV1', 7, 11, 0, 30)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (901, '20270115', 1, 1), "
                 "(902, '20270116', 2, 1)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    Result<orderlist::FlowNotice> approve()
    {
        orderlist::Submission s;
        s.orderId = QStringLiteral("W1");
        s.current = 2;
        s.target = 3;
        orderlist::Handler bob;
        bob.userId = QStringLiteral("bob");
        bob.userName = QStringLiteral("鲍勃");
        s.handlers = {bob};
        return orderlist::OrderFlowStore(db(), UserContext::fromSession(session())).submit(s);
    }
    int step() { return db().scalar(QStringLiteral("SELECT Order_Status FROM ad_Order WHERE Order_ID='W1'")).toInt(); }
};

using AuditToApproval = OrderTabWindowTest<AuditToApprovalDb>;

TEST_P(AuditToApproval, AnOrderTheApprovalRefusesIsAuditedInTheWindowAndThenApproved)
{
    const auto refused = approve();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "广告订单中时段/版面未审核!");
    EXPECT_EQ(step(), 2);

    AuditWindow w;
    EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), QStringList{"W1"}) << "listed as not audited";
    w.kindBox()->setCurrentIndex(1);
    EXPECT_EQ(w.grid()->rowCount(), 0) << "never as audited";
    w.kindBox()->setCurrentIndex(0);

    // Every slot line the approval counts can be ticked: the copy first, as
    // the order shows it, then the own lines.
    w.tabs()->setCurrentIndex(1);
    grid::Grid* d = w.detailGrid();
    EXPECT_EQ(shownColumn(d, "Item"), (QStringList{"902", "901", "903"}));
    EXPECT_EQ(shownColumn(d, "20270116"), (QStringList{"15", "", ""}));
    w.selectAllButton()->click();
    w.auditButton()->click();
    EXPECT_EQ(seams.messages.texts().last(), "时段/版面审核保存成功!");

    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    w.kindBox()->setCurrentIndex(1);
    EXPECT_EQ(shownColumn(w.grid(), "Order_ID"), QStringList{"W1"});

    const auto approved = approve();
    ASSERT_TRUE(approved.ok()) << approved.error().text.toStdString();
    EXPECT_EQ(step(), 3);
}

K7_DB_TEST_SUITE(AuditToApproval);

} // namespace
} // namespace k7::test

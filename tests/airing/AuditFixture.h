/*
 * Seeds a database for slot-audit tests. SetUp first runs DbTest::SetUp, then fills the session
 * with a user, a day, rights, unrestricted scopes and a five-step workflow whose step 2 is the
 * slot step. It then inserts rows so that each client, product, market, medium and slot exists
 * before the orders, lines and spots that name it. Every statement runs under ASSERT_TRUE, so the
 * first failing insert stops SetUp and reports its SQL.
 */
#pragma once
// Orders at every workflow step on one television slot: own lines audited
// and not, a group copy, a line without spots, cancelled and inactive orders,
// an order audited throughout, and the slot's capacity with an extension on
// two of the days.
#include "support/TestDb.h"

namespace k7::test {

// Tests derive from this fixture and read the rows seeded below through db() and the session.
class AuditDb : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, before anything here touches db() or session().
        DbTest::SetUp();
        // Today is the 15th, the first day of every order's period, and display mode 0 is used.
        session().strUserID = "ann";
        session().strToday = "20270115";
        session().strRights = "1111";
        session().intDisplayMode = 0;
        // All scopes are open, so no Security_* rows are inserted; the media test shows that with
        // every flag on, every medium is listed.
        session().blnAllClients = session().blnAllMarkets = session().blnAllMediaTypes = true;
        session().blnAllMedia = session().blnAllDayparts = true;
        // The titles line up with the sys_Flow rows 0 to 4 inserted below, and each title has a
        // colour at the same index.
        session().strFlowTitle = {"草稿", "审核", "订位", "执行", "完成"};
        session().lngFlowColor = {0, 0xC0FFFF, 0x0000FF, 0xFF0000, 0};
        // Step 2 (订位) is the slot step, so A1, A5 and A6 at status 2 sit on it, A3 at 1 is before
        // it and A4 at 4 is at the last step.
        session().intFlowDaypart = 2;
        for (const char* sql : {
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 1)",
                 "DELETE FROM sys_Flow",
                 "INSERT INTO sys_Flow (Item, Flow_Title) VALUES (0, '草稿')",
                 "INSERT INTO sys_Flow (Item, Flow_Title) VALUES (1, '审核')",
                 "INSERT INTO sys_Flow (Item, Flow_Title) VALUES (2, '订位')",
                 "INSERT INTO sys_Flow (Item, Flow_Title) VALUES (3, '执行')",
                 "INSERT INTO sys_Flow (Item, Flow_Title) VALUES (4, '完成')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '甲客户')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (2, '乙客户')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (1, 1, '米酒')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (2, 2, '茶饮')",
                 "INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('BJ', '北京')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag, Is_Active) "
                 "VALUES ('TV1', '一套', '电视', 'BJ', 1, 1)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Position, Length) "
                 "VALUES (11, 'TV1', '0930', '1000', '早间剧场', 'A段', 60)",
                 // Capacity 60 a day; 0116 extended by 5, 0117 by nothing.
                 "INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length, Length_Append) VALUES (11, '20270115', 60, 0)",
                 "INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length, Length_Append) VALUES (11, '20270116', 60, 5)",
                 "INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length, Length_Append) VALUES (11, '20270117', 60, 0)",
                 // A1 unaudited own line; A2 audited but for a group copy; A3 before the slot step; A4 at the
                 // last step; A5 cancelled; A6 its unaudited line has no spots; A7 inactive, audited; A8
                 // audited throughout, its copy and its line without spots included.
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Order_Status, Start_Date, "
                 "End_Date) VALUES ('A1', 1, 1, 'BJ', '电视', 2, '20270115', '20270117')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Order_Status, Start_Date, "
                 "End_Date) VALUES ('A2', 2, 2, 'BJ', '电视', 3, '20270115', '20270117')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Order_Status, Start_Date, "
                 "End_Date) VALUES ('A3', 1, 1, 'BJ', '电视', 1, '20270115', '20270117')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Order_Status, Start_Date, "
                 "End_Date) VALUES ('A4', 1, 1, 'BJ', '电视', 4, '20270115', '20270117')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Order_Status, Start_Date, "
                 "End_Date, Cancel_Status) VALUES ('A5', 1, 1, 'BJ', '电视', 2, '20270115', '20270117', 1)",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Order_Status, Start_Date, "
                 "End_Date) VALUES ('A6', 2, 2, 'BJ', '电视', 2, '20270115', '20270117')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Order_Status, Start_Date, "
                 "End_Date, Is_Active) VALUES ('A7', 2, 2, 'BJ', '电视', 3, '20270115', '20270117', 0)",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, Order_Status, Start_Date, "
                 "End_Date) VALUES ('A8', 1, 1, 'BJ', '电视', 3, '20270115', '20270117')",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length, "
                 "PIB) VALUES (101, 'A1', 1, 1, 'TV1', 11, 0, 15, '')",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length, "
                 "PIB) VALUES (102, 'A1', 1, 2, 'TV1', 11, 0, 30, '首位')",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length, "
                 "PIB) VALUES (201, 'A2', 1, 1, 'TV1', 11, 1, 30, '倒一')",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length) "
                 "VALUES (202, 'A2', 0, 2, 'TV1', 11, 0, 30)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length) "
                 "VALUES (301, 'A3', 1, 1, 'TV1', 11, 0, 15)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length) "
                 "VALUES (401, 'A4', 1, 1, 'TV1', 11, 0, 15)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length) "
                 "VALUES (501, 'A5', 1, 1, 'TV1', 11, 1, 15)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length) "
                 "VALUES (601, 'A6', 1, 1, 'TV1', 11, 0, 15)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length, "
                 "PIB) VALUES (602, 'A6', 1, 2, 'TV1', 11, 1, 20, '')",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length) "
                 "VALUES (701, 'A7', 1, 1, 'TV1', 11, 1, 30)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length) "
                 "VALUES (801, 'A8', 1, 1, 'TV1', 11, 1, 30)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Daypart_ID, Daypart_Flag, Length) "
                 "VALUES (802, 'A8', 0, 2, 'TV1', 11, 1, 30)",
                 // Spots: A1 both lines on 0115 and 0116 (and one outside its period); A2 audited 30s twice
                 // on 0116; the cancelled and inactive orders' audited spots on 0116 count for nobody.
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (101, '20270115', 1, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (101, '20270116', 2, 2)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (101, '20270120', 3, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (102, '20270116', 4, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (201, '20270116', 5, 2)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (202, '20270116', 6, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (301, '20270115', 7, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (401, '20270115', 8, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (501, '20270116', 9, 4)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (602, '20270115', 10, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (701, '20270116', 11, 4)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
};

} // namespace k7::test

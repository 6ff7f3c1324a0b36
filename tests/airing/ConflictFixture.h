/*
 * Seeds a database for the conflict tests: a signed-in user whose session opens every client,
 * media, media type, market and slot, one client, product, market and media type, three
 * maintenance periods, six orders on that media type over January 2027, their lines and their
 * spots. SetUp must call DbTest::SetUp first, since every later step writes through db() and
 * session(). Each insert is asserted with its statement or key in the message, so a seed that
 * fails stops the test before its body runs. The orders differ only in their cancel status, lines
 * and spots, so each one isolates a single case of the conflict rule.
 */
#pragma once
// Slot 31 is out of service from 10 to 12 January 2027 (and again on the
// 10th, for a second reason); slot 32 never is; a period kept under slot 0
// stands for lines without a managed slot. Each order has one kind of spot
// around the period.
#include "support/TestDb.h"

#include <QStringList>

namespace k7::test {

class ConflictDb : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup provides the database and the session; nothing below can run before it.
        DbTest::SetUp();
        session().strUserID = "ann";
        // Today is the 15th, after the whole 10th to 12th period, so the conflict rule cannot
        // depend on the period lying ahead of today.
        session().strToday = "20270115";
        session().strRights = "1111";
        session().intDisplayMode = 0;
        session().blnAllClients = true;
        session().blnAllMedia = session().blnAllMediaTypes = session().blnAllMarkets = session().blnAllDayparts = true;
        for (const char* sql : {
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 1)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '远山酒业')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (1, 1, '米酒')",
                 "INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('BJ', '北京')",
                 "INSERT INTO re_Media_Type (Media_Type, Media_Type_SYS) VALUES ('冲突电视', 'XT')",
                 "INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, Reason) "
                 "VALUES (1, 31, '20270110', '20270112', '设备检修')",
                 "INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, Reason) "
                 "VALUES (2, 31, '20270110', '20270110', '线路加固')",
                 "INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, Reason) "
                 "VALUES (3, 0, '20270101', '20270131', '无时段')",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // FIRST: a spot on the period's first day; LAST: on its last day;
        // AROUND: the days before and after; CANCEL: cancelled, in the
        // period; NOSLOT: a line without a slot; OTHER: another slot.
        struct Order {
            const char* id;
            // Passed straight into Cancel_Status; only CANCEL gets 1.
            int cancelled;
        };
        // All six orders share status 1, media type, market and the 1st to 31st date range, so
        // nothing in the order row but Cancel_Status tells them apart.
        for (const Order& o : {Order{"FIRST", 0}, Order{"LAST", 0}, Order{"AROUND", 0}, Order{"CANCEL", 1},
                               Order{"NOSLOT", 0}, Order{"OTHER", 0}})
            ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Media_Type, Client_ID, Product_ID, Market_ID, "
                                  "Order_Status, Cancel_Status, Start_Date, End_Date, Create_Date) "
                                  "VALUES (?, '冲突电视', 1, 1, 'BJ', 1, ?, '20270101', '20270131', '20261220')",
                                  {o.id, o.cancelled}))
                << o.id;
        // End time 1000, position A, days 1111100, c_Field1 and n_Field5 are the same for every
        // line; SpotCarriesTheLinesAttributes reads them back.
        struct Line {
            int item;
            const char* order;
            int daypart;
            const char* program;
            const char* start;
        };
        const Line lines[] = {
            {301, "FIRST", 31, "午间剧场", "0930"}, {302, "FIRST", 31, "晚间新闻", "1430"},
            {303, "LAST", 31, "午间剧场", "0930"},  {304, "AROUND", 31, "午间剧场", "0930"},
            {305, "CANCEL", 31, "午间剧场", "0930"}, {306, "NOSLOT", 0, "", ""},
            {307, "OTHER", 32, "夜间", "2200"},
        };
        // The programme name is Chinese text, so it is bound as a QString decoded from UTF-8; an
        // empty name or start time binds as an empty string.
        for (const Line& l : lines)
            ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, Media_ID, Daypart_ID, Program_Name, "
                                  "Start_Time, End_Time, Position, Dayofweek, c_Field1, n_Field5) "
                                  "VALUES (?, ?, 1, 'TV1', ?, ?, ?, '1000', 'A', '1111100', '甲', 2.5)",
                                  {l.item, l.order, l.daypart, QString::fromUtf8(l.program), l.start}))
                << l.item;
        struct Spot {
            int item;
            const char* date;
            int id;
        };
        const Spot spots[] = {
            {301, "20270110", 1}, {302, "20270111", 1}, {302, "20270111", 2}, {301, "20270113", 1},
            {303, "20270112", 1}, {304, "20270109", 1}, {304, "20270113", 1}, {305, "20270111", 1},
            {306, "20270111", 1}, {307, "20270111", 1},
        };
        // Every spot row carries Spot 1.
        for (const Spot& s : spots)
            ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (?, ?, ?, 1)",
                                  {s.item, s.date, s.id}))
                << s.item;
    }
};

} // namespace k7::test

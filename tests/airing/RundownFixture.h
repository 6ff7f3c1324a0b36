/*
 * Builds a run-down database fixture: SetUp signs in user ann with full rights and every media,
 * market and media-type flag set, then seeds a user, two markets, four media, three slots, a
 * client with two products, two materials and four orders, and last the lines and their spots.
 * Besides the ordinary lines, the lines include one on a cancelled order (104), one on an order
 * that is no longer active (105), one of kind 0 (106) and one in the radio slot (107). Helpers add
 * spots, positions and run-down headers, build a RundownStore with chosen rights, and read back
 * spot positions, headers and log rows as text for comparison.
 */
#pragma once
// A television medium with two slots and orders whose spots fall on one day,
// a radio and a newspaper medium, for the run-down store, list and windows.
#include "airing/data/RundownStore.h"
#include "platform/session/UserContext.h"
#include "support/TestDb.h"

#include <QStringList>

namespace k7::test {

class RundownDbTest : public DbTest {
protected:
    // The show date of every spot but one; setPos and positions default to it.
    static constexpr const char* kDay = "20270115";

    void SetUp() override
    {
        // The base SetUp runs first so that the database exists before the session is set and rows
        // are inserted.
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strToday = "20261214";
        session().strRights = "1111";
        session().blnAllMedia = session().blnAllMediaTypes = session().blnAllMarkets = true;
        // EXPECT_TRUE rather than ASSERT_TRUE, so a failed insert is reported with its SQL and the
        // remaining inserts still run.
        for (const char* sql : {
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 1)",
                 "INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('BJ', '北京')",
                 "INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('SH', '上海')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag) "
                 "VALUES ('TV1', '一套', '电视', 'BJ', 1)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag) "
                 "VALUES ('FM1', '交通台', '广播', 'SH', 1)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag) "
                 "VALUES ('TV2', '二套', '电视', 'BJ', 0)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag) "
                 "VALUES ('NP1', '日报', '报纸', 'BJ', 1)",
                 // Slot 12 starts first although its key is higher.
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Position, Length) "
                 "VALUES (11, 'TV1', '1930', '1945', '黄金剧场', 'B1', 180)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Position, Length) "
                 "VALUES (12, 'TV1', '0655', '0700', '早间新闻', '', 60)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Length) "
                 "VALUES (21, 'FM1', '0730', '0800', '早高峰', 120)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '江南食品')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (2, 1, '米酒')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (3, 1, '糕点')",
                 "INSERT INTO m_Material (Material_ID, Material_Name) VALUES (5, '春节篇')",
                 "INSERT INTO m_Material (Material_ID, Material_Name) VALUES (6, '')",
                 "INSERT INTO ad_Order (Order_ID, Product_ID, Order_Remark) VALUES ('O1', 2, '首播')",
                 "INSERT INTO ad_Order (Order_ID, Product_ID) VALUES ('O2', 3)",
                 "INSERT INTO ad_Order (Order_ID, Product_ID, Cancel_Status) VALUES ('OX', 2, 1)",
                 "INSERT INTO ad_Order (Order_ID, Product_ID, Is_Active) VALUES ('OY', 2, 0)",
             })
            EXPECT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // Lines: item, order, slot, material, length, PIB, tape, kind.
        addLine(101, "O1", 11, 5, 15, "第一位", "T-101");
        addLine(102, "O2", 11, 6, 30, "", "T-102");
        addLine(103, "O1", 12, 5, 5, "", "");
        addLine(104, "OX", 11, 5, 15, "", "");       // cancelled order
        addLine(105, "OY", 11, 5, 15, "", "");       // order no longer active
        addLine(106, "O2", 11, 6, 30, "", "", 0);    // group copy of another order's line
        addLine(107, "O1", 21, 5, 30, "", "");       // radio
        // Item 101 gets two spots on the day, IDs 1 and 2, both at position 0.
        addSpot(101, kDay, 1);
        addSpot(101, kDay, 2);
        addSpot(102, kDay, 1);
        addSpot(103, kDay, 1);
        addSpot(104, kDay, 1);
        addSpot(105, kDay, 1);
        addSpot(106, kDay, 1);
        // ID 1 is used again for item 101 on the following day, so Item and ID together do not
        // pick one spot; setPos also matches on the date for this reason.
        addSpot(101, "20270116", 1);
        addSpot(107, kDay, 1);
    }

    void addLine(int item, const char* order, int daypart, int material, int length, const char* pib,
                 const char* tape, int kind = 1)
    {
        // Values are bound in column order, with the C strings read as UTF-8 so that the Chinese
        // text is stored intact.
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, Daypart_ID, Material_ID, Length, PIB, "
                              "Type_Code) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                              {item, QString::fromUtf8(order), kind, daypart, material, length,
                               QString::fromUtf8(pib), QString::fromUtf8(tape)}));
    }
    // Spot is always 1; only the position varies, and it defaults to 0.
    void addSpot(int item, const QString& date, int id, int pos = 0)
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, Pos) VALUES (?, ?, ?, 1, ?)",
                              {item, date, id, pos}));
    }
    // Updates every spot row that matches item, ID and date together.
    void setPos(int item, int id, int pos, const QString& date = kDay)
    {
        ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Pos = ? WHERE Item = ? AND ID = ? AND Show_Date = ?",
                              {pos, item, id, date}));
    }
    void addRundown(int listId, const QString& media, const QString& day, const QString& creator = "ann")
    {
        // Create_Date is fixed, and the creator defaults to ann, the signed-in user.
        ASSERT_TRUE(db().exec("INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User, Create_Date) "
                              "VALUES (?, ?, ?, ?, '20261201')",
                              {listId, media, day, creator}));
    }

    UserContext user(const QString& rights = "1111")
    {
        // Starts from the session and replaces only the rights, so tests can compare stores that
        // differ in nothing else.
        UserContext u = UserContext::fromSession(session());
        u.rights = rights;
        return u;
    }
    // Each call builds a new store over the same database.
    airing::RundownStore store(const QString& rights = "1111") { return airing::RundownStore(db(), user(rights)); }

    // Item|ID|Pos of the day's spots.
    QStringList positions(const QString& day = kDay)
    {
        return rows("SELECT Item, ID, Pos FROM ad_Order_Spot WHERE Show_Date = ? ORDER BY Item, ID", {day});
    }
    QStringList headers()
    {
        // One row per header, in List_ID order.
        return rows("SELECT List_ID, Media_ID, Show_Date, Create_User, Create_Date, Modify_User, Modify_Date, Status, "
                    "Update_Flag FROM s_AdList ORDER BY List_ID");
    }
    // Key|Action_Name|Description of the run-down log, sorted.
    QStringList logRows()
    {
        // The query has no ORDER BY, so the rows are sorted here to keep comparisons independent
        // of the order the database returns them in.
        QStringList out = rows("SELECT \"key\", Action_Name, Description FROM Log WHERE Program_ID = 'AdList'");
        out.sort();
        return out;
    }
};

} // namespace k7::test

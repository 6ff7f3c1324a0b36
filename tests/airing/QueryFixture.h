/*
 * Builds one shared airing data set: the session becomes user ann with full rights and every scope
 * flag on for kDay, then media, slots and pages, products, materials, orders, order lines and
 * spots are inserted in that order so each row's keys already exist. Every insert is asserted with
 * its SQL or item number streamed, so a failing row stops SetUp and names itself. The lines and
 * spots are written directly rather than through the stores, with positions and page blocks
 * already set. cell() gives tests a single-value lookup against the same database.
 */
#pragma once
// Media with slots and pages, live, cancelled and grouped orders, and their
// spots on 15 January 2027 with positions and page blocks written directly,
// as the run-down editor and the page make-up leave them.
#include "support/TestDb.h"

#include <QStringList>

namespace k7::test {

class AiringQueryDb : public DbTest {
protected:
    // Used both as the session's today and as the spot date; the spots dated the following day are
    // the ones a query for kDay must leave out.
    static constexpr const char* kDay = "20270115";

    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strToday = kDay;
        session().strRights = "1111";
        session().intDisplayMode = 0;
        // All three scope flags are on, so no security rows are needed for ann to see every
        // medium, type and market.
        session().blnAllMedia = session().blnAllMediaTypes = session().blnAllMarkets = true;
        // Raw SQL holds Chinese literals, hence fromUtf8 before exec.
        for (const char* sql : {
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 1)",
                 // Media: television and radio with slots, one without, a newspaper and a magazine.
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag, Is_Active) "
                 "VALUES ('TV1', '一套', '电视', 'BJ', 1, 1)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag, Is_Active) "
                 "VALUES ('XFM', '交通台', '广播', 'SH', 1, 0)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag, Is_Active) "
                 "VALUES ('TV0', '无时段台', '电视', 'BJ', 0, 1)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag, Is_Active) "
                 "VALUES ('NP1', '日报', '报纸', 'BJ', 1, 1)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag, Is_Active) "
                 "VALUES ('MG1', '周刊', '杂志', 'SH', 1, 1)",
                 // Slots 11 and 12 start together; 14 has no positioned spot.
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Position, Length) "
                 "VALUES (11, 'TV1', '0930', '1000', '早间剧场', 'A段', 120)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Position, Length) "
                 "VALUES (12, 'TV1', '0930', '1000', '早间新闻', '', 60)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Position, Length) "
                 "VALUES (13, 'TV1', '1900', '2530', '晚间', 'C', 90)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Position, Length) "
                 "VALUES (14, 'TV1', '2200', '2230', '夜间', '', 30)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Program_Name, Position, Length) "
                 "VALUES (21, 'NP1', 'A叠要闻', 'A02', 8)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Program_Name, Position, Length) "
                 "VALUES (22, 'NP1', 'B叠生活', 'B05', 16)",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (1, 1, '米酒')",
                 "INSERT INTO m_Material (Material_ID, Material_Name, Length_Name, Length_Remark) "
                 "VALUES (1, '样板间篇', '半版', '24x35')",
                 "INSERT INTO m_Material (Material_ID, Material_Name) VALUES (2, '')",
                 // O1 live, O2 cancelled, O3 inactive, O4 a sibling holding a group copy, O5 without a product.
                 "INSERT INTO ad_Order (Order_ID, Product_ID, Order_Remark) VALUES ('O1', 1, '首播')",
                 "INSERT INTO ad_Order (Order_ID, Product_ID, Cancel_Status) VALUES ('O2', 1, 1)",
                 "INSERT INTO ad_Order (Order_ID, Product_ID, Is_Active) VALUES ('O3', 1, 0)",
                 "INSERT INTO ad_Order (Order_ID, Product_ID) VALUES ('O4', 1)",
                 "INSERT INTO ad_Order (Order_ID, Product_ID) VALUES ('O5', 99)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // Item, order, kind, medium, slot or page, material, PIB, length, tape, page name
        struct Line {
            int item;
            const char* order;
            int kind;
            const char* media;
            int daypart;
            int material;
            const char* pib;
            int length;
            const char* tape;
            const char* page;
        };
        // Kind is 0 only for O4's lines, the group copy; item 108 uses material 9 and item 107
        // belongs to O5 whose product 99, neither of which this fixture inserts.
        const Line lines[] = {
            {101, "O1", 1, "TV1", 11, 1, "首位", 15, "T-1", ""},
            {102, "O1", 1, "TV1", 11, 2, "", 30, "T-2", ""},
            {103, "O1", 1, "TV1", 12, 1, "", 5, "", ""},
            {104, "O1", 1, "TV1", 13, 1, "", 20, "", ""},
            {105, "O2", 1, "TV1", 11, 1, "", 15, "", ""},
            {106, "O4", 0, "TV1", 11, 1, "", 15, "", ""},
            {107, "O5", 1, "TV1", 11, 1, "", 15, "", ""},
            {108, "O1", 1, "TV1", 11, 9, "", 15, "", ""},
            {109, "O1", 1, "TV1", 14, 1, "", 15, "", ""},
            {110, "O3", 1, "TV1", 11, 1, "", 15, "", ""},
            {201, "O1", 1, "NP1", 21, 1, "彩色", 4, "", "A叠要闻"},
            {202, "O1", 1, "NP1", 22, 1, "黑白", 4, "", "B叠生活"},
            {203, "O2", 1, "NP1", 21, 1, "", 4, "", "A叠要闻"},
            {204, "O4", 0, "NP1", 21, 1, "", 4, "", "A叠要闻"},
        };
        for (const Line& l : lines)
            ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, Media_ID, Daypart_ID, Material_ID, "
                                  "PIB, Length, Type_Code, Program_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                  {l.item, l.order, l.kind, l.media, l.daypart, l.material, QString::fromUtf8(l.pib),
                                   l.length, l.tape, QString::fromUtf8(l.page)}))
                << l.item;
        // Item, date, ID, Pos, page block
        struct Spot {
            int item;
            const char* date;
            int id;
            int pos;
            int c1, c2, c3, c4;
        };
        // Omitted block fields default to zero through aggregate initialisation, so only item 201
        // on kDay carries a page block (1,1,2,2); the Spot column is fixed at 1 in the insert.
        const Spot spots[] = {
            {101, kDay, 1, 1}, {102, kDay, 1, 2}, {101, kDay, 2, 4},  // slot 11: 1, 2, 4
            {103, kDay, 1, 1}, {103, kDay, 2, 1},                     // slot 12: 1, 1
            {104, kDay, 1, 1}, {104, kDay, 2, 0},                     // slot 13: one not placed
            {109, kDay, 1, 0},                                        // slot 14: nothing placed
            {105, kDay, 1, 3}, {106, kDay, 1, 3}, {107, kDay, 1, 3}, {108, kDay, 1, 3}, {110, kDay, 1, 3},
            {101, "20270116", 1, 1},
            {201, kDay, 1, 0, 1, 1, 2, 2}, {202, kDay, 1, 0}, {203, kDay, 1, 0}, {204, kDay, 1, 0},
            {201, "20270116", 1, 0},
        };
        for (const Spot& s : spots)
            ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, Pos, C1, C2, C3, C4) "
                                  "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?)",
                                  {s.item, s.date, s.id, s.pos, s.c1, s.c2, s.c3, s.c4}))
                << s.item;
    }

    // Uses EXPECT rather than ASSERT because a gtest ASSERT can only be used in a function
    // returning void; a query with no rows yields an empty QString.
    QString cell(const QString& sql, const QVariantList& params = {})
    {
        Recordset rs;
        EXPECT_TRUE(db().select(sql, params, rs)) << sql.toStdString();
        return rs.size() ? rs.text(0, 0) : QString();
    }
};

} // namespace k7::test

/*
 * Sets up the session and the data that the page make-up tests share. SetUp signs in as admin with
 * every right and every media scope, sets today to 20270130 and points the app path at the bin
 * folder. It then inserts media of four kinds, the newspaper's pages, products, materials, orders,
 * order lines and spots, stopping at the first insert that fails. blockOf then reads back the four
 * stored corners of one spot, so a test can check what a save wrote.
 */
#pragma once
// A newspaper with a 4 × 5 page and ads of 2027-02-06 on it, beside the rows
// the page make-up must leave out.
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariantMap>

namespace k7::test {

class PageTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "admin";
        // Today is set a week before the 20270206 spots, so the test dates lie ahead of it.
        session().strToday = "20270130";
        // The first character is the Change right; window tests set "0111" to take it away.
        session().strRights = "1111";
        session().blnAllMedia = session().blnAllMarkets = session().blnAllMediaTypes = true;
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        // ASSERT_TRUE inside the loop returns from SetUp at the first failed insert. The failure
        // message names the SQL.
        for (const char* sql : {
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag) VALUES "
                 "('NP1', '日报', '报纸', 'GZ', 1)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag) VALUES "
                 "('MG1', '周刊', '杂志', 'GZ', 1)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag) VALUES "
                 "('MG2', '月刊', '杂志', 'GZ', 0)",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag) VALUES "
                 "('TV1', '一台', '电视', 'GZ', 1)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Program_Name, Is_Active, n_Field1, n_Field2) VALUES "
                 "(10, 'NP1', 'A1要闻', 1, 4, 5)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Program_Name, Is_Active, n_Field1, n_Field2) VALUES "
                 "(11, 'NP1', 'B2停刊', 0, 4, 5)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Program_Name, Is_Active, n_Field1, n_Field2) VALUES "
                 "(12, 'NP1', 'C3生活', 1, 0, 5)",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (1, 1, '江景苑')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (2, 1, '远航SUV')",
                 "INSERT INTO m_Material (Material_ID, Material_Name, Length_Name) VALUES (1, '开盘篇', '半版')",
                 "INSERT INTO m_Material (Material_ID, Material_Name, Length_Name) VALUES (2, '上市篇', '通栏')",
                 // Orders: live, cancelled, inactive.
                 "INSERT INTO ad_Order (Order_ID, Media_Type, Product_ID) VALUES ('O1', '报纸', 1)",
                 "INSERT INTO ad_Order (Order_ID, Media_Type, Product_ID) VALUES ('O2', '报纸', 2)",
                 "INSERT INTO ad_Order (Order_ID, Media_Type, Product_ID, Cancel_Status) VALUES ('O3', '报纸', 2, 1)",
                 "INSERT INTO ad_Order (Order_ID, Media_Type, Product_ID, Is_Active) VALUES ('O4', '报纸', 2, 0)",
                 // O1's own line with two spots on the day (one placed at A1..A2 × 1..3), O2's own line
                 // and a group copy of it, and lines of the other orders.
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Daypart_ID, Material_ID, Position, PIB, Kind) "
                 "VALUES (1, 'O1', 'NP1', 10, 1, 'A01', '彩色', 1)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Daypart_ID, Material_ID, Position, PIB, Kind) "
                 "VALUES (2, 'O2', 'NP1', 10, 2, 'A01', '黑白', 1)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Daypart_ID, Material_ID, Position, PIB, Kind) "
                 "VALUES (3, 'O2', 'NP1', 10, 2, 'A01', '黑白', 0)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Daypart_ID, Material_ID, Kind) "
                 "VALUES (4, 'O3', 'NP1', 10, 2, 1)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Daypart_ID, Material_ID, Kind) "
                 "VALUES (5, 'O4', 'NP1', 10, 2, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, C1, C2, C3, C4) VALUES (1, '20270206', 1, 1, 1, 1, 2, 3)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (1, '20270206', 2, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (1, '20270213', 1, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, C1, C2, C3, C4) VALUES (2, '20270206', 1, 1, 3, 4, 9, 5)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (3, '20270206', 1, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (4, '20270206', 1, 1)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (5, '20270206', 1, 1)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    // Returns "missing" unless exactly one spot matches. A NULL corner converts to 0 through
    // QVariant::toInt, so an unplaced spot reads "0,0,0,0".
    QString blockOf(int item, const QString& date, int id)
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT C1, C2, C3, C4 FROM ad_Order_Spot WHERE Item = ? AND Show_Date = ? AND ID = ?",
                                {item, date, id}, rs));
        if (rs.size() != 1)
            return QStringLiteral("missing");
        QStringList parts;
        for (int f = 0; f < 4; ++f)
            parts << QString::number(rs.value(0, f).toInt());
        return parts.join(QLatin1Char(','));
    }
};

} // namespace k7::test

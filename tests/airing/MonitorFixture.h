/*
 * Fills the database for each airing test and sets up a session for user ann with every client and
 * rights "1111". The data are two media, two clients with one product each, two materials, a
 * reason list of exactly two entries, four orders, seven detail lines and their spots. The helpers
 * order, line and spot each insert one row with fixed market, status, position, program and length
 * values, and tests also call them to build data of their own. store builds a MonitorStore from
 * the session as it stands at the call. column, flags and logs return query results as joined text
 * that tests compare whole. refuseUpdatesOf installs a trigger that makes updates of one item's
 * spots fail.
 */
#pragma once
// Two active orders with resource-audited slot lines and their spots: O1 of
// client 1 on two media (item 101 with four spots over two months, 102 with
// one; 103 without a slot and 104 without a material give none), O2 of
// client 2; O3 is no longer active and O4's only line is not audited. The
// reasons of a missed airing are 停电 and 节目调整.
#include "airing/data/MonitorStore.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace k7::test {

class MonitorDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The directory's path becomes the session's temp path, so an invalid directory stops the
        // test before any row is written.
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
        // Resolves to a bin directory beside the test executable's own directory.
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        session().strUserID = "ann";
        session().strRights = "1111";
        session().blnAllClients = true;
        // Each statement is asserted with its SQL streamed into the failure message. t_Reason is
        // emptied first so that reasons() later returns exactly the two rows inserted here.
        for (const char* sql : {
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 1)",
                 "INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('BJ', '北京')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV1', '一套', '电视')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV2', '二套:体育', '电视')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '江南食品')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (2, '北方汽车')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (2, 1, '米酒')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (3, 2, '轿车')",
                 "INSERT INTO m_Material (Material_ID, Material_Name, Length_Name) VALUES (5, 'A春节篇', '15秒')",
                 "INSERT INTO m_Material (Material_ID, Material_Name, Length_Name) VALUES (6, 'B元宵篇', '30秒')",
                 "DELETE FROM t_Reason",
                 "INSERT INTO t_Reason (Reason) VALUES ('停电')",
                 "INSERT INTO t_Reason (Reason) VALUES ('节目调整')",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // Arguments are order id, client, product, Is_Active and contract number; both O1 and O2
        // are active, and O2 belongs to client 2.
        order("O1", 1, 2, 1, "HT-001");
        order("O2", 2, 3, 1, "HT-002");
        order("O3", 1, 2, 0, "");        // no longer active
        order("O4", 1, 2, 1, "");        // its only line is not audited
        // item, order, medium, slot, audited, material, start, end
        line(101, "O1", "TV1", 11, 1, 5, "0930", "1000");
        line(102, "O1", "TV2", 12, 1, 6, "1930", "2000");
        // Daypart_ID 0 with empty times makes the line one without a managed slot, so it yields no
        // detail or proof row.
        line(103, "O1", "TV1", 0, 1, 5, "", "");      // no managed slot
        // Material 9 has no m_Material row, which keeps this line out of the detail until a test
        // gives it a material.
        line(104, "O1", "TV1", 13, 1, 9, "0800", "0815");  // material missing
        line(105, "O2", "TV1", 11, 1, 6, "0930", "1000");
        line(106, "O3", "TV1", 11, 1, 5, "0930", "1000");
        // Daypart_Flag 0 leaves O4's only line unaudited, so O4 never lists.
        line(107, "O4", "TV1", 11, 0, 5, "0930", "1000");
        // Each tuple is item, Show_Date as yyyymmdd text and spot ID. Item 101 gets IDs 1 and 2 on
        // the 15th, one spot on the 16th and one on 2027-02-03. Every other line gets one spot on
        // the 15th.
        for (const auto& [item, date, id] : std::vector<std::tuple<int, const char*, int>>{
                 {101, "20270115", 1}, {101, "20270115", 2}, {101, "20270116", 1}, {101, "20270203", 1},
                 {102, "20270115", 1}, {103, "20270115", 1}, {104, "20270115", 1}, {105, "20270115", 1},
                 {106, "20270115", 1}, {107, "20270115", 1}})
            spot(item, date, id);
    }
    // Every order gets market BJ, Order_Status 2 and media type 电视. UTF-8 conversion keeps the
    // Chinese literals intact.
    void order(const char* id, int client, int product, int active, const char* contract)
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Order_Status, Is_Active, "
                              "Contract_No, Media_Type) VALUES (?, ?, ?, 'BJ', 2, ?, ?, '电视')",
                              {QString::fromUtf8(id), client, product, active, QString::fromUtf8(contract)}));
    }
    // The fixed Program_Name 剧场 and Position A1 reappear in the proof's slot text "9:30-10:00
    // 剧场-A1".
    void line(int item, const char* order, const char* media, int daypart, int audited, int material, const char* start,
              const char* end)
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Detail (Item, Order_ID, Media_ID, Daypart_ID, Daypart_Flag, Material_ID, "
                              "Start_Time, End_Time, Program_Name, Position, Length) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 15)",
                              {item, QString::fromUtf8(order), QString::fromUtf8(media), daypart, audited, material,
                               QString::fromUtf8(start), QString::fromUtf8(end), QStringLiteral("剧场"), QStringLiteral("A1")}));
    }
    // count goes into the Spot column, and the proof sums it per day, so a count of 2 weighs as
    // two airings.
    void spot(int item, const QString& date, int id, int count = 1)
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (?, ?, ?, ?)",
                              {item, date, id, count}));
    }
    // The default "1111" lets saves through. A test that passes "0111" is refused its save.
    airing::MonitorStore store(const QString& rights = QStringLiteral("1111"))
    {
        UserContext u = UserContext::fromSession(session());
        u.rights = rights;
        return airing::MonitorStore(db(), u);
    }
    // Fields of a row are joined with ',' and rows with '|'. No rows gives an empty string, and a
    // failing select also fails the test with its SQL.
    QString column(const QString& sql, const QVariantList& params = {})
    {
        Recordset rs;
        EXPECT_TRUE(db().select(sql, params, rs)) << sql.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i) {
            QStringList row;
            for (int c = 0; c < rs.fieldCount(); ++c)
                row << rs.text(i, c);
            out << row.join(',');
        }
        return out.join('|');
    }
    // Ordered by date, then ID. For example, flags(105) after a not-aired save gives
    // "20270115,1,0,节目调整,".
    QString flags(int item) { return column("SELECT Show_Date, ID, Show_Flag, Reason, Show_Remark FROM ad_Order_Spot "
                                            "WHERE Item=? ORDER BY Show_Date, ID", {item}); }
    // Ordered by Description, so the expected text does not depend on the order the rows were
    // inserted in.
    QString logs() { return column("SELECT \"key\", Action_Name, Description FROM Log WHERE Program_ID='Monitor' "
                                   "ORDER BY Description"); }
    void refuseUpdatesOf(int item)
    {
        // Only the postgres parameter needs a separate trigger function. Every other parameter
        // gets one trigger that uses RAISE(ABORT).
        if (GetParam() == "postgres") {
            ASSERT_TRUE(db().exec("CREATE FUNCTION monitor_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; "
                                  "END $$ LANGUAGE plpgsql"));
            // The item number is formatted into the SQL text, so only updates of that item's spots
            // raise.
            ASSERT_TRUE(db().exec(QString("CREATE TRIGGER monitor_refuse BEFORE UPDATE ON ad_Order_Spot FOR EACH ROW "
                                          "WHEN (NEW.Item = %1) EXECUTE FUNCTION monitor_refuse()").arg(item)));
        } else {
            ASSERT_TRUE(db().exec(QString("CREATE TRIGGER monitor_refuse BEFORE UPDATE ON ad_Order_Spot WHEN NEW.Item = %1 "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(item)));
        }
    }
    // Removed with the fixture object, since QTemporaryDir deletes its directory on destruction by
    // default.
    QTemporaryDir tmp;
};

} // namespace k7::test

/*
 * Gives each ownership test a database seeded with two companies, one department, three users of
 * group G, a level-program right row and five clients, plus a session logged in as me. Small
 * helpers read one scalar as text or int, and list the log rows of one program in a fixed order so
 * they can be compared.
 */
#pragma once
#include "support/TestDb.h"

#include <QStringList>

namespace k7::test {

// Three users (ann sees every client), a group with rights on the level
// program, five clients of which one is inactive and one free.
class OwnershipFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "me";
        session().strUserName = "我";
        session().strGroupID = "G";
        // A fixed session date, so tests can tell it apart from the server's date that hand-overs
        // use.
        session().strToday = "20240911";
        session().strRights = "1000";
        session().blnAllClients = true;
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', '总部'), ('BR', '分部')"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Dept (Dept_ID, Dept_Name, Company_ID) VALUES ('S', '销售部', 'HQ')"));
        // Doubled quotes store the ID o'b, so the tests exercise an apostrophe inside user IDs.
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Group_ID, Dept_ID, Company_ID, Flag_Client, Flag_Vendor) "
                              "VALUES ('me', '我', 'G', 'S', 'HQ', 0, 0), ('ann', '安', 'G', 'S', 'BR', 1, 1), "
                              "('o''b', '奥', 'G', 'S', 'HQ', 0, 0)"));
        ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                              "VALUES ('G', 'ClientLevel', 1, 0, 0, 0)"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Client_Level (Client_Level) VALUES ('A'), ('B''s')"));
        // Client 3 has no owner, clients 3 and 4 start audited, and client 5 is inactive.
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User, Checked_Flag, "
                              "Client_Level, Is_Active, Create_Date) VALUES "
                              "(1, '甲广告', 'HQ', 'me', 0, 'A', 1, '20240101'), "
                              "(2, '乙传媒', 'HQ', 'ann', 0, 'A', 1, '20240102'), "
                              "(3, 'O''Neil 甲乙', 'BR', '', 1, 'A', 1, '20240103'), "
                              "(4, '丙食品', 'HQ', 'me', 1, 'A', 1, '20240104'), "
                              "(5, '甲旧', 'HQ', 'me', 0, 'A', 0, '20240105')"));
    }
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    QStringList logs(const QString& program)
    {
        // Ordered by key, then description, so several rows for one client compare in a stable
        // order.
        return rows("SELECT \"key\", Action_Name, Description FROM Log WHERE Program_ID = ? ORDER BY \"key\", Description",
                    {program});
    }
};

} // namespace k7::test

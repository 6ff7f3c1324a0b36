#pragma once
// Clients and vendors for the follow-up analyses: owned and granted in every
// combination, one without an owner, one inactive, and contact records on
// 2026-12-14 and 2026-12-15 (one of them at 14:30, one whose contact row is
// gone, one by another staff member).
#include "support/TestDb.h"

namespace k7::test {

class FollowUpDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strToday = "20261215";
        session().strRights = "1111";
        session().blnAllClients = session().blnAllVendors = false;
        for (const char* sql : {
                 "INSERT INTO m_Dept (Dept_ID, Dept_Name) VALUES ('S1', '销售一部')",
                 "INSERT INTO m_Dept (Dept_ID, Dept_Name) VALUES ('S2', '销售二部')",
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Dept_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 'S1', 1)",
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Dept_ID, Is_Active) VALUES ('bob', '鲍勃', 'ADMIN', 'S2', 1)",
                 // 1 owned by ann and granted; 2 owned by ann without a grant; 3 bob's, granted to ann;
                 // 4 without owner, granted; 5 inactive, granted; 6 owned by a user who does not exist.
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Create_Date, Client_Level, Client_Area, "
                 "Province, City, Date2, Date3) VALUES (1, 'Alpha', 'ann', '20260301', 'A级', '华北', 11, 1101, "
                 "'2026-03-02 09:00:00', '2026-12-15 14:30:00')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Create_Date) VALUES (2, 'Bravo', 'ann', '20260302')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Create_Date, Client_Area, Province, City) "
                 "VALUES (3, 'Charlie', 'bob', '20260303', '华东', 31, 3101)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Create_Date) VALUES (4, 'Delta', '', '20260304')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Create_Date, Is_Active) "
                 "VALUES (5, 'Echo', 'ann', '20260305', 0)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Create_Date) VALUES (6, 'Foxtrot', 'gone', '20260306')",
                 "INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('ann', 1)",
                 "INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('ann', 3)",
                 "INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('ann', 4)",
                 "INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('ann', 5)",
                 "INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('ann', 6)",
                 "INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('bob', 2)",
                 "INSERT INTO crm_Contact (ID, Client_ID, Linkman) VALUES (1, 1, '陈静')",
                 // Client 1: today 14:30 by ann; yesterday by bob, its contact row gone; long ago by ann.
                 "INSERT INTO crm_Visit (ID, Client_ID, Linkman, User_ID, Remark, Visit_Date) "
                 "VALUES (11, 1, 1, 'ann', '今天下午拜访', '2026-12-15 14:30:00')",
                 "INSERT INTO crm_Visit (ID, Client_ID, Linkman, User_ID, Remark, Visit_Date, Flag) "
                 "VALUES (12, 1, 99, 'bob', '昨天电话', '2026-12-14 10:00:00', 0)",
                 "INSERT INTO crm_Visit (ID, Client_ID, Linkman, User_ID, Remark, Visit_Date) "
                 "VALUES (13, 1, 1, 'ann', '三月初访', '2026-03-02 09:00:00')",
                 // The first instant of the day after: outside a period ending today.
                 "INSERT INTO crm_Visit (ID, Client_ID, Linkman, User_ID, Remark, Visit_Date) "
                 "VALUES (14, 3, 0, 'bob', '明天零点', '2026-12-16 00:00:00')",
                 // Vendors: the same pattern on the vendor tables.
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User, Create_Date, Vendor_Level) "
                 "VALUES (1, 'Vanguard', 'ann', '20260401', 'B级')",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User, Create_Date) VALUES (2, 'Vortex', 'ann', '20260402')",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User, Create_Date) VALUES (3, 'Vista', 'bob', '20260403')",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User, Create_Date, Is_Active) "
                 "VALUES (4, 'Volt', 'bob', '20260404', 0)",
                 "INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('ann', 1)",
                 "INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('ann', 3)",
                 "INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('ann', 4)",
                 "INSERT INTO sms_Contact (ID, Vendor_ID, Linkman) VALUES (1, 1, '赵敏')",
                 "INSERT INTO sms_Visit (ID, Vendor_ID, Linkman, User_ID, Remark, Visit_Date) "
                 "VALUES (21, 1, 1, 'ann', '下午到访', '2026-12-15 14:30:00')",
                 "INSERT INTO sms_Visit (ID, Vendor_ID, Linkman, User_ID, Remark, Visit_Date) "
                 "VALUES (22, 1, 1, 'bob', '上周', '2026-12-08 11:00:00')",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
};

} // namespace k7::test

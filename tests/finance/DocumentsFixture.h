/*
 * Gives each finance test the same starting data. The session is set to user ann on 2026-12-15
 * with rights "1111" and all clients visible. The fixed clients, orders, audited receivable lines
 * and one adjustment type and one bad-debt type are inserted before the test body. Tests then
 * compare money through outstanding().
 */
#pragma once
// Two clients with audited receivable lines: client 1 (O'Neil) lines 11
// (500.00), 12 (1,000.00), 13 (600.00); client 2 line 21 (300.00). Today is
// 2026-12-15, the user ann.
#include "platform/money/Money.h"
#include "support/TestDb.h"

namespace k7::test {

class DocumentsDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strToday = "20261215";
        session().strRights = "1111";
        session().blnAllClients = true;
        // Each insert must succeed, and a failure reports its SQL text. 'O''Neil' is SQL's doubled
        // quote for the apostrophe.
        for (const char* sql : {
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User) VALUES (1, 'O''Neil', 'ann')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User) VALUES (2, 'Bravo', 'bob')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Start_Date, End_Date, Project_Code, Client_Code) "
                 "VALUES ('OR1', 1, '20261201', '20261231', 'P-1', 'C-1')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID) VALUES ('OR2', 2)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (11, 'OR1', '首期', '20261210', 500, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (12, 'OR1', '二期', '20261220', 1000, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (13, 'OR1', '尾款', '20261230', 600, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (21, 'OR2', '全款', '20261215', 300, 1)",
                 "INSERT INTO t_PaymentAlterType (Alter_Type) VALUES ('价格调整')",
                 "INSERT INTO t_PaymentBadType (Bad_Type) VALUES ('无法收回')",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    // The outstanding amount of a receivable line as the view gives it.
    QString outstanding(int id)
    {
        return Money::fromVariant(db().scalar("SELECT Cost + Cost_Alter - Cost_Bad - Cost_Balance "
                                              "FROM v_OrderPaymentDetail WHERE ID = ?",
                                              {id}))
            .toPlain(2);
    }
};

} // namespace k7::test

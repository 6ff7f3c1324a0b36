#pragma once
#include "platform/money/Money.h"
#include "platform/session/UserContext.h"
#include "support/TestDb.h"

namespace k7::test {

// Two clients: Alpha (ann's) with receivable lines 11, 12, 13 owed 300, 500
// and 1 000, and an unaudited line 14; Beta (bob's) with line 21 owed 700.
class ReceiptFixture : public DbTest {
protected:
    // Each insert is asserted with its SQL as the message, so a schema mismatch names the
    // statement that failed.
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strUserName = "安妮";
        session().strToday = "20261215";
        for (const char* sql : {
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 1)",
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('bob', '鲍勃', 'ADMIN', 1)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User) VALUES (1, 'Alpha', 'ann')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User) VALUES (2, 'Beta', 'bob')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Is_Active) VALUES ('O1', 1, 1)",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Is_Active) VALUES ('O2', 2, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (11, 'O1', '首期', '20261201', 300, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (12, 'O1', '二期', '20261210', 500, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (13, 'O1', '尾款', '20261220', 1000, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (21, 'O2', '全款', '20261205', 700, 1)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    // Built from the session but with allClients forced on, so Beta's lines are in reach whatever
    // scope the session holds.
    UserContext user()
    {
        UserContext u = UserContext::fromSession(session());
        u.allClients = true;
        return u;
    }

    // Writes a receipt header directly, dated 20261201 and paid by ann; status defaults to 0.
    void addReceipt(qint64 id, int client, const char* cost, int status = 0)
    {
        ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Balance_Date, Cost, Pay_User, "
                              "Pay_Kind, Account_Kind, Status) VALUES (?, ?, '20261201', ?, 'ann', '现金', '基本帐户', ?)",
                              {id, client, QString::fromLatin1(cost), status}));
    }
    void addLine(qint64 receipt, int line, const char* cost)
    {
        ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (?, ?, ?)",
                              {receipt, line, QString::fromLatin1(cost)}));
    }
    // Rows of a query whose first field is a key and the others amounts,
    // "key|300.00|...": both engines print their numbers alike.
    QStringList amounts(const QString& sql, const QVariantList& params = {})
    {
        Recordset rs;
        EXPECT_TRUE(db().select(sql, params, rs)) << sql.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i) {
            // The first field is kept as text because it is a key; every later field is read as
            // Money.
            QStringList fields{rs.text(i, 0)};
            for (int f = 1; f < rs.fieldCount(); ++f)
                fields << Money::fromVariant(rs.value(i, f)).toPlain(2);
            out << fields.join('|');
        }
        return out;
    }
    // What every receivable line has open after all receipts: "id|open".
    QStringList outstanding()
    {
        return amounts("SELECT ID, Cost + Cost_Alter - Cost_Bad - Cost_Balance FROM v_OrderPaymentDetail ORDER BY ID");
    }
};

} // namespace k7::test

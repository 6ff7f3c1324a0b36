#pragma once
#include "support/TestDb.h"

#include <QStringList>

namespace k7::test {

// Two users, three clients (one of another owner), a product and the
// lookup rows the client workspace reads. Today is Wednesday 2011-01-12.
class ClientFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "me";
        session().strUserName = "我";
        session().strToday = "20110112";
        session().intKeyUseUpper = 0;
        session().blnAllClients = false;
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('me', '我'), ('ann', '安')"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', '总部')"));
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Client_Group, Create_User, "
                              "Create_Date, Date1, Tel, Is_Active, Fact) VALUES "
                              "(1, 'O''Neil 广告', 'HQ', '北方', 'me', '20110103', '20110112', '010-1', 1, 1), "
                              "(2, '100%_传媒', 'HQ', 'O''Neil', 'me', '20110109', '20110120', '', 0, 0), "
                              "(3, '安的客户', 'HQ', '', 'ann', '20101220', '20110112', '', 1, 0)"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (6, 1, '产品甲')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Visit_Kind (Visit_Kind) VALUES ('电话')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Visit_Type (Visit_Type) VALUES ('初访')"));
    }
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    QStringList shown() const { return seams.messages.texts(); }
    void contact(qint64 id, qint64 client, const QString& name, int sex = 1, int main = 0)
    {
        ASSERT_TRUE(db().exec("INSERT INTO crm_Contact (ID, Client_ID, Linkman, Sex, Flag) VALUES (?, ?, ?, ?, ?)",
                              {id, client, name, sex, main}));
    }
    void visit(qint64 id, qint64 client, qint64 contact, const QString& when, const QString& user, int valid,
               const QString& remark = QString())
    {
        ASSERT_TRUE(db().exec("INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, "
                              "Visit_Date, Chance_ID) VALUES (?, ?, ?, '初访', '电话', ?, ?, ?, ?, 0)",
                              {id, client, contact, user, remark, valid, when}));
    }
    void order(const QString& id, qint64 client, const QString& cost, const QString& ae = "me")
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, AE, Start_Date, End_Date, Create_Date, "
                              "Cost_Net) VALUES (?, ?, 6, ?, '20110301', '20110331', '20110201', ?)",
                              {id, client, ae, cost}));
    }
};

} // namespace k7::test

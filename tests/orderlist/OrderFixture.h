/*
 * Test fixture for the order list: SetUp opens the session to every client, market and media type
 * and seeds two clients, their products and three markets. The insert helpers add users, orders
 * and numbered handler rows. pending(), scalar() and log-style reads check what the code under
 * test wrote. as(), store() and listed() act as any seeded user with the session's scopes.
 * PurchaseHooksGuard puts the global purchase hooks back after a test replaces them.
 */
#pragma once
#include "core/PurchaseHooks.h"
#include "orderlist/data/OrderFlow.h"
#include "platform/session/Session.h"
#include "support/TestDb.h"

#include <QString>

namespace k7::test {

// Puts back the purchase hooks that a test replaced.
struct PurchaseHooksGuard {
    // Copied when the guard is built and written back in the destructor, so a replacement hook
    // does not carry over into later tests.
    core::PurchaseHooks saved = core::purchaseHooks();
    ~PurchaseHooksGuard() { core::purchaseHooks() = saved; }
};

// Orders, users and handler rows for the order list's tests. The seeded
// workflow: 0 录入, 1 预订 (booking), 2 时段审核 (daypart), 3 锁定 (lock),
// 4 付款审核 (payment, one handler enough), 5 完成.
class OrderFixture : public DbTest {
protected:
    // Defaults give an order at step 0 in seeded market BJ for client 1. addOrder also uses client
    // as the product id.
    struct Order {
        QString id;
        int status = 0;
        int next = 1;
        int client = 1;
        QString mediaType = QStringLiteral("电视");
        QString market = QStringLiteral("BJ");
        QString ae;
        QString start = QStringLiteral("20270101");
        QString end = QStringLiteral("20270131");
        int active = 1, cancel = 0, lock = 0;
        QString costNet = QStringLiteral("0");
    };

    void SetUp() override
    {
        DbTest::SetUp();
        // as() copies these scopes from the session, so every user a test acts as sees every
        // seeded row.
        session().blnAllClients = session().blnAllMarkets = session().blnAllMediaTypes = true;
        if (withDemo())
            return;
        // Clients 1 and 2 pair with products 1 and 2, because addOrder writes Order::client into
        // Product_ID too.
        exec("Insert Into crm_Client (Client_ID,Client_Name) Values (1,'甲客户'),(2,'乙客户')");
        exec("Insert Into m_Product (Product_ID,Product_Name,Client_ID) Values (1,'甲产品',1),(2,'乙产品',2)");
        exec("Insert Into m_Market (Market_ID,Market_Name,Code) Values ('BJ','北京','01'),('SH','上海','02'),"
             "('GZ','广州','03')");
    }

    // Group MB1 of three orders M1, M2, M3 in monitored markets (BJ, SH,
    // GZ) on a nationwide medium TVALL, whose lines a sync copies.
    void monitoredGroup()
    {
        exec("Update m_Market Set Monitor_ACN=1");
        exec("Insert Into m_Media (Media_ID,Media_Name,Market_Flag) Values ('TVALL','全国台',1)");
        exec("Insert Into ad_Group (Group_ID,Client_ID,Product_ID,Start_Date,End_Date,Media_Type) "
             "Values ('MB1',1,1,'20270101','20270131','电视')");
        addOrder({.id = QStringLiteral("M1"), .market = QStringLiteral("BJ")});
        addOrder({.id = QStringLiteral("M2"), .market = QStringLiteral("SH")});
        addOrder({.id = QStringLiteral("M3"), .market = QStringLiteral("GZ")});
        // Groups every row in ad_Order, so orders added before this call join MB1 as well.
        exec("Update ad_Order Set Group_ID='MB1'");
    }

    // ASSERT_TRUE here returns from this helper only, not from the calling test. The failure is
    // still recorded, with the database error and the statement.
    void exec(const char* sql, const QVariantList& p = {})
    {
        DbError e;
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql), p, &e)) << e.text.toStdString() << " in " << sql;
    }
    // A failed query is reported but not fatal: the caller gets the invalid QVariant, whose
    // toInt() is 0 and toString() is empty.
    QVariant scalar(const char* sql, const QVariantList& p = {})
    {
        DbError e;
        const QVariant v = db().scalar(QString::fromUtf8(sql), p, &e);
        EXPECT_FALSE(e.isSet()) << e.text.toStdString();
        return v;
    }

    void addUser(const QString& id, const QString& name, const QString& group = QStringLiteral("ADMIN"),
                 const QString& dept = QString(), const QString& mail = QString())
    {
        // Null dept and mail are replaced by empty strings before binding.
        exec("Insert Into sys_User (User_ID,User_Name,Group_ID,Dept_ID,Mail,Is_Active) Values (?,?,?,?,?,1)",
             {id, name, group, dept.isNull() ? QStringLiteral("") : dept, mail.isNull() ? QStringLiteral("") : mail});
    }

    void addOrder(const Order& o)
    {
        // Orders written this way never get an Order_User row, so tests add handlers separately
        // with addHandler.
        exec("Insert Into ad_Order (Order_ID,Order_Status,Next_Item,Client_ID,Product_ID,Media_Type,Market_ID,AE,"
             "Start_Date,End_Date,Is_Active,Cancel_Status,Lock_Status,Cost_Net) Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
             {o.id, o.status, o.next, o.client, o.client, o.mediaType, o.market, o.ae.isNull() ? QStringLiteral("") : o.ae,
              o.start, o.end, o.active, o.cancel, o.lock, o.costNet});
        // Every order gets an audit row with an empty Audit_Item and Audit_Result, so the log
        // reads find a row before any action.
        exec("Insert Into ad_Order_Audit (Order_ID,Audit_Item,Audit_Result) Values (?,'','')", {o.id});
    }

    void addHandler(const QString& order, int item, const QString& user, int done = 0)
    {
        // Rows are numbered per order as Max+1, or 1 for the first. For example a1, a2, a3 get
        // rows 1, 2, 3, which is the order pending() returns. done=1 adds a handler who has
        // already acted.
        exec("Insert Into ad_Order_User (Order_ID,\"row\",Item,User_ID,Audit_Flag,Read_Flag) "
             "Select ?,COALESCE(Max(\"row\"),0)+1,?,?,?,0 From ad_Order_User Where Order_ID=?",
             {order, item, user, done, order});
    }

    // Returns the users still to act at step item, in row order. A failed select leaves the list
    // empty.
    QStringList pending(const QString& order, int item)
    {
        Recordset rs;
        EXPECT_TRUE(db().select(QStringLiteral("Select User_ID From ad_Order_User Where Order_ID=? And Item=? "
                                               "And Audit_Flag=0 Order By \"row\""),
                                {order, item}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0);
        return out;
    }

    UserContext as(const QString& id, const QString& name) const
    {
        // The fixture's scopes (every client, market and media type), another user.
        UserContext u = UserContext::fromSession(Session::current());
        u.userId = id;
        u.userName = name;
        // A fixed today keeps date-dependent results independent of the clock.
        u.today = QStringLiteral("20261214");
        return u;
    }
    orderlist::OrderFlowStore store(const QString& id, const QString& name)
    {
        return orderlist::OrderFlowStore(db(), as(id, name));
    }
    // On a failed read the failure is recorded and a default ListedOrder returned, so the caller's
    // later checks still run.
    orderlist::ListedOrder listed(const QString& order, const QString& id, const QString& name)
    {
        auto o = store(id, name).readOrder(order);
        EXPECT_TRUE(o.ok());
        return o.ok() ? *o : orderlist::ListedOrder{};
    }
    static orderlist::Handler handler(const QString& id, const QString& name, const QString& mail = QString())
    {
        orderlist::Handler h;
        h.userId = id;
        h.userName = name;
        h.mail = mail;
        return h;
    }
};

} // namespace k7::test

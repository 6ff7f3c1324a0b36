#pragma once
#include "finance/data/FinanceLines.h"
#include "support/TestDb.h"

#include <QString>

namespace k7::receivables::test {

// Clients, orders, receivable lines and document lines written straight
// into the tables the lines view reads.
class LinesTest : public k7::test::DbTest {
protected:
    void exec(const QString& sql, const QVariantList& params = {})
    {
        DbError e;
        ASSERT_TRUE(db().exec(sql, params, &e)) << e.text.toStdString() << " / " << sql.toStdString();
    }
    // A receivable line as a list shows it: its ID under its order.
    static FinanceLine listedLine(qint64 id, const QString& orderId)
    {
        FinanceLine l;
        l.id = id;
        l.orderId = orderId;
        return l;
    }
    // `owner` empty: a client every user sees.
    void addClient(int id, const QString& name, const QString& owner = QString())
    {
        exec("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Tel, Fax, Create_User) VALUES (?, ?, ?, ?, ?, ?)",
             {id, name, QStringLiteral("RC1"), QStringLiteral("010-1%1").arg(id), QStringLiteral("010-2%1").arg(id), owner});
        exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (?, ?, ?)",
             {id, id, name + QStringLiteral("产品")});
    }
    void addUser(const QString& id, const QString& name)
    {
        exec("INSERT INTO sys_User (User_ID, User_Name) VALUES (?, ?)", {id, name});
    }
    void addOrder(const QString& orderId, int clientId, const QString& ae = QStringLiteral("RAE"), int active = 1,
                  const QString& start = QStringLiteral("20260105"), const QString& end = QStringLiteral("20260331"))
    {
        exec("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, AE, Is_Active, Start_Date, End_Date) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {orderId, clientId, clientId, ae, active, start, end});
    }
    void addLine(qint64 id, const QString& orderId, const QString& cost, int audited = 1,
                 const QString& deadline = QStringLiteral("20260201"))
    {
        exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) VALUES (?, ?, ?, ?, ?, ?)",
             {id, orderId, QStringLiteral("首付款"), deadline, cost, audited});
    }
    // A document line of `table` ("Alter", "Bad", "Balance", "Invoice") on a line.
    void addDocumentLine(const QString& kind, qint64 docId, qint64 lineId, const QString& cost)
    {
        exec(QStringLiteral("INSERT INTO fa_Client_%1_Detail (%1_ID, ID, Cost) VALUES (?, ?, ?)").arg(kind),
             {docId, lineId, cost});
    }
    // The rights of the session's group on a program ("1111": Change, Read, Print, Lock).
    void grant(const QString& program, const QString& rights)
    {
        QVariantList v{session().strGroupID, program};
        for (int i = 0; i < 4; ++i)
            v << (rights[i] == QLatin1Char('1') ? 1 : 0);
        exec(QStringLiteral("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) VALUES (?, ?, ?, ?, ?, ?)")
                 .arg(Dialect::quote("Read"), Dialect::quote("Lock")),
             v);
    }
    void addDocument(const QString& kind, qint64 docId)
    {
        exec(QStringLiteral("INSERT INTO fa_Client_%1 (%1_ID) VALUES (?)").arg(kind), {docId});
    }
};

} // namespace k7::receivables::test

/*
 * Client-specific layer over PartyFixture: it names the contact and visit tables and their client
 * key column for the shared party helpers, and seeds three clients and one product for the
 * workspace tests.
 */
#pragma once
#include "support/PartyFixture.h"

namespace k7::test {

// Two users, three clients (one of another owner), a product and the
// lookup rows the client workspace reads. Today is Wednesday 2011-01-12.
class ClientFixture : public PartyFixture {
protected:
    PartyTables partyTables() const override
    {
        return {QStringLiteral("crm_Contact"), QStringLiteral("crm_Visit"), QStringLiteral("Client_ID"), true};
    }
    void SetUp() override
    {
        PartyFixture::SetUp();
        // The base SetUp may have failed fatally, and its ASSERT only ended that function, so this
        // one stops too.
        if (HasFatalFailure())
            return;
        session().strToday = "20110112";
        session().blnAllClients = false;
        // Client 2 has a group equal to client 1's name and a name with % and _, for the
        // quick-search cases; client 3 belongs to ann.
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Client_Group, Create_User, "
                              "Create_Date, Date1, Tel, Is_Active, Fact) VALUES "
                              "(1, 'O''Neil 广告', 'HQ', '北方', 'me', '20110103', '20110112', '010-1', 1, 1), "
                              "(2, '100%_传媒', 'HQ', 'O''Neil', 'me', '20110109', '20110120', '', 0, 0), "
                              "(3, '安的客户', 'HQ', '', 'ann', '20101220', '20110112', '', 1, 0)"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (6, 1, '产品甲')"));
    }
    void order(const QString& id, qint64 client, const QString& cost, const QString& ae = "me")
    {
        // Each order names product 6 and has fixed start, end and creation dates; the cost is
        // bound as text.
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, AE, Start_Date, End_Date, Create_Date, "
                              "Cost_Net) VALUES (?, ?, 6, ?, '20110301', '20110331', '20110201', ?)",
                              {id, client, ae, cost}));
    }
};

} // namespace k7::test

/*
 * Sets up a small, known database for the analysis tests. It fixes the session user to ann, today
 * to 20130115 and rights to 1111, empties the tables the analyses read or write, and refills them.
 * It adds two provinces (1 with cities 11 and 12, 2 with city 21), two client areas and the users
 * ann and bob. Five parties follow that serve as both clients and vendors, sharing id, date,
 * source, province, city and owner. Their dates fall in December 2012 and January 2013, so a
 * this-month range of 2013-01-01 to 2013-01-31 keeps ids 1, 2, 3 and 5 and drops 4.
 */
#pragma once
// A small database for the analyses: two provinces with their cities, two
// users, clients and vendors registered in two months of several sources.
#include "support/TestDb.h"

namespace k7::test {

class AnalysisTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = QStringLiteral("ann");
        session().strToday = QStringLiteral("20130115");
        session().strRights = QStringLiteral("1111");
        // Emptied first so that rows already present, Log included, cannot skew the counts and log
        // checks the tests make.
        for (const char* t : {"m_Province", "m_City", "crm_Client", "sms_Vendor", "re_Filter", "re_Filter_Detail",
                              "t_Client_Area", "Log"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        ASSERT_TRUE(db().exec("INSERT INTO m_Province (Province, Province_Name) VALUES (1, '江苏'), (2, '浙江')"));
        ASSERT_TRUE(db().exec("INSERT INTO m_City (City, Province, City_Name) VALUES (11, 1, '南京'), "
                              "(12, 1, '苏州'), (21, 2, '杭州')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Client_Area (Client_Area) VALUES ('华东'), ('华南')"));
        // Only ann and bob are removed, so other users of the base database stay.
        ASSERT_TRUE(db().exec("DELETE FROM sys_User WHERE User_ID IN ('ann', 'bob')"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('ann', '安'), ('bob', '鲍')"));
        // Client rows: id, registration date, source, province, city, owner, area.
        const struct {
            int id;
            const char* date;
            const char* source;
            int province, city;
            const char* owner;
            const char* area;
        } clients[] = {
            {1, "20130103", "电话", 1, 11, "ann", "华东"}, {2, "20130110", "电话", 1, 12, "bob", "华东"},
            {3, "20130120", "展会", 2, 21, "ann", "华南"}, {4, "20121230", "电话", 1, 11, "ann", "华东"},
            {5, "20130131", "展会", 0, 0, "bob", ""},
        };
        // Client 5 has province and city 0 and an empty area, so it falls outside every province,
        // city and area choice.
        for (const auto& c : clients)
            ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Create_Date, Client_Source, Province, "
                                  "City, Create_User, Client_Area) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                  {c.id, QStringLiteral("客户%1").arg(c.id), c.date, c.source, c.province, c.city,
                                   c.owner, c.area}));
        // The same rows are reused for vendors, but without an area column, so c.area is left out.
        for (const auto& c : clients)
            ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_Date, Vendor_Source, Province, "
                                  "City, Create_User) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                  {c.id, QStringLiteral("供应商%1").arg(c.id), c.date, c.source, c.province, c.city,
                                   c.owner}));
    }
};

} // namespace k7::test

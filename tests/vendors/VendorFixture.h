/*
 * Supplies the vendor tables to the party base fixture and, once the base setup has passed, fixes
 * the session's day (20240911) and visibility flags and inserts three media and three vendors.
 * Vendors 1 and 2 belong to me and vendor 3 to ann, and the names hold a quote, a percent sign and
 * an underscore.
 */
#pragma once
#include "support/PartyFixture.h"

namespace k7::test {

// Two users, three vendors, media, contacts and the lookup rows the vendor
// windows read.
class VendorFixture : public PartyFixture {
protected:
    PartyTables partyTables() const override
    {
        return {QStringLiteral("sms_Contact"), QStringLiteral("sms_Visit"), QStringLiteral("Vendor_ID"), false};
    }
    void SetUp() override
    {
        PartyFixture::SetUp();
        // Stops here after a fatal failure in the base setup, so these inserts do not pile further
        // failures onto a half-built fixture.
        if (HasFatalFailure())
            return;
        session().strToday = "20240911";
        session().blnAllVendors = false;
        session().blnAllMedia = true;
        session().blnCostShowVendor = true;
        ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name) VALUES ('TV1', '一套'), ('TV2', '二套'), ('R1', '广播')"));
        ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Company_ID, Create_User, Create_Date, Date1, Tel, "
                              "Add_Invoice, PostCode) VALUES "
                              "(1, 'O''Brien 传媒', 'HQ', 'me', '20240902', '20240911', '010-1', '长街1号', '100000'), "
                              "(2, '100%_广告', 'HQ', 'me', '20240908', '20240920', '', '', ''), "
                              "(3, '安的台', 'HQ', 'ann', '20240903', '20240911', '', '', '')"));
    }
};

} // namespace k7::test

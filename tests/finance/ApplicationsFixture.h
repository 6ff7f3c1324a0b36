/*
 * Seeds the finance tables with two vendors, their purchases, three audited payment lines and one
 * existing application, and signs the session in as a user of group FIN with a fixed today. SetUp
 * ends with setLock(true); a test can call setLock(false) to drop the lock, which rewrites the
 * group's single VendorApply row and the session's rights string together. unapplied reads back
 * through the view what remains open on a line, as text with two decimals.
 */
#pragma once
// Two vendors with payable lines: vendor 1 (O'Neil Media, ann's) lines 31
// (500.00) and 32 (1,000.00, 400.00 of it applied for by 2026110001), both
// audited; vendor 2 (Bravo TV, bob's) line 41 (300.00). Today is 2026-12-15,
// the user ann of group FIN.
#include "platform/money/Money.h"
#include "support/TestDb.h"

namespace k7::test {

class ApplicationsDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strGroupID = "FIN";
        session().strToday = "20261215";
        session().strRights = "1111";
        session().intDisplayMode = 0;
        session().blnAllVendors = true;
        // ASSERT_TRUE returns from SetUp at the first failing insert and prints that statement;
        // the doubled quote escapes the apostrophe in the vendor name, and fromUtf8 keeps the
        // Chinese literals intact.
        for (const char* sql : {
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User) VALUES (1, 'O''Neil Media', 'ann')",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User) VALUES (2, 'Bravo TV', 'bob')",
                 "INSERT INTO re_Media_Type (Media_Type, Remark) VALUES ('TV', '电视')",
                 "INSERT INTO ad_Order (Order_ID, Media_Type) VALUES ('OR1', 'TV')",
                 "INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Vendor_NO) "
                 "VALUES ('PU1', 'OR1', 1, '202612', 'HT-1')",
                 "INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID) VALUES ('PU2', 'OR1', 2)",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (31, 'PU1', '首期', '20261210', 500, 1)",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (32, 'PU1', '尾款', '20261220', 1000, 1)",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (41, 'PU2', '全款', '20261215', 300, 1)",
                 "INSERT INTO fa_Vendor_App (App_ID, Vendor_ID, Cost) VALUES (2026110001, 1, 400)",
                 "INSERT INTO fa_Vendor_App_Detail (App_ID, ID, Cost) VALUES (2026110001, 32, 400)",
                 "INSERT INTO t_Pay_Kind (Pay_Kind) VALUES ('电汇')",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        setLock(true);
    }
    void setLock(bool on)
    {
        // The group's row is deleted before the insert, so repeated calls leave one row; read and
        // lock are quoted because they are used as column names.
        ASSERT_TRUE(db().exec("DELETE FROM Security_Group WHERE Group_ID = 'FIN'"));
        ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                              "VALUES ('FIN', 'VendorApply', 1, 1, 1, ?)",
                              {on ? 1 : 0}));
        // Only the last rights flag follows the lock: 1111 with it, 1110 without.
        session().strRights = on ? "1111" : "1110";
    }
    // What is still to apply for on a payable line, as the view gives it.
    QString unapplied(int id)
    {
        return Money::fromVariant(
                   db().scalar("SELECT Cost + Cost_Alter - Cost_App FROM v_VendorPaymentDetail WHERE ID = ?", {id}))
            .toPlain(2);
    }
};

} // namespace k7::test

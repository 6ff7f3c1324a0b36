/*
 * Extends the receipt fixture with two vendors, their purchases and audited payable lines, and
 * adds helpers that write vouchers and allocations straight to the database. unpaid() reads back
 * what each payable line still owes. SetUp runs the base SetUp first, and only then inserts the
 * vendor rows. addVoucher writes the header, and allocate then names that voucher by Balance_ID
 * and a payable line by its ID.
 */
#pragma once
#include "ReceiptFixture.h"

namespace k7::test {

// Beside the receipt fixture's clients: vendor Alpha Media (ann's) with the
// audited payable lines 31, 32, 33, 34 of purchase P1 owing 300, 500, 400
// and 900, and vendor Beta Media (bob's) with line 41 of P2 owing 700.
class VoucherFixture : public ReceiptFixture {
protected:
    void SetUp() override
    {
        ReceiptFixture::SetUp();
        // Each insert is checked with ASSERT_TRUE, so a failing statement ends SetUp early and
        // prints the SQL.
        for (const char* sql : {
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User) VALUES (1, 'Alpha Media', 'ann')",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User) VALUES (2, 'Beta Media', 'bob')",
                 "INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Vendor_NO) "
                 "VALUES ('P1', 'O1', 1, '202612', 'HT-1')",
                 "INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Vendor_NO) "
                 "VALUES ('P2', 'O2', 2, '202612', 'HT-2')",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (31, 'P1', '首期', '20261201', 300, 1)",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (32, 'P1', '二期', '20261205', 500, 1)",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (33, 'P1', '三期', '20261210', 400, 1)",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (34, 'P1', '尾款', '20261220', 900, 1)",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (41, 'P2', '全款', '20261205', 700, 1)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    // A copy of the base user with allVendors set, used to build the voucher stores; the base user
    // is left as it was.
    UserContext vendorUser()
    {
        UserContext u = user();
        u.allVendors = true;
        return u;
    }
    // Writes a header dated 20261201 for ann by 电汇 to the 基本帐户 account. The cost is passed as
    // text, and status defaults to 0. The deletion test passes 1 and expects that voucher's
    // deletion to be refused.
    void addVoucher(qint64 id, int vendor, const char* cost, int status = 0)
    {
        ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID, Balance_Date, Cost, Pay_User, "
                              "Pay_Kind, Account_Kind, Status) VALUES (?, ?, '20261201', ?, 'ann', '电汇', '基本帐户', ?)",
                              {id, vendor, QString::fromLatin1(cost), status}));
    }
    // Inserts one allocation row with no check of what the line still owes. This lets tests build
    // states that the stores themselves would refuse.
    void allocate(qint64 voucher, int line, const char* cost)
    {
        ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (?, ?, ?)",
                              {voucher, line, QString::fromLatin1(cost)}));
    }
    // What every payable line has unpaid after all vouchers: "id|unpaid".
    QStringList unpaid()
    {
        return amounts("SELECT ID, Cost + Cost_Alter - Cost_Balance FROM v_VendorPaymentDetail ORDER BY ID");
    }
};

} // namespace k7::test

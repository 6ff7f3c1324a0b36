#pragma once
#include "finance/LinesFixture.h"

namespace k7::receivables::test {

// Vendors, purchase orders, payable lines and vendor document lines written
// straight into the tables the payables view reads.
class PayablesTest : public LinesTest {
protected:
    // A payable line as the list shows it: its ID under its purchase order.
    static FinanceLine listedPayable(qint64 id, const QString& purchaseId)
    {
        FinanceLine l;
        l.id = id;
        l.purchaseId = purchaseId;
        return l;
    }
    // `owner` empty: a vendor every user sees.
    void addVendor(int id, const QString& name, const QString& owner = QString())
    {
        exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User) VALUES (?, ?, ?)", {id, name, owner});
    }
    void addPurchase(const QString& purchaseId, int vendorId, const QString& orderId = QStringLiteral("O-1"),
                     const QString& month = QStringLiteral("202601"))
    {
        exec("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Vendor_NO) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {purchaseId, orderId, vendorId, month, QStringLiteral("20260105"), QStringLiteral("20260131"),
              QStringLiteral("VN-") + purchaseId});
    }
    void addPayable(qint64 id, const QString& purchaseId, const QString& cost, int audited = 1,
                    const QString& deadline = QStringLiteral("20260201"))
    {
        exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) VALUES (?, ?, ?, ?, ?, ?)",
             {id, purchaseId, QStringLiteral("预付款"), deadline, cost, audited});
    }
    // A line of a vendor document ("Alter", "Balance", "App") on a payable line.
    void addVendorDocumentLine(const QString& kind, qint64 docId, qint64 lineId, const QString& cost)
    {
        exec(QStringLiteral("INSERT INTO fa_Vendor_%1_Detail (%1_ID, ID, Cost) VALUES (?, ?, ?)").arg(kind),
             {docId, lineId, cost});
    }
    void addVendorDocument(const QString& kind, qint64 docId, int vendorId)
    {
        exec(QStringLiteral("INSERT INTO fa_Vendor_%1 (%1_ID, Vendor_ID) VALUES (?, ?)").arg(kind), {docId, vendorId});
    }
};

} // namespace k7::receivables::test

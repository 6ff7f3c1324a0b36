/*
 * Fixture for the purchase order tests: a database seeded with one client, product, market, two TV
 * media and two checked vendors, plus a session for the user "ann" on 20261214. Helpers insert
 * orders, order lines, spot rows, purchase orders and payments with fixed defaults, and read
 * results back as text, Money or pipe-joined rows. Tests build their scenarios by calling addOrder
 * first, then addLine and addSpots for each line.
 */
#pragma once
// An order of a television client with lines of two vendors, for the
// purchase order stores.
#include "platform/money/Money.h"
#include "platform/session/UserContext.h"
#include "support/TestDb.h"

#include <QStringList>

namespace k7 {
// Lets gtest print Money values in failed assertions, with four decimals.
inline void PrintTo(const Money& m, std::ostream* os) { *os << m.toPlain(4).toStdString(); }
} // namespace k7

namespace k7::test {

class PurchaseDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        // The purchase order numbers take their date part from this today value.
        session().strToday = "20261214";
        // Grants access to all vendors, media and media types.
        session().blnAllVendors = session().blnAllMedia = session().blnAllMediaTypes = true;
        // Vendor 7 serves both media and vendor 8 only TV1.
        for (const char* sql : {
                 "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '江南食品')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (2, 1, '米酒')",
                 "INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('SH', '上海')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV1', '一套', '电视')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV2', '二套', '电视')",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag) VALUES (7, '东方广告', 1)",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag) VALUES (8, '西部传媒', 1)",
                 "INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) VALUES ('TV1', 7)",
                 "INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) VALUES ('TV1', 8)",
                 "INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) VALUES ('TV2', 7)",
             })
            EXPECT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    UserContext user() { return UserContext::fromSession(session()); }

    // Defaults give a TV order running from 20261201 to 20270131 with Purchase_Flag 0.
    void addOrder(const QString& id, const QString& start = "20261201", const QString& end = "20270131",
                  const QString& mediaType = "电视", int purchaseFlag = 0)
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type, "
                              "Start_Date, End_Date, Purchase_Flag, Remark, Order_Remark, AE) "
                              "VALUES (?, 1, 2, 'SH', ?, ?, ?, ?, '注意', '订位', 'ann')",
                              {id, mediaType, start, end, purchaseFlag}));
    }

    // An order line as designated initializers; item, order and vendor have no default, and an
    // empty start gives a line without a start date.
    struct LineSpec {
        qint64 item;
        QString order;
        qint64 vendor;
        QString net = "100";
        QString production = "0";
        QString grps = "0";
        QString packageId = QString();
        int packageItem = 0;
        int packageIndex = 0;
        QString media = "TV1";
        QString start = "20261201";
        QString end = "20270131";
        QString price = "0";
        QString discount = "0";
    };
    void addLine(const LineSpec& l)
    {
        // The item number is also written as the row number and into the program name; Kind 1 and
        // daypart 5 are fixed.
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, \"row\", Media_ID, Vendor_ID, "
                              "Start_Date, End_Date, Price_Net_Media, Production_Media, GRPs, Package_ID, "
                              "Package_Item, Package_Index, Price_Media, Discount_Media, Program_Name, Daypart_ID, "
                              "Daypart_Flag) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 1)",
                              {l.item, l.order, l.item, l.media, l.vendor, l.start, l.end, l.net, l.production, l.grps,
                               l.packageId, l.packageItem, l.packageIndex, l.price, l.discount,
                               QString("节目%1").arg(l.item)}));
    }
    // Inserts one spot row per date, each with the same spot count, ID 1 and the item as row.
    void addSpots(qint64 item, const QStringList& dates, int spot = 1)
    {
        for (const QString& d : dates)
            ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, \"row\") VALUES (?, ?, 1, ?, ?)",
                                  {item, d, spot, item}));
    }
    // Stored purchase orders get Cost and Cost_Net 999, Spots 9 and no dates, so the tests can
    // tell untouched ones by these values.
    void addPurchase(const QString& id, const QString& order, qint64 vendor, const QString& month, int locked = 0,
                     const QString& discount = "0")
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Lock_Status, "
                              "Cost, Cost_Net, Discount, Spots) VALUES (?, ?, ?, ?, ?, 999, 999, ?, 9)",
                              {id, order, vendor, month, locked, discount}));
    }
    // One payment row with a fixed deadline; audited 1 protects the purchase order from removal by
    // generation.
    void addPayment(qint64 id, const QString& purchase, const QString& cost, int audited, int row = 1)
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, \"row\", "
                              "Audit_Flag) VALUES (?, ?, '首付', '20261220', ?, ?, ?)",
                              {id, purchase, cost, row, audited}));
    }

    // One column of one row as text ("" when there is no row).
    QString cell(const QString& sql, const QVariantList& params = {})
    {
        return db().scalar(sql, params).toString();
    }
    Money money(const QString& sql, const QVariantList& params = {})
    {
        return Money::fromVariant(db().scalar(sql, params));
    }
    // Each row's fields are joined with '|', in select order.
    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        Recordset rs;
        EXPECT_TRUE(db().select(sql, params, rs)) << sql.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i) {
            QStringList fields;
            for (int f = 0; f < rs.fieldCount(); ++f)
                fields << rs.text(i, f);
            out << fields.join('|');
        }
        return out;
    }
};

} // namespace k7::test

/*
 * Sets up the shared database for order tests. Setup first runs the base DbTest setup, then fixes
 * the session's user and day, then inserts the reference rows that sampleOrder() points at: client
 * 1 with product 11, market SH, medium TV1, vendor 7, slot 501 with per-day capacity rows, and
 * materials 101 to 105. A test can call signInOrderWindowUser() to add group G1's rights and
 * visibility, take an OrderStore from store(), and save a sampleOrder() document. store() reads
 * the session again on every call. count() reads single numbers back for assertions.
 */
#pragma once
// A client with a product and five materials, a market with a television
// medium and its vendor, and a slot that approves itself against capacity.
#include "orders/data/OrderStore.h"
#include "support/TestDb.h"

namespace k7::test {

class OrderDbTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs first because the session() and db() used below come from it.
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strUserName = "安";
        // The store tests expect order numbers built from this day, such as BK261214001 for the
        // first order saved.
        session().strToday = "20261214";
        // Each statement is checked on its own, and the SQL is streamed into the failure so a
        // broken insert names itself. Slot 501 runs 19:00–19:30 through January 2027 with
        // Auto_Flag set. Its capacity rows give 30 seconds on the 4th and 30 plus 15 appended on
        // the 5th, which are the 30 and 45 the approval test counts against.
        for (const char* sql : {
                 "INSERT INTO sys_User (User_ID, User_Name) VALUES ('ann', '安')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Checked_Flag) VALUES (1, '甲客户', 1)",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (11, 1, '甲产品')",
                 "INSERT INTO m_Market (Market_ID, Market_Name) VALUES ('SH', '上海')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Daypart_Flag, Deadline) "
                 "VALUES ('TV1', '一台', '电视', 'SH', 1, '20270105')",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag) VALUES (7, '一台广告部', 1)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Start_Time, End_Time, "
                 "Program_Name, Dayofweek, Length, Is_Active, Audit_Flag, Auto_Flag) "
                 "VALUES (501, 'TV1', 7, '20270101', '20270131', '1900', '1930', '新闻', '', 60, 1, 1, 1)",
                 "INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length, Length_Append) VALUES (501, '20270104', 30, 0)",
                 "INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length, Length_Append) VALUES (501, '20270105', 30, 15)",
             })
            EXPECT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // Material IDs 101 to 105 all belong to product 11 and are 15-second television materials,
        // named 版本1 to 版本5 with type codes T1 to T5. sampleOrder's versions use 101 and 102.
        for (int m = 1; m <= 5; ++m)
            EXPECT_TRUE(db().exec("INSERT INTO m_Material (Material_ID, Material_Name, Product_ID, Media_Type, Length, "
                                  "Length_Name, Length_Remark, Type_Code) VALUES (?, ?, 11, '电视', 15, '15秒', '', ?)",
                                  {100 + m, QString("版本%1").arg(m), QString("T%1").arg(m)}));
    }

    // The order window's user: group G1 with every order right but lock, seeing every row.
    void signInOrderWindowUser()
    {
        // Setting every see-all flag keeps any client, market, medium, media type or vendor filter
        // from hiding a row.
        session().strGroupID = "G1";
        session().blnAllClients = session().blnAllMarkets = session().blnAllMedia = session().blnAllMediaTypes =
            session().blnAllVendors = true;
        // The rights row turns change, read and print on and lock off for program Order.
        ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                              "VALUES ('G1', 'Order', 1, 1, 1, 0)"));
    }

    // The context is rebuilt from the session on each call, so session changes made after SetUp,
    // such as signInOrderWindowUser's, reach every later store().
    UserContext user() { return UserContext::fromSession(session()); }
    // Each call makes a new store on the fixture's connection. Tests that need another connection
    // build their own OrderStore over it.
    orders::OrderStore store() { return orders::OrderStore(db(), user()); }

    // An order of January 2027 with two versions, one instalment, a free
    // line and a line on the slot, with spots.
    static orders::OrderDocument sampleOrder()
    {
        using namespace orders;
        OrderDocument doc;
        OrderHeader& h = doc.header;
        h.marketId = "SH"; h.marketName = "上海";
        h.mediaType = "电视"; h.mediaTypeSys = "TV";
        h.clientId = 1; h.clientName = "甲客户";
        h.productId = 11; h.productName = "甲产品";
        h.startDate = "20270101"; h.endDate = "20270131";
        // Booking_Status is read back from the database as 1 after the first save.
        h.bookingStatus = BookingStatus::Reservation;
        h.contractType = "常规";
        h.contractFlag = true; h.contractDate = "20261220";
        h.paymentDeadline = "20261228";
        h.ae = "ann"; h.aeName = "安";
        // Percentages are held as whole numbers: 10, 5.25 and 6. The store test reads Agency_Comm
        // back as the fraction 0.0525, stored as 525 units.
        h.adCommPercent = Money::fromInt(10);
        h.agencyCommPercent = Money::fromUnits(52500);  // 5.25 %
        h.taxPercent = Money::fromInt(6);
        h.taxAd = true; h.taxAgency = false;
        // The header totals are set by hand, not summed. The 5 spots match the free line's 2 + 1
        // plus the slot's 2. Cost 5000 less discount 1000 gives costNet 4000, which the single
        // 4000 instalment covers exactly.
        h.spots = 5; h.grps = Money::fromUnits(123400);
        h.cost = Money::fromInt(5000); h.discount = Money::fromInt(1000); h.costNet = Money::fromInt(4000);
        // The single quotes in the remark must come back unchanged through a save and load.
        h.remark = "注意 'quoted'";
        // Version B is flagged new and carries a remark. Both versions name materials inserted by
        // SetUp.
        doc.versions = {OrderVersion{.version = "A", .materialId = 101, .materialName = "版本1", .length = 15},
                        OrderVersion{.version = "B", .materialId = 102, .materialName = "版本2", .newFlag = true,
                                     .length = 15, .remark = "新"}};
        doc.payments = {OrderPayment{.payment1 = "首付", .deadline = "20261231", .cost = Money::fromInt(4000)}};
        OrderLine free;
        free.mediaId = "TV1"; free.mediaName = "一台"; free.vendorId = 7; free.vendorName = "一台广告部";
        free.programName = "自选"; free.dayOfWeek = "一二三四五..";
        free.version = "A"; free.materialId = 101; free.length = 15;
        // Discount 0.85 on price 1000 gives the net price of 850 set beside it. GRPs 1.2345 uses
        // all four decimals.
        free.price = Money::fromInt(1000); free.discount = Money::fromUnits(8500); free.priceNet = Money::fromInt(850);
        free.grps = Money::fromUnits(12345);
        // One text and one numeric extra field are filled so describe's round trip compares
        // cField[0] and nField[4] with values that are not blank.
        free.cField[0] = "备注一"; free.nField[4] = Money::fromUnits(25000);
        // Spots map a yyyyMMdd day to its count. Each spot becomes one ad_Order_Spot row on save.
        free.spots = {{"20270106", 2}, {"20270107", 1}};
        // The slot line starts as a copy of the free line, keeping its medium, vendor, version,
        // prices and extra fields. It then takes slot 501's id, programme and times.
        OrderLine slot = free;
        slot.daypartId = 501; slot.programName = "新闻"; slot.startTime = "1900"; slot.endTime = "1930";
        // Two 15-second spots on the 4th fill slot 501's 30 seconds exactly, so the save approves
        // the line.
        slot.spots = {{"20270104", 2}};
        doc.lines = {free, slot};
        // Marking the document changed matters because a save of an unchanged stored order writes
        // nothing.
        doc.changes.modified = true;
        return doc;
    }

    // This runs a one-value query and reads the result with QVariant::toInt, so a NULL result
    // reads as 0.
    int count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toInt(); }
};

} // namespace k7::test

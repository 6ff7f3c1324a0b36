/*
 * Tests the bookings list query in three ways. The listing wraps bookingListSelect in an outer
 * select to read status name, value flag and joined names in descending deadline order. The filter
 * test runs each filter field's expression as an equality and, for strings, a LIKE condition. A
 * SQLite-only test checks that reopening a bulk-loaded file lets the planner walk the client-name
 * index instead of sorting.
 */
#include "BookingFixture.h"

namespace k7::test {
namespace {

class BookingListTest : public BookingDbTest {
protected:
    QStringList list()
    {
        // The appended "Where 1=1 " lets conditions follow as " And …", as the filter test does.
        // The outer select keeps only six columns for comparison.
        const SqlFragment q = bookings::bookingListSelect() + "Where 1=1 " + " Order By K.Keep_Dateline Desc";
        return rows("SELECT Keep_ID, Status_Name, ValueFlag, Client_Name, Product_Name, User_Name FROM (" + q.text +
                        ") L",
                    q.params);
    }
};

TEST_P(BookingListTest, ListsStatusNameAndValueFlagOfBookingsWithTheirNames)
{
    // The deadlines are set so that descending order is 002, 003, 001, which differs from
    // insertion order.
    addBooking("KE261101001", 0, 1, 2, "ann", "20261110");
    addBooking("KE261101002", 1, 1, 2, "ann", "20261130");
    addBooking("KE261101003", 2, 1, 2, "ann", "20261120");
    addBooking("KE261101004", 0, 9, 2);        // client gone
    addBooking("KE261101005", 0, 1, 9);        // product gone
    addBooking("KE261101006", 0, 1, 2, "zed");  // user gone
    addSpot("KE261101001", 1, 11, "20261201", 1, 15, 0);
    addSpot("KE261101001", 2, 11, "20261202", 1, 15, 0);
    addSpot("KE261101001", 3, 11, "20261203", 1, 15, 5);
    addSpot("KE261101002", 1, 11, "20261201", 1, 15, 5);
    // Bookings 004 to 006 are missing from the result because their client, product or user has no
    // row. ValueFlag is 2 for 001, whose spots have values 0, 0 and 5, and 0 for 002, whose one
    // spot has value 5.
    EXPECT_EQ(list(), (QStringList{"KE261101002|已审核|0|江南食品|米酒|安妮", "KE261101003|作废|0|江南食品|米酒|安妮",
                                   "KE261101001|未审核|2|江南食品|米酒|安妮"}));
}

// Each filter field's expression stands in a condition the filter dialog builds.
TEST_P(BookingListTest, EveryFilterFieldIsAValidCondition)
{
    addBooking("KE261101001");
    const SqlFragment select = bookings::bookingListSelect();
    for (const QStringList& f : bookings::bookingFilterFields()) {
        const QString expr = f[core::SlotFieldId];
        const QString type = f[core::SlotFieldType];
        SCOPED_TRACE(expr.toStdString());
        // The bound value follows the field type: NUMBER binds 0, DATE a date string, anything
        // else "1". Only whether the statement runs is checked, not which rows it returns.
        QVariant value = type == "NUMBER" ? QVariant(0) : type == "DATE" ? QVariant("20261201") : QVariant("1");
        QStringList conditions{expr + " = ?"};
        if (type == "STRING")
            conditions << expr + " LIKE ?";
        for (const QString& c : conditions) {
            Recordset rs;
            DbError e;
            EXPECT_TRUE(db().select(select.text + "Where 1=1 And " + c, select.params + QVariantList{value}, rs, &e))
                << c.toStdString() << ": " << e.text.toStdString();
        }
    }
}

K7_DB_TEST_SUITE(BookingListTest);

// SQLite plans by its statistics: without them it took every table for the
// same size and sorted every booking before the first row of a list sorted
// by client name. Bookings loaded into a database made before them get
// their statistics when the program opens the file again.
TEST(BookingListPlanTest, ASortByClientNameWalksTheNamesOnceTheLoadedFileIsOpenedAgain)
{
    auto made = TestDb::create("sqlite");
    Database& db = made->db();
    DbError e;
    // Loads 50 users, 300 clients, one product per client and 2000 bookings spread evenly over
    // them. Because 7 and 300 share no factor, (i*7)%300 gives each client a distinct name number
    // out of id order.
    for (const char* sql : {
             "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 50) "
             "INSERT INTO sys_User (User_ID, User_Name, Is_Active) SELECT 'u' || i, '业务员' || i, 1 FROM s",
             "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 300) "
             "INSERT INTO crm_Client (Client_ID, Client_Name) SELECT i, '客户' || ((i * 7) % 300) FROM s",
             "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) SELECT Client_ID, Client_ID, '产品' FROM crm_Client",
             "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 2000) "
             "INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Keep_Dateline, Create_User, Status) "
             "SELECT 'KE' || i, 1 + i % 300, 1 + i % 300, '20261130', 'u' || (1 + i % 50), 0 FROM s",
         })
        ASSERT_TRUE(db.exec(QString::fromUtf8(sql), {}, &e)) << sql << ": " << e.text.toStdString();
    const auto plan = [&db] {
        Recordset rs;
        EXPECT_TRUE(db.select("EXPLAIN QUERY PLAN " + bookings::bookingListSelect().text + "Where 1=1 Order By " +
                                  bookings::bookingOrderBy().value("client_name"),
                              {}, rs));
        QStringList steps;
        for (int i = 0; i < rs.size(); ++i)
            steps << rs.text(i, rs.fieldCount() - 1);
        return steps.join('\n');
    };
    // This is asserted first so the later check shows the plan changed, rather than a plan that
    // never sorted.
    ASSERT_TRUE(plan().contains("USE TEMP B-TREE FOR ORDER BY")) << "the plan of a file without statistics";
    db.close();
    // Reopens the same file through Database::open, which is where the statistics are gathered.
    ASSERT_TRUE(db.open(made->settings(), &e)) << e.text.toStdString();
    const QString walk = plan();
    EXPECT_FALSE(walk.contains("TEMP B-TREE")) << walk.toStdString();
    EXPECT_TRUE(walk.contains("ix_crm_Client_Name")) << walk.toStdString();
}

} // namespace
} // namespace k7::test

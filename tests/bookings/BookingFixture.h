/*
 * Seeds each test's database with one active user, a client with one product, a television medium
 * and three slots. It also sets the session's user and day, so stores made by store() act as that
 * user. booking() and slot() build bookings in memory, as the editor hands them over. addBooking
 * and addSpot instead write ad_Keep and ad_Keep_Spot rows directly, without going through the
 * store. spots() and logRows() read stored state back as text rows for comparison, and refuse()
 * makes chosen writes fail.
 */
#pragma once
// A client with a product, three television slots and helpers to store
// bookings directly, for the booking store and its list query.
#include "bookings/data/BookingStore.h"
#include "platform/session/UserContext.h"
#include "support/RefuseRows.h"
#include "support/TestDb.h"

#include <QStringList>

namespace k7::test {

class BookingDbTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that db() is open before seeding. Each insert uses EXPECT,
        // so a failing insert is reported and the later ones still run.
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strToday = "20261214";
        for (const char* sql : {
                 "INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active) VALUES ('ann', '安妮', 'ADMIN', 1)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '江南食品')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (2, 1, '米酒')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV1', '一套', '电视')",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Position, "
                 "Dayofweek, Length, c_Field1, n_Field1, n_Field2) "
                 "VALUES (11, 'TV1', '0730', '0800', '早间新闻', 'A段', '一二三四五..', 30, '黄金', 12.5, 3)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Dayofweek) "
                 "VALUES (12, 'TV1', '1900', '1930', '晚间新闻', '一二三四五六日')",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Dayofweek) "
                 "VALUES (13, 'TV1', '2200', '2230', '夜间新闻', '一二三四五六日')",
             })
            EXPECT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    // Built from the session on every call, so a change to the session in a test reaches later
    // store() calls.
    UserContext user() { return UserContext::fromSession(session()); }
    bookings::BookingStore store() { return bookings::BookingStore(db(), user()); }

    // A booking of client 1 / product 2 for December 2026, as the editor hands it over.
    static bookings::Booking booking(std::vector<bookings::BookingSlot> rows = {},
                                     const QString& keepId = QString())
    {
        bookings::Booking b;
        b.header.keepId = keepId;
        b.header.clientId = 1;
        b.header.clientName = "江南食品";
        b.header.productId = 2;
        b.header.productName = "米酒";
        b.header.mediaType = "电视";
        b.header.startDate = "20261201";
        b.header.endDate = "20261231";
        b.header.keepDateline = "20261130";
        // The remark holds an apostrophe, so a save that put text into SQL without binding it
        // would break here.
        b.header.remark = "客户's 备注";
        b.rows = std::move(rows);
        return b;
    }
    static bookings::BookingSlot slot(int daypart, const QString& length, std::map<QString, int> spots)
    {
        bookings::BookingSlot s;
        s.daypartId = daypart;
        s.length = length;
        s.spots = std::move(spots);
        return s;
    }

    // The defaults point at the seeded client, product and user. Passing other ids, such as 9,
    // stores a booking whose client, product or user has no row. The ASSERT returns only from this
    // helper.
    void addBooking(const QString& id, int status = 0, int client = 1, int product = 2, const QString& user = "ann",
                    const QString& dateline = "20261130")
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, "
                              "Keep_Dateline, Create_User, Create_Date, Status) "
                              "VALUES (?, ?, ?, '电视', '20261201', '20261231', ?, ?, '20261101', ?)",
                              {id, client, product, dateline, user, status}));
    }
    void addSpot(const QString& id, int item, int daypart, const QString& date, int spot, int length = 15,
                 int value = 0)
    {
        // value is quoted because it is a keyword in some SQL dialects.
        ASSERT_TRUE(db().exec("INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, \"value\") "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)",
                              {id, item, daypart, date, length, spot, value}));
    }

    // A trigger that makes every `event` (INSERT, UPDATE) on `table` fail
    // where `when` holds (a condition on NEW).
    void refuse(const QString& table, const QString& event, const QString& when = "1=1")
    {
        // Passes the running backend's name along with the table, event and condition.
        refuseRows(db(), GetParam(), table, event, when);
    }

    // The spots as stored: Item|Daypart_ID|Show_Date|Length|Spot|Status.
    QStringList spots(const QString& id)
    {
        // Spot is cast to an integer so the text does not depend on the numeric type each backend
        // stores it as.
        return rows("SELECT Item, Daypart_ID, Show_Date, Length, CAST(Spot AS INTEGER), Status FROM ad_Keep_Spot "
                    "WHERE Keep_ID = ? ORDER BY Item",
                    {id});
    }
    // The booking log's rows: Key|Action_Name|Description, sorted (rows of
    // one second have no order of their own).
    QStringList logRows()
    {
        QStringList out = rows("SELECT \"key\", Action_Name, Description FROM Log WHERE Program_ID = 'TimeOrder'");
        out.sort();
        return out;
    }
};

} // namespace k7::test

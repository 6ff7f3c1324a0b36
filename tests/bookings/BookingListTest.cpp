#include "BookingFixture.h"

namespace k7::test {
namespace {

class BookingListTest : public BookingDbTest {
protected:
    QStringList list()
    {
        const SqlFragment q = bookings::bookingListSelect() + "Where 1=1 " + " Order By K.Keep_Dateline Desc";
        return rows("SELECT Keep_ID, Status_Name, ValueFlag, Client_Name, Product_Name, User_Name FROM (" + q.text +
                        ") L",
                    q.params);
    }
};

TEST_P(BookingListTest, ListsStatusNameAndValueFlagOfBookingsWithTheirNames)
{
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

} // namespace
} // namespace k7::test

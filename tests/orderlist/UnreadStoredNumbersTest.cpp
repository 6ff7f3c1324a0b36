// A whole number an order, its group or a booking holds that the program
// cannot read: the action its state gates is refused naming it, a key it
// holds names no row, a length is shown so and its save refused, and
// nothing is written.
#include "OrderFixture.h"
#include "bookings/data/BookingStore.h"
#include "orderlist/data/OrderExtras.h"
#include "orderlist/data/OrderFlow.h"
#include "orders/data/OrderStore.h"
#include "platform/store/RecordTable.h"
#include "support/StoredValues.h"

#include <functional>

using namespace k7;
using namespace k7::orderlist;

namespace {

class UnreadStoredNumbers : public test::OrderFixture {
protected:
    // True for every driver other than PostgreSQL, not only for SQLite.
    bool sqlite() { return db().dialect().driver() != DbDriver::Postgres; }
    // `column` of the rows `where` names set to `stored`: text stays text
    // on SQLite; a number beyond int needs a wider column on PostgreSQL.
    void store(const QString& table, const QString& column, const QString& where, const QVariant& stored)
    {
        // The column is widened before every write, text included, so 3000000000 fits on
        // PostgreSQL.
        test::widenColumnTo(db(), table, column, QStringLiteral("BIGINT"));
        DbError e;
        // The value is bound as a parameter, and a failed update stops the case with the driver's
        // text.
        ASSERT_TRUE(db().exec(QStringLiteral("Update %1 Set %2=? Where %3").arg(table, column, where), {stored}, &e))
            << e.text.toStdString();
    }
    int count(const char* sql) { return scalar(sql).toInt(); }
};
K7_DB_TEST_SUITE(UnreadStoredNumbers);

// What each value stands for; text only where the engine holds it.
struct Stored {
    const char* name;
    QVariant value;
    bool sqliteOnly;
};
// 3000000000 lies beyond the int maximum of 2147483647. The text entries are skipped on
// PostgreSQL, whose integer columns would not take them.
const Stored kStored[] = {
    {"text", QStringLiteral("abc"), true},
    {"beyond int", QVariant(qlonglong(3000000000LL)), false},
    {"a fraction", QStringLiteral("1.5"), true},
};

// Pairs an action with the ad_Order column of O1 whose unread value must stop it, and with the
// refusal text expected.
struct Gate {
    const char* what;
    const char* column;  // of ad_Order, row O1
    // The action as the window takes it; its error text.
    std::function<QString(UnreadStoredNumbers&, Database&, const UserContext&)> act;
    const char* refusal;
};

template <class T>
QString errorText(const Result<T>& r)
{
    // Success gives "ok", so an action that wrongly goes through shows up as a mismatch against
    // the refusal text.
    return r ? QStringLiteral("ok") : r.error().text;
}

TEST_P(UnreadStoredNumbers, AStateAnOrderActionDependsOnRefusesItNamingTheState)
{
    // One action appears once for each column it depends on: 8 gates, run with 3 values on SQLite
    // and with 1 on PostgreSQL.
    const Gate gates[] = {
        {"deleting the order", "Lock_Status",
         [](UnreadStoredNumbers&, Database& db, const UserContext& u) {
             return errorText(OrderFlowStore(db, u).deleteOrder(QStringLiteral("O1"), QStringLiteral("甲客户")));
         },
         "锁定状态无法读取!"},
        {"deleting the order", "Order_Status",
         [](UnreadStoredNumbers&, Database& db, const UserContext& u) {
             return errorText(OrderFlowStore(db, u).deleteOrder(QStringLiteral("O1"), QStringLiteral("甲客户")));
         },
         "订单状态无法读取!"},
        {"reading the order for a flow action", "Lock_Status",
         [](UnreadStoredNumbers&, Database& db, const UserContext& u) {
             return errorText(OrderFlowStore(db, u).readOrder(QStringLiteral("O1")));
         },
         "锁定状态无法读取!"},
        {"reading the order for a flow action", "Next_Item",
         [](UnreadStoredNumbers&, Database& db, const UserContext& u) {
             return errorText(OrderFlowStore(db, u).readOrder(QStringLiteral("O1")));
         },
         "下一步骤无法读取!"},
        {"copying the group's lines", "Lock_Status",
         [](UnreadStoredNumbers&, Database& db, const UserContext& u) {
             return errorText(ScheduleGroupStore(db, u).sync(QStringLiteral("MB1")));
         },
         "锁定状态无法读取!"},
        {"copying the group's lines", "Order_Status",
         [](UnreadStoredNumbers&, Database& db, const UserContext& u) {
             return errorText(ScheduleGroupStore(db, u).sync(QStringLiteral("MB1")));
         },
         "订单状态无法读取!"},
        {"opening the order in its editor", "Order_Status",
         [](UnreadStoredNumbers&, Database& db, const UserContext& u) {
             return errorText(orders::OrderStore(db, u).load(QStringLiteral("O1")));
         },
         "订单状态无法读取!"},
        {"opening the order in its editor", "Booking_Status",
         [](UnreadStoredNumbers&, Database& db, const UserContext& u) {
             return errorText(orders::OrderStore(db, u).load(QStringLiteral("O1")));
         },
         "订单类别无法读取!"},
    };
    const UserContext u = as(QStringLiteral("a1"), QStringLiteral("甲一"));
    for (const Gate& g : gates)
        for (const Stored& s : kStored) {
            if (s.sqliteOnly && !sqlite())
                continue;
            SCOPED_TRACE(std::string(g.what) + ", " + g.column + " stored as " + s.name);
            // Every combination starts from empty audit, order and group tables, so a value stored
            // by an earlier case cannot reach this one.
            exec("Delete From ad_Order_Audit");
            exec("Delete From ad_Order");
            exec("Delete From ad_Group");
            // Group MB1 exists for the sync gates; the update below links O1 to it, so the group's
            // copy reaches O1's state.
            exec("Insert Into ad_Group (Group_ID,Client_ID,Product_ID,Start_Date,End_Date,Media_Type) "
                 "Values ('MB1',1,1,'20270101','20270131','电视')");
            addOrder({.id = QStringLiteral("O1")});
            exec("Update ad_Order Set Group_ID='MB1'");
            // Only the gate's own column gets the unreadable value; the rest of O1 stays as
            // addOrder wrote it.
            store(QStringLiteral("ad_Order"), QString::fromLatin1(g.column), QStringLiteral("Order_ID='O1'"), s.value);
            EXPECT_EQ(g.act(*this, db(), u), QString::fromUtf8(g.refusal));
            // Nothing of the order went, nor was its state written over.
            EXPECT_EQ(count("Select Count(*) From ad_Order Where Order_ID='O1'"), 1);
            // The column is read back as text and compared with the value's text: 3000000000 must
            // still read "3000000000" and "1.5" must still read "1.5", so nothing was rewritten.
            EXPECT_EQ(scalar(QStringLiteral("Select %1 From ad_Order Where Order_ID='O1'")
                                 .arg(QString::fromLatin1(g.column))
                                 .toUtf8()
                                 .constData())
                          .toString(),
                      s.value.toString());
        }
}

TEST_P(UnreadStoredNumbers, AGroupWhoseClientCannotBeReadNamesNoGroup)
{
    // A client numbered beyond int, as SQLite holds one; the group names it.
    if (!sqlite())
        test::widenColumnTo(db(), QStringLiteral("crm_Client"), QStringLiteral("Client_ID"), QStringLiteral("BIGINT"));
    // SQLite's integers already hold 64 bits, so crm_Client is widened only on PostgreSQL; the
    // group's column is widened on both engines.
    test::widenColumnTo(db(), QStringLiteral("ad_Group"), QStringLiteral("Client_ID"), QStringLiteral("BIGINT"));
    exec("Insert Into crm_Client (Client_ID,Client_Name) Values (3000000000,'远客户')");
    exec("Insert Into ad_Group (Group_ID,Client_ID,Product_ID,Start_Date,End_Date,Media_Type) "
         "Values ('MB9',3000000000,1,'20270101','20270131','电视')");
    const auto g = ScheduleGroupStore(db(), as(QStringLiteral("a1"), QStringLiteral("甲一"))).load(QStringLiteral("MB9"));
    ASSERT_FALSE(g.ok());
    // The unread client makes the load report Missing, as if MB9 had no row, rather than a
    // database error.
    EXPECT_EQ(g.error().kind, StoreError::Kind::Missing);
}

TEST_P(UnreadStoredNumbers, ABookingsUnreadLengthIsShownSoAndItsUnreadStatusOrLengthRefusesTheSave)
{
    struct Case {
        const char* table;
        const char* column;
        const char* refusal;
    };
    // One column sits on the booking's spot row, the other on the booking itself.
    const Case cases[] = {
        {"ad_Keep_Spot", "Length", "长度无法读取,请重新输入!"},
        {"ad_Keep", "Status", "状态无法读取!"},
    };
    // Daypart 11 on TV1 is the slot the spot row below refers to.
    exec("Insert Into m_Media (Media_ID,Media_Name,Media_Type) Values ('TV1','一套','电视')");
    exec("Insert Into s_Daypart (Daypart_ID,Media_ID,Start_Time,End_Time,Program_Name,Dayofweek) "
         "Values (11,'TV1','0730','0800','早间新闻','一二三四五六日')");
    const bookings::BookingStore bookings(db(), as(QStringLiteral("a1"), QStringLiteral("甲一")));
    for (const Case& c : cases)
        for (const Stored& s : kStored) {
            if (s.sqliteOnly && !sqlite())
                continue;
            SCOPED_TRACE(std::string(c.column) + " stored as " + s.name);
            exec("Delete From ad_Keep_Spot");
            exec("Delete From ad_Keep");
            // K1 starts with status 0 and one spot row of length 15 with 2 spots; the bad value is
            // written afterwards.
            exec("Insert Into ad_Keep (Keep_ID,Client_ID,Product_ID,Media_Type,Start_Date,End_Date,Keep_Dateline,"
                 "Create_User,Create_Date,Status) Values ('K1',1,1,'电视','20261201','20261231','20261130','a1',"
                 "'20261101',0)");
            exec("Insert Into ad_Keep_Spot (Keep_ID,Item,Daypart_ID,Show_Date,Length,Spot) "
                 "Values ('K1',1,11,'20261202',15,2)");
            store(QString::fromLatin1(c.table), QString::fromLatin1(c.column), QStringLiteral("Keep_ID='K1'"), s.value);
            // A snapshot of the spot rows, compared after the refused save to show nothing was
            // written.
            const QStringList before = rows(QStringLiteral("Select Item,Daypart_ID,Show_Date,Length,Spot From ad_Keep_Spot"));
            // The load must succeed even with an unread value; only the save is refused.
            auto loaded = bookings.load(QStringLiteral("K1"));
            ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
            ASSERT_EQ(loaded->booking.rows.size(), 1u);
            // The length as the editor's cell shows it.
            EXPECT_EQ(loaded->booking.rows[0].length,
                      QString::fromLatin1(c.column) == QLatin1String("Length") ? Money::unreadText() : QStringLiteral("15"));
            const auto saved = bookings.save(loaded->booking);
            EXPECT_EQ(saved.ok() ? QStringLiteral("ok") : saved.error().text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(rows(QStringLiteral("Select Item,Daypart_ID,Show_Date,Length,Spot From ad_Keep_Spot")), before);
        }
}

} // namespace

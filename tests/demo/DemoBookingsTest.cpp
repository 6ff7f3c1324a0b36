// The demo database's bookings: every one lists through the booking list's
// query with its client, product and author, its count of spots of value 0
// matches its spot rows, and each spot row is one the editor could have
// written (a running day of an existing slot of the booking's media type,
// inside the period, numbered 1..n, with the booking's status).
#include "bookings/data/BookingStore.h"
#include "support/TestDb.h"

#include <QDate>
#include <map>
#include <set>

namespace k7::test {

class DemoBookings : public DbTest {
protected:
    // Returning true asks the DbTest base for the demo rows; every count and name the tests below
    // expect comes from them.
    bool withDemo() const override { return true; }

    // Runs a select for the tests. A failure is recorded with the database's error text, and the
    // recordset is returned as the select left it, so the size checks that follow report the
    // mismatch.
    Recordset rows(const QString& sql, const QVariantList& params = {})
    {
        Recordset rs;
        DbError e;
        // EXPECT rather than ASSERT, because googletest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_TRUE(db().select(sql, params, rs, &e)) << e.text.toStdString();
        return rs;
    }
};
// TEST_P needs its suite instantiated with parameters; each test below then runs once for each of
// them.
K7_DB_TEST_SUITE(DemoBookings);

TEST_P(DemoBookings, EveryBookingListsWithItsNamesAndCount)
{
    // One row the list should show. The ID is read as Latin-1 and the names as UTF-8, matching the
    // conversions in the loop.
    struct Listed {
        const char* id;
        const char* client;
        const char* product;
        const char* author;
        const char* status;
    };
    // Lookup below is by ID, so the order of these entries does not matter; the list's own order
    // is checked separately through the dateline.
    const Listed expected[] = {
        {"KE261201001", "清泉饮品股份有限公司", "清泉矿泉水", "张伟", "已审核"},
        {"KE261201002", "清泉饮品股份有限公司", "清泉果汁", "张伟", "未审核"},
        {"KE261203001", "远航汽车销售有限公司", "远航SUV", "李娜", "未审核"},
        {"KE261203002", "远航汽车销售有限公司", "远航SUV", "李娜", "作废"},
        {"KE261205001", "金桥地产集团总公司", "金桥江景苑", "李娜", "已审核"},
        {"KE261208001", "金桥地产集团总公司", "金桥江景苑", "李娜", "未审核"},
        {"KE261210001", "清泉饮品股份有限公司", "清泉矿泉水", "张伟", "已审核"},
        {"KE261211001", "远航汽车销售有限公司", "远航SUV", "李娜", "未审核"},
    };
    SqlFragment q = bookings::bookingListSelect();
    // 1=1 filters nothing, so the list holds every booking its joins keep, and the sort clause can
    // follow a condition as it does in the list.
    q += QStringLiteral("Where 1=1 ");
    q += QStringLiteral(" Order By K.Keep_Dateline Desc");
    const Recordset listed = rows(q.text, q.params);
    // The inner joins drop a booking whose client, product or author is missing.
    ASSERT_EQ(listed.size(), int(std::size(expected)));

    // Spots of value 0 per booking, counted apart from the list's sub-select.
    std::map<QString, int> zeros;
    // Counted straight from the spot table, so a wrong ValueFlag sub-select in the list query
    // cannot also make the expected value wrong.
    const Recordset counted = rows(QStringLiteral("SELECT Keep_ID, COUNT(*) FROM ad_Keep_Spot WHERE \"value\" = 0 "
                                                  "GROUP BY Keep_ID"));
    // Only bookings with at least one zero-value spot get an entry. For the others, zeros[id]
    // below inserts and returns 0.
    for (int i = 0; i < counted.size(); ++i)
        zeros[counted.text(i, 0)] = int(counted.value(i, 1).toLongLong());

    std::set<QString> statuses;
    int withZeros = 0;
    QString previousDateline;
    for (int r = 0; r < listed.size(); ++r) {
        const QString id = listed.text(r, "Keep_ID");
        // An ID the list returns that is not expected stops the test, since `want` is dereferenced
        // on every following line.
        const auto* want = std::find_if(std::begin(expected), std::end(expected),
                                        [&](const Listed& l) { return id == QString::fromLatin1(l.id); });
        ASSERT_NE(want, std::end(expected)) << id.toStdString();
        EXPECT_EQ(listed.text(r, "Client_Name"), QString::fromUtf8(want->client)) << want->id;
        EXPECT_EQ(listed.text(r, "Product_Name"), QString::fromUtf8(want->product)) << want->id;
        EXPECT_EQ(listed.text(r, "User_Name"), QString::fromUtf8(want->author)) << want->id;
        EXPECT_EQ(listed.text(r, "Status_Name"), QString::fromUtf8(want->status)) << want->id;
        // Status must be non-null before it is passed to statusName. The shown name must match the
        // one the code derives from the number.
        const Held<int> status = listed.integer(r, "Status");
        ASSERT_TRUE(status.isHeld()) << want->id;
        EXPECT_EQ(listed.text(r, "Status_Name"), bookings::statusName(*status)) << want->id;
        // For example, a booking with three spots of value 0 must show ValueFlag 3; a booking with
        // none is compared against 0.
        const int flag = int(listed.value(r, "ValueFlag").toLongLong());
        EXPECT_EQ(flag, zeros[id]) << want->id;
        withZeros += flag > 0;
        statuses.insert(listed.text(r, "Status_Name"));
        // Newest deadline first.
        const QString dateline = listed.text(r, "Keep_Dateline");
        if (r > 0) {
            // Rows must not rise: each dateline text is at most the one before it.
            EXPECT_GE(previousDateline, dateline) << want->id;
        }
        previousDateline = dateline;
        // The number is the day it was entered.
        EXPECT_EQ(id.mid(2, 6), listed.text(r, "Create_Date").mid(2)) << want->id;
    }
    // The eight expected rows use exactly three status names.
    EXPECT_EQ(statuses.size(), 3u);
    EXPECT_GT(withZeros, 0);
    EXPECT_LT(withZeros, listed.size());
}

TEST_P(DemoBookings, SpotRowsAreOnesTheEditorWrites)
{
    const Recordset spots = rows(QStringLiteral(
        "SELECT S.Keep_ID, S.Item, S.Show_Date, S.Length, S.Spot, S.Status AS Spot_Status, S.\"value\" AS Spot_Value, "
        "K.Start_Date, K.End_Date, K.Status, K.Media_Type, K.Client_ID, P.Client_ID AS Product_Client, "
        "D.Dayofweek, D.Start_Date AS Slot_Start, D.End_Date AS Slot_End, M.Media_Type AS Slot_Media_Type "
        "FROM ad_Keep_Spot S INNER JOIN ad_Keep K ON K.Keep_ID = S.Keep_ID "
        "INNER JOIN m_Product P ON P.Product_ID = K.Product_ID "
        "LEFT JOIN s_Daypart D ON D.Daypart_ID = S.Daypart_ID LEFT JOIN m_Media M ON M.Media_ID = D.Media_ID "
        "ORDER BY S.Keep_ID, S.Item"));
    ASSERT_GT(spots.size(), 0);
    // An equal count means the inner joins dropped no spot, so every spot has a booking and that
    // booking has a product.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ad_Keep_Spot")).value(0, 0).toLongLong(), qint64(spots.size()));
    // A running count per booking. Because rows are sorted by Keep_ID, then Item, a booking's
    // spots must read 1, 2, …, n.
    std::map<QString, int> items;
    std::set<QString> mediaTypes;
    for (int r = 0; r < spots.size(); ++r) {
        const QString id = spots.text(r, "Keep_ID"), date = spots.text(r, "Show_Date");
        const std::string what = id.toStdString() + " " + date.toStdString();
        // The prefix ++ makes a booking's first spot compare against 1. A gap or a duplicate
        // breaks the sequence from that row on.
        EXPECT_EQ(spots.integer(r, "Item"), Held<int>(++items[id])) << what;
        EXPECT_EQ(spots.integer(r, "Client_ID"), spots.integer(r, "Product_Client")) << what;
        ASSERT_FALSE(spots.text(r, "Dayofweek").isEmpty()) << what << ": no such slot";
        EXPECT_EQ(spots.text(r, "Slot_Media_Type"), spots.text(r, "Media_Type")) << what;
        mediaTypes.insert(spots.text(r, "Media_Type"));
        EXPECT_TRUE(date >= spots.text(r, "Start_Date") && date <= spots.text(r, "End_Date")) << what;
        EXPECT_TRUE(date >= spots.text(r, "Slot_Start") && date <= spots.text(r, "Slot_End")) << what;
        const QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
        ASSERT_TRUE(day.isValid()) << what;
        // The mask has one character per weekday, Monday first: Qt's dayOfWeek gives 1 for Monday,
        // so a Sunday (7) reads index 6. A '.' there means the slot does not run that day.
        EXPECT_NE(spots.text(r, "Dayofweek").at(day.dayOfWeek() - 1), QLatin1Char('.')) << what;
        EXPECT_GT(spots.value(r, "Length").toLongLong(), 0) << what;
        EXPECT_GT(spots.value(r, "Spot").toDouble(), 0) << what;
        // Each spot carries its booking's status.
        EXPECT_EQ(spots.integer(r, "Spot_Status"), spots.integer(r, "Status")) << what;
        const double value = spots.value(r, "Spot_Value").toDouble();
        EXPECT_TRUE(value == 0 || value == 1) << what;
    }
    // Every booking has spot rows; television, radio and newspaper are all there.
    EXPECT_EQ(qint64(items.size()), rows(QStringLiteral("SELECT COUNT(*) FROM ad_Keep")).value(0, 0).toLongLong());
    // The media types found must be exactly these three; a fourth type or a missing one fails.
    EXPECT_EQ(mediaTypes, (std::set<QString>{QStringLiteral("电视"), QStringLiteral("广播"), QStringLiteral("报纸")}));
}

} // namespace k7::test

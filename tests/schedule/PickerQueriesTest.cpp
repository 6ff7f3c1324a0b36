// The reads of the package and rate-card line pickers, on both databases.
#include "schedule/data/PickerQueries.h"
#include "support/TestDb.h"

using namespace k7;
using namespace k7::schedule;

namespace {

class PickerQueriesTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const char* rows[] = {
            "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID) VALUES ('TV1', '一台', '电视台', 'BJ')",
            "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID) VALUES ('TV2', '二台', '电视台', 'BJ')",
            "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID) VALUES ('SH1', '沪台', '电视台', 'SH')",
            "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID) VALUES ('RD1', 'O''Neil 电台', '电台', 'BJ')",
            "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name) VALUES (7, '一台广告部')",
            "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name) VALUES (8, '代理')",
            "INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name) VALUES (1, 'TV1', 5, '5秒')",
            "INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name) VALUES (2, 'TV1', 15, '15秒')",
            "INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name) VALUES (3, 'TV1', 30, '30秒')",
            // Rate cards: active and begun, begun but ended, not yet begun, inactive, another vendor,
            // another market, another media type.
            "INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Is_Active, Audit_Flag) "
            "VALUES ('R1', 'TV1', 7, '20261101', '20261231', 1, 0)",
            "INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Is_Active) "
            "VALUES ('R2', 'TV1', 7, '20260101', '20260630', 1)",
            "INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Is_Active) "
            "VALUES ('R3', 'TV1', 7, '20261202', '20271231', 1)",
            "INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Is_Active) "
            "VALUES ('R4', 'TV1', 7, '20261101', '20271231', 0)",
            "INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Is_Active) "
            "VALUES ('R5', 'TV2', 8, '20261101', '20271231', 1)",
            "INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Is_Active) "
            "VALUES ('R6', 'SH1', 7, '20261101', '20271231', 1)",
            "INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Is_Active) "
            "VALUES ('R7', 'RD1', 7, '20261101', '20271231', 1)",
        };
        for (const char* sql : rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // R1: one line priced for three lengths, then three time bands.
        line("R1", 1, 1, "1850", "1905", "A", 1, "1000", "0.8");
        line("R1", 2, 1, "1850", "1905", "A", 2, "2000", "0");
        line("R1", 3, 1, "1850", "1905", "A", 3, "3000", "0.5");
        line("R1", 4, 2, "1920", "1940", "B", 2, "500", "0", 0);
        line("R1", 5, 3, "1905", "1915", "C", 2, "400", "0", 12);
        line("R1", 6, 4, "1935", "1950", "D", 2, "300", "0");
        line("R2", 1, 1, "1900", "1930", "E", 2, "100", "0");
        for (const char* id : {"R3", "R4", "R5", "R6", "R7"})
            line(id, 1, 1, "1900", "1930", id, 2, "100", "0");
    }

    void line(const QString& card, int item, int row, const QString& from, const QString& to, const QString& program,
              int lengthId, const QString& price, const QString& discount, int daypart = 0)
    {
        ASSERT_TRUE(db().exec("INSERT INTO s_Ratecard_Detail (Ratecard_ID, Item, \"row\", Daypart_ID, Start_Time, "
                              "End_Time, Program_Name, Dayofweek, Length_ID, Price, Discount, Price_Media, "
                              "Discount_Media, Project, c_Field1, n_Field2) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, '一二三四五..', ?, ?, ?, ?, 0, 'P', 'c1', 2.5)",
                              {card, item, row, daypart, from, to, program, lengthId, price, discount, price}));
    }

    PickerFilter order()
    {
        PickerFilter f;
        f.marketId = "BJ";
        f.mediaType = "电视台";
        f.orderStart = QDate(2026, 12, 1);
        return f;
    }

    QStringList programs(const std::vector<OfferedLine>& lines)
    {
        QStringList out;
        for (const OfferedLine& l : lines)
            out << l.programName + "/" + QString::number(l.length);
        return out;
    }
};

} // namespace

TEST_P(PickerQueriesTest, RatecardLinesFitTheOrderAndTheCurrentLine)
{
    PickerQueries q(db(), UserContext::fromSession(session()));
    // A blank current line: every active, begun card of the market and type.
    auto all = q.ratecardLines(order());
    ASSERT_TRUE(all) << all.error().text.toStdString();
    EXPECT_EQ(programs(*all), QStringList({"E/15", "A/5", "A/15", "A/30", "B/15", "C/15", "D/15", "R5/15"}));
    const OfferedLine& a5 = all->at(1);
    EXPECT_EQ(a5.priceNet, Money::fromString("800"));
    EXPECT_EQ(all->at(2).priceNet, Money::fromString("2000"));  // a discount of 0 is none
    EXPECT_EQ(a5.mediaName, "一台");
    EXPECT_EQ(a5.vendorName, "一台广告部");
    EXPECT_EQ(a5.startDate, "20261101");
    EXPECT_EQ(a5.project, "P");
    EXPECT_EQ(a5.cFields[0], "c1");
    EXPECT_EQ(a5.nFields[1], Money::fromString("2.5"));
    EXPECT_EQ(all->at(5).daypartId, 12);

    // A current line 19:00 to 19:30 of vendor 7: the bands containing its
    // start or end, or lying inside it.
    PickerFilter f = order();
    f.vendorId = 7;
    f.mediaId = "TV1";
    f.startTime = "19:00";
    f.endTime = "19:30";
    EXPECT_EQ(programs(*q.ratecardLines(f)), QStringList({"E/15", "A/5", "A/15", "A/30", "B/15", "C/15"}));
    f.endTime.clear();
    EXPECT_EQ(programs(*q.ratecardLines(f)), QStringList({"E/15", "A/5", "A/15", "A/30"}));
    f.vendorId = 8;
    EXPECT_TRUE(q.ratecardLines(f)->empty());

    // Quotes travel as values.
    PickerFilter radio = order();
    radio.mediaType = "电台";
    EXPECT_EQ(programs(*q.ratecardLines(radio)), QStringList({"R7/15"}));
    radio.marketId = "B'J";
    EXPECT_TRUE(q.ratecardLines(radio)->empty());
}

TEST_P(PickerQueriesTest, PackagesWithLinesPricesAndRatecardLines)
{
    const char* rows[] = {
        "INSERT INTO s_Package (Package_ID, Package_Name, Media_ID, Vendor_ID, Start_Date, End_Date, Discount, "
        "Discount_Media, Is_Active) VALUES ('PK1', '黄金', 'TV1', 7, '20261101', '20261130', 0.9, 0, 1)",
        "INSERT INTO s_Package (Package_ID, Package_Name, Media_ID, Vendor_ID, Start_Date, Is_Active) "
        "VALUES ('PK2', '未开始', 'TV1', 7, '20261215', 1)",
        "INSERT INTO s_Package (Package_ID, Package_Name, Media_ID, Vendor_ID, Start_Date, Is_Active) "
        "VALUES ('PK3', '停用', 'TV1', 7, '20261101', 0)",
        "INSERT INTO s_Package (Package_ID, Package_Name, Media_ID, Vendor_ID, Start_Date, Is_Active) "
        "VALUES ('PK4', '二台', 'TV2', 8, '20261101', 1)",
        "INSERT INTO s_Package_Detail (Package_ID, Item, \"row\", Daypart_ID, Media_ID, Start_Time, Program_Name) "
        "VALUES ('PK1', 1, 2, 0, 'TV1', '1900', '后')",
        "INSERT INTO s_Package_Detail (Package_ID, Item, \"row\", Daypart_ID, Media_ID, Start_Time, Program_Name) "
        "VALUES ('PK1', 2, 1, 33, 'TV2', '1800', '前')",
        "INSERT INTO s_Package_Price (Package_ID, Length_ID, Price, Price_Media) VALUES ('PK1', 3, 3000, 2000)",
        "INSERT INTO s_Package_Price (Package_ID, Length_ID, Price, Price_Media) VALUES ('PK1', 2, 1500.5, 1000)",
    };
    for (const char* sql : rows)
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    PickerQueries q(db(), UserContext::fromSession(session()));

    auto packages = q.packages(order());
    ASSERT_TRUE(packages) << packages.error().text.toStdString();
    ASSERT_EQ(packages->size(), 2u);
    const PackageChoice& pk1 = packages->at(0);
    EXPECT_EQ(pk1.packageId, "PK1");
    EXPECT_EQ(pk1.vendorName, "一台广告部");
    EXPECT_EQ(pk1.discount, Money::fromString("0.9"));
    ASSERT_EQ(pk1.lines.size(), 2u);
    EXPECT_EQ(pk1.lines[0].programName, "前");  // in the package's order
    EXPECT_EQ(pk1.lines[0].packageItem, 2);
    EXPECT_EQ(pk1.lines[0].mediaName, "二台");
    EXPECT_EQ(pk1.lines[0].daypartId, 33);
    EXPECT_EQ(pk1.lines[0].vendorId, 7);
    EXPECT_EQ(packages->at(1).packageId, "PK4");
    EXPECT_TRUE(packages->at(1).lines.empty());

    PickerFilter f = order();
    f.vendorId = 8;
    ASSERT_EQ(q.packages(f)->size(), 1u);
    f = order();
    f.mediaId = "TV1";
    ASSERT_EQ(q.packages(f)->size(), 1u);

    auto prices = q.packagePrices("PK1");
    ASSERT_TRUE(prices);
    ASSERT_EQ(prices->size(), 2u);
    EXPECT_EQ(prices->at(0).length, 15);
    EXPECT_EQ(prices->at(0).price, Money::fromString("1500.5"));
    EXPECT_EQ(prices->at(1).lengthName, "30秒");
    EXPECT_TRUE(q.packagePrices("PK4")->empty());

    // Rate-card lines of the package's medium and vendor for one length, any activity or date.
    auto lines = q.packageRatecardLines(pk1, 15);
    ASSERT_TRUE(lines);
    EXPECT_EQ(programs(*lines), QStringList({"A/15", "C/15", "B/15", "D/15", "E/15", "R3/15", "R4/15"}));
    EXPECT_EQ(lines->at(0).vendorName, "一台广告部");
    EXPECT_EQ(programs(*q.packageRatecardLines(pk1, 30)), QStringList({"A/30"}));
}

K7_DB_TEST_SUITE(PickerQueriesTest);

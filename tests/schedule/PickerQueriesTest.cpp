// The reads of the package and rate-card line pickers, on both databases.
#include "platform/grid/Grid.h"
#include "schedule/Pickers.h"
#include "schedule/data/PickerQueries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include "support/TestDb.h"

using namespace k7;
using namespace k7::schedule;

namespace {

// Fixture that seeds media, vendors, lengths and seven rate cards in SetUp. Each card after R1
// differs from it in one respect, so each filter can be shown to exclude one card. The helpers
// build detail rows, a baseline filter and comparable result lists.
class PickerQueriesTest : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs before any insert, because every row below goes through db().
        DbTest::SetUp();
        // The doubled quote in 'O''Neil' stores a name with an apostrophe, so the radio query
        // returns a value containing a quote.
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
        // A failing ASSERT here returns from SetUp. The streamed SQL names the statement that
        // failed.
        for (const char* sql : rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // R1: one line priced for three lengths, then three time bands.
        line("R1", 1, 1, "1850", "1905", "A", 1, "1000", "0.8");
        // Together with the call above, items 1 to 3 share row 1 and the 18:50–19:05 band. They
        // use length IDs 1, 2 and 3, which are 5, 15 and 30 seconds. Their discounts of 0.8, 0 and
        // 0.5 feed the priceNet checks.
        line("R1", 2, 1, "1850", "1905", "A", 2, "2000", "0");
        line("R1", 3, 1, "1850", "1905", "A", 3, "3000", "0.5");
        // Rows 2 to 4 give R1 three more bands at length ID 2. B runs 19:20–19:40 and passes
        // daypart 0 explicitly, the same value as the default.
        line("R1", 4, 2, "1920", "1940", "B", 2, "500", "0", 0);
        // C is the only line with a nonzero daypart, 12, so the daypartId check can find it by
        // position.
        line("R1", 5, 3, "1905", "1915", "C", 2, "400", "0", 12);
        // D runs 19:35–19:50, entirely after a 19:30 end, so the time-band filter drops it.
        line("R1", 6, 4, "1935", "1950", "D", 2, "300", "0");
        // R2's End_Date of 20260630 lies before the order start. Its line E still appears in the
        // unfiltered result.
        line("R2", 1, 1, "1900", "1930", "E", 2, "100", "0");
        // Each remaining card gets one 15-second line whose program name is the card ID, so any
        // card that leaks into a result names itself.
        for (const char* id : {"R3", "R4", "R5", "R6", "R7"})
            line(id, 1, 1, "1900", "1930", id, 2, "100", "0");
    }

    // Inserts one s_Ratecard_Detail row. The eleven bound values match the eleven placeholders in
    // order, and price is bound twice, as Price and as Price_Media. Dayofweek, Discount_Media,
    // Project, c_Field1 and n_Field2 are fixed for every row.
    void line(const QString& card, int item, int row, const QString& from, const QString& to, const QString& program,
              int lengthId, const QString& price, const QString& discount, int daypart = 0)
    {
        // A fatal assertion inside this helper returns only from the helper, so SetUp carries on
        // after a failed insert. "row" is quoted because it is used as a column name.
        ASSERT_TRUE(db().exec("INSERT INTO s_Ratecard_Detail (Ratecard_ID, Item, \"row\", Daypart_ID, Start_Time, "
                              "End_Time, Program_Name, Dayofweek, Length_ID, Price, Discount, Price_Media, "
                              "Discount_Media, Project, c_Field1, n_Field2) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, '一二三四五..', ?, ?, ?, ?, 0, 'P', 'c1', 2.5)",
                              {card, item, row, daypart, from, to, program, lengthId, price, discount, price}));
    }

    // Baseline filter: market BJ, the TV media type, and an order starting 2026-12-01. The tests
    // copy it and then narrow it.
    PickerFilter order()
    {
        PickerFilter f;
        f.marketId = "BJ";
        f.mediaType = "电视台";
        f.orderStart = QDate(2026, 12, 1);
        return f;
    }

    // Renders each line as program/length in seconds, for example "A/5". One list comparison then
    // checks both membership and order.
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
    // The queries run against the fixture database with the session's user context.
    PickerQueries q(db(), UserContext::fromSession(session()));
    // A blank current line: every active, begun card of the market and type.
    auto all = q.ratecardLines(order());
    ASSERT_TRUE(all) << all.error().text.toStdString();
    // R3 starts 20261202, after the order start. R4 is inactive, R6 is in market SH and R7 has the
    // radio type, so all four are excluded. R5 stays because no vendor is set, and E comes first.
    EXPECT_EQ(programs(*all), QStringList({"E/15", "A/5", "A/15", "A/30", "B/15", "C/15", "D/15", "R5/15"}));
    const OfferedLine& a5 = all->at(1);
    // A/5 is priced 1000 with discount 0.8, giving a net of 800.
    EXPECT_EQ(a5.priceNet, Money::fromString("800"));
    EXPECT_EQ(all->at(2).priceNet, Money::fromString("2000"));  // a discount of 0 is none
    EXPECT_EQ(a5.mediaName, "一台");
    EXPECT_EQ(a5.vendorName, "一台广告部");
    EXPECT_EQ(a5.startDate, "20261101");
    EXPECT_EQ(a5.project, "P");
    EXPECT_EQ(a5.cFields[0], "c1");
    // cFields[0] holds c_Field1 and nFields[1] holds n_Field2, both set by line().
    EXPECT_EQ(a5.nFields[1], Money::fromString("2.5"));
    // Position 5 is C/15, the line seeded with daypart 12.
    EXPECT_EQ(all->at(5).daypartId, 12);

    // A current line 19:00 to 19:30 of vendor 7: the bands containing its
    // start or end, or lying inside it.
    PickerFilter f = order();
    f.vendorId = 7;
    f.mediaId = "TV1";
    f.startTime = "19:00";
    f.endTime = "19:30";
    // For a 19:00–19:30 current line, A contains the start and B contains the end. C and E lie
    // inside the line. D begins at 19:35 and is dropped, and vendor 7 with TV1 also drops R5.
    EXPECT_EQ(programs(*q.ratecardLines(f)), QStringList({"E/15", "A/5", "A/15", "A/30", "B/15", "C/15"}));
    f.endTime.clear();
    // With no end time, only bands containing 19:00 remain: E and A. C starts at 19:05 and no
    // longer matches.
    EXPECT_EQ(programs(*q.ratecardLines(f)), QStringList({"E/15", "A/5", "A/15", "A/30"}));
    f.vendorId = 8;
    // Vendor 8 has no card on TV1.
    EXPECT_TRUE(q.ratecardLines(f)->empty());

    // Quotes travel as values.
    PickerFilter radio = order();
    radio.mediaType = "电台";
    EXPECT_EQ(programs(*q.ratecardLines(radio)), QStringList({"R7/15"}));
    // A market value containing a quote just matches nothing and does not break the query.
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

    // PK2 starts 20261215, after the order start, and PK3 is inactive, so both are dropped. PK1 is
    // kept even though its End_Date of 20261130 is earlier.
    auto packages = q.packages(order());
    ASSERT_TRUE(packages) << packages.error().text.toStdString();
    ASSERT_EQ(packages->size(), 2u);
    const PackageChoice& pk1 = packages->at(0);
    EXPECT_EQ(pk1.packageId, "PK1");
    EXPECT_EQ(pk1.vendorName, "一台广告部");
    EXPECT_EQ(pk1.discount, Money::fromString("0.9"));
    ASSERT_EQ(pk1.lines.size(), 2u);
    // Detail rows come back ordered by "row", so item 2 (row 1) comes first. Its medium comes from
    // the detail row (TV2), while the vendor comes from the package.
    EXPECT_EQ(pk1.lines[0].programName, "前");  // in the package's order
    EXPECT_EQ(pk1.lines[0].packageItem, 2);
    EXPECT_EQ(pk1.lines[0].mediaName, "二台");
    EXPECT_EQ(pk1.lines[0].daypartId, 33);
    EXPECT_EQ(pk1.lines[0].vendorId, 7);
    EXPECT_EQ(packages->at(1).packageId, "PK4");
    // A package without detail rows is listed with an empty line list rather than being dropped.
    EXPECT_TRUE(packages->at(1).lines.empty());

    PickerFilter f = order();
    // Vendor 8 leaves only PK4. The reset below, with TV1 as the medium, leaves only PK1.
    f.vendorId = 8;
    ASSERT_EQ(q.packages(f)->size(), 1u);
    f = order();
    f.mediaId = "TV1";
    ASSERT_EQ(q.packages(f)->size(), 1u);

    auto prices = q.packagePrices("PK1");
    ASSERT_TRUE(prices);
    ASSERT_EQ(prices->size(), 2u);
    // Prices come back in length order: 15 s (ID 2) before 30 s (ID 3), although they were
    // inserted the other way round. The decimal 1500.5 is kept exactly.
    EXPECT_EQ(prices->at(0).length, k7::Held<int>(15));
    EXPECT_EQ(prices->at(0).price, Money::fromString("1500.5"));
    EXPECT_EQ(prices->at(1).lengthName, "30秒");
    EXPECT_TRUE(q.packagePrices("PK4")->empty());

    // Rate-card lines of the package's medium and vendor for one length, any activity or date.
    auto lines = q.packageRatecardLines(pk1, 15);
    ASSERT_TRUE(lines);
    // R1's lines come by start time here, so C (19:05) comes before B (19:20). R2, R3 and R4
    // follow, and R3 and R4 are included despite their start date and inactivity.
    EXPECT_EQ(programs(*lines), QStringList({"A/15", "C/15", "B/15", "D/15", "E/15", "R3/15", "R4/15"}));
    EXPECT_EQ(lines->at(0).vendorName, "一台广告部");
    // Only A is priced at 30 seconds (length ID 3).
    EXPECT_EQ(programs(*q.packageRatecardLines(pk1, 30)), QStringList({"A/30"}));
}

TEST_P(PickerQueriesTest, RatecardPickerTicksFilterAndHidesAsTheLineGrid)
{
    PickerContext ctx;
    ctx.filter = order();
    ctx.filter.mediaId = "TV1";
    // The version box is expected to hold three entries: one at index 0 that selects no version,
    // then A and C. B is skipped, so box index 2 maps to version index 2.
    ctx.versions = {{.version = "A", .materialId = 1, .materialName = "春节", .lengthName = "15秒", .length = 15},
                    {.version = "B", .materialId = 0, .lengthName = "30秒", .length = 30},  // no material: not offered
                    {.version = "C", .materialId = 3, .materialName = "元宵", .lengthName = "30秒", .length = 30}};
    // The true flag on PRICE_MEDIA goes with that column being hidden. The caption on PROGRAM_NAME
    // becomes that column's header.
    ctx.lineColumns.insert("PRICE_MEDIA", {"媒体价", true});
    ctx.lineColumns.insert("PROGRAM_NAME", {"栏目名称", false});
    RatecardPicker picker(db(), ctx, nullptr);
    grid::Grid* g = picker.grid();
    // Seven rows: E from R2 and R1's six lines. Row 1 is therefore A/5.
    ASSERT_EQ(g->rowCount(), 7);
    EXPECT_TRUE(g->isColumnHidden(g->columnByKey("Price_Media")));
    EXPECT_EQ(g->headerText(0, g->columnByKey("Program_Name")), "栏目名称");
    // The stored 1850 and 20261101 are displayed as 18:50 and 2026-11-01.
    EXPECT_EQ(g->text(1, "Start_Time"), "18:50");
    EXPECT_EQ(g->text(1, "Start"), "2026-11-01");
    ASSERT_EQ(picker.versionBox()->count(), 3);
    EXPECT_EQ(picker.versionBox()->itemText(2), "C  元宵  30秒");

    // Grid rows follow the query order: 1 is A/5, 2 is A/15 and 5 is C/15.
    picker.setTicked(1, true);  // A at 5
    picker.setTicked(2, true);  // A at 15
    picker.setTicked(5, true);  // C at 15
    EXPECT_EQ(programs(picker.selection().lines), QStringList({"A/5", "A/15", "C/15"}));
    EXPECT_FALSE(picker.selection().version.has_value());
    // Choosing A (15 s) hides rows of other lengths. A hidden row is dropped from the selection
    // even though it stays ticked.
    picker.versionBox()->setCurrentIndex(1);  // A, 15: the 5 row hides and is not taken
    EXPECT_TRUE(g->isRowHidden(1));
    const RatecardSelection s = picker.selection();
    EXPECT_EQ(programs(s.lines), QStringList({"A/15", "C/15"}));
    // The selection reports the index in ctx.versions, not the index in the box.
    EXPECT_EQ(s.version, 0);
    picker.versionBox()->setCurrentIndex(2);
    EXPECT_EQ(picker.selection().version, 2);
    // C is 30 seconds, and every ticked line is 15 seconds, so nothing remains.
    EXPECT_TRUE(picker.selection().lines.empty());
    picker.versionBox()->setCurrentIndex(0);
    EXPECT_FALSE(g->isRowHidden(1));
}

TEST_P(PickerQueriesTest, PackagePickerRefusesEmptyChoicesAndHandsBackItsPick)
{
    const char* rows[] = {
        "INSERT INTO s_Package (Package_ID, Package_Name, Media_ID, Vendor_ID, Start_Date, Discount, Is_Active) "
        "VALUES ('PK1', '黄金', 'TV1', 7, '20261101', 0.9, 1)",
        "INSERT INTO s_Package (Package_ID, Package_Name, Media_ID, Vendor_ID, Start_Date, Is_Active) "
        "VALUES ('PK2', '空', 'TV1', 7, '20261101', 1)",
        "INSERT INTO s_Package_Detail (Package_ID, Item, \"row\", Media_ID, Program_Name) VALUES ('PK1', 1, 1, 'TV1', '甲')",
        "INSERT INTO s_Package_Detail (Package_ID, Item, \"row\", Media_ID, Program_Name) VALUES ('PK1', 2, 2, 'TV1', '乙')",
        "INSERT INTO s_Package_Price (Package_ID, Length_ID, Price, Price_Media) VALUES ('PK1', 1, 800, 600)",
        "INSERT INTO s_Package_Price (Package_ID, Length_ID, Price, Price_Media) VALUES ('PK1', 2, 2000, 1500)",
    };
    for (const char* sql : rows)
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    PickerContext ctx;
    ctx.filter = order();
    ctx.versions = {{.version = "A", .materialId = 1, .materialName = "春节", .lengthName = "15秒", .length = 15}};
    ctx.showClientPrices = true;
    ctx.showVendorPrices = false;
    PackagePicker picker(db(), ctx, nullptr);
    // PK1 is current first, so the line grid shows its two detail rows.
    ASSERT_EQ(picker.packageGrid()->rowCount(), 2);
    EXPECT_EQ(picker.lineGrid()->rowCount(), 2);
    // The cost grid has one column for each of PK1's two prices, plus one more. Column 2 is the
    // 15-second price.
    EXPECT_EQ(picker.costGrid()->columnCount(), 3);
    EXPECT_EQ(picker.costGrid()->headerText(0, 2), "15秒");
    // With vendor prices switched off, the cost grid's row 1 and Discount_Media are expected to be
    // hidden.
    EXPECT_TRUE(picker.costGrid()->isRowHidden(1));
    EXPECT_TRUE(picker.packageGrid()->isColumnHidden(picker.packageGrid()->columnByKey("Discount_Media")));

    PackageSelection s = picker.selection();
    EXPECT_EQ(s.package.packageId, "PK1");
    ASSERT_TRUE(s.price.has_value());
    // The price chosen is the one for the version's 15 seconds: length ID 2, priced 2000.
    EXPECT_EQ(s.price->price, Money::fromString("2000"));
    EXPECT_EQ(s.length, Held<int>(15));
    ASSERT_EQ(s.items.size(), 2u);
    EXPECT_EQ(s.items[1].packageItem, 2);
    EXPECT_TRUE(picker.confirm());

    // A package without lines; the rate-card box with nothing ticked.
    picker.setCurrentPackage(1);
    // PK2 has neither details nor prices, so the cost grid keeps a single column.
    EXPECT_EQ(picker.lineGrid()->rowCount(), 0);
    EXPECT_EQ(picker.costGrid()->columnCount(), 1);
    // The refused confirm moves the tabs to index 1.
    EXPECT_FALSE(picker.confirm());
    EXPECT_EQ(picker.tabs()->currentIndex(), 1);
    picker.setCurrentPackage(0);
    picker.ratecardBox()->setChecked(true);
    // Once the rate-card box is ticked, tab 1 is hidden.
    EXPECT_FALSE(picker.tabs()->isTabVisible(1));
    picker.tabs()->setCurrentIndex(2);
    ASSERT_EQ(picker.ratecardGrid()->rowCount(), 7);  // every card of TV1 and vendor 7 priced at 15
    EXPECT_FALSE(picker.confirm());
    // Each refused confirm adds one message, in the order the refusals happened.
    EXPECT_EQ(seams.messages.texts(), QStringList({"套播明细不能为空!", "价目表选择不能为空!"}));
    // Rate-card row 2 is B in the start-time order. PK1 already holds items 1 and 2, and the taken
    // line is expected as item 3.
    picker.ratecardGrid()->setChecked(2, 0, true);
    EXPECT_TRUE(picker.confirm());
    s = picker.selection();
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].packageItem, 3);
    EXPECT_EQ(s.items[0].programName, "B");
    EXPECT_EQ(s.items[0].vendorName, "一台广告部");
}

K7_DB_TEST_SUITE(PickerQueriesTest);

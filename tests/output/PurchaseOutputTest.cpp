/*
 * Runs PurchaseWriter over the fixture's data. Each test seeds an order, its lines with their
 * spots and a purchase order for vendor 7 and one month. It then checks sheet names, cell values,
 * merges and images read back from the workbook. The three tests cover the "tv", "NP" and "OD"
 * writer kinds: a television grid with daily counts, press with an optional sheet per medium, and
 * outdoor with one row per line. The suite is parameterised through K7_DB_TEST_SUITE.
 */
#include "OutputFixture.h"

namespace k7::test {

using output::PurchaseWriter;
using output::RunResult;

class PurchaseOutput : public OutputTest {
protected:
    void purchase(const QString& id, const QString& orderId, const QString& month)
    {
        // The dates are the month string plus "01" and "31". For "202603" that gives 20260301 to
        // 20260331, which the header shows as 2026/03/01-2026/03/31.
        insert("ad_Purchase", {{"Purchase_ID", id}, {"Order_ID", orderId}, {"Vendor_ID", 7}, {"Order_Month", month},
                               {"Start_Date", month + "01"}, {"End_Date", month + "31"}});
    }
    static QVariantMap vendorLine(QVariantMap m)
    {
        // Each default is added only where the caller gave no value, so a line passing
        // Discount_Media 0.9 keeps it and still gets Price_Media 500.
        const QVariantMap defaults{{"Vendor_ID", 7}, {"Price_Media", 500}, {"Discount_Media", 0.85}, {"Price_Net_Media", 425}};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!m.contains(it.key()))
                m.insert(it.key(), it.value());
        return m;
    }
};

TEST_P(PurchaseOutput, TelevisionSheetHasHeaderLogosMediumRowsAndDailyCounts)
{
    order("O5", "电视", "20260201", "20260331", {{"Order_Remark", "按时播出"}});
    insert("ad_Order_Material", {{"Order_ID", "O5"}, {"Version", "A"}, {"Material_ID", 1}, {"New_Flag", 1}});
    // The spots on 0301, 0302 and 0331 land in J12, K12 and AN12, the columns for days 1, 2 and
    // 31. The 0228 spot lies before the purchase month.
    line(1, "O5", 1, "TV1", vendorLine({{"Program_Name", "剧场"}, {"PIB", "A1"}, {"Start_Time", "1930"},
                                         {"End_Time", "2000"}, {"Version", "A"}, {"Length", 15}}),
         {{"20260301", 1}, {"20260302", 2}, {"20260331", 3}, {"20260228", 4}});
    // The package line's two spots of 5 show only as their total of 10 in AO13, and L13, its 3
    // March cell, stays empty.
    line(2, "O5", 2, "TV1", vendorLine({{"Package_ID", "P"}, {"Package_Item", 0}}), {{"20260303", 5}, {"20260304", 5}});
    // A second television medium opens its own medium row (A14) above its line. Its 7 March spot
    // lands in P15, under the header P9, which reads 六.
    line(3, "O5", 3, "TV2", vendorLine({{"Program_Name", "晚间"}}), {{"20260307", 1}});
    // This line has no prices, and A16 must stay empty, so nothing is written for it.
    line(4, "O5", 4, "TV1", {{"Vendor_ID", 8}}, {{"20260301", 1}});  // another vendor's line
    purchase("PO1", "O5", "202603");

    PurchaseWriter w("tv");
    EXPECT_EQ(w.templateName(), "me_tv_2");
    const RunResult r = run(w, {"PO1"}, prices());
    ASSERT_EQ(r.status, RunResult::Status::Done) << r.message.toStdString();
    const QJsonObject b = readBack(r.path);
    ASSERT_EQ(sheets(b), QStringList{"PO1"});
    const QString s = "PO1";
    const std::pair<const char*, const char*> header[] = {
        {"B5", "供应商甲"}, {"B6", "产品甲"}, {"B7", "A:片A (15) [新]"}, {"K5", "PO1"}, {"K6", "北京"},
        {"Y5", "O5"}, {"Y6", "2026/03/01-2026/03/31"}, {"AN6", "2026-03"}, {"B28", "按时播出"},
        {"P30", "供应商甲"}, {"T31", "供应路3号"}, {"T33", "0571-2"}, {"B30", "本公司"}, {"B32", "010-1"},
        {"A11", "-一台-"}, {"A12", "剧场/A1"}, {"D12", "19:30-20:00"}, {"F12", "A(15)"}, {"A14", "-二台-"},
        {"A15", "晚间"}, {"J9", "日"}, {"P9", "六"}};
    for (const auto& [cell, text] : header)
        EXPECT_EQ(v(b, s, cell).toString(), QString(text)) << cell;
    EXPECT_FALSE(v(b, s, "AN5").toString().isEmpty());
    EXPECT_TRUE(b["data"][s]["merges"].toArray().contains(QJsonValue("A11:I11")));
    EXPECT_EQ(v(b, s, "G12").toDouble(), 500);
    // A discount of 0.85 is written as 85.
    EXPECT_EQ(v(b, s, "H12").toDouble(), 85);
    EXPECT_EQ(v(b, s, "I12").toDouble(), 425);
    EXPECT_EQ(v(b, s, "J12").toInt(), 1);
    EXPECT_EQ(v(b, s, "K12").toInt(), 2);
    EXPECT_EQ(v(b, s, "AN12").toInt(), 3);
    EXPECT_EQ(v(b, s, "AO13").toInt(), 10);
    EXPECT_TRUE(v(b, s, "L13").isNull());
    EXPECT_EQ(v(b, s, "P15").toInt(), 1);
    EXPECT_TRUE(v(b, s, "A16").isNull());
    // Row 10 numbers the days, from 1 in column J to 31 in column AN.
    EXPECT_EQ(v(b, s, "J10").toInt(), 1);
    EXPECT_EQ(v(b, s, "AN10").toInt(), 31);
    const QJsonArray img = images(b, s);
    ASSERT_EQ(img.size(), 2);
    // Summing the two columns checks both logo positions without depending on the order of the
    // images.
    EXPECT_EQ(img[0]["col"].toInt() + img[1]["col"].toInt(), 1 + 42);  // A1 and AP1
    EXPECT_TRUE(iconAsks.contains("Company:C1"));
    EXPECT_TRUE(iconAsks.contains("Vendor:7"));

    // Without the media price switch the three price columns stay as the template has them.
    const RunResult hidden = run(w, {"PO1"}, output::OutputOptions{});
    const QJsonObject h = readBack(hidden.path);
    for (const char* cell : {"G12", "H12", "I12"})
        EXPECT_TRUE(v(h, s, cell).isNull()) << cell;
    EXPECT_EQ(v(h, s, "J12").toInt(), 1);
}

// With mediaPerSheet each medium gets its own sheet named purchase ID-medium ID, and every such
// sheet repeats the vendor header and both logos.
TEST_P(PurchaseOutput, PressGivesASheetPerMediumWhenAsked)
{
    order("O6", "报纸", "20260301", "20260331");
    // Two spots on 20260301 add up to 3 in K11, which is day 1 in this layout; the 0331 spot lands
    // in AO11.
    line(1, "O6", 1, "NP1", vendorLine({{"PIB", "右上"}, {"Position", "头版"}, {"Version", "B"}}),
         {{"20260301", 1}, {"20260301", 2}, {"20260331", 1}});
    line(2, "O6", 2, "OD1", vendorLine({}), {{"20260305", 1}});
    // Material 99 has no material row, yet the line prints its version C in G12 and its 6 March
    // spot in P12.
    line(3, "O6", 3, "NP1", vendorLine({{"Material_ID", 99}, {"Version", "C"}}), {{"20260306", 1}});
    purchase("PO2", "O6", "202603");
    PurchaseWriter w("NP");
    EXPECT_EQ(w.templateName(), "me_NP");
    output::OutputOptions o = prices();
    o.mediaPerSheet = true;
    // Prices are shown and the order is split one medium per sheet.
    const RunResult r = run(w, {"PO2"}, o);
    ASSERT_EQ(r.status, RunResult::Status::Done);
    const QJsonObject b = readBack(r.path);
    ASSERT_EQ(sheets(b), (QStringList{"PO2-NP1", "PO2-OD1"}));
    const QString s = "PO2-NP1";
    EXPECT_EQ(v(b, s, "J5").toString(), "PO2");
    EXPECT_EQ(v(b, s, "A11").toString(), "日报");
    EXPECT_EQ(v(b, s, "C11").toString(), "整版");
    EXPECT_EQ(v(b, s, "D11").toString(), "彩色");
    EXPECT_EQ(v(b, s, "E11").toString(), "右上");
    EXPECT_EQ(v(b, s, "F11").toString(), "头版");
    EXPECT_EQ(v(b, s, "I11").toDouble(), 85);
    EXPECT_EQ(v(b, s, "K11").toInt(), 3);  // two spot rows of one date show as their sum
    EXPECT_EQ(v(b, s, "AO11").toInt(), 1);
    EXPECT_EQ(v(b, s, "G12").toString(), "C");  // its material row is gone, the line still prints
    EXPECT_EQ(v(b, s, "P12").toInt(), 1);
    EXPECT_EQ(v(b, "PO2-OD1", "A11").toString(), "路牌");
    EXPECT_EQ(v(b, "PO2-OD1", "B5").toString(), "供应商甲");
    EXPECT_EQ(images(b, "PO2-OD1").size(), 2);
}

TEST_P(PurchaseOutput, OtherMediaListOneRowPerLineAndGrowPastTenLines)
{
    // The order runs over three months, while the purchase order covers March only.
    order("O7", "户外", "20260220", "20260410");
    // The first line carries its own date range, quantity, production cost and a 0.9 discount,
    // which read back as D11, L11, N11 and J11 = 90.
    line(1, "O7", 1, "OD1",
         vendorLine({{"Program_Name", "站台"}, {"Start_Date", "20260220"}, {"End_Date", "20260410"},
                     {"Qty", 2}, {"Production_Media", 300}, {"Discount_Media", 0.9}}),
         {{"20260301", 1}, {"20260302", 1}, {"20260303", 1}});
    // Ten more lines, items 2 to 11, fill rows 12 to 21, so the list runs past ten rows.
    for (int i = 2; i <= 11; ++i)
        line(i, "O7", i, "OD1", vendorLine({{"Program_Name", QString("牌%1").arg(i)}}), {{"20260310", 1}});
    purchase("PO3", "O7", "202603");
    PurchaseWriter w("OD");
    const RunResult r = run(w, {"PO3"}, prices());
    ASSERT_EQ(r.status, RunResult::Status::Done);
    const QJsonObject b = readBack(r.path);
    const QString s = "PO3";
    EXPECT_EQ(v(b, s, "G5").toString(), "PO3");
    EXPECT_EQ(v(b, s, "C11").toString(), "站台");
    EXPECT_EQ(v(b, s, "D11").toString(), "2026/02/20-2026/04/10");
    EXPECT_EQ(v(b, s, "J11").toDouble(), 90);
    EXPECT_EQ(v(b, s, "L11").toDouble(), 2);
    EXPECT_EQ(v(b, s, "N11").toDouble(), 300);
    EXPECT_EQ(v(b, s, "C12").toString(), "牌2");
    // The eleventh line sits in row 21.
    EXPECT_EQ(v(b, s, "C21").toString(), "牌11");
    // With eleven lines the company and vendor names still read at B30 and L30, and B29 stays
    // empty.
    EXPECT_EQ(v(b, s, "B30").toString(), "本公司");
    EXPECT_EQ(v(b, s, "L30").toString(), "供应商甲");
    EXPECT_TRUE(v(b, s, "B29").isNull());
}

K7_DB_TEST_SUITE(PurchaseOutput);

} // namespace k7::test

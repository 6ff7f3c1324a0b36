/*
 * Tests OrderWriter on its own by filling the test database with an order, its lines with per-day
 * spot counts and related rows. Each test then runs the writer over a list of order keys and reads
 * the written workbook back as JSON to check cells, sheet names and logo images. The cases cover
 * the schedule grid for a 32-day period, the footer pushed down by a nineteenth line, one sheet
 * per month, the growing list style, and how a run ends on a missing template, no keys, a cancel
 * or a failed read. Each case runs once per parameter of the suite declared at the end of the
 * file.
 */
#include "OutputFixture.h"

#include "core/AmountInWords.h"
#include "platform/money/Money.h"
#include "support/Office.h"

namespace k7::test {

using output::OrderStyle;
using output::OrderWriter;
using output::RunResult;

class OrderOutput : public OutputTest {};

TEST_P(OrderOutput, ScheduleWidensPastThirtyOneDaysAndSkipsSpotsOutsideThePeriod)
{
    // The period 2026-01-01 to 2026-02-01 has 32 days, one more than the template's 31 day
    // columns, so the grid must widen by one column; Ad_Comm 0.1 plus Agency_Comm 0.05 gives the
    // 0.15 commission checked below.
    order("O1", "电视", "20260101", "20260201",
          {{"Contract_No", "HT-1"}, {"Ad_Comm", 0.1}, {"Agency_Comm", 0.05}, {"Tax", 0.06}, {"Tax_Ad", 1},
           {"Material_Deadline", "20251220"}, {"Remark", "加急"}});
    insert("ad_Order_Material", {{"Order_ID", "O1"}, {"Version", "A"}, {"Material_ID", 1}, {"New_Flag", 1}});
    // Spots on 02-01 fall in day column 32. The spot on 02-05 lies after the period end, so it
    // must land in no column. Price 1000 with discount 0.85 is expected back as 1000, 85 and 850.
    line(1, "O1", 1, "TV1",
         {{"Program_Name", "新闻"}, {"Position", "前"}, {"Start_Time", "1930"}, {"End_Time", "2000"}, {"Version", "A"},
          {"Length", 15}, {"Price", 1000}, {"Discount", 0.85}, {"Price_Net", 850}},
         {{"20260101", 2}, {"20260103", 1}, {"20260201", 3}, {"20260205", 9}});
    // A package line's spots are not written per day: 5 + 5 is expected as 10 in the package
    // column, and its day-2 cell stays empty.
    line(2, "O1", 2, "TV1", {{"Program_Name", "套装"}, {"Package_ID", "P1"}, {"Package_Item", 0}},
         {{"20260102", 5}, {"20260110", 5}});
    line(3, "O1", 3, "TV1", {{"Kind", 2}}, {{"20260102", 1}});  // a group copy is not the order's own line

    OrderWriter w(OrderStyle::Schedule, "tv", false);
    const RunResult r = run(w, {"O1"}, prices());
    ASSERT_EQ(r.status, RunResult::Status::Done) << r.message.toStdString();
    // A finished run opens the written file exactly once through the desktop seam.
    EXPECT_EQ(seams.desktop.opened, QStringList{r.path});
    const QJsonObject b = readBack(r.path);
    EXPECT_EQ(sheets(b), QStringList{"O1"});
    const QString s = "O1";
    // Day 32 lands in AO; the package column moves from AO to AP, commission and tax one to the right.
    EXPECT_EQ(v(b, s, "J10").toInt(), 1);
    // J is column 10 and AN column 40, so J..AN holds days 1..31; AO (41) is the added day 32, and
    // AP (42) is where the package column moves.
    EXPECT_EQ(v(b, s, "AN10").toInt(), 31);
    EXPECT_EQ(v(b, s, "AO10").toInt(), 1);
    // 2026-01-01 is a Thursday, so L (day 3) is Saturday and M (day 4) Sunday. Only weekend days
    // get a weekday mark, which leaves Friday in K empty.
    EXPECT_EQ(v(b, s, "L9").toString(), "六");
    EXPECT_EQ(v(b, s, "M9").toString(), "日");
    EXPECT_TRUE(v(b, s, "K9").isNull());
    // Program and position are joined with "/", "1930"/"2000" become "19:30-20:00", and version
    // and length become "A(15)".
    EXPECT_EQ(v(b, s, "C11").toString(), "新闻/前");
    EXPECT_EQ(v(b, s, "D11").toString(), "19:30-20:00");
    EXPECT_EQ(v(b, s, "F11").toString(), "A(15)");
    EXPECT_EQ(v(b, s, "G11").toDouble(), 1000);
    // The 0.85 discount is written as a percentage, 85.
    EXPECT_EQ(v(b, s, "H11").toDouble(), 85);
    EXPECT_EQ(v(b, s, "I11").toDouble(), 850);
    EXPECT_EQ(v(b, s, "A11").toString(), "一台");
    EXPECT_EQ(v(b, s, "J11").toInt(), 2);
    EXPECT_EQ(v(b, s, "L11").toInt(), 1);
    // The three spots of 02-01 sit in the added day-32 column.
    EXPECT_EQ(v(b, s, "AO11").toInt(), 3);
    EXPECT_TRUE(v(b, s, "AP11").isNull());  // the spot of 02-05 is nobody's column
    EXPECT_TRUE(v(b, s, "AS11").isNull());
    EXPECT_EQ(v(b, s, "AP12").toInt(), 10);
    EXPECT_TRUE(v(b, s, "K12").isNull());
    // The group copy from the third line produces no row, so row 13 stays blank.
    EXPECT_TRUE(v(b, s, "A13").isNull());
    // With the extra column the commission and tax cells sit one column further right, in AO,
    // while Tax_Ad 1 lands in AN33.
    EXPECT_NEAR(v(b, s, "AO32").toDouble(), 0.15, 1e-9);
    EXPECT_NEAR(v(b, s, "AO33").toDouble(), 0.06, 1e-9);
    EXPECT_EQ(v(b, s, "AN33").toInt(), 1);
    EXPECT_EQ(v(b, s, "AL6").toString(), "HT-1");
    EXPECT_EQ(v(b, s, "N6").toString(), "O1");
    EXPECT_EQ(v(b, s, "N7").toString(), "2026/01/01-2026/02/01");
    // The material deadline "20251220" is reformatted with dashes.
    EXPECT_EQ(v(b, s, "D33").toString(), "2025-12-20");
    // Built from the ad_Order_Material row of version A; New_Flag 1 adds the "[新]" mark.
    EXPECT_EQ(v(b, s, "D34").toString(), "A:片A (15) [新]");
    EXPECT_EQ(v(b, s, "D35").toString(), "加急");
    EXPECT_EQ(v(b, s, "P37").toString(), "本公司");
    EXPECT_EQ(v(b, s, "T38").toString(), "公司路1号");
    EXPECT_EQ(v(b, s, "B38").toString(), "客户路2号");
    const QJsonArray img = images(b, s);
    ASSERT_EQ(img.size(), 2);
    // The two columns are summed because the image order is not fixed. The right logo follows the
    // widened grid to AP, column 42.
    EXPECT_EQ(img[0]["col"].toInt() + img[1]["col"].toInt(), 1 + 42);  // A1 and AP1
    // Each logo is requested by its owner kind and key.
    EXPECT_TRUE(iconAsks.contains("Company:C1"));
    EXPECT_TRUE(iconAsks.contains("Client:1"));
    EXPECT_TRUE(calcShows(r.path, {"新闻/前", "19:30-20:00"}));
}

TEST_P(OrderOutput, TheNineteenthLinePushesTheFooterDownAndPricesFollowTheSwitch)
{
    // A 31-day period fits the template exactly, so no column is added.
    order("O2", "电视", "20260101", "20260131", {{"Ad_Comm", 0.1}});
    for (int i = 1; i <= 19; ++i)
        line(i, "O2", i, i == 19 ? "TV2" : "TV1", {{"Program_Name", QString("节目%1").arg(i)}, {"Price", 100}},
             {{"20260105", 1}});
    // The media type is given in upper case here; with this style and flag the template is
    // bo_tv_1.
    OrderWriter w(OrderStyle::Schedule, "TV", true);
    EXPECT_EQ(w.templateName(), "bo_tv_1");
    output::OutputOptions o;  // prices hidden from this user
    const RunResult r = run(w, {"O2"}, o);
    ASSERT_EQ(r.status, RunResult::Status::Done);
    const QJsonObject b = readBack(r.path);
    EXPECT_EQ(v(b, "O2", "A29").toString(), "二台");
    EXPECT_EQ(v(b, "O2", "C29").toString(), "节目19");
    // J is day 1, so N holds the 01-05 spot of the first line.
    EXPECT_EQ(v(b, "O2", "N10").toInt(), 5);  // a 31-day period adds no column
    EXPECT_EQ(v(b, "O2", "N29").toInt(), 1);
    EXPECT_EQ(v(b, "O2", "B38").toString(), "客户甲");
    EXPECT_TRUE(v(b, "O2", "B37").isNull());
    EXPECT_NEAR(v(b, "O2", "AN33").toDouble(), 0.1, 1e-9);
    // With default options every price cell is left empty, including the row the nineteenth line
    // pushed down.
    for (const char* cell : {"G11", "H11", "I11", "G29"})
        EXPECT_TRUE(v(b, "O2", cell).isNull()) << cell;
}

TEST_P(OrderOutput, MonthPerSheetGivesASheetPerMonthWithItsWholeCalendar)
{
    // The period spans January and February, so month-per-sheet gives two sheets named key-YYYYMM.
    // Each sheet covers its whole month rather than the order's dates.
    order("O3", "报纸", "20260120", "20260210");
    line(1, "O3", 1, "NP1", {{"Position", "头版"}, {"Version", "B"}}, {{"20260125", 1}, {"20260205", 2}});
    line(2, "O3", 2, "NP1", {{"Material_ID", 99}, {"PIB", "右上"}}, {{"20260203", 1}});  // its material row is gone
    OrderWriter w(OrderStyle::Schedule, "NP", false);
    output::OutputOptions o = prices();
    o.monthPerSheet = true;
    const RunResult r = run(w, {"O3"}, o);
    ASSERT_EQ(r.status, RunResult::Status::Done);
    const QJsonObject b = readBack(r.path);
    ASSERT_EQ(sheets(b), (QStringList{"O3-202601", "O3-202602"}));
    EXPECT_EQ(v(b, "O3-202601", "P7").toString(), "2026/01/01-2026/01/31");
    // L is day 1 on these sheets, so AJ (36) is day 25.
    EXPECT_EQ(v(b, "O3-202601", "AJ11").toInt(), 1);
    EXPECT_EQ(v(b, "O3-202601", "C11").toString(), "整版");
    EXPECT_EQ(v(b, "O3-202601", "G11").toString(), "头版");
    // The second line has no spot in January, so it gets no row on the January sheet.
    EXPECT_TRUE(v(b, "O3-202601", "A12").isNull());
    EXPECT_EQ(v(b, "O3-202602", "P7").toString(), "2026/02/01-2026/02/28");
    // 2026-02-01 is a Sunday and 02-07 a Saturday.
    EXPECT_EQ(v(b, "O3-202602", "L9").toString(), "日");
    EXPECT_EQ(v(b, "O3-202602", "R9").toString(), "六");
    EXPECT_EQ(v(b, "O3-202602", "AM10").toInt(), 28);
    EXPECT_EQ(v(b, "O3-202602", "AN10").toInt(), 29);  // the template's own number stays
    // P is day 5, the two spots of 02-05.
    EXPECT_EQ(v(b, "O3-202602", "P11").toInt(), 2);
    EXPECT_EQ(v(b, "O3-202602", "A12").toString(), "日报");
    EXPECT_EQ(v(b, "O3-202602", "F12").toString(), "右上");
    EXPECT_EQ(v(b, "O3-202602", "N12").toInt(), 1);
}

TEST_P(OrderOutput, ListStyleGrowsLinesAndInstalmentsAndWritesTheAmountInWords)
{
    // A four-day list-style order; Cost_Net 1234.5 is written in words and Discount 200 as a
    // number.
    order("O4", "电视", "20260105", "20260108",
          {{"Contract_No", "HT-4"}, {"Ad_Comm", 0.1}, {"Agency_Comm", 0.05}, {"Cost_Net", 1234.5},
           {"Discount", 200}, {"Remark", "周末播出"}});
    for (int item = 1; item <= 2; ++item)
        line(item, "O4", item, "TV1",
             {{"Program_Name", "剧场"}, {"Position", item == 1 ? "" : "中"}, {"Version", "A"}, {"Length", 15},
              {"Price", 1000}, {"Discount", 0.85}, {"Price_Net", 850}},
             {{"20260105", item}, {"20260106", 1}, {"20260107", 1}, {"20260108", 1}});
    // Four payment rows, ordered by their row field, fill the instalment table.
    for (int i = 1; i <= 4; ++i)
        insert("ad_Order_Payment", {{"ID", i}, {"Order_ID", "O4"}, {"Payment1", QString("第%1期").arg(i)},
                                    {"Deadline", QString("2026011%1").arg(i)}, {"Cost", 100 * i}, {"row", i}});
    OrderWriter w(OrderStyle::List, "TV", false);
    EXPECT_EQ(w.templateName(), "bo_tv_3");
    const RunResult r = run(w, {"O4"}, prices());
    ASSERT_EQ(r.status, RunResult::Status::Done);
    const QJsonObject b = readBack(r.path);
    ASSERT_EQ(sheets(b), QStringList{"O4"});
    const QString s = "O4";
    EXPECT_EQ(v(b, s, "K4").toString(), "O4");
    EXPECT_EQ(v(b, s, "F4").toString(), "2026/01/05-2026/01/08");
    // Records by date, then line: rows 7..14, one copy of row 9 inserted.
    EXPECT_EQ(v(b, s, "C7").toString(), "剧场");
    EXPECT_EQ(v(b, s, "C8").toString(), "剧场/中");
    EXPECT_EQ(v(b, s, "G7").toString(), "2026-01-05");
    EXPECT_EQ(v(b, s, "J8").toInt(), 2);
    EXPECT_EQ(v(b, s, "G14").toString(), "2026-01-08");
    EXPECT_EQ(v(b, s, "M7").toDouble(), 85);
    EXPECT_EQ(v(b, s, "A14").toString(), "一台");
    EXPECT_NEAR(v(b, s, "L16").toDouble(), 0.15, 1e-9);
    // The expected words come from the same converter; only their start is pinned to a literal.
    const QString words = core::AmountInWords(Money::fromString("1234.5"));
    EXPECT_TRUE(words.startsWith("壹仟"));
    EXPECT_EQ(v(b, s, "C17").toString(), words);
    EXPECT_EQ(v(b, s, "L17").toDouble(), 200);
    // Four instalments: one copy of row 20; the lines' insert moves them by one more.
    EXPECT_EQ(v(b, s, "A20").toString(), "第1期");
    EXPECT_EQ(v(b, s, "E20").toString(), "2026-01-11");
    EXPECT_EQ(v(b, s, "A23").toString(), "第4期");
    EXPECT_EQ(v(b, s, "G23").toDouble(), 400);
    // The order remark is prefixed with "备注:".
    EXPECT_EQ(v(b, s, "A28").toString(), "备注:周末播出");
    EXPECT_EQ(v(b, s, "B30").toString(), "客户甲");
    EXPECT_EQ(v(b, s, "H30").toString(), "本公司");
    EXPECT_EQ(v(b, s, "I31").toString(), "公司路1号");
    EXPECT_EQ(images(b, s).size(), 2);
}

TEST_P(OrderOutput, RunFrameEdges)
{
    // A missing template names the file and makes nothing.
    {
        // The template file name is built from the lower-cased media type, bo_xx.xltx, which does
        // not exist.
        OrderWriter w(OrderStyle::Schedule, "XX", false);
        const RunResult r = run(w, {"O1"}, prices());
        EXPECT_EQ(r.status, RunResult::Status::MissingTemplate);
        ASSERT_EQ(seams.messages.shown.size(), 1u);
        EXPECT_TRUE(seams.messages.shown[0].text.startsWith("排期表模板文件\""));
        EXPECT_TRUE(seams.messages.shown[0].text.contains("bo_xx.xltx\"丢失!\n\r请咨询系统管理员!"));
        EXPECT_TRUE(seams.desktop.opened.isEmpty());
    }
    // The template message is cleared so the later empty check sees only this run's messages.
    seams.messages.clear();
    order("K1", "户外", "20260301", "20260331");
    order("K2", "户外", "20260301", "20260331");
    // K1 gets line id 1 and K2 line id 2, each with one outdoor line of quantity 3 and production
    // 500.
    for (const char* key : {"K1", "K2"})
        line(key[1] == '1' ? 1 : 2, key, 1, "OD1", {{"Qty", 3}, {"Production", 500}, {"Start_Date", "20260301"}, {"End_Date", "20260331"}}, {{"20260301", 1}, {"20260302", 1}});
    OrderWriter w(OrderStyle::Schedule, "OD", false);
    // Nothing to do for no key.
    EXPECT_EQ(run(w, {}, prices()).status, RunResult::Status::Nothing);
    // A key without an order is passed over; a stop after the first key keeps the template sheet.
    FakeProgress stop;
    // The expected max is 300 for three keys. Stopping at 200 ends the run after NOPE and K1, so
    // K2 never gets a sheet.
    stop.stopAt = 200;
    RunResult r = run(w, {"NOPE", "K1", "K2"}, prices(), &stop);
    EXPECT_EQ(r.status, RunResult::Status::Cancelled);
    EXPECT_EQ(stop.max, 300);
    EXPECT_EQ(stop.prompt, "你确定要停止导出报表吗?");
    QJsonObject b = readBack(r.path);
    // The cancelled run leaves the template sheet in place beside the one written sheet.
    EXPECT_EQ(sheets(b), (QStringList{"Template", "K1"}));
    // Outdoor lines show their own start and end dates instead of a day grid.
    EXPECT_EQ(v(b, "K1", "F11").toString(), "2026-03-01-2026-03-31");
    EXPECT_EQ(v(b, "K1", "N11").toDouble(), 3);
    EXPECT_EQ(v(b, "K1", "P11").toDouble(), 500);
    EXPECT_TRUE(v(b, "K1", "A12").isNull());  // one row per line, whatever its dates
    EXPECT_TRUE(seams.messages.shown.empty());
    // A failing read stops the run with its message and opens nothing.
    const int opened = static_cast<int>(seams.desktop.opened.size());
    // Renaming the media table makes the writer's read of it fail.
    ASSERT_TRUE(db().exec("ALTER TABLE m_Media RENAME TO m_Media_Gone"));
    r = run(w, {"K1"}, prices());
    EXPECT_EQ(r.status, RunResult::Status::Failed);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "错误");
    // A failed run opens no file.
    EXPECT_EQ(seams.desktop.opened.size(), opened);
}

K7_DB_TEST_SUITE(OrderOutput);

} // namespace k7::test

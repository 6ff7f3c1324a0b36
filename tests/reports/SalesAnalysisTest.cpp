// The project, company and brand analyses on both databases: blocks with
// their subtotals and shares, minutes per day of the period, a column group
// per client type made at load, completion against a company's goals, the
// month and year margins, and every amount shown whatever the price
// switches.
#include "ReportDriver.h"
#include "ReportFixture.h"
#include "platform/grid/Grid.h"
#include "platform/widgets/DateEdit.h"
#include "reports/ReportConditionDialog.h"
#include "reports/SalesAnalysisWindows.h"
#include "reports/SalesPerformanceWindow.h"

#include <QCheckBox>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>

using namespace k7;
using namespace k7::reports;

namespace {

// Ctrl+D with `act` run inside the condition dialog's modal loop.
void runFilter(ReportWindow& w, const std::function<void(ReportConditionDialog*)>& act)
{
    // The zero-delay timer is queued before the key is sent. Ctrl+D then opens the dialog modally,
    // and its local event loop fires the timer, so act finds the dialog already made. act has to
    // close it with OK or Cancel, or sendEvent never returns.
    QTimer::singleShot(0, &w, [&w, act] { act(w.conditionDialog()); });
    QKeyEvent e(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    QApplication::sendEvent(&w, &e);
}

// Subtotal and total lines are included too, so the list can be compared with the whole layout in
// order.
QStringList cellsOf(const std::vector<AnalysisLine>& lines, const char* key)
{
    QStringList out;
    for (const AnalysisLine& l : lines)
        out << l.cell(QLatin1String(key));
    return out;
}

// Reads the shown grid rather than the computed lines, so the window's own loading is checked as
// well.
QStringList gridColumn(const ReportWindow& w, const QString& key)
{
    QStringList out;
    for (int r = 0; r < w.grid()->rowCount(); ++r)
        out << w.grid()->text(r, key);
    return out;
}

double percent(const QString& text)
{
    return QString(text).remove(QLatin1Char('%')).toDouble();
}

} // namespace

class SalesAnalysis : public test::ReportTest {
protected:
    void SetUp() override
    {
        test::ReportTest::SetUp();
        // A third client under C1 starts with no type, so a test can give two clients of one
        // company different types or leave one untyped.
        insert("crm_Client", {{"Client_ID", 3}, {"Client_Name", "客户丙"}, {"Company_ID", "C1"}});
    }
    void setType(int client, const QString& type)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE crm_Client SET Client_Type = ? WHERE Client_ID = ?"),
                              {type, client}));
    }
    // A new store is built on every call, so changes a test makes to the session apply to the next
    // query.
    SalesAnalysisStore store() { return SalesAnalysisStore(db(), UserContext::fromSession(session())); }
    ReportConditions period(const QDate& from, const QDate& to) const
    {
        ReportConditions c;
        c.from = from;
        c.to = to;
        return c;
    }
    ReportConditions march() const { return period(QDate(2024, 3, 1), QDate(2024, 3, 31)); }
    // EXPECT rather than ASSERT, so a failed query gives an empty vector and the test goes on.
    // PeriodDays gives the day count that the per-day columns divide by.
    std::vector<AnalysisLine> projectLines(const ReportConditions& c)
    {
        const auto rows = store().projectRows(c);
        EXPECT_TRUE(rows.ok()) << rows.error().text.toStdString();
        return rows.ok() ? ProjectLines(*rows, PeriodDays(c.from, c.to))
                         : std::vector<AnalysisLine>{};
    }
    std::vector<AnalysisLine> brandLines(const ReportConditions& c)
    {
        const auto rows = store().brandRows(c);
        EXPECT_TRUE(rows.ok()) << rows.error().text.toStdString();
        return rows.ok() ? BrandLines(*rows) : std::vector<AnalysisLine>{};
    }
    std::vector<AnalysisLine> companyLines(const ReportConditions& c, const std::vector<ClientTypeColumn>& types)
    {
        const auto rows = store().companyMonths(c);
        // Goals are looked up by the company condition and the start date of the period.
        const auto goals = store().companyGoals(c.key(LookupKind::Company), c.from);
        EXPECT_TRUE(rows.ok() && goals.ok());
        return rows.ok() && goals.ok() ? CompanyLines(*rows, types, *goals)
                                       : std::vector<AnalysisLine>{};
    }
    void goal(const QString& company, const QString& year, int client, int media, int profit)
    {
        // The ID is the company id's length plus the year, so "C1" gives 2026 for 2024 and 2025
        // for 2023 and the two rows don't clash.
        insert("an_SalesGoal", {{"ID", company.size() + year.toInt()}, {"Kind", 2}, {"Key_ID", company},
                                {"Goal_Year", year}, {"Goal_Client", client}, {"Goal_Media", media},
                                {"Goal_Profit", profit}});
    }
};
K7_DB_TEST_SUITE(SalesAnalysis);

TEST_P(SalesAnalysis, ProjectBlocksWithSharesAndSubtotals)
{
    order({"A1"});
    order({.id = "B1", .client = 2});
    // 新闻 sold by one company; 综艺 by two. A package's own line counts no airtime.
    line({.item = 1, .order = "A1", .length = 60, .price = 100}, {{"20240304", 3}});
    line({.item = 2, .order = "A1", .project = "综艺", .length = 30, .price = 50}, {{"20240305", 2}});
    // Cost is 300 times 1 spot, but it adds no minutes, so 综艺 has 400 over 1 minute: shares of 25%
    // and 75%, and 400 per minute.
    line({.item = 3, .order = "B1", .project = "综艺", .length = 30, .price = 300, .package = "PK"}, {{"20240305", 1}});
    // Lines without a project stay out.
    line({.item = 4, .order = "B1", .project = "", .price = 999}, {{"20240305", 1}});
    const auto lines = projectLines(march());
    EXPECT_EQ(cellsOf(lines, "Project"), (QStringList{"新闻", "小计:", "综艺", "", "小计:", "合计:"}));
    EXPECT_EQ(cellsOf(lines, "Company_Name"), (QStringList{"A公司", "", "A公司", "B公司", "", ""}));
    EXPECT_EQ(cellsOf(lines, "Cost"), (QStringList{"300.00", "300.00", "100.00", "300.00", "400.00", "700.00"}));
    EXPECT_EQ(cellsOf(lines, "Ratio"), (QStringList{"100.00%", "100%", "25.00%", "75.00%", "100%", "100%"}));
    EXPECT_EQ(cellsOf(lines, "Length"), (QStringList{"3.00", "3.00", "1.00", "0.00", "1.00", "4.00"}));
    // The price per minute needs airtime: the package line alone has none.
    EXPECT_EQ(cellsOf(lines, "Cost_Date"), (QStringList{"100.00", "100.00", "100.00", "", "400.00", "175.00"}));
    EXPECT_EQ(lines.back().kind, LineKind::Total);
    EXPECT_EQ(lines[1].kind, LineKind::Subtotal);
}

TEST_P(SalesAnalysis, ProjectMinutesPerDayUseThePeriodsDays)
{
    order({"A1"});
    // 31 minutes aired on one day.
    line({.item = 1, .order = "A1", .length = 60}, {{"20240304", 31}});
    const struct {
        QDate from, to;
        const char* perDay;
    } cases[] = {
        {QDate(2024, 3, 1), QDate(2024, 3, 31), "1.00"},
        {QDate(2024, 3, 4), QDate(2024, 3, 4), "31.00"},
        {QDate(2024, 3, 4), QDate(2024, 3, 5), "15.50"},
        {QDate(2024, 2, 1), QDate(2024, 3, 31), "0.52"},  // 60 days of a leap year
    };
    for (const auto& c : cases) {
        const auto lines = projectLines(period(c.from, c.to));
        // One block line, its subtotal and the total.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].cell("Length"), "31.00");
        // The per-day figure must be the same on every line, subtotal and total included.
        for (const AnalysisLine& l : lines)
            EXPECT_EQ(l.cell("Length_Date"), c.perDay) << c.from.toString().toStdString();
    }
}

TEST_P(SalesAnalysis, ProjectListsAndLookupsNarrowTheLines)
{
    order({"A1"});
    line({.item = 1, .order = "A1", .price = 10}, {{"20240304", 1}});
    line({.item = 2, .order = "A1", .media = "TV2", .project = "综艺", .price = 20, .vendor = 8}, {{"20240304", 1}});
    // Only item 2 gets a spot type, so "正常" matches no line.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE ad_Order_Detail SET Spot_Type = ? WHERE Item = 2"), {"赠送"}));
    const struct {
        const char* field;
        QString value;
        const char* cost;
    } cases[] = {
        {"project", "综艺", "20.00"}, {"spot", "赠送", "20.00"}, {"spot", "正常", ""},
        {"media", "TV1", "10.00"},    {"vendor", "8", "20.00"},  {"company", "C2", ""},
    };
    for (const auto& k : cases) {
        ReportConditions c = march();
        const QString f = QLatin1String(k.field);
        if (f == "project")
            c.project = k.value;
        else if (f == "spot")
            c.spotType = k.value;
        else if (f == "media")
            c.key(LookupKind::Media) = k.value;
        else if (f == "vendor")
            c.key(LookupKind::Vendor) = k.value;
        else
            c.key(LookupKind::Company) = k.value;
        const auto lines = projectLines(c);
        // The empty() check guards back(), which an empty result cannot call.
        EXPECT_EQ(lines.empty() ? QString() : lines.back().cell("Cost"), QLatin1String(k.cost)) << k.field;
    }
}

TEST_P(SalesAnalysis, CompanyRatiosAgainstTheYearsGoalAndMarginsOfMonthAndYear)
{
    setType(1, "A");
    setType(3, "B");
    order({"A1"});
    order({.id = "B1", .client = 3});
    // March: type A sells 100 with a profit of 20, type B 300 at no profit.
    line({.item = 1, .order = "A1", .price = 100, .priceMedia = 80}, {{"20240304", 1}});
    // Type B's line sells 300 and buys 300, so its profit is 0, which makes Type_Ratio_1 0.00%.
    line({.item = 2, .order = "B1", .price = 300, .priceMedia = 300}, {{"20240304", 1}});
    const std::vector<ClientTypeColumn> types = {{"A", "A"}, {"B", "B"}};
    goal("C1", "2024", 1000, 500, 40);
    // The 2023 goal must not be used; its goal of 1 would give ratios in the tens of thousands of
    // percent.
    goal("C1", "2023", 1, 1, 1);

    ReportConditions c = period(QDate(2024, 1, 1), QDate(2024, 3, 31));
    c.key(LookupKind::Company) = QStringLiteral("C1");
    const auto lines = companyLines(c, types);
    EXPECT_EQ(cellsOf(lines, "Month"), (QStringList{"2024-03", "合计"}));
    // In the month row, 20 is taken over March's whole 400 (5%); in the total, over type A's own
    // 100 (20%).
    EXPECT_EQ(cellsOf(lines, "Type_Ratio_0"), (QStringList{"5.00%", "20.00%"}));
    EXPECT_EQ(cellsOf(lines, "Type_Ratio_1"), (QStringList{"0.00%", "0.00%"}));
    EXPECT_EQ(cellsOf(lines, "Cost_Client_Total"), (QStringList{"400.00", "400.00"}));
    // 400 sold over the goal of 1000 is 40%. Media cost 80 + 300 = 380 over 500 is 76%, and profit
    // 20 over 40 is 50%.
    EXPECT_EQ(cellsOf(lines, "Cost_Client_Ratio"), (QStringList{"40.00%", "40.00%"}));
    EXPECT_EQ(cellsOf(lines, "Cost_Media_Ratio"), (QStringList{"76.00%", "76.00%"}));
    EXPECT_EQ(cellsOf(lines, "Cost_Profit_Ratio"), (QStringList{"50.00%", "50.00%"}));
    EXPECT_EQ(cellsOf(lines, "Type_Profit_0"), (QStringList{"20.00", "20.00"}));

    // A second month: each month and the total against the whole year's goal.
    line({.item = 3, .order = "A1", .price = 100, .production = 50, .priceMedia = 0}, {{"20240105", 1}, {"20240106", 1}});
    const auto two = companyLines(c, types);
    EXPECT_EQ(cellsOf(two, "Month"), (QStringList{"2024-01", "2024-03", "合计"}));
    // Production counts once per spot row: 2 × (100 + 50).
    EXPECT_EQ(cellsOf(two, "Cost_Client_Total"), (QStringList{"300.00", "400.00", "700.00"}));
    EXPECT_EQ(cellsOf(two, "Cost_Client_Ratio"), (QStringList{"30.00%", "40.00%", "70.00%"}));
    // January's 300 of profit over its 300 sold is 100%. The total's 80% is type A's 320 of profit
    // over its 400 sold.
    EXPECT_EQ(cellsOf(two, "Type_Ratio_0"), (QStringList{"100.00%", "5.00%", "80.00%"}));

    // No company: no goals, the completion columns stay empty.
    c.key(LookupKind::Company).clear();
    // Without a company no goals are read, while the amounts still add up over every company.
    const auto all = companyLines(c, types);
    for (const char* key : {"Cost_Client_Ratio", "Cost_Media_Ratio", "Cost_Profit_Ratio"})
        EXPECT_EQ(cellsOf(all, key), (QStringList{"", "", ""})) << key;
    EXPECT_EQ(cellsOf(all, "Cost_Client_Total"), (QStringList{"300.00", "400.00", "700.00"}));
}

TEST_P(SalesAnalysis, CompanyWindowMakesAColumnGroupPerClientTypeAtLoad)
{
    setType(1, "B");
    setType(2, "A");
    // Client 3 has no type: its own group, headed "无类型", first in order.
    CompanySalesWindow w;
    ASSERT_EQ(w.clientTypes().size(), 3u);
    const grid::Grid* g = w.grid();
    QStringList sales;
    // The second header row over the sales columns names one group per type.
    for (int col = g->columnByKey("Month") + 1; col < g->columnByKey("Cost_Client_Total"); ++col)
        sales << g->headerText(1, col);
    EXPECT_EQ(sales, (QStringList{"无类型", "A", "B"}));
    // Index 2 is type B, the third group, and the first header row labels its ratio column.
    EXPECT_EQ(g->headerText(0, g->columnByKey("Type_Ratio_2")), "毛利率");
    EXPECT_EQ(g->headerText(1, g->columnByKey("Type_Media_1")), "A");
    EXPECT_GT(g->columnByKey("Type_Profit_0"), g->columnByKey("Cost_Media_Ratio"));
    // A type added later is no column until the window opens again.
    insert("crm_Client", {{"Client_ID", 4}, {"Client_Name", "客户丁"}, {"Company_ID", "C1"}, {"Client_Type", "C"}});
    order({"A1"});
    line({.item = 1, .order = "A1", .price = 100, .priceMedia = 60}, {{"20240304", 1}});
    order({.id = "D1", .client = 4});
    line({.item = 2, .order = "D1", .price = 10, .priceMedia = 0}, {{"20240304", 1}});
    runFilter(w, [](ReportConditionDialog* d) {
        // Before any OK the dialog runs from the first of the year to the session's date, 1 March,
        // which would leave out the spots on 4 March.
        EXPECT_EQ(d->dtpFrom->date(), QDate(2024, 1, 1));
        EXPECT_EQ(d->dtpTo->date(), QDate(2024, 3, 1));
        d->dtpTo->setDate(QDate(2024, 3, 31));
        d->cmdOk->click();
    });
    EXPECT_EQ(w.clientTypes().size(), 3u);
    EXPECT_EQ(gridColumn(w, "Month"), (QStringList{"2024-03", "合计"}));
    // Group 2 is type B, meaning client 1 and its 100.
    EXPECT_EQ(gridColumn(w, "Type_Client_2"), (QStringList{"100.00", "100.00"}));
    // The month's total holds every client, typed after opening or not.
    EXPECT_EQ(gridColumn(w, "Cost_Client_Total"), (QStringList{"110.00", "110.00"}));
    EXPECT_EQ(g->rowKind(1), grid::RowKind::Total);
    // After a load the toolbar state changes from the "000010000000" it has when opened.
    EXPECT_EQ(w.toolbarState(), "000011000110");
    // Exactly one browse is logged for the single load.
    EXPECT_EQ(logRows("SalesCompanyAnalysis", "浏览"), 1);
}

TEST_P(SalesAnalysis, BrandSharesAddUpPerTypeAndOverAll)
{
    setType(1, "A");
    setType(3, "A");
    setType(2, "B");
    order({"A1"});
    order({.id = "B1", .client = 2});
    order({.id = "C1", .client = 3});
    line({.item = 1, .order = "A1", .price = 100, .priceMedia = 50}, {{"20240304", 1}});
    line({.item = 2, .order = "C1", .price = 200, .priceMedia = 200}, {{"20240304", 1}});
    // Two spots at 350 make 700 of sales for type B, all of it profit because media cost is 0.
    line({.item = 3, .order = "B1", .price = 350, .priceMedia = 0}, {{"20240304", 1}, {"20240305", 1}});
    const auto lines = brandLines(march());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(cellsOf(lines, "Client_Type"), (QStringList{"A", "", "小计:", "B", "小计:", "合计:"}));
    // Out of 1000 sold in all: 100 is 10%, 200 is 20%, and type B's 700 is 70%; the total line
    // leaves the share empty.
    EXPECT_EQ(cellsOf(lines, "Ratio"), (QStringList{"10.00%", "20.00%", "30.00%", "70.00%", "70.00%", ""}));
    // Margins are profit over the row's own sales: A's block is 50 over 300 (16.67%), and the
    // total is 750 over 1000 (75%).
    EXPECT_EQ(cellsOf(lines, "Ratio_Profit"), (QStringList{"50.00%", "0.00%", "16.67%", "100.00%", "100.00%", "75.00%"}));
    double subtotals = 0, typeA = 0;
    // Adds up the subtotal shares and the first two lines (type A's clients) for the two sums
    // below.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::Subtotal)
            subtotals += percent(lines[i].cell("Ratio"));
        else if (i < 2)
            typeA += percent(lines[i].cell("Ratio"));
    }
    EXPECT_DOUBLE_EQ(subtotals, 100.0);
    EXPECT_DOUBLE_EQ(typeA, percent(lines[2].cell("Ratio")));
}

// Who may open an analysis sees all of it: neither of the user's price
// switches empties an amount, a share or a margin.
TEST_P(SalesAnalysis, EveryAmountShowsWhateverThePriceSwitches)
{
    setType(1, "A");
    order({"A1"});
    // One minute sold for 200 and bought for 80.
    line({.item = 1, .order = "A1", .price = 100, .priceMedia = 40}, {{"20240304", 2}});
    goal("C1", "2024", 1000, 400, 240);
    const struct {
        const char* window;
        const char* key;
        const char* text;
    } cells[] = {
        {"project", "Cost", "200.00"},
        {"project", "Cost_Date", "200.00"},
        {"project", "Ratio", "100.00%"},
        {"company", "Cost_Client_Total", "200.00"},
        {"company", "Cost_Media_Total", "80.00"},
        {"company", "Cost_Profit_Total", "120.00"},
        {"company", "Cost_Client_Ratio", "20.00%"},
        {"company", "Cost_Media_Ratio", "20.00%"},
        {"company", "Cost_Profit_Ratio", "50.00%"},
        {"company", "Type_Client_1", "200.00"},
        {"company", "Type_Media_1", "80.00"},
        {"company", "Type_Profit_1", "120.00"},
        {"company", "Type_Ratio_1", "60.00%"},
        {"brand", "Cost", "200.00"},
        {"brand", "Ratio", "100.00%"},
        {"brand", "Cost_Profit", "120.00"},
        {"brand", "Ratio_Profit", "60.00%"},
    };
    const struct {
        bool client, media;
    } users[] = {{true, false}, {false, true}, {false, false}};
    // Every case has at least one switch off, and the last has both off.
    for (const auto& u : users) {
        session().blnCostShowClient = u.client;
        session().blnCostShowVendor = u.media;
        // The windows are built after the switches are set, so each one reads this case's session.
        ProjectSalesWindow project;
        CompanySalesWindow company;
        BrandSalesWindow brand;
        const std::map<QString, ReportWindow*> windows = {
            {"project", &project}, {"company", &company}, {"brand", &brand}};
        for (const auto& [name, w] : windows) {
            runFilter(*w, [](ReportConditionDialog* d) {
                d->dtpFrom->setDate(QDate(2024, 3, 1));
                d->dtpTo->setDate(QDate(2024, 3, 31));
                // Only a dialog that shows a company box gets C1, so the company analysis is
                // measured against its goals.
                if (d->lookupBox(LookupKind::Company)) {
                    d->pick = [](const LookupField&) -> std::optional<QStringList> {
                        return QStringList{QStringLiteral("C1"), QStringLiteral("A公司")};
                    };
                    d->choose(LookupKind::Company);
                }
                d->cmdOk->click();
            });
            // Checked per window before any cell is read, so an empty grid fails there and not on
            // a missing row.
            ASSERT_GT(w->grid()->rowCount(), 0) << name.toStdString();
        }
        for (const auto& c : cells)
            EXPECT_EQ(windows.at(QLatin1String(c.window))->grid()->text(0, QLatin1String(c.key)), QLatin1String(c.text))
                << c.window << " " << c.key << " client " << u.client << " media " << u.media;
    }
}

TEST_P(SalesAnalysis, ProjectWindowRunsWithItsLists)
{
    order({"A1"});
    line({.item = 1, .order = "A1", .price = 10}, {{"20240304", 1}});
    line({.item = 2, .order = "A1", .project = "综艺", .price = 20}, {{"20240304", 1}});
    // These rows fill the project and spot type lists of the dialog beside "所有".
    insert("t_Project", {{"Project", "综艺"}});
    insert("t_Spot_Type", {{"Spot_Type", "赠送"}});
    ProjectSalesWindow w;
    EXPECT_EQ(w.toolbarState(), "000010000000");
    runFilter(w, [](ReportConditionDialog* d) {
        // Unlike the company analysis, this dialog's end date starts at the end of the session's
        // month.
        EXPECT_EQ(d->dtpTo->date(), QDate(2024, 3, 31));
        EXPECT_EQ(d->cboProject->currentText(), "所有");
        EXPECT_EQ(d->cboSpot->currentText(), "所有");
        // Enter in a date moves on as Tab does.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->dtpFrom->setFocus();
        test::press(d->dtpFrom, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->dtpTo);
        d->cboProject->setCurrentIndex(d->cboProject->findText("综艺"));
        d->cmdOk->click();
    });
    // Only item 2 is 综艺, so its block, subtotal and total are all that show.
    EXPECT_EQ(gridColumn(w, "Project"), (QStringList{"综艺", "小计:", "合计:"}));
    EXPECT_EQ(gridColumn(w, "Ratio"), (QStringList{"100.00%", "100%", "100%"}));
    EXPECT_EQ(w.toolbarState(), "000011000110");
    // Cancel puts the list back to the last OK.
    runFilter(w, [](ReportConditionDialog* d) {
        d->cboProject->setCurrentIndex(0);
        d->cmdCancel->click();
    });
    // The list is put back to 综艺 even though Cancel came after picking index 0.
    EXPECT_EQ(w.conditionDialog()->conditions().project, "综艺");
    EXPECT_EQ(w.frozenChooser()->count(), 2);
    // Amounts and minutes right, the price per minute, share and plan columns left.
    const std::pair<const char*, Qt::Alignment> sides[] = {
        {"Cost", Qt::AlignRight},       {"Length", Qt::AlignRight}, {"Length_Date", Qt::AlignRight},
        {"Cost_Date", Qt::AlignLeft},   {"Ratio", Qt::AlignLeft},   {"Plan_Length", Qt::AlignLeft},
        {"Plan_Ratio", Qt::AlignLeft}};
    for (const auto& [key, side] : sides)
        EXPECT_EQ(w.grid()->column(w.grid()->columnByKey(QLatin1String(key))).alignment & Qt::AlignHorizontal_Mask,
                  side)
            << key;
}

// "包括以后" is no confirmed value in these dialogs: ticked and then
// cancelled, it stays ticked and the next F5 runs with it.
TEST_P(SalesAnalysis, IncludeLaterOutlivesCancelAndF5RunsWithIt)
{
    // Step 3 is later than the step chosen below, so this order shows only once "包括以后" is ticked.
    order({.id = "A1", .status = 3});
    line({.item = 1, .order = "A1"}, {{"20240304", 1}});
    const std::pair<const char*, std::function<std::unique_ptr<ReportWindow>()>> windows[] = {
        {"project", [] { return std::make_unique<ProjectSalesWindow>(); }},
        {"company", [] { return std::make_unique<CompanySalesWindow>(); }},
        {"brand", [] { return std::make_unique<BrandSalesWindow>(); }},
        {"salesperson", [] { return std::make_unique<SalesPerformanceWindow>(); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        // Each window is destroyed at the end of its pass, before the next one is built.
        const auto w = make();
        // The step 1-预订 alone: the order at step 3 is not at it.
        runFilter(*w, [](ReportConditionDialog* d) {
            d->dtpFrom->setDate(QDate(2024, 3, 1));
            d->dtpTo->setDate(QDate(2024, 3, 31));
            // Index 2 is the step 1-预订, with the tick for later steps left clear.
            d->cboStatus->setCurrentIndex(2);
            d->cmdOk->click();
        });
        EXPECT_EQ(w->grid()->rowCount(), 0);
        runFilter(*w, [](ReportConditionDialog* d) {
            d->chkStatus->setChecked(true);
            d->cmdCancel->click();
        });
        EXPECT_TRUE(w->conditionDialog()->chkStatus->isChecked());
        // F5 reloads with the conditions as the dialog holds them, tick included, with no new OK.
        test::press(w.get(), Qt::Key_F5);
        EXPECT_GT(w->grid()->rowCount(), 0);
    }
}

// Blocks of the project analysis from rows as the statement returns them.
TEST(ProjectLines, BlocksIgnoreCaseAndEmptyDivisorsLeaveCellsEmpty)
{
    const auto money = [](int v) { return Money::fromInt(v); };
    // The fourth field is the airtime in seconds: 60 is one minute and 120 is two.
    const std::vector<ProjectSalesRow> rows = {
        {"news", "A公司", money(100), 60}, {"NEWS", "B公司", money(300), 0},  // one block, shown as "news"
        {"pkg", "A公司", money(50), 0},                                      // no airtime: no price per minute
        {"free", "A公司", money(0), 120},                                    // no sales: no shares
    };
    // One day in the period, so the per-day columns divide by 1.
    const auto lines = ProjectLines(rows, 1);
    EXPECT_EQ(cellsOf(lines, "Project"),
              (QStringList{"news", "", "小计:", "pkg", "小计:", "free", "小计:", "合计:"}));
    // "free" sold 0, so its share is left empty rather than divided by zero. Subtotals show "100%"
    // even then.
    EXPECT_EQ(cellsOf(lines, "Ratio"), (QStringList{"25.00%", "75.00%", "100%", "100.00%", "100%", "", "100%", "100%"}));
    // The news subtotal is 400 over 1 minute, "free" is 0 over 2 minutes, and the total is 450
    // over 3 minutes, 150.
    EXPECT_EQ(cellsOf(lines, "Cost_Date"), (QStringList{"100.00", "", "400.00", "", "", "0.00", "0.00", "150.00"}));
}

TEST(BrandLines, ClientsWithoutATypeAreAGroupOfTheirOwn)
{
    // The fields are the type, client id, client name, sales and profit, and the empty type sorts
    // before "A".
    const std::vector<BrandSalesRow> rows = {{"", "1", "甲", Money::fromInt(100), Money::fromInt(10)},
                                             {"A", "2", "乙", Money::fromInt(100), Money::fromInt(-10)}};
    const auto lines = BrandLines(rows);
    EXPECT_EQ(cellsOf(lines, "Client_Type"), (QStringList{"", "小计:", "A", "小计:", "合计:"}));
    EXPECT_EQ(cellsOf(lines, "Ratio"), (QStringList{"50.00%", "50.00%", "50.00%", "50.00%", ""}));
    // The total margin is 10 − 10 = 0 over 200, so 0.00%, while its share stays empty.
    EXPECT_EQ(cellsOf(lines, "Ratio_Profit"), (QStringList{"10.00%", "10.00%", "-10.00%", "-10.00%", "0.00%"}));
}

// The monthly package sales report on both databases: day columns of the
// chosen month under their weekday letters, groups per product or per
// order, the three total rows, the price switches, the order-state rule,
// and its export into the template of the last run's form, read back by
// independent readers.
#include "support/Office.h"
#include "ReadBack.h"
#include "ReportDriver.h"
#include "ReportFixture.h"
#include "platform/grid/Grid.h"
#include "reports/PackageSalesWindow.h"
#include "reports/ReportConditionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace k7;
using namespace k7::reports;
using k7::test::filterWith;
using k7::test::press;

class PackageSales : public test::ReportTest {
protected:
    void SetUp() override
    {
        test::ReportTest::SetUp();
        printToTemp();
    }

    // An order of `product` with a package: its header line (the client
    // price, `headerMedia` the media price) and one item of `length` seconds.
    void packageOrder(const QString& id, int product, int client, int firstItem, double price, double headerMedia,
                      const std::vector<std::pair<const char*, int>>& headerSpots, int length, double itemMedia,
                      const std::vector<std::pair<const char*, int>>& itemSpots, const QString& media = "TV1")
    {
        // Each package order takes two item numbers: firstItem for the length-0 header line and
        // firstItem + 1 for the timed item line. Callers therefore step firstItem by at least two.
        // Both lines share the package PK-<id>.
        order({.id = id, .client = client});
        ASSERT_TRUE(db().exec("UPDATE ad_Order SET Product_ID = ? WHERE Order_ID = ?", {product, id}));
        line({.item = firstItem, .order = id, .media = media, .length = 0, .price = price, .priceMedia = headerMedia,
              .package = "PK-" + id, .packageItem = 0},
             headerSpots);
        line({.item = firstItem + 1, .order = id, .media = media, .length = length, .price = 0,
              .priceMedia = itemMedia, .package = "PK-" + id, .packageItem = 1},
             itemSpots);
    }

    // February 2024: 产品甲 in two orders of A公司, 产品乙 in one of B公司, and
    // lines the report leaves out (no package, another medium, March).
    void february()
    {
        insert("m_Product", {{"Product_ID", 2}, {"Client_ID", 2}, {"Product_Name", "产品乙"}});
        // A1's March spots fall outside the month, item 7 has no package and T2 is on TV2, so none
        // of them reaches the February report.
        packageOrder("A1", 1, 1, 1, 100, 10, {{"20240201", 1}, {"20240215", 1}, {"20240229", 1}}, 30, 20,
                     {{"20240201", 2}, {"20240229", 1}, {"20240301", 5}});
        packageOrder("A2", 1, 1, 3, 50, 0, {{"20240205", 1}}, 15, 10, {{"20240205", 2}});
        packageOrder("B1", 2, 2, 5, 200, 0, {{"20240210", 1}}, 60, 30, {{"20240210", 1}});
        line({.item = 7, .order = "A1"}, {{"20240201", 4}});
        packageOrder("T2", 1, 1, 8, 999, 999, {{"20240201", 1}}, 30, 999, {{"20240201", 1}}, "TV2");
    }

    void run(PackageSalesWindow& w, const QString& month, bool detail, const QString& vendor = QString())
    {
        // The dialog is filled inside a callback. The pick stub answers a vendor lookup with 7 /
        // 供应商甲 and any other lookup with TV1 / 一台. Media is always chosen; vendor is chosen only
        // when `vendor` is non-empty, and its text is used for nothing but that check.
        filterWith(w, [month, detail, vendor](ReportConditionDialog* d) {
            d->mskMonth->setText(month);
            d->chkDetail->setChecked(detail);
            d->pick = [](const LookupField& f) -> std::optional<QStringList> {
                if (f.kind == LookupKind::Vendor)
                    return QStringList{"7", "供应商甲"};
                return QStringList{"TV1", "一台"};
            };
            d->choose(LookupKind::Media);
            if (!vendor.isEmpty())
                d->choose(LookupKind::Vendor);
            d->cmdOk->click();
        });
    }

    QStringList column(const PackageSalesWindow& w, const QString& key)
    {
        QStringList out;
        // Reads one column top to bottom, total rows included.
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, key);
        return out;
    }

};
K7_DB_TEST_SUITE(PackageSales);

TEST_P(PackageSales, FebruaryPerProductAndPerOrder)
{
    february();
    PackageSalesWindow w;
    const grid::Grid* g = w.grid();
    // The first layout is the current month's; the chooser names the columns up to the order number.
    EXPECT_GE(g->columnByKey("31"), 0);
    QStringList chooser;
    for (int i = 0; i < w.frozenChooser()->count(); ++i)
        chooser << w.frozenChooser()->itemText(i);
    EXPECT_EQ(chooser, (QStringList{"无", "公司名称", "客户名称", "产品名称", "客户单号"}));
    run(w, "202402", false);
    // February 2024 has 29 days, so the run rebuilds the layout without a day 30.
    EXPECT_EQ(g->columnByKey("30"), -1);
    const struct {
        const char* day;
        const char* weekday;
    } heads[] = {{"1", "四"}, {"4", "日"}, {"5", "一"}, {"29", "四"}};
    // Header row 0 holds the weekday and row 1 the day number. 1 February 2024 is a Thursday and
    // the 4th a Sunday.
    for (const auto& h : heads) {
        EXPECT_EQ(g->headerText(0, g->columnByKey(h.day)), h.weekday) << h.day;
        EXPECT_EQ(g->headerText(1, g->columnByKey(h.day)), h.day);
    }
    // In the per-product form orders collapse into groups, so the order column is hidden.
    EXPECT_TRUE(g->isColumnHidden(g->columnByKey("Order_ID")));
    EXPECT_EQ(column(w, "Product_Name"), (QStringList{"产品甲", "产品乙", "秒数合计:", "应收合计:", "应付合计:"}));
    EXPECT_EQ(column(w, "Company_Name"), (QStringList{"A公司", "B公司", "", "", ""}));
    // A day with only the header line: 0 seconds in the group, nothing in the total.
    const struct {
        const char* key;
        QStringList cells;
    } cols[] = {
        {"1", {"60", "", "60", "100.00", "50.00"}},
        {"5", {"30", "", "30", "50.00", "20.00"}},
        {"10", {"", "60", "60", "200.00", "30.00"}},
        {"15", {"0", "", "", "100.00", "10.00"}},
        {"29", {"30", "", "30", "100.00", "30.00"}},
        {"2", {"", "", "", "", ""}},
        {"Total_Length", {"120", "60", "180", "", ""}},
        {"Total_Cost", {"350.00", "200.00", "", "550.00", ""}},
        {"Total_Cost_Media", {"110.00", "30.00", "", "", "140.00"}},
    };
    // Day 1: A1's item gives 30 s × 2 = 60, receivable is the header price 100 × 1, and payable is
    // header media 10 plus item media 20 × 2 = 50. 产品甲's totals: 120 s, 100 × 3 + 50 = 350
    // receivable, and 10 × 3 + 20 × 3 + 10 × 2 = 110 payable.
    for (const auto& c : cols)
        EXPECT_EQ(column(w, c.key), c.cells) << c.key;
    // Rows 2 to 4 must be marked as totals, not as product groups.
    for (int r = 2; r < 5; ++r)
        EXPECT_EQ(g->rowKind(r), grid::RowKind::Total);
    EXPECT_EQ(w.toolbarState(), "000011000110");

    run(w, "202402", true);
    // The detail form has one row per order. A1's 90 is 60 on day 1 plus 30 on day 29.
    EXPECT_FALSE(g->isColumnHidden(g->columnByKey("Order_ID")));
    EXPECT_EQ(column(w, "Order_ID"), (QStringList{"A1", "A2", "B1", "秒数合计:", "应收合计:", "应付合计:"}));
    EXPECT_EQ(column(w, "Product_Name"), (QStringList{"产品甲", "产品甲", "产品乙", "", "", ""}));
    EXPECT_EQ(column(w, "Total_Length"), (QStringList{"90", "30", "60", "180", "", ""}));
    // Each run writes one browse log row.
    EXPECT_EQ(logRows("SalesPackageMonth", "浏览"), 2);

    // A month without package lines: headers only, Find and Print off.
    run(w, "202401", true);
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(w.toolbarState(), "000010000100");
}

TEST_P(PackageSales, ClientAmountsOffLeaveTheReceivableEmpty)
{
    february();
    session().blnCostShowClient = false;
    PackageSalesWindow w;
    run(w, "202402", false);
    // With client amounts hidden, receivable cells go blank in groups and day totals, while the
    // receivable total row still shows 0.00. Payable figures are unchanged.
    EXPECT_EQ(column(w, "Total_Cost"), (QStringList{"", "", "", "0.00", ""}));
    EXPECT_EQ(column(w, "1"), (QStringList{"60", "", "60", "", "50.00"}));
    EXPECT_EQ(column(w, "Total_Cost_Media"), (QStringList{"110.00", "30.00", "", "", "140.00"}));
}

TEST_P(PackageSales, OrderStateRule)
{
    // Step × 包括以后 over orders at steps 1 to 3, and at step 2 an inactive
    // version and a cancelled order, which no choice shows.
    const struct {
        const char* id;
        int status, active, cancelled;
    } orders[] = {{"S1", 1, 1, 0}, {"S2", 2, 1, 0}, {"S3", 3, 1, 0}, {"S2i", 2, 0, 0}, {"S2c", 2, 1, 1}};
    int item = 1;
    for (const auto& o : orders) {
        // item++ gives each order its own item number; its one package item line sits on 5 March.
        order({.id = o.id, .status = o.status, .active = o.active, .cancelled = o.cancelled});
        line({.item = item++, .order = o.id, .package = "PK", .packageItem = 1}, {{"20240305", 1}});
    }
    const struct {
        std::optional<int> step;
        bool later;
        QStringList shown;
    } cases[] = {
        {std::nullopt, false, {"S1", "S2", "S3"}}, {1, false, {"S1"}},       {1, true, {"S1", "S2", "S3"}},
        {2, false, {"S2"}},                        {2, true, {"S2", "S3"}}, {3, false, {"S3"}},
        {3, true, {"S3"}},
    };
    const PackageSalesStore store(db(), UserContext::fromSession(session()));
    // The store is queried directly, without the window. No step keeps all three live orders, step
    // n alone keeps only n, and step n with later keeps n and every higher step. S2i and S2c never
    // appear.
    for (const auto& c : cases) {
        ReportConditions rc;
        rc.month = "202403";
        rc.key(LookupKind::Media) = "TV1";
        rc.detail = true;
        rc.state = {c.step, c.later};
        const auto recs = store.records(rc);
        ASSERT_TRUE(recs.ok());
        QStringList shown;
        for (const PackageSalesRecord& r : *recs)
            shown << r.orderId;
        EXPECT_EQ(shown, c.shown) << c.step.value_or(0) << c.later;
    }
}

TEST_P(PackageSales, ExportFillsTheTemplateOfTheLastRunsForm)
{
    // 22 products: the 22nd group row is inserted and the totals move down one row.
    for (int i = 1; i <= 22; ++i) {
        if (i > 1)
            insert("m_Product", {{"Product_ID", i}, {"Client_ID", 1}, {"Product_Name", QStringLiteral("产品%1").arg(i)}});
        const QString id = QStringLiteral("X%1").arg(i, 2, 10, QLatin1Char('0'));
        std::vector<std::pair<const char*, int>> spots = {{"20240301", 1}, {"20240320", 1}};
        if (i == 1)
            spots.push_back({"20240321", 1});
        packageOrder(id, i, 1, 10 * i, 10, 0, {{"20240301", 1}}, 30, 5, spots);
    }
    PackageSalesWindow w;
    const QString sheet = QStringLiteral("套播月报");
    const struct {
        bool detail;
        std::vector<std::pair<const char*, QVariant>> cells;
    } forms[] = {
        {false,
         {{"D5", "供应商甲"}, {"X5", "一台"}, {"AQ5", "2024-03"},
          {"BB5", QDate::currentDate().toString("yyyy-MM-dd")},
          {"A9", "A公司"}, {"F9", "客户甲"}, {"M9", "产品甲"}, {"S9", 30.0}, {"AL9", 30.0}, {"AM9", 30.0},
          {"AZ9", 10.0}, {"BC9", 15.0}, {"M30", "产品22"}, {"S30", 30.0}, {"T30", QVariant()},
          // Day 1 and 20 open the two bands; row 31 on moved down one.
          {"A41", 220.0}, {"A47", 110.0}, {"A43", QVariant()}, {"A49", 110.0}, {"D49", 5.0}, {"A51", "制表人:"}}},
        {true,
         {{"AA5", "一台"}, {"AT5", "2024-03"}, {"T9", "X01"}, {"V9", 30.0}, {"BC9", 10.0}, {"BF9", 15.0},
          {"T30", "X22"}, {"A41", 220.0}, {"A47", 110.0}, {"BF47", 110.0}, {"A49", 5.0}}},
    };
    int opened = 0;
    for (const auto& f : forms) {
        SCOPED_TRACE(f.detail);
        // The vendor argument only makes run choose a vendor, and the pick is always 7 / 供应商甲, so
        // the summary header can show that name.
        run(w, "202403", f.detail, "7");
        ASSERT_EQ(w.lastReport().lines.size(), 22u);
        // Ctrl+P exports. Each export opens one more file, counted in opened, and the last opened
        // path is the one read back.
        press(&w, Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(seams.desktop.opened.size(), size_t(++opened));
        const QString path = seams.desktop.opened.last();
        // The detail form writes pk_summary1_<month> and the summary form pk_summary_<month>.
        EXPECT_TRUE(path.contains(f.detail ? "pk_summary1_202403" : "pk_summary_202403")) << path.toStdString();
        const QJsonObject book = test::readBack(path);
        // The expected numbers trace to the data. On day 1, 22 orders × 10 receivable give 220 and
        // × 5 payable give 110; the 20th gives 110 again and the 21st only X01's 5. X01's row
        // holds 30 s, receivable 10 and payable 5 × 3 = 15.
        for (const auto& [cell, want] : f.cells)
            EXPECT_EQ(test::cellOf(book, sheet, QLatin1String(cell)).value("v").toVariant().toString(), want.toString())
                << cell;
    }
    // Two exports write two print log rows.
    EXPECT_EQ(logRows("SalesPackageMonth", "打印"), 2);
    // A separate reader opens the first exported file and must find the title and the 22nd
    // product.
    EXPECT_TRUE(test::calcShows(seams.desktop.opened.first(), {"电视套播销售月报表", "产品22"}));
}

TEST_P(PackageSales, NothingToPrintBeforeRows)
{
    PackageSalesWindow w;
    run(w, "202403", false);
    // March has no package lines here, so printing stops at a message, with no file opened and no
    // print log row.
    w.printReport();
    EXPECT_EQ(seams.messages.texts(), QStringList{"没有资料可以打印!"});
    EXPECT_TRUE(seams.desktop.opened.empty());
    EXPECT_EQ(logRows("SalesPackageMonth", "打印"), 0);
}

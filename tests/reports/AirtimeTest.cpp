// The package airtime report on both databases: rows formed per slot
// (spots per day per product, seconds per day in the totals), the scopes
// the window with its condition dialog and its prices shown whatever the price
// switches, and the export into its template read back by independent readers.
#include "ReadBack.h"
#include "ReportDriver.h"
#include "ReportFixture.h"
#include "platform/grid/Grid.h"
#include "reports/AirtimeWindow.h"
#include "reports/ReportConditionDialog.h"
#include "platform/workbook/Output.h"
#include "reports/data/AirtimeExport.h"
#include "reports/data/PackageAirtime.h"
#include "support/Office.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace k7;
using namespace k7::reports;

namespace {

struct SlotDef {
    int item;
    QString order = QStringLiteral("A1");
    QString program = QStringLiteral("新闻");
    QString start = QStringLiteral("0830");
    int length = 30;
    double grps = 1.5, price = 200, discount = 0.5, priceNet = 100;
    QString media = QStringLiteral("TV1");
    int packageItem = 1;
    QString package = QStringLiteral("PK1");
};

// The cells of a row by key, as the grid and the export take them.
QString cellOf(const AirtimeRow& row, const QString& key)
{
    return AirtimeTexts(row).value(AirtimeKeys().indexOf(key));
}

} // namespace

class Airtime : public test::ReportTest {
protected:
    void SetUp() override
    {
        test::ReportTest::SetUp();
        order({"A1"});
    }

    void slot(const SlotDef& s, const std::vector<std::pair<const char*, int>>& spots)
    {
        insert("ad_Order_Detail",
               {{"Item", s.item}, {"Order_ID", s.order}, {"Media_ID", s.media}, {"Program_Name", s.program},
                {"Start_Time", s.start}, {"Length", s.length}, {"GRPs", s.grps}, {"Price_Media", s.price},
                {"Discount_Media", s.discount}, {"Price_Net_Media", s.priceNet}, {"Package_ID", s.package},
                {"Package_Item", s.packageItem}});
        int id = 1;
        for (const auto& [date, n] : spots)
            insert("ad_Order_Spot", {{"Item", s.item}, {"Show_Date", date}, {"ID", id++}, {"Spot", n}});
    }

    std::vector<AirtimeRow> rows(const QString& media = QStringLiteral("TV1"))
    {
        ReportConditions c;
        c.month = QStringLiteral("202403");
        c.key(LookupKind::Media) = media;
        const auto r = PackageAirtimeStore(db(), UserContext::fromSession(session())).rows(c);
        EXPECT_TRUE(bool(r));
        return r ? *r : std::vector<AirtimeRow>();
    }

    static QStringList names(const std::vector<AirtimeRow>& rows)
    {
        QStringList out;
        for (const AirtimeRow& r : rows)
            out << r.mediaName;
        return out;
    }
};
K7_DB_TEST_SUITE(Airtime);

TEST_P(Airtime, SpotsPerDayPerProductSecondsPerDayInTheTotals)
{
    slot({.item = 1}, {{"20240305", 2}, {"20240306", 1}});
    // The package's own line and a line outside any package are no airtime.
    slot({.item = 2, .packageItem = 0}, {{"20240305", 9}});
    slot({.item = 3, .package = ""}, {{"20240305", 9}});
    // Outside the month.
    slot({.item = 4}, {{"20240401", 9}});
    const auto r = rows();
    ASSERT_EQ(names(r), (QStringList{"产品甲", "一台", "合计", "一台"}));
    EXPECT_EQ(r[0].kind, AirtimeKind::Product);
    EXPECT_EQ(r[2].kind, AirtimeKind::Totals);
    const struct {
        int row;
        const char* key;
        const char* text;
    } cases[] = {
        {1, "5", "2"},       {1, "6", "1"},          {1, "7", ""},             {1, "Spots", "3"},
        {1, "Start_Time", "08:30"}, {1, "Total_GRPs", "4.5"}, {1, "Total_Price", "300"}, {1, "Discount", "0.5"},
        {3, "5", "60"},      {3, "6", "30"},         {3, "Spots", "3"},        {3, "Total_Price", "300"},
        {0, "Spots", ""},    {2, "Program_Name", ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(cellOf(r[size_t(k.row)], QLatin1String(k.key)), QLatin1String(k.text)) << k.row << " " << k.key;
}

TEST_P(Airtime, ASlotIsOneRowWhateverTheOrderOfItsDays)
{
    // Two programmes at one start time and length whose days interleave: a
    // read by start time and length alone would split them into three rows.
    slot({.item = 1, .program = "甲"}, {{"20240305", 1}, {"20240307", 1}});
    slot({.item = 2, .program = "乙"}, {{"20240306", 2}});
    // A second order's line of the same slot at another discount adds to the same day.
    order({"A2"});
    slot({.item = 3, .order = "A2", .program = "甲", .discount = 0.4}, {{"20240305", 3}});
    const auto r = rows();
    ASSERT_EQ(names(r), (QStringList{"产品甲", "一台", "一台", "合计", "一台", "一台"}));
    const std::map<QString, std::vector<QString>> days = {
        {"甲", {"4", "", "1", "5"}}, {"乙", {"", "2", "", "2"}}};
    for (const size_t i : {size_t(1), size_t(2)}) {
        const auto& want = days.at(r[i].program);
        EXPECT_EQ(cellOf(r[i], "5"), want[0]);
        EXPECT_EQ(cellOf(r[i], "6"), want[1]);
        EXPECT_EQ(cellOf(r[i], "7"), want[2]);
        EXPECT_EQ(cellOf(r[i], "Spots"), want[3]);
    }
    EXPECT_NE(r[1].program, r[2].program);
    // Seconds in the totals: 甲 4 spots on the 5th.
    const AirtimeRow& jia = r[4].program == "甲" ? r[4] : r[5];
    EXPECT_EQ(cellOf(jia, "5"), "120");
}

TEST_P(Airtime, TheMediaScopeTestsTheLinesMedium)
{
    slot({.item = 1}, {{"20240305", 2}});
    slot({.item = 2, .media = "TV2"}, {{"20240305", 2}});
    insert("Security_Media", {{"User_ID", "ann"}, {"Media_ID", "TV1"}});
    session().blnAllMedia = false;
    // The scope tests the line's medium.
    EXPECT_EQ(rows("TV2").size(), 0u);
    EXPECT_EQ(rows("TV1").size(), 4u);
}

TEST_P(Airtime, AProductMissingFromItsTableCountsOnlyInTheTotals)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM m_Product")));
    slot({.item = 1}, {{"20240305", 2}});
    EXPECT_EQ(names(rows()), (QStringList{"合计", "一台"}));
}

// ---- the window and its export

class AirtimeWindowTest : public Airtime {
protected:
    void SetUp() override
    {
        Airtime::SetUp();
        printToTemp();
    }
    // Ctrl+D with `act` inside the dialog; the pick list answers `media`
    // for the medium and the first client.
    void filter(AirtimeWindow& w, const QString& media, const std::function<void(ReportConditionDialog*)>& act)
    {
        QTimer::singleShot(0, &w, [&w, media, act] {
            ReportConditionDialog* d = w.conditionDialog();
            d->pick = [media](const LookupField& f) -> std::optional<QStringList> {
                if (f.kind == LookupKind::Media)
                    return QStringList{media, QStringLiteral("一台")};
                return QStringList{QStringLiteral("1"), QStringLiteral("A公司"), QStringLiteral("客户甲")};
            };
            act(d);
        });
        test::press(&w, Qt::Key_D, Qt::ControlModifier);
    }
    void run(AirtimeWindow& w, bool client = false)
    {
        filter(w, QStringLiteral("TV1"), [client](ReportConditionDialog* d) {
            d->mskMonth->setText(QStringLiteral("202403"));
            d->choose(LookupKind::Media);
            if (client)
                d->choose(LookupKind::Client);
            d->cmdOk->click();
        });
    }
    QJsonObject printed(AirtimeWindow& w)
    {
        const int before = int(seams.desktop.opened.size());
        test::press(&w, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(int(seams.desktop.opened.size()), before + 1);
        return seams.desktop.opened.isEmpty() ? QJsonObject() : test::readBack(seams.desktop.opened.last());
    }
};
K7_DB_TEST_SUITE(AirtimeWindowTest);

TEST_P(AirtimeWindowTest, OpensWithFilterOnlyAndRequiresTheMedium)
{
    slot({.item = 1}, {{"20240305", 2}});
    AirtimeWindow w;
    EXPECT_EQ(w.toolbarState(), "000010000000");
    EXPECT_EQ(w.grid()->columnCount(), 45);
    QStringList frozen;
    for (int i = 0; i < w.frozenChooser()->count(); ++i)
        frozen << w.frozenChooser()->itemText(i);
    EXPECT_EQ(frozen, (QStringList{"无", "电视台/频道", "节目名称", "时段", "秒数", "收视率", "刊例价", "折扣", "净价"}));
    bool stayed = false;
    filter(w, QStringLiteral("TV1"), [&](ReportConditionDialog* d) {
        d->mskMonth->setText(QStringLiteral("202403"));
        d->cmdOk->click();
        stayed = d->isVisible();
        d->choose(LookupKind::Media);
        d->cmdOk->click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(seams.messages.texts(), QStringList{"媒体名称不能为空!"});
    ASSERT_EQ(w.grid()->rowCount(), 4);
    EXPECT_EQ(w.grid()->text(2, "Media_Name"), "合计");
    EXPECT_EQ(w.grid()->text(2, "Flag"), "2");
    EXPECT_EQ(w.grid()->text(3, "5"), "60");
    EXPECT_EQ(w.grid()->text(1, "5"), "2");
    EXPECT_EQ(w.grid()->text(1, "Start_Time"), "08:30");
    EXPECT_EQ(w.toolbarState(), "000011000110");
    EXPECT_EQ(logRows("SalesPakcageTime", "浏览"), 1);
}

TEST_P(AirtimeWindowTest, ExportWritesTheHeadAndMergesProductRows)
{
    slot({.item = 1}, {{"20240305", 2}});
    AirtimeWindow w;
    run(w, true);
    const QJsonObject book = printed(w);
    const QString sheet = QStringLiteral("套播时间");
    const auto v = [&](const char* cell) {
        return test::cellOf(book, sheet, QLatin1String(cell)).value(QLatin1String("v")).toVariant();
    };
    EXPECT_EQ(v("A3").toString(), "电视套播时间统计月报表");
    EXPECT_EQ(v("A5").toString(), "统计月份:2024-03");
    EXPECT_EQ(v("D5").toString(), "客户名称:客户甲");
    EXPECT_EQ(v("A8").toString(), "产品甲");
    EXPECT_EQ(test::cellOf(book, sheet, "A8").value("h").toString(), "left");
    EXPECT_EQ(v("A9").toString(), "一台");
    EXPECT_EQ(v("D9").toString(), "08:30");
    EXPECT_EQ(v("O9").toDouble(), 2.0);  // day 5
    // The "合计" row is not written: the totals block starts at 26 with the slot.
    EXPECT_EQ(v("A26").toString(), "一台");
    EXPECT_EQ(v("O26").toDouble(), 60.0);
    EXPECT_EQ(v("AR26").toDouble(), 200.0);
    const QJsonArray merges = book.value("data").toObject().value(sheet).toObject().value("merges").toArray();
    EXPECT_TRUE(merges.contains(QJsonValue("A8:AR8")));
    EXPECT_FALSE(merges.contains(QJsonValue("A9:AR9")));
    EXPECT_EQ(logRows("SalesPakcageTime", "打印"), 1);
}

// Prices, discounts and amounts show to whoever may open the report, on the
// screen and in the sheet, whatever the user's price switches.
TEST_P(AirtimeWindowTest, PricesShowWhateverThePriceSwitches)
{
    slot({.item = 1}, {{"20240305", 2}});
    const struct {
        bool client, media;
    } users[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& u : users) {
        session().blnCostShowClient = u.client;
        session().blnCostShowVendor = u.media;
        AirtimeWindow w;
        run(w);
        ASSERT_EQ(w.grid()->rowCount(), 4);
        const struct {
            const char* key;
            const char* text;
        } cells[] = {{"Price", "200.00"}, {"Discount", "50.0%"}, {"Price_Net", "100.00"}, {"Total_Price", "200"}};
        for (const auto& c : cells)
            for (int row : {1, 3})
                EXPECT_EQ(w.grid()->text(row, QLatin1String(c.key)), QLatin1String(c.text))
                    << c.key << " row " << row << " client " << u.client << " media " << u.media;
        const QJsonObject book = printed(w);
        // The product row 9 and the totals row 26: price, discount, net price, amount.
        const std::pair<const char*, double> sheetCells[] = {
            {"H9", 200}, {"I9", 0.5}, {"J9", 100}, {"AR9", 200}, {"H26", 200}, {"I26", 0.5}, {"J26", 100}, {"AR26", 200}};
        for (const auto& [cell, want] : sheetCells)
            EXPECT_EQ(test::cellOf(book, QStringLiteral("套播时间"), QLatin1String(cell)).value("v").toDouble(), want)
                << cell << " client " << u.client << " media " << u.media;
    }
}

TEST_P(AirtimeWindowTest, ExportGrowsBothBlocksFromTheirModelRows)
{
    // 19 slots: 20 product-section rows (5 copies of row 9) and 19 totals
    // rows (16 copies of row 27).
    for (int i = 0; i < 19; ++i)
        slot({.item = 10 + i, .start = QStringLiteral("%1").arg(600 + i, 4, 10, QLatin1Char('0'))}, {{"20240305", 1}});
    AirtimeWindow w;
    run(w);
    ASSERT_EQ(w.grid()->rowCount(), 40);
    const QJsonObject book = printed(w);
    const QString sheet = QStringLiteral("套播时间");
    const auto v = [&](const QString& cell) {
        return test::cellOf(book, sheet, cell).value(QLatin1String("v")).toVariant();
    };
    EXPECT_EQ(v("D27").toString(), "06:18");  // the last product-section row
    EXPECT_EQ(v("A29").toString(), "合计(秒数)");  // the totals head moved down by 5
    EXPECT_EQ(v("D31").toString(), "06:00");
    EXPECT_EQ(v("D49").toString(), "06:18");
    EXPECT_EQ(v("O49").toDouble(), 30.0);
    // The footer under the totals block moved by both growths.
    EXPECT_EQ(v("A51").toString(), "制表人:");
    // The copies keep the model rows' borders.
    EXPECT_EQ(test::cellOf(book, sheet, "C45").value("border").toArray().at(0).toString(), "thin");
    QString error;
    const QStringList csv = test::Office::firstSheetAsCsv(seams.desktop.opened.last(), &error).split('\n');
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_GT(csv.size(), 30);
    EXPECT_TRUE(csv[30].startsWith("一台,,新闻,06:00")) << csv[30].toStdString();
}

TEST_P(AirtimeWindowTest, EmptyReportPrintsNothing)
{
    AirtimeWindow w;
    run(w);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(w.toolbarState(), "000010000100");
    // Print stays off; the command itself refuses an empty report.
    w.printReport();
    EXPECT_EQ(seams.messages.texts(), QStringList{"没有资料可以打印!"});
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
}

namespace {

// Stops once the progress reaches `stopAt` percent.
class StoppingProgress : public output::RunProgress {
public:
    explicit StoppingProgress(int at) : m_at(at) {}
    void show(const QString&, int, const QString&) override {}
    void setTitle(const QString&) override {}
    void setValue(int v) override { m_stop = m_stop || v >= m_at; }
    bool cancelled() const override { return m_stop; }

private:
    int m_at;
    bool m_stop = false;
};

} // namespace

TEST_P(AirtimeWindowTest, AStopEndsTheExportBeforeTheNextRow)
{
    const auto line = [](const char* program) {
        AirtimeRow r;
        r.mediaName = QStringLiteral("一台");
        r.program = QString::fromUtf8(program);
        r.length = 30;
        r.days[4] = 2;
        r.spots = 2;
        return r;
    };
    AirtimeRow product, totals;
    product.kind = AirtimeKind::Product;
    product.mediaName = QStringLiteral("产品甲");
    totals.kind = AirtimeKind::Totals;
    totals.mediaName = QStringLiteral("合计");
    // The totals block is written first; the stop comes with the product header row.
    AirtimeExportWriter writer(QStringLiteral("202403"), QString(),
                               {product, line("甲"), line("乙"), totals, line("甲"), line("乙")});
    auto wb = xl::Workbook::open(xl::templatePath(writer.templateName()));
    ASSERT_TRUE(wb);
    StoppingProgress stop(50);
    output::RunContext ctx{db(), {}, &stop};
    EXPECT_TRUE(writer.writeKey(*wb, QString(), 0, ctx));
    EXPECT_EQ(writer.written(), 3);
    const xl::Worksheet s = wb->sheet(0);
    EXPECT_EQ(s.text(26, 3), "甲");
    EXPECT_EQ(s.text(27, 3), "乙");
    EXPECT_EQ(s.text(8, 1), "产品甲");
    EXPECT_TRUE(s.text(9, 3).isEmpty());
    EXPECT_TRUE(s.text(5, 4).isEmpty());  // no client chosen: D5 as the template has it
}

// The salesperson performance report on both databases: the income with and
// without commission and tax, production per spot row, monthly subtotals and
// the total, red negative profits, shown whatever the price switches, the dialog's
// salesperson and "计算佣金及税" (kept by Cancel), and the print into its
// template read back by independent readers.
#include "ReportFixture.h"
#include "ReadBack.h"
#include "platform/grid/Grid.h"
#include "platform/workbook/Output.h"
#include "platform/widgets/DateEdit.h"
#include "reports/ReportConditionDialog.h"
#include "reports/SalesPerformanceWindow.h"
#include "support/Office.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace k7;
using namespace k7::reports;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable file yields an empty array, which the template check in the print test treats
    // as a failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // sendEvent delivers the key press synchronously, so its handler has finished when `key`
    // returns; no key release is sent.
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w, &e);
}

class SalesPerformance : public test::ReportTest {
protected:
    void SetUp() override
    {
        test::ReportTest::SetUp();
        printToTemp();
        // The orders refer to ann and bob; an order whose AE matches neither shows no name.
        insert("sys_User", {{"User_ID", "ann"}, {"User_Name", "Ann"}});
        insert("sys_User", {{"User_ID", "bob"}, {"User_Name", "Bob"}});
    }

    // The defaults are: salesperson ann, no commission or tax, and an order running through March
    // 2024. The tax flags are 0 or 1.
    struct Terms {
        QString ae = QStringLiteral("ann");
        double adComm = 0, agencyComm = 0, tax = 0;
        int taxAd = 0, taxAgency = 0;
        QString start = QStringLiteral("20240301"), end = QStringLiteral("20240331");
    };
    void sold(const QString& id, const Terms& t)
    {
        // The remark is "备" followed by the order ID, which the print test finds in column J.
        insert("ad_Order", {{"Order_ID", id}, {"Client_ID", 1}, {"Product_ID", 1}, {"Order_Status", 1},
                            {"Is_Active", 1}, {"Cancel_Status", 0}, {"Market_ID", "SH"}, {"Media_Type", "TV"},
                            {"Start_Date", t.start}, {"End_Date", t.end}, {"AE", t.ae}, {"Ad_Comm", t.adComm},
                            {"Agency_Comm", t.agencyComm}, {"Tax", t.tax}, {"Tax_Ad", t.taxAd},
                            {"Tax_Agency", t.taxAgency}, {"Remark", "备" + id}});
    }

    UserContext user() { return UserContext::fromSession(session()); }

    void clearOrders()
    {
        // Spot and detail rows are deleted before orders, so each case starts with no orders in
        // any of the three tables.
        for (const char* t : {"ad_Order_Spot", "ad_Order_Detail", "ad_Order"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
    }

    // Ctrl+D with `act` inside the dialog, the period March 2024 unless `act` sets another.
    void filterWith(SalesPerformanceWindow& w, const std::function<void(ReportConditionDialog*)>& act)
    {
        // A zero timer queues the action, so it runs from the event loop after Ctrl+D has opened
        // the dialog. OK is clicked only if the action left the dialog open; an action may press
        // OK or Cancel itself.
        QTimer::singleShot(0, &w, [&w, act] {
            ReportConditionDialog* d = w.conditionDialog();
            act(d);
            if (d->isVisible())
                d->cmdOk->click();
        });
        key(&w, Qt::Key_D, Qt::ControlModifier);
    }
    void run(SalesPerformanceWindow& w, bool tax = false)
    {
        // Only the tax box is set; the dates stay at the dialog's defaults or at the last
        // confirmed conditions.
        filterWith(w, [tax](ReportConditionDialog* d) { d->chkTax->setChecked(tax); });
    }
    QStringList column(const SalesPerformanceWindow& w, const char* k)
    {
        // Collects every row, subtotal and total rows included.
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, QLatin1String(k));
        return out;
    }
    QColor back(const SalesPerformanceWindow& w, int row, const char* k)
    {
        const QAbstractItemModel* m = w.grid()->model();
        // Returns the cell's background colour; a cell with no colour gives an invalid QColor,
        // which differs from red.
        return m->data(m->index(row, w.grid()->columnByKey(QLatin1String(k))), Qt::BackgroundRole).value<QColor>();
    }
};
K7_DB_TEST_SUITE(SalesPerformance);

TEST_P(SalesPerformance, CommissionAndTaxScaleTheIncomeOnly)
{
    const struct {
        const char* name;
        Terms terms;
        QString withTax;
    } cases[] = {
        {"tax on the ad commission", {.adComm = 0.1, .agencyComm = 0.05, .tax = 0.06, .taxAd = 1}, "115.60"},
        {"tax on both", {.adComm = 0.1, .agencyComm = 0.05, .tax = 0.06, .taxAd = 1, .taxAgency = 1}, "115.90"},
        {"no commission, tax flags set", {.tax = 0.06, .taxAd = 1, .taxAgency = 1}, "100.00"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        clearOrders();
        sold(QStringLiteral("T1"), k.terms);
        line({.item = 1, .order = "T1", .price = 100, .priceMedia = 60}, {{"20240304", 1}});
        SalesPerformanceWindow w;
        run(w, false);
        // Without the tax box the income is price × spots, 100 × 1, whatever the commission terms.
        EXPECT_EQ(column(w, "Budget").value(0), "100.00");
        run(w, true);
        EXPECT_EQ(column(w, "Budget").value(0), k.withTax);
        // The media cost is never scaled.
        EXPECT_EQ(column(w, "Cost_Media").value(0), "60.00");
    }
}

TEST_P(SalesPerformance, MonthsGetSubtotalsAndNegativeProfitsTurnRed)
{
    sold(QStringLiteral("A1"), {.start = "20240301", .end = "20240430"});
    // Production counts once per spot row: three dates in March, one in April.
    line({.item = 1, .order = "A1", .price = 100, .production = 10, .priceMedia = 60, .productionMedia = 5},
         {{"20240304", 1}, {"20240305", 2}, {"20240306", 1}, {"20240402", 1}});
    sold(QStringLiteral("B1"), {.ae = "bob"});
    line({.item = 2, .order = "B1", .media = "TV2", .price = 10, .priceMedia = 50}, {{"20240310", 1}});
    // A salesperson who is no user still counts, without a name.
    sold(QStringLiteral("C1"), {.ae = "gone"});
    line({.item = 3, .order = "C1", .price = 1, .priceMedia = 0}, {{"20240311", 1}});
    SalesPerformanceWindow w;
    // Moving the end date to 30 April takes in A1's April spot and adds a second month.
    filterWith(w, [](ReportConditionDialog* d) { d->dtpTo->setDate(QDate(2024, 4, 30)); });
    EXPECT_EQ(column(w, "Month"), (QStringList{"202403", "202403", "202403", "小计:", "202404", "小计:", "合计:"}));
    EXPECT_EQ(column(w, "User_Name"), (QStringList{"", "Ann", "Bob", "", "Ann", "", ""}));
    // Ann's March income is 100 × 4 spots + 10 production × 3 spot rows = 430, and April's is 100
    // + 10 = 110. The March subtotal is 1 + 430 + 10 = 441, and the total is 441 + 110 = 551.
    EXPECT_EQ(column(w, "Budget"),
              (QStringList{"1.00", "430.00", "10.00", "441.00", "110.00", "110.00", "551.00"}));
    // Ann's March cost is 60 × 4 + 5 × 3 = 255, so profit is 430 − 255 = 175; in April 110 − 65 =
    // 45. Bob's is 10 − 50 = −40.
    EXPECT_EQ(column(w, "Cost"), (QStringList{"1.00", "175.00", "-40.00", "136.00", "45.00", "45.00", "181.00"}));
    EXPECT_EQ(column(w, "Period"),
              (QStringList{"03.01-03.31", "03.01-04.30", "03.01-03.31", "", "03.01-04.30", "", ""}));
    // Only the negative profit cell turns red, not its row's income or another row's profit.
    EXPECT_EQ(back(w, 2, "Cost"), QColor(255, 0, 0));
    EXPECT_NE(back(w, 2, "Budget"), QColor(255, 0, 0));
    EXPECT_NE(back(w, 1, "Cost"), QColor(255, 0, 0));
    // The subtotal row has a light yellow background.
    EXPECT_EQ(back(w, 3, "Budget"), QColor(255, 255, 192));
    EXPECT_EQ(w.grid()->rowKind(6), grid::RowKind::Total);
    // This state differs from the empty report's in the two places that the weekly test ties to
    // Find and Print.
    EXPECT_EQ(w.toolbarState(), "000011000110");
    EXPECT_EQ(logRows("SalesPerformanceAnylysis", "浏览"), 1);
}

// Rows are per order and medium name: two media of one name in one order
// make one row; a company narrows to its clients' orders.
TEST_P(SalesPerformance, MediaOfOneNameMakeOneRowAndCompanyNarrows)
{
    // TV3 has the same name as TV1, so A1's TV1 and TV3 lines merge: income 100 + 20 × 2 = 140 and
    // media cost 60 + 5 × 2 = 70.
    insert("m_Media", {{"Media_ID", "TV3"}, {"Media_Name", "一台"}, {"Media_Type", "TV"}});
    sold(QStringLiteral("A1"), {});
    line({.item = 1, .order = "A1", .media = "TV1", .price = 100, .priceMedia = 60}, {{"20240304", 1}});
    line({.item = 2, .order = "A1", .media = "TV3", .price = 20, .priceMedia = 5}, {{"20240305", 2}});
    line({.item = 3, .order = "A1", .media = "TV2", .price = 7, .priceMedia = 1}, {{"20240306", 1}});
    // Another company's client.
    insert("ad_Order", {{"Order_ID", "B1"}, {"Client_ID", 2}, {"Product_ID", 1}, {"Order_Status", 1},
                        {"Is_Active", 1}, {"Cancel_Status", 0}, {"Market_ID", "SH"}, {"Media_Type", "TV"},
                        {"Start_Date", "20240301"}, {"End_Date", "20240331"}, {"AE", "bob"}});
    line({.item = 4, .order = "B1", .media = "TV1", .price = 3, .priceMedia = 2}, {{"20240307", 1}});
    const struct {
        const char* company;
        QStringList expected;
    } cases[] = {
        {"", {"A1:一台:140.000/70", "A1:二台:7.000/1", "B1:一台:3.000/2"}},
        {"C1", {"A1:一台:140.000/70", "A1:二台:7.000/1"}},
        {"C2", {"B1:一台:3.000/2"}},
    };
    for (const auto& k : cases) {
        ReportConditions c;
        c.from = QDate(2024, 3, 1);
        c.to = QDate(2024, 3, 31);
        c.key(LookupKind::Company) = QString::fromUtf8(k.company);
        // The store is queried directly, without the window, and its rows carry no subtotal or
        // total.
        const auto rs = SalesPerformanceStore(db(), user()).rows(c);
        ASSERT_TRUE(rs.ok()) << rs.error().text.toStdString();
        QStringList seen;
        for (const PerformanceRow& r : *rs)
            seen << r.orderId + QLatin1Char(':') + r.mediaName + QLatin1Char(':') + r.budget.toPlain(3) +
                        QLatin1Char('/') + r.costMedia.toPlain(0);
        EXPECT_EQ(seen, k.expected) << k.company;
    }
}

// Income, expenditure and profit show to whoever may open the report,
// whatever the user's price switches; a loss is red for him too.
TEST_P(SalesPerformance, EveryAmountShowsWhateverThePriceSwitches)
{
    sold(QStringLiteral("A1"), {});
    line({.item = 1, .order = "A1", .price = 10, .priceMedia = 50}, {{"20240304", 1}});
    const struct {
        bool client, vendor;
    } users[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& u : users) {
        session().blnCostShowClient = u.client;
        session().blnCostShowVendor = u.vendor;
        SalesPerformanceWindow w;
        run(w);
        // A single order gives three rows: the data row, the month subtotal and the total, all
        // equal.
        EXPECT_EQ(column(w, "Budget"), (QStringList{"10.00", "10.00", "10.00"})) << u.client << u.vendor;
        EXPECT_EQ(column(w, "Cost_Media"), (QStringList{"50.00", "50.00", "50.00"})) << u.client << u.vendor;
        EXPECT_EQ(column(w, "Cost"), (QStringList{"-40.00", "-40.00", "-40.00"})) << u.client << u.vendor;
        EXPECT_EQ(back(w, 0, "Cost"), QColor(255, 0, 0)) << u.client << u.vendor;
    }
}

TEST_P(SalesPerformance, SalespersonPickAndTheTaxBoxThroughCancel)
{
    sold(QStringLiteral("A1"), {.adComm = 0.1});
    line({.item = 1, .order = "A1"}, {{"20240304", 1}});
    sold(QStringLiteral("B1"), {.ae = "bob"});
    line({.item = 2, .order = "B1"}, {{"20240304", 1}});
    SalesPerformanceWindow w;
    filterWith(w, [](ReportConditionDialog* d) {
        EXPECT_EQ(d->dtpFrom->date(), QDate(2024, 3, 1));
        EXPECT_EQ(d->dtpTo->date(), QDate(2024, 3, 31));
        EXPECT_FALSE(d->chkTax->isChecked());
        // The stubbed picker stands in for the lookup window; the returned row puts the key before
        // the display name.
        d->pick = [](const LookupField& f) -> std::optional<QStringList> {
            EXPECT_EQ(f.pickCaption, "业务人员查询");
            return QStringList{"bob", "Bob", "", ""};
        };
        d->choose(LookupKind::User);
        EXPECT_EQ(d->lookupBox(LookupKind::User)->text(), "Bob");
    });
    // Only Bob's order B1 remains, followed by its subtotal and the total.
    EXPECT_EQ(column(w, "Order_ID"), (QStringList{"B1", "", ""}));
    // Cancel puts the salesperson back but keeps the tick; F5 runs with both.
    filterWith(w, [](ReportConditionDialog* d) {
        // Delete empties the salesperson box; Cancel must put Bob back but leave the tax box
        // ticked.
        key(d->lookupBox(LookupKind::User), Qt::Key_Delete);
        d->chkTax->setChecked(true);
        d->cmdCancel->click();
    });
    EXPECT_EQ(w.conditionDialog()->lookupBox(LookupKind::User)->text(), "Bob");
    key(&w, Qt::Key_F5);
    EXPECT_EQ(column(w, "Order_ID"), (QStringList{"B1", "", ""}));
    // With the salesperson cleared and the tax still ticked, A1's income is 100 × 1.1 = 110 and
    // B1's is 100, so the subtotal and total are 210.
    filterWith(w, [](ReportConditionDialog* d) { key(d->lookupBox(LookupKind::User), Qt::Key_Delete); });
    EXPECT_EQ(column(w, "Order_ID"), (QStringList{"A1", "B1", "", ""}));
    EXPECT_EQ(column(w, "Budget"), (QStringList{"110.00", "100.00", "210.00", "210.00"}));
}

TEST_P(SalesPerformance, PrintCopiesTheAmountColumnAndInsertsPastThePreparedRows)
{
    // 31 orders give 31 + subtotal + total = 33 rows; 32 give 34 rows.
    for (const int orders : {31, 32}) {
        SCOPED_TRACE(orders);
        clearOrders();
        for (int i = 1; i <= orders; ++i) {
            // Two-digit IDs (P01 to P32) keep text order and number order the same.
            const QString id = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            sold(id, {});
            // Only P01 has a media cost, so its profit is 10 − 25.5 = −15.5.
            line({.item = i, .order = id, .price = 10, .priceMedia = i == 1 ? 25.5 : 0}, {{"20240304", 1}});
        }
        SalesPerformanceWindow w;
        run(w);
        const QString tpl = xl::templatePath(QStringLiteral("sales4"));
        const QByteArray untouched = readAll(tpl);
        ASSERT_FALSE(untouched.isEmpty());
        const int before = int(seams.desktop.opened.size());
        key(&w, Qt::Key_P, Qt::ControlModifier);
        // Printing opens exactly one new file, and that file is the one read back.
        ASSERT_EQ(int(seams.desktop.opened.size()), before + 1);
        const QString path = seams.desktop.opened.last();
        const QJsonObject book = test::readBack(path);
        const QString sheet = QStringLiteral("业绩表");
        const auto v = [&](const QString& cell) {
            return test::cellOf(book, sheet, cell).value(QLatin1String("v")).toVariant();
        };
        EXPECT_EQ(v("B3").toString(), "2024/03/01-2024/03/31");
        EXPECT_EQ((QStringList{v("G5").toString(), v("H5").toString(), v("I5").toString(), v("J5").toString()}),
                  (QStringList{"收入", "支出", "利润", "备注"}));
        EXPECT_EQ((QStringList{v("A6").toString(), v("B6").toString(), v("F6").toString(), v("J6").toString()}),
                  (QStringList{"Ann", "P01", "03.01-03.31", "备P01"}));
        EXPECT_EQ((QList<double>{v("G6").toDouble(), v("H6").toDouble(), v("I6").toDouble()}),
                  (QList<double>{10, 25.5, -15.5}));
        // Data starts at row 6, so 31 orders give the subtotal at row 37 and the total at row 38;
        // 32 orders give rows 38 and 39.
        const int subtotal = orders + 6, total = orders + 7;
        EXPECT_TRUE(v(QStringLiteral("A%1").arg(subtotal)).toString().isEmpty());
        EXPECT_EQ(v(QStringLiteral("G%1").arg(total)).toDouble(), 10.0 * orders);
        // The footer moves down only when a 34th row was inserted at row 39.
        EXPECT_EQ(v(orders == 32 ? "A42" : "A41").toString(), "制表人:");
        // The log is not cleared between iterations, so the second pass sees two print entries.
        EXPECT_EQ(logRows("SalesPerformanceAnylysis", "打印"), orders == 31 ? 1 : 2);
        // The template itself stays byte for byte the same; the print writes to another file.
        EXPECT_EQ(readAll(tpl), untouched);
        if (orders == 32) {
            // A second reader must also show the period text and the last order that was inserted.
            EXPECT_TRUE(test::calcShows(path, {"2024/03/01-2024/03/31", "P32"}));
        }
    }
}

TEST_P(SalesPerformance, AnEmptyReportPrintsNothing)
{
    SalesPerformanceWindow w;
    run(w);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    // With no rows, the two places that flip on after a run with data stay off.
    EXPECT_EQ(w.toolbarState(), "000010000100");
    w.printReport();
    // printReport is called directly, since no toolbar action is open to it; it shows a message
    // and logs no print.
    EXPECT_EQ(seams.messages.texts(), QStringList{"没有资料可以打印!"});
    EXPECT_EQ(logRows("SalesPerformanceAnylysis", "打印"), 0);
}

} // namespace

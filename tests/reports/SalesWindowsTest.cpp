// The daily, weekly and monthly report windows on the report frame, on both
// databases: what opens, the condition dialog's protocol (defaults, checks,
// Cancel putting back the last OK, F5 running with it), the toolbar after a
// run, the monthly forms with their totals row, the price switches, and the
// monthly export read back by an independent reader.
#include "ReportDriver.h"
#include "ReportFixture.h"
#include "ReadBack.h"
#include "platform/grid/Grid.h"
#include "platform/widgets/DateEdit.h"
#include "reports/ReportConditionDialog.h"
#include "reports/SalesReportWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::reports;
using k7::test::filterWith;
using k7::test::press;

namespace {

void setDates(ReportConditionDialog* d, const QDate& from, const QDate& to)
{
    // Only the pickers are set; nothing is confirmed until OK is pressed.
    d->dtpFrom->setDate(from);
    d->dtpTo->setDate(to);
}

} // namespace

class SalesWindows : public test::ReportTest {
protected:
    void SetUp() override
    {
        test::ReportTest::SetUp();
        printToTemp();
        order({"A1"});
        // With the default price of 100, 4 March sells 100 × 2 + 10 production = 210, and 5 March
        // sells 100 + 10 = 110.
        line({.item = 1, .order = "A1", .production = 10, .productionMedia = 5}, {{"20240304", 2}, {"20240305", 1}});
    }
};
K7_DB_TEST_SUITE(SalesWindows);

TEST_P(SalesWindows, DailyOpensWithFilterOnlyAndCancelLeavesTheGrid)
{
    // With these rights only the filter action is on after opening.
    session().strRights = QStringLiteral("0000");
    PeriodSalesWindow w(Bucket::Day);
    EXPECT_EQ(w.toolbarState(), "000010000000");
    EXPECT_EQ(w.grid()->rowCount(), 0);
    // The condition dialog is created only on the first Ctrl+D.
    EXPECT_EQ(w.conditionDialog(), nullptr);
    // F5 and Ctrl+P do nothing yet.
    press(&w, Qt::Key_F5);
    EXPECT_EQ(logRows("SalesDay", "浏览"), 0);
    bool checked = false;
    filterWith(w, [&](ReportConditionDialog* d) {
        EXPECT_EQ(d->dtpFrom->date(), QDate(2024, 3, 1));
        EXPECT_EQ(d->dtpTo->date(), QDate(2024, 3, 8));
        EXPECT_EQ(d->cboStatus->currentText(), "最后状态");
        // The "include later" box stays disabled while the last state is chosen.
        EXPECT_FALSE(d->chkStatus->isEnabled());
        EXPECT_EQ(d->cboOrderType->currentText(), "所有类型");
        checked = true;
        d->cmdCancel->click();
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(logRows("SalesDay", "浏览"), 0);
    EXPECT_EQ(w.toolbarState(), "000010000000");
}

TEST_P(SalesWindows, DailySpanCheckedOnOkThenTheReportRuns)
{
    PeriodSalesWindow w(Bucket::Day);
    bool stayedOpen = false;
    filterWith(w, [&](ReportConditionDialog* d) {
        // From 2 January to 5 March 2024 is 63 days by date difference, one more than allowed, so
        // OK shows the message and the dialog stays open.
        setDates(d, QDate(2024, 1, 2), QDate(2024, 3, 5));  // 63 days
        d->cmdOk->click();
        stayedOpen = d->isVisible();
        // A difference of 62 days is accepted and covers 63 calendar days, which gives 63 day
        // groups.
        setDates(d, QDate(2024, 1, 3), QDate(2024, 3, 5));  // 62 days
        d->cmdOk->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(seams.messages.texts(), QStringList{"日期跨度不能大于62天!"});
    EXPECT_EQ(logRows("SalesDay", "浏览"), 1);
    // 63 day groups of four after the five design columns.
    EXPECT_EQ(w.grid()->columnCount(), 5 + 4 * 63);
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->text(0, "20240304_Sale"), "210.00");
    // A day after the end of the range reads as an empty QVariant.
    EXPECT_EQ(w.grid()->value(0, "20240306_Sale"), QVariant());
}

TEST_P(SalesWindows, CancelPutsBackTheLastOkAndF5RunsWithIt)
{
    PeriodSalesWindow w(Bucket::Week);
    filterWith(w, [&](ReportConditionDialog* d) {
        setDates(d, QDate(2024, 3, 4), QDate(2024, 3, 5));
        d->cboStatus->setCurrentIndex(2);  // a step between: "包括以后" may be ticked
        d->chkStatus->setChecked(true);
        d->cmdOk->click();
    });
    const ReportConditions confirmed = w.conditionDialog()->conditions();
    // Status index 2 with the box ticked gives OrderState{1, true}.
    EXPECT_EQ(confirmed.state, (OrderState{1, true}));
    // One data row: Find and Print stay off.
    EXPECT_EQ(w.toolbarState(), "000010000100");
    filterWith(w, [&](ReportConditionDialog* d) {
        setDates(d, QDate(2024, 3, 10), QDate(2024, 3, 20));
        d->cboStatus->setCurrentIndex(0);
        d->cmdCancel->click();
    });
    ReportConditionDialog* d = w.conditionDialog();
    // Cancel puts back both the conditions and the widgets as they were at the last OK.
    EXPECT_EQ(d->conditions(), confirmed);
    EXPECT_EQ(d->dtpFrom->date(), QDate(2024, 3, 4));
    EXPECT_EQ(d->cboStatus->currentIndex(), 2);
    EXPECT_TRUE(d->chkStatus->isChecked());
    EXPECT_EQ(logRows("SalesWeek", "浏览"), 1);

    // F5 reads the orders afresh with the confirmed conditions.
    line({.item = 2, .order = "A1", .media = "TV2"}, {{"20240305", 1}});
    press(&w, Qt::Key_F5);
    EXPECT_EQ(logRows("SalesWeek", "浏览"), 2);
    ASSERT_EQ(w.grid()->rowCount(), 2);
    // The new line is one spot at the default price of 100.
    EXPECT_EQ(w.grid()->text(1, "1_Sale"), "100.00");
    EXPECT_EQ(w.toolbarState(), "000011000110");
}

class MonthlyWindow : public SalesWindows {
protected:
    // The month is fixed to March 2024; `detail` chooses between the per-company detail form and
    // the per-client form.
    void run(MonthlySalesWindow& w, bool detail)
    {
        filterWith(w, [&](ReportConditionDialog* d) {
            d->mskMonth->setText(QStringLiteral("202403"));
            d->chkDetail->setChecked(detail);
            d->cmdOk->click();
        });
    }
    QStringList column(const MonthlySalesWindow& w, const char* key)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, QLatin1String(key));
        return out;
    }
};
K7_DB_TEST_SUITE(MonthlyWindow);

TEST_P(MonthlyWindow, FormsTotalTheSameAndTheTotalsRowStaysLast)
{
    order({.id = "B1", .client = 2});
    // A line whose vendor row is missing still counts in the detail form.
    line({.item = 2, .order = "B1", .price = 5, .priceMedia = 40, .vendor = 99}, {{"20240310", 1}});
    insert("ad_Purchase", {{"Purchase_ID", "P1"}, {"Order_ID", "A1"}, {"Vendor_ID", 7}, {"Order_Month", "202403"},
                           {"Pay_Remark", "已付"}});
    MonthlySalesWindow w;
    run(w, true);
    EXPECT_EQ(column(w, "Company_Name"), (QStringList{"A公司", "B公司", "合计:"}));
    // A1's income is 100 × 3 spots + 10 × 2 spot rows = 320; its media cost of 60 × 3 + 5 × 2 =
    // 190 gives a balance of 130, and B1's is 5 − 40 = −35.
    EXPECT_EQ(column(w, "Cost"), (QStringList{"320.00", "5.00", "325.00"}));
    EXPECT_EQ(column(w, "Cost_Balance"), (QStringList{"130.00", "-35.00", "95.00"}));
    // Receive_Remark shows the payment remark from A1's purchase row for March.
    EXPECT_EQ(column(w, "Receive_Remark"), (QStringList{"已付", "", ""}));
    EXPECT_EQ(column(w, "Period"), (QStringList{"03.01-03.31", "03.01-03.31", ""}));
    EXPECT_EQ(w.grid()->rowKind(2), grid::RowKind::Total);
    // The detail form offers Open too.
    EXPECT_EQ(w.toolbarState(), "010011000110");
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Sorting either way on Cost must leave the totals row last.
        w.grid()->sortByColumn(w.grid()->columnByKey("Cost"), order);
        EXPECT_EQ(w.grid()->text(2, "Company_Name"), "合计:");
    }
    run(w, false);
    EXPECT_EQ(w.toolbarState(), "000011000110");
    EXPECT_EQ(column(w, "Client_Name"), (QStringList{"客户甲", "客户乙", ""}));
    EXPECT_EQ(column(w, "Cost"), (QStringList{"320.00", "5.00", "325.00"}));
    // The per-client form hides the order column but still shows the remark.
    EXPECT_TRUE(w.grid()->isColumnHidden(w.grid()->columnByKey("Order_ID")));
    EXPECT_FALSE(w.grid()->isColumnHidden(w.grid()->columnByKey("Receive_Remark")));
}

TEST_P(MonthlyWindow, PriceSwitchesOffLeaveTheirCellsEmpty)
{
    session().blnCostShowClient = false;
    MonthlySalesWindow w;
    run(w, true);
    // With client prices off, income and balance are empty in the data row and in the totals row;
    // the media cost stays.
    EXPECT_EQ(column(w, "Cost"), (QStringList{"", ""}));
    EXPECT_EQ(column(w, "Cost_Media"), (QStringList{"190.00", "190.00"}));
    EXPECT_EQ(column(w, "Cost_Balance"), (QStringList{"", ""}));
}

// The client box (the second) takes typing: a name typed without a pick
// stays as typed on OK, with no key, so no row matches it; emptied again it
// sets no condition.
TEST_P(MonthlyWindow, ANameTypedWithoutAPickStaysAndFindsNothing)
{
    MonthlySalesWindow w;
    filterWith(w, [&](ReportConditionDialog* d) {
        d->mskMonth->setText(QStringLiteral("202403"));
        // The name is typed without a pick, so the client condition has a name but no key.
        QTest::keyClicks(d->txtField[1], "ACME");
        d->cmdOk->click();
    });
    ReportConditionDialog* d = w.conditionDialog();
    EXPECT_EQ(d->txtField[1]->text(), "ACME");
    EXPECT_EQ(d->confirmedName(LookupKind::Client), "ACME");
    // A typed name with no key matches no order.
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(logRows("SalesMonth", "浏览"), 1);
    filterWith(w, [&](ReportConditionDialog* again) {
        // Deleting the typed name and confirming removes the client condition, so A1 appears
        // again.
        QTest::keyClick(again->txtField[1], Qt::Key_Delete);
        again->cmdOk->click();
    });
    EXPECT_EQ(column(w, "Company_Name"), (QStringList{"A公司", "合计:"}));
}

TEST_P(MonthlyWindow, AMonthThatIsNoneIsRefusedOnLeavingTheBox)
{
    MonthlySalesWindow w;
    filterWith(w, [&](ReportConditionDialog* d) {
        d->mskMonth->setText(QStringLiteral("202402"));
        // leaveMonth accepts a real month; a thirteenth month is refused, shows a message, and the
        // last accepted value is kept.
        EXPECT_TRUE(d->leaveMonth());
        d->mskMonth->setText(QStringLiteral("202413"));
        EXPECT_FALSE(d->leaveMonth());
        EXPECT_EQ(d->monthValue(), "202402");
        d->cmdCancel->click();
    });
    EXPECT_EQ(seams.messages.texts(), QStringList{"月份输入错误!"});
    // Cancel leaves nothing run and nothing logged.
    EXPECT_EQ(logRows("SalesMonth", "浏览"), 0);
}

TEST_P(MonthlyWindow, ExportFillsTheTemplateOfTheLastRunsForm)
{
    // 26 orders: the 26th row copies the row under the template's prepared block once.
    for (int i = 2; i <= 26; ++i) {
        const QString id = QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0'));
        order({.id = id});
        line({.item = 100 + i, .order = id, .price = 1, .priceMedia = 0}, {{"20240310", 1}});
    }
    MonthlySalesWindow w;
    run(w, true);
    // Together with the fixture's A1 there are 26 data rows: A1 and B02 to B26.
    ASSERT_EQ(w.dataRows(), 26);
    w.printReport();
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    const QJsonObject book = test::readBack(seams.desktop.opened.last());
    const QString sheet = QStringLiteral("月报表");
    const auto v = [&](const char* cell) {
        return test::cellOf(book, sheet, QLatin1String(cell)).value(QLatin1String("v")).toVariant();
    };
    EXPECT_EQ(v("B5").toString(), "2024-03");
    EXPECT_EQ(v("A8").toString(), "A公司");
    EXPECT_EQ(v("I8").toString(), "A1");
    EXPECT_EQ(v("L8").toString(), "A1");
    // Data rows start at row 8, so the 26th lands on row 33.
    EXPECT_EQ(v("I33").toString(), "B26");
    // R8 holds A1's income of 320, as in the grid.
    EXPECT_EQ(v("R8").toDouble(), 320.0);
    // The footer two rows under the block moved down by the one copied row.
    EXPECT_EQ(v("A36").toString(), "制表人:");
    EXPECT_TRUE(v("A35").toString().isEmpty());
    EXPECT_EQ(logRows("SalesMonth", "打印"), 1);

    // The second export uses the form of the last run, here per client.
    run(w, false);
    w.printReport();
    ASSERT_EQ(seams.desktop.opened.size(), 2);
    const QJsonObject perClient = test::readBack(seams.desktop.opened.last());
    EXPECT_EQ(test::cellOf(perClient, sheet, "A1").value("v").toString(), "广告销售月报表(按客户)");
    EXPECT_EQ(test::cellOf(perClient, sheet, "C8").value("v").toString(), "客户甲");
    // Every order here is for the default client, so its income is A1's 320 + 25 orders × 1 = 345.
    EXPECT_EQ(test::cellOf(perClient, sheet, "E8").value("v").toDouble(), 345.0);
    // The print date comes from the system clock, not from the session's date.
    EXPECT_EQ(test::cellOf(perClient, sheet, "F5").value("v").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
}

// The payables analysis on both databases: the default scheme sums what is
// unpaid on audited lines, each condition narrows, a picked vendor stays
// after a cancelled pick and goes with Delete, and a user without every
// market sees the lines of the markets granted.
#include "FinanceAnalysisFixture.h"
#include "platform/widgets/DateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace k7;
using namespace k7::analysis;

// SetUp empties the payable tables and seeds three purchases with five payment lines, spread over
// two companies and two markets.
class PayableAnalysis : public test::FinanceAnalysisTest {
protected:
    void SetUp() override
    {
        test::FinanceAnalysisTest::SetUp();
        // Every market is set here, so the market scope narrows nothing until the last test turns
        // it off.
        session().blnAllMarkets = true;
        // The tables are emptied first, so the sums below come only from the rows seeded here.
        for (const char* t : {"m_Company", "ad_Order", "ad_Purchase", "ad_Purchase_Payment", "fa_Vendor_Alter_Detail",
                              "fa_Vendor_Balance_Detail", "security_City", "t_Vendor_Payment1"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', '总部'), ('SH', '上海')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Vendor_Payment1 (Payment1) VALUES ('首付'), ('尾款')"));
        // A line's company is the company of its order's client: P1 and P3 belong to HQ, and P2
        // belongs to SH.
        ASSERT_TRUE(db().exec("UPDATE crm_Client SET Company_ID='HQ' WHERE Client_ID=1"));
        ASSERT_TRUE(db().exec("UPDATE crm_Client SET Company_ID='SH' WHERE Client_ID=2"));
        // The markets NJ and HZ are what the market-scope test filters on; P1 and P3 fall under NJ
        // through O1.
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Market_ID) VALUES ('O1', 1, 'NJ'), "
                              "('O2', 2, 'HZ')"));
        ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Start_Date, End_Date) VALUES "
                              "('P1', 'O1', 1, '20130101', '20130131'), ('P2', 'O2', 2, '20130101', '20130131'), "
                              "('P3', 'O1', 3, '20130101', '20130131')"));
        // Line, purchase, due date, amount, audited, payment item.
        const struct {
            int id;
            const char* purchase;
            const char* deadline;
            double cost;
            int audited;
            const char* item;
        } lines[] = {{1, "P1", "20130110", 1000, 1, "首付"}, {2, "P1", "20130120", 300, 1, "尾款"},
                     {3, "P2", "20130115", 500, 1, "首付"},  {4, "P3", "20130112", 200, 0, "首付"},
                     {5, "P3", "20130118", 700, 1, "尾款"}};
        for (const auto& l : lines)
            ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, "
                                  "Audit_Flag) VALUES (?, ?, ?, ?, ?, ?)",
                                  {l.id, l.purchase, l.item, l.deadline, l.cost, l.audited}));
        // Line 1: 1000 - 400 = 600; line 2 paid; line 3: 500 - 100 = 400.
        ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (1, 1, 400), "
                              "(2, 2, 300)"));
        ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Alter_Detail (Alter_ID, ID, Cost) VALUES (1, 3, -100)"));
    }
    // The chooser shows only Vendor_Name and the period is 全部, so each run yields "vendor|sum"
    // rows before the case's own condition is applied.
    void confirmVendors(GroupedAnalysisWindow& w, const std::function<void(SchemeConditionDialog*)>& act)
    {
        confirm(w, [&](SchemeConditionDialog* d) {
            showOnly(d->chooser(), {"Vendor_Name"});
            d->cboPeriod->setCurrentIndex(0);  // 全部
            act(d);
        });
    }
};
K7_DB_TEST_SUITE(PayableAnalysis);

TEST_P(PayableAnalysis, DefaultSchemeSumsWhatIsUnpaidOnAuditedLines)
{
    GroupedAnalysisWindow w(PayableAnalysisSpec());
    EXPECT_EQ(w.windowTitle(), "付款分析统计");
    confirm(w);
    grid::Grid* g = w.grid();
    // The last column is the amount payable.
    EXPECT_EQ(g->headerText(0, g->columnCount() - 1), "应付金额");
    // This month's lines, by month, company, purchase, vendor, start, order, due date, item and days.
    QStringList shown;
    // Each row keeps month, company, purchase, vendor, due date, item and amount. The start, order
    // and days fields are left out of the comparison.
    for (const QString& row : rows(g))
        shown << row.section(QLatin1Char('|'), 0, 3) + QLatin1Char('|') + row.section(QLatin1Char('|'), 6, 7) +
                     QLatin1Char('|') + row.section(QLatin1Char('|'), -1);
    EXPECT_EQ(shown, (QStringList{"2013-01|HQ|P1|供应商1|2013-01-10|首付|600.00",
                                  "2013-01|HQ|P3|供应商3|2013-01-18|尾款|700.00",
                                  "2013-01|SH|P2|供应商2|2013-01-15|首付|400.00"}));
    // Only the one filter run is logged.
    EXPECT_EQ(logRows("PayAnalysis", "浏览"), 1);
}

TEST_P(PayableAnalysis, EachConditionNarrowsAndAPickedVendorCanBeCleared)
{
    GroupedAnalysisWindow w(PayableAnalysisSpec());
    using D = SchemeConditionDialog;
    // These are the unfiltered sums: vendor 1 600, vendor 2 400 and vendor 3 700.
    const QStringList all{"供应商1|600.00", "供应商2|400.00", "供应商3|700.00"};
    confirmVendors(w, [](D*) {});
    EXPECT_EQ(rows(w.grid()), all);
    confirmVendors(w, [](D* d) {
        d->chkFrom->setChecked(true);
        d->dtpFrom->setDate(QDate(2013, 1, 15));
    });
    EXPECT_EQ(rows(w.grid()), (QStringList{"供应商2|400.00", "供应商3|700.00"}));
    // The company list holds the companies; the line's company is its client's.
    confirmVendors(w, [](D* d) {
        QComboBox* company = d->listBox(ConditionList::Company);
        EXPECT_EQ(company->itemText(0), "所有");
        // The company box's item data is the company ID; SH keeps only P2.
        company->setCurrentIndex(company->findData("SH"));
    });
    EXPECT_EQ(rows(w.grid()), QStringList{"供应商2|400.00"});
    confirmVendors(w, [](D* d) {
        d->listBox(ConditionList::Company)->setCurrentIndex(0);
        d->listBox(ConditionList::VendorPayment)->setCurrentIndex(2);  // 尾款
    });
    EXPECT_EQ(rows(w.grid()), QStringList{"供应商3|700.00"});
    confirmVendors(w, [](D* d) {
        d->listBox(ConditionList::VendorPayment)->setCurrentIndex(0);
        // The pick hook acts in place of the vendor picker and returns vendor 1's key and name.
        d->pick = [](PickKind) { return std::make_optional(std::make_pair(QStringLiteral("1"), QStringLiteral("供应商1"))); };
        d->cmdVendor->click();
    });
    EXPECT_EQ(rows(w.grid()), QStringList{"供应商1|600.00"});
    // A cancelled pick keeps the vendor; Delete in the box drops it.
    confirmVendors(w, [](D* d) {
        // Returning nullopt stands for a cancelled pick; the vendor chosen earlier stays in the
        // box.
        d->pick = [](PickKind) { return std::nullopt; };
        d->cmdVendor->click();
    });
    EXPECT_EQ(rows(w.grid()), QStringList{"供应商1|600.00"});
    // Delete in the vendor box clears the pick, so all three vendors come back.
    confirmVendors(w, [](D* d) { QTest::keyClick(d->txtVendor, Qt::Key_Delete); });
    EXPECT_EQ(rows(w.grid()), all);
}

TEST_P(PayableAnalysis, AUserWithoutEveryMarketSeesTheGrantedMarkets)
{
    session().blnAllMarkets = false;
    // Only the HZ grant counts here, so only O2's purchase P2 is listed.
    ASSERT_TRUE(db().exec("INSERT INTO security_City (User_ID, Market_ID) VALUES ('ann', 'HZ'), ('bob', 'NJ')"));
    GroupedAnalysisWindow w(PayableAnalysisSpec());
    confirmVendors(w, [](SchemeConditionDialog*) {});
    EXPECT_EQ(rows(w.grid()), QStringList{"供应商2|400.00"});
}

/*
 * Drives the supplier payables window against rows the fixture writes. SetUp gives user PFIN three
 * vendors, two of them its own, seven payable lines, and voucher (Balance), application (App) and
 * adjustment (Alter) lines on them. Each test opens a window, which has already loaded when the
 * first check runs, and checks what the grid, its detail tabs and its buttons show. The optMode*
 * radios pick the payment state and the optStatus* radios the audit state, and each click reloads
 * the list; tick, audit, unaudit and cmdPay act on the ticked lines. One test bypasses the window
 * and compares the store's list statement with the plain view statement.
 */
#include "finance/PayablesWindow.h"
#include "finance/data/PayableLines.h"

#include "finance/LineListHelpers.h"
#include "finance/PayablesFixture.h"
#include "finance/RecordingEditors.h"

#include "core/output/GridExport.h"

#include <QRadioButton>
#include <memory>
#include <utility>
#include <QTabWidget>

namespace k7::receivables::test {
namespace {

class PayablesListTest : public PayablesTest {
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        session().strUserID = "PFIN";
        session().strGroupID = "PGRP";
        session().blnAllVendors = false;
        session().intDisplayMode = 0;
        // Every right is set, so audit and unaudit are enabled; cmdPay also needs the VendorApply
        // grant given in the application test.
        session().strRights = "1111";
        addVendor(31, "甲媒体", "PFIN");
        addVendor(32, "乙媒体", "SOMEONE");  // another user's vendor
        addVendor(33, "丙媒体", "PFIN");
        addPurchase("P-A", 31);
        addPurchase("P-B", 33);
        addPurchase("P-C", 32);
        addPayable(41, "P-A", "100.00");     // paid
        addPayable(42, "P-A", "200.00");     // applied 50, one voucher 20
        addPayable(43, "P-A", "300.00");     // adjusted +10
        addPayable(44, "P-B", "400.00", 0);  // not audited
        addPayable(45, "P-C", "500.00");     // out of scope
        addPayable(46, "P-B", "60.00");      // paid over: unpaid -10
        addPayable(47, "P-B", "1000.00");    // two vouchers
        addVendorDocument("Balance", 2026010001, 31);
        addVendorDocument("Balance", 2026010002, 33);
        addVendorDocumentLine("Balance", 2026010001, 41, "100.00");
        addVendorDocumentLine("Balance", 2026010001, 42, "20.00");
        addVendorDocumentLine("Balance", 2026010002, 46, "70.00");
        addVendorDocumentLine("Balance", 2026010001, 47, "100.00");
        addVendorDocumentLine("Balance", 2026010002, 47, "50.50");
        addVendorDocument("App", 2026010003, 31);
        addVendorDocumentLine("App", 2026010003, 42, "50.00");
        addVendorDocument("Alter", 2026010004, 31);
        addVendorDocumentLine("Alter", 2026010004, 43, "10.00");
    }
    // Clicks the named radio button as a user would, and the window reloads from it; the cases
    // below rely on that reload.
    static void option(PayablesWindow& w, const char* name) { w.findChild<QRadioButton*>(QLatin1String(name))->click(); }
};

TEST_P(PayablesListTest, OpensOnUnpaidAuditedLinesOfTheUsersVendorsWithTotalsLast)
{
    PayablesWindow w;
    EXPECT_TRUE(w.findChild<QRadioButton*>("optMode0")->isChecked());
    EXPECT_TRUE(w.findChild<QRadioButton*>("optStatus0")->isChecked());
    // The defaults give 42, 43 and 47. 41 is settled, 44 is unaudited, 46 is negative and 45
    // belongs to another user. The recorded messages are printed on failure to show anything the
    // load reported.
    ASSERT_EQ(listed(w), (QList<qint64>{42, 43, 47})) << seams.messages.texts().join("\n").toStdString();
    grid::Grid& g = *w.grid();
    const int last = g.rowCount() - 1;
    ASSERT_EQ(g.rowKind(last), grid::RowKind::Total);
    // The totals row carries the count of data rows in the first column.
    EXPECT_EQ(g.text(last, "Company_ID"), "合计:  3");
    // Cost_Total includes the adjustment: 200+310+1000=1510. Cost_Balance is 20+150.50=170.50 and
    // Cost_Left is 1510−170.50=1339.50. Applications add up only in their own column.
    EXPECT_EQ(Money::fromVariant(g.value(last, "Cost_Total")), Money::fromString("1510"));
    EXPECT_EQ(Money::fromVariant(g.value(last, "Cost_App")), Money::fromString("50"));
    EXPECT_EQ(Money::fromVariant(g.value(last, "Cost_Balance")), Money::fromString("170.50"));
    EXPECT_EQ(Money::fromVariant(g.value(last, "Cost_Left")), Money::fromString("1339.50"));
    // Stored as 202601, the month is shown with a dash.
    EXPECT_EQ(g.text(rowOf(w, 43), "Order_Month"), "2026-01");

    // The payment and audit states; a line paid over shows only under 全部.
    const struct {
        const char* mode;
        const char* status;
        QList<qint64> expected;
    } cases[] = {
        {"optMode1", "optStatus0", {41}},
        {"optMode0", "optStatus1", {44}},
        {"optMode2", "optStatus2", {41, 42, 43, 44, 46, 47}},
        {"optMode1", "optStatus2", {41}},
    };
    // Paid gives only 41, because 46 at −10 counts as neither unpaid nor paid and so appears only
    // under Mode2. Unpaid with unaudited gives 44, the one unaudited line in scope.
    for (const auto& c : cases) {
        option(w, c.mode);
        option(w, c.status);
        EXPECT_EQ(listed(w), c.expected) << c.mode << " " << c.status;
    }
}

TEST_P(PayablesListTest, TheStatementInTheUsersVendorsListsWhatThePlainViewStatementLists)
{
    // A vendor seen through a grant, with a paid line not audited and one
    // due after the filter's day.
    addVendor(34, "丁媒体", "SOMEONE");
    exec("INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('PFIN', 34)");
    addPurchase("P-D", 34);
    addPayable(48, "P-D", "80.00", 0);
    addPayable(49, "P-D", "90.00", 1, "20260301");
    addVendorDocument("Balance", 2026010005, 34);
    addVendorDocumentLine("Balance", 2026010005, 48, "80.00");
    const PayableLines store(db(), UserContext::fromSession(session()));
    // The scope condition plus a deadline filter is the condition both statements take; 49's
    // deadline 20260301 falls outside it.
    const SqlFragment filtered = store.scopeCondition() + SqlFragment(" And v.Deadline<=?", {"20260215"});
    const auto all = [this](const SqlFragment& q) { return rows(q.text, q.params); };
    for (const PaymentState pay : {PaymentState::Unpaid, PaymentState::Paid, PaymentState::All})
        for (const AuditState audit : {AuditState::Audited, AuditState::NotAudited, AuditState::All})
            for (const bool descending : {false, true}) {
                // The plain statement is the view select with listCondition and an explicit ID
                // order. listQuery must give the same rows in the same order for all nine state
                // pairs in both directions.
                const SqlFragment plain = SqlFragment(PayableLines::listSelect())
                    + PayableLines::listCondition(filtered, pay, audit)
                    + (descending ? QStringLiteral("Order By v.ID Desc") : QStringLiteral("Order By v.ID Asc"));
                const QStringList expected = all(plain);
                // Each combination must list something, otherwise two equal empty results would
                // prove nothing.
                EXPECT_GE(expected.size(), 1);
                EXPECT_EQ(all(store.listQuery(filtered, pay, audit, "v.ID", descending)), expected)
                    << int(pay) << " " << int(audit) << " " << descending;
            }
}

TEST_P(PayablesListTest, HeaderSortKeepsTotalsLastAndTheNextLoadOrdersByIt)
{
    PayablesWindow w;
    grid::Grid& g = *w.grid();
    // Descending Cost_Left gives 47 (849.50), 43 (310) and 42 (180), and the totals row is kept at
    // the bottom instead of being sorted in.
    g.sortByColumn(g.columnByKey("Cost_Left"), Qt::DescendingOrder);
    EXPECT_EQ(listed(w), (QList<qint64>{47, 43, 42}));
    EXPECT_EQ(g.rowKind(g.rowCount() - 1), grid::RowKind::Total);
    // A line added meanwhile comes in the server's order at F5.
    addPayable(48, "P-A", "250.00");
    w.refresh();
    EXPECT_EQ(listed(w), (QList<qint64>{47, 43, 48, 42}));
    EXPECT_EQ(g.rowKind(g.rowCount() - 1), grid::RowKind::Total);
}

TEST_P(PayablesListTest, TheFilterStaysWithinTheUsersVendors)
{
    PayablesWindow w;
    option(w, "optMode2");
    const auto filterByVendor = [&w](const QString& name) { answerFilter([&w] { w.filter(); }, "应付款信息查询", 1, name); };
    // 乙 matches only vendor 32, another user's vendor, so nothing is listed even under all payment
    // states, and audit is disabled on the empty list.
    filterByVendor("乙");
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_FALSE(button(w, "cmdAudit")->isEnabled());
    filterByVendor("丙");
    EXPECT_EQ(listed(w), (QList<qint64>{46, 47}));
}

TEST_P(PayablesListTest, AuditAndUnauditWithTheirGuards)
{
    PayablesWindow w;
    option(w, "optMode2");
    option(w, "optStatus2");
    // Nothing is ticked, so there is only a message.
    w.auditTicked(true);
    EXPECT_EQ(seams.messages.texts().value(0), "请选择要标记审核的记录!");

    // Auditing 42, already audited, together with 44 leaves no unaudited line, and a successful
    // audit clears the ticks.
    tick(w, {42, 44});
    w.auditTicked(true);
    EXPECT_EQ(rows("Select ID From ad_Purchase_Payment Where Audit_Flag=0"), QStringList());
    EXPECT_TRUE(w.tickedLineList().isEmpty());

    // Refused as a whole while an adjustment or a voucher allocation points at one.
    const struct {
        qint64 other;
        const char* message;
    } cases[] = {
        {41, "所选应付款存在销帐数据,不能取消审核!"},
        {43, "所选应付款存在调整数据,不能取消审核!"},
    };
    for (const auto& c : cases) {
        seams.messages.clear();
        tick(w, {44, c.other});
        w.auditTicked(false);
        EXPECT_EQ(seams.messages.texts().value(1), QString::fromUtf8(c.message));
        EXPECT_EQ(rows("Select Audit_Flag From ad_Purchase_Payment Where ID=44"), QStringList{"1"});
        w.setTicks(false, true);
    }
    // An application line does not hold it.
    seams.messages.clear();
    exec("Delete From fa_Vendor_Balance_Detail Where ID=42");
    // With 42's voucher line gone only its application line remains, which does not block, so both
    // 42 and 44 become unaudited.
    tick(w, {44, 42});
    w.auditTicked(false);
    EXPECT_EQ(rows("Select ID From ad_Purchase_Payment Where Audit_Flag=0 Order By ID"), (QStringList{"42", "44"}));
}

// A ticked line whose number another purchase order's line has drawn since
// the list was read: the audit is refused and no line changes.
TEST_P(PayablesListTest, AuditOfALineAnotherPurchaseOrderDrewIsRefused)
{
    PayablesWindow w;
    option(w, "optMode2");
    option(w, "optStatus2");
    tick(w, {43, 44});
    // After the ticks were taken, ID 44 is reused under P-C, whose vendor is 32, so the ticked ID
    // now belongs to another purchase order.
    exec("Delete From ad_Purchase_Payment Where ID=44");
    addPayable(44, "P-C", "800.00", 0);
    const QString flags = "Select ID,Purchase_ID,Audit_Flag From ad_Purchase_Payment Where ID IN (43,44) Order By ID";
    const QStringList before = rows(flags);
    w.auditTicked(true);
    EXPECT_EQ(seams.messages.texts().value(1), "数据已被更新,请重新查询!");
    // Neither 43 nor 44 changes, because the refusal covers the whole tick set.
    EXPECT_EQ(rows(flags), before);
}

TEST_P(PayablesListTest, PaymentApplicationChecksTheTickedLinesAndHandsThemOver)
{
    // VendorApply with its first right set enables cmdPay, and RecordingEditors captures the
    // hand-over in its calls list.
    grant("VendorApply", "1000");
    RecordingEditors editors(true);
    PayablesWindow w;
    EXPECT_TRUE(button(w, "cmdPay")->isEnabled());
    option(w, "optStatus2");
    option(w, "optMode2");

    // The first failing row in list order decides.
    exec("INSERT INTO fa_Vendor_App_Detail (App_ID, ID, Cost) VALUES (2026010005, 43, 310)");
    // Applying 310 on 43 leaves its unapplied amount at 300+10−310=0.
    w.refresh();
    const struct {
        std::initializer_list<qint64> ticked;
        const char* message;
    } cases[] = {
        {{}, "付款协议选择不能为空!"},
        {{42, 44}, "应付款未审核!"},
        {{43, 44}, "未申请付款金额不能为0!"},
    };
    // {42,44}: 42 passes and 44 fails as unaudited. {43,44}: 43 is checked first in list order and
    // fails on its zero unapplied amount, so 44's message never shows. Every refusal returns the
    // tabs to the list tab.
    for (const auto& c : cases) {
        seams.messages.clear();
        w.tabs()->setCurrentIndex(1);
        tick(w, c.ticked);
        button(w, "cmdPay")->click();
        EXPECT_EQ(seams.messages.texts().value(0), QString::fromUtf8(c.message));
        EXPECT_EQ(w.tabs()->currentIndex(), 0);
        w.setTicks(false, true);
    }
    EXPECT_TRUE(editors.calls.isEmpty());

    tick(w, {47, 42});
    button(w, "cmdPay")->click();
    ASSERT_EQ(editors.calls.size(), 1);
    const RecordingEditors::Call& call = editors.calls[0];
    EXPECT_EQ(call.kind, FollowUpKind::PaymentApplication);
    EXPECT_EQ(call.lines.partyId, 31);
    EXPECT_EQ(call.lines.partyName, "甲媒体");
    ASSERT_EQ(call.lines.ids(), (QList<qint64>{42, 47}));  // list order
    EXPECT_EQ(call.lines.lines[0].cost, Money::fromString("200"));
    // The 50 is the application already on 42.
    EXPECT_EQ(call.lines.lines[0].costApplied, Money::fromString("50"));
    EXPECT_EQ(call.lines.lines[0].purchaseId, "P-A");
    EXPECT_EQ(call.lines.lines[1].partyId, 33);
    EXPECT_TRUE(w.tickedLineList().isEmpty());
}

TEST_P(PayablesListTest, RightsGateTheCommands)
{
    session().strRights = "0110";  // Read and Print, no Change
    PayablesWindow w;
    EXPECT_FALSE(button(w, "cmdAudit")->isEnabled());
    EXPECT_FALSE(button(w, "cmdCancel")->isEnabled());
    // No Change right on applications.
    EXPECT_FALSE(button(w, "cmdPay")->isEnabled());
}

TEST_P(PayablesListTest, DetailTabsWithTheirTotals)
{
    addVendorDocument("App", 2026010006, 33);
    addVendorDocumentLine("App", 2026010006, 47, "300.00");
    exec("Update fa_Vendor_App Set Status=1, Pay_Date='20260115' Where App_ID=2026010006");
    exec("Update fa_Vendor_Balance Set Pay_User='张三', Balance_Date='20260120', Cost=500 Where Balance_ID=2026010002");
    PayablesWindow w;
    grid::Grid& g = *w.grid();
    g.setCurrentCell(rowOf(w, 47), 3);
    w.tabs()->setCurrentIndex(2);
    grid::Grid& vouchers = *w.detailGrid(2);
    ASSERT_EQ(vouchers.rowCount(), 3);
    EXPECT_EQ(vouchers.text(0, "Balance_ID"), "2026010001");
    EXPECT_EQ(vouchers.text(1, "Pay_User"), "张三");
    EXPECT_EQ(vouchers.text(1, "Balance_Date"), "2026-01-20");
    // Voucher_Cost is the voucher header's own 500, while the totals row sums the line amounts:
    // 100+50.50=150.50.
    EXPECT_EQ(Money::fromVariant(vouchers.value(1, "Voucher_Cost")), Money::fromString("500"));
    EXPECT_EQ(vouchers.text(2, "Balance_ID"), "合计:");
    EXPECT_EQ(Money::fromVariant(vouchers.value(2, "Cost")), Money::fromString("150.50"));
    w.tabs()->setCurrentIndex(1);
    grid::Grid& apps = *w.detailGrid(1);
    ASSERT_EQ(apps.rowCount(), 2);
    EXPECT_EQ(apps.text(0, "App_ID"), "2026010006");
    // The Status column shows as a check box.
    EXPECT_TRUE(apps.isChecked(0, apps.columnByKey("Status")));
    EXPECT_EQ(Money::fromVariant(apps.value(1, "Cost")), Money::fromString("300"));
    // A line without documents: headers only; the totals row current: the same.
    g.setCurrentCell(rowOf(w, 43), 3);
    w.tabs()->setCurrentIndex(2);
    EXPECT_EQ(vouchers.rowCount(), 0);
    g.setCurrentCell(g.rowCount() - 1, 3);
    w.tabs()->setCurrentIndex(1);
    EXPECT_EQ(apps.rowCount(), 0);
}

TEST_P(PayablesListTest, DetailsFollowTheCurrentLineAndATabShownReadsNothing)
{
    PayablesWindow w;
    grid::Grid& g = *w.grid();
    // detailReads counts the reads of each detail tab.
    const auto reads = [&w] { return std::pair(w.detailReads(1), w.detailReads(2)); };
    // The load read both tabs for the line it ended on.
    EXPECT_EQ(reads(), std::pair(1, 1));
    g.setCurrentCell(rowOf(w, 47), 3);
    EXPECT_EQ(reads(), std::pair(2, 2));
    EXPECT_EQ(w.detailGrid(2)->rowCount(), 3);  // two vouchers and their totals
    // Moving to another column of the same line and then switching tabs reuses what was read, so
    // the counts stay at 2 and 2.
    g.setCurrentCell(rowOf(w, 47), 5);          // the same line
    for (int tab : {2, 1, 0, 1})
        w.tabs()->setCurrentIndex(tab);
    EXPECT_EQ(reads(), std::pair(2, 2));
    EXPECT_EQ(w.detailGrid(2)->rowCount(), 3);
    // The totals row holds no line: both tabs empty, nothing read.
    g.setCurrentCell(g.rowCount() - 1, 3);
    EXPECT_EQ(w.detailGrid(1)->rowCount(), 0);
    EXPECT_EQ(w.detailGrid(2)->rowCount(), 0);
    EXPECT_EQ(reads(), std::pair(2, 2));
    w.refresh();
    // Refresh reloads the list and reads both tabs again for the line it ends on.
    EXPECT_EQ(reads(), std::pair(3, 3));
}

TEST_P(PayablesListTest, TheExportCarriesItsOwnTitle)
{
    // Records the caption passed to show; the other members only satisfy the interface.
    struct Recorded : core::ExportProgress {
        explicit Recorded(QString* caption) : shown(caption) {}
        void show(const QString& caption, long, const QString&) override { *shown = caption; }
        void setTitle(const QString&) override {}
        void setValue(long v) override { at = v; }
        long value() const override { return at; }
        bool cancelled() const override { return false; }
        QString* shown;
        long at = 0;
    };
    QString caption;
    const core::ExportProgressFactory previous = core::exportProgressFactory();
    core::exportProgressFactory() = [&caption] { return std::make_unique<Recorded>(&caption); };
    PayablesWindow w;
    w.print();
    // The factory is restored right after printing, before any expectation can fail, so later
    // tests get the previous one.
    core::exportProgressFactory() = previous;
    // The caption names the report's own title, which differs from the window title checked next.
    EXPECT_EQ(caption, "打印报表-\"开发应付款信息\"");
    EXPECT_EQ(w.windowTitle(), "供应商应付款信息");
}

K7_DB_TEST_SUITE(PayablesListTest);

} // namespace
} // namespace k7::receivables::test

/*
 * Tests the payable line picker built by payablePickerSetup for vendor 31. The fixture has vendor
 * 31's purchases P-A and P-B, vendor 32's P-C, and vendor document lines that pay, apply for,
 * adjust or overpay some lines. The tests read the list through listed() and check which lines
 * each amount rule offers once taken IDs are removed. They also check that unaudited lines and
 * another vendor's lines never appear, and that the ticked answer carries the purchase, order and
 * vendor fields. Two filter tests answer the filter dialog with a purchase ID or part of a vendor
 * name, and the list stays within vendor 31.
 */
#include "finance/PayablePicker.h"

#include "finance/LineListHelpers.h"
#include "finance/PayablesFixture.h"

namespace k7::receivables::test {
namespace {

class PayablePickerTest : public PayablesTest {
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        addVendor(31, "甲媒体");
        addVendor(32, "乙媒体");
        addPurchase("P-B", 31, "O-9");
        // P-A has order O-8 and month 202602; the picker shows that month as 2026-02.
        addPurchase("P-A", 31, "O-8", "202602");
        addPurchase("P-C", 32);
        addPayable(25, "P-B", "300.00");
        addPayable(21, "P-B", "100.00");
        addPayable(22, "P-A", "200.00");
        addPayable(23, "P-A", "50.00", 0);  // not audited
        addPayable(24, "P-C", "70.00");     // another vendor
        addPayable(26, "P-A", "40.00");
        addPayable(27, "P-A", "60.00");
        addVendorDocumentLine("Balance", 2026010001, 26, "40.00");  // fully paid
        addVendorDocumentLine("App", 2026010002, 21, "100.00");     // fully applied for
        addVendorDocumentLine("Alter", 2026010003, 27, "-60.00");   // adjusted to nothing
        addVendorDocumentLine("Balance", 2026010004, 22, "250.00"); // paid over: unpaid -50
    }
};

TEST_P(PayablePickerTest, OffersTheVendorsAuditedLinesUnderTheRuleLessTheTakenOnes)
{
    struct Case {
        LineAmountRule rule;
        QList<qint64> taken;
        QList<qint64> expected;
    };
    const Case cases[] = {
        // By purchase order, then line ID.
        {LineAmountRule::OutstandingNotZero, {}, {22, 21, 25}},
        {LineAmountRule::OutstandingNotZero, {22, 25}, {21}},
        {LineAmountRule::OutstandingAboveZero, {}, {21, 25}},
        {LineAmountRule::NotInvoicedAboveZero, {}, {22, 26, 25}},
        {LineAmountRule::NotInvoicedAboveZero, {26}, {22, 25}},
    };
    for (const Case& c : cases) {
        LinePicker picker(payablePickerSetup({.partyId = 31, .takenIds = c.taken, .rule = c.rule}));
        EXPECT_EQ(listed(*picker.list()), c.expected) << int(c.rule);
    }
}

TEST_P(PayablePickerTest, NeverOffersHeldLines)
{
    // Held: not audited, or another vendor's.
    for (LineAmountRule rule : {LineAmountRule::OutstandingAboveZero, LineAmountRule::OutstandingNotZero,
                                LineAmountRule::NotInvoicedAboveZero}) {
        LinePicker picker(payablePickerSetup({.partyId = 31, .rule = rule}));
        const QList<qint64> ids = listed(*picker.list());
        EXPECT_FALSE(ids.contains(23)) << int(rule);
        EXPECT_FALSE(ids.contains(24)) << int(rule);
    }
}

TEST_P(PayablePickerTest, TheTickedLinesComeBackTypedWithTheVendor)
{
    LinePicker picker(payablePickerSetup({.partyId = 31, .rule = LineAmountRule::OutstandingNotZero}));
    EXPECT_EQ(picker.objectName(), "frmPayQuery");
    EXPECT_EQ(picker.windowTitle(), "应付款查询");
    grid::Grid& g = *picker.list();
    ASSERT_EQ(listed(*picker.list()), (QList<qint64>{22, 21, 25}));
    emit g.rowDoubleClicked(0);
    emit g.rowDoubleClicked(2);
    const QList<FinanceLine> lines = picker.answer();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].id, 22);
    EXPECT_EQ(lines[0].partyId, 31);
    EXPECT_EQ(lines[0].partyName, "甲媒体");
    EXPECT_EQ(lines[0].purchaseId, "P-A");
    EXPECT_EQ(lines[0].orderId, "O-8");
    EXPECT_EQ(lines[0].orderMonth, "202602");
    EXPECT_EQ(lines[0].vendorNo, "VN-P-A");
    EXPECT_EQ(lines[0].cost, Money::fromInt(200));
    // Paid 250 against a cost of 200: the typed line carries the overpayment as −50 left.
    EXPECT_EQ(lines[0].costBalance, Money::fromInt(250));
    EXPECT_EQ(lines[0].costLeft, Money::fromInt(-50));
    EXPECT_EQ(lines[1].id, 25);
    EXPECT_EQ(lines[1].costLeft, Money::fromInt(300));
    // The stored month 202602 is shown with a dash.
    EXPECT_EQ(g.text(0, "Order_Month"), "2026-02");

    QTimer::singleShot(0, &picker, [&picker] { picker.okButton()->click(); });
    const auto taken = dialogs::runPicker(picker);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->size(), 2);
}

TEST_P(PayablePickerTest, TheFilterNarrowsTheRequest)
{
    LinePicker picker(payablePickerSetup({.partyId = 31, .rule = LineAmountRule::OutstandingNotZero}));
    const auto filterBy = [&picker](const QString& purchaseId) {
        // The purchase ID goes into row 0 of the filter dialog's grid.
        answerFilter([&picker] { picker.filter(); }, "应付款信息查询", 0, purchaseId);
    };
    filterBy("P-B");
    EXPECT_EQ(listed(*picker.list()), (QList<qint64>{21, 25}));
    // Another vendor's order stays out.
    filterBy("P-C");
    // P-C is vendor 32's purchase, and the picker's vendor still applies under the filter.
    EXPECT_TRUE(listed(*picker.list()).isEmpty());
}

TEST_P(PayablePickerTest, TheFilterTakesPartOfTheVendorsName)
{
    LinePicker picker(payablePickerSetup({.partyId = 31, .rule = LineAmountRule::OutstandingNotZero}));
    const auto byVendor = [&picker](const QString& part) {
        // Row 6 takes part of a vendor name.
        answerFilter([&picker] { picker.filter(); }, "应付款信息查询", 6, part);
        return listed(*picker.list());
    };
    EXPECT_EQ(byVendor("甲"), (QList<qint64>{22, 21, 25}));
    // "乙" matches only vendor 32's name, which the request never lists.
    EXPECT_TRUE(byVendor("乙").isEmpty());
}

K7_DB_TEST_SUITE(PayablePickerTest);

} // namespace
} // namespace k7::receivables::test

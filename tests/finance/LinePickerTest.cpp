/*
 * Tests the receivable line picker built by receivablePickerSetup over client 901's orders, with a
 * second client, an inactive order, an unaudited line and document lines that use up two lines.
 * Each test reads the picker's list through listed(), which gives the data-row IDs in list order.
 * The tests check which lines each amount rule offers once taken IDs are removed, how
 * double-clicks tick rows, how answer() returns typed FinanceLines, and how runPicker reports OK
 * and cancel. They also check that an answered filter dialog only narrows the list.
 */
#include "finance/LinePicker.h"

#include "finance/LineListHelpers.h"
#include "finance/LinesFixture.h"

namespace k7::receivables::test {
namespace {

class LinePickerTest : public LinesTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; each add call below goes through the fixture's exec, which
        // fails the test if the insert fails.
        LinesTest::SetUp();
        addUser("RAE", "销售甲");
        addClient(901, "甲客户");
        addClient(902, "乙客户");
        addOrder("R-B", 901);
        addOrder("R-A", 901);
        addOrder("R-C", 902);
        addOrder("R-OFF", 901, "RAE", 0);
        addOrder("R-NOAE", 901, "NOBODY");
        addLine(15, "R-B", "300.00");
        addLine(11, "R-B", "100.00");
        addLine(12, "R-A", "200.00");
        addLine(13, "R-A", "50.00", 0);         // not audited
        addLine(14, "R-C", "70.00");            // another client
        addLine(16, "R-OFF", "80.00");          // inactive order
        addLine(17, "R-NOAE", "90.00");         // order without a salesperson row
        addLine(18, "R-A", "40.00");
        addDocument("Balance", 2026120001);
        addDocumentLine("Balance", 2026120001, 18, "40.00");  // fully received
        addDocument("Invoice", 2026120003);
        addDocumentLine("Invoice", 2026120003, 11, "100.00");  // fully applied for
    }
};

TEST_P(LinePickerTest, OffersThePartysAuditedActiveLinesUnderTheRuleLessTheTakenOnes)
{
    struct Case {
        LineAmountRule rule;
        QList<qint64> taken;
        QList<qint64> expected;
    };
    const Case cases[] = {
        // By order number, then line ID; the order without a salesperson row is offered.
        {LineAmountRule::OutstandingAboveZero, {}, {12, 11, 15, 17}},
        {LineAmountRule::OutstandingAboveZero, {12, 15}, {11, 17}},
        {LineAmountRule::OutstandingNotZero, {17}, {12, 11, 15}},
        {LineAmountRule::NotInvoicedAboveZero, {}, {12, 18, 15, 17}},
    };
    for (const Case& c : cases) {
        LinePicker picker(receivablePickerSetup({.partyId = 901, .takenIds = c.taken, .rule = c.rule}));
        // The rule's number labels a failing case.
        EXPECT_EQ(listed(*picker.list()), c.expected) << int(c.rule);
    }
}

TEST_P(LinePickerTest, DoubleClickTogglesAndTheTickedLinesComeBackTyped)
{
    LinePicker picker(receivablePickerSetup({.partyId = 901}));
    grid::Grid& g = *picker.list();
    ASSERT_EQ(listed(*picker.list()), (QList<qint64>{12, 11, 15, 17}));
    emit g.rowDoubleClicked(2);
    emit g.rowDoubleClicked(0);
    emit g.rowDoubleClicked(3);
    emit g.rowDoubleClicked(3);  // unticked again
    emit g.rowDoubleClicked(-1); // the header: nothing
    const QList<FinanceLine> lines = picker.answer();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].id, 12);
    EXPECT_EQ(lines[0].orderId, "R-A");
    EXPECT_EQ(lines[0].partyId, 901);
    EXPECT_EQ(lines[0].partyName, "甲客户");
    // The dates are addOrder's defaults for R-A.
    EXPECT_EQ(lines[0].startDate, "20260105");
    EXPECT_EQ(lines[0].endDate, "20260331");
    EXPECT_EQ(lines[0].cost, Money::fromInt(200));
    EXPECT_EQ(lines[0].costLeft, Money::fromInt(200));
    EXPECT_EQ(lines[1].id, 15);
    // The Period cell joins both order dates, each written with dashes.
    EXPECT_EQ(g.text(0, "Period"), "2026-01-05-2026-03-31");

    // 确定 hands them over; 取消 nothing.
    QTimer::singleShot(0, &picker, [&picker] { picker.okButton()->click(); });
    // The zero-delay timer fires only once runPicker's event loop is running, so the click reaches
    // the shown picker; OK returns both ticked lines.
    const auto taken = dialogs::runPicker(picker);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->size(), 2);
    QTimer::singleShot(0, &picker, [&picker] { picker.cancelButton()->click(); });
    EXPECT_FALSE(dialogs::runPicker(picker).has_value());
}

TEST_P(LinePickerTest, TheFilterNarrowsTheRequestAndNeverWidensIt)
{
    LinePicker picker(receivablePickerSetup({.partyId = 901, .takenIds = {15}}));
    ASSERT_EQ(listed(*picker.list()), (QList<qint64>{12, 11, 17}));
    const auto filterBy = [&picker](const QString& orderId) {
        // The order number is written into row 3 of the filter dialog's grid.
        answerFilter([&picker] { picker.filter(); }, "应收款信息查询", 3, orderId);
    };
    filterBy("R-B");
    // R-B's other line, 15, is taken and does not come back.
    EXPECT_EQ(listed(*picker.list()), (QList<qint64>{11}));
    // An order of another client, or the taken line's, stays out.
    filterBy("R-C");
    EXPECT_TRUE(listed(*picker.list()).isEmpty());
    // No condition gives back the request.
    filterBy("");
    EXPECT_EQ(listed(*picker.list()), (QList<qint64>{12, 11, 17}));
}

K7_DB_TEST_SUITE(LinePickerTest);

} // namespace
} // namespace k7::receivables::test

/*
 * Tests the receivables window over order payment lines for the user's clients and one client of
 * another user, with receipts, a bad debt, an adjustment and an invoice against some of the lines.
 * It checks which lines each mode and status lists, that the totals row stays last through sorting
 * and reloads, the log rows the window writes, ticking with its audit and unaudit guards, the
 * rights each button follows with the lines handed to a follow-up editor, and that the detail tabs
 * read once per line. SetUp runs before each test, so every test starts from the same data.
 */
#include "finance/ReceivablesWindow.h"

#include "core/Hooks.h"

#include "finance/LineListHelpers.h"
#include "finance/LinesFixture.h"
#include "finance/RecordingEditors.h"

#include <QAbstractItemView>
#include <QTableView>
#include <QTest>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTabWidget>

namespace k7::receivables::test {
namespace {

class ReceivablesListTest : public LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        session().strUserID = "RFIN";
        session().strGroupID = "RGRP";
        // Only the user's own clients are in scope, so client 902 drops out.
        session().blnAllClients = false;
        session().intDisplayMode = 0;
        session().strRights = "1111";
        addUser("RAE", "销售甲");
        addClient(901, "甲客户");
        addClient(902, "乙客户", "SOMEONE");  // another user's client
        addClient(903, "丙客户");
        addOrder("R-A", 901);
        addOrder("R-B", 901);
        addOrder("R-C", 902);
        addOrder("R-D", 903);
        addLine(21, "R-A", "100.00", 1, "20260110");  // paid
        addLine(22, "R-A", "200.00", 1, "20260120");  // bad debt 20
        addLine(23, "R-B", "300.00", 1, "20260130");  // adjusted +10, applied 50
        addLine(24, "R-B", "400.00", 0, "20260205");  // not audited
        addLine(25, "R-C", "500.00", 1, "20260210");  // out of scope
        addLine(27, "R-D", "1000.00", 1, "20260101"); // two receipts
        addDocument("Balance", 2026120001);
        addDocument("Balance", 2026120002);
        addDocumentLine("Balance", 2026120001, 21, "100.00");
        addDocumentLine("Balance", 2026120001, 27, "100.00");
        addDocumentLine("Balance", 2026120002, 27, "50.50");
        addDocument("Bad", 2026120004);
        addDocumentLine("Bad", 2026120004, 22, "20.00");
        addDocument("Alter", 2026120005);
        addDocumentLine("Alter", 2026120005, 23, "10.00");
        addDocument("Invoice", 2026120003);
        addDocumentLine("Invoice", 2026120003, 23, "50.00");
    }
};

TEST_P(ReceivablesListTest, OpensOnUnpaidAuditedLinesOfTheUsersClientsWithServerTotalsLast)
{
    ReceivablesWindow w;
    EXPECT_TRUE(w.findChild<QRadioButton*>("optMode0")->isChecked());
    EXPECT_TRUE(w.findChild<QRadioButton*>("optStatus0")->isChecked());
    // Mode 0 and status 0 leave out 21, which is paid, 24, which is not audited, and 25, which
    // belongs to another user's client.
    ASSERT_EQ(listed(w), (QList<qint64>{22, 23, 27})) << seams.messages.texts().join("\n").toStdString();
    grid::Grid& g = *w.grid();
    const int last = g.rowCount() - 1;
    ASSERT_EQ(g.rowKind(last), grid::RowKind::Total);
    EXPECT_EQ(g.rowData(last).toInt(), 1);
    EXPECT_EQ(g.text(last, "Order_ID"), "合计:  3");
    EXPECT_EQ(Money::fromVariant(g.value(last, "Cost")), Money::fromString("1490"));
    EXPECT_EQ(Money::fromVariant(g.value(last, "Cost_Left")), Money::fromString("1339.50"));
    EXPECT_EQ(Money::fromVariant(g.value(last, "Cost_Invoice")), Money::fromString("50"));
    EXPECT_EQ(Money::fromVariant(g.value(last, "Cost_Balance")), Money::fromString("150.50"));
    EXPECT_EQ(g.text(rowOf(w, 22), "Period"), "2026-01-05/2026-03-31");

    // The bad-debt line is red from column 1 on; the tick column keeps its colour.
    const auto fore = [&g](int r, int c) { return g.model()->data(g.model()->index(r, c), Qt::ForegroundRole).value<QColor>(); };
    EXPECT_EQ(fore(rowOf(w, 22), 3), QColor(Qt::red));
    EXPECT_NE(fore(rowOf(w, 22), 0), QColor(Qt::red));
    EXPECT_NE(fore(rowOf(w, 23), 3), QColor(Qt::red));

    // 已付 and 全部.
    w.findChild<QRadioButton*>("optMode1")->click();
    EXPECT_EQ(listed(w), (QList<qint64>{21}));
    w.findChild<QRadioButton*>("optStatus2")->click();
    w.findChild<QRadioButton*>("optMode2")->click();
    // Every status and every mode: all of the user's lines, audited or not, with 25 still out of
    // scope.
    EXPECT_EQ(listed(w), (QList<qint64>{21, 22, 23, 24, 27}));
}

TEST_P(ReceivablesListTest, HeaderSortKeepsTotalsLastAndTheNextLoadOrdersByTheMappedField)
{
    ReceivablesWindow w;
    grid::Grid& g = *w.grid();
    // Descending by deadline: 23 (0130), 22 (0120), 27 (0101).
    g.sortByColumn(g.columnByKey("Deadline"), Qt::DescendingOrder);
    EXPECT_EQ(listed(w), (QList<qint64>{23, 22, 27}));
    EXPECT_EQ(g.rowKind(g.rowCount() - 1), grid::RowKind::Total);
    // A line added meanwhile comes in the server's order at F5.
    addLine(28, "R-A", "10.00", 1, "20260125");
    w.refresh();
    EXPECT_EQ(listed(w), (QList<qint64>{23, 28, 22, 27}));
    EXPECT_EQ(g.rowKind(g.rowCount() - 1), grid::RowKind::Total);

    // The tick column has no field: a click there changes nothing.
    g.sortByColumn(0, Qt::AscendingOrder);
    w.refresh();
    EXPECT_EQ(listed(w), (QList<qint64>{23, 28, 22, 27}));
}

TEST_P(ReceivablesListTest, TheCurrentLineIsKeptAcrossAReload)
{
    ReceivablesWindow w;
    w.grid()->setCurrentCell(rowOf(w, 27), 3);
    addLine(20, "R-A", "5.00");  // listed before it
    w.refresh();
    // The current line is kept by its id, not by its row, which moved down by one.
    EXPECT_EQ(w.currentLineId(), 27);
}

TEST_P(ReceivablesListTest, LogsLoadsAndPrintsWithoutAKeyAndCtrlLOpensOnTheProgramAlone)
{
    QStringList asked;
    // Records the program and key each log request would open with.
    core::hooks().showLog = [&](QWidget*, const QString& program, const QString& key) { asked << program + "|" + key; };
    ReceivablesWindow w;
    w.grid()->setCurrentCell(rowOf(w, 23), 3);
    QTest::keyClick(w.grid()->view(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(w.grid()->view(), Qt::Key_L, Qt::ControlModifier);
    core::hooks().showLog = nullptr;
    // The rows carry no key: a key in the viewer would hide every one of them.
    EXPECT_EQ(asked, QStringList{"ReceiveQuery|"});
    // Ctrl+P writes a 打印 row and loading writes a 浏览 row, both with an empty key.
    EXPECT_EQ(rows("SELECT COALESCE(\"key\", ''), Action_Name, Description FROM Log WHERE Program_ID = 'ReceiveQuery' "
                   "ORDER BY Action_Name"),
              (QStringList{"|打印|打印应收款数据", "|浏览|查看应收款数据"}));
}

TEST_P(ReceivablesListTest, TheFilterStaysWithinTheUsersClients)
{
    ReceivablesWindow w;
    w.findChild<QRadioButton*>("optMode2")->click();
    const auto filterByClient = [&w](const QString& name) {
        // Answers the 客户应收款信息查询 dialog with name as the client filter.
        answerFilter([&w] { w.filter(); }, "客户应收款信息查询", 1, name);
    };
    filterByClient("客户");
    EXPECT_EQ(listed(w), (QList<qint64>{21, 22, 23, 27}));
    filterByClient("乙");
    // 乙客户 is another user's client, so nothing is listed and there is nothing to audit.
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_FALSE(button(w, "cmdAudit")->isEnabled());
}

TEST_P(ReceivablesListTest, TicksAuditAndUnauditWithTheirGuards)
{
    ReceivablesWindow w;
    w.findChild<QRadioButton*>("optStatus2")->click();
    grid::Grid& g = *w.grid();
    w.setTicks(true, true);
    for (int r = 0; r < g.rowCount(); ++r)
        EXPECT_EQ(g.isChecked(r, 0), g.rowKind(r) == grid::RowKind::Data) << r;
    w.setTicks(false, true);
    EXPECT_TRUE(w.tickedLineList().isEmpty());

    // A click in a line's box ticks it, as a user does; the totals row takes none.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The grid may hold more than one table view; the click goes to the visible one that shows
    // column 0.
    for (QAbstractItemView* v : g.findChildren<QAbstractItemView*>()) {
        auto* t = qobject_cast<QTableView*>(v);
        if (!t || !t->isVisible() || t->isColumnHidden(0) || t->columnWidth(0) == 0)
            continue;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
        // A click on the totals row's box ticks nothing.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(g.rowCount() - 1, 0)).center());
        break;
    }
    EXPECT_EQ(w.tickedLineList().size(), 1);
    EXPECT_TRUE(g.isChecked(0, 0));
    w.setTicks(false, true);

    // Nothing ticked.
    w.auditTicked(true);
    EXPECT_EQ(seams.messages.texts().value(0), "请选择要标记审核的记录!");

    // A mix of audited and not audited lines ends audited.
    tick(w, {22, 24});
    w.auditTicked(true);
    EXPECT_EQ(rows("Select ID From ad_Order_Payment Where Audit_Flag=0"), QStringList());
    EXPECT_TRUE(w.tickedLineList().isEmpty());  // the reload clears the ticks

    // Unaudit is refused as a whole while a document line points at one of them.
    const struct {
        qint64 other;
        const char* message;
    } cases[] = {
        {27, "所选应收款存在销帐数据,不能取消审核!"},
        {22, "所选应收款存在坏帐数据,不能取消审核!"},
        {23, "所选应收款存在调整数据,不能取消审核!"},  // adjustment before invoice
    };
    for (const auto& c : cases) {
        seams.messages.clear();
        tick(w, {24, c.other});
        w.auditTicked(false);
        EXPECT_EQ(seams.messages.texts().value(1), QString::fromUtf8(c.message));
        EXPECT_EQ(rows("Select Audit_Flag From ad_Order_Payment Where ID=24"), QStringList{"1"});
        w.setTicks(false, true);
    }
    seams.messages.clear();
    tick(w, {24});
    w.auditTicked(false);
    EXPECT_EQ(rows("Select Audit_Flag From ad_Order_Payment Where ID=24"), QStringList{"0"});
}

TEST_P(ReceivablesListTest, ButtonsFollowTheRightsAndHandOverExactlyTheTickedLines)
{
    grant("Alter", "1000");
    grant("BadAccount", "0100");
    grant("ClientInvoice", "1000");
    // Without the Lock right both audit and unaudit are disabled.
    session().strRights = "1110";  // no Lock
    ReceivablesWindow w;
    EXPECT_TRUE(button(w, "cmdAlter")->isEnabled());
    EXPECT_FALSE(button(w, "cmdBad")->isEnabled());
    EXPECT_TRUE(button(w, "cmdInvoice")->isEnabled());
    EXPECT_FALSE(button(w, "cmdAudit")->isEnabled());
    EXPECT_FALSE(button(w, "cmdCancel")->isEnabled());

    RecordingEditors editors(true);
    // Two clients: refused before anything opens, with the list tab shown.
    w.findChild<QRadioButton*>("optStatus2")->click();
    w.tabs()->setCurrentIndex(1);
    tick(w, {22, 27});
    button(w, "cmdAlter")->click();
    EXPECT_EQ(seams.messages.texts().value(0), "所选订单客户必须一致!");
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    EXPECT_TRUE(editors.calls.isEmpty());

    w.setTicks(false, true);
    // Ticked as 23 then 22, but handed over in the list's order, 22 then 23.
    tick(w, {23, 22});
    button(w, "cmdInvoice")->click();
    ASSERT_EQ(editors.calls.size(), 1);
    const RecordingEditors::Call& call = editors.calls[0];
    EXPECT_EQ(call.kind, FollowUpKind::InvoiceApplication);
    EXPECT_EQ(call.lines.partyId, 901);
    EXPECT_EQ(call.lines.partyName, "甲客户");
    ASSERT_EQ(call.lines.ids(), (QList<qint64>{22, 23}));  // list order
    EXPECT_EQ(call.lines.lines[1].cost, Money::fromString("310"));
    EXPECT_EQ(call.lines.lines[1].costInvoice, Money::fromString("50"));
    EXPECT_EQ(call.lines.lines[1].startDate, "20260105");
    // The editor saved: the list reloads without ticks.
    EXPECT_TRUE(w.tickedLineList().isEmpty());
}

TEST_P(ReceivablesListTest, DetailTabsReadOncePerLineWithTheirTotals)
{
    ReceivablesWindow w;
    grid::Grid& g = *w.grid();
    g.setCurrentCell(rowOf(w, 27), 3);
    w.tabs()->setCurrentIndex(3);
    grid::Grid& receipts = *w.detailGrid(3);
    ASSERT_EQ(receipts.rowCount(), 3);
    EXPECT_EQ(receipts.text(0, "Balance_ID"), "2026120001");
    EXPECT_EQ(receipts.text(2, "Balance_ID"), "合计:");
    EXPECT_EQ(Money::fromVariant(receipts.value(2, "Cost")), Money::fromString("150.50"));
    // Opening a detail tab reads it once for the current line.
    EXPECT_EQ(w.detailReads(3), 1);
    // Back and forth on the same line reads nothing again.
    w.tabs()->setCurrentIndex(0);
    w.tabs()->setCurrentIndex(3);
    EXPECT_EQ(w.detailReads(3), 1);
    // Another line: read again; a line without receipts shows no totals row.
    g.setCurrentCell(rowOf(w, 23), 3);
    w.tabs()->setCurrentIndex(1);
    EXPECT_EQ(w.detailGrid(1)->rowCount(), 2);
    w.tabs()->setCurrentIndex(3);
    EXPECT_EQ(w.detailReads(3), 2);
    EXPECT_EQ(receipts.rowCount(), 0);
    // The totals row current: headers only.
    g.setCurrentCell(g.rowCount() - 1, 3);
    w.tabs()->setCurrentIndex(2);
    // With the totals row current the detail tab shows no rows at all.
    EXPECT_EQ(w.detailGrid(2)->rowCount(), 0);
}

K7_DB_TEST_SUITE(ReceivablesListTest);

} // namespace
} // namespace k7::receivables::test

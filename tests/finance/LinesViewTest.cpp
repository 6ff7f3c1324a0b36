#include "finance/LinesFixture.h"
#include "finance/data/ReceivableLines.h"
#include "support/LockWait.h"

#include <QDate>

namespace k7::receivables::test {
namespace {

class LinesViewTest : public LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        addClient(901, "甲客户");
        addOrder("R-A", 901);
        addLine(31, "R-A", "1000.00", 1, QDate::currentDate().addDays(-10).toString("yyyyMMdd"));
        addLine(32, "R-A", "500.00");
    }
    // Each call builds a new store from the session's user context.
    ReceivableLines store() { return ReceivableLines(db(), UserContext::fromSession(session())); }
};

TEST_P(LinesViewTest, OneRowPerLineWithEachSumZeroWithoutDocuments)
{
    const QString sums = "Select ID,Cost_Alter,Cost_Bad,Cost_Balance,Cost_Invoice,Date_Num From v_OrderPaymentDetail "
                         "Where Order_ID='R-A' Order By ID";
    EXPECT_EQ(rows("Select Count(*) From v_OrderPaymentDetail Where Order_ID='R-A'"), QStringList{"2"});
    const QStringList before = rows(sums);
    ASSERT_EQ(before.size(), 2);
    // The text must also be non-empty, so a missing sum cannot pass as zero.
    const auto zero = [](const QString& f) { return Money::fromString(f).isZero() && !f.isEmpty(); };
    for (const QString& row : before) {
        const QStringList f = row.split('|');
        EXPECT_TRUE(zero(f[1]) && zero(f[2]) && zero(f[3]) && zero(f[4])) << row.toStdString();
    }
    EXPECT_EQ(before[0].split('|')[5].toInt(), 10);

    // One document of each kind, and two of one kind on one line: still one row per line.
    for (const char* kind : {"Alter", "Bad", "Balance", "Invoice"})
        addDocumentLine(kind, 2026120011, 31, "10.25");
    addDocumentLine("Balance", 2026120012, 31, "100.00");
    addDocumentLine("Alter", 2026120013, 31, "-5.00");
    const QStringList after = rows(sums);
    ASSERT_EQ(after.size(), 2);
    const QStringList f = after[0].split('|');
    // Alter sums to 10.25 + (-5.00) = 5.25, and Balance to 10.25 + 100.00 = 110.25.
    EXPECT_EQ(Money::fromString(f[1]), Money::fromString("5.25"));
    EXPECT_EQ(Money::fromString(f[2]), Money::fromString("10.25"));
    EXPECT_EQ(Money::fromString(f[3]), Money::fromString("110.25"));
    EXPECT_EQ(Money::fromString(f[4]), Money::fromString("10.25"));
    EXPECT_TRUE(zero(after[1].split('|')[3]));
}

TEST_P(LinesViewTest, OneUsersListWalksTheOrdersByNumberOnSqlite)
{
    // The plan check reads SQLite's EXPLAIN QUERY PLAN output and has no meaning on PostgreSQL.
    if (db().driver() == DbDriver::Postgres)
        GTEST_SKIP() << "PostgreSQL plans the scope with statistics";
    UserContext scoped;
    scoped.userId = QStringLiteral("u1");
    // With allClients false, the scope condition limits the list to the clients user u1 can see.
    scoped.allClients = false;
    const SqlFragment q = SqlFragment(ReceivableLines::listSelect())
        + ReceivableLines::listCondition(ReceivableLines(db(), scoped).scopeCondition(), PaymentState::Unpaid,
                                         AuditState::Audited)
        + QStringLiteral("Order By O.Order_ID Asc");
    Recordset plan;
    ASSERT_TRUE(db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + q.text, q.params, plan));
    QStringList steps;
    for (int r = 0; r < plan.size(); ++r)
        steps << plan.text(r, plan.fieldCount() - 1);
    // "TEMP B-TREE FOR ORDER BY" in the plan would mean the rows are sorted after they are read
    // instead of being walked in Order_ID order.
    EXPECT_FALSE(steps.join('\n').contains(QStringLiteral("TEMP B-TREE FOR ORDER BY"))) << steps.join('\n').toStdString();
}

TEST_P(LinesViewTest, SelectionChecksInTheirOrder)
{
    const auto line = [](qint64 party, bool audited, const char* left, const char* cost = "100", const char* invoiced = "0") {
        FinanceLine l;
        l.partyId = party;
        l.audited = audited;
        l.costLeft = Money::fromString(left);
        l.cost = Money::fromString(cost);
        l.costInvoice = Money::fromString(invoiced);
        return l;
    };
    // An empty message means selectionProblem accepts the selection. A negative amount left (-5)
    // is accepted for Outstanding, so only zero is refused. For Invoice, the test is cost minus
    // invoiced: 100 − 100 = 0 is refused, while 100 − 40 passes even with nothing left to pay.
    const struct {
        QList<FinanceLine> ticked;
        SelectionPurpose purpose;
        QString message;
    } cases[] = {
        {{}, SelectionPurpose::Outstanding, "订单选择不能为空!"},
        // The client comes before the audit of the second line.
        {{line(1, true, "5"), line(2, false, "5")}, SelectionPurpose::Outstanding, "所选订单客户必须一致!"},
        {{line(1, false, "5")}, SelectionPurpose::Outstanding, "订单应收款未审核!"},
        {{line(1, true, "0")}, SelectionPurpose::Outstanding, "订单未付金额不能为0!"},
        {{line(1, true, "-5")}, SelectionPurpose::Outstanding, ""},
        {{line(1, true, "5", "100", "100")}, SelectionPurpose::Invoice, "订单未开票金额不能为0!"},
        {{line(1, true, "0", "100", "40")}, SelectionPurpose::Invoice, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectionProblem(c.ticked, c.purpose), c.message) << c.message.toStdString();
}

// Ticked lines of several orders are written each under its own order; one
// whose ID names another order's line than the list read leaves every line
// as it was.
TEST_P(LinesViewTest, AuditWritesEachLineOnlyUnderTheOrderItWasListedUnder)
{
    addOrder("R-B", 901);
    addLine(33, "R-B", "300.00", 0);
    exec("Update ad_Order_Payment Set Audit_Flag=0");
    const QString flags = "Select ID,Audit_Flag From ad_Order_Payment Order By ID";
    // The lines come from two orders in mixed order, and each is matched against the order it is
    // listed under.
    ASSERT_TRUE(store().audit({listedLine(31, "R-A"), listedLine(33, "R-B"), listedLine(32, "R-A")}).ok());
    EXPECT_EQ(rows(flags), (QStringList{"31|1", "32|1", "33|1"}));

    struct Case {
        const char* what;
        QList<FinanceLine> lines;
    };
    const Case cases[] = {
        {"another order's line", {listedLine(31, "R-A"), listedLine(33, "R-A")}},
        {"a line gone", {listedLine(34, "R-B"), listedLine(32, "R-A")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status s = store().unaudit(c.lines);
        ASSERT_FALSE(s.ok());
        // Either mismatch is reported as Changed with the same "reload" text.
        EXPECT_EQ(s.error().kind, StoreError::Kind::Changed);
        EXPECT_EQ(s.error().text, "数据已被更新,请重新查询!");
        EXPECT_EQ(rows(flags), (QStringList{"31|1", "32|1", "33|1"}));
    }
}

TEST_P(LinesViewTest, UnauditWaitsForADocumentTakingTheLineAndThenRefuses)
{
    // SQLite lets one writer in at a time, so a second connection could not wait on a row lock
    // there.
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    // This user's document save holds the line while it writes its document line.
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(db().exec("Select ID From ad_Order_Payment Where ID=31 For Update"));
    Status unaudited = ok();
    k7::test::SecondConnection other(testDb().settings(), [&](Database& second) {
        unaudited = ReceivableLines(second, UserContext{}).unaudit({listedLine(32, "R-A"), listedLine(31, "R-A")});
    });
    // PostgreSQL reports a wait on another transaction's row lock with the lock type
    // "transactionid".
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    // The bad-debt line is written while the lock is held, so unaudit sees it only after the
    // commit.
    addDocumentLine("Bad", 2026120019, 31, "1.00");
    ASSERT_TRUE(db().commit());
    other.join();
    ASSERT_FALSE(unaudited.ok());
    EXPECT_EQ(unaudited.error().text, "所选应收款存在坏帐数据,不能取消审核!");
    EXPECT_EQ(rows("Select Audit_Flag From ad_Order_Payment Where ID=32"), QStringList{"1"});
}

K7_DB_TEST_SUITE(LinesViewTest);

} // namespace
} // namespace k7::receivables::test

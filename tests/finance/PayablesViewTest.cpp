/*
 * Checks the v_VendorPaymentDetail view and the adjustment delete routine directly against the
 * database, with no window. SetUp writes one vendor, one purchase order and two audited payable
 * lines: 51, due ten days before today, and 52. The tests add adjustment, voucher and application
 * lines and then read the view's per-line sums, call the registered delete routine, or unaudit
 * from a second connection while the first holds a row lock.
 */
#include "lists/data/ListDefinition.h"
#include "finance/PayablesFixture.h"
#include "finance/data/PayableLines.h"
#include "support/LockWait.h"

#include <QDate>

namespace k7::receivables::test {
namespace {

class PayablesViewTest : public PayablesTest {
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        addVendor(31, "甲媒体");
        addPurchase("P-A", 31);
        addPayable(51, "P-A", "1000.00", 1, QDate::currentDate().addDays(-10).toString("yyyyMMdd"));
        addPayable(52, "P-A", "500.00");
    }
    QString unpaid(qint64 id)
    {
        // The unpaid amount as the view gives it is cost plus adjustments less vouchers;
        // applications do not enter it.
        return rows("Select Cost+Cost_Alter-Cost_Balance From v_VendorPaymentDetail Where ID=?", {id}).value(0);
    }
};

TEST_P(PayablesViewTest, OneRowPerLineWithEachSumZeroWithoutDocuments)
{
    const QString sums = "Select ID,Cost_Alter,Cost_Balance,Cost_App,Date_Num,Vendor_Name,Order_Month From "
                         "v_VendorPaymentDetail Where Purchase_ID='P-A' Order By ID";
    const QStringList before = rows(sums);
    ASSERT_EQ(before.size(), 2);
    // A sum must be present and zero, so an empty field fails.
    const auto zero = [](const QString& f) { return !f.isEmpty() && Money::fromString(f).isZero(); };
    for (const QString& row : before) {
        const QStringList f = row.split('|');
        EXPECT_TRUE(zero(f[1]) && zero(f[2]) && zero(f[3])) << row.toStdString();
    }
    // Date_Num for 51 is 10, because its deadline is ten days before today.
    EXPECT_EQ(before[0].split('|')[4].toInt(), 10);
    EXPECT_EQ(before[0].split('|')[5], "甲媒体");
    EXPECT_EQ(before[0].split('|')[6], "202601");

    // Every voucher counts; two documents of a kind on one line still give one row.
    for (const char* kind : {"Alter", "Balance", "App"})
        addVendorDocumentLine(kind, 2026010011, 51, "10.25");
    addVendorDocumentLine("Balance", 2026010012, 51, "100.00");
    addVendorDocumentLine("Alter", 2026010013, 51, "-5.00");
    const QStringList after = rows(sums);
    ASSERT_EQ(after.size(), 2);
    const QStringList f = after[0].split('|');
    // Alter is 10.25−5=5.25, Balance is 10.25+100=110.25 and App is 10.25.
    EXPECT_EQ(Money::fromString(f[1]), Money::fromString("5.25"));
    EXPECT_EQ(Money::fromString(f[2]), Money::fromString("110.25"));
    EXPECT_EQ(Money::fromString(f[3]), Money::fromString("10.25"));
    EXPECT_TRUE(zero(after[1].split('|')[2]));
}

TEST_P(PayablesViewTest, TheAdjustmentsDeleteTakesItsLinesAndIsRefusedWhereItWouldOverpay)
{
    // Registers deletePayableAdjustment under the name that DeleteRecord is called with.
    lists::RegisterDeleteRoutine("dt_DeleteVendorAlter_withcheck", deletePayableAdjustment);
    addVendorDocument("Alter", 2026010001, 31);
    addVendorDocumentLine("Alter", 2026010001, 51, "-100.00");
    addVendorDocumentLine("Alter", 2026010001, 52, "20.00");
    addVendorDocument("Alter", 2026010002, 31);
    addVendorDocumentLine("Alter", 2026010002, 52, "100.00");
    addVendorDocumentLine("Balance", 2026010003, 52, "600.00");  // paid in full with both raises
    ASSERT_EQ(Money::fromString(unpaid(51)), Money::fromString("900"));

    // Taking a raise back from a line paid in full is refused as a whole.
    DbError e;
    // Removing the +100 would leave 52 at 500+20−600=−80, so the delete is refused and its detail
    // line stays.
    EXPECT_FALSE(lists::DeleteRecord(db(), "dt_DeleteVendorAlter_withcheck", 2026010002, &e));
    EXPECT_EQ(e.text, "删除后应付款余额将小于0,不能删除该调帐单!");
    EXPECT_EQ(rows("Select Count(*) From fa_Vendor_Alter_Detail Where Alter_ID=2026010002"), QStringList{"1"});

    // An audited one stays.
    exec("Update fa_Vendor_Alter Set Status=1 Where Alter_ID=2026010001");
    // Status 1 refuses the delete although neither line would go negative: 51 would be 1000 and 52
    // would be 500+100−600=0.
    EXPECT_FALSE(lists::DeleteRecord(db(), "dt_DeleteVendorAlter_withcheck", 2026010001, &e));
    EXPECT_EQ(rows("Select Count(*) From fa_Vendor_Alter_Detail Where Alter_ID=2026010001"), QStringList{"2"});

    // Otherwise header and lines go, and the unpaid amount rises back.
    exec("Update fa_Vendor_Alter Set Status=0 Where Alter_ID=2026010001");
    // With the vouchers cleared, removing 2026010001's lines cannot drive either line negative.
    exec("Delete From fa_Vendor_Balance_Detail");
    ASSERT_TRUE(lists::DeleteRecord(db(), "dt_DeleteVendorAlter_withcheck", 2026010001, &e)) << e.text.toStdString();
    EXPECT_EQ(rows("Select Count(*) From fa_Vendor_Alter_Detail Where Alter_ID=2026010001"), QStringList{"0"});
    EXPECT_EQ(rows("Select Count(*) From fa_Vendor_Alter Where Alter_ID=2026010001"), QStringList{"0"});
    EXPECT_EQ(Money::fromString(unpaid(51)), Money::fromString("1000"));
    EXPECT_EQ(Money::fromString(unpaid(52)), Money::fromString("600"));
}

TEST_P(PayablesViewTest, UnauditWaitsForAnAllocationTakingTheLineAndThenRefuses)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    // A voucher's save holds the line while it writes its allocation line.
    ASSERT_TRUE(db().begin());
    // This connection holds row 51 in an open transaction, so the second connection's unaudit of
    // 52 and 51 blocks on it.
    ASSERT_TRUE(db().exec("Select ID From ad_Purchase_Payment Where ID=51 For Update"));
    Status unaudited = ok();
    k7::test::SecondConnection other(testDb().settings(), [&](Database& second) {
        unaudited = PayableLines(second, UserContext{}).unaudit({listedPayable(52, "P-A"), listedPayable(51, "P-A")});
    });
    // Waits until the second connection is blocked on a transaction lock before the voucher line
    // is written.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    addVendorDocumentLine("Balance", 2026010019, 51, "1.00");
    // The commit releases the lock together with the new voucher line, and the unaudit that was
    // waiting then sees that line.
    ASSERT_TRUE(db().commit());
    other.join();
    ASSERT_FALSE(unaudited.ok());
    EXPECT_EQ(unaudited.error().text, "所选应付款存在销帐数据,不能取消审核!");
    EXPECT_EQ(rows("Select Audit_Flag From ad_Purchase_Payment Where ID=52"), QStringList{"1"});
}

K7_DB_TEST_SUITE(PayablesViewTest);

} // namespace
} // namespace k7::receivables::test

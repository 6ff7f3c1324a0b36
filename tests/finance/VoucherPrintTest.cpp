// The allocation statement of a payment voucher.
#include "StatementPrintFixture.h"
#include "finance/data/Vouchers.h"

namespace k7::test {
namespace {

// Gives the shared statement fixture the voucher side: its statement and title, the header table
// with its party column, the payable table keyed by Purchase_ID with purchase P1, and the
// allocation table.
class VoucherPrintTest : public StatementPrintFixture {
protected:
    StatementSide side() const override
    {
        return {receivables::voucherStatement(), "付款核销明细单", "fa_Vendor_Balance", "Vendor_ID",
                "ad_Purchase_Payment", "Purchase_ID", "P1", "fa_Vendor_Balance_Detail"};
    }
};

TEST_P(VoucherPrintTest, FromTheFifteenthLineEachLineCopiesTheRowAbove)
{
    // The check reads header cells in rows 2 and 3 and the first line in row 6. For n of 15, row
    // 20 (row 6 plus 14) holds 第15期.
    printBoth([](const QJsonObject& b, int n) {
        const auto v = [&](const char* cell) { return valueAt(b, cell); };
        EXPECT_EQ(QStringList({v("C2").toString(), v("J2").toString(), v("C3").toString(), v("F3").toString(),
                               v("J3").toString()}),
                  QStringList({"2026-12-03", "Alpha Media", "PZ-7", "电汇", "首付"}));
        EXPECT_EQ(v("F2").toDouble(), 9000);
        // The first line: the purchase and the vendor's contract; voucher 9's 50 beside this one's 10.
        EXPECT_EQ(QStringList({v("B6").toString(), v("E6").toString(), v("F6").toString(), v("H6").toString()}),
                  QStringList({"米酒", "P1", "HT-1", "第1期"}));
        EXPECT_EQ(QList<double>({v("A6").toDouble(), v("I6").toDouble(), v("J6").toDouble(), v("K6").toDouble()}),
                  QList<double>({1, 100, 50, 10}));
        if (n == 15) {
            EXPECT_EQ(v("H20").toString(), "第15期");
        }
    });
}

TEST_P(VoucherPrintTest, AVoucherOutsideTheScopeKeepsTheTemplatesHeader)
{
    // The scope admits only vendor 2, while the voucher belongs to vendor 1. The vendor cell J2
    // stays empty, yet the line row still prints P1.
    const output::RunResult r = print("2026120001", SqlFragment(QStringLiteral("B.Vendor_ID = ?"), {2}));
    ASSERT_EQ(r.status, output::RunResult::Status::Done) << r.message.toStdString();
    const QJsonObject b = readBack(r.path);
    EXPECT_TRUE(valueAt(b, "J2").toString().isEmpty());
    EXPECT_EQ(valueAt(b, "E6").toString(), "P1");
}

K7_DB_TEST_SUITE(VoucherPrintTest);

} // namespace
} // namespace k7::test

// The write-off statement of a receipt.
#include "StatementPrintFixture.h"

namespace k7::test {
namespace {

class ReceiptPrintTest : public StatementPrintFixture {
protected:
    StatementSide side() const override
    {
        // The eight values, in the order StatementSide takes them, tie the shared fixture to the
        // receipt statement: its sheet title, the balance table and its party key, the
        // order-payment table and its order key, order O1, and the detail table.
        return {receivables::receiptStatement(), "入帐核销明细单", "fa_Client_Balance", "Client_ID",
                "ad_Order_Payment", "Order_ID", "O1", "fa_Client_Balance_Detail"};
    }
};

TEST_P(ReceiptPrintTest, FromTheFifteenthLineEachLineCopiesTheRowAbove)
{
    printBoth([](const QJsonObject& b, int n) {
        const auto v = [&](const char* cell) { return valueAt(b, cell); };
        EXPECT_EQ(v("C2").toString(), "2026-12-03");
        EXPECT_EQ(v("F2").toDouble(), 9000);
        EXPECT_EQ(v("J2").toString(), "Alpha");
        EXPECT_EQ(QStringList({v("C3").toString(), v("F3").toString(), v("J3").toString()}),
                  QStringList({"PZ-7", "电汇", "首付"}));
        // The first line in row 6; its other receipt's 50 beside this one's 10.
        EXPECT_EQ(v("A6").toDouble(), 1);
        EXPECT_EQ(QStringList({v("B6").toString(), v("E6").toString(), v("F6").toString(), v("H6").toString()}),
                  QStringList({"米酒", "O1", "K-1", "第1期"}));
        // I, J and K of the first line: the line's amount, what another receipt wrote off and what
        // this receipt wrote off.
        EXPECT_EQ(QList<double>({v("I6").toDouble(), v("J6").toDouble(), v("K6").toDouble()}),
                  QList<double>({100, 50, 10}));
        if (n == 15) {
            EXPECT_TRUE(b["data"][QStringLiteral("核销明细单")]["merges"].toArray().contains(QJsonValue("B20:D20")));
        }
    });
}

K7_DB_TEST_SUITE(ReceiptPrintTest);

} // namespace
} // namespace k7::test

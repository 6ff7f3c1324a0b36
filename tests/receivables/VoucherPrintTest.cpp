// The allocation statement of a payment voucher, read back by an
// independent reader and opened in a spreadsheet program.
#include "VoucherFixture.h"
#include "output/data/OutputRun.h"
#include "platform/workbook/ReadBack.h"
#include "receivables/data/Vouchers.h"
#include "support/Office.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace k7::test {
namespace {

class VoucherPrintTest : public VoucherFixture {
protected:
    void SetUp() override
    {
        VoucherFixture::SetUp();
        // The temporary directory must exist before its path becomes the session's temp path.
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Product_Name, Client_ID) VALUES (5, '米酒', 1)"));
        // Product 5 on order O1 supplies the product name checked in B6.
        ASSERT_TRUE(db().exec("UPDATE ad_Order SET Product_ID = 5 WHERE Order_ID = 'O1'"));
        // Voucher 1 pays 14 lines, voucher 2 fifteen; each line owes 100, the
        // voucher gives 10, and voucher 9 gave 50 to each first line.
        addVoucher(2026120009, 1, "100");
        for (const auto& [voucher, n] : {std::pair{2026120001, 14}, std::pair{2026120002, 15}}) {
            ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID, Balance_Date, Cost, Pay_Kind, "
                                  "Document_No, Remark) VALUES (?, 1, '20261203', 9000, '电汇', 'PZ-7', '首付')",
                                  {voucher}));
            for (int i = 0; i < n; ++i) {
                // IDs come from the voucher's last digit: 2026120001 gives 100 to 113, and
                // 2026120002 gives 200 to 214; deadlines 20271001 onward keep them due in
                // insertion order.
                const int id = (voucher % 10) * 100 + i;
                ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, "
                                      "Audit_Flag) VALUES (?, 'P1', ?, ?, 100, 1)",
                                      {id, QStringLiteral("第%1期").arg(i + 1), QStringLiteral("2027%1").arg(1001 + i)}));
                allocate(voucher, id, "10");
            }
            // Voucher 2026120009 allocates 50 to IDs 100 and 200, so row 6 shows that 50 in J6
            // beside the printed voucher's 10 in K6.
            allocate(2026120009, (voucher % 10) * 100, "50");
        }
    }
    output::RunResult print(const QString& voucher)
    {
        // The writer takes the voucher statement definition and an empty SqlFragment, so no scope
        // condition narrows the voucher's rows.
        receivables::WriteOffStatementWriter writer(receivables::voucherStatement(), SqlFragment());
        output::RunContext ctx{db()};
        return output::runOutput(writer, {voucher}, ctx, "核销明细单", "付款核销明细单");
    }
    QTemporaryDir tmp;
};

TEST_P(VoucherPrintTest, FromTheFifteenthLineEachLineCopiesTheRowAbove)
{
    for (const auto& [voucher, n] : {std::pair{"2026120001", 14}, std::pair{"2026120002", 15}}) {
        const output::RunResult r = print(QString::fromLatin1(voucher));
        ASSERT_EQ(r.status, output::RunResult::Status::Done) << r.message.toStdString();
        const QJsonObject b = readBack(r.path);
        const QString s = QStringLiteral("核销明细单");
        // Copies the cell's value out, since the cell object that cellOf returns does not outlive
        // the call.
        const auto v = [&](const char* cell) { return QJsonValue(cellOf(b, s, QString::fromLatin1(cell))["v"]); };
        // The header takes the balance date '20261203' as 2026-12-03 in C2 and the vendor name in
        // J2; row 3 carries the document number, the pay kind and the remark.
        EXPECT_EQ(QStringList({v("C2").toString(), v("J2").toString(), v("C3").toString(), v("F3").toString(),
                               v("J3").toString()}),
                  QStringList({"2026-12-03", "Alpha Media", "PZ-7", "电汇", "首付"}));
        EXPECT_EQ(v("F2").toDouble(), 9000);
        // The first line: the purchase and the vendor's contract; voucher 9's 50 beside this one's 10.
        EXPECT_EQ(QStringList({v("B6").toString(), v("E6").toString(), v("F6").toString(), v("H6").toString()}),
                  QStringList({"米酒", "P1", "HT-1", "第1期"}));
        // A6 numbers the line, I6 holds the 100 owed, J6 the other voucher's 50 and K6 this
        // voucher's 10.
        EXPECT_EQ(QList<double>({v("A6").toDouble(), v("I6").toDouble(), v("J6").toDouble(), v("K6").toDouble()}),
                  QList<double>({1, 100, 50, 10}));
        // Line n sits in row 5 + n, so the last line is row 19 or row 20.
        EXPECT_EQ(cellOf(b, s, "A" + QString::number(5 + n))["v"].toDouble(), n) << n;
        // The notes label moves from row 20 to row 21 only when a fifteenth line pushes it down.
        EXPECT_EQ(cellOf(b, s, n == 15 ? "A21" : "A20")["v"].toString(), "说明:") << n;
        if (n == 15) {
            // H20 holds the fifteenth line's instalment, so row 20 became a line row.
            EXPECT_EQ(cellOf(b, s, "H20")["v"].toString(), "第15期");
            // GTEST_SKIP ends the whole test, which is why the conversion checks come only in the
            // final, 15-line case.
            if (!Office::available())
                GTEST_SKIP() << "LibreOffice is not installed";
            QString error;
            const QString csv = Office::firstSheetAsCsv(r.path, &error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            if (csv.isEmpty())
                GTEST_SKIP() << "LibreOffice wrote an empty conversion of " << r.path.toStdString();
            EXPECT_TRUE(csv.contains("第15期")) << csv.toStdString();
            EXPECT_TRUE(csv.contains("付款核销明细单")) << csv.toStdString();
        }
    }
}

TEST_P(VoucherPrintTest, AVoucherOutsideTheScopeKeepsTheTemplatesHeader)
{
    // Vendor 1 owns voucher 2026120001, so the condition Vendor_ID = 2 matches nothing for the
    // header, yet the export still completes.
    receivables::WriteOffStatementWriter writer(receivables::voucherStatement(),
                                                SqlFragment(QStringLiteral("B.Vendor_ID = ?"), {2}));
    output::RunContext ctx{db()};
    const output::RunResult r = output::runOutput(writer, {"2026120001"}, ctx, "核销明细单", "付款核销明细单");
    ASSERT_EQ(r.status, output::RunResult::Status::Done) << r.message.toStdString();
    const QJsonObject b = readBack(r.path);
    // J2, the vendor name, stays as the template has it, while E6 still shows the line's purchase
    // P1.
    EXPECT_TRUE(cellOf(b, "核销明细单", "J2")["v"].toString().isEmpty());
    EXPECT_EQ(cellOf(b, "核销明细单", "E6")["v"].toString(), "P1");
}

// Registers the suite, which the TEST_P cases above need in order to run.
K7_DB_TEST_SUITE(VoucherPrintTest);

} // namespace
} // namespace k7::test

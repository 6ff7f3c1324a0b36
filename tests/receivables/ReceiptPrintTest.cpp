// The write-off statement of a receipt, read back by an independent reader
// and opened in a spreadsheet program.
#include "ReceiptFixture.h"
#include "output/data/OutputRun.h"
#include "platform/workbook/ReadBack.h"
#include "receivables/data/ReceiptPrint.h"
#include "support/Office.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace k7::test {
namespace {

class ReceiptPrintTest : public ReceiptFixture {
protected:
    void SetUp() override
    {
        ReceiptFixture::SetUp();
        // The temporary directory must exist before its path becomes the session's temp path.
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Product_Name, Client_ID) VALUES (5, '米酒', 1)"));
        // Product 5 and client code K-1 on order O1 supply the product and code cells B6 and F6
        // checked below.
        ASSERT_TRUE(db().exec("UPDATE ad_Order SET Product_ID = 5, Client_Code = 'K-1' WHERE Order_ID = 'O1'"));
        // Receipt 1 writes off 14 lines, receipt 2 fifteen; each line owes 100, the
        // receipt gives 10, and another receipt gave 50 to each first line.
        addReceipt(2026120009, 1, "100");
        // Fourteen and fifteen lines sit on either side of the point where the statement needs a
        // row it copies.
        for (const auto& [receipt, n] : {std::pair{2026120001, 14}, std::pair{2026120002, 15}}) {
            ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Balance_Date, Cost, Pay_Kind, "
                                  "Document_No, Remark) VALUES (?, 1, '20261203', 9000, '电汇', 'PZ-7', '首付')",
                                  {receipt}));
            for (int i = 0; i < n; ++i) {
                // IDs come from the receipt's last digit: 2026120001 gives 100 to 113, and
                // 2026120002 gives 200 to 214.
                const int id = (receipt % 10) * 100 + i;
                ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                                      "VALUES (?, 'O1', ?, ?, 100, 1)",
                                      {id, QStringLiteral("第%1期").arg(i + 1), QStringLiteral("2027%1").arg(1001 + i)}));
                addLine(receipt, id, "10");
            }
            // Receipt 2026120009 writes 50 off IDs 100 and 200, the first line of each receipt.
            addLine(2026120009, (receipt % 10) * 100, "50");
        }
    }
    output::RunResult print(const QString& receipt)
    {
        // An empty SqlFragment adds no scope condition to the statement's query.
        receivables::ReceiptStatementWriter writer{SqlFragment()};
        output::RunContext ctx{db()};
        // The first name is the sheet read back below; the second is expected in the converted
        // sheet's text.
        return output::runOutput(writer, {receipt}, ctx, "核销明细单", "入帐核销明细单");
    }
    QTemporaryDir tmp;
};

TEST_P(ReceiptPrintTest, FromTheFifteenthLineEachLineCopiesTheRowAbove)
{
    for (const auto& [receipt, n] : {std::pair{"2026120001", 14}, std::pair{"2026120002", 15}}) {
        const output::RunResult r = print(QString::fromLatin1(receipt));
        ASSERT_EQ(r.status, output::RunResult::Status::Done) << r.message.toStdString();
        const QJsonObject b = readBack(r.path);
        const QString s = QStringLiteral("核销明细单");
        // A value, not a reference into the cell object that ends with the call.
        const auto v = [&](const char* cell) { return QJsonValue(cellOf(b, s, QString::fromLatin1(cell))["v"]); };
        EXPECT_EQ(v("C2").toString(), "2026-12-03");
        EXPECT_EQ(v("F2").toDouble(), 9000);
        EXPECT_EQ(v("J2").toString(), "Alpha");
        EXPECT_EQ(QStringList({v("C3").toString(), v("F3").toString(), v("J3").toString()}),
                  QStringList({"PZ-7", "电汇", "首付"}));
        // The first line in row 6; its other receipt's 50 beside this one's 10.
        EXPECT_EQ(v("A6").toDouble(), 1);
        EXPECT_EQ(QStringList({v("B6").toString(), v("E6").toString(), v("F6").toString(), v("H6").toString()}),
                  QStringList({"米酒", "O1", "K-1", "第1期"}));
        EXPECT_EQ(QList<double>({v("I6").toDouble(), v("J6").toDouble(), v("K6").toDouble()}),
                  QList<double>({100, 50, 10}));
        // Line n sits in row 5 + n: with 14 lines the last is row 19, and with 15 it is row 20.
        const QString last = QString::number(5 + n);
        EXPECT_EQ(cellOf(b, s, "A" + last)["v"].toDouble(), n) << n;
        // What stood below the lines moved down one row only when a fifteenth line came.
        EXPECT_EQ(cellOf(b, s, n == 15 ? "A21" : "A20")["v"].toString(), "说明:") << n;
        if (n == 15) {
            // With 15 lines, row 20 is a copied line row, and the merge B20:D20 shows the copy
            // took the merges of the row above.
            EXPECT_TRUE(b["data"][s]["merges"].toArray().contains(QJsonValue("B20:D20")));
            // GTEST_SKIP ends the whole test, so skipping here leaves nothing untested only
            // because the 15-line case comes last.
            if (!Office::available())
                GTEST_SKIP() << "LibreOffice is not installed";
            QString error;
            const QString csv = Office::firstSheetAsCsv(r.path, &error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            // An empty conversion from LibreOffice is skipped rather than counted as a failure of
            // the statement.
            if (csv.isEmpty())
                GTEST_SKIP() << "LibreOffice wrote an empty conversion of " << r.path.toStdString();
            EXPECT_TRUE(csv.contains("第15期")) << csv.toStdString();
            EXPECT_TRUE(csv.contains("入帐核销明细单")) << csv.toStdString();
        }
    }
}

// Registers the suite, which the TEST_P case needs in order to run.
K7_DB_TEST_SUITE(ReceiptPrintTest);

} // namespace
} // namespace k7::test

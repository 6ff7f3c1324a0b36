// The invoice application form, read back with openpyxl and LibreOffice.
#include "DocumentsFixture.h"
#include "ReadBack.h"
#include "finance/data/InvoicePrint.h"
#include "support/Office.h"

#include <QCoreApplication>

namespace k7::test {
namespace {

using namespace k7::receivables;

// Fixture whose m_path keeps the printed workbook's path, so a test can open the same file a
// second time through LibreOffice after print() has read it back with openpyxl.
class InvoicePrint : public DocumentsDb {
protected:
    // An application of client 1 with `n` lines, the i-th on receivable line 1000 + i.
    void application(int n)
    {
        // Points the session's application path at the bin directory beside the test executable,
        // before any rows are written.
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        ASSERT_TRUE(db().exec("INSERT INTO m_Dept (Dept_ID, Dept_Name) VALUES ('D1', '财务部')"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Dept_ID, Is_Active) VALUES ('ann', '安妮', 'D1', 1)"));
        // The doubled quote is SQL escaping: the remark is stored, and expected back in H3, as
        // it's.
        ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Invoice_Type, Summary, Remark, "
                              "Create_User) VALUES (2026120001, 1, '普通发票', '广告费', 'it''s', 'ann')"));
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                                  "VALUES (?, 'OR1', ?, ?, 100, 1)",
                                  {1000 + i, QStringLiteral("第%1期").arg(i), QStringLiteral("202701%1").arg(i, 2, 10, QChar('0'))}));
            ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost, Remark) VALUES (2026120001, ?, ?, '')",
                                  {1000 + i, QString::number(i) + ".5"}));
        }
    }
    QJsonObject print()
    {
        InvoiceApplicationSheet sheet;
        output::RunContext ctx{db(), output::OutputOptions{}};
        // Prints the single application 2026120001; any status but Done fails the test and shows
        // the run's message.
        const output::RunResult r = output::runOutput(sheet, {"2026120001"}, ctx, "客户发票申请管理", "invoice_test");
        EXPECT_EQ(r.status, output::RunResult::Status::Done) << r.message.toStdString();
        m_path = r.path;
        return readBack(r.path);
    }
    QString m_path;
};

TEST_P(InvoicePrint, SixteenLinesCopyRowTwentyOnce)
{
    application(16);
    const QJsonObject b = print();
    struct Cell {
        const char* cell;
        const char* value;
    } cells[] = {{"B2", "财务部"}, {"H2", "O'Neil"}, {"B3", "普通发票"}, {"E3", "广告费"}, {"H3", "it's"},
                 {"A6", "1"}, {"D6", "OR1"}, {"F6", "第1期"}, {"G6", "1.50"}, {"H6", "2027-01-01"},
                 {"A21", "16"}, {"G21", "16.50"}, {"A22", ""}, {"A23", "申请人签字:"}};
    for (const Cell& c : cells)
        EXPECT_EQ(cellOf(b, "申请单", c.cell)["v"].toVariant().toString(), QString::fromUtf8(c.value)) << c.cell;
    QString error;
    // The second reading: LibreOffice's CSV of the first sheet, one element per row, so csv[20] is
    // row 21.
    const QStringList csv = Office::firstSheetAsCsv(m_path, &error).split('\n');
    // More than 21 rows are needed before csv[20] may be indexed; on failure the converter's error
    // is shown.
    ASSERT_GT(csv.size(), 21) << error.toStdString();
    EXPECT_TRUE(csv[20].startsWith("16,") && csv[20].contains("16.50")) << csv[20].toStdString();
}

TEST_P(InvoicePrint, FifteenLinesInsertNoRow)
{
    application(15);
    const QJsonObject b = print();
    // Fifteen lines end on row 20 (6 + 14), and the signature stays on A22 with no row added.
    EXPECT_EQ(cellOf(b, "申请单", "A20")["v"].toVariant().toString(), "15");
    EXPECT_EQ(cellOf(b, "申请单", "A22")["v"].toVariant().toString(), "申请人签字:");
}

K7_DB_TEST_SUITE(InvoicePrint);

} // namespace
} // namespace k7::test

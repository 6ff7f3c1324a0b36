// The payment application form, read back with openpyxl and LibreOffice.
#include "ApplicationsFixture.h"
#include "ReadBack.h"
#include "finance/data/PaymentApplications.h"
#include "support/Office.h"

#include <QCoreApplication>

namespace k7::test {
namespace {

using namespace k7::receivables;

class PaymentApplicationPrint : public ApplicationsDb {
protected:
    void SetUp() override
    {
        ApplicationsDb::SetUp();
        // Points the application path at the bin directory next to the test executable's
        // directory.
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    }
    // Application 2026120001 of vendor 1 audited by ann (财务部) with `n`
    // lines, the i-th on payable line 1000 + i with i + 0.25.
    void application(int n)
    {
        // The department and user let the audit user's department print in the head (C2).
        ASSERT_TRUE(db().exec("INSERT INTO m_Dept (Dept_ID, Dept_Name) VALUES ('D1', '财务部')"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Dept_ID, Is_Active) VALUES ('ann', '安妮', 'D1', 1)"));
        ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_App (App_ID, Vendor_ID, Cost, Pay_Kind, Account_ID, Account_Name, "
                              "Bank_Name, Remark, Status, Audit_User) VALUES (2026120001, 1, 1234.5, '电汇', '6222-01', "
                              "'O''Neil', '工商银行', 'it''s due', 1, 'ann')"));
        for (int i = 1; i <= n; ++i) {
            // Due dates run backwards so that the form's order is not the keys'.
            ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                                  "VALUES (?, 'PU1', ?, ?, 100, 1)",
                                  {1000 + i, QStringLiteral("第%1期").arg(i),
                                   QStringLiteral("202701%1").arg(30 - i, 2, 10, QChar('0'))}));
            // Line i applies i+0.25, so n lines total n(n+1)/2+n/4.
            ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_App_Detail (App_ID, ID, Cost, Remark) VALUES (2026120001, ?, ?, '')",
                                  {1000 + i, QString::number(i) + ".25"}));
        }
    }
    // Runs the sheet for one application key and keeps its status, message and path. The workbook
    // is read back only when the run is Done; otherwise an empty object is returned.
    QJsonObject print(const QString& key = "2026120001")
    {
        PaymentApplicationSheet sheet;
        output::RunContext ctx{db(), output::OutputOptions{}};
        const output::RunResult r = output::runOutput(sheet, {key}, ctx, "付款申请管理", "pay3_test");
        m_status = r.status;
        m_message = r.message;
        m_path = r.path;
        return r.status == output::RunResult::Status::Done ? readBack(r.path) : QJsonObject();
    }
    // Returns the value of a cell on the 付款申请表 sheet as text.
    QString cell(const QJsonObject& b, const char* ref) { return cellOf(b, "付款申请表", ref)["v"].toVariant().toString(); }
    QString m_path, m_message;
    output::RunResult::Status m_status{};
};

TEST_P(PaymentApplicationPrint, HeadAndLinesInDueDateOrder)
{
    application(2);
    const QJsonObject b = print();
    struct Cell {
        const char* cell;
        const char* value;
    } cells[] = {{"C2", "财务部"}, {"F2", "O'Neil Media"}, {"I2", "1,234.50"}, {"K2", "电汇"}, {"C3", "6222-01"},
                 {"F3", "O'Neil"}, {"I3", "工商银行"}, {"C4", "it's due"}, {"A7", "1"}, {"B7", "OR1"}, {"D7", "PU1"},
                 {"E7", "电视"}, {"G7", "第2期"}, {"H7", "2.25"}, {"I7", "2027-01-28"}, {"G8", "第1期"}, {"G22", "3.5"}};
    for (const Cell& c : cells)
        EXPECT_EQ(cell(b, c.cell), QString::fromUtf8(c.value)) << c.cell;
}

TEST_P(PaymentApplicationPrint, TotalRowMovesBelowTheSixteenthLine)
{
    struct Case {
        int lines;
        const char* totalCell;
        const char* total;  // sum of i + 0.25
        const char* belowLabel;
    } cases[] = {{0, "G22", "0", "A22"}, {15, "G22", "123.75", "A22"}, {16, "G23", "140", "A23"}};
    // The lines start at row 7, so fifteen lines fill rows 7 to 21 and the total stays at G22:
    // 120+3.75=123.75. A sixteenth line takes row 22 and pushes the total to G23: 136+4=140.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Each case first deletes the previous case's rows, because application inserts fixed
        // keys.
        ASSERT_TRUE(db().exec("DELETE FROM fa_Vendor_App_Detail WHERE App_ID = 2026120001"));
        ASSERT_TRUE(db().exec("DELETE FROM fa_Vendor_App WHERE App_ID = 2026120001"));
        ASSERT_TRUE(db().exec("DELETE FROM ad_Purchase_Payment WHERE ID > 1000"));
        ASSERT_TRUE(db().exec("DELETE FROM sys_User WHERE User_ID = 'ann'"));
        ASSERT_TRUE(db().exec("DELETE FROM m_Dept WHERE Dept_ID = 'D1'"));
        application(c.lines);
        const QJsonObject b = print();
        EXPECT_EQ(cell(b, c.totalCell), QString::fromLatin1(c.total));
        EXPECT_EQ(cell(b, c.belowLabel), "合计:");
        if (c.lines == 16) {
            EXPECT_EQ(cell(b, "A22"), "16");
            QString error;
            const QStringList csv = Office::firstSheetAsCsv(m_path, &error).split('\n');
            ASSERT_GT(csv.size(), 22) << error.toStdString();
            EXPECT_TRUE(csv[21].startsWith("16,")) << csv[21].toStdString();
            EXPECT_TRUE(csv[22].contains("140")) << csv[22].toStdString();
        }
    }
}

TEST_P(PaymentApplicationPrint, ApplicationGoneIsReported)
{
    // No application with this key exists.
    print("2026129999");
    EXPECT_NE(m_status, output::RunResult::Status::Done);
    EXPECT_EQ(m_message, "数据已被删除,请重新查询!");
}

K7_DB_TEST_SUITE(PaymentApplicationPrint);

} // namespace
} // namespace k7::test

/*
 * Tests the payment-reminder rules and the reminder workbook. Two plain tests check the default
 * payment date and the order in which reminder settings are checked. The database fixture seeds a
 * company, a finance user and client 901, builds selections of n lines, runs ReminderWriter
 * through output::runOutput and reads back the workbook the desktop seam opened. The workbook
 * tests cover the 25 template line rows (14 to 38), the row added for a 26th line with everything
 * below moved down one row, and the message when the template is missing.
 */
#include "finance/data/PaymentReminder.h"

#include "ReadBack.h"
#include "platform/workbook/Output.h"
#include "finance/LinesFixture.h"
#include "support/Office.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLocale>

namespace k7::receivables::test {
namespace {

TEST(ReminderRules, DefaultPaymentDate)
{
    const std::pair<QDate, QDate> cases[] = {
        {{2026, 12, 13}, {2026, 12, 30}},
        {{2026, 2, 10}, {2026, 2, 28}},
        {{2024, 3, 5}, {2024, 3, 29}},
        {{2026, 12, 31}, {2026, 12, 30}},
    };
    // Streaming today's date makes a failure name its case.
    for (const auto& [today, expected] : cases)
        EXPECT_EQ(defaultPaymentDate(today), expected) << today.toString().toStdString();
}

TEST(ReminderRules, SettingsChecksInTheirOrder)
{
    const QDate today(2026, 12, 31);
    // Each case breaks the first check it names while later fields may break too (the tel case
    // also has an empty fax), so only the first problem is reported; blank text counts as empty,
    // and a pay date one day before today is refused.
    const struct {
        ReminderSettings s;
        const char* field;
        const char* message;
    } cases[] = {
        {{" ", "1", "2", today}, "contact", "联系人员不能不空!"},
        {{"王", "", "", today}, "tel", "电话不能不空!"},
        {{"王", "1", " ", today}, "fax", "传真不能不空!"},
        {{"王", "1", "2", QDate(2026, 12, 30)}, "payDate", "付款日期不能小于当天日期!"},
        {{"王", "1", "2", today}, "", ""},
    };
    for (const auto& c : cases) {
        // Set through the out-parameter; stays empty, like the message, when nothing is wrong.
        QString field;
        EXPECT_EQ(reminderSettingsProblem(c.s, today, &field), QString::fromUtf8(c.message));
        EXPECT_EQ(field, QLatin1String(c.field));
    }
}

class ReminderTest : public LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        // The template is looked up under this path's Template folder, as the missing-template
        // test shows.
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        // This row supplies the company name, phone, account and bank that the workbook shows.
        exec("INSERT INTO m_Company (Company_ID, Company_Name, Account_ID, Bank_Name, Tel, Fax) "
             "VALUES ('RC1', '甲公司', '6222-01', '某银行', '010-555', '010-556')");
        exec("INSERT INTO sys_User (User_ID, User_Name, Company_ID) VALUES ('RFIN', '财务员', 'RC1')");
        addClient(901, "甲客户");
    }
    static FinanceLineSelection lines(int n)
    {
        FinanceLineSelection s;
        s.partyId = 901;
        for (int i = 1; i <= n; ++i) {
            FinanceLine l;
            l.id = i;
            l.partyId = 901;
            l.orderId = QStringLiteral("R-%1").arg(i, 3, 10, QLatin1Char('0'));
            l.productName = "甲产品";
            l.payment1 = "首付款";
            l.startDate = "20260105";
            l.endDate = "20260331";
            l.deadline = "20260201";
            l.cost = i == 1 ? Money() : Money::fromString("1234.5");
            s.lines.append(l);
        }
        return s;
    }
    QJsonObject write(int n)
    {
        const FinanceLineSelection s = lines(n);
        ReminderWriter writer(s, {"王经理", "010-1", "010-2", QDate(2027, 1, 5)}, "RFIN", QDate(2026, 12, 15));
        output::RunContext ctx{db(), {}};
        // Cleared so that the first opened path belongs to this run.
        seams.desktop.opened.clear();
        const output::RunResult r = output::runOutput(writer, {"901"}, ctx, "客户催款通知书", "客户催款通知书");
        EXPECT_EQ(r.status, output::RunResult::Status::Done) << r.message.toStdString();
        // An empty object makes the caller's ASSERT fail.
        if (seams.desktop.opened.isEmpty())
            return {};
        path = seams.desktop.opened.first();
        return k7::test::readBack(path);
    }
    static QString cell(const QJsonObject& book, const QString& ref)
    {
        const QString sheet = book["sheets"].toArray().first().toString();
        return k7::test::cellOf(book, sheet, ref).value("v").toVariant().toString();
    }
    QString path;
};

TEST_P(ReminderTest, TwentyFiveLinesFillTheTemplateRowsAndTheClosingBlockStays)
{
    const QJsonObject book = write(25);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(cell(book, "A1"), "甲公司");
    EXPECT_EQ(cell(book, "B3"), "王经理");
    EXPECT_EQ(cell(book, "B9"), "甲客户");
    EXPECT_EQ(cell(book, "F3"), "财务员");
    EXPECT_EQ(cell(book, "F4"), "010-555");
    EXPECT_EQ(cell(book, "F6"), "2026-12-15");
    EXPECT_EQ(cell(book, "A14"), "R-001");
    EXPECT_EQ(cell(book, "F14"), "");  // a receivable of 0 shows nothing
    EXPECT_EQ(cell(book, "D15"), "2026-01-05");
    EXPECT_EQ(cell(book, "E15"), "2026-03-31");
    EXPECT_EQ(cell(book, "F15"), "1234.50");
    EXPECT_EQ(cell(book, "A38"), "R-025");
    // The pay date goes into the text in the system locale's short format, replacing the
    // placeholder.
    const QString payDate = QLocale::system().toString(QDate(2027, 1, 5), QLocale::ShortFormat);
    EXPECT_TRUE(cell(book, "A41").contains(payDate)) << cell(book, "A41").toStdString();
    EXPECT_FALSE(cell(book, "A41").contains("%付款日期%"));
    EXPECT_EQ(cell(book, "B44"), "甲公司");
    EXPECT_EQ(cell(book, "B45"), "6222-01");
    EXPECT_EQ(cell(book, "B46"), "某银行");
    EXPECT_EQ(cell(book, "E48"), "甲公司");
    EXPECT_EQ(cell(book, "G49"), "2026-12-15");
}

TEST_P(ReminderTest, TheTwentySixthLineInsertsARowAndMovesTheClosingBlockDown)
{
    // With 26 lines the closing block starts at row 42, so A41 and G49 end up empty.
    const QJsonObject book = write(26);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(cell(book, "A38"), "R-025");
    EXPECT_EQ(cell(book, "A39"), "R-026");
    EXPECT_TRUE(cell(book, "A42").startsWith("请贵公司于")) << cell(book, "A42").toStdString();
    EXPECT_EQ(cell(book, "A41"), "");
    EXPECT_EQ(cell(book, "G50"), "2026-12-15");
    EXPECT_EQ(cell(book, "G49"), "");
    // The added line must also appear in the office program.
    EXPECT_TRUE(k7::test::calcShows(path, {"R-026"}));
}

TEST_P(ReminderTest, AMissingTemplateIsNamedWithItsPath)
{
    // With this path the template resolves to /nonexistent/k7/Template/pay-1.xltx, and nothing is
    // opened.
    session().strAppPath = QStringLiteral("/nonexistent/k7");
    const FinanceLineSelection s = lines(1);
    ReminderWriter writer(s, {"王经理", "1", "2", QDate(2027, 1, 5)}, "RFIN", QDate(2026, 12, 15));
    output::RunContext ctx{db(), {}};
    const output::RunResult r = output::runOutput(writer, {"901"}, ctx, "客户催款通知书", "客户催款通知书");
    EXPECT_EQ(r.status, output::RunResult::Status::MissingTemplate);
    EXPECT_EQ(seams.messages.texts().value(0),
              xl::missingTemplateText("催款通知书", "/nonexistent/k7/Template/pay-1.xltx"));
    EXPECT_TRUE(seams.messages.texts().value(0).contains("/nonexistent/k7/Template/pay-1.xltx"));
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
}

K7_DB_TEST_SUITE(ReminderTest);

} // namespace
} // namespace k7::receivables::test

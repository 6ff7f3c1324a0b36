/*
 * Exercises the export of a stored rate card as a quotation workbook. The fixture stores one card
 * with 38 detail lines; QuotationPrint offers the reports and writes a copy of the template, which
 * the tests read back cell by cell. writeQuotation is also driven directly with a cancel callback,
 * to show which stages a cancel stops. The fixture points the application path at the build
 * directory, where the template is found, and the temp path at a per-test directory. One test
 * later repoints the application path so that the template is missing.
 */
#include "rates/RatesFixture.h"

#include "ReadBack.h"
#include "platform/workbook/Output.h"
#include "rates/QuotationPrint.h"

#include <QCryptographicHash>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

using namespace k7;
using namespace k7::rates;

namespace {

// Hashes the whole file with SHA-256 so a test can tell whether the template on disk was changed.
// A file that cannot be opened fails the expectation, and its contents read as empty.
QByteArray digest(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class QuotationTest : public test::RatesDbTest {
protected:
    // The base setup runs first so the database and session exist before they are filled. An
    // ASSERT here stops the test if the directory or any insert fails.
    void SetUp() override
    {
        RatesDbTest::SetUp();
        ASSERT_TRUE(temp.isValid());
        // The template is looked up under the application path: the last test sets it to the empty
        // temp directory to make the template go missing.
        session().strAppPath = QStringLiteral(K7_BIN_DIR);
        session().strTempPath = temp.path();
        ASSERT_TRUE(db().exec("INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, "
                              "Material_Remark) VALUES ('RA261213001', 'TV1', 7, '20261201', '20261231', '15秒标版')"));
        // 38 lines, entered in reverse: they print by Item. Line 2 has no
        // length of the medium and is left out, so 37 lines print.
        for (int i = 38; i >= 1; --i)
            ASSERT_TRUE(db().exec("INSERT INTO s_Ratecard_Detail (Ratecard_ID, Item, Start_Time, End_Time, Program_Name, "
                                  "Length_ID, Price, Discount, Price_Media, Discount_Media) "
                                  "VALUES ('RA261213001', ?, '0830', '1905', ?, ?, ?, 0.9, ?, 0.8)",
                                  {i, QString("节目%1").arg(i), i == 2 ? 99 : 13, 1000 + i, 500 + i}));
    }
    // Reads one cell by its A1 address from the sheet named Template of a read-back workbook. The
    // object holds the value under "v" and the number format under "fmt".
    QJsonObject cell(const QJsonObject& book, const QString& at) { return test::cellOf(book, "Template", at); }

    // Deleted with the fixture, so each test starts with an empty directory.
    QTemporaryDir temp;
};
K7_DB_TEST_SUITE(QuotationTest);

TEST_P(QuotationTest, ThirtySevenLinesMoveThePartyBlockDown)
{
    const QString tpl = xl::templatePath("ra_tv");
    const QByteArray before = digest(tpl);
    QuotationPrint print("RA261213001");
    // Both the client and the media report are listed.
    ASSERT_EQ(print.reports()->count(), 2);
    const QString path = print.exportQuotation(QuotationKind::Media);
    ASSERT_FALSE(path.isEmpty()) << seams.messages.texts().join('|').toStdString();
    // The written file is handed to the desktop seam exactly once, and nothing else is opened.
    EXPECT_EQ(seams.desktop.opened, QStringList{path});
    EXPECT_EQ(digest(tpl), before);  // the template stays as it was

    const QJsonObject book = test::readBack(path);
    EXPECT_EQ(cell(book, "B4")["v"].toString(), "一台");
    EXPECT_EQ(cell(book, "F4")["v"].toString(), "2026/12/01-2026/12/31");
    EXPECT_EQ(cell(book, "B5")["v"].toString(), "15秒标版");
    EXPECT_EQ(cell(book, "A8")["v"].toString(), "节目1");
    EXPECT_EQ(cell(book, "C8")["v"].toString(), "8:30");
    EXPECT_EQ(cell(book, "D8")["v"].toString(), "19:05");
    // Length_ID 13 prints as the length's name, not its number.
    EXPECT_EQ(cell(book, "G8")["v"].toString(), "15秒");
    // Traced from the fixture: item 1 has Price_Media 500 + 1 = 501.
    EXPECT_DOUBLE_EQ(cell(book, "H8")["v"].toDouble(), 501);
    EXPECT_DOUBLE_EQ(cell(book, "I8")["v"].toDouble(), 0.8);
    // A line whose length is gone is left out; the next one moves up.
    EXPECT_EQ(cell(book, "A9")["v"].toString(), "节目3");
    EXPECT_EQ(cell(book, "G9")["v"].toString(), "15秒");
    // The 37th line goes to an inserted copy of row 43; the rows below move down one.
    EXPECT_EQ(cell(book, "A44")["v"].toString(), "节目38");
    // The inserted row takes the number format of the row it copies.
    EXPECT_EQ(cell(book, "H44")["fmt"].toString(), "#,##0.00");
    EXPECT_EQ(cell(book, "A45")["v"].toString(), "以上价格为刊例价,实际执行价格以双方签订的合同为准。");
    // The party block is filled from the user's company, one row lower than in the template.
    EXPECT_EQ(cell(book, "B47")["v"].toString(), "一台广告部");
    EXPECT_EQ(cell(book, "B48")["v"].toString(), "东路1号");
    EXPECT_EQ(cell(book, "I47")["v"].toString(), "010-1");
    EXPECT_EQ(cell(book, "I48")["v"].toString(), "010-2");
    EXPECT_EQ(cell(book, "A47")["v"].toString(), "报价单位:");
}

TEST_P(QuotationTest, ClientQuotationAndBothReportsWhateverThePriceSwitches)
{
    // A user without a company: the party block stays as the template has it.
    QuotationPrint print("RA261213001");
    const QString path = print.exportQuotation(QuotationKind::Client);
    ASSERT_FALSE(path.isEmpty());
    const QJsonObject book = test::readBack(path);
    // The client kind uses Price and Discount: 1000 + 1 = 1001 and 0.9.
    EXPECT_DOUBLE_EQ(cell(book, "H8")["v"].toDouble(), 1001);
    EXPECT_DOUBLE_EQ(cell(book, "I8")["v"].toDouble(), 0.9);
    EXPECT_TRUE(cell(book, "B47")["v"].isNull());

    // All four combinations of the two price switches still list both reports, in the same order,
    // with the first one selected.
    for (bool client : {true, false})
        for (bool media : {true, false}) {
            session().blnCostShowClient = client;
            session().blnCostShowVendor = media;
            QuotationPrint offered("RA261213001");
            ASSERT_EQ(offered.reports()->count(), 2) << client << media;
            EXPECT_EQ(offered.reports()->item(0)->text(), "客户报价单");
            EXPECT_EQ(offered.reports()->item(1)->text(), "媒介报价单");
            EXPECT_EQ(offered.reports()->currentRow(), 0);
        }
    // With no row selected, accept only shows the one message and exports nothing.
    QuotationPrint none("RA261213001");
    none.reports()->setCurrentRow(-1);
    none.accept();
    EXPECT_EQ(seams.messages.texts(), QStringList{"请选择要打印的报表!"});
}

TEST_P(QuotationTest, ACancelCountsBeforeTheHeadingAndTheLinesOnlyAndAMissingTemplateIsNamed)
{
    auto q = readQuotation(db(), "RA261213001", QuotationKind::Media, "ann");
    ASSERT_TRUE(q);
    ASSERT_EQ(q->lines.size(), 37u);
    struct Case { int cancelAtAsk; bool heading; int lines; };
    // Asks: 1 before the heading, 2 before the lines; a cancel after that
    // (pressed while the lines are written) does not stop them.
    for (const Case& c : {Case{1, false, 0}, Case{2, true, 0}, Case{3, true, 37}}) {
        auto wb = xl::Workbook::open(xl::templatePath("ra_tv"));
        ASSERT_TRUE(wb);
        xl::Worksheet ws = wb->sheet(0);
        int asks = 0, done = 0;
        bool pressed = false;
        // Each call to cancelled counts one ask, until a line is done and pressed is set; after
        // that it answers true without counting. Traced: with cancelAtAsk 1 the first ask stops
        // everything; with 2 the heading is written and the second ask stops the lines; with 3 all
        // 37 lines are written, although every later ask answers true.
        writeQuotation(ws, *q, QDateTime::currentDateTime(),
                       {.cancelled = [&] { return pressed || ++asks >= c.cancelAtAsk; },
                        .headed = {},
                        .lineDone = [&] {
                            ++done;
                            pressed = true;
                        }});
        // Row 4, column 2 is cell B4, which holds the medium's name once the heading is written.
        EXPECT_EQ(ws.text(4, 2) == "一台", c.heading) << c.cancelAtAsk;
        EXPECT_EQ(done, c.lines) << c.cancelAtAsk;
        EXPECT_EQ(ws.text(8, 1) == "节目1", c.lines > 0) << c.cancelAtAsk;
        // Cell A44 exists only in the inserted row, so it shows that the insertion happens only
        // together with the lines.
        EXPECT_EQ(ws.text(44, 1) == "节目38", c.lines > 0) << c.cancelAtAsk;
    }

    // The template is now looked for in the empty temp directory. The export returns an empty path
    // and shows one message that names the missing template.
    session().strAppPath = temp.path();
    QuotationPrint print("RA261213001");
    EXPECT_TRUE(print.exportQuotation(QuotationKind::Media).isEmpty());
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_TRUE(seams.messages.shown[0].text.startsWith("媒介报价单模板文件\""));
    EXPECT_TRUE(seams.messages.shown[0].text.endsWith("丢失!\n\r请咨询系统管理员!"));
}

} // namespace

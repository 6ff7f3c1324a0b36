/*
 * Checks two things. SaveIconToTemp copies the logo blob stored for a record kind and key into the
 * session's temp folder and returns the path. InsertExcelPicture anchors such a file at a cell,
 * with a size given in points. SetUp creates the three logo tables when the schema lacks them and
 * points the temp path at a per-test directory; logo() replaces a single row. Bad input gives an
 * empty path or an unchanged sheet, and no message box is shown.
 */
#include "ReadBack.h"
#include "core/output/Logos.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace k7::core;

namespace {

// Encodes a 16×8 image of one colour, so each colour and format gives bytes that can be compared
// with the written file.
QByteArray imageBytes(const char* format, QColor color)
{
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(color);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return out;
}

// Gives an empty array when the file cannot be opened, since nothing can be read from an unopened
// QFile.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class LogosTest : public k7::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strTempPath = tmp.path();
        // The logo columns of the record tables, where the schema does not have them yet.
        const struct { const char* table; const char* key; } tables[] = {
            {"m_Company", "Company_ID VARCHAR(20)"}, {"sms_Vendor", "Vendor_ID INTEGER"}, {"crm_Client", "Client_ID INTEGER"}};
        // A table is created only when missing, so an existing definition is kept; mapDdl adapts
        // the generic DDL, BLOB included, to the current dialect.
        for (const auto& t : tables) {
            const QString table = QString::fromLatin1(t.table);
            if (!db().tableExists(table)) {
                ASSERT_TRUE(db().exec(db().dialect().mapDdl(QStringLiteral("CREATE TABLE %1 (%2 PRIMARY KEY, IconFileType VARCHAR(10), IconFile BLOB)")
                                                                .arg(table, QString::fromLatin1(t.key)))));
            }
        }
    }
    void logo(const QString& table, const QString& keyCol, const QVariant& key, const QString& type, const QByteArray& bytes)
    {
        // Deleting first lets the same key be stored again, so a test can swap a logo's bytes.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyCol), {key}));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2, IconFileType, IconFile) VALUES (?, ?, ?)").arg(table, keyCol),
                              {key, type, bytes}));
    }
    QTemporaryDir tmp;
};

} // namespace

TEST_P(LogosTest, LogosAreWrittenToTheTemporaryFolder)
{
    const QByteArray red = imageBytes("PNG", Qt::red), blue = imageBytes("PNG", Qt::blue), jpg = imageBytes("JPG", Qt::green);
    logo(QStringLiteral("m_Company"), QStringLiteral("Company_ID"), QStringLiteral("C01"), QStringLiteral(".png"), red);
    // The vendor key lives in an integer column, and its type is written in upper case.
    logo(QStringLiteral("sms_Vendor"), QStringLiteral("Vendor_ID"), 7, QStringLiteral(".JPG"), jpg);
    // Client 3 has a null type and client 4 an executable type; both must come back empty below.
    logo(QStringLiteral("crm_Client"), QStringLiteral("Client_ID"), 3, QString(), red);
    logo(QStringLiteral("crm_Client"), QStringLiteral("Client_ID"), 4, QStringLiteral(".exe"), red);
    // A key with a parent-directory step, used to check that the written file stays in the temp
    // folder.
    logo(QStringLiteral("m_Company"), QStringLiteral("Company_ID"), QStringLiteral("../x"), QStringLiteral(".png"), red);

    const QString company = SaveIconToTemp(QStringLiteral("Company"), QStringLiteral("C01"));
    EXPECT_EQ(QFileInfo(company).absolutePath(), QDir(tmp.path()).absolutePath());
    EXPECT_EQ(fileBytes(company), red);
    // A vendor key with leading zeros is the number it reads as; the name keeps the zeros.
    const QString vendor = SaveIconToTemp(QStringLiteral("Vendor"), QStringLiteral("007"));
    EXPECT_TRUE(QFileInfo(vendor).fileName().contains(QStringLiteral("007")));
    EXPECT_EQ(fileBytes(vendor), jpg);
    // Stored text never steers the path out of the temporary folder.
    const QString odd = SaveIconToTemp(QStringLiteral("Company"), QStringLiteral("../x"));
    EXPECT_EQ(QFileInfo(odd).absolutePath(), QDir(tmp.path()).absolutePath());
    EXPECT_EQ(fileBytes(odd), red);

    const struct { const char* kind; const char* key; } none[] = {
        {"Client", "3"},   // no type: no logo
        {"Client", "4"},   // a type no workbook can hold
        {"Client", "99"},  // no row
        {"Client", "abc"}, {"Company", "C02"}, {"Media", "1"}};
    // "abc" cannot match an integer key, C02 has no row, and Media is not one of the three record
    // kinds.
    for (const auto& n : none)
        EXPECT_TRUE(SaveIconToTemp(QString::fromLatin1(n.kind), QString::fromLatin1(n.key)).isEmpty()) << n.kind << n.key;

    // The second call for the same company replaces the first file.
    logo(QStringLiteral("m_Company"), QStringLiteral("Company_ID"), QStringLiteral("C01"), QStringLiteral(".png"), blue);
    // The same kind and key give the same path, so the second call overwrites the file rather than
    // adding one.
    EXPECT_EQ(SaveIconToTemp(QStringLiteral("Company"), QStringLiteral("C01")), company);
    EXPECT_EQ(fileBytes(company), blue);
    EXPECT_TRUE(seams.messages.shown.empty());
}

TEST_P(LogosTest, ALogoLandsAtItsCellAtItsSize)
{
    logo(QStringLiteral("m_Company"), QStringLiteral("Company_ID"), QStringLiteral("C01"), QStringLiteral(".png"),
         imageBytes("PNG", Qt::red));
    auto wb = k7::xl::Workbook::blank();
    k7::xl::Worksheet ws = wb->sheet(0);
    // The two numbers after the path are the height, then the width, in points.
    InsertExcelPicture(ws, QStringLiteral("A1"), SaveIconToTemp(QStringLiteral("Company"), QStringLiteral("C01")), 40, 60);
    // AR is column 44 (26 for A to Z, plus 18).
    InsertExcelPicture(ws, QStringLiteral("AR1"), SaveIconToTemp(QStringLiteral("Company"), QStringLiteral("C01")), 54, 80);
    // Missing files and bad cells leave the sheet as it was, silently.
    InsertExcelPicture(ws, QStringLiteral("B2"), tmp.filePath(QStringLiteral("none.png")), 40, 60);
    InsertExcelPicture(ws, QStringLiteral("nowhere"), SaveIconToTemp(QStringLiteral("Company"), QStringLiteral("C01")), 40, 60);
    const QString out = tmp.filePath(QStringLiteral("logo.xlsx"));
    ASSERT_TRUE(wb->save(out));
    // Only the two valid insertions produce images; the blank workbook's first sheet reads back as
    // Sheet1.
    const QJsonArray images = k7::test::readBack(out)["data"].toObject()["Sheet1"].toObject()["images"].toArray();
    ASSERT_EQ(images.size(), 2);
    const struct { int col; double h, w; } expect[] = {{1, 40, 60}, {44, 54, 80}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(images[i]["row"].toInt(), 1);
        // Rows and columns read back 1-based, so A1 is row 1, column 1.
        EXPECT_EQ(images[i]["col"].toInt(), expect[i].col);
        // Sizes are stored in EMUs at 12700 per point, so a height of 40 points gives 508000.
        EXPECT_EQ(images[i]["cy"].toDouble(), expect[i].h * 12700);
        EXPECT_EQ(images[i]["cx"].toDouble(), expect[i].w * 12700);
    }
    EXPECT_TRUE(seams.messages.shown.empty());
}

// Instantiates the parameterised LogosTest cases.
K7_DB_TEST_SUITE(LogosTest);

/*
 * Builds workbooks through Workbook and Worksheet, saves them, and checks the files through
 * readBack(). readBack() runs openpyxl in a separate process, so the assertions are about what
 * another reader sees in the file, not about state in memory. The tests cover values and formats,
 * row and column copies in templates, sheet handling, pictures, the save-and-open output path, the
 * compression level, and templates written by another program. Tests that use a Session install it
 * and uninstall it before asserting. ScopedSeams records what would be opened on the desktop and
 * which message boxes are shown.
 */
#include "ReadBack.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/workbook/Output.h"
#include "platform/workbook/Workbook.h"
#include "support/Office.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace k7::xl;
using k7::test::calcShows;
using k7::test::cellOf;
using k7::test::readBack;

namespace {

// Path of a file in the test fixtures folder.
QString fixture(const QString& name) { return QStringLiteral(K7_TEST_FIXTURES "/") + name; }

// SHA-256 of the file's bytes, used to prove a template was not written.
QByteArray sha(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One sheet's object (cells, merges, widths, heights, images) from readBack().
QJsonObject sheetOf(const QJsonObject& book, const QString& sheet)
{
    return book.value(QLatin1String("data")).toObject().value(sheet).toObject();
}

// Turns a JSON array into strings; an element that is not a string becomes an empty string.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

// Each test gets its own temporary folder, removed with the fixture.
class WorkbookTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString out(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(WorkbookTest, ValuesAndFormatsReadBackByAnIndependentReader)
{
    auto wb = Workbook::blank();
    Worksheet ws = wb->sheet(0);
    // &, <, > and quotes must be escaped in the XML and read back literally.
    ws.setText(1, 1, QStringLiteral("客户 & <名称> \"甲\""));
    ws.setNumber(1, 2, 1234.5);
    ws.setNumberFormat(Range::cell(1, 2), QStringLiteral("#,##0.00"));
    // A date reads back as a datetime at midnight with a yyyy-mm-dd format.
    ws.setDate(1, 3, QDate(2024, 2, 29));
    ws.setBool(1, 4, true);
    // The formula reads back as its text with the leading =.
    ws.setFormula(1, 5, QStringLiteral("=B1*2"));
    ws.setText(2, 1, QStringLiteral(" 前后空格 \n第二行"));
    // 40000 characters are cut to 32767.
    ws.setText(3, 1, QString(40000, QLatin1Char('a')));
    EXPECT_EQ(ws.text(3, 1).size(), 32767);
    ws.setFont(Range::cell(2, 1), Font{QStringLiteral("黑体"), 14.0, true});
    ws.setHorizontalAlignment(Range::cell(2, 1), HAlign::Right);
    ws.setVerticalAlignment(Range::cell(2, 1), VAlign::Top);
    ws.setWrap(Range::cell(2, 1), true);
    ws.setFill(Range{2, 2, 2, 3}, QColor(255, 255, 0));
    // Medium outside the range, thin between its cells. For example, B4 sits on the top edge, so
    // its top is medium and its sides are thin.
    ws.setBorders(Range{4, 1, 5, 3}, Border::Medium, Border::Thin);
    // Row 4's bottom becomes medium. With it, B4's bottom is medium too, as the table expects.
    ws.setEdge(Range{4, 1, 4, 3}, EdgeBottom, Border::Medium);
    ws.merge(Range{7, 1, 8, 2});
    ws.setColumnWidth(1, 25.5);
    ws.setRowHeight(2, 40);
    ASSERT_TRUE(wb->save(out(QStringLiteral("v.xlsx"))));

    const QJsonObject book = readBack(out(QStringLiteral("v.xlsx")));
    const QString s = QStringLiteral("Sheet1");
    EXPECT_EQ(cellOf(book, s, "A1")["v"].toString(), QStringLiteral("客户 & <名称> \"甲\""));
    EXPECT_EQ(cellOf(book, s, "B1")["v"].toDouble(), 1234.5);
    EXPECT_EQ(cellOf(book, s, "B1")["fmt"].toString(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(cellOf(book, s, "C1")["v"].toString(), QStringLiteral("2024-02-29T00:00:00"));
    EXPECT_EQ(cellOf(book, s, "C1")["fmt"].toString(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(cellOf(book, s, "D1")["v"].toBool(), true);
    EXPECT_EQ(cellOf(book, s, "E1")["v"].toString(), QStringLiteral("=B1*2"));
    const QJsonObject a2 = cellOf(book, s, "A2");
    EXPECT_EQ(a2["v"].toString(), QStringLiteral(" 前后空格 \n第二行"));
    EXPECT_EQ(a2["font"].toArray(), (QJsonArray{QStringLiteral("黑体"), 14.0, true}));
    EXPECT_EQ(a2["h"].toString(), QStringLiteral("right"));
    EXPECT_EQ(a2["vert"].toString(), QStringLiteral("top"));
    EXPECT_TRUE(a2["wrap"].toBool());
    // The fill reads back as eight hex digits: the opaque FF followed by red 255, green 255, blue
    // 0.
    EXPECT_EQ(cellOf(book, s, "C2")["fill"].toString(), QStringLiteral("FFFFFF00"));
    EXPECT_TRUE(cellOf(book, s, "A1")["fill"].isNull());
    // [left, right, top, bottom]: outer medium, inner thin, and the extra medium edge under row 4.
    const struct { const char* cell; QJsonArray edges; } borders[] = {
        {"A4", {"medium", "thin", "medium", "medium"}},
        {"B4", {"thin", "thin", "medium", "medium"}},
        {"C5", {"thin", "medium", "thin", "medium"}},
        {"B5", {"thin", "thin", "thin", "medium"}},
    };
    // C5 is the range's bottom-right cell, so its right and bottom are medium and the rest thin.
    for (const auto& b : borders)
        EXPECT_EQ(cellOf(book, s, b.cell)["border"].toArray(), b.edges) << b.cell;
    EXPECT_EQ(strings(sheetOf(book, s)["merges"]), QStringList{QStringLiteral("A7:B8")});
    EXPECT_DOUBLE_EQ(sheetOf(book, s)["widths"].toObject()["A"].toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(sheetOf(book, s)["heights"].toObject()["2"].toDouble(), 40);
}

TEST_F(WorkbookTest, TemplateRowCopiesShiftEverythingBelowAndLeaveTheTemplateAlone)
{
    const QString tpl = fixture(QStringLiteral("sample.xltx"));
    ASSERT_TRUE(QFile::exists(tpl));
    // Hashes the template before use, to show afterwards that saving wrote only the new file.
    const QByteArray before = sha(tpl);
    QString error;
    auto wb = Workbook::open(tpl, &error);
    ASSERT_TRUE(wb) << error.toStdString();
    Worksheet ws = wb->sheet(0);
    EXPECT_EQ(ws.name(), QStringLiteral("Template"));
    // Saving over the template path must be refused.
    EXPECT_FALSE(wb->save(tpl, &error)) << "the template must never be written";

    // Fill row 3, copy it twice below, fill the copies.
    ws.insertRowCopies(3, 1, 2);
    // Rows 3, 4 and 5 are the template row and its two copies; B gets 1, 2 and 3.
    for (int i = 0; i < 3; ++i) {
        ws.setText(3 + i, 1, QStringLiteral("品%1").arg(i));
        ws.setNumber(3 + i, 2, i + 1);
        ws.setNumber(3 + i, 3, 2.5);
    }
    ws.insertColumnCopies(2, 1, 1);  // column B doubled: C..G move right by one
    ASSERT_TRUE(wb->save(out(QStringLiteral("t.xlsx")), &error)) << error.toStdString();
    // The template's bytes are the same after the edits and the save.
    EXPECT_EQ(sha(tpl), before);

    const QJsonObject book = readBack(out(QStringLiteral("t.xlsx")));
    const QString s = QStringLiteral("Template");
    const struct { const char* cell; const char* formula; } formulas[] = {
        {"E3", "=B3*D3"}, {"E4", "=B4*D4"}, {"E5", "=B5*D5"},  // relative refs follow each copy, column B grew
        {"E6", "=SUM(E3:E3)"},                                    // the footer moved down, its range did not grow
        {"A7", "=A6"},                                            // a reference to the moved footer
        {"G1", "=$E$6"},                                          // absolute references move with the cell too
    };
    for (const auto& f : formulas)
        EXPECT_EQ(cellOf(book, s, f.cell)["v"].toString(), QString::fromLatin1(f.formula)) << f.cell;
    // A formula on another sheet pointing at the moved footer was rewritten to its new place.
    EXPECT_EQ(cellOf(book, QStringLiteral("Other"), "A1")["v"].toString(), QStringLiteral("=Template!E6"));
    EXPECT_EQ(cellOf(book, s, "A6")["v"].toString(), QStringLiteral("合计"));
    EXPECT_EQ(cellOf(book, s, "A5")["v"].toString(), QStringLiteral("品2"));
    // C5 holds B's value for the third row, i + 1 = 3.
    EXPECT_EQ(cellOf(book, s, "C5")["v"].toDouble(), 3);  // the copy of column B is C
    EXPECT_EQ(cellOf(book, s, "D5")["fmt"].toString(), QStringLiteral("#,##0.00"));
    // The copies keep the data row's borders: thin inside, medium at the left edge.
    EXPECT_EQ(cellOf(book, s, "A5")["border"].toArray(), (QJsonArray{"medium", "thin", "thin", "medium"}));
    // The title merge widened by the inserted column. The data row's merge was repeated for each
    // copy.
    EXPECT_EQ(strings(sheetOf(book, s)["merges"]),
              (QStringList{QStringLiteral("A1:E1"), QStringLiteral("F3:G3"), QStringLiteral("F4:G4"),
                           QStringLiteral("F5:G5")}));
    const QJsonObject widths = sheetOf(book, s)["widths"].toObject();
    EXPECT_DOUBLE_EQ(widths["B"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(widths["C"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(widths["E"].toDouble(), 12);
    EXPECT_EQ(cellOf(book, s, "A1")["font"].toArray()[1].toDouble(), 16);
    EXPECT_DOUBLE_EQ(sheetOf(book, s)["heights"].toObject()["1"].toDouble(), 30);
}

TEST_F(WorkbookTest, SheetsCopiedRenamedAndDeleted)
{
    auto wb = Workbook::open(fixture(QStringLiteral("sample.xltx")));
    ASSERT_TRUE(wb);
    Worksheet copy = wb->copySheet(0, QStringLiteral("副本"));
    // The copy is written to on its own, while the Template sheet keeps its text.
    copy.setText(2, 1, QStringLiteral("改过"));
    // The copy went in right after its source, so index 2 is still the fixture's second sheet.
    EXPECT_TRUE(wb->renameSheet(2, QStringLiteral("别的")));
    EXPECT_FALSE(wb->renameSheet(2, QStringLiteral("template"))) << "names are unique, case aside";
    for (const QString& bad : {QString(32, QLatin1Char('x')), QStringLiteral("a/b"), QStringLiteral("[x]"), QString()})
        EXPECT_FALSE(wb->renameSheet(0, bad)) << bad.toStdString();
    // A taken name gets " (2)", and characters not allowed in a sheet name become "_".
    EXPECT_EQ(wb->copySheet(0, QStringLiteral("template")).name(), QStringLiteral("template (2)"));
    EXPECT_EQ(wb->addSheet(QStringLiteral("a:b?")).name(), QStringLiteral("a_b_"));
    // The order is now Template, template (2), 副本, 别的, a_b_. These two deletes remove a_b_ and
    // then template (2), leaving the three sheets checked below.
    wb->deleteSheet(wb->sheetCount() - 1);
    wb->deleteSheet(1);
    Worksheet extra = wb->addSheet(QStringLiteral("Gone"));
    extra.setText(1, 1, QStringLiteral("x"));
    // A sheet with content can be deleted.
    EXPECT_TRUE(wb->deleteSheet(3));
    wb->setActiveSheet(1);
    ASSERT_TRUE(wb->save(out(QStringLiteral("s.xlsx"))));

    const QJsonObject book = readBack(out(QStringLiteral("s.xlsx")));
    EXPECT_EQ(strings(book["sheets"]), (QStringList{"Template", "副本", "别的"}));
    EXPECT_EQ(book["active"].toString(), QStringLiteral("副本"));
    EXPECT_EQ(cellOf(book, QStringLiteral("副本"), "A2")["v"].toString(), QStringLiteral("改过"));
    EXPECT_EQ(cellOf(book, QStringLiteral("Template"), "A2")["v"].toString(), QStringLiteral("品名"));
    EXPECT_EQ(strings(sheetOf(book, QStringLiteral("副本"))["merges"]),
              (QStringList{QStringLiteral("A1:D1"), QStringLiteral("E3:F3")}));
    // The renamed sheet's name is followed by the formulas that point at it.
    EXPECT_EQ(cellOf(book, QStringLiteral("别的"), "A1")["v"].toString(), QStringLiteral("=Template!D4"));

    auto one = Workbook::blank();
    // The last remaining sheet cannot be deleted.
    EXPECT_FALSE(one->deleteSheet(0)) << "a workbook keeps at least one sheet";
}

TEST_F(WorkbookTest, PicturesOfEveryKindLandAtTheirCellAndSize)
{
    const QString png = out(QStringLiteral("logo.png")), jpg = out(QStringLiteral("logo.jpg")),
                  bmp = out(QStringLiteral("logo.bmp")), gif = out(QStringLiteral("logo.gif"));
    // A 30 by 10 red image saved in three formats.
    QImage img(30, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(png) && img.save(jpg) && img.save(bmp));
    {
        // The smallest GIF: one transparent pixel.
        QFile f(gif);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b"));
    }
    const QString txt = out(QStringLiteral("notes.png"));
    {
        QFile f(txt);
        f.open(QIODevice::WriteOnly);
        // Text under a .png name, to show that the type is told from the content.
        f.write("just text, whatever the name says");
    }
    auto wb = Workbook::blank();
    Worksheet ws = wb->sheet(0);
    const struct { QString path; int row, col; double w, h; const char* format; } pics[] = {
        {png, 1, 1, 60, 40, "png"}, {jpg, 1, 18, 80, 54, "jpeg"}, {bmp, 5, 2, 75, 30, "bmp"}, {gif, 9, 3, 12, 12, "gif"}};
    for (const auto& p : pics) {
        QString error;
        EXPECT_TRUE(ws.insertPicture(p.row, p.col, p.path, p.w, p.h, &error)) << error.toStdString();
    }
    QString error;
    // The text file is refused with the literal "不支持的图片格式" despite its .png name.
    EXPECT_FALSE(ws.insertPicture(1, 1, txt, 10, 10, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("不支持的图片格式"))) << error.toStdString();
    // A file that does not exist is refused too.
    EXPECT_FALSE(ws.insertPicture(1, 1, out(QStringLiteral("missing.png")), 10, 10, &error));
    // Row 1 is copied twice. The pictures at row 1 stay, and those at rows 5 and 9 move to 7 and
    // 11.
    ws.insertRowCopies(1, 1, 2);  // pictures below the copied row move down with it
    ASSERT_TRUE(wb->save(out(QStringLiteral("p.xlsx"))));

    const QJsonArray images = sheetOf(readBack(out(QStringLiteral("p.xlsx"))), QStringLiteral("Sheet1"))["images"].toArray();
    ASSERT_EQ(images.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QJsonObject im = images[i].toObject();
        const auto& p = pics[i];
        EXPECT_EQ(im["row"].toInt(), p.row == 1 ? 1 : p.row + 2) << i;
        EXPECT_EQ(im["col"].toInt(), p.col) << i;
        // The reader reports sizes as the given size times 12700, so 60 becomes 762000.
        EXPECT_EQ(im["cx"].toDouble(), p.w * 12700) << i;
        EXPECT_EQ(im["cy"].toDouble(), p.h * 12700) << i;
        EXPECT_EQ(im["format"].toString(), QString::fromLatin1(p.format)) << i;
    }
}

TEST(PictureTypes, ToldByContentAndByExtension)
{
    // Content heads, one for each type; SVG text and an empty buffer are Unknown.
    const struct { QByteArray head; PictureType type; } heads[] = {
        {QByteArray::fromHex("89504e470d0a1a0a0000"), PictureType::Png},
        {QByteArray::fromHex("ffd8ffe000104a464946"), PictureType::Jpeg},
        {"GIF89a\x01\x00", PictureType::Gif},
        {"BM" + QByteArray(40, '\0'), PictureType::Bmp},
        {QByteArray::fromHex("01000000") + QByteArray(36, '\0') + " EMF" + QByteArray(8, '\0'), PictureType::Emf},
        {QByteArray::fromHex("d7cdc69a0000"), PictureType::Wmf},
        {"<svg xmlns=...>", PictureType::Unknown},
        {"", PictureType::Unknown},
    };
    for (const auto& h : heads)
        EXPECT_EQ(pictureTypeOf(h.head.toStdString()), h.type) << h.head.toHex().toStdString();
    // The extension matches in any case, with or without the dot; path-like text is Unknown.
    const struct { const char* ext; PictureType type; } exts[] = {
        {".jpg", PictureType::Jpeg}, {"JPEG", PictureType::Jpeg}, {".Png", PictureType::Png},
        {".emf", PictureType::Emf}, {"wmf", PictureType::Wmf}, {".gif", PictureType::Gif},
        {".bmp", PictureType::Bmp}, {".svg", PictureType::Unknown}, {"/../x", PictureType::Unknown}};
    for (const auto& e : exts)
        EXPECT_EQ(pictureTypeForExtension(QString::fromLatin1(e.ext)), e.type) << e.ext;
}

TEST_F(WorkbookTest, OutputGoesToANewFileInTheTemporaryFolderAndIsOpened)
{
    k7::ui::ScopedSeams seams;
    k7::Session session;
    session.strTempPath = dir.path();
    session.strAppPath = QStringLiteral("/opt/k7");
    k7::Session::install(&session);
    auto wb = Workbook::blank();
    wb->sheet(0).setText(1, 1, QStringLiteral("x"));
    // The name contains "../", yet the file must still land in the temporary folder. Saving the
    // same name twice must give two files.
    const QString first = saveAndOpen(*wb, QStringLiteral("../报表 1"));
    const QString second = saveAndOpen(*wb, QStringLiteral("../报表 1"));
    // templatePath() joins the app path, "Template" and the name with ".xltx".
    EXPECT_EQ(templatePath(QStringLiteral("bo_rd")), QStringLiteral("/opt/k7/Template/bo_rd.xltx"));
    // Uninstalled before the asserts, so a failing ASSERT cannot leave the session installed.
    k7::Session::install(nullptr);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second) << "every output is a new file";
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_TRUE(first.endsWith(QStringLiteral(".xlsx")));
    // Both outputs were handed to the desktop to open, in order.
    EXPECT_EQ(seams.desktop.opened, (QStringList{first, second}));
    EXPECT_EQ(missingTemplateText(QStringLiteral("排期表"), QStringLiteral("/opt/k7/Template/bo_rd.xltx")),
              QStringLiteral("排期表模板文件\"/opt/k7/Template/bo_rd.xltx\"丢失!\n\r请咨询系统管理员!"));
}

TEST_F(WorkbookTest, AWorkbookNoProgramOpensIsKeptAndItsPlaceTold)
{
    k7::ui::ScopedSeams seams;
    // Opening on the desktop now reports failure.
    seams.desktop.result = false;
    k7::Session session;
    session.strTempPath = dir.path();
    k7::Session::install(&session);
    auto wb = Workbook::blank();
    wb->sheet(0).setText(1, 1, QStringLiteral("x"));
    QString error;
    const QString path = saveAndOpen(*wb, QStringLiteral("报表"), &error);
    k7::Session::install(nullptr);
    // The file is kept even though nothing opened it.
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_EQ(seams.desktop.opened, QStringList{path});
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].icon, k7::ui::Icon::Information);
    // The single information message ends with a newline and the path in native form.
    EXPECT_TRUE(seams.messages.shown[0].text.endsWith(QLatin1Char('\n') + QDir::toNativeSeparators(path)))
        << seams.messages.shown[0].text.toStdString();
}

TEST_F(WorkbookTest, TheDeflateLevelChangesOnlyTheSize)
{
    auto wb = Workbook::blank();
    Worksheet ws = wb->sheet(0);
    // The text repeats every 50 rows, so the content compresses.
    for (int r = 1; r <= 3000; ++r) {
        ws.setText(r, 1, QStringLiteral("行%1").arg(r % 50));
        ws.setNumber(r, 2, r * 1.5);
    }
    ASSERT_TRUE(wb->save(out(QStringLiteral("fast.xlsx"))));
    // The same workbook saved again at level 9 must come out smaller and still read the same.
    wb->setCompressionLevel(9);
    ASSERT_TRUE(wb->save(out(QStringLiteral("small.xlsx"))));
    EXPECT_LT(QFileInfo(out(QStringLiteral("small.xlsx"))).size(), QFileInfo(out(QStringLiteral("fast.xlsx"))).size());
    const QJsonObject book = readBack(out(QStringLiteral("small.xlsx")));
    // Row 2999 holds 2999 % 50 = 49; B3000 holds 3000 * 1.5 = 4500.
    EXPECT_EQ(cellOf(book, QStringLiteral("Sheet1"), "A2999")["v"].toString(), QStringLiteral("行49"));
    EXPECT_EQ(cellOf(book, QStringLiteral("Sheet1"), "B3000")["v"].toDouble(), 4500);
}

TEST_F(WorkbookTest, ASpreadsheetProgramOpensTheOutput)
{
    auto wb = Workbook::open(fixture(QStringLiteral("sample.xltx")));
    ASSERT_TRUE(wb);
    // Row 3 is copied three times, and the first copy is written to.
    wb->sheet(0).insertRowCopies(3, 1, 3);
    wb->sheet(0).setText(4, 1, QStringLiteral("转换"));
    ASSERT_TRUE(wb->save(out(QStringLiteral("lo.xlsx"))));
    // calcShows is given the file and the text that must appear when it is opened.
    EXPECT_TRUE(calcShows(out(QStringLiteral("lo.xlsx")), {QStringLiteral("转换")}));
}

TEST_F(WorkbookTest, ATemplateWrittenByAnotherProgramKeepsItsParts)
{
    const QString logo = out(QStringLiteral("logo.png"));
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(logo));
    const QString tpl = out(QStringLiteral("foreign.xltx"));
    QProcess py;
    // The script writes a template with the logo, from outside this code; it gets up to 60 s.
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(K7_FOREIGN_TEMPLATE), tpl, logo});
    ASSERT_TRUE(py.waitForFinished(60000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();

    QString error;
    auto wb = Workbook::open(tpl, &error);
    ASSERT_TRUE(wb) << error.toStdString();
    Worksheet ws = wb->sheet(0);
    EXPECT_EQ(ws.text(1, 1), QStringLiteral("采购订单"));
    // Three copies of row 4 push everything below it down 3 rows.
    ws.insertRowCopies(4, 1, 3);
    ws.setText(7, 1, QStringLiteral("最后一项"));
    ASSERT_TRUE(wb->save(out(QStringLiteral("f.xlsx")), &error)) << error.toStdString();

    const QJsonObject book = readBack(out(QStringLiteral("f.xlsx")));
    const QString s = QStringLiteral("单据");
    const QJsonObject sheet = sheetOf(book, s);
    // The print area's last row moved down by the 3 inserted rows.
    EXPECT_EQ(sheet["print_area"].toString(), QStringLiteral("$A$1:$E$9")) << "the print range grew with the rows";
    EXPECT_EQ(cellOf(book, s, "C7")["v"].toString(), QStringLiteral("=B7*10"));
    EXPECT_EQ(cellOf(book, s, "C8")["v"].toString(), QStringLiteral("=SUM(C4:C4)"));
    EXPECT_EQ(cellOf(book, s, "A8")["v"].toString(), QStringLiteral("合计"));
    EXPECT_EQ(cellOf(book, s, "A1")["font"].toArray()[1].toDouble(), 18);
    EXPECT_EQ(cellOf(book, s, "B7")["border"].toArray(), (QJsonArray{"thin", "thin", "thin", "thin"}));
    EXPECT_EQ(strings(sheet["merges"]), QStringList{QStringLiteral("A1:E1")});
    const QJsonArray images = sheet["images"].toArray();
    ASSERT_EQ(images.size(), 1);
    // The logo sits below the copied row, so it moved down with the rows.
    EXPECT_EQ(images[0]["row"].toInt(), 8) << "the logo under the copied rows moved down with them";
    EXPECT_EQ(images[0]["col"].toInt(), 4);
}

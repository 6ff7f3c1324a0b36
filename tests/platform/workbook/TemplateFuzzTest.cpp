// Damaged templates: the reader refuses them with a message, never a crash.
#include "platform/session/Session.h"
#include "platform/workbook/Output.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace k7::xl;

namespace {

using Parts = std::map<std::string, std::string>;

// Path of the template that every test here starts from.
QString sampleTemplate() { return QStringLiteral(K7_TEST_FIXTURES "/sample.xltx"); }

// Reads every part of the sample template into a map from part name to bytes. If reading fails,
// the test fails and the map may be empty.
Parts readTemplate()
{
    Parts parts;
    std::string error;
    EXPECT_TRUE(zip::readAll(QFile::encodeName(sampleTemplate()).toStdString(), parts, &error))
        << error;
    return parts;
}

// Zips the parts back into a file. The entries point into parts, which outlives the write.
bool writeParts(const QString& path, const Parts& parts)
{
    std::vector<std::pair<std::string, const std::string*>> entries;
    for (const auto& [name, data] : parts)
        entries.emplace_back(name, &data);
    std::string error;
    return zip::writeAll(QFile::encodeName(path).toStdString(), entries, &error);
}

// Opens a (possibly damaged) template; when it opens, uses it as an output
// would. Either way the call returns: a crash or an escaping exception fails
// the whole test program.
void openAndUse(const QString& path, const QString& out, bool* opened, QString* error)
{
    // The opened flag records whether the file opened, so the caller can accept either outcome as
    // long as a refusal comes with a message.
    auto wb = Workbook::open(path, error);
    *opened = wb != nullptr;
    if (!wb)
        return;
    // Copies rows, writes a cell, merges and saves, so a template that opened is also walked by
    // the code that edits and writes it. The save result is not checked; only the absence of a
    // crash is.
    Worksheet ws = wb->sheet(0);
    ws.insertRowCopies(2, 1, 2);
    ws.setText(3, 1, QStringLiteral("值"));
    ws.merge(Range{1, 1, 1, 2});
    QString saveError;
    wb->save(out, &saveError);
}

// One random change of one part, in the ways a damaged or hand-edited file differs.
void mutate(Parts& parts, std::mt19937& rng)
{
    // pick(n) is uniform over 0 to n - 1 and needs n > 0. Each caller passes a size that cannot be
    // zero there, or checks first.
    auto pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    auto it = parts.begin();
    // Walks the map to one part chosen at random.
    std::advance(it, static_cast<long>(pick(parts.size())));
    std::string& s = it->second;
    // The junk values cover empty, negative, zero and overflowing numbers, references past the
    // sheet, XML-special characters, an extreme float, NaN and path-like text.
    static const char* const junk[] = {"", "-1", "0", "99999999999", "2147483648", "ZZZZZZZZZZ1", "A0", "$", ":",
                                       "XFE1", "A1048577", "&amp;", "<", "\"", "1e308", "NaN", "/", "../../x"};
    switch (pick(8)) {
    case 0:  // flip bytes
        // Overwrites 1 to 4 random bytes with random values.
        for (size_t n = 1 + pick(4); n > 0 && !s.empty(); --n)
            s[pick(s.size())] = static_cast<char>(pick(256));
        break;
    case 1:  // cut the tail
        // Keeps a random length from 0 up to the whole part, so the part may become empty.
        s.resize(pick(s.size() + 1));
        break;
    case 2: {  // drop a slice
        if (s.empty())
            break;
        const size_t at = pick(s.size());
        // Erases up to 64 bytes from at, never past the end.
        s.erase(at, pick(std::min<size_t>(64, s.size() - at) + 1));
        break;
    }
    case 3: {  // duplicate a slice
        if (s.empty())
            break;
        const size_t at = pick(s.size());
        // Copies 1 to 128 bytes from at (substr stops at the end) and inserts them at another
        // random place.
        s.insert(pick(s.size()), s.substr(at, pick(128) + 1));
        break;
    }
    case 4: {  // replace an attribute's value
        std::vector<size_t> quotes;
        // Each =" starts an attribute value two characters later.
        for (size_t i = s.find("=\""); i != std::string::npos; i = s.find("=\"", i + 1))
            quotes.push_back(i + 2);
        if (quotes.empty())
            break;
        const size_t at = quotes[pick(quotes.size())];
        const size_t end = s.find('"', at);
        if (end != std::string::npos)
            s.replace(at, end - at, junk[pick(std::size(junk))]);
        break;
    }
    case 5: {  // remove an attribute
        std::vector<size_t> names;
        for (size_t i = s.find("=\""); i != std::string::npos; i = s.find("=\"", i + 1))
            names.push_back(i);
        if (names.empty())
            break;
        const size_t eq = names[pick(names.size())];
        // Removes everything from the space before the attribute name through the closing quote,
        // so ` r="A1"` disappears whole.
        const size_t start = s.rfind(' ', eq);
        const size_t end = s.find('"', eq + 2);
        if (start != std::string::npos && end != std::string::npos)
            s.erase(start, end + 1 - start);
        break;
    }
    case 6:  // lose a whole part
        // The erase ends the lifetime of it and s, so nothing may touch them after this.
        parts.erase(it);
        break;
    default: {  // an element repeated
        // Takes the first element at or after a random place and inserts a second copy of its tag,
        // up to the next '>', in front of it.
        const size_t open = s.find('<', pick(s.size() + 1));
        const size_t close = open == std::string::npos ? open : s.find('>', open);
        if (close != std::string::npos)
            s.insert(open, s.substr(open, close + 1 - open));
        break;
    }
    }
}

} // namespace

// Each case replaces the first occurrence of from with to in one part, to make a specific kind of
// damage.
TEST(TemplateReader, DamagedPartsGiveAMessage)
{
    QTemporaryDir dir;
    const Parts real = readTemplate();
    ASSERT_TRUE(real.count("[Content_Types].xml"));
    struct Case {
        const char* name;
        std::string part, from, to;
    } cases[] = {
        {"override without a part name", "[Content_Types].xml", "PartName=\"/xl/workbook.xml\"", ""},
        {"override with an empty part name", "[Content_Types].xml", "PartName=\"/xl/workbook.xml\"", "PartName=\"\""},
        {"workbook not xml", "xl/workbook.xml", "<", "&"},
        {"cell reference of many letters", "xl/worksheets/sheet1.xml", "r=\"A1\"", "r=\"ABCDEFGHIJKLMNOPQRSTU1\""},
        {"row number past the sheet", "xl/worksheets/sheet1.xml", "<row r=\"1\"", "<row r=\"2147483647\""},
        {"column range past the sheet", "xl/worksheets/sheet1.xml", "<col min=\"1\"", "<col min=\"2147483647\""},
        {"merge of many letters", "xl/worksheets/sheet1.xml", "<mergeCell ref=\"", "<mergeCell ref=\"QQQQQQQQQQQQ1:"},
        {"style number past the styles", "xl/worksheets/sheet1.xml", " s=\"", " s=\"4294967295"},
        {"shared string past the table", "xl/worksheets/sheet1.xml", "<v>0</v>", "<v>4294967295</v>"},
    };
    for (const Case& c : cases) {
        Parts parts = real;
        auto it = parts.find(c.part);
        ASSERT_NE(it, parts.end()) << c.name;
        const size_t at = it->second.find(c.from);
        // If the fixture no longer has the text to replace, that case fails on its own and the
        // others still run.
        if (at == std::string::npos) {
            ADD_FAILURE() << c.name << ": the fixture no longer has " << c.from;
            continue;
        }
        it->second.replace(at, c.from.size(), c.to);
        const QString path = dir.filePath(QStringLiteral("case.xltx"));
        ASSERT_TRUE(writeParts(path, parts)) << c.name;
        bool opened = false;
        QString error;
        openAndUse(path, dir.filePath(QStringLiteral("case.xlsx")), &opened, &error);
        // Either the file opens, or the refusal carries a message.
        EXPECT_TRUE(opened || !error.isEmpty()) << c.name << ": refused without a message";
    }
}

TEST(TemplateReader, SurvivesRandomDamage)
{
    QTemporaryDir dir;
    const Parts real = readTemplate();
    ASSERT_FALSE(real.empty());
    // The fixed seed makes every round repeat the same damage on each run.
    std::mt19937 rng(20240611);
    int opened = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        Parts parts = real;
        // Applies 1 to 3 changes, stopping if no parts are left.
        for (int n = 1 + static_cast<int>(rng() % 3); n > 0 && !parts.empty(); --n)
            mutate(parts, rng);
        const QString path = dir.filePath(QStringLiteral("fuzz.xltx"));
        ASSERT_TRUE(writeParts(path, parts));
        bool ok = false;
        QString error;
        openAndUse(path, dir.filePath(QStringLiteral("fuzz.xlsx")), &ok, &error);
        EXPECT_TRUE(ok || !error.isEmpty()) << "round " << round << " refused without a message";
        // Counts each outcome; the checks after the loop need both to occur.
        ++(ok ? opened : refused);
    }
    // Both outcomes must occur, or the damage is too mild or too blunt to test the reader.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

TEST(TemplateReader, ADamagedTemplateGivesTheTemplateMessage)
{
    QTemporaryDir dir;
    // With the app path installed, templatePath() resolves names under dir/Template.
    k7::Session s;
    s.strAppPath = dir.path() + QLatin1Char('/');
    k7::Session::install(&s);
    QDir().mkpath(dir.filePath(QStringLiteral("Template")));
    Parts parts = readTemplate();
    // Cutting workbook.xml to 40 bytes leaves a template file that exists but cannot be read.
    parts["xl/workbook.xml"].resize(40);
    const QString damaged = templatePath(QStringLiteral("bo_bad"));
    ASSERT_TRUE(writeParts(damaged, parts));
    QFile::copy(sampleTemplate(), templatePath(QStringLiteral("bo_good")));

    QString message;
    EXPECT_EQ(openTemplate(QStringLiteral("排期表"), QStringLiteral("bo_bad"), &message), nullptr);
    // A damaged template must give the same message as a missing one, naming its path.
    EXPECT_EQ(message, missingTemplateText(QStringLiteral("排期表"), damaged));
    message.clear();
    EXPECT_EQ(openTemplate(QStringLiteral("排期表"), QStringLiteral("bo_none"), &message), nullptr);
    EXPECT_EQ(message, missingTemplateText(QStringLiteral("排期表"), templatePath(QStringLiteral("bo_none"))));
    message.clear();
    EXPECT_NE(openTemplate(QStringLiteral("排期表"), QStringLiteral("bo_good"), &message), nullptr);
    EXPECT_TRUE(message.isEmpty());
    // Uninstalls the session so later tests do not see it.
    k7::Session::install(nullptr);
}

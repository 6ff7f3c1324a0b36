// Rules of the core that need no database.
#include "core/AmountInWords.h"
#include "core/KeyFilters.h"
#include "core/Scramble.h"
#include "core/Settings.h"
#include "core/UserSession.h"
#include "platform/session/Session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace k7;
using namespace k7::core;

TEST(Scramble, EveryCodeUpTo255RoundTrips)
{
    // Every code from 0 through 255 goes into one string, beside an empty, a one-letter and a
    // quoted password.
    QString all;
    for (int c = 0; c < 256; ++c)
        all += QChar(static_cast<char16_t>(c));
    for (const QString& pw : {QString(), QStringLiteral("a"), QStringLiteral("Pa55'w\"rd"), all}) {
        const QString s = ScrambleText(pw);
        // Each character becomes two printable ones, plus one pair more: "a" gives 4 characters
        // and the empty string 2.
        EXPECT_EQ(s.size(), 2 * (pw.size() + 1));
        for (QChar c : s)
            EXPECT_TRUE(c.isPrint()) << int(c.unicode());
        EXPECT_EQ(UnscrambleText(s), pw);
    }
    EXPECT_NE(ScrambleText("secret"), QStringLiteral("secret"));
    EXPECT_EQ(UnscrambleText(QString()), QString());
}

TEST(Settings, ReadIniRules)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("config_R4.ini");
    // A stored "N" reads back as empty, and a 300-character value comes back cut to 255.
    WriteIni("Connection", "Database Name", "N", ini);
    WriteIni("Connection", "Server Name", QString(300, 'x'), ini);
    EXPECT_EQ(ReadIni("Connection", "Database Name", ini), "");
    EXPECT_EQ(ReadIni("Connection", "Server Name", ini).size(), 255);
    EXPECT_EQ(ReadIni("Connection", "Missing", ini), "");
    EXPECT_EQ(DatabaseLine(dir.filePath("none.ini")), "");
    // DatabaseLine gives "" when there is no file; otherwise it writes the database and server
    // names into one sentence, here with an empty database name and the cut server name.
    EXPECT_EQ(DatabaseLine(ini), QStringLiteral("数据库\"\"在服务器\"%1\"上").arg(QString(255, 'x')));
}

TEST(Settings, NameLengthValues)
{
    // Leading digits are read after trimming spaces and halves are rounded to even: "7.5" gives 8
    // and "6.5" gives 6; text with no number gives 0.
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"abc", 0}, {"12abc", 12}, {"7.5", 8}, {"6.5", 6}, {" 9 ", 9}, {"0", 0}, {".", 0},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(ReadLengthValue(in), want) << in;
}

TEST(AmountInWords, WorkedResults)
{
    // A run of zeros inside the number is written as one 零; a zero jiao before a fen is written
    // too, as in "3000.09"; amounts from 1000000000000 up give "", and "0.999" rounds to one yuan.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "零元整"},
        {"0.5", "零元伍角"},
        {"0.05", "零元零伍分"},
        {"5", "伍元整"},
        {"7", "柒元整"},
        {"15", "壹拾伍元整"},
        {"105.5", "壹佰零伍元伍角"},
        {"1010", "壹仟零壹拾元整"},
        {"1050", "壹仟零伍拾元整"},
        {"3000.09", "叁仟元零玖分"},
        {"10000", "壹万元整"},
        {"20001", "贰万零壹元整"},
        {"10005.26", "壹万零伍元贰角陆分"},
        {"100.10", "壹佰元壹角"},
        {"100.01", "壹佰元零壹分"},
        {"100000000", "壹亿元整"},
        {"100005000", "壹亿伍仟元整"},
        {"100010000", "壹亿零壹万元整"},
        {"100000001", "壹亿零壹元整"},
        {"110100000", "壹亿壹仟零壹拾万元整"},
        {"1205000000", "壹拾贰亿零伍佰万元整"},
        {"999999999999.99", "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {"1000000000000", ""},
        {"0.999", "壹元整"},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(AmountInWords(Money::fromString(in)), QString::fromUtf8(want)) << in;
}

TEST(KeyFilters, DigitsAndNumbers)
{
    // Digits and backspace (8) pass unchanged; any other key becomes 0.
    for (int k : {int('0'), int('9'), 8})
        EXPECT_EQ(FilterDigitKey(k), k);
    for (int k : {int('.'), int('-'), int(' '), int('a')})
        EXPECT_EQ(FilterDigitKey(k), 0);
    struct Case { const char* text; int key; bool passes; };
    // Whether a key passes depends on the text already typed: a second dot is refused, a minus
    // only at the start, and a comma only where a group of three digits can still follow.
    const Case cases[] = {
        {"12", '.', true}, {"12", '3', true}, {"12", 'a', false}, {"12.5", '.', false},
        {"", '-', true}, {"", '.', true}, {"1", 'e', true}, {"12", 8, true}, {"-", '-', false},
        // Separators pass where the number reader takes them; the reader
        // refuses "1,5" left unfinished when it is saved.
        {"1", ',', true}, {"1,5", '0', true}, {"1,500", '0', false}, {"1,5", '.', false}, {"1", ' ', false},
        // What an input method in its full-width mode types.
        {"", 0xFF11, true}, {"1", 0xFF0E, true}, {"", 0x0663, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterNumberKey(c.key, c.text) != 0, c.passes) << c.text << " + " << char(c.key);
}

TEST(KeyFilters, DatesAirTimesAndMail)
{
    Session s;
    Session::install(&s);
    s.strToday = "20261214";
    // Dates are eight-digit yyyyMMdd with real calendar days, so 29 February passes only in a leap
    // year.
    for (const char* d : {"20240229", "20261231"})
        EXPECT_TRUE(IsDateString(d)) << d;
    for (const char* d : {"20230229", "20261301", "20261232", "20261200", "2026121", "202612140", ""})
        EXPECT_FALSE(IsDateString(d)) << d;

    // With a day start of 0200, times run from 02:00 up to 25:59, hours after midnight being
    // counted past 24; with no day start the usual 00:00 to 23:59 applies.
    s.strDayStart = "0200";
    for (const char* t : {"25:59", "02:00"})
        EXPECT_TRUE(IsValidAirTime(t)) << t;
    for (const char* t : {"26:00", "01:30", "12:60"})
        EXPECT_FALSE(IsValidAirTime(t)) << t;
    s.strDayStart.clear();
    EXPECT_TRUE(IsValidAirTime("00:00"));
    EXPECT_TRUE(IsValidAirTime("23:59"));
    EXPECT_FALSE(IsValidAirTime("24:00"));
    Session::install(nullptr);

    // A dot may open the local part or appear twice in it, but the domain needs a dot with text on
    // both sides, one @ and no spaces; non-ASCII local parts are refused.
    for (const char* m : {"a.b@c.de", ".x@mail.cn", "a..b@x.cn"})
        EXPECT_TRUE(IsValidEmail(m)) << m;
    for (const char* m : {"a@b@c.de", "@c.de", "a@c.", "a@cd", "a@c..de", "a b@c.de", "a@.cd", "noat.cn"})
        EXPECT_FALSE(IsValidEmail(m)) << m;
    EXPECT_FALSE(IsValidEmail(QStringLiteral("用户@c.de")));

    // A path that does not exist must not raise an error.
    DeleteFileQuiet("/nonexistent/file/here");  // must simply return
    QTemporaryDir dir;
    QFile f(dir.filePath("x.tmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    DeleteFileQuiet(f.fileName());
    EXPECT_FALSE(QFile::exists(f.fileName()));
}

TEST(UserSession, PasswordAge)
{
    const QDate today(2026, 12, 14);
    const QString initial = QStringLiteral("您的密码为管理员分配的初始密码,请及时修改!");
    const QString expired = QStringLiteral("您的密码已过期,请及时修改!");
    Session s;
    s.strToday = "20261214";
    Session::install(&s);
    struct Case { int status; QString date; QString want; };
    // Status 0 gives the initial-password message; with status 1 a missing or invalid date counts
    // as expired, and a password 100 days old is still fine while one 101 days old is expired.
    const Case cases[] = {
        {0, "20261210", initial},
        {1, "", expired},
        {1, today.addDays(-100).toString("yyyyMMdd"), QString()},
        {1, today.addDays(-101).toString("yyyyMMdd"), expired},
        {1, "20261301", expired},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordAgeMessage(c.status, c.date, today), c.want) << c.date.toStdString();
    Session::install(nullptr);
}

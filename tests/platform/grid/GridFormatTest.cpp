/*
 * Checks how grid values turn into shown text and back. formatValue renders a value through its
 * column type and a picture. parseValue turns typed text into the stored form: numbers become
 * double or qlonglong, and dates and times become bare digit strings that formatValue masks again.
 * ComboList parses the pipe-separated lists of a combo column, and keyAllowed decides keystroke by
 * keystroke what a filtered editor accepts.
 */
#include "platform/grid/GridFormat.h"
#include "platform/money/Money.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace k7::grid;

namespace {

// One row of the formatting table: the value and type go in with a Latin-1 picture, and shown is
// the UTF-8 text expected back.
struct FormatCase {
    QVariant value;
    DataType type;
    const char* format;
    const char* shown;
};

TEST(GridFormat, ValuesShowThroughTheirPicture)
{
    // The text 1234567.555 is read as a number and rounded to 1,234,567.56. The value -0.001
    // rounds to zero and shows 0.00 with no sign, and 0.125 under 0% is 12.5 percent, shown as
    // 13%. A digit mask fills its # marks only when the digit count matches; otherwise the text
    // shows as is. Text that is no number shows unchanged, while an empty value or a Boolean shows
    // nothing.
    const FormatCase cases[] = {
        {1234.5, DataType::Number, "#,##0.00", "1,234.50"},
        {QStringLiteral("1234567.555"), DataType::Number, "#,##0.00", "1,234,567.56"},
        {-1234.5, DataType::Number, "#,##0.00", "-1,234.50"},
        {-0.001, DataType::Number, "#,##0.00", "0.00"},
        {999, DataType::Integer, "#,##0", "999"},
        {1000, DataType::Integer, "#,##0", "1,000"},
        {0.125, DataType::Number, "0%", "13%"},
        {0.125, DataType::Number, "0.0%", "12.5%"},
        {QStringLiteral("20240229"), DataType::Date, "####-##-##", "2024-02-29"},
        {QStringLiteral("2024022"), DataType::Date, "####-##-##", "2024022"},  // wrong length: as it is
        {QStringLiteral("0930"), DataType::Time, "##:##", "09:30"},
        {QStringLiteral("abc"), DataType::Number, "#,##0.00", "abc"},
        {QVariant(), DataType::Number, "#,##0.00", ""},
        {1, DataType::Boolean, "", ""},
        {2.5, DataType::Number, "", "2.5"},
        // Pictures written the old way are numbers, never digit masks.
        {437920, DataType::Number, "#,###.##", "437,920.00"},
        {520027.2, DataType::Number, "#,###.##", "520,027.20"},
        {QStringLiteral("4379.2000"), DataType::Number, "#,###.##", "4,379.20"},
        {12345, DataType::Integer, "#,###", "12,345"},
        {0.125, DataType::Number, "#.###%", "12.5%"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatValue(c.value, c.type, QString::fromLatin1(c.format)), QString::fromUtf8(c.shown))
            << c.value.toString().toStdString() << " " << c.format;
}

// Dates and times read the same on every machine, whatever its locale;
// database timestamps in a list cell too.
TEST(GridFormat, DatesAndTimesIgnoreTheMachineLocale)
{
    // setDefault changes the locale for the whole process, so the previous default is saved here
    // and put back after the loop. The checks are EXPECTs, so a failure does not skip that
    // restore.
    const QLocale before;
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::Chinese, QLocale::China)}) {
        QLocale::setDefault(l);
        SCOPED_TRACE(l.name().toStdString());
        const QDateTime t(QDate(2026, 12, 14), QTime(10, 43, 48));
        EXPECT_EQ(k7::fmt::date(t.date()), "2026-12-14");
        EXPECT_EQ(k7::fmt::dateTime(t), "2026-12-14 10:43:48");
        EXPECT_EQ(k7::fmt::dateTimeMinutes(t), "2026-12-14 10:43");
        // With a Text column and no picture, date-times, dates and times still come out in fixed
        // year-month-day and 24-hour forms, seconds included.
        EXPECT_EQ(formatValue(t, DataType::Text, QString()), "2026-12-14 10:43:48");
        EXPECT_EQ(formatValue(QDate(2026, 1, 2), DataType::Text, QString()), "2026-01-02");
        EXPECT_EQ(formatValue(QTime(7, 5, 9), DataType::Text, QString()), "07:05:09");
    }
    QLocale::setDefault(before);
}

TEST(GridFormat, TypedTextIsStoredAsTheColumnType)
{
    // The thousands separator is accepted, and an Integer column yields a qlonglong. Any stray
    // character, or empty text, gives an invalid variant.
    EXPECT_EQ(parseValue(QStringLiteral("1,234.5"), DataType::Number), QVariant(1234.5));
    EXPECT_EQ(parseValue(QStringLiteral("42"), DataType::Integer), QVariant(qlonglong(42)));
    EXPECT_FALSE(parseValue(QStringLiteral("4x"), DataType::Number).isValid());
    EXPECT_FALSE(parseValue(QString(), DataType::Number).isValid());
    // Dates and times lose their separators, giving the digit strings that the #### masks expect.
    EXPECT_EQ(parseValue(QStringLiteral("2024-01-31"), DataType::Date), QVariant(QStringLiteral("20240131")));
    EXPECT_EQ(parseValue(QStringLiteral("09:30"), DataType::Time), QVariant(QStringLiteral("0930")));
}

TEST(GridFormat, ComboListTexts)
{
    const ComboList plain = ComboList::parse(QStringLiteral("甲|乙|丙"));
    EXPECT_FALSE(plain.isKeyed());
    ASSERT_EQ(plain.entries().size(), 3u);
    EXPECT_EQ(plain.entries()[1].key, QStringLiteral("乙"));
    EXPECT_EQ(plain.displayFor(QStringLiteral("乙")), QStringLiteral("乙"));

    const ComboList blank = ComboList::parse(QStringLiteral("|A|B"));
    ASSERT_EQ(blank.entries().size(), 3u);
    EXPECT_EQ(blank.entries()[0].key, QString());
    EXPECT_EQ(blank.displayText(0), QString());

    // Keyed entries start with # and split their columns on tabs after the semicolon. A * with a
    // number on the first entry picks the display column: 1 here and 0 in the next list.
    const ComboList keyed = ComboList::parse(QStringLiteral("#1*1;1\tX|#2;2\tY"));
    EXPECT_TRUE(keyed.isKeyed());
    EXPECT_EQ(keyed.displayColumn(), 1);
    EXPECT_EQ(keyed.indexOfKey(QStringLiteral("2")), 1);
    EXPECT_EQ(keyed.displayFor(QStringLiteral("2")), QStringLiteral("Y"));
    EXPECT_EQ(keyed.entries()[0].columns, (QStringList{QStringLiteral("1"), QStringLiteral("X")}));
    EXPECT_EQ(keyed.displayFor(QStringLiteral("9")), QStringLiteral("9"));  // unknown key shows itself

    const ComboList first = ComboList::parse(QStringLiteral("#1*0;L1\t30秒|#2;L2\t15秒"));
    EXPECT_EQ(first.displayText(1), QStringLiteral("L2"));
    EXPECT_TRUE(ComboList::parse(QString()).isEmpty());
}

TEST(GridFormat, KeyFilters)
{
    struct Case {
        KeyFilter filter;
        const char* current;
        char ch;
        bool allowed;
    };
    // Digits accepts only 0 to 9. Number also takes a leading minus, a single point and commas,
    // but no exponent or space. It refuses a comma after a group of four digits.
    const Case cases[] = {
        {KeyFilter::Digits, "", '5', true},     {KeyFilter::Digits, "", '.', false},
        {KeyFilter::Digits, "", '-', false},    {KeyFilter::Digits, "", 'a', false},
        {KeyFilter::Number, "12", '.', true},   {KeyFilter::Number, "12", '7', true},
        {KeyFilter::Number, "12", 'a', false},  {KeyFilter::Number, "12.5", '.', false},
        {KeyFilter::Number, "", '-', true},     {KeyFilter::Number, "", '.', true},
        {KeyFilter::Number, "1", ' ', false},   {KeyFilter::None, "", 'x', true},
        {KeyFilter::Number, "1", ',', true},    {KeyFilter::Number, "1", 'e', false},
        {KeyFilter::Number, "1,00", '0', true}, {KeyFilter::Number, "1,0000", ',', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyAllowed(c.filter, QLatin1Char(c.ch), QString::fromLatin1(c.current)), c.allowed)
            << c.current << " + " << c.ch;
}

} // namespace

// 1.005 is held as a double just below 1.005, yet must show 1.01, so rounding does not simply
// follow the binary value. 1e14 shows all fifteen digits with grouping and no exponent.
TEST(GridFormat, HalvesRoundAwayFromZero)
{
    EXPECT_EQ(formatValue(1.005, DataType::Number, "0.00"), "1.01");
    EXPECT_EQ(formatValue(-2.5, DataType::Number, "0"), "-3");
    EXPECT_EQ(formatValue(2.345, DataType::Number, "#,##0.00"), "2.35");
    EXPECT_EQ(formatValue(QStringLiteral("2.345"), DataType::Number, "0.00"), "2.35");
    EXPECT_EQ(formatValue(1e14, DataType::Number, "#,##0"), "100,000,000,000,000");
}

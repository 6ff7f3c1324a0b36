/*
 * Checks k7's readers of typed text against tables of cases. readNumber takes a text and a
 * NumberRange and returns a NumberReading, whose fault, value and field-named message are checked
 * together. Money::parse and Money::fromString are checked on texts the strict reader refuses, and
 * characterCount and textTooLong on text lengths. notADate and notAMonth are checked on column
 * forms, and beginsNumber on the prefixes a key filter lets through. Each table is walked in a
 * loop that prints the offending text on failure.
 */
#include "platform/money/TypedNumber.h"

#include <gtest/gtest.h>

using k7::Money;
using k7::NumberRange;
using k7::NumberReading;
using Fault = k7::NumberReading::Fault;

namespace {

// One row of the table. A null value means the text must be refused: the reading's value must then
// be zero and its message non-empty.
struct Case {
    const char16_t* typed;
    NumberRange range;
    Fault fault;
    const char* value;  // plain, four places, when read
};

} // namespace

// Every typed number is read whole or refused: never a part of it, never
// rounded, never beyond the column.
TEST(TypedNumber, ReadsWholeOrRefuses)
{
    // The cases below show amount taking two decimals and at most 9999999999999.99 in either sign.
    const NumberRange amount = NumberRange::amount();
    // integer refuses any non-zero decimal but accepts trailing zeros, as 15.0 does, and tops out
    // at 2147483647.
    const NumberRange count = NumberRange::integer();
    // By the cases, this range takes two decimals and at most 9999999.99; 10000000 is already too
    // large.
    const NumberRange discount = NumberRange::percentOf(9, 4);
    const Case cases[] = {
        {u"123.45", amount, Fault::None, "123.4500"},
        {u"  -7 ", amount, Fault::None, "-7.0000"},
        {u"+.5", amount, Fault::None, "0.5000"},
        {u"5.", amount, Fault::None, "5.0000"},
        {u"12.340", amount, Fault::None, "12.3400"},
        {u"1,000", amount, Fault::None, "1000.0000"},
        {u"12,345.60", amount, Fault::None, "12345.6000"},
        {u"1,234,567", amount, Fault::None, "1234567.0000"},
        // Full-width digits, point, comma and minus of a Chinese input method.
        {u"１２３.４５", amount, Fault::None, "123.4500"},
        {u"１２３．４５", amount, Fault::None, "123.4500"},
        {u"１２３", amount, Fault::None, "123.0000"},
        {u"－１，０００", amount, Fault::None, "-1000.0000"},
        {u"\u3000８\u3000", amount, Fault::None, "8.0000"},
        // Other digits, letters, separators out of place.
        {u"٣", amount, Fault::ForeignDigit, nullptr},
        {u"1٣", amount, Fault::ForeignDigit, nullptr},
        {u"1,5", amount, Fault::NotANumber, nullptr},
        {u"12,34", amount, Fault::NotANumber, nullptr},
        {u"1,0000", amount, Fault::NotANumber, nullptr},
        {u",100", amount, Fault::NotANumber, nullptr},
        {u"1,000.5,0", amount, Fault::NotANumber, nullptr},
        {u"1 000", amount, Fault::NotANumber, nullptr},
        {u"1e3", amount, Fault::NotANumber, nullptr},
        {u"1.5e1", amount, Fault::NotANumber, nullptr},
        {u"NaN", amount, Fault::NotANumber, nullptr},
        {u"inf", amount, Fault::NotANumber, nullptr},
        {u"-inf", amount, Fault::NotANumber, nullptr},
        {u"12a", amount, Fault::NotANumber, nullptr},
        {u"1.2.3", amount, Fault::NotANumber, nullptr},
        {u"-", amount, Fault::NotANumber, nullptr},
        {u".", amount, Fault::NotANumber, nullptr},
        {u"   ", amount, Fault::Empty, nullptr},
        // Decimals beyond the column are refused, trailing zeros are not.
        {u"0.005", amount, Fault::Decimals, nullptr},
        {u"12.34567", amount, Fault::Decimals, nullptr},
        {u"0.0040", amount, Fault::Decimals, nullptr},
        {u"15.9", count, Fault::Decimals, nullptr},
        {u"15.0", count, Fault::None, "15.0000"},
        // Beyond what the column holds.
        {u"9999999999999.99", amount, Fault::None, "9999999999999.9900"},
        {u"10000000000000", amount, Fault::TooLarge, nullptr},
        {u"99999999999999.99", amount, Fault::TooLarge, nullptr},
        {u"-10000000000000", amount, Fault::TooSmall, nullptr},
        {u"99999999999999999999999", amount, Fault::TooLarge, nullptr},
        {u"3000000000", count, Fault::TooLarge, nullptr},
        {u"2147483647", count, Fault::None, "2147483647.0000"},
        {u"12.5", discount, Fault::None, "12.5000"},
        {u"12.345", discount, Fault::Decimals, nullptr},
        {u"10000000", discount, Fault::TooLarge, nullptr},
        {u"9999999.99", discount, Fault::None, "9999999.9900"},
        {u"-5", NumberRange::amount().nonNegative(), Fault::TooSmall, nullptr},
        // Fifteen significant digits at most, as SQLite's doubles keep them.
        {u"99999999999.9999", NumberRange::decimal(18, 4), Fault::None, "99999999999.9999"},
        {u"100000000000", NumberRange::decimal(18, 4), Fault::TooLarge, nullptr},
        {u"999999999999.999", NumberRange::decimal(18, 3), Fault::None, "999999999999.9990"},
        {u"1000000000000", NumberRange::decimal(18, 3), Fault::TooLarge, nullptr},
    };
    // Every text is read against its own row's range, so one loop covers all four ranges and the
    // two decimal(18, n) ones built inline.
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        const NumberReading r = k7::readNumber(typed, c.range);
        EXPECT_EQ(r.fault, c.fault) << typed.toStdString();
        // A read number carries an empty message even though a field name is passed. A refused one
        // names the field first, whatever the fault.
        if (c.value) {
            EXPECT_EQ(r.value.toPlain(4), QString::fromLatin1(c.value)) << typed.toStdString();
            EXPECT_TRUE(r.message(QStringLiteral("金额"), c.range).isEmpty());
        } else {
            EXPECT_TRUE(r.value.isZero()) << typed.toStdString();
            EXPECT_TRUE(r.message(QStringLiteral("金额"), c.range).startsWith(QStringLiteral("金额")))
                << typed.toStdString();
        }
    }
}

// The exact texts. The limit is printed with thousands separators, from the range's own maximum.
// On an integer range a Decimals fault gives its own wording rather than a count of places.
TEST(TypedNumber, MessagesNameTheFieldAndTheLimit)
{
    const NumberRange amount = NumberRange::amount();
    EXPECT_EQ(k7::readNumber(u"0.005", amount).message(QStringLiteral("本期核销"), amount),
              QStringLiteral("本期核销最多只能有2位小数!"));
    EXPECT_EQ(k7::readNumber(u"10000000000000", amount).message(QStringLiteral("金额"), amount),
              QStringLiteral("金额不能大于9,999,999,999,999.99!"));
    const NumberRange length = NumberRange::integer();
    EXPECT_EQ(k7::readNumber(u"15.9", length).message(QStringLiteral("长度"), length), QStringLiteral("长度必须是整数!"));
    EXPECT_EQ(k7::readNumber(u"3000000000", length).message(QStringLiteral("长度"), length),
              QStringLiteral("长度不能大于2,147,483,647!"));
}

// The lenient reader of engine and file texts shares the scanner: it keeps
// rounding a fifth decimal but never reads a part of a number.
TEST(TypedNumber, MoneyParseReadsNoPart)
{
    // Money::parse goes through the same scanner, so full-width digits and point read as plain
    // ones.
    Money m;
    ASSERT_TRUE(Money::parse(QString::fromUtf16(u"１２３.４５"), &m));
    EXPECT_EQ(m.toPlain(), QStringLiteral("123.45"));
    // Each text is refused by the scanner. m is set to 7 first so the check below proves a failed
    // parse leaves the target untouched.
    for (const char16_t* t : {u"1,5", u"٣", u"1e3", u"1,000.0.0", u"１２x"}) {
        m = Money::fromInt(7);
        EXPECT_FALSE(Money::parse(QString::fromUtf16(t), &m)) << QString::fromUtf16(t).toStdString();
        EXPECT_EQ(m, Money::fromInt(7)) << "nothing read";
        // fromString marks a refused text as unread instead of handing back zero, so a caller can
        // tell "0" from garbage.
        EXPECT_TRUE(Money::fromString(QString::fromUtf16(t)).isUnread()) << "never 0";
    }
}

TEST(TypedNumber, TextLengthCountsCharacters)
{
    // Counts characters, not bytes: the two Han characters and three letters give 5.
    EXPECT_EQ(k7::characterCount(u"备注abc"), 5);
    // U+20000 lies outside the BMP and takes a surrogate pair of two QChars, yet it counts as one
    // character, so the total is 2.
    EXPECT_EQ(k7::characterCount(QString::fromUtf16(u"\U00020000x")), 2);
    const QString fits(500, QChar(u'汉'));
    // Exactly 500 characters fit. One more brings the message, and a limit of 0 means no limit at
    // all, even for 1000.
    EXPECT_TRUE(k7::textTooLong(fits, 500, QStringLiteral("备注")).isEmpty());
    EXPECT_EQ(k7::textTooLong(fits + QLatin1Char('x'), 500, QStringLiteral("备注")), QStringLiteral("备注不能超过500个字符!"));
    EXPECT_TRUE(k7::textTooLong(fits + fits, 0, QStringLiteral("备注")).isEmpty());
}

// A date column takes a day that exists in its own form, or nothing; a
// month column the same.
TEST(TypedNumber, DatesAndMonthsInTheirColumnsForm)
{
    // A date is eight plain digits, year, month and day, or empty. It must exist on the calendar:
    // 20240229 is a leap day, 20250229 is not. Year 0000 is refused. Unlike numbers, full-width
    // and other digits are refused rather than read.
    const struct {
        const char16_t* text;
        bool date;
    } dates[] = {
        {u"", true},           {u"20260228", true},  {u"20240229", true},   {u"00010101", true},
        {u"99991231", true},   {u"abc", false},      {u"20261301", false},  {u"20260230", false},
        {u"20250229", false},  {u"00000000", false}, {u"20260100", false},  {u"2026-02-28", false},
        {u"0000-00-00", false}, {u"2026022", false}, {u"202602281", false}, {u" 2026022", false},
        {u"２０２６０２２８", false}, {u"2026٠٢٢٨", false},
    };
    for (const auto& c : dates) {
        const QString why = k7::notADate(c.text, QStringLiteral("收款日期"));
        EXPECT_EQ(why, c.date ? QString() : QStringLiteral("收款日期不是有效的日期!"))
            << QString::fromUtf16(c.text).toStdString();
    }
    // A month is six plain digits, year then month, or empty. 000101 (year 0001) passes while
    // 000001 (year 0000) does not, and month 00 or 13 is refused.
    const struct {
        const char16_t* text;
        bool month;
    } months[] = {
        {u"", true},        {u"202612", true},   {u"000101", true},  {u"202613", false},
        {u"202600", false}, {u"000001", false},  {u"2026-1", false}, {u"20261", false},
        {u"20261201", false},
    };
    for (const auto& c : months) {
        const QString why = k7::notAMonth(c.text, QStringLiteral("订单月份"));
        EXPECT_EQ(why, c.month ? QString() : QStringLiteral("订单月份不是有效的月份!"))
            << QString::fromUtf16(c.text).toStdString();
    }
}

// What a key filter lets through: the beginnings of what the reader reads.
TEST(TypedNumber, BeginningsOfNumbers)
{
    // A prefix passes if more typing could still finish it into something readNumber reads. "1,5"
    // may become "1,500", but "1,5000" has a four-digit group and "1,5." closes an unfinished
    // group, so neither can ever be read.
    const struct {
        const char16_t* typed;
        bool begins;
    } cases[] = {
        {u"", true},      {u"-", true},         {u"12.", true},       {u".", true},
        {u"1,", true},    {u"1,5", true},       {u"1,500", true},     {u"12,345.6", true},
        {u"１２．", true}, {u"１，２", true},     {u"1,5000", false},   {u"1,5.", false},
        {u"12.5.", false}, {u"12a", false},     {u"٣", false},        {u"1e", false},
        {u",", false},    {u"--", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(k7::beginsNumber(c.typed), c.begins) << QString::fromUtf16(c.typed).toStdString();
}

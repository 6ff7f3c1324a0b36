#include "platform/money/Money.h"

#include <gtest/gtest.h>
#include <QDate>
#include <limits>
#include <optional>
#include <type_traits>

using k7::Money;

TEST(Money, ParsesAndFormatsExactly)
{
    struct Case { const char* in; const char* plain; const char* display; };
    const Case cases[] = {
        {"0", "0.00", "0.00"},
        {"1234567.891", "1234567.89", "1,234,567.89"},
        {"-1,000.005", "-1000.01", "-1,000.01"},
        {"0.1", "0.10", "0.10"},
        {".5", "0.50", "0.50"},
        {"999999999999.99", "999999999999.99", "999,999,999,999.99"},
    };
    for (const auto& c : cases) {
        Money m;
        ASSERT_TRUE(Money::parse(c.in, &m)) << c.in;
        EXPECT_EQ(m.toPlain(), c.plain) << c.in;
        EXPECT_EQ(m.toDisplay(), c.display) << c.in;
    }
    Money m;
    EXPECT_FALSE(Money::parse("12a", &m));
    EXPECT_FALSE(Money::parse("", &m));
    EXPECT_FALSE(Money::parse("-", &m));
}

// Texts as the engines hand amounts back take a shorter path than typed
// ones; both must read every text alike.
TEST(Money, PlainTextsReadAsTypedOnes)
{
    // none: unreadable, or nothing at all (blank) when `blank`: refused as
    // typed, read as 0 from the engines.
    struct Case { const char* in; std::optional<qint64> units; bool blank = false; };
    const Case cases[] = {
        {"100", 1000000},    {"100.2500", 1002500},   {"-3.5", -35000},   {"1.23455", 12346},
        {"1.23454999", 12345}, {"-0.00005", -1},      {"0.00004", 0},     {"5.", 50000},
        {".25", 2500},       {"00012", 120000},       {"+7", 70000},      {" 8 ", 80000},
        {"12345678901234", 123456789012340000},       {"123456789012345", 1234567890123450000},
        // Every amount of 64 bits of ten-thousandths, as NUMERIC(18,2) may hold it.
        {"100000000000000.00", 1000000000000000000},  {"-100,000,000,000,000.00", -1000000000000000000},
        {"922337203685477.5807", INT64_MAX},          {"-922337203685477.5806", INT64_MIN + 2},
        {"922337203685477.5808", std::nullopt},       {"-922337203685477.5807", std::nullopt},
        {"1000000000000000.00", std::nullopt},        {"00000000000000000001", 10000},
        {"1.2.3", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"1e5", std::nullopt},
        {"--1", std::nullopt}, {"1-", std::nullopt},  {"inf", std::nullopt}, {"nan", std::nullopt},
        {"", std::nullopt, true}, {"  ", std::nullopt, true},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.in);
        Money typed;
        ASSERT_EQ(Money::parse(text, &typed), c.units.has_value()) << c.in;
        const Money viewed = Money::fromString(QStringView(text));
        if (c.units) {
            EXPECT_EQ(typed, Money::fromUnits(*c.units)) << c.in;
            EXPECT_EQ(viewed, Money::fromUnits(*c.units)) << c.in;
        } else if (c.blank) {
            // Nothing at all is 0.
            EXPECT_EQ(viewed, Money()) << c.in;
            EXPECT_FALSE(viewed.isUnread()) << c.in;
        } else {
            // Never 0: what cannot be held or read is unread.
            EXPECT_TRUE(viewed.isUnread()) << c.in;
        }
    }
    EXPECT_EQ(Money::fromString(QString()), Money());
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
}

// A stored amount the program cannot hold is never 0: it is unread, shown
// as such, unread in every figure made of it, never fits(); arithmetic
// makes it of nothing else.
TEST(Money, AStoredAmountThatCannotBeHeldIsUnreadNeverZero)
{
    const struct {
        QVariant stored;
        std::optional<qint64> units;
    } cases[] = {
        {QVariant(1e14), 1000000000000000000},
        {QVariant(qlonglong(100000000000000LL)), 1000000000000000000},
        {QVariant(1e15), std::nullopt},
        {QVariant(1e20), std::nullopt},
        {QVariant(-1e20), std::nullopt},
        {QVariant(std::numeric_limits<double>::infinity()), std::nullopt},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {QVariant(qlonglong(1000000000000000LL)), std::nullopt},
        {QVariant(qulonglong(18446744073709551615ULL)), std::nullopt},
        {QVariant(QStringLiteral("abc")), std::nullopt},
        {QVariant(QStringLiteral("100000000000000000000.00")), std::nullopt},
        {QVariant(QString()), 0},
    };
    for (const auto& c : cases) {
        const Money m = Money::fromVariant(c.stored);
        SCOPED_TRACE(c.stored.toString().toStdString());
        if (c.units) {
            EXPECT_EQ(m, Money::fromUnits(*c.units));
            continue;
        }
        ASSERT_TRUE(m.isUnread());
        EXPECT_FALSE(m.overflowed());
        EXPECT_FALSE(m.fits());
        EXPECT_FALSE(m.isHeld());
        EXPECT_EQ(m.toPlain(), Money::unreadText());
        EXPECT_EQ(m.toDisplay(), Money::unreadText());
        EXPECT_TRUE((m + Money::fromInt(1)).isUnread());
        EXPECT_TRUE((Money::fromInt(1) - m).isUnread());
        EXPECT_TRUE((m * 2).isUnread());
        EXPECT_TRUE((-m).isUnread());
        EXPECT_TRUE(m.timesRate(10000).isUnread());
        EXPECT_TRUE(Money::fromInt(1).timesRate(m).isUnread());
        EXPECT_TRUE((m + Money::overflow()).isUnread());
        EXPECT_NE(m, Money::overflow());
    }
    // No sum, difference, negation or product lands on it.
    EXPECT_TRUE((Money::fromUnits(INT64_MIN + 2) - Money::fromUnits(1)).overflowed());
    EXPECT_TRUE((-Money::fromUnits(INT64_MAX)).overflowed());
    EXPECT_EQ(Money::overflow().toPlain(), Money::overflowText());
}

TEST(Money, SumsWithoutDrift)
{
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += Money::fromString("0.10");
    EXPECT_EQ(total.toPlain(), "100.00");
    EXPECT_EQ(Money::fromVariant(QVariant(0.1 + 0.2)).toPlain(), "0.30");
    EXPECT_EQ(Money::fromString("100").timesRate(1250).toPlain(), "12.50");
}

// Sums and products beyond 64 bits are the overflow value for good, never a
// wrapped amount, and never fit.
TEST(Money, NeverWraps)
{
    const Money line = Money::fromString("99999999999999");
    ASSERT_FALSE(line.overflowed());
    Money total;
    for (int i = 0; i < 10; ++i)
        total += line;
    EXPECT_TRUE(total.overflowed());
    EXPECT_FALSE(total.fits());
    EXPECT_TRUE((total - line * 10).overflowed()) << "an overflow stays one";
    EXPECT_TRUE((line * 100000).overflowed());
    EXPECT_TRUE(Money::fromInt(INT64_MAX / 1000).overflowed());
    EXPECT_TRUE(line.timesRate(1000000000).overflowed());
    EXPECT_TRUE((-Money::overflow()).overflowed());
    EXPECT_EQ(Money::overflow().rounded(2), Money::overflow());
    // Nine such lines still hold, but beyond what a column takes.
    Money nine;
    for (int i = 0; i < 9; ++i)
        nine += line;
    EXPECT_FALSE(nine.overflowed());
    EXPECT_FALSE(nine.fits());
    EXPECT_TRUE(Money::amountLimit().fits());
    EXPECT_FALSE((Money::amountLimit() + Money::fromUnits(100)).fits());
    EXPECT_TRUE((-Money::amountLimit()).fits());
}

// Neither mark is a number: the raw forms answer only for a held amount,
// no comparison orders a mark, and a cell or a report row gets its text.
TEST(Money, TheMarksAreNoNumbers)
{
    const Money held = Money::fromString("-1234.5");
    const Money marks[] = {Money::unread(), Money::overflow()};
    ASSERT_TRUE(held.units().isHeld());
    EXPECT_EQ(*held.units(), -12345000);
    EXPECT_EQ(*held.wholePart(), -1234);
    EXPECT_DOUBLE_EQ(*held.toDouble(), -1234.5);
    EXPECT_EQ(*held.toVariant(), QVariant(QStringLiteral("-1234.5000")));
    EXPECT_EQ(held.shownValue(), QVariant(-1234.5));
    for (const Money& m : marks) {
        SCOPED_TRACE(m.toPlain().toStdString());
        EXPECT_TRUE(m.units().isUnread());
        EXPECT_TRUE(m.wholePart().isUnread());
        EXPECT_TRUE(m.toDouble().isUnread());
        EXPECT_TRUE(m.toVariant().isUnread());
        EXPECT_EQ(m.shownValue(), QVariant(m.toPlain()));
        for (const Money& other : {held, Money(), -Money::amountLimit(), Money::unread(), Money::overflow()}) {
            EXPECT_FALSE(m < other);
            EXPECT_FALSE(m <= other);
            EXPECT_FALSE(m > other);
            EXPECT_FALSE(m >= other);
            EXPECT_FALSE(other < m);
            EXPECT_FALSE(other > m);
        }
        EXPECT_EQ(m, m);
    }
    EXPECT_EQ(Money::unread().shownValue(), QVariant(Money::unreadText()));
    EXPECT_LT(-Money::amountLimit(), held);
    // A figure made of an unread amount is unread; of an overflow, an overflow.
    EXPECT_TRUE((held - Money::unread()).isUnread());
    EXPECT_TRUE((held + Money::overflow()).overflowed());
    EXPECT_TRUE(held.timesRate(Money::unread()).isUnread());
    EXPECT_EQ(held.timesRate(Money::fromString("0.5")), Money::fromString("-617.25"));
}

template <class A, class B>
concept EqualityWith = requires(A a, B b) {
    a == b;
    b != a;
};
template <class A, class B>
concept OrderWith = requires(A a, B b) { a < b; } || requires(A a, B b) { b >= a; };
template <class A, class B>
concept SumWith = requires(A a, B b) { a + b; };

// Nothing takes a raw accessor's answer, or a Held value, for a number
// without asking first.
TEST(Money, ARawFormIsReachedOnlyThroughACheck)
{
    using k7::Held;
    static_assert(!std::is_convertible_v<Held<int64_t>, int64_t>);
    static_assert(!std::is_convertible_v<Held<double>, double>);
    static_assert(!std::is_convertible_v<Held<QVariant>, QVariant>);
    static_assert(!std::is_constructible_v<bool, Held<int>>);
    static_assert(!EqualityWith<Held<int>, int>);
    static_assert(!OrderWith<Held<int>, int>);
    static_assert(!OrderWith<Held<qint64>, qint64>);
    static_assert(!SumWith<Held<int>, int>);
    static_assert(EqualityWith<Held<int>, Held<int>>);

    const Held<int> none = Held<int>::unread();
    EXPECT_TRUE(none.isUnread());
    EXPECT_FALSE(none.isHeld());
    EXPECT_EQ(none, Held<int>::unread());
    EXPECT_NE(none, Held<int>(0));
    EXPECT_EQ(*Held<int>(7), 7);
    EXPECT_TRUE(Held<int>().isHeld());
    EXPECT_EQ(*Held<int>(), 0);
    // A NaN is no number a double member holds.
    EXPECT_TRUE(Held<double>(std::numeric_limits<double>::quiet_NaN()).isUnread());
    EXPECT_TRUE(Held<QDate>(QDate()).isHeld());
    // A whole number of 64 bits passes to another spelling of it, unread or held.
    const Held<qint64> wide = Money::fromInt(3).wholePart();
    EXPECT_EQ(wide, Held<qint64>(3));
    EXPECT_EQ(Held<qint64>(Money::unread().wholePart()), Held<qint64>::unread());
}

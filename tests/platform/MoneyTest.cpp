#include "platform/money/Money.h"

#include <gtest/gtest.h>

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

TEST(Money, SumsWithoutDrift)
{
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += Money::fromString("0.10");
    EXPECT_EQ(total.toPlain(), "100.00");
    EXPECT_EQ(Money::fromVariant(QVariant(0.1 + 0.2)).toPlain(), "0.30");
    EXPECT_EQ(Money::fromString("100").timesRate(1250).toPlain(), "12.50");
}

#pragma once
#include <vector>

namespace k7::test {

// What a user types into an amount and what must then be stored (plain, two
// decimals), or null where it must be refused with a message and nothing
// stored. Every kind of entry that takes an amount runs these.
struct TypedAmount {
    const char16_t* typed;
    const char* stored;
};

inline const std::vector<TypedAmount>& typedAmounts()
{
    static const std::vector<TypedAmount> cases = {
        {u"123.45", "123.45"},
        {u"１２３.４５", "123.45"},  // full-width, as a Chinese input method types
        {u"１２３", "123.00"},
        {u"12,345.60", "12345.60"},
        {u"1,000", "1000.00"},
        {u"9999999999999.99", "9999999999999.99"},
        {u"٣", nullptr},
        {u"1,5", nullptr},
        {u"0.005", nullptr},
        {u"12.34567", nullptr},
        {u"1e3", nullptr},
        {u"NaN", nullptr},
        {u"inf", nullptr},
        {u"10000000000000", nullptr},
        {u"99999999999999.99", nullptr},
    };
    return cases;
}

// What a user types into a whole-number field (spots, lengths, counts).
struct TypedCount {
    const char16_t* typed;
    const char* stored;  // null: refused
};

inline const std::vector<TypedCount>& typedCounts()
{
    static const std::vector<TypedCount> cases = {
        {u"15", "15"},
        {u"１５", "15"},
        {u"1,200", "1200"},
        {u"15.9", nullptr},
        {u"1e3", nullptr},
        {u"3000000000", nullptr},
        {u"٣", nullptr},
        {u"99999999999999999999", nullptr},
    };
    return cases;
}

// What a user types into a day cell of a spot grid (a booking's or an
// order's) and what the cell then counts. A text that is no number (`text`)
// stays as typed and counts 0 where a cell takes any text (the booking
// editor) and is refused with "次数必须是数字!" where it does not (an
// order); a number no cell can hold is refused in both with `refusal`,
// typed whole, never cut to a count a cell holds.
struct TypedSpotCell {
    const char16_t* typed;
    int spots;            // the count taken
    bool text;            // no number at all
    const char* refusal;  // refused in every grid, with this message
};

inline const std::vector<TypedSpotCell>& typedSpotCells()
{
    static const std::vector<TypedSpotCell> cases = {
        {u"1e3", 0, true, nullptr},
        {u"1e4", 0, true, nullptr},
        {u"1.5e1", 0, true, nullptr},
        {u"NaN", 0, true, nullptr},
        {u"inf", 0, true, nullptr},
        {u"-inf", 0, true, nullptr},
        {u"１２", 12, false, nullptr},
        {u"3", 3, false, nullptr},
        {u"15.9", 0, false, "次数必须是整数!"},
        {u"40000", 0, false, "次数不能大于32,767!"},
        {u"32768", 0, false, "次数不能大于32,767!"},
        {u"3000000000", 0, false, "次数不能大于32,767!"},
        {u"12345678901234567890", 0, false, "次数不能大于32,767!"},
        {u"早间", 0, true, nullptr},
        {u"早间新闻节目", 0, true, nullptr},
    };
    return cases;
}

} // namespace k7::test

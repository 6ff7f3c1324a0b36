// Order totals in exact decimals.
#include "schedule/data/OrderTotals.h"

#include <gtest/gtest.h>
#include <functional>
#include <optional>

using namespace k7;
using namespace k7::schedule;

namespace {
Money m(const char* t) { return Money::fromString(t); }
} // namespace

TEST(OrderTotals, CommissionsTaxAndDiscount)
{
    TotalsInput in;
    in.lines = {{.spots = 4, .grps = m("1.5"), .priceNet = m("250"), .production = m("0")}};
    in.adCommission = m("10");
    in.agencyCommission = m("5");
    in.tax = m("6");
    OrderTotals t = computeTotals(in);
    EXPECT_EQ(t.spots, Held<qint64>(4));
    EXPECT_EQ(t.grpsText(), "6.00");
    EXPECT_EQ(t.costText(), "1,150.00");
    in.taxOnCommissions = true;
    in.discount = m("1000");
    t = computeTotals(in);
    EXPECT_EQ(t.costText(), "1,159.00");
    EXPECT_EQ(t.costNetText(), "159.00");

    // No lines: the contract amount is minus the discount.
    TotalsInput empty;
    empty.discount = m("100");
    EXPECT_EQ(computeTotals(empty).costNetText(), "-100.00");
    EXPECT_EQ(computeTotals(empty).spotsText(), "0");
}

TEST(OrderTotals, PackagesSpotlessLinesAndExactRounding)
{
    TotalsInput in;
    in.lines = {
        {.spots = 0, .priceNet = m("100"), .production = m("500")},                    // no spots: nothing
        {.spots = 2, .package = true, .packageItem = 0, .grps = m("9"), .priceNet = m("300")},  // header: money
        {.spots = 2, .package = true, .packageItem = 1, .grps = m("1.25"), .priceNet = m("0")}, // item: spots
        {.spots = 3, .grps = m("0.3333"), .priceNet = m("0.1"), .production = m("20")},
    };
    const OrderTotals t = computeTotals(in);
    EXPECT_EQ(t.spots, Held<qint64>(5));
    EXPECT_EQ(t.grps, m("3.4999"));
    EXPECT_EQ(t.cost, m("620.3"));  // 600 + 0.3 + 20, exact where binary floating point drifts

    // The commission share rounds to four places, halves to even.
    TotalsInput r;
    r.lines = {{.spots = 1, .priceNet = m("0.0005")}};
    r.adCommission = m("10");  // 0.00005 -> 0.0000
    EXPECT_EQ(computeTotals(r).cost, m("0.0005"));
    r.lines[0].priceNet = m("0.0015");  // 0.00015 -> 0.0002
    EXPECT_EQ(computeTotals(r).cost, m("0.0017"));
}

TEST(OrderTotals, QuantitiesRoundToWholeSpots)
{
    EXPECT_EQ(quantitySpots(m("2.5")), Held<qint64>(2));
    EXPECT_EQ(quantitySpots(m("3.5")), Held<qint64>(4));
    EXPECT_EQ(quantitySpots(m("3.49")), Held<qint64>(3));
    // Counted whole beyond 32 bits, never wrapped; the highest quantity a
    // spot row holds rounds to its column's most.
    EXPECT_EQ(quantitySpots(m("2147483647.49")), Held<qint64>(2147483647));
    EXPECT_EQ(quantitySpots(m("2147483647.5")), Held<qint64>(2147483648LL));
    EXPECT_EQ(quantitySpots(m("4294967297")), Held<qint64>(4294967297LL));
    EXPECT_EQ(quantitySpots(m("-3000000000")), Held<qint64>(-3000000000LL));
    EXPECT_EQ(orders::quantityRange().most, m("2147483647.49"));
}

// Spot totals beyond 32 bits add up whole, with their points and money: the
// store refuses what the header's column cannot hold.
TEST(OrderTotals, SpotsAddUpBeyondThirtyTwoBits)
{
    TotalsInput in;
    in.lines = {{.spots = 2000000000, .grps = m("0.5"), .priceNet = m("1")},
                {.spots = 2000000000, .grps = m("0.5"), .priceNet = m("1")},
                {.spots = 5, .package = true, .packageItem = 0, .priceNet = m("1")}};
    const OrderTotals t = computeTotals(in);
    EXPECT_EQ(t.spots, Held<qint64>(4000000000LL));
    EXPECT_EQ(t.spotsText(), "4000000000");
    EXPECT_EQ(t.grps, m("2000000000"));
    EXPECT_EQ(t.cost, m("4000000005"));
}

// Totals that cannot be held stay so instead of wrapping round: the store
// refuses them, naming the total.
TEST(OrderTotals, AmountsBeyondWhatCanBeHeldNeverWrap)
{
    TotalsInput in;
    in.lines = {{.spots = 100, .priceNet = Money::amountLimit()}};
    OrderTotals t = computeTotals(in);
    EXPECT_TRUE(t.cost.overflowed());
    EXPECT_FALSE(t.costNet.fits());

    // Within 64 bits but beyond a column, and with a commission on top.
    in.lines = {{.spots = 2, .priceNet = Money::amountLimit()}};
    in.adCommission = m("10");
    t = computeTotals(in);
    EXPECT_FALSE(t.cost.fits());
    EXPECT_FALSE(t.cost.isNegative());
    in.lines = {{.spots = 1, .priceNet = m("9999999999999.99")}};
    in.adCommission = Money();
    EXPECT_TRUE(computeTotals(in).cost.fits());
}

// A total made of a value that cannot be read is not made: it is unread and
// says which value, the totals that are not made of it are made as ever,
// and money of no money at all is 0 whatever the commissions.
TEST(OrderTotals, ATotalMadeOfAValueThatCannotBeReadIsUnreadAndNamesIt)
{
    using orders::TotalPart;
    const Money u = Money::unread();
    const auto base = [] {
        TotalsInput in;
        in.lines = {{.spots = 2, .grps = m("1.5"), .priceNet = m("100")}, {.spots = 1, .priceNet = m("50")}};
        in.adCommission = m("10");
        in.tax = m("6");
        in.discount = m("10");
        return in;
    };
    const struct Case {
        const char* what;
        std::function<void(TotalsInput&)> change;
        std::optional<TotalPart> spots, grps, cost, costNet;
    } cases[] = {
        {"creative commission", [&](TotalsInput& in) { in.adCommission = u; }, {}, {}, TotalPart{"Ad_Comm"},
         TotalPart{"Ad_Comm"}},
        {"media commission", [&](TotalsInput& in) { in.agencyCommission = u; }, {}, {}, TotalPart{"Agency_Comm"},
         TotalPart{"Agency_Comm"}},
        {"tax, charged on the commissions", [&](TotalsInput& in) { in.tax = u; in.taxOnCommissions = true; }, {}, {},
         TotalPart{"Tax"}, TotalPart{"Tax"}},
        {"tax, not charged", [&](TotalsInput& in) { in.tax = u; }, {}, {}, {}, {}},
        {"tax, charged on no commission",
         [&](TotalsInput& in) { in.tax = u; in.taxOnCommissions = true; in.adCommission = Money(); }, {}, {}, {}, {}},
        {"discount", [&](TotalsInput& in) { in.discount = u; }, {}, {}, {}, TotalPart{"Discount"}},
        {"a line's net price", [&](TotalsInput& in) { in.lines[1].priceNet = u; }, {}, {}, TotalPart{"Price_Net", 1},
         TotalPart{"Price_Net", 1}},
        {"a line's production", [&](TotalsInput& in) { in.lines[0].production = u; }, {}, {},
         TotalPart{"Production", 0}, TotalPart{"Production", 0}},
        {"a line's points", [&](TotalsInput& in) { in.lines[0].grps = u; }, {}, TotalPart{"GRPs", 0}, {}, {}},
        {"a line's quantity", [&](TotalsInput& in) { in.lines[1].spots = Held<qint64>::unread(); }, TotalPart{"Qty", 1},
         TotalPart{"Qty", 1}, TotalPart{"Qty", 1}, TotalPart{"Qty", 1}},
        {"a spotless line's price", [&](TotalsInput& in) { in.lines[1].spots = 0; in.lines[1].priceNet = u; }, {}, {},
         {}, {}},
        {"a commission, with no money", [&](TotalsInput& in) { in.adCommission = u; in.lines.clear(); }, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TotalsInput in = base();
        c.change(in);
        const OrderTotals t = computeTotals(in);
        const std::optional<TotalPart> expected[] = {c.spots, c.grps, c.cost, c.costNet};
        const bool unreadTotals[] = {t.spots.isUnread(), t.grps.isUnread(), t.cost.isUnread(), t.costNet.isUnread()};
        for (int i = 0; i < kTotals; ++i) {
            EXPECT_EQ(t.unreadFrom[size_t(i)], expected[i]) << i;
            EXPECT_EQ(unreadTotals[i], expected[i].has_value()) << i;
        }
    }
    // No money is no money whatever the commissions.
    TotalsInput none;
    none.adCommission = u;
    EXPECT_EQ(computeTotals(none).cost, Money());
    EXPECT_EQ(computeTotals(none).costNet, Money());
}

// What a total is made of, as comparable bytes: the same inputs give the
// same bytes; a change of what a total is made of changes its bytes alone.
TEST(OrderTotals, WhatATotalIsMadeOfChangesOnlyWithItsOwnInputs)
{
    TotalsInput in;
    in.lines = {{.spots = 2, .grps = m("1.5"), .priceNet = m("100")}};
    in.adCommission = Money::unread();
    const auto bytes = [](const TotalsInput& i) {
        std::array<QByteArray, kTotals> b;
        for (int t = 0; t < kTotals; ++t)
            b[size_t(t)] = totalsBasis(i, Total(t));
        return b;
    };
    const auto before = bytes(in);
    EXPECT_EQ(bytes(in), before);
    TotalsInput points = in;
    points.lines[0].grps = m("2");
    EXPECT_EQ(bytes(points)[size_t(Total::Cost)], before[size_t(Total::Cost)]);
    EXPECT_NE(bytes(points)[size_t(Total::Grps)], before[size_t(Total::Grps)]);
    TotalsInput taxed = in;
    taxed.taxOnCommissions = true;
    EXPECT_NE(bytes(taxed)[size_t(Total::Cost)], before[size_t(Total::Cost)]);
    EXPECT_EQ(bytes(taxed)[size_t(Total::Grps)], before[size_t(Total::Grps)]);
    TotalsInput discounted = in;
    discounted.discount = m("1");
    EXPECT_EQ(bytes(discounted)[size_t(Total::Cost)], before[size_t(Total::Cost)]);
    EXPECT_NE(bytes(discounted)[size_t(Total::CostNet)], before[size_t(Total::CostNet)]);
    TotalsInput spotted = in;
    spotted.lines[0].spots = 3;
    for (int t = 0; t < kTotals; ++t)
        EXPECT_NE(bytes(spotted)[size_t(t)], before[size_t(t)]) << t;
}

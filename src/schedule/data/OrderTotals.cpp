#include "schedule/data/OrderTotals.h"

namespace k7::schedule {

namespace {

__extension__ typedef __int128 Int128;

// n / d to the nearest whole number, halves to even (d > 0).
Int128 divideHalfEven(Int128 n, Int128 d)
{
    const bool neg = n < 0;
    const Int128 a = neg ? -n : n;
    Int128 q = a / d;
    const Int128 r2 = (a % d) * 2;
    if (r2 > d || (r2 == d && (q % 2) == 1))
        ++q;
    return neg ? -q : q;
}

} // namespace

OrderTotals computeTotals(const TotalsInput& in)
{
    OrderTotals t;
    Money amount;
    for (const TotalsLine& l : in.lines) {
        if (l.spots <= 0)
            continue;
        if (!l.package || l.packageItem != 0) {
            t.spots += l.spots;
            t.grps += l.grps * l.spots;
        }
        amount += l.priceNet * l.spots + l.production;
    }
    // The rate in percent units squared: (a + g) percent, plus the tax in
    // percent on each commission when it is charged on them.
    const Int128 comm = static_cast<Int128>(in.adCommission.units()) + in.agencyCommission.units();
    const Int128 scale = Money::Scale;
    Int128 rate = comm * 100 * scale;  // (a + g) / 100, in units of 1 / (100 * scale)^2
    if (in.taxOnCommissions)
        rate += comm * in.tax.units();
    const Int128 denom = (100 * scale) * (100 * scale);
    // An amount that cannot be held stays so (Money's overflow), and so does
    // a share beyond 64 bits: the store refuses them, naming the total.
    const Int128 units = amount.units();
    const Int128 limit = (Int128(1) << 120) / (rate < 0 ? -rate : (rate == 0 ? 1 : rate));
    if (amount.overflowed() || units > limit || -units > limit) {
        t.cost = t.costNet = Money::overflow();
        return t;
    }
    const Int128 extra = divideHalfEven(units * rate, denom);
    t.cost = extra > INT64_MAX || extra < -INT64_MAX ? Money::overflow() : amount + Money::fromUnits(static_cast<int64_t>(extra));
    t.costNet = t.cost - in.discount;
    return t;
}

} // namespace k7::schedule

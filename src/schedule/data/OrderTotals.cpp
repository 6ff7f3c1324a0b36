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

using orders::TotalPart;

void note(std::optional<TotalPart>& at, const QString& column, int line = -1)
{
    if (!at)
        at = TotalPart{column, line};
}

} // namespace

OrderTotals computeTotals(const TotalsInput& in)
{
    OrderTotals t;
    std::optional<TotalPart>& spotsFrom = t.unreadFrom[size_t(Total::Spots)];
    std::optional<TotalPart>& grpsFrom = t.unreadFrom[size_t(Total::Grps)];
    std::optional<TotalPart>& costFrom = t.unreadFrom[size_t(Total::Cost)];
    qint64 spots = 0;
    Money amount;
    for (size_t i = 0; i < in.lines.size(); ++i) {
        const TotalsLine& l = in.lines[i];
        const int line = int(i);
        if (l.spots.isUnread()) {
            // A quantity that cannot be read: no count, no money.
            note(spotsFrom, QStringLiteral("Qty"), line);
            note(grpsFrom, QStringLiteral("Qty"), line);
            note(costFrom, QStringLiteral("Qty"), line);
            continue;
        }
        const qint64 n = *l.spots;
        if (n <= 0)
            continue;
        if (!l.package || l.packageItem != 0) {
            spots += n;
            if (l.grps.isUnread())
                note(grpsFrom, QStringLiteral("GRPs"), line);
            t.grps += l.grps * n;
        }
        if (l.priceNet.isUnread())
            note(costFrom, QStringLiteral("Price_Net"), line);
        if (l.production.isUnread())
            note(costFrom, QStringLiteral("Production"), line);
        amount += l.priceNet * n + l.production;
    }
    t.spots = spotsFrom ? Held<qint64>::unread() : Held<qint64>(spots);
    if (grpsFrom)
        t.grps = Money::unread();

    // The rate in percent units squared: (a + g) percent, plus the tax in
    // percent on each commission when it is charged on them. No money is
    // no money whatever the rate.
    const Held<int64_t> units = amount.units();
    const Held<int64_t> ad = in.adCommission.units(), agency = in.agencyCommission.units(), tax = in.tax.units();
    const bool taxed = in.taxOnCommissions && !(in.adCommission.isZero() && in.agencyCommission.isZero());
    if (!costFrom && !(units.isHeld() && *units == 0)) {
        if (ad.isUnread())
            note(costFrom, QStringLiteral("Ad_Comm"));
        else if (agency.isUnread())
            note(costFrom, QStringLiteral("Agency_Comm"));
        else if (taxed && tax.isUnread())
            note(costFrom, QStringLiteral("Tax"));
    }
    if (costFrom) {
        t.cost = t.costNet = Money::unread();
        t.unreadFrom[size_t(Total::CostNet)] = costFrom;
        return t;
    }
    if (units.isHeld() && *units == 0) {
        t.cost = Money();
    } else if (units.isUnread()) {
        // An amount beyond 64 bits stays an overflow: the store refuses it,
        // naming the total.
        t.cost = t.costNet = Money::overflow();
        return t;
    } else {
        const Int128 comm = static_cast<Int128>(*ad) + *agency;
        const Int128 scale = Money::Scale;
        Int128 rate = comm * 100 * scale;  // (a + g) / 100, in units of 1 / (100 * scale)^2
        if (taxed)
            rate += comm * *tax;
        const Int128 denom = (100 * scale) * (100 * scale);
        // A share beyond 64 bits is an overflow, refused naming the total.
        const Int128 limit = (Int128(1) << 120) / (rate < 0 ? -rate : (rate == 0 ? 1 : rate));
        if (*units > limit || -*units > limit) {
            t.cost = t.costNet = Money::overflow();
            return t;
        }
        const Int128 extra = divideHalfEven(*units * rate, denom);
        t.cost = extra > INT64_MAX || extra < -INT64_MAX ? Money::overflow()
                                                         : amount + Money::fromUnits(static_cast<int64_t>(extra));
    }
    if (t.cost.overflowed()) {
        t.costNet = t.cost;
        return t;
    }
    t.costNet = t.cost - in.discount;
    if (in.discount.isUnread())
        note(t.unreadFrom[size_t(Total::CostNet)], QStringLiteral("Discount"));
    return t;
}

QByteArray totalsBasis(const TotalsInput& in, Total total)
{
    // Money's plain form tells an unread value and an overflow from any amount.
    QString b;
    const auto add = [&b](const QString& s) { b += s + QLatin1Char(';'); };
    const bool money = total == Total::Cost || total == Total::CostNet;
    for (const TotalsLine& l : in.lines) {
        add(l.spots.isHeld() ? QString::number(*l.spots) : Money::unreadText());
        add(QString::number(l.package ? l.packageItem : -1));
        if (total == Total::Grps)
            add(l.grps.toPlain(4));
        if (money) {
            add(l.priceNet.toPlain(4));
            add(l.production.toPlain(4));
        }
    }
    if (money) {
        for (const Money& m : {in.adCommission, in.agencyCommission, in.tax})
            add(m.toPlain(4));
        add(in.taxOnCommissions ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (total == Total::CostNet)
        add(in.discount.toPlain(4));
    return b.toUtf8();
}

} // namespace k7::schedule

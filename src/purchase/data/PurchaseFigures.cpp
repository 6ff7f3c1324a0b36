#include "purchase/data/PurchaseFigures.h"

#include <QRegularExpression>

namespace k7::purchase {

namespace {
void widen(QString& low, QString& high, const QString& first, const QString& last)
{
    if (!first.isEmpty() && (low.isEmpty() || first < low))
        low = first;
    if (!last.isEmpty() && (high.isEmpty() || last > high))
        high = last;
}
} // namespace

void PurchaseFigures::addLine(const LineSpots& line)
{
    cost += line.priceNetMedia * line.spots + line.productionMedia * line.spotRows;
    grps += line.grps * line.spots;
    if (!line.packageHeader)
        spots += line.spots;
    widen(firstShow, lastShow, line.firstShow, line.lastShow);
    widen(lineStart, lineEnd, line.lineStart, line.lineEnd);
}

Money leadingAmount(const QString& text)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto m = lead.match(text);
    if (!m.hasMatch())
        return {};
    QString t = m.captured(1);
    // Money keeps four decimals; cut the rest instead of refusing the text.
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0 && t.size() - dot - 1 > 4)
        t.truncate(dot + 5);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return Money::fromString(t);
}

Result<MediaPrice> editMediaPrice(const MediaPrice& current, PriceColumn column, const QString& typed)
{
    MediaPrice p = current;
    const Money t = leadingAmount(typed);
    if (column == PriceColumn::Discount) {
        if (t > Money::fromInt(100))
            return StoreError::refused(kDiscountTooHigh, QStringLiteral("Discount_Media"));
        // Above 1 the number is a percentage: 85 means 0.85.
        p.discount = t > Money::fromInt(1) ? Money::fromUnits(t.units() / 100) : t;
    } else {
        p.price = t;
    }
    p.net = p.discount.isZero() ? p.price : p.price.timesRate(p.discount.units()).rounded(2);
    return p;
}

} // namespace k7::purchase

/*
 * Adds lines into purchase totals and recomputes a media price after one of its columns is typed.
 */
#include "purchase/data/PurchaseFigures.h"

#include "rates/data/LineColumns.h"

namespace k7::purchase {

namespace {
void widen(QString& low, QString& high, const QString& first, const QString& last)
{
    // Empty bounds are ignored, so a line without dates never narrows or clears the range.
    if (!first.isEmpty() && (low.isEmpty() || first < low))
        low = first;
    if (!last.isEmpty() && (high.isEmpty() || last > high))
        high = last;
}
} // namespace

void PurchaseFigures::addLine(const LineSpots& line)
{
    // For example, net price 100 over 3 spots plus production 50 over 2 spot rows adds 400.
    cost += line.priceNetMedia * line.spots + line.productionMedia * line.spotRows;
    grps += line.grps * line.spots;
    // A package header adds cost and GRPs but not spots.
    if (!line.packageHeader)
        spots += line.spots;
    widen(firstShow, lastShow, line.firstShow, line.lastShow);
    widen(lineStart, lineEnd, line.lineStart, line.lineEnd);
}

Result<MediaPrice> editMediaPrice(const MediaPrice& current, PriceColumn column, const QString& typed)
{
    MediaPrice p = current;
    if (column == PriceColumn::Discount) {
        const Result<Money> d = rates::readDiscount(typed, NumberRange::decimal(9, 4), QStringLiteral("媒体折扣"),
                                                    kDiscountTooHigh);
        if (!d)
            return StoreError::refused(d.error().text, QStringLiteral("Discount_Media"));
        p.discount = *d;
    } else {
        const NumberRange range = NumberRange::amount();
        const NumberReading r = readNumber(typed, range);
        // Empty input is not refused.
        if (!r.ok() && !r.empty())
            return StoreError::refused(r.message(QStringLiteral("媒体报价"), range), QStringLiteral("Price_Media"));
        p.price = r.value;
    }
    // Net is recomputed from price and discount whichever column was typed.
    p.net = p.discount.isZero() ? p.price : p.price.timesRate(p.discount).rounded(2);
    return p;
}

} // namespace k7::purchase

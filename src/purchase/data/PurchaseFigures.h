#pragma once
// The figures of a purchase order (one vendor, one month of an order) from
// its lines' spots. The generation, the stored totals and the editor's
// boxes all add lines up through addLine(), so they can never disagree.
#include "platform/money/Money.h"
#include "platform/store/Store.h"

#include <QString>

namespace k7::purchase {

// One line's spot rows in one month.
struct LineSpots {
    bool packageHeader = false;  // carries the money; its spots count 0
    Money grps;                  // rating points per spot
    Money priceNetMedia;         // net media price per spot
    Money productionMedia;       // counted once per spot row
    qint64 spots = 0;            // sum of the rows' counts
    qint64 spotRows = 0;
    QString firstShow, lastShow;  // airing dates, "yyyymmdd"
    QString lineStart, lineEnd;   // the line's own dates
};

struct PurchaseFigures {
    qint64 spots = 0;
    Money grps;
    Money cost;
    QString firstShow, lastShow, lineStart, lineEnd;

    void addLine(const LineSpots& line);
    // 1: airing dates; otherwise the lines' dates. Empty when unknown.
    QString startDate(int dateSource) const { return dateSource == 1 ? firstShow : lineStart; }
    QString endDate(int dateSource) const { return dateSource == 1 ? lastShow : lineEnd; }
};

// A line's media price, discount (a fraction: 0.85 is 85 %) and net price.
struct MediaPrice {
    Money price;
    Money discount;
    Money net;
};

enum class PriceColumn { Price, Discount };

// The line after the user typed `typed` into the price or the discount:
// the net price follows (price × discount, two decimals; the price itself
// without a discount). Read whole (TypedNumber.h) or refused: a price of
// more than two decimals, a discount above 100 or below 0; above 1 a
// discount is read as per cent (85 → 0.85).
Result<MediaPrice> editMediaPrice(const MediaPrice& current, PriceColumn column, const QString& typed);

inline const QString kDiscountTooHigh = QStringLiteral("折扣不能大于100%!");

} // namespace k7::purchase

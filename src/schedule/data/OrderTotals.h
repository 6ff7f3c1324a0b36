#pragma once
#include "orders/data/OrderRules.h"
#include "platform/money/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace k7::schedule {

// One schedule line as the totals see it. Spots count in 64 bits: lines may
// add up beyond the header's column, which the save then refuses.
struct TotalsLine {
    Held<qint64> spots = 0; // the line's count of spots; unread when its quantity cannot be read
    bool package = false;   // a line of a package block
    int packageItem = 0;    // 0 on the block's header
    Money grps;             // rating points of one spot
    Money priceNet;         // client net price of one spot
    Money production;       // production cost, counted when the line has spots
};

struct TotalsInput {
    std::vector<TotalsLine> lines;
    Money adCommission;       // percent: 10 means 10 %
    Money agencyCommission;   // percent
    Money tax;                // percent
    bool taxOnCommissions = false;  // tax charged on both commissions
    Money discount;
};

// The totals, in the order of the header's: airings, GRPs, amount,
// contract amount.
enum class Total { Spots, Grps, Cost, CostNet };
constexpr int kTotals = 4;

struct OrderTotals {
    Held<qint64> spots = 0;
    Money grps;
    Money cost;       // order amount with commissions (and their tax)
    Money costNet;    // contract amount: cost less the discount
    // For a total that could not be made (unread), the first value it is
    // made of that cannot be read.
    std::array<std::optional<orders::TotalPart>, kTotals> unreadFrom;
    QString spotsText() const { return spots.isHeld() ? QString::number(*spots) : Money::unreadText(); }
    QString grpsText() const { return grps.toDisplay(2); }
    QString costText() const { return cost.toDisplay(2); }
    QString costNetText() const { return costNet.toDisplay(2); }
};

// Airings and GRPs count a package's items, money every line of the block;
// a line without spots adds nothing, its production cost included. A total
// made of a value that cannot be read is not made: it is unread, and says
// which value (unreadFrom). Amount and contract amount of no money at all
// are 0 whatever the commissions.
OrderTotals computeTotals(const TotalsInput& input);

// What `total` is made of, as comparable bytes: the values it is computed
// from, an unread one as such.
QByteArray totalsBasis(const TotalsInput& input, Total total);

using ::orders::quantitySpots;

} // namespace k7::schedule

#pragma once
#include "orders/data/OrderRules.h"
#include "platform/money/Money.h"

#include <QString>
#include <vector>

namespace k7::schedule {

// One schedule line as the totals see it. Spots count in 64 bits: lines may
// add up beyond the header's column, which the save then refuses.
struct TotalsLine {
    qint64 spots = 0;       // the line's count of spots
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

struct OrderTotals {
    qint64 spots = 0;
    Money grps;
    Money cost;       // order amount with commissions (and their tax)
    Money costNet;    // contract amount: cost less the discount
    QString spotsText() const { return QString::number(spots); }
    QString grpsText() const { return grps.toDisplay(2); }
    QString costText() const { return cost.toDisplay(2); }
    QString costNetText() const { return costNet.toDisplay(2); }
};

// Airings and GRPs count a package's items, money every line of the block;
// a line without spots adds nothing, its production cost included.
OrderTotals computeTotals(const TotalsInput& input);

using ::orders::quantitySpots;

} // namespace k7::schedule

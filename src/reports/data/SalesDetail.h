#pragma once
// The sales detail analysis: one row per sold order line (identical lines
// of an order merged, their spots added) with list prices, discounts, net
// prices, spots and amounts; its conditions come from the condition builder
// over a table of order fields, after a base condition.
#include "platform/money/Money.h"
#include "platform/store/Store.h"
#include "reports/data/ConditionBuilder.h"

#include <vector>

namespace k7::reports {

// The fields the builder offers, in its row order.
std::vector<BuilderField> SalesDetailFields();

// Active, not cancelled orders; lines with a client or a media net price.
SqlFragment SalesDetailBase();

// A part of the orders by key: from `from` on and below `below` (empty: open).
struct OrderRange {
    QString from, below;
};

// The statement: the joins, `condition` (a text beginning "Where"), the
// user's client and market scopes, grouped per order line as shown. With
// `tax` the client amounts take the order's commission-and-tax factor.
SqlFragment SalesDetailQuery(const SqlFragment& condition, bool tax, const UserContext& user,
                             const OrderRange& range = {});

struct SalesDetailRow {
    QString orderId;
    QString projectCode;  // the order's, only on lines of the vendor the order names
    QString marketName, clientName, productName, mediaName, vendorName;
    QString startDate, endDate, startTime, endTime;
    QString programName, pib, dayofweek, materialName;
    int length = 0;
    // Shown as read, never summed.
    double price = 0, discount = 0, priceNet = 0, priceMedia = 0, discountMedia = 0, priceNetMedia = 0;
    qint64 spots = 0;
    Money cost, costMedia;
};

// What the grid shows, in order: a subtotal above each order's lines
// (orders told apart without case) and the lines; the grand total, after
// the last, sums the subtotals. Rows before `from` are left out.
struct DetailEntry {
    enum class Kind { Order, Line };
    Kind kind = Kind::Line;
    int line = -1;       // the row of a line entry
    QString orderId;     // of an order entry
    Money cost, costMedia;  // an order's sums
};
std::vector<DetailEntry> DetailOutline(const std::vector<SalesDetailRow>& rows, size_t from = 0);

// "yyyy-mm-dd-yyyy-mm-dd" of two "yyyymmdd" dates.
QString DetailPeriod(const QString& start, const QString& end);

class SalesDetailStore : public Store {
public:
    using Store::Store;
    Result<std::vector<SalesDetailRow>> rows(const SqlFragment& condition, bool tax, const OrderRange& range = {}) const;
    // The key of the order after the first `orders` orders: the first
    // screen's part ends below it. Empty when there are no more orders.
    Result<QString> orderAfter(int orders) const;
};

} // namespace k7::reports

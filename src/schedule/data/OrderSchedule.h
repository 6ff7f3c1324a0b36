#pragma once
#include "orders/data/OrderDocument.h"
#include "schedule/data/OrderTotals.h"
#include "schedule/data/PickerQueries.h"
#include "schedule/data/SpotSheet.h"

#include <optional>

namespace k7::schedule {

// The spot sheet of an order document: row i is the document's line i.
SpotLine spotLineOf(const orders::OrderLine& line);
SpotContext spotContextOf(const orders::OrderDocument& doc, int daypartStep, bool readOnly);
// Lays the sheet out from the order period and fills it from every line;
// its entries are held to the order's spot limit (orders::kMaxOrderSpots).
void loadSheet(SpotSheet& sheet, const orders::OrderDocument& doc, int daypartStep, bool readOnly);
// Writes the rows an entry changed back into the lines: their spots and a
// slot approval that went back to be asked again. True when a line changed.
bool storeRows(const SpotSheet& sheet, orders::OrderDocument& doc, const SpotChange& change);

// The totals of the order into its header: airings, GRPs, amount and
// contract amount. Spots count on the days of the order period; in
// quantity mode a line's quantity counts on its start date.
// A total made of a value that cannot be read (a commission, a line's net
// price stored as 'abc') is not made anew: it stays as the order holds it
// (keepStoredTotals, when it is loaded or saved) while what it is made of
// is the same, and once that changes it is unread and the save is refused
// naming the value (unreadTotal).
TotalsInput totalsInputOf(const orders::OrderDocument& doc);
void keepStoredTotals(orders::OrderDocument& doc);
void applyTotals(orders::OrderDocument& doc);

// A count typed into a line's day: the sheet's rules, then the lines and
// the totals follow.
SpotChange typeCount(orders::OrderDocument& doc, SpotSheet& sheet, int row, int day, int count);

// What the rate-card line picker hands back.
struct RatecardSelection {
    std::optional<int> version;  // index into the order's versions; none: no version
    std::vector<OfferedLine> lines;
};

// What the package picker hands back.
struct PackageSelection {
    PackageChoice package;
    std::optional<int> version;            // index into the order's versions
    Held<int> length = 0;                  // the chosen version's length; 0 without versions
    std::optional<PackagePrice> price;     // the package's price for that length
    std::vector<OfferedLine> items;        // item lines, each with its item number
};

// Where additions go: below the line the user stands on, or at the end
// when that is the blank row (currentRow == lines.size()). A filled line is
// never overwritten.
int insertionRow(const orders::OrderDocument& doc, int currentRow);

// Adds one plain line per picked rate-card line; returns the first new
// line's index. The totals are recomputed.
int addRatecardLines(orders::OrderDocument& doc, int currentRow, const RatecardSelection& selection);
// Adds a package block: its header line with the package's price per spot
// for the version's length and its discounts, then its item lines. Returns
// the header's index. The totals are recomputed.
int addPackageLines(orders::OrderDocument& doc, int currentRow, const PackageSelection& selection);

} // namespace k7::schedule

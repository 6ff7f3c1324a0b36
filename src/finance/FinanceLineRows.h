#pragma once
#include "platform/grid/GridModel.h"
#include "finance/data/FinanceLines.h"

#include <vector>

namespace k7::grid {
class Grid;
}

namespace k7::receivables {

// Columns of the finance line grids, declared once for the list and the picker.
grid::Column textColumn(const char* key, const char* header, int twips, bool hidden = false);
grid::Column dateColumn(const char* key, const char* header, int twips);
grid::Column moneyColumn(const char* key, const char* header, int twips = 1080);
grid::Column checkColumn(const char* key, const char* header, int twips);
// An amount cell a user types into: any key goes in and the text stays as
// typed (shown through the picture when it reads), so that the amount is
// read whole, or refused by its header's name, where it is taken.
grid::Column typedAmountColumn(const QString& key, const QString& header, int twips,
                               const QString& picture = QStringLiteral("#,###.##"));

// Column 0 of a line grid becomes the tick: a check box without a header.
void makeTickColumn(grid::Grid& grid);

// The line of a grid row, read by column key; the receivable amount is
// read from `Cost` or, in the picker, `Cost_Total`. A grid with a
// `Vendor_ID` column holds payable lines: the party is the vendor.
FinanceLine financeLineAt(const grid::Grid& grid, int row);

// The ticked data rows, in grid order.
std::vector<int> tickedDataRows(const grid::Grid& grid);
// The lines of the ticked data rows in grid order; the party is the first one's.
FinanceLineSelection tickedLines(const grid::Grid& grid);

} // namespace k7::receivables

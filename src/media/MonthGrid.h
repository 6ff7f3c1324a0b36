#pragma once
#include "media/data/MonthCapacity.h"

#include <QDate>
#include <vector>

#include "platform/grid/GridModel.h"

namespace k7::grid {
class Grid;
}

namespace k7::media {

// The month view's slot columns up to Start_Date, without the row-header
// column; one column per day keyed "yyyymmdd" follows them.
std::vector<grid::Column> monthSlotColumns();
// The row-header column and the slot columns.
void setupMonthColumns(grid::Grid& grid);
// Drops the day columns of an earlier month, wherever the user moved them,
// and appends those of `days`.
void setDayColumns(grid::Grid& grid, const std::vector<QDate>& days);
// One row per slot; day cells hold the capacity, blank without a row.
void fillMonthGrid(grid::Grid& grid, const std::vector<MonthSlot>& rows);

} // namespace k7::media

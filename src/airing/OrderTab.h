#pragma once
// The widget side of the shared order list tab "广告订单": its columns and
// the row colour of each order's workflow step.
#include "platform/grid/GridModel.h"

#include <QColor>
#include <vector>

namespace k7::dialogs {
class ListFeed;
}
namespace k7::grid {
class Grid;
}

namespace k7::airing {

// How a window lays out the tab: the resource audit names the media type
// "类型" in a narrow column; monitoring and the conflict view name it in
// full and give the client and product more room.
enum class OrderTabLook { Audit, Airing };

// The tab's columns after the row-header column, Order_ID first; the step
// number rides along hidden at the end to colour the row.
std::vector<grid::Column> orderTabColumns(OrderTabLook look = OrderTabLook::Audit);

// The index of Product_Name in the grid: the columns up to it stay in view.
inline constexpr int kOrderTabFrozen = 4;

// The back colour of a workflow step (invalid: the step has none or is unknown).
QColor orderTabStepColor(int step);

// Paints each row the feed writes from column 1 on with its step's colour.
void colourOrderTabRows(dialogs::ListFeed* feed, grid::Grid* grid);

} // namespace k7::airing

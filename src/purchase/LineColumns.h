#pragma once
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"

#include <initializer_list>
#include <vector>

namespace k7::purchase::linecols {

// Column makers for the two grids that show an order's lines to media
// buying (the purchase order editor and the vendor assignment).
grid::Column text(const char* key, const char* caption, int widthTwips, bool hidden = false);
grid::Column number(const char* key, const char* caption, int widthTwips, const char* format);
grid::Column check(const char* key, const char* caption, int widthTwips, bool hidden);
grid::Column hidden(const char* key, grid::DataType type = grid::DataType::Text);

// The line's slot, medium, vendor, period, package and programme, from
// Daypart_ID to Program_Name.
void appendSlotToProgramme(std::vector<grid::Column>& cols, bool mediaIdHidden);
// From PIB to Length: position, weekdays, ratings, version and material.
void appendPlacement(std::vector<grid::Column>& cols);
// The part both grids share after the material columns: quantity, client
// and media prices, project, sales type, the two flags, the ten remarks,
// the vendor's code and the hidden keys (`extraHidden` after Kind).
void appendPricesAndKeys(std::vector<grid::Column>& cols, std::initializer_list<const char*> extraHidden = {});

} // namespace k7::purchase::linecols

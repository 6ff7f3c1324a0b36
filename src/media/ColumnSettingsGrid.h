#pragma once
#include "media/data/ColumnSettings.h"

#include <vector>

namespace k7::grid {
class Grid;
}

namespace k7::media {

// Lays a grid out by a media type's column settings. Each setting whose key
// names a column right of column 0 gives it its caption (in every header
// row) and its hidden flag, and its display format when it has one. With
// `movePositions` a setting's Col above 0 also moves its column there
// (column 0 counted), in the settings' order. Other columns stay as they are.
void ApplyColumnSettings(grid::Grid& grid, const std::vector<ColumnSetting>& settings, bool movePositions = false);

} // namespace k7::media

/*
 * Lays a grid out from a media type's column settings inside one update block. Each setting finds
 * its column by key, may first be moved to its Col, and then sets its captions, hidden flag and,
 * if given, its format.
 */
#include "media/ColumnSettingsGrid.h"

#include "platform/grid/Grid.h"

namespace k7::media {

void ApplyColumnSettings(grid::Grid& g, const std::vector<ColumnSetting>& settings, bool movePositions)
{
    grid::Grid::UpdateBlock bulk(&g);
    for (const ColumnSetting& s : settings) {
        int c = g.columnByKey(s.fieldId);
        // A key that resolves to column 0 or below is skipped, so the leading column is never
        // touched.
        if (c <= 0)
            continue;
        if (movePositions && s.col.isHeld() && *s.col > 0 && *s.col != c) {
            g.moveColumn(g.columnKey(c), *s.col);
            // The move shifts column indexes, so the column is looked up again by key before its
            // headers, visibility and format are set.
            c = g.columnByKey(s.fieldId);
        }
        for (int row = 0; row < g.headerRowCount(); ++row)
            g.setHeaderText(row, c, s.caption);
        g.setColumnHidden(c, s.hidden);
        if (!s.format.isEmpty())
            // Times are hhmm text, whatever picture the setting gives.
            g.setColumnFormat(c, g.column(c).type == grid::DataType::Time ? QStringLiteral("##:##")
                                                                            : grid::settingPicture(s.format));
    }
}

} // namespace k7::media

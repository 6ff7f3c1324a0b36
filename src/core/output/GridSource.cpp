/*
 * Adapts a grid::Grid to GridExportSource. Header rows come first, numbered from 0, and data rows
 * follow, so data reads subtract the header count.
 */
#include "core/output/GridSource.h"

#include "platform/grid/Grid.h"

namespace k7::core {

int GridSource::rowCount() const { return m_grid.headerRowCount() + m_grid.rowCount(); }
int GridSource::colCount() const { return m_grid.columnCount(); }
int GridSource::fixedRows() const { return m_grid.headerRowCount(); }
bool GridSource::colHidden(int col) const { return m_grid.isColumnHidden(col); }
int GridSource::colWidthTwips(int col) const { return grid::pixelsToTwips(m_grid.columnWidth(col)); }
bool GridSource::colIsCheckBox(int col) const { return m_grid.column(col).type == grid::DataType::Boolean; }
bool GridSource::colMerge(int col) const { return m_grid.columnMerge(col); }
bool GridSource::rowMerge(int row) const { return row < fixedRows() && m_grid.headerRowMerge(row); }

QString GridSource::text(int row, int col) const
{
    const int h = fixedRows();
    // Example with 2 header rows: row 5 reads data row 3.
    return row < h ? m_grid.headerText(row, col) : m_grid.text(row - h, col);
}

double GridSource::value(int row, int col) const
{
    const int h = fixedRows();
    // Header rows have no numeric value; check boxes give 1 or 0.
    if (row < h)
        return 0;
    if (colIsCheckBox(col))
        return m_grid.isChecked(row - h, col) ? 1 : 0;
    return m_grid.value(row - h, col).toDouble();
}

void ExportGridToExcel(const grid::Grid& grdSource, const QString& strTitle, int intFirstCol)
{
    // The adapter lives only for this call. No progress is passed, so the factory's window is
    // used.
    const GridSource source(grdSource);
    ExportGridToExcel(source, strTitle, intFirstCol);
}

} // namespace k7::core

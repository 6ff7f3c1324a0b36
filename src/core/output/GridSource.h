#pragma once
#include "core/output/GridExport.h"

namespace k7::grid {
class Grid;
}

namespace k7::core {

// The export's view of a Grid: its header rows first, then its rows, texts as shown.
class GridSource : public GridExportSource {
public:
    explicit GridSource(const grid::Grid& grid) : m_grid(grid) {}
    int rowCount() const override;
    int colCount() const override;
    int fixedRows() const override;
    bool colHidden(int col) const override;
    int colWidthTwips(int col) const override;
    bool colIsCheckBox(int col) const override;
    bool colMerge(int col) const override;
    bool rowMerge(int row) const override;
    QString text(int row, int col) const override;
    double value(int row, int col) const override;

private:
    const grid::Grid& m_grid;
};

// The print command of list and report windows.
void ExportGridToExcel(const grid::Grid& grdSource, const QString& strTitle, int intFirstCol);

} // namespace k7::core

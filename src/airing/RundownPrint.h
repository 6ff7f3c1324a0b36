#pragma once
// The run-down print of the run-down editor and the run-down query.
#include "airing/data/Airing.h"

class QWidget;

namespace k7::grid {
class Grid;
}

namespace k7::airing {

// The rows of a run-down grid (columns Kind, TimePeriod, Program, Pos,
// Product_Name, Length, PIB, Type_Code) as the grid shows them.
std::vector<RundownPrintRow> rundownPrintRows(const grid::Grid& grid);

// Writes the run-down into a workbook from the template ad_List and opens
// it; the "打印" log row follows the workbook. Refuses a missing template, an
// empty run-down and one without its header (not saved yet in the editor,
// deleted since otherwise), each with its message.
void PrintRundown(QWidget* parent, const RundownPrintJob& job);

} // namespace k7::airing

#pragma once
// The filter dialog's clause building lives in core, shared with the other
// condition grids; the dialogs keep their names for it.
#include "core/FilterClause.h"

namespace k7::dialogs {

using core::BuildFilterSQL;
using core::CheckFilterValues;
using core::FilterCheck;
using core::FilterRow;
using core::IsFilterDate;
using core::MakeInList;
using core::NumberValue;

} // namespace k7::dialogs

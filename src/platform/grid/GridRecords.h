#pragma once
#include "platform/grid/Grid.h"
#include "platform/store/RecordTable.h"

#include <vector>

namespace k7::grid {

// The cell value of a record member of a column of `type`: text as it is, a
// flag as 1/0, a number as a number (blank text as an empty cell, a text its
// column does not hold as it is), a date or time as stored; a member that
// could not hold its stored value as Money::unreadText().
QVariant cellValue(const ColumnType& type, const QVariant& member);

// Grid columns bound by key to a record's declared columns: each declared
// column whose name is the key of a grid column fills that column and is
// read back from it. Grid columns of other keys are the window's own.
template <class R>
void putRecord(Grid& grid, int row, const RecordTable<R>& table, const R& record)
{
    for (const RecordColumn<R>& c : table.columns()) {
        const int at = grid.columnByKey(c.name);
        if (at >= 0)
            grid.setValue(row, at, cellValue(c.type, c.get(record)));
    }
}

// The record of a row: the bound columns over `base`.
template <class R>
R takeRecord(const Grid& grid, int row, const RecordTable<R>& table, R base = {})
{
    for (const RecordColumn<R>& c : table.columns()) {
        const int at = grid.columnByKey(c.name);
        if (at < 0)
            continue;
        const QVariant v = grid.value(row, at);
        c.put(base, v.isNull() ? QVariant(QString()) : v);
    }
    return base;
}

// The rows of a grid made the records, in order.
template <class R>
void fillRows(Grid& grid, const RecordTable<R>& table, const std::vector<R>& records)
{
    grid.setRowCount(static_cast<int>(records.size()));
    for (int r = 0; r < static_cast<int>(records.size()); ++r)
        putRecord(grid, r, table, records[static_cast<size_t>(r)]);
}

} // namespace k7::grid

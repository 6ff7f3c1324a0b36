/*
 * Holds a table of rows and typed columns for Qt views: each column keeps its values in a compact
 * CellStore, while the row table keeps each row's kind, tree level, look and a sparse map of
 * per-cell extras (colors, pictures, editability, combo lists, user data). Any change that adds,
 * removes or reorders columns must move the cell stores and the extras maps' column keys together
 * and then rebuild the key lookups; row moves and sorts move the row table and every cell store in
 * step. A counter, m_batch, holds back per-change signals: beginBatch() and endBatch() wrap many
 * changes in one model reset, and the append helpers raise it while their callback fills rows.
 * Shown text comes from text(), through the column's combo list or formatValue().
 */
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <numeric>

namespace k7::grid {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // One merge flag per header row, all off to start.
    m_headerMerge.assign(size_t(m_headerRows), false);
}

GridModel::Row GridModel::makeRow() const
{
    return Row();
}

void GridModel::rebuildKeys()
{
    // A later column whose key differs from an earlier one only in case replaces it here, so
    // lookups by lower case find the last.
    m_keys.clear();
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (!m_columns[i].key.isEmpty())
            m_keys.insert(m_columns[i].key.toLower(), int(i));
    // Keys as written, each to the column its lower case finds.
    m_exactKeys.clear();
    // So "Name" and "NAME" both lead to the later of the two columns.
    for (const Column& c : m_columns)
        if (!c.key.isEmpty())
            m_exactKeys.insert(c.key, m_keys.value(c.key.toLower()));
    // One parsed list per column, in column order, so m_combos[c] belongs to m_columns[c].
    m_combos.clear();
    for (const Column& c : m_columns)
        m_combos.push_back(ComboList::parse(c.comboList));
}

void GridModel::setColumns(std::vector<Column> columns)
{
    // Inside a batch the reset is already open from beginBatch().
    if (!m_batch)
        beginResetModel();
    m_columns = std::move(columns);
    // Extras are keyed by column index, which may now mean a different column, so they are
    // dropped.
    for (Row& r : m_rows)
        r.extras.reset();
    // Every column starts over with empty cells sized to the current rows: all values are lost.
    m_cells.assign(m_columns.size(), CellStore());
    for (CellStore& cells : m_cells)
        cells.resize(m_rows.size());
    rebuildKeys();
    if (!m_batch)
        endResetModel();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

void GridModel::columnChanged(int c)
{
    m_combos[size_t(c)] = ComboList::parse(m_columns[size_t(c)].comboList);
    // The column's key may have changed along with its list.
    rebuildKeys();
    if (m_batch)
        return;
    emit headerDataChanged(Qt::Horizontal, c, c);
    // Every cell of the column repaints, since its list, type or format decides how each is shown.
    if (!m_rows.empty())
        emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

int GridModel::columnByKey(const QString& key) const
{
    // Windows ask by the key as written, cell after cell: no lower-case copy then.
    if (const auto it = m_exactKeys.constFind(key); it != m_exactKeys.constEnd())
        return *it;
    // Falls back to the lower-case map; -1 when no column has the key.
    return m_keys.value(key.toLower(), -1);
}

void GridModel::insertColumn(int at, Column column)
{
    // A position past either end inserts at that end.
    at = std::clamp(at, 0, int(m_columns.size()));
    beginInsertColumns(QModelIndex(), at, at);
    m_columns.insert(m_columns.begin() + at, std::move(column));
    m_cells.insert(m_cells.begin() + at, CellStore());
    m_cells[size_t(at)].resize(m_rows.size());
    for (Row& r : m_rows) {
        // Extras at or right of the new column shift up: with at 2, an extra of column 2 moves to
        // 3.
        if (r.extras) {
            std::map<int, Extra> moved;
            for (auto& [c, e] : *r.extras)
                moved.emplace(c >= at ? c + 1 : c, std::move(e));
            r.extras->swap(moved);
        }
    }
    rebuildKeys();
    endInsertColumns();
}

void GridModel::removeColumn(int c)
{
    beginRemoveColumns(QModelIndex(), c, c);
    m_columns.erase(m_columns.begin() + c);
    m_cells.erase(m_cells.begin() + c);
    for (Row& r : m_rows) {
        if (r.extras) {
            std::map<int, Extra> moved;
            // The removed column's extras are dropped and later ones shift down by one.
            for (auto& [k, e] : *r.extras)
                if (k != c)
                    moved.emplace(k > c ? k - 1 : k, std::move(e));
            r.extras->swap(moved);
        }
    }
    rebuildKeys();
    endRemoveColumns();
}

void GridModel::moveColumn(int from, int to)
{
    if (from == to)
        return;
    // Qt's destination is the column before which the moved one lands.
    if (!beginMoveColumns(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to))
        return;
    // Moving 1 to 3 rotates elements 1..3 left so the old 1 lands at 3; moving 3 to 1 rotates 1..3
    // right.
    auto rotate = [from, to](auto& vec) {
        if (from < to)
            std::rotate(vec.begin() + from, vec.begin() + from + 1, vec.begin() + to + 1);
        else
            std::rotate(vec.begin() + to, vec.begin() + from, vec.begin() + from + 1);
    };
    // Maps an old index to its new one, matching rotate: from 1 to 3, old 2 becomes 1, old 3
    // becomes 2 and old 1 becomes 3.
    auto mapCol = [from, to](int c) {
        if (c == from)
            return to;
        if (from < to && c > from && c <= to)
            return c - 1;
        if (to < from && c >= to && c < from)
            return c + 1;
        return c;
    };
    rotate(m_columns);
    rotate(m_cells);
    for (Row& r : m_rows) {
        if (r.extras) {
            std::map<int, Extra> moved;
            for (auto& [k, e] : *r.extras)
                moved.emplace(mapCol(k), std::move(e));
            r.extras->swap(moved);
        }
    }
    rebuildKeys();
    endMoveColumns();
}

const ComboList& GridModel::comboList(int row, int c) const
{
    // A cell's own list wins over its column's.
    if (const Extra* e = extra(row, c); e && e->combo)
        return *e->combo;
    return m_combos[size_t(c)];
}

void GridModel::setHeaderRowCount(int n)
{
    m_headerRows = std::max(0, n);
    // New header rows start unmerged; shrinking drops the flags of the rows removed.
    m_headerMerge.resize(size_t(m_headerRows), false);
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

QString GridModel::headerText(int headerRow, int c) const
{
    const QStringList& h = m_columns[size_t(c)].headers;
    if (h.isEmpty() || headerRow < 0)
        return QString();
    // A column with fewer header texts than header rows repeats its last one below: headers {"A"}
    // under two header rows show "A" twice.
    return headerRow < h.size() ? h.at(headerRow) : h.last();
}

void GridModel::setHeaderText(int headerRow, int c, const QString& text)
{
    QStringList& h = m_columns[size_t(c)].headers;
    const QString last = h.isEmpty() ? QString() : h.last();
    // Padding copies the last text so the rows in between keep showing what they showed: {"A"} set
    // at row 2 to "X" becomes {"A", "A", "X"}.
    while (h.size() <= headerRow)
        h.append(last);
    h[headerRow] = text;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

bool GridModel::headerRowMerge(int headerRow) const
{
    return headerRow >= 0 && headerRow < int(m_headerMerge.size()) && m_headerMerge[size_t(headerRow)];
}

void GridModel::setHeaderRowMerge(int headerRow, bool on)
{
    if (headerRow >= 0 && headerRow < int(m_headerMerge.size()))
        m_headerMerge[size_t(headerRow)] = on;
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void GridModel::setFixedColumns(int n)
{
    m_fixedColumns = std::max(0, n);
    // Every cell repaints, since FixedRole, editability and background all depend on the fixed
    // count.
    if (!m_batch && rowCount() && columnCount())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

void GridModel::setRowCount(int n)
{
    n = std::max(0, n);
    const int now = rowCount();
    if (n > now)
        insertRowsAt(now, n - now);
    else if (n < now)
        removeRowsAt(n, now - n);
}

void GridModel::insertRowsAt(int at, int count)
{
    if (count <= 0)
        return;
    // A position past either end inserts at that end.
    at = std::clamp(at, 0, rowCount());
    if (!m_batch)
        beginInsertRows(QModelIndex(), at, at + count - 1);
    for (CellStore& cells : m_cells)
        cells.insert(size_t(at), size_t(count));
    // Appending pushes rows straight onto the table; a middle insert builds the new rows first and
    // moves them in with one insert, shifting later rows once.
    if (at == rowCount()) {
        m_rows.reserve(m_rows.size() + size_t(count));
        for (int i = 0; i < count; ++i)
            m_rows.push_back(makeRow());
    } else {
        std::vector<Row> fresh;
        fresh.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            fresh.push_back(makeRow());
        m_rows.insert(m_rows.begin() + at, std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
    }
    if (!m_batch)
        endInsertRows();
}

void GridModel::appendRows(int count, const std::function<void(int row)>& fill)
{
    if (count <= 0)
        return;
    const int first = rowCount();
    if (!m_batch)
        beginInsertRows(QModelIndex(), first, first + count - 1);
    // Appends come batch after batch: let the vector grow geometrically.
    for (int i = 0; i < count; ++i)
        m_rows.push_back(makeRow());
    // The stores grow once the rows are in place, so fill can set any cell of the new rows.
    for (CellStore& cells : m_cells)
        cells.resize(m_rows.size());
    // The fill runs inside a batch so its cell setters send no dataChanged for rows the view is
    // not yet told of; endInsertRows() covers them all.
    ++m_batch;
    for (int i = 0; i < count; ++i)
        fill(first + i);
    --m_batch;
    if (!m_batch)
        endInsertRows();
}

int GridModel::appendRowsWhile(int maxRows, const std::function<bool(int row)>& fill)
{
    if (maxRows <= 0)
        return 0;
    const size_t first = m_rows.size();
    // The stores grow with the rows read, a step at a time (their capacity
    // doubling): making room for a whole batch up front wrote and then cut
    // back more cells than a short read fills.
    constexpr int kStep = 1024;
    // Address space for the whole read (at least doubling what is there):
    // pages cost nothing until written, and a store that outgrows its room
    // a step at a time is moved again and again while small.
    const size_t need = first + size_t(maxRows), want = std::max(need, 2 * first);
    // With first 10000 and maxRows 1000, need is 11000 and want 20000.
    for (CellStore& cells : m_cells)
        if (cells.capacity() < need)
            cells.reserve(want);
    // The row table cannot be remapped (its rows own pointers): each growth
    // moves every row into fresh pages, so it takes room for far more rows
    // at once; untouched room is address space only.
    if (m_rows.capacity() < need)
        m_rows.reserve(std::max(need, 16 * first));
    // n counts rows filled; room is how many new rows the stores hold now.
    int n = 0, room = 0;
    ++m_batch;
    while (n < maxRows) {
        // Tracing maxRows 3000: room steps to 1024, 2048, then 3000; a read that stops at 1500
        // leaves room 2048, cut back to 1500 below.
        if (n == room) {
            room = std::min(maxRows, room + kStep);
            for (CellStore& cells : m_cells)
                cells.resize(first + size_t(room));
        }
        // A false return means no row was made at first + n: it is not counted and its cells go
        // with the rest of the spare room.
        if (!fill(int(first) + n))
            break;
        ++n;
    }
    --m_batch;
    if (room != n)
        for (CellStore& cells : m_cells)
            cells.resize(first + size_t(n));
    if (n == 0)
        return 0;
    // Begin and end wrap only the row-table growth, after the cells are written; no signal goes
    // out when no row was read.
    if (!m_batch)
        beginInsertRows(QModelIndex(), int(first), int(first) + n - 1);
    // The row table grows only now, so during fill the new rows exist only in the cell stores and
    // fill can set their cells but not row-level state.
    m_rows.resize(first + size_t(n));
    if (!m_batch)
        endInsertRows();
    return n;
}

// Views call canFetchMore() and fetchMore() as they near the end of the rows; these two callbacks
// answer them.
void GridModel::setRowSupplier(std::function<bool()> hasMore, std::function<void()> fetch)
{
    m_hasMore = std::move(hasMore);
    m_fetch = std::move(fetch);
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_hasMore && m_hasMore();
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid() && m_fetch)
        m_fetch();
}

void GridModel::removeRowsAt(int at, int count)
{
    // Count is clamped to the rows from at onward, so removing past the end removes what is there.
    count = std::min(count, rowCount() - at);
    if (count <= 0 || at < 0)
        return;
    if (!m_batch)
        beginRemoveRows(QModelIndex(), at, at + count - 1);
    m_rows.erase(m_rows.begin() + at, m_rows.begin() + at + count);
    for (CellStore& cells : m_cells)
        cells.erase(size_t(at), size_t(count));
    if (!m_batch)
        endRemoveRows();
}

void GridModel::moveRowTo(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    // Inside a batch no move is announced; the closing reset covers it.
    if (!m_batch && !beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to))
        return;
    // The same rotation as moveColumn(), so from 1 to 3 puts the old row 1 at 3.
    if (from < to)
        std::rotate(m_rows.begin() + from, m_rows.begin() + from + 1, m_rows.begin() + to + 1);
    else
        std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + from + 1);
    for (CellStore& cells : m_cells)
        cells.move(size_t(from), size_t(to));
    if (!m_batch)
        endMoveRows();
}

QVariant GridModel::value(int row, int c) const
{
    if (row < 0 || row >= rowCount() || c < 0 || c >= columnCount())
        return QVariant();
    // Out-of-range cells read as an invalid variant.
    return m_cells[size_t(c)].get(size_t(row));
}

void GridModel::cellChanged(int row, int c)
{
    // Inside a batch no change signal goes out; the closing reset or insert tells views instead.
    if (!m_batch) {
        const QModelIndex i = index(row, c);
        emit dataChanged(i, i);
    }
}



void GridModel::rowChanged(int row)
{
    if (!m_batch && columnCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QString GridModel::text(int row, int c) const
{
    if (row < 0 || row >= rowCount() || c < 0 || c >= columnCount())
        return QString();
    const Column& col = m_columns[size_t(c)];
    const QVariant v = m_cells[size_t(c)].get(size_t(row));
    // Keyed combo columns show the entry's display text instead of the stored key; plain combo
    // columns show the value through the format.
    if (col.editor == Editor::Combo) {
        const ComboList& list = comboList(row, c);
        if (list.isKeyed())
            return list.displayFor(v);
    }
    return formatValue(v, col.type, col.format);
}

bool GridModel::isCellEditable(int row, int c) const
{
    // A read-only model and the fixed columns on the left override any cell or column setting.
    if (!m_editable || c < m_fixedColumns)
        return false;
    // A cell's own setting, when set, wins over its column's.
    if (const Extra* e = extra(row, c); e && e->editable)
        return *e->editable;
    return m_columns[size_t(c)].editable;
}

void GridModel::setRowKind(int row, RowKind k)
{
    m_rows[size_t(row)].kind = k;
    rowChanged(row);
}

void GridModel::setRowLevel(int row, int level)
{
    m_rows[size_t(row)].level = level;
    rowChanged(row);
}

void GridModel::setRowNode(int row, bool node)
{
    m_rows[size_t(row)].node = node;
    rowChanged(row);
}

void GridModel::setRowCollapsed(int row, bool collapsed)
{
    m_rows[size_t(row)].collapsed = collapsed;
    rowChanged(row);
}

void GridModel::setRowColors(int row, const QColor& back, const QColor& fore)
{
    // Row colors apply to each cell of the row that has no color of its own.
    RowLook& l = look(row);
    l.back = back;
    l.fore = fore;
    rowChanged(row);
}

void GridModel::setRowBold(int row, bool bold)
{
    look(row).bold = bold;
    rowChanged(row);
}

const GridModel::Extra* GridModel::extra(int row, int c) const
{
    const Row& r = m_rows[size_t(row)];
    // Most rows carry no extras, so the map is made only on first need.
    if (!r.extras)
        return nullptr;
    auto it = r.extras->find(c);
    return it == r.extras->end() ? nullptr : &it->second;
}

GridModel::Extra& GridModel::extraForChange(int row, int c)
{
    Row& r = m_rows[size_t(row)];
    if (!r.extras)
        r.extras = std::make_unique<std::map<int, Extra>>();
    // operator[] makes a default Extra for the cell on its first change.
    return (*r.extras)[c];
}

void GridModel::setCellColors(int row, int c, const QColor& back, const QColor& fore)
{
    Extra& e = extraForChange(row, c);
    e.back = back;
    e.fore = fore;
    cellChanged(row, c);
}

void GridModel::setCellEditable(int row, int c, std::optional<bool> editable)
{
    extraForChange(row, c).editable = editable;
    cellChanged(row, c);
}

QVariant GridModel::cellData(int row, int c) const
{
    const Extra* e = extra(row, c);
    return e ? e->data : QVariant();
}

void GridModel::setCellData(int row, int c, const QVariant& v)
{
    // No signal: data() shows this value under no role.
    extraForChange(row, c).data = v;
}

void GridModel::setCellPicture(int row, int c, const QPixmap& picture, Qt::Alignment align)
{
    Extra& e = extraForChange(row, c);
    e.picture = picture;
    e.pictureAlign = align;
    cellChanged(row, c);
}

void GridModel::setCellComboList(int row, int c, const QString& list)
{
    // A null text removes the override so the column's list applies again; an empty but non-null
    // one gives the cell an empty list.
    extraForChange(row, c).combo = list.isNull() ? nullptr : std::make_shared<ComboList>(ComboList::parse(list));
    cellChanged(row, c);
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount() || m_rows.empty())
        return;
    // The vertical hint tells views that only row order changes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    const int n = rowCount();
    std::vector<int> perm;
    std::vector<int> totals;
    perm.reserve(size_t(n));
    // Total rows stay out of the sort and go back at the end in their old order.
    for (int i = 0; i < n; ++i)
        (m_rows[size_t(i)].kind == RowKind::Total ? totals : perm).push_back(i);

    const size_t c = size_t(column);
    const Column& col = m_columns[c];
    // Booleans sort as numbers, 0 before 1.
    const bool numeric = col.type == DataType::Integer || col.type == DataType::Number
                         || col.type == DataType::Boolean;
    const bool asc = order == Qt::AscendingOrder;
    // Keys sit next to their row numbers so the sort walks memory in order.
    const auto sortBy = [&](auto keyOf) {
        using Key = decltype(keyOf(0));
        std::vector<std::pair<Key, int>> keyed;
        keyed.reserve(perm.size());
        for (int i : perm)
            keyed.emplace_back(keyOf(i), i);
        const auto less = [asc](const std::pair<Key, int>& a, const std::pair<Key, int>& b) {
            return asc ? a.first < b.first : b.first < a.first;
        };
        // Stable, so equal keys keep their current order and an earlier sort by another column
        // stays as the tie-break.
        std::stable_sort(keyed.begin(), keyed.end(), less);
        for (size_t i = 0; i < keyed.size(); ++i)
            perm[i] = keyed[i].second;
    };
    const CellStore& cells = m_cells[c];
    if (numeric) {
        sortBy([&](int i) {
            double d = 0;
            // Cells without a number sort as minus infinity: first when ascending, last when
            // descending.
            return cells.number(size_t(i), d) ? d : -std::numeric_limits<double>::infinity();
        });
    } else {
        // Texts are compared where they lie in the column's pool; other
        // cells (and shown texts of keyed lists) get a text of their own.
        const bool keyed = col.editor == Editor::Combo && m_combos[c].isKeyed();
        // Keyed lists sort by shown text, so every row needs an owned string; the vector is sized
        // before any view into it is taken, so those views stay valid.
        std::vector<QString> owned(keyed ? size_t(n) : 0);
        sortBy([&](int i) -> QStringView {
            if (keyed)
                return owned[size_t(i)] = text(i, column);
            if (cells.isText(size_t(i)))
                return cells.textView(size_t(i));
            const QVariant v = cells.get(size_t(i));
            // Invalid cells sort as empty text, ahead of any other text when ascending.
            if (!v.isValid())
                return QStringView(u"");
            // Sized once for every row, so later assignments never reallocate under views already
            // taken.
            if (owned.empty())
                owned.resize(size_t(n));
            return owned[size_t(i)] = v.toString();
        });
    }
    // Rows 0..3 with row 2 a total: perm starts as [0,1,3], sorts to, say, [3,0,1], then ends as
    // [3,0,1,2].
    perm.insert(perm.end(), totals.begin(), totals.end());

    decltype(m_rows) sorted;
    sorted.reserve(size_t(n));
    std::vector<int> newPos(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // newPos inverts perm: with [3,0,1,2], newPos[3] is 0, which moves persistent indexes such
        // as the current cell along with their rows.
        newPos[size_t(perm[size_t(i)])] = i;
        sorted.push_back(std::move(m_rows[size_t(perm[size_t(i)])]));
    }
    m_rows.swap(sorted);
    // Every store takes the same order so each row's values stay with it.
    for (CellStore& cells : m_cells)
        cells.permute(perm);

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newPos[size_t(i.row())], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridModel::beginBatch()
{
    // Only the outermost beginBatch() opens a reset; nested pairs only count.
    if (m_batch++ == 0)
        beginResetModel();
}

void GridModel::endBatch()
{
    // An unmatched endBatch() is ignored; the reset closes with the outermost one.
    if (m_batch > 0 && --m_batch == 0)
        endResetModel();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int r = index.row();
    const int c = index.column();
    const Row& row = m_rows[size_t(r)];
    const Column& col = m_columns[size_t(c)];
    switch (role) {
    case Qt::DisplayRole:
        return text(r, c);
    case Qt::EditRole:
        // The stored value, unformatted, so an editor opens on the raw value.
        return m_cells[size_t(c)].get(size_t(r));
    case Qt::CheckStateRole:
        if (col.type != DataType::Boolean)
            return QVariant();
        // Any nonzero stored value is checked.
        return m_cells[size_t(c)].get(size_t(r)).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.alignment);
    case Qt::BackgroundRole: {
        // Background: cell color first, then row color, then the button color of fixed columns;
        // none lets the view use its own.
        if (const Extra* e = extra(r, c); e && e->back.isValid())
            return e->back;
        if (row.look && row.look->back.isValid())
            return row.look->back;
        if (c < m_fixedColumns)
            return QApplication::palette().button();
        return QVariant();
    }
    case Qt::ForegroundRole: {
        if (const Extra* e = extra(r, c); e && e->fore.isValid())
            return e->fore;
        if (row.look && row.look->fore.isValid())
            return row.look->fore;
        return QVariant();
    }
    case Qt::FontRole:
        if (row.look && row.look->bold) {
            QFont f = QApplication::font();
            f.setBold(true);
            return f;
        }
        return QVariant();
    case KindRole:
        return int(row.kind);
    case LevelRole:
        return row.level;
    case NodeRole:
        return row.node;
    case CollapsedRole:
        return row.collapsed;
    case FixedRole:
        return c < m_fixedColumns;
    case PictureRole:
        if (const Extra* e = extra(r, c); e && !e->picture.isNull())
            return e->picture;
        return QVariant();
    case PictureAlignRole:
        if (const Extra* e = extra(r, c))
            return QVariant::fromValue(e->pictureAlign);
        return QVariant();
    case ButtonRole:
        return col.editor == Editor::Button;
    default:
        return QVariant();
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !isCellEditable(index.row(), index.column()))
        return false;
    const int r = index.row();
    const int c = index.column();
    QVariant stored = value;
    if (role == Qt::CheckStateRole) {
        if (m_columns[size_t(c)].type != DataType::Boolean)
            return false;
        // A check from the view stores 1 or 0, the same as parseValue() gives for booleans.
        stored = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role != Qt::EditRole) {
        return false;
    }
    m_cells[size_t(c)].set(size_t(r), stored);
    cellChanged(r, c);
    // Sent even inside a batch, and only by setData(), so model setters that bypass it are not
    // reported as edits.
    emit cellEdited(r, c);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isCellEditable(index.row(), index.column())) {
        // An editable boolean is toggled through its check box, not an editor.
        if (m_columns[size_t(index.column())].type == DataType::Boolean)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return headerText(m_headerRows - 1, section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[size_t(section)].headerAlignment);
    return QVariant();
}

} // namespace k7::grid

/*
 * Holds the cell, style, merge, size and picture edits of one worksheet, on top of the sheet data
 * its workbook owns. Rows are a 1-based vector of Row, and each row holds only its existing cells,
 * sorted by column. findCell only looks up a cell, while cellAt creates one in column order and
 * sits behind every write. Format setters turn each change into an op id through the workbook's
 * Styles and apply it to get the cell's new style id; copyFormat copies a style id directly.
 * Inserting rows or columns goes through Impl::shift, which moves cells, merges, pictures, drawing
 * anchors and formulas in every sheet and defined name together.
 */
#include "platform/workbook/WorkbookImpl.h"

#include <QFile>

namespace k7::xl {

namespace {

// Runs a binary search over the row's cells, which cellAt keeps sorted by column. Gives null for a
// row outside the stored rows or for a column with no cell, and never creates anything.
Cell* findCell(SheetData& s, int row, int col)
{
    if (row < 1 || row > static_cast<int>(s.rows.size()))
        return nullptr;
    auto& cells = s.rows[static_cast<size_t>(row - 1)].cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const Cell& c, int v) { return c.col < v; });
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

// Returns the cell at row and col, creating it in column order if it is absent. Callers must pass
// row >= 1 and col >= 1. The reference is only good until this row's cell vector next grows, so
// take it again after any other cellAt call on the same row.
Cell& cellAt(SheetData& s, int row, int col)
{
    // Growing the rows vector to reach the row leaves the rows in between empty.
    if (static_cast<int>(s.rows.size()) < row)
        s.rows.resize(static_cast<size_t>(row));
    Row& r = s.rows[static_cast<size_t>(row - 1)];
    auto& cells = r.cells;
    // Fast path for rewriting a row's last cell, as sequential writes do.
    if (!cells.empty() && cells.back().col == col)
        return cells.back();
    if (cells.capacity() == 0)
        cells.reserve(s.widthHint);  // rows tend to be as wide as the one before
    auto it = cells.end();
    // Only a column left of the row's last cell needs a search; any other new cell is appended at
    // the end. Example: with cells at 2 and 5, col 3 searches and lands before 5, while col 7
    // appends.
    if (!cells.empty() && cells.back().col > col) {
        it = std::lower_bound(cells.begin(), cells.end(), col, [](const Cell& c, int v) { return c.col < v; });
        if (it != cells.end() && it->col == col)
            return *it;
    }
    Cell c;
    c.col = col;
    // A new cell takes the row's format, else the column's.
    if (r.hasStyle)
        c.style = r.style;
    else if (col <= static_cast<int>(s.cols.size()) && s.cols[static_cast<size_t>(col - 1)].hasStyle)
        c.style = s.cols[static_cast<size_t>(col - 1)].style;
    // insert may reallocate, so `out` is taken from its result rather than from any earlier
    // iterator.
    Cell& out = *cells.insert(it, c);
    // Records the widest row seen so far; it sizes the first reserve of each later row.
    s.widthHint = std::max(s.widthHint, cells.size());
    return out;
}

// Checks 1-based bounds against the sheet limits; writers silently ignore positions outside them.
bool valid(int row, int col) { return row >= 1 && row <= MaxRows && col >= 1 && col <= MaxCols; }

// Pulls the range into the sheet and stops it being reversed by raising each end to at least its
// start: rows 5 to 3 become 5 to 5, and row 0 becomes 1.
Range clamp(Range r)
{
    r.row1 = std::clamp(r.row1, 1, MaxRows);
    r.row2 = std::clamp(r.row2, r.row1, MaxRows);
    r.col1 = std::clamp(r.col1, 1, MaxCols);
    r.col2 = std::clamp(r.col2, r.col1, MaxCols);
    return r;
}

// Applies one style op to every cell of the clamped range and creates cells that did not exist, so
// styling a large range costs one cell per position.
void applyOp(SheetData& s, Styles& st, const Range& range, uint32_t op)
{
    const Range r = clamp(range);
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) {
            Cell& c = cellAt(s, row, col);
            c.style = st.apply(c.style, op);
        }
}

// Edge styles over a bordered range: a cell's op depends only on whether it
// sits on the first, a middle or the last row and column, so at most nine.
void borderRange(SheetData& s, Styles& st, const Range& range, const int outer, const int inner,
                 unsigned onlyEdges)
{
    const Range r = clamp(range);
    // ops[y][x] holds the op for a cell in the first (0), a middle (1) or the last (2) row y and
    // column x, or -1 when that slot sets no edge.
    int ops[3][3];
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool first[2] = {y == 0, x == 0};
            // A single row or column is both first and last, so it gets both outer edges; in a
            // one-row range, row1's cells get outer top and bottom.
            const bool last[2] = {y == 2 || r.row1 == r.row2, x == 2 || r.col1 == r.col2};
            // Edges are indexed left, right, top, bottom, as the branches below fill them; -1 is
            // the unset value that the `none` check tests for.
            StyleOp op{StyleOp::BorderOp, {}, -1, -1, {-1, -1, -1, -1}};
            // With onlyEdges, only the flagged outer sides of the range are set and inner is not
            // used. Without it, each side gets outer on the range's boundary and inner elsewhere.
            if (onlyEdges) {
                if ((onlyEdges & EdgeLeft) && first[1]) op.edges[0] = outer;
                if ((onlyEdges & EdgeRight) && last[1]) op.edges[1] = outer;
                if ((onlyEdges & EdgeTop) && first[0]) op.edges[2] = outer;
                if ((onlyEdges & EdgeBottom) && last[0]) op.edges[3] = outer;
            } else {
                op.edges[0] = first[1] ? outer : inner;
                op.edges[1] = last[1] ? outer : inner;
                op.edges[2] = first[0] ? outer : inner;
                op.edges[3] = last[0] ? outer : inner;
            }
            const bool none = op.edges[0] < 0 && op.edges[1] < 0 && op.edges[2] < 0 && op.edges[3] < 0;
            // opId is asked once per table slot rather than once per cell.
            ops[y][x] = none ? -1 : static_cast<int>(st.opId(op));
        }
    for (int row = r.row1; row <= r.row2; ++row) {
        // In a two-row range the middle slot is never used; in a one-row range y is 0, which the
        // table already treats as last.
        const int y = row == r.row1 ? 0 : (row == r.row2 ? 2 : 1);
        for (int col = r.col1; col <= r.col2; ++col) {
            const int x = col == r.col1 ? 0 : (col == r.col2 ? 2 : 1);
            // Cells whose slot sets no edge are skipped, so setEdge creates no cells inside the
            // range.
            if (ops[y][x] < 0)
                continue;
            Cell& c = cellAt(s, row, col);
            c.style = st.apply(c.style, static_cast<uint32_t>(ops[y][x]));
        }
    }
}

// Moves a merge when n lines are inserted before line `at` on the axis (0 for rows, otherwise
// columns). Example with rows 3 to 5: inserting 2 at 3 gives 5 to 7, inserting 2 at 4 gives 3 to
// 7, and inserting at 6 leaves it as it is.
void shiftRange(Range& m, int axis, int at, int n)
{
    int& a1 = axis == 0 ? m.row1 : m.col1;
    int& a2 = axis == 0 ? m.row2 : m.col2;
    if (a1 >= at) {
        a1 += n;
        a2 += n;
    } else if (a2 >= at) {
        a2 += n;  // the insertion falls inside: the range grows
    }
}

// Anchor row and col values in the drawing are 0-based while `at` is 1-based, hence the +1 before
// the comparison and the -1 when writing. Example: a stored 4 is row 5, and with at 3 and n 2 it
// becomes 6. Both the from and to ends of each anchor are moved.
void shiftAnchors(pugi::xml_document& d, int axis, int at, int n)
{
    for (pugi::xml_node a : d.document_element().children()) {
        for (const char* end : {"from", "to"}) {
            for (pugi::xml_node p : a.children()) {
                if (localName(p.name()) != end)
                    continue;
                for (pugi::xml_node v : p.children())
                    if (localName(v.name()) == (axis == 0 ? "row" : "col")) {
                        const int x = v.text().as_int() + 1;
                        if (x >= at)
                            v.text().set(x - 1 + n);
                    }
            }
        }
    }
}

} // namespace

// Inserts n empty lines before line `at` of sheet s and moves everything that refers to later
// lines. Callers check at and n; axis 0 means rows, any other value means columns.
void Workbook::Impl::shift(SheetData* s, int axis, int at, int n)
{
    if (axis == 0) {
        // Rows at or after `at` exist only when the vector reaches `at`; otherwise nothing is
        // stored there to move.
        if (static_cast<int>(s->rows.size()) >= at)
            s->rows.insert(s->rows.begin() + (at - 1), static_cast<size_t>(n), Row());
    } else {
        // Walks each row back from its end while the column is >= at, which relies on the sorted
        // order and keeps it.
        for (Row& r : s->rows)
            for (auto it = r.cells.rbegin(); it != r.cells.rend() && it->col >= at; ++it)
                it->col += n;
        if (static_cast<int>(s->cols.size()) >= at)
            s->cols.insert(s->cols.begin() + (at - 1), static_cast<size_t>(n), ColInfo());
        // Drops column infos that were pushed past the sheet's last column.
        if (s->cols.size() > static_cast<size_t>(MaxCols))
            s->cols.resize(MaxCols);
    }
    for (Range& m : s->merges)
        shiftRange(m, axis, at, n);
    for (Picture& p : s->pictures) {
        int& v = axis == 0 ? p.row : p.col;
        if (v >= at)
            v += n;
    }
    if (s->drawing)
        shiftAnchors(*s->drawing, axis, at, n);
    // Formulas in every sheet are shifted; the last argument tells each formula whether it lives
    // on the shifted sheet.
    for (auto& other : sheets)
        for (Formula& f : other->formulas)
            f.shift(axis, at, n, s->name, other.get() == s);
    // Defined names are shifted too, always with the same-sheet flag set to false.
    for (DefinedName& d : names)
        d.value.shift(axis, at, n, s->name, false);
}

// ---------------------------------------------------------------- Worksheet

QString Worksheet::name() const { return QString::fromStdString(m_d->name); }
int Worksheet::index() const { return m_wb->d->indexOf(m_d); }

void Worksheet::setText(int row, int col, const QString& text)
{
    if (!valid(row, col))
        return;
    Cell& c = cellAt(*m_d, row, col);
    c.type = CellType::Text;
    // The spreadsheet holds at most 32 767 characters in a cell.
    const QByteArray u = (text.size() > 32767 ? text.left(32767) : text).toUtf8();
    // The 32 767 limit above counts QString UTF-16 units before UTF-8 encoding. The text goes into
    // the workbook's string table, and the cell keeps only the index that add returns.
    c.str = m_wb->d->strings.add(std::string_view(u.constData(), static_cast<size_t>(u.size())));
}

void Worksheet::setNumber(int row, int col, double value)
{
    if (!valid(row, col))
        return;
    Cell& c = cellAt(*m_d, row, col);
    c.type = CellType::Number;
    c.num = value;
}

void Worksheet::setDate(int row, int col, const QDate& date)
{
    if (!valid(row, col) || !date.isValid())
        return;
    Cell& c = cellAt(*m_d, row, col);
    c.type = CellType::Number;
    // Stores a day serial counted from 1899-12-30, so 2000-01-01 becomes 36526; no time part is
    // kept.
    c.num = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    Styles& st = m_wb->d->styles;
    // Applies a date format only when the cell's current number format is 0, so an existing format
    // is kept. The op is made once and cached in st.dateOp, where UINT32_MAX means it has not been
    // made yet.
    if (st.xfs.at(c.style).numFmt == 0) {
        if (st.dateOp == UINT32_MAX)
            st.dateOp = st.opId({StyleOp::NumFmt, "yyyy-mm-dd", -1, -1, {-1, -1, -1, -1}});
        c.style = st.apply(c.style, st.dateOp);
    }
}

void Worksheet::setBool(int row, int col, bool value)
{
    if (!valid(row, col))
        return;
    Cell& c = cellAt(*m_d, row, col);
    c.type = CellType::Bool;
    // Booleans share num with numbers as 1 or 0, which number() returns for both.
    c.num = value ? 1 : 0;
}

void Worksheet::setFormula(int row, int col, const QString& formula)
{
    if (!valid(row, col))
        return;
    QString f = formula;
    // Only one leading '=' is removed.
    if (f.startsWith(QLatin1Char('=')))
        f.remove(0, 1);
    Cell& c = cellAt(*m_d, row, col);
    c.type = CellType::Formula;
    // Each call appends a new entry to the sheet's formula list, and the cell holds its index.
    m_d->formulas.emplace_back(f.toStdString());
    c.formula = static_cast<int32_t>(m_d->formulas.size() - 1);
}

void Worksheet::clear(int row, int col)
{
    // Only the type is reset, so the cell and its style stay; a position without a cell is left
    // alone.
    if (Cell* c = findCell(*m_d, row, col))
        c->type = CellType::Empty;
}

CellType Worksheet::type(int row, int col) const
{
    const Cell* c = findCell(*m_d, row, col);
    return c ? c->type : CellType::Empty;
}

QString Worksheet::text(int row, int col) const
{
    const Cell* c = findCell(*m_d, row, col);
    // Rich strings give an empty result, as non-text cells do.
    if (!c || c->type != CellType::Text || m_wb->d->strings.rich[c->str])
        return {};
    return QString::fromStdString(m_wb->d->strings.strings[c->str]);
}

double Worksheet::number(int row, int col) const
{
    const Cell* c = findCell(*m_d, row, col);
    // Any other type, or a missing cell, reads as 0.
    return c && (c->type == CellType::Number || c->type == CellType::Bool) ? c->num : 0;
}

QString Worksheet::formula(int row, int col) const
{
    const Cell* c = findCell(*m_d, row, col);
    if (!c || c->type != CellType::Formula)
        return {};
    return QString::fromStdString(m_d->formulas[static_cast<size_t>(c->formula)].text());
}

QString Worksheet::numberFormat(int row, int col) const
{
    const Cell* c = findCell(*m_d, row, col);
    // A position with no cell reports the format of style 0.
    return QString::fromStdString(m_wb->d->styles.formatCode(c ? c->style : 0));
}

void Worksheet::setNumberFormat(const Range& r, const QString& format)
{
    Styles& st = m_wb->d->styles;
    applyOp(*m_d, st, r, st.opId({StyleOp::NumFmt, format.toStdString(), -1, -1, {-1, -1, -1, -1}}));
}

void Worksheet::setFont(const Range& r, const Font& font)
{
    Styles& st = m_wb->d->styles;
    // Unset Font fields become an empty name or -1, and bold is tri-state: 1, 0 or -1.
    StyleOp op{StyleOp::FontOp, font.name ? font.name->toStdString() : std::string(), font.size.value_or(-1),
               font.bold ? (*font.bold ? 1 : 0) : -1, {-1, -1, -1, -1}};
    applyOp(*m_d, st, r, st.opId(op));
}

void Worksheet::setHorizontalAlignment(const Range& r, HAlign a)
{
    Styles& st = m_wb->d->styles;
    applyOp(*m_d, st, r, st.opId({StyleOp::HAlignOp, {}, -1, static_cast<int>(a), {-1, -1, -1, -1}}));
}

void Worksheet::setVerticalAlignment(const Range& r, VAlign a)
{
    Styles& st = m_wb->d->styles;
    applyOp(*m_d, st, r, st.opId({StyleOp::VAlignOp, {}, -1, static_cast<int>(a), {-1, -1, -1, -1}}));
}

void Worksheet::setWrap(const Range& r, bool wrap)
{
    Styles& st = m_wb->d->styles;
    applyOp(*m_d, st, r, st.opId({StyleOp::WrapOp, {}, -1, wrap ? 1 : 0, {-1, -1, -1, -1}}));
}

void Worksheet::setFill(const Range& r, const QColor& color)
{
    Styles& st = m_wb->d->styles;
    // Builds an ARGB string with alpha forced to FF, ignoring the colour's own alpha; QColor(255,
    // 128, 0) gives FFFF8000.
    const QString argb = QStringLiteral("FF%1%2%3")
                             .arg(color.red(), 2, 16, QLatin1Char('0'))
                             .arg(color.green(), 2, 16, QLatin1Char('0'))
                             .arg(color.blue(), 2, 16, QLatin1Char('0'))
                             .toUpper();
    applyOp(*m_d, st, r, st.opId({StyleOp::FillOp, argb.toStdString(), -1, -1, {-1, -1, -1, -1}}));
}

void Worksheet::setBorders(const Range& r, Border outer, Border inner)
{
    borderRange(*m_d, m_wb->d->styles, r, static_cast<int>(outer), static_cast<int>(inner), 0);
}

void Worksheet::setEdge(const Range& r, unsigned edges, Border style)
{
    // Keeps only the low four bits of edges and passes inner as -1, so only the range's outer
    // sides change.
    borderRange(*m_d, m_wb->d->styles, r, static_cast<int>(style), -1, edges & 15u);
}

// Sets every target cell's style to the source cell's style id, or to style 0 when the source has
// no cell, and creates each target cell. The id is read before the loop, so a source inside the
// target range still passes on its original style.
void Worksheet::copyFormat(int row, int col, const Range& to)
{
    const Cell* src = findCell(*m_d, row, col);
    const uint32_t style = src ? src->style : 0;
    const Range r = clamp(to);
    for (int y = r.row1; y <= r.row2; ++y)
        for (int x = r.col1; x <= r.col2; ++x)
            cellAt(*m_d, y, x).style = style;
}

void Worksheet::merge(const Range& r)
{
    // Single-cell ranges are not stored as merges.
    if (r.row1 == r.row2 && r.col1 == r.col2)
        return;
    // A new merge replaces any it overlaps, as the spreadsheet does.
    unmerge(r);
    // The unmerge above uses the unclamped range, while the stored merge uses the clamped one.
    m_d->merges.push_back(clamp(r));
}

void Worksheet::unmerge(const Range& r)
{
    auto& m = m_d->merges;
    // Removes every stored merge that intersects r, not just exact matches.
    m.erase(std::remove_if(m.begin(), m.end(), [&](const Range& x) { return x.intersects(r); }), m.end());
}

std::vector<Range> Worksheet::merges() const { return m_d->merges; }

void Worksheet::setColumnWidth(int col, double width)
{
    if (col < 1 || col > MaxCols)
        return;
    if (static_cast<int>(m_d->cols.size()) < col)
        m_d->cols.resize(static_cast<size_t>(col));
    // Any negative width is stored as -1; other widths are capped at 255.
    m_d->cols[static_cast<size_t>(col - 1)].width = width < 0 ? -1 : std::min(width, 255.0);
}

double Worksheet::columnWidth(int col) const
{
    // Returns -1 both for a column with no stored info and for one whose width was set negative.
    if (col < 1 || col > static_cast<int>(m_d->cols.size()))
        return -1;
    return m_d->cols[static_cast<size_t>(col - 1)].width;
}

void Worksheet::setRowHeight(int row, double points)
{
    if (row < 1 || row > MaxRows)
        return;
    if (static_cast<int>(m_d->rows.size()) < row)
        m_d->rows.resize(static_cast<size_t>(row));
    // Negative heights become -1; other heights are capped at 409 points.
    m_d->rows[static_cast<size_t>(row - 1)].height = points < 0 ? -1 : std::min(points, 409.0);
}

double Worksheet::rowHeight(int row) const
{
    if (row < 1 || row > static_cast<int>(m_d->rows.size()))
        return -1;
    return m_d->rows[static_cast<size_t>(row - 1)].height;
}

void Worksheet::insertRows(int at, int count)
{
    if (at < 1 || count < 1 || at > MaxRows)
        return;
    m_wb->d->shift(m_d, 0, at, count);
}

void Worksheet::insertColumns(int at, int count)
{
    if (at < 1 || count < 1 || at > MaxCols)
        return;
    m_wb->d->shift(m_d, 1, at, count);
}

// Inserts `times` copies of rows first..first+count-1 right below them. Example with first 3,
// count 2 and times 2: at is 5, n is 4, and rows 3 and 4 are copied to 5, 6, 7 and 8.
void Worksheet::insertRowCopies(int first, int count, int times)
{
    if (first < 1 || count < 1 || times < 1 || first + count - 1 > MaxRows)
        return;
    const int at = first + count;
    const int n = count * times;
    // The block must exist in the vector so the copies below can read it.
    if (static_cast<int>(m_d->rows.size()) < at - 1)
        m_d->rows.resize(static_cast<size_t>(at - 1));
    // shift opens the gap and moves later rows, merges and formulas. The resize after it covers
    // the case where no rows lay past the block, in which shift inserted none.
    m_wb->d->shift(m_d, 0, at, n);
    if (static_cast<int>(m_d->rows.size()) < at - 1 + n)
        m_d->rows.resize(static_cast<size_t>(at - 1 + n));
    std::vector<Range> blockMerges;
    // Merges wholly inside the block are collected after shift, which leaves them in place because
    // they end before `at`.
    for (const Range& m : m_d->merges)
        if (m.row1 >= first && m.row2 < at)
            blockMerges.push_back(m);
    for (int k = 0; k < times; ++k)
        for (int i = 0; i < count; ++i) {
            const int src = first + i, dst = at + k * count + i;
            // Each copy gets its own formula entries, moved by the row distance, so copies never
            // share a formula index.
            Row copy = m_d->rows[static_cast<size_t>(src - 1)];
            for (Cell& c : copy.cells)
                if (c.type == CellType::Formula) {
                    Formula f = m_d->formulas[static_cast<size_t>(c.formula)];
                    f.offset(dst - src, 0);
                    m_d->formulas.push_back(std::move(f));
                    c.formula = static_cast<int32_t>(m_d->formulas.size() - 1);
                }
            m_d->rows[static_cast<size_t>(dst - 1)] = std::move(copy);
        }
    for (int k = 0; k < times; ++k)
        for (Range m : blockMerges) {
            // Copy k of a merge lands count*(k+1) rows lower.
            m.row1 += count * (k + 1);
            m.row2 += count * (k + 1);
            m_d->merges.push_back(m);
        }
}

// Works like insertRowCopies for columns, except that copied cells, widths and merges falling past
// the last sheet column are dropped.
void Worksheet::insertColumnCopies(int first, int count, int times)
{
    if (first < 1 || count < 1 || times < 1 || first + count - 1 > MaxCols)
        return;
    const int at = first + count;
    const int n = count * times;
    if (static_cast<int>(m_d->cols.size()) < at - 1)
        m_d->cols.resize(static_cast<size_t>(at - 1));
    m_wb->d->shift(m_d, 1, at, n);
    // shift already moved cells at or after `at`, so the new cells fill the gap. Appending and
    // then re-sorting restores the column order that findCell and cellAt rely on.
    for (Row& r : m_d->rows) {
        std::vector<Cell> add;
        for (const Cell& c : r.cells) {
            if (c.col < first || c.col >= at)
                continue;
            for (int k = 0; k < times; ++k) {
                Cell x = c;
                x.col = c.col + count * (k + 1);
                if (x.col > MaxCols)
                    continue;
                if (x.type == CellType::Formula) {
                    Formula f = m_d->formulas[static_cast<size_t>(c.formula)];
                    f.offset(0, x.col - c.col);
                    m_d->formulas.push_back(std::move(f));
                    x.formula = static_cast<int32_t>(m_d->formulas.size() - 1);
                }
                add.push_back(x);
            }
        }
        if (add.empty())
            continue;
        r.cells.insert(r.cells.end(), add.begin(), add.end());
        std::sort(r.cells.begin(), r.cells.end(), [](const Cell& a, const Cell& b) { return a.col < b.col; });
    }
    // Makes room for column infos up to the last copy within the sheet, then copies the block's
    // infos to each copy's columns.
    if (static_cast<int>(m_d->cols.size()) < std::min(at - 1 + n, MaxCols))
        m_d->cols.resize(static_cast<size_t>(std::min(at - 1 + n, MaxCols)));
    for (int k = 0; k < times; ++k)
        for (int i = 0; i < count; ++i) {
            const int dst = at + k * count + i;
            if (dst <= MaxCols)
                m_d->cols[static_cast<size_t>(dst - 1)] = m_d->cols[static_cast<size_t>(first + i - 1)];
        }
    std::vector<Range> blockMerges;
    for (const Range& m : m_d->merges)
        if (m.col1 >= first && m.col2 < at)
            blockMerges.push_back(m);
    for (int k = 0; k < times; ++k)
        for (Range m : blockMerges) {
            m.col1 += count * (k + 1);
            m.col2 += count * (k + 1);
            if (m.col2 <= MaxCols)
                m_d->merges.push_back(m);
        }
}

// Reads the whole file, accepts it only if pictureTypeOf recognises its bytes, and stores those
// bytes as a new workbook part. On failure it returns false and sets *error when error is
// non-null.
bool Worksheet::insertPicture(int row, int col, const QString& path, double widthPt, double heightPt,
                              QString* error)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!valid(row, col))
        return fail(QStringLiteral("无效的单元格"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("图片文件无法读取: %1").arg(path));
    const QByteArray bytes = f.readAll();
    std::string data(bytes.constData(), static_cast<size_t>(bytes.size()));
    const PictureType t = pictureTypeOf(data);
    if (t == PictureType::Unknown)
        return fail(QStringLiteral("不支持的图片格式(只能插入 PNG、JPEG、GIF、BMP、EMF、WMF 图片): %1").arg(path));
    Workbook::Impl& wb = *m_wb->d;
    // The counter is raised before use, so each picture in the workbook gets its own part name.
    const std::string media = "xl/media/k7image" + std::to_string(++wb.mediaCounter) +
                              pictureExtension(t).toStdString();
    wb.parts[media] = std::move(data);
    // Negative sizes are raised to 0.
    m_d->pictures.push_back({row, col, std::max(0.0, widthPt), std::max(0.0, heightPt), media});
    return true;
}

int Worksheet::pictureCount() const
{
    // Counts the pictures added here plus every element child of a drawing the sheet already
    // holds.
    int n = static_cast<int>(m_d->pictures.size());
    if (m_d->drawing)
        for (pugi::xml_node a : m_d->drawing->document_element().children())
            if (a.type() == pugi::node_element)
                ++n;
    return n;
}

int Worksheet::lastRow() const
{
    // Finds the highest row with any cell, including cells that clear() left as Empty; rows stored
    // only for a height don't count.
    for (int r = static_cast<int>(m_d->rows.size()); r > 0; --r)
        if (!m_d->rows[static_cast<size_t>(r - 1)].cells.empty())
            return r;
    return 0;
}

int Worksheet::lastColumn() const
{
    int c = 0;
    for (const Row& r : m_d->rows)
        if (!r.cells.empty())
            c = std::max(c, r.cells.back().col);
    return c;
}

} // namespace k7::xl

/*
 * Converts between sheet positions and A1-style text: 1-based column numbers to letters, rows and
 * columns to cell or range names, and back. The parsers return nullopt rather than a position
 * outside MaxRows by MaxCols.
 */
#include "platform/workbook/CellRef.h"

namespace k7::xl {

void appendColumnName(std::string& out, int col)
{
    char buf[4];
    int n = 0;
    while (col > 0 && n < 4) {
        // Bijective base 26 with no zero digit, built least significant letter first. For 28: r =
        // 27 % 26 = 1 gives 'B', col = 27 / 26 = 1, then r = 0 gives 'A'. Reading the buffer
        // backwards gives "AB".
        const int r = (col - 1) % 26;
        buf[n++] = static_cast<char>('A' + r);
        col = (col - 1) / 26;
    }
    // Letters were stored last-first, so they are popped back in reverse.
    while (n > 0)
        out.push_back(buf[--n]);
}

std::string columnName(int col)
{
    std::string s;
    appendColumnName(s, col);
    return s;
}

std::string cellName(int row, int col)
{
    std::string s;
    appendColumnName(s, col);
    s += std::to_string(row);
    return s;
}

std::string rangeName(const Range& r)
{
    // A one-cell range is written as "B3", not "B3:B3".
    if (r.row1 == r.row2 && r.col1 == r.col2)
        return cellName(r.row1, r.col1);
    return cellName(r.row1, r.col1) + ':' + cellName(r.row2, r.col2);
}

std::optional<CellPos> parseCell(std::string_view t)
{
    size_t i = 0;
    if (i < t.size() && t[i] == '$')
        ++i;
    int col = 0, letters = 0;
    while (i < t.size()) {
        char c = t[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        if (++letters > 3)  // past the last column; more would overflow
            return std::nullopt;
        col = col * 26 + (c - 'A' + 1);
        ++i;
    }
    if (letters == 0)
        return std::nullopt;
    if (i < t.size() && t[i] == '$')
        ++i;
    int row = 0, digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        row = row * 10 + (t[i] - '0');
        ++i;
        if (++digits > 7)
            return std::nullopt;
    }
    // The text must be fully consumed. For example, "XFE1" is column 16385 and is rejected here.
    // The 3-letter and 7-digit caps above only keep the sums from growing.
    if (digits == 0 || i != t.size() || row < 1 || row > MaxRows || col > MaxCols)
        return std::nullopt;
    return CellPos{row, col};
}

std::optional<Range> parseRange(std::string_view t)
{
    const size_t colon = t.find(':');
    if (colon == std::string_view::npos) {
        const auto c = parseCell(t);
        if (!c)
            return std::nullopt;
        return Range::cell(c->row, c->col);
    }
    const auto a = parseCell(t.substr(0, colon));
    const auto b = parseCell(t.substr(colon + 1));
    if (!a || !b)
        return std::nullopt;
    // The corners are sorted, so "C3:A1" gives the same A1:C3 range as "A1:C3".
    return Range{std::min(a->row, b->row), std::min(a->col, b->col), std::max(a->row, b->row),
                 std::max(a->col, b->col)};
}

} // namespace k7::xl

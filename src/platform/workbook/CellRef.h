#pragma once
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace k7::xl {

constexpr int MaxRows = 1048576;
constexpr int MaxCols = 16384;

// Rows and columns count from 1, as on the sheet.
struct CellPos {
    int row = 1;
    int col = 1;
    bool operator==(const CellPos&) const = default;
};

struct Range {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    static Range cell(int row, int col) { return {row, col, row, col}; }
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool intersects(const Range& o) const
    {
        return !(o.row2 < row1 || o.row1 > row2 || o.col2 < col1 || o.col1 > col2);
    }
    bool operator==(const Range&) const = default;
};

// "A" for 1, "AB" for 28.
std::string columnName(int col);
// "B3".
std::string cellName(int row, int col);
std::string rangeName(const Range& r);
// "A1", "$B$3" (dollars ignored); nullopt when not a cell inside the sheet.
std::optional<CellPos> parseCell(std::string_view text);
// "A1:C3" or a single cell.
std::optional<Range> parseRange(std::string_view text);
inline std::optional<CellPos> parseCell(const QString& text) { return parseCell(text.toStdString()); }
inline std::optional<Range> parseRange(const QString& text) { return parseRange(text.toStdString()); }

// Appends the column letters of `col` (fast path for the sheet writer).
void appendColumnName(std::string& out, int col);

} // namespace k7::xl

/*
 * Checks the cell-reference helpers and how Formula rewrites references in its text. Rows or
 * columns can be inserted (shift), a formula can be copied to another cell (offset), and a sheet
 * can be renamed.
 */
#include "platform/workbook/CellRef.h"
#include "platform/workbook/Formula.h"

#include <gtest/gtest.h>

using k7::xl::Formula;

TEST(CellRef, NamesAndParsing)
{
    // Columns count from 1; 16384 is the last column, "XFD".
    const struct { int col; const char* name; } cols[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {16384, "XFD"}};
    for (const auto& c : cols) {
        EXPECT_EQ(k7::xl::columnName(c.col), c.name);
        EXPECT_EQ(k7::xl::parseCell(std::string(c.name) + "7")->col, c.col);
    }
    // A range given with its corners reversed and with $ marks parses to the same Range as
    // "A1:C3".
    EXPECT_EQ(k7::xl::parseRange(std::string_view("$C$3:A1")), (k7::xl::Range{1, 1, 3, 3}));
    // Refused inputs: empty, no row, no column, row 0, a column past XFD, a row past 1048576,
    // letters after the row, and four letters.
    for (const char* bad : {"", "A", "7", "A0", "XFE1", "A1048577", "A1B", "ABCD1"})
        EXPECT_FALSE(k7::xl::parseCell(std::string_view(bad))) << bad;
}

TEST(Formula, ShiftOffsetAndRename)
{
    // Rows inserted at 5 (3 of them) on sheet "Data"; the formula lives on "Data" or not.
    const struct { const char* in; bool own; const char* shifted; } shifts[] = {
        {"A4+A5", true, "A4+A8"},
        {"SUM($B$5:B10)", true, "SUM($B$8:B13)"},
        {"SUM(B2:B4)", true, "SUM(B2:B4)"},
        {"A5", false, "A5"},  // another sheet's own cell
        {"Data!A5+A5", false, "Data!A8+A5"},
        {"'Data'!A5:B6", false, "Data!A8:B9"},  // the range's end belongs to the same sheet
        {"\"A5\"&A5", true, "\"A5\"&A8"},       // text literals stay
        {"LOG10(A5)+ATAN2(1,2)", true, "LOG10(A8)+ATAN2(1,2)"},
        {"Other!A5", true, "Other!A5"},
    };
    for (const auto& c : shifts) {
        Formula f(c.in);
        // Inserts 3 rows at row 5 of "Data". References at row 5 or below move down 3, so A5
        // becomes A8; A4 and B2:B4 stay. Unqualified references move only when own says the
        // formula lives on "Data".
        f.shift(0, 5, 3, "Data", c.own);
        EXPECT_EQ(f.text(), c.shifted) << c.in;
    }

    Formula copy("B3*$C$3+C$2+$A4");
    // Moves the copy 2 rows down and 1 column right; only the parts without $ change. B3 becomes
    // C5, $C$3 stays, C$2 becomes D$2 and $A4 becomes $A6.
    copy.offset(2, 1);
    EXPECT_EQ(copy.text(), "C5*$C$3+D$2+$A6");

    Formula cols("SUM(B1:D1)");
    // The first argument 1 selects columns. Two columns inserted at C move D to F, while B stays,
    // so B1:D1 becomes B1:F1.
    cols.shift(1, 3, 2, "S", true);
    EXPECT_EQ(cols.text(), "SUM(B1:F1)");

    Formula gone("A1");
    // A reference moved above row 1 no longer exists and becomes "#REF!".
    gone.offset(-1, 0);
    EXPECT_EQ(gone.text(), "#REF!");

    Formula renamed("'My Sheet'!A1+Data!B2");
    // The old name matches regardless of case. The new name is written quoted, and references to
    // other sheets are left alone.
    renamed.renameSheet("my sheet", "报表");
    EXPECT_EQ(renamed.text(), "'报表'!A1+Data!B2");
}

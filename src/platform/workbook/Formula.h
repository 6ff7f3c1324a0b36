#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace k7::xl {

// A formula split into literal text and cell references, so that moving
// rows or columns only touches integers.
class Formula {
public:
    struct Ref {
        int row = 0, col = 0;
        bool rowAbs = false, colAbs = false;
        std::string sheet;  // empty: the formula's own sheet
        bool written = false;  // the sheet name is written before it (else inherited in "S!A1:B2")
        size_t at = 0;      // position in the literal text where the reference goes
    };

    Formula() = default;
    explicit Formula(std::string_view text);

    std::string text() const;
    bool empty() const { return m_lit.empty() && m_refs.empty(); }

    // Rows (axis 0) or columns (axis 1) at or after `at` move by `n`, for the
    // references that point into the sheet `target` ("" when the formula
    // lives on that sheet and unqualified references count).
    void shift(int axis, int at, int n, std::string_view target, bool ownSheet);
    // The relative parts move by the copy's offset.
    void offset(int dRow, int dCol);
    // References to sheet `from` now name sheet `to`.
    void renameSheet(std::string_view from, const std::string& to);

private:
    std::string m_lit;
    std::vector<Ref> m_refs;
};

} // namespace k7::xl

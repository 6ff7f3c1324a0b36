/*
 * Splits formula text once into a literal string with the references cut out, plus a list of Refs.
 * Each Ref keeps its row, column, absolute flags, optional sheet name and its offset into the
 * literal. shift, offset and renameSheet then edit only those integers and names. text() splices
 * freshly written references back in at their offsets. For example, "=SUM(Sheet2!A1:B2)+C3" keeps
 * the literal "=SUM(:)+" with references at offsets 5, 6 and 8.
 */
#include "platform/workbook/Formula.h"

#include "platform/workbook/CellRef.h"

#include <cstring>

namespace k7::xl {

namespace {

bool isWordChar(char c)
{
    // '.' and bytes of 0x80 and above count as word characters. This keeps non-ASCII sheet names
    // and dotted names in one piece, so no reference is found inside them.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// ASCII-only case folding: only a-z are raised, and every other byte must match exactly.
bool iequals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// The sheet name written before the '!' at `bang`, unquoted.
std::string sheetBefore(std::string_view t, size_t bang, size_t* start)
{
    *start = bang;
    // With the '!' at the very start there is no name, and *start stays at the '!'.
    if (bang == 0)
        return {};
    // A quoted name is read backwards up to its opening quote, with each doubled quote turned into
    // one. *start ends on the opening quote, so the caller can drop the whole "'name'!" prefix
    // from the literal.
    if (t[bang - 1] == '\'') {
        size_t end = bang - 1;
        size_t i = end;
        std::string name;
        while (i > 0) {
            --i;
            if (t[i] == '\'') {
                if (i > 0 && t[i - 1] == '\'') {
                    name.insert(name.begin(), '\'');
                    --i;
                    continue;
                }
                *start = i;
                return name;
            }
            name.insert(name.begin(), t[i]);
        }
        return name;
    }
    // An unquoted name is the run of word characters just before the '!'.
    size_t i = bang;
    while (i > 0 && isWordChar(t[i - 1]))
        --i;
    *start = i;
    return std::string(t.substr(i, bang - i));
}

void appendSheetPrefix(std::string& out, const std::string& sheet)
{
    // A name is written bare only if it is non-empty, does not start with a digit and uses only
    // ASCII letters, digits and '_'. A bare name that parses as a cell, such as "AB12", would read
    // as a reference and is quoted too. Quoting doubles any inner quote.
    bool plain = !sheet.empty() && !(sheet[0] >= '0' && sheet[0] <= '9');
    for (char c : sheet)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            plain = false;
    if (plain && parseCell(sheet))
        plain = false;
    if (plain) {
        out += sheet;
    } else {
        out.push_back('\'');
        for (char c : sheet) {
            if (c == '\'')
                out.push_back('\'');
            out.push_back(c);
        }
        out.push_back('\'');
    }
    out.push_back('!');
}

} // namespace

Formula::Formula(std::string_view t)
{
    // The literal never grows past the input, because references are removed from it.
    m_lit.reserve(t.size());
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        // A quoted run is copied whole, so a string like "A1" is never taken as a reference. A
        // quoted sheet name stays in the literal until the reference after its '!' cuts it out
        // again.
        if (c == '"' || c == '\'') {  // string literal or quoted sheet name; a doubled quote escapes
            size_t j = i + 1;
            while (j < t.size()) {
                if (t[j] == c) {
                    if (j + 1 < t.size() && t[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated quote runs to the end of the text.
            j = std::min(j + 1, t.size());
            m_lit.append(t.substr(i, j - i));
            i = j;
            continue;
        }
        // A reference can start only where no word character comes before it, so the tail of a
        // word like "XA1" is not read as A1.
        const bool startOk = i == 0 || !isWordChar(t[i - 1]) || t[i - 1] == '!';
        if (startOk && (c == '$' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            // Try a reference: $?letters$?digits, not followed by a word char or '('.
            size_t j = i;
            Ref r;
            if (t[j] == '$') { r.colAbs = true; ++j; }
            const size_t ls = j;
            while (j < t.size() && ((t[j] >= 'A' && t[j] <= 'Z') || (t[j] >= 'a' && t[j] <= 'z')))
                ++j;
            const size_t nl = j - ls;
            if (j < t.size() && t[j] == '$') { r.rowAbs = true; ++j; }
            const size_t ds = j;
            while (j < t.size() && t[j] >= '0' && t[j] <= '9')
                ++j;
            const size_t nd = j - ds;
            // A following '(' marks a function name such as LOG10, and a following '!' marks a
            // sheet name, so neither is a reference.
            const bool endOk = j >= t.size() || (!isWordChar(t[j]) && t[j] != '(' && t[j] != '!');
            if (nl >= 1 && nl <= 3 && nd >= 1 && nd <= 7 && endOk) {
                // The column's '$' has already been skipped, but the row's '$' is kept, because
                // parseCell accepts it.
                const auto pos = parseCell(t.substr(ls, nl + (r.rowAbs ? 1 : 0) + nd));
                if (pos) {
                    r.row = pos->row;
                    r.col = pos->col;
                    // The sheet name and '!' were already copied into the literal. The resize
                    // removes them, since text() writes the prefix again from r.sheet.
                    if (i > 0 && t[i - 1] == '!') {
                        size_t start = 0;
                        r.sheet = sheetBefore(t, i - 1, &start);
                        r.written = true;
                        m_lit.resize(m_lit.size() - (i - start));
                    } else if (i > 0 && t[i - 1] == ':' && !m_refs.empty() && m_refs.back().written &&
                               m_refs.back().at == m_lit.size() - 1) {
                        // The second end of a range such as "S!A1:B2" takes the sheet of the first
                        // end. This happens only when the first end had a written sheet and sits
                        // directly before the ':'. The second end is not marked written, so text()
                        // writes no prefix before it.
                        r.sheet = m_refs.back().sheet;
                    }
                    r.at = m_lit.size();
                    m_refs.push_back(std::move(r));
                    i = j;
                    continue;
                }
            }
            // Not a reference: copy the whole word so its tail is not mistaken for one.
            size_t k = i + 1;
            // Skipping the whole word keeps something like "ABCD12" from being scanned again at a
            // later letter.
            while (k < t.size() && (isWordChar(t[k]) || t[k] == '$'))
                ++k;
            m_lit.append(t.substr(i, k - i));
            i = k;
            continue;
        }
        m_lit.push_back(c);
        ++i;
    }
}

std::string Formula::text() const
{
    std::string out;
    // Eight extra bytes per reference is only a size guess for the reserve.
    out.reserve(m_lit.size() + m_refs.size() * 8);
    size_t pos = 0;
    for (const Ref& r : m_refs) {
        out.append(m_lit, pos, r.at - pos);
        pos = r.at;
        // A reference pushed out of the sheet, for example below row 1 by shift with a negative n,
        // is written as "#REF!" in place of its sheet prefix and address.
        if (r.row < 1 || r.col < 1 || r.row > MaxRows || r.col > MaxCols) {
            out += "#REF!";
            continue;
        }
        if (r.written)
            appendSheetPrefix(out, r.sheet);
        if (r.colAbs) out.push_back('$');
        appendColumnName(out, r.col);
        if (r.rowAbs) out.push_back('$');
        out += std::to_string(r.row);
    }
    out.append(m_lit, pos, std::string::npos);
    return out;
}

void Formula::shift(int axis, int at, int n, std::string_view target, bool ownSheet)
{
    for (Ref& r : m_refs) {
        // Unqualified references follow ownSheet. Named ones match target case-insensitively,
        // including ends that inherited their sheet in a range.
        const bool applies = r.sheet.empty() ? ownSheet : iequals(r.sheet, target);
        if (!applies)
            continue;
        int& v = axis == 0 ? r.row : r.col;
        // Only positions at or after `at` move. With at = 5 and n = 2, A5 becomes A7 and A4 stays.
        if (v >= at)
            v += n;
    }
}

void Formula::renameSheet(std::string_view from, const std::string& to)
{
    // Unqualified references are never renamed. The case-insensitive match also catches inherited
    // range ends.
    for (Ref& r : m_refs)
        if (!r.sheet.empty() && iequals(r.sheet, from))
            r.sheet = to;
}

void Formula::offset(int dRow, int dCol)
{
    for (Ref& r : m_refs) {
        // Only the relative parts move. For example, offset(2, 1) turns A1 into B3 and $A1 into
        // $A3. Values of 0 or less are left as they are.
        if (!r.rowAbs && r.row > 0) r.row += dRow;
        if (!r.colAbs && r.col > 0) r.col += dCol;
    }
}

} // namespace k7::xl

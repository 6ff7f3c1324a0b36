#pragma once
#include "rates/data/LineColumns.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace k7::rates {

// The cells of a line by column key: a short list, since a line has some
// thirty cells and thousands of lines are read at once.
class LineCells {
public:
    using Entry = std::pair<QString, QVariant>;
    class const_iterator {
    public:
        explicit const_iterator(std::vector<Entry>::const_iterator it) : m_it(it) {}
        const QString& key() const { return m_it->first; }
        const QVariant& value() const { return m_it->second; }
        const_iterator& operator++() { ++m_it; return *this; }
        bool operator==(const const_iterator&) const = default;

    private:
        std::vector<Entry>::const_iterator m_it;
    };
    void reserve(size_t n) { m_cells.reserve(n); }
    // Replaces the cell of `key` or adds it.
    void insert(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QVariant value(const QString& key) const;
    bool contains(const QString& key) const { return find(key) >= 0; }
    int size() const { return int(m_cells.size()); }
    const_iterator cbegin() const { return const_iterator(m_cells.cbegin()); }
    const_iterator cend() const { return const_iterator(m_cells.cend()); }

private:
    int find(const QString& key) const;
    std::vector<Entry> m_cells;
};

// A line as an editor holds it: its cells by column key (times "hhmm",
// numbers as numbers, empty cells absent or empty) and, in the old display
// style, its client and media price per length.
struct PricedLine {
    LineCells cells;  // keys as the line grid names them
    std::map<int, std::pair<Money, Money>> lengthPrices;

    QVariant cell(const QString& key) const { return cells.value(key); }
    QString text(const QString& key) const { return cells.value(key).toString(); }
    double number(const QString& key) const;
    // An amount or a discount exactly as the cell holds it; 0 when empty.
    Money amount(const QString& key) const { return Money::fromVariant(cells.value(key)); }
    bool isSlotLine() const { return number(QStringLiteral("Daypart_ID")) != 0; }
    // No cell holds text (hidden keys included).
    bool isEmpty() const;
};

// A declared column of the line cell `key` (the grid's key is the table's
// column name), named `caption` in messages.
RecordColumn<PricedLine> cellColumn(const char* key, ColumnType type, const char16_t* caption);
// What the lines' columns of s_Ratecard_Detail and s_Package_Detail hold:
// the grid limits its cells to them and the stores check them before a write.
const RecordTable<PricedLine>& ratecardLineTable();
const RecordTable<PricedLine>& packageLineTable();

// The text and number columns a rate card row and a package line store
// besides their keys, slot, prices and lengths.
const QStringList& lineTextColumns();    // Start_Time … Remark
const QStringList& lineNumberColumns();  // n_Field1 … n_Field5
// What a line writes into its column `key`: a column `table` declares as
// its check judged it (without the blanks around it; the stored line's own
// value where the check `kept` it), a time without its colon, any other as
// the cell holds it.
QVariant writtenText(const RecordTable<PricedLine>& table, const PricedLine& line, const QString& key,
                     const KeptValues& kept = {});

// A stored whole number as a line cell holds it; one no line can hold (text,
// beyond 64 bits) as the unread mark's text, which its column judges as
// unread (cellColumn), so that it is shown so and kept only as stored.
QVariant wholeCell(const QVariant& stored);
// A stored amount as a line cell holds it: its exact text ("12.5"), empty
// for 0; one that cannot be read as the stored text itself, so that it is
// seen and, untouched, held and written back as stored.
QString amountCell(const QVariant& stored);

// Why an editor's contents may not be saved, and where to look.
struct LineIssue {
    QString message;
    QString field;    // a header field's object name, or empty
    int line = -1;    // the line (body row) to show, -1 none
    QString key;      // its column
};

// The required-column check shared by both editors: the first line (in
// order) whose required cell is empty. `blankIsEmpty`: a cell of blanks
// counts as empty (the rate card) or as filled (the package).
std::optional<LineIssue> firstMissingCell(const std::vector<PricedLine>& lines,
                                          const std::vector<RequiredColumn>& required,
                                          const std::function<QString(const QString& key)>& caption,
                                          const QString& before, const QString& after, bool blankIsEmpty,
                                          bool skipEmptyLines);

// Client prices that are 0 take their media price (prices per length in the
// old style, Price from Price_Media otherwise).
void copyMediaPrices(std::vector<PricedLine>& lines, bool oldStyle);

} // namespace k7::rates

#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace k7::grid {

// What a column holds; decides sorting, editing and how a value is shown.
enum class DataType {
    Text,
    Integer,
    Number,   // decimals and money (shown through a picture such as "#,##0.00")
    Date,     // "yyyymmdd" text
    Time,     // "hhmm" text
    Boolean,  // check box: 0/1
};

// The one place where a cell value becomes the text a user sees: the grid,
// the clipboard and the workbook export all go through it.
//   "#,##0.00"  "#,##0"  "0.00"  "0%"  "0.0%"  numeric pictures
//   "####-##-##"  "##:##"  masks: each # takes the next character of the value
QString formatValue(const QVariant& value, DataType type, const QString& format);

// The pictures that column settings write for the old grids ("#,###.##",
// "#,###", "#.###%", "00:00") as this grid's own; any other stays as it is.
QString settingPicture(const QString& picture);

// A value typed by the user, as the column stores it (numbers as numbers).
// Returns an invalid variant when the text does not read as the type.
QVariant parseValue(const QString& text, DataType type);

// The drop-down list text of a column: "A|B|C" (shown and stored alike) or
// keyed entries "#1*1;1\tX|#2;2\tY" (the key is stored, the column after
// '*' is shown). An empty entry is a blank choice.
struct ComboEntry {
    QString key;          // what the cell stores
    QStringList columns;  // a plain entry has one column equal to its key
};

class ComboList {
public:
    static ComboList parse(const QString& text);
    bool isEmpty() const { return m_entries.empty(); }
    bool isKeyed() const { return m_keyed; }
    int displayColumn() const { return m_displayColumn; }
    const std::vector<ComboEntry>& entries() const { return m_entries; }
    int indexOfKey(const QString& key) const;
    // The text shown for an entry: its display column.
    QString displayText(int index) const;
    // The text a cell shows for a stored value (the value itself when no entry has it).
    QString displayFor(const QVariant& stored) const;

private:
    std::vector<ComboEntry> m_entries;
    int m_displayColumn = 0;
    bool m_keyed = false;
};

// Key filters of the text editor: digits only (a full-width digit typed
// reaches the filter as its plain digit: ui::typePlainDigits), or whatever
// keeps the text a number (full-width forms too, which the reader reads).
enum class KeyFilter { None, Digits, Number };
// True when `ch` may be typed at the end of `current` under the filter.
bool keyAllowed(KeyFilter filter, QChar ch, const QString& current);

} // namespace k7::grid

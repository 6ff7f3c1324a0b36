#pragma once
#include "media/data/ColumnSettings.h"
#include "platform/session/UserContext.h"
#include "platform/store/RecordTable.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace k7::rates {

// What a line column holds; decides its editor, key filter and edit rules.
enum class LineRole {
    Text,
    SlotKey,       // Daypart_ID: given by the slot import and the load only
    Time,          // "hhmm", edited through the mask "00:00"
    Weekday,       // weekday mask, edited in the weekday pop-up
    Choice,        // drop-down list of a lookup table
    Number,        // decimal, typed through the number filter
    Digits,        // whole number, digits only
    Price,         // a price of one side; locked without that side's change switch
    Discount,      // a discount of one side, typed as percent or fraction
    LengthChoice,  // Length_Name: picking a length fills the length cells
    LengthValue,   // Length, Length_ID, Length_Remark: set from the picked length
    LookupButton,  // a cell with a "..." button (the window does the look-up)
    HiddenKey,     // Item, Package_ID, approval flags: never typed, never pasted
};

enum class PriceSide { None, Client, Media };

struct LineColumn {
    QString key;
    QStringList headers;  // one text per header row (a shorter list repeats its last)
    int widthTwips = 900;
    LineRole role = LineRole::Text;
    PriceSide side = PriceSide::None;
    bool rightAligned = false;
    bool centred = false;
    QString format;       // as the settings write it: "#,###.##", "#.###%", "00:00"
    bool hidden = false;
    int maxLength = 0;    // a text column: most characters typed (0: no limit)
    bool capitals = false;  // a text column: letters typed or pasted turn to capitals
    int lengthId = 0;     // a per-length price column of the old display style
    // A number column (Number, Price, Discount, Digits): what its table's
    // column holds. A discount's range is that of the stored fraction.
    NumberRange range = NumberRange::amount();
};

// One ad length of a medium.
struct MediaLength {
    Held<int> lengthId = 0;
    Held<int> length = 0;
    QString name;
    QString remark;
};

// The price switches of the signed-in user.
struct PriceSwitches {
    bool showClient = true, showVendor = true;
    bool changeClient = true, changeVendor = true;
    static PriceSwitches of(const UserContext& user);
    bool shows(PriceSide side) const { return side == PriceSide::Client ? showClient : side == PriceSide::Media ? showVendor : true; }
    bool changes(PriceSide side) const
    {
        return side == PriceSide::Client ? changeClient : side == PriceSide::Media ? changeVendor : true;
    }
};

// A column that a line must fill (Empty_Flag 0) or may leave empty.
struct RequiredColumn {
    QString key;
    bool mayBeEmpty = true;
};

// The columns of a priced line grid and the rules of its cells. Made by
// ratecardLayout() / packageLayout() (or by another editor for its own
// grid), then shaped by the column settings, the lengths and the switches.
struct LineLayout {
    int headerRows = 2;
    std::vector<LineColumn> columns;  // behind the row-header column
    // Columns that a line taken from a time slot may still edit; every
    // per-length price column is one of them when `slotEditsLengthPrices`.
    QStringList slotEditable;
    bool slotEditsLengthPrices = false;
    // Columns no typed line edits (besides the slot key and hidden keys).
    QStringList typedReadOnly;
    // Frozen through this column (the last visible one up to it).
    QString frozenThrough = QStringLiteral("Position");
    // Typing into the entry row empties the slot key of that row.
    bool entryClearsSlot = false;
    // The old display style: one client and one media price column per length.
    bool lengthPriceColumns = false;
    std::vector<RequiredColumn> required;

    int indexOf(const QString& key) const;  // -1 when absent; case ignored
    const LineColumn* find(const QString& key) const;
    LineColumn* find(const QString& key);
};

// What a table's column holds, for the line column that shows it: a text
// column takes at most the column's width (less when the layout says so),
// a number column the column's decimals and range.
void limitToColumn(LineColumn& column, const ColumnType& type);
// The same for every declared column of `table` the layout shows.
template <class R>
void limitToTable(LineLayout& layout, const RecordTable<R>& table)
{
    for (const RecordColumn<R>& c : table.columns())
        if (LineColumn* lc = layout.find(c.name))
            limitToColumn(*lc, c.type);
}

// Key of the price column of a length in the old display style.
QString lengthPriceKey(int lengthId, PriceSide side);

// The rate card line grid as designed; `oldStyle` hides the line's own
// length and price columns (they go per length).
LineLayout ratecardLayout(bool oldStyle);
// The package line grid as designed (one header row, no prices).
LineLayout packageLayout();

// Applies a system media type's column settings: captions (every header
// row), hidden flags, formats and the required list. In the old style the
// length columns' settings are left out. Settings of unknown keys are passed over.
void applySettings(LineLayout& layout, const std::vector<media::ColumnSetting>& settings, bool oldStyle);
// Hides the price and discount columns of a side the user may not see.
void applySwitches(LineLayout& layout, const PriceSwitches& switches);
// Puts exactly one client and one media price column per length in place
// (client ones before Price, media ones before Price_Media), replacing any
// earlier set.
void setLengthPriceColumns(LineLayout& layout, const std::vector<MediaLength>& lengths, const PriceSwitches& switches);

// Whether a line cell may be edited by the user, before locks and read-only
// mode: slot lines only in `slotEditable` (and the per-length prices),
// typed lines everywhere but the slot key, hidden keys and `typedReadOnly`.
bool cellEditable(const LineLayout& layout, const LineColumn& column, bool slotLine);

// A discount typed as percent or fraction into a column that keeps the
// fraction (`stored`: NUMERIC(9,4)). Above 1 it is percent (85 is 0.85) and
// keeps two decimals fewer; read whole or refused: not a number or more
// decimals than the column keeps (naming `field`), above 100 % (`tooLarge`)
// or below 0.
// Blank or 0 is no discount (0).
inline const QString kDiscountTooLarge = QStringLiteral("折扣不能大小100%!");
inline const QString kDiscountNegative = QStringLiteral("折扣不能小于0!");
Result<Money> readDiscount(QStringView typed, const NumberRange& stored, const QString& field,
                           const QString& tooLarge = kDiscountTooLarge);

// Display text of a stored time "830" / "0830" -> "0830" (four digits), or
// empty. The grid shows it through its mask.
QString normalTime(const QString& stored);

// The lengths of a medium ordered by length, then name.
bool readMediaLengths(Database& db, const QString& mediaId, std::vector<MediaLength>& out, DbError* error = nullptr);

// The pick values of a line column kept in its own t_<column> table.
bool readLineChoices(Database& db, const QString& column, QStringList& out, DbError* error = nullptr);

} // namespace k7::rates

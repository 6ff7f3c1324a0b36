/*
 * Builds the column layouts of the rate card and package line grids, then adjusts them to stored
 * column settings, the user's price switches, one price column per media length, and the
 * database's column types. applySettings, applySwitches and setLengthPriceColumns each change a
 * layout in place. The rest decides which cells a line may edit, reads typed discounts, normalises
 * stored times, and reads media lengths and choice lists from the database.
 */
#include "rates/data/LineColumns.h"

#include "rates/data/PricedLines.h"

#include <algorithm>

namespace k7::rates {

namespace {

LineColumn col(const QString& key, const QStringList& headers, int width, LineRole role = LineRole::Text)
{
    LineColumn c;
    c.key = key;
    c.headers = headers;
    c.widthTwips = width;
    c.role = role;
    // Digit columns take whole numbers only.
    if (role == LineRole::Digits)
        c.range = NumberRange::integer();
    return c;
}

// This helper and the three below take the column by value and return it changed, so they nest
// around col.
LineColumn right(LineColumn c, const QString& format = {})
{
    c.rightAligned = true;
    c.format = format;
    return c;
}

LineColumn side(LineColumn c, PriceSide s)
{
    c.side = s;
    return c;
}

LineColumn hidden(LineColumn c)
{
    c.hidden = true;
    return c;
}

LineColumn limited(LineColumn c, int maxLength)
{
    c.maxLength = maxLength;
    return c;
}

void addDescriptions(std::vector<LineColumn>& cols)
{
    for (int i = 1; i <= 5; ++i)
        cols.push_back(col(QStringLiteral("c_Field%1").arg(i), {QStringLiteral("说明%1").arg(i)}, 1200));
    for (int i = 1; i <= 5; ++i)
        cols.push_back(right(col(QStringLiteral("n_Field%1").arg(i), {QStringLiteral("说明%1").arg(i + 5)}, 1200,
                                 LineRole::Number),
                             QStringLiteral("#,###.##")));
}

// Keys match without regard to case throughout this file.
bool sameKey(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

PriceSwitches PriceSwitches::of(const UserContext& user)
{
    return {user.costShowClient, user.costShowVendor, user.costChangeClient, user.costChangeVendor};
}

int LineLayout::indexOf(const QString& key) const
{
    // The first match wins; -1 when no column has the key.
    for (size_t i = 0; i < columns.size(); ++i)
        if (sameKey(columns[i].key, key))
            return int(i);
    return -1;
}

const LineColumn* LineLayout::find(const QString& key) const
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : &columns[size_t(i)];
}

LineColumn* LineLayout::find(const QString& key)
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : &columns[size_t(i)];
}

QString lengthPriceKey(int lengthId, PriceSide s)
{
    // Length 7 gives ID7 on the client side and ID7_Media on the media side.
    return QStringLiteral("ID%1").arg(lengthId) + (s == PriceSide::Media ? QStringLiteral("_Media") : QString());
}

LineLayout ratecardLayout(bool oldStyle)
{
    LineLayout l;
    // Two header rows, because the price columns put their side caption above 刊例价 or 折扣.
    l.headerRows = 2;
    l.entryClearsSlot = true;
    // Old-style cards get one price column per length, added by setLengthPriceColumns.
    l.lengthPriceColumns = oldStyle;
    l.slotEditsLengthPrices = true;
    l.slotEditable = {QStringLiteral("Price"), QStringLiteral("Price_Media"), QStringLiteral("Discount"),
                      QStringLiteral("Discount_Media"), QStringLiteral("Remark"), QStringLiteral("Length_Name")};
    // On typed lines only these two columns are read-only.
    l.typedReadOnly = {QStringLiteral("Length"), QStringLiteral("Length_ID")};
    auto& c = l.columns;
    c.push_back(col(QStringLiteral("Daypart_ID"), {QStringLiteral("时段代号")}, 825, LineRole::SlotKey));
    LineColumn start = col(QStringLiteral("Start_Time"), {QStringLiteral("开始时间")}, 570, LineRole::Time);
    start.centred = true;
    c.push_back(start);
    LineColumn end = col(QStringLiteral("End_Time"), {QStringLiteral("结束时间")}, 540, LineRole::Time);
    end.centred = true;
    c.push_back(end);
    c.push_back(limited(col(QStringLiteral("Program_Name"), {QStringLiteral("节目名称")}, 2010), 60));
    c.push_back(limited(col(QStringLiteral("Position"), {QStringLiteral("时段位置")}, 1095), 16));
    c.push_back(col(QStringLiteral("PIB"), {QStringLiteral("颜色")}, 900));
    c.push_back(col(QStringLiteral("Program_Type"), {QStringLiteral("节目类型")}, 1305, LineRole::Choice));
    c.push_back(col(QStringLiteral("Project"), {QStringLiteral("项目")}, 1395, LineRole::Choice));
    c.push_back(col(QStringLiteral("Project_Detail"), {QStringLiteral("栏目")}, 1395, LineRole::Choice));
    c.push_back(col(QStringLiteral("Dayofweek"), {QStringLiteral("播出星期")}, 1500, LineRole::Weekday));
    addDescriptions(c);
    c.push_back(col(QStringLiteral("Vendor_Code"), {QStringLiteral("供应商编号")}, 1200));
    c.push_back(hidden(right(col(QStringLiteral("Length"), {QStringLiteral("规格")}, 1035, LineRole::LengthValue),
                             QStringLiteral("#,###"))));
    c.push_back(col(QStringLiteral("Length_Name"), {QStringLiteral("规格名称")}, 975, LineRole::LengthChoice));
    c.push_back(hidden(col(QStringLiteral("Length_Remark"), {QStringLiteral("规格说明")}, 1275, LineRole::LengthValue)));
    c.push_back(side(right(col(QStringLiteral("Price"), {QStringLiteral("客户报价"), QStringLiteral("刊例价")}, 1095,
                               LineRole::Price),
                           QStringLiteral("#,###.##")),
                     PriceSide::Client));
    c.push_back(side(right(col(QStringLiteral("Discount"), {QStringLiteral("客户报价"), QStringLiteral("折扣")}, 945,
                               LineRole::Discount),
                           QStringLiteral("#.###%")),
                     PriceSide::Client));
    c.push_back(side(right(col(QStringLiteral("Price_Media"), {QStringLiteral("媒体报价"), QStringLiteral("刊例价")},
                               1095, LineRole::Price),
                           QStringLiteral("#,###.##")),
                     PriceSide::Media));
    c.push_back(side(right(col(QStringLiteral("Discount_Media"), {QStringLiteral("媒体报价"), QStringLiteral("折扣")},
                               930, LineRole::Discount),
                           QStringLiteral("#.###%")),
                     PriceSide::Media));
    c.push_back(col(QStringLiteral("Remark"), {QStringLiteral("备注")}, 2640));
    c.push_back(hidden(right(col(QStringLiteral("Length_ID"), {QStringLiteral("规格代号"), QString()}, 900,
                                 LineRole::LengthValue))));
    c.push_back(hidden(col(QStringLiteral("Item"), {QString()}, 900, LineRole::HiddenKey)));
    // Old style hides the single length and price columns, leaving the per-length columns to carry
    // the prices.
    if (oldStyle)
        for (const char* k : {"Length", "Length_Name", "Length_Remark", "Price", "Price_Media"})
            l.find(QLatin1String(k))->hidden = true;
    // The line table's column types are applied last, after the old-style hiding.
    limitToTable(l, ratecardLineTable());
    return l;
}

LineLayout packageLayout()
{
    LineLayout l;
    // One header row. Slot lines may change only spots, project and Project_Detail, and typed
    // lines may change any column that is not a key.
    l.headerRows = 1;
    l.slotEditable = {QStringLiteral("Spots"), QStringLiteral("Project"), QStringLiteral("Project_Detail")};
    auto& c = l.columns;
    c.push_back(hidden(col(QStringLiteral("Item"), {QString()}, 900, LineRole::HiddenKey)));
    c.push_back(hidden(col(QStringLiteral("Package_ID"), {QString()}, 900, LineRole::HiddenKey)));
    c.push_back(col(QStringLiteral("Daypart_ID"), {QStringLiteral("时段代号")}, 870, LineRole::SlotKey));
    c.push_back(col(QStringLiteral("Start_Time"), {QStringLiteral("开始")}, 630, LineRole::Time));
    c.push_back(col(QStringLiteral("End_Time"), {QStringLiteral("结束")}, 630, LineRole::Time));
    c.push_back(col(QStringLiteral("Media_ID"), {QStringLiteral("媒体代号")}, 1200, LineRole::LookupButton));
    c.push_back(limited(col(QStringLiteral("Program_Name"), {QStringLiteral("节目名称")}, 1455), 60));
    c.push_back(col(QStringLiteral("Program_Type"), {QStringLiteral("节目类型")}, 1035, LineRole::Choice));
    c.push_back(limited(col(QStringLiteral("Position"), {QStringLiteral("时段位置")}, 900), 16));
    c.push_back(col(QStringLiteral("Project"), {QStringLiteral("项目")}, 1185, LineRole::Choice));
    c.push_back(col(QStringLiteral("Project_Detail"), {QStringLiteral("栏目")}, 1200, LineRole::Choice));
    c.push_back(col(QStringLiteral("Dayofweek"), {QStringLiteral("播出星期")}, 1335, LineRole::Weekday));
    c.push_back(right(col(QStringLiteral("Spots"), {QStringLiteral("次数")}, 495, LineRole::Digits), QStringLiteral("#,###")));
    addDescriptions(c);
    c.push_back(col(QStringLiteral("Vendor_Code"), {QStringLiteral("供应商编号")}, 1080));
    c.push_back(col(QStringLiteral("Remark"), {QStringLiteral("备注")}, 1515));
    limitToTable(l, packageLineTable());
    return l;
}

void applySettings(LineLayout& layout, const std::vector<media::ColumnSetting>& settings, bool oldStyle)
{
    // required is rebuilt from scratch on each call; a field listed twice is applied twice and
    // listed twice.
    layout.required.clear();
    for (const media::ColumnSetting& s : settings) {
        // Old style keeps its length columns hidden whatever the settings say.
        if (oldStyle && (sameKey(s.fieldId, QStringLiteral("Length")) || sameKey(s.fieldId, QStringLiteral("Length_Name"))
                         || sameKey(s.fieldId, QStringLiteral("Length_Remark"))))
            continue;
        LineColumn* c = layout.find(s.fieldId);
        // Unknown fields and per-length price columns stay as built.
        if (!c || c->lengthId > 0)
            continue;
        c->headers = QStringList{s.caption};
        // This can unhide a price column; applySwitches hides it again only if it runs afterwards.
        c->hidden = s.hidden;
        if (!s.format.isEmpty())
            c->format = s.format;
        layout.required.push_back({c->key, s.mayBeEmpty});
    }
}

void applySwitches(LineLayout& layout, const PriceSwitches& switches)
{
    // Only hides: a column hidden elsewhere is never shown again here.
    for (LineColumn& c : layout.columns)
        if ((c.role == LineRole::Price || c.role == LineRole::Discount) && !switches.shows(c.side))
            c.hidden = true;
}

void setLengthPriceColumns(LineLayout& layout, const std::vector<MediaLength>& lengths, const PriceSwitches& switches)
{
    auto& cols = layout.columns;
    // Earlier length columns are removed first, so repeated calls do not pile them up; a layout
    // without lengthPriceColumns ends with none.
    cols.erase(std::remove_if(cols.begin(), cols.end(), [](const LineColumn& c) { return c.lengthId > 0; }), cols.end());
    if (!layout.lengthPriceColumns)
        return;
    for (PriceSide s : {PriceSide::Client, PriceSide::Media}) {
        const QString anchor = s == PriceSide::Client ? QStringLiteral("Price") : QStringLiteral("Price_Media");
        const QString caption = s == PriceSide::Client ? QStringLiteral("客户报价") : QStringLiteral("媒体报价");
        for (const MediaLength& len : lengths) {
            // A length whose key cannot be read has no price to name.
            if (len.lengthId.isUnread())
                continue;
            LineColumn c = side(right(col(lengthPriceKey(*len.lengthId, s), {caption, len.name}, 1095, LineRole::Price),
                                      QStringLiteral("#,##0.00")),
                                s);
            c.lengthId = *len.lengthId;
            c.hidden = !switches.shows(s);
            // The anchor is looked up again for each length, so the columns keep list order:
            // lengths 3 and 5 give ID3, ID5, Price and ID3_Media, ID5_Media, Price_Media. Without
            // the anchor they are appended at the end.
            const int at = layout.indexOf(anchor);
            cols.insert(at < 0 ? cols.end() : cols.begin() + at, c);
        }
    }
}

void limitToColumn(LineColumn& column, const ColumnType& type)
{
    if (type.kind == ColumnKind::Text) {
        // The typing width caps maxLength: with width 20, a limit of 0 or 60 becomes 20, and a
        // limit of 16 stays.
        if (type.typingWidth() > 0 && (column.maxLength <= 0 || column.maxLength > type.typingWidth()))
            column.maxLength = type.typingWidth();
    } else if (type.kind == ColumnKind::Integer || type.kind == ColumnKind::Amount) {
        // Number columns take the stored type's range outright.
        column.range = type.range;
    }
}

bool cellEditable(const LineLayout& layout, const LineColumn& column, bool slotLine)
{
    // Key columns are never editable.
    if (column.role == LineRole::SlotKey || column.role == LineRole::HiddenKey)
        return false;
    // On a rate card a slot line may change prices, discounts, remark, length name and per-length
    // prices; a typed line may change everything but Length and Length_ID.
    if (slotLine)
        return (layout.slotEditsLengthPrices && column.lengthId > 0) || layout.slotEditable.contains(column.key, Qt::CaseInsensitive);
    return !layout.typedReadOnly.contains(column.key, Qt::CaseInsensitive);
}

Result<Money> readDiscount(QStringView typed, const NumberRange& stored, const QString& field, const QString& tooLarge)
{
    // The reading is bounded only by the amount limits, with the stored decimals; the discount
    // bounds are checked below.
    const NumberRange any{stored.decimals, -Money::amountLimit(), Money::amountLimit()};
    const NumberReading r = readNumber(typed, any);
    if (r.empty())
        return Money();
    // What the reader took is a number it holds.
    const Held<int64_t> units = r.value.units();
    if (!r.ok() || units.isUnread())
        return StoreError::refused(r.message(field, any));
    if (r.value.isNegative())
        return StoreError::refused(kDiscountNegative);
    if (r.value > Money::fromInt(100))
        return StoreError::refused(tooLarge);
    // Up to 1 the value is a fraction and is kept as typed: 0.8 stays 0.8, and 1 means 100%.
    if (r.value <= Money::fromInt(1))
        return r.value;
    // Percent: what the fraction keeps, two places further left.
    const NumberRange percent{std::max(0, stored.decimals - 2), Money(), Money::fromInt(100)};
    if (!r.value.hasAtMostDecimals(percent.decimals))
        return StoreError::refused(NumberReading{NumberReading::Fault::Decimals, {}}.message(field, percent));
    return Money::fromUnits(*units / 100);
}

QString normalTime(const QString& stored)
{
    // Spaces at both ends and every colon are removed: "9:30" becomes "930", then "0930".
    QString t = stored.trimmed();
    t.remove(QLatin1Char(':'));
    if (t.isEmpty())
        return t;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Text that is not a non-negative integer comes back with its colons removed, unpadded.
    return ok && n >= 0 ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : t;
}

bool readMediaLengths(Database& db, const QString& mediaId, std::vector<MediaLength>& out, DbError* error)
{
    Recordset rs;
    // Lengths come ordered by length, then by name.
    if (!db.select(QStringLiteral("Select Length_ID, Length, Length_Name, Remark From m_Media_Length "
                                  "Where Media_ID=? Order By Length, Length_Name"),
                   {mediaId}, rs, error))
        return false;
    // out is cleared only after a successful select; on failure it keeps what it held.
    out.clear();
    for (int i = 0; i < rs.size(); ++i)
        out.push_back({rs.integer(i, QStringLiteral("Length_ID")), rs.integer(i, QStringLiteral("Length")),
                       rs.text(i, QStringLiteral("Length_Name")), rs.text(i, QStringLiteral("Remark"))});
    return true;
}

bool readLineChoices(Database& db, const QString& column, QStringList& out, DbError* error)
{
    Recordset rs;
    // The column is one of the program's own names, never typed.
    if (!db.select(QStringLiteral("Select %1 From t_%1").arg(column), {}, rs, error))
        return false;
    out.clear();
    for (int i = 0; i < rs.size(); ++i)
        out << rs.text(i, 0);
    return true;
}

} // namespace k7::rates

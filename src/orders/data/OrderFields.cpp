/*
 * Maps each order-line column key to a getter and an optional setter that convert between an
 * OrderLine member and the text a grid cell shows. It also declares the RecordTable columns of the
 * order's header, lines, payments and versions. The private Table is built once, on the first call
 * to table(). lineText looks a key up exactly first and then in lower case, while setLineText uses
 * only the lower-case map and refuses keys that have no setter. Numeric setters get their range
 * through typedRangeOf from orderLineTable's column of the same key, so both tables must use the
 * same key spelling. Dates and times are kept without separators and shown with dashes and colons.
 */
#include "orders/data/OrderFields.h"

#include <QHash>
#include <functional>

namespace orders {

namespace {

struct Field {
    // get renders the member as the cell's text. A Field built with {} as its setter makes the
    // column read-only to setLineText.
    std::function<QString(const OrderLine&)> get;
    // Empty: not typed. Returns why the text was refused, or nothing.
    std::function<QString(OrderLine&, const QString&)> set;
};

// Zero shows as blank, following the rule that a key of 0 means none: daypartId 0 gives "", and 17
// gives "17".
QString num(qint64 v) { return v == 0 ? QString() : QString::number(v); }

// What a typed number of the line's column `key` is read against, and how
// a message names it. A discount cell holds the fraction, at most 1.
std::pair<k7::NumberRange, QString> typedRangeOf(const QString& key)
{
    const k7::RecordColumn<OrderLine>* c = orderLineTable().column(key);
    // A key that orderLineTable does not declare, such as the spare fields, is read as a plain
    // integer, and messages name it by the key itself.
    if (!c) return {k7::NumberRange::integer(), key};
    k7::NumberRange range = c->type.range;
    // The declared Decimal(9, 4) range is narrowed to at most 1, so a typed 85 is refused while
    // 0.85 reads.
    if (key == QLatin1String("Discount") || key == QLatin1String("Discount_Media"))
        range = {4, Money(), Money::fromInt(1)};
    return {range, c->field()};
}

// Reads a typed number of column `key` into `out`: blank is 0; a text that
// does not read leaves `out` alone and says why.
QString readInto(const QString& key, const QString& text, Money& out)
{
    const auto [range, field] = typedRangeOf(key);
    const k7::NumberReading r = k7::readNumber(text, range);
    // Only non-blank text that fails to read is refused. A blank reading falls through and stores
    // its value.
    if (!r.ok() && !r.empty()) return r.message(field, range);
    out = r.value;
    return {};
}

Field text(QString OrderLine::*m)
{
    // A plain text member is shown and stored exactly as typed, with no trimming, and is never
    // refused.
    return {[m](const OrderLine& l) { return l.*m; }, [m](OrderLine& l, const QString& t) {
                l.*m = t;
                return QString();
            }};
}

Field decimal(Money OrderLine::*m, const char* key)
{
    // The key is captured as a QString, so the column's range is looked up again on each write.
    return {[m](const OrderLine& l) { return decimalText(l.*m); },
            [m, k = QString::fromLatin1(key)](OrderLine& l, const QString& t) { return readInto(k, t, l.*m); }};
}

// A whole number of the line: one that cannot be read shows as unread, and
// a cell still showing so keeps it as stored.
template <class T>
Field whole(k7::Held<T> OrderLine::*m, const char* key)
{
    return {[m](const OrderLine& l) {
                const k7::Held<T>& v = l.*m;
                // For example, a held 12 shows "12", a held 0 shows blank, and an unread value
                // shows Money::unreadText().
                return v.isHeld() ? num(*v) : Money::unreadText();
            },
            [m, k = QString::fromLatin1(key)](OrderLine& l, const QString& t) {
                // When the unread marker comes back unchanged from the grid, the write succeeds
                // without touching the member. A round trip through the cell therefore keeps the
                // stored value instead of refusing it.
                if ((l.*m).isUnread() && t == Money::unreadText()) return QString();
                Money v;
                const QString why = readInto(k, t, v);
                // What the reader took is a number it holds.
                if (const k7::Held<int64_t> n = v.wholePart(); why.isEmpty() && n.isHeld()) l.*m = static_cast<T>(*n);
                return why;
            }};
}

QString shownTime(const QString& hhmm)
{
    // "0930" shows as "09:30". Any other length, the empty text included, comes back unchanged.
    return hhmm.size() == 4 ? hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2) : hhmm;
}

QString storedTime(const QString& shown)
{
    QString t = shown;
    // Colons and underscores are removed and spaces trimmed, with no padding or range check:
    // "09:30" gives "0930", and "9:_5" gives "95".
    t.remove(QLatin1Char(':'));
    t.remove(QLatin1Char('_'));
    return t.trimmed();
}

struct Table {
    // keys keeps insertion order, and lineKeys returns it as the grid's column order, so the order
    // of the add calls below is the column order.
    QStringList keys;
    QHash<QString, Field> byKey;  // lower-case key
    QHash<QString, Field> exact;  // as in `keys`: a window filling its grid asks by these, cell by cell
    void add(const QString& key, Field f)
    {
        keys << key;
        // exact receives a copy before f is moved into byKey. Reversing these two lines would
        // store a moved-from Field.
        exact.insert(key, f);
        byKey.insert(key.toLower(), std::move(f));
    }
    const Field* find(const QString& key) const
    {
        // The exact map is tried first, and the lower-case map catches keys spelled in another
        // case.
        if (auto it = exact.constFind(key); it != exact.constEnd()) return &*it;
        auto it = byKey.constFind(key.toLower());
        return it == byKey.constEnd() ? nullptr : &*it;
    }
};

const Table& table()
{
    // The table is built once by the lambda. Initialising a function-local static is thread-safe
    // in C++11.
    static const Table t = [] {
        Table t;
        // Daypart_ID, the package columns, Daypart_Flag, Item, Parent_Order, Parent_Item,
        // Vendor_ID, Kind and Flag get no setter, so setLineText returns false for them.
        t.add("Daypart_ID", Field{[](const OrderLine& l) { return num(l.daypartId); }, {}});
        t.add("Media_ID", text(&OrderLine::mediaId));
        t.add("Media_Name", text(&OrderLine::mediaName));
        t.add("Vendor_Name", text(&OrderLine::vendorName));
        // A typed date loses its surrounding spaces and its dashes and is never refused here, even
        // when it is not a date.
        t.add("Start_Date", Field{[](const OrderLine& l) { return toShownDate(l.startDate); },
                                  [](OrderLine& l, const QString& v) { l.startDate = toStoredDate(v); return QString(); }});
        t.add("End_Date", Field{[](const OrderLine& l) { return toShownDate(l.endDate); },
                                [](OrderLine& l, const QString& v) { l.endDate = toStoredDate(v); return QString(); }});
        t.add("Package_ID", Field{[](const OrderLine& l) { return l.packageId; }, {}});
        // Package_Item shows "0" on a package header line, unlike num would. A header therefore
        // reads differently from a line outside any package, which shows blank.
        t.add("Package_Item", Field{[](const OrderLine& l) { return l.isPackageLine() ? QString::number(l.packageItem) : QString(); }, {}});
        t.add("Package_Index", Field{[](const OrderLine& l) { return num(l.packageIndex); }, {}});
        t.add("Start_Time", Field{[](const OrderLine& l) { return shownTime(l.startTime); },
                                  [](OrderLine& l, const QString& v) { l.startTime = storedTime(v); return QString(); }});
        t.add("End_Time", Field{[](const OrderLine& l) { return shownTime(l.endTime); },
                                [](OrderLine& l, const QString& v) { l.endTime = storedTime(v); return QString(); }});
        t.add("Program_Name", text(&OrderLine::programName));
        t.add("Position", text(&OrderLine::position));
        t.add("Program_Type", text(&OrderLine::programType));
        t.add("PIB", text(&OrderLine::pib));
        t.add("Dayofweek", text(&OrderLine::dayOfWeek));
        t.add("GRPs", decimal(&OrderLine::grps, "GRPs"));
        t.add("Version", text(&OrderLine::version));
        t.add("Material_ID", whole(&OrderLine::materialId, "Material_ID"));
        t.add("Length", whole(&OrderLine::length, "Length"));
        t.add("Length_Name", text(&OrderLine::lengthName));
        t.add("Length_Remark", text(&OrderLine::lengthRemark));
        t.add("Type_Code", text(&OrderLine::typeCode));
        t.add("Qty", decimal(&OrderLine::qty, "Qty"));
        t.add("Price", decimal(&OrderLine::price, "Price"));
        t.add("Discount", decimal(&OrderLine::discount, "Discount"));
        t.add("Price_Net", decimal(&OrderLine::priceNet, "Price_Net"));
        t.add("Production", decimal(&OrderLine::production, "Production"));
        t.add("Price_Media", decimal(&OrderLine::priceMedia, "Price_Media"));
        t.add("Discount_Media", decimal(&OrderLine::discountMedia, "Discount_Media"));
        t.add("Price_Net_Media", decimal(&OrderLine::priceNetMedia, "Price_Net_Media"));
        t.add("Production_Media", decimal(&OrderLine::productionMedia, "Production_Media"));
        t.add("Project", text(&OrderLine::project));
        t.add("Project_Detail", text(&OrderLine::projectDetail));
        t.add("Spot_Type", text(&OrderLine::spotType));
        t.add("Client_Booking", Field{[](const OrderLine& l) { return l.clientBooking ? QStringLiteral("1") : QStringLiteral("0"); },
                                      [](OrderLine& l, const QString& v) {
                                          l.clientBooking = v.trimmed() == QLatin1String("1");
                                          return QString();
                                      }});
        t.add("Daypart_Flag", Field{[](const OrderLine& l) { return l.daypartFlag ? QStringLiteral("1") : QStringLiteral("0"); }, {}});
        // The spare fields are added in two loops, c_Field1 to c_Field5 first and then n_Field1 to
        // n_Field5, and that is their order in the grid.
        for (int i = 0; i < 5; ++i) {
            t.add(QStringLiteral("c_Field%1").arg(i + 1),
                  Field{[i](const OrderLine& l) { return l.cField[size_t(i)]; },
                        [i](OrderLine& l, const QString& v) {
                            l.cField[size_t(i)] = v;
                            return QString();
                        }});
        }
        for (int i = 0; i < 5; ++i) {
            const QString key = QStringLiteral("n_Field%1").arg(i + 1);
            t.add(key, Field{[i](const OrderLine& l) { return decimalText(l.nField[size_t(i)]); },
                             [i, key](OrderLine& l, const QString& v) { return readInto(key, v, l.nField[size_t(i)]); }});
        }
        t.add("Vendor_Code", text(&OrderLine::vendorCode));
        t.add("Item", Field{[](const OrderLine& l) { return num(l.item); }, {}});
        t.add("Parent_Order", Field{[](const OrderLine& l) { return l.parentOrder; }, {}});
        t.add("Parent_Item", Field{[](const OrderLine& l) { return num(l.parentItem); }, {}});
        t.add("Vendor_ID", Field{[](const OrderLine& l) { return num(l.vendorId); }, {}});
        t.add("Kind", Field{[](const OrderLine& l) { return QString::number(l.kind); }, {}});
        t.add("Flag", Field{[](const OrderLine& l) {
                                // The cell is blank while slotAutoApproved is unknown, as on lines
                                // added since the load. Otherwise it shows "1" or "0".
                                return l.slotAutoApproved ? QString::number(*l.slotAutoApproved ? 1 : 0) : QString();
                            }, {}});
        t.add("Second_GRPs", decimal(&OrderLine::secondGrps, "Second_GRPs"));
        return t;
    }();
    return t;
}

} // namespace

using k7::Amount;
using k7::col;
using k7::ColumnType;
using k7::Date;
using k7::Decimal;
using k7::Integer;
using k7::RecordTable;
using k7::Text;

k7::NumberRange percentRange() { return k7::NumberRange::percentOf(9, 4); }

const RecordTable<OrderHeader>& orderHeaderTable()
{
    // The member is the percent the window shows; the column keeps its fraction.
    const ColumnType percent = k7::Percent(9, 4);
    static const RecordTable<OrderHeader> t(QStringLiteral("ad_Order"), {
        col(&OrderHeader::startDate, "Start_Date", Date()).named(u"广告周期开始"),
        col(&OrderHeader::endDate, "End_Date", Date()).named(u"广告周期结束"),
        col(&OrderHeader::contractDate, "Contract_Date", Date()).named(u"合同已签日期"),
        col(&OrderHeader::contractDate1, "Contract_Date1", Date()).named(u"合同递出日期"),
        col(&OrderHeader::contractDate2, "Contract_Date2", Date()).named(u"合同收到日期"),
        col(&OrderHeader::paymentDeadline, "Payment_Deadline", Date()).named(u"付款截止"),
        col(&OrderHeader::bookingDeadline, "Booking_Deadline", Date()).named(u"下单截止"),
        col(&OrderHeader::materialDeadline, "Material_Deadline", Date()).named(u"串带截止"),
        col(&OrderHeader::contractNo, "Contract_No", Text(50)).named(u"合同编号"),
        col(&OrderHeader::contractType, "Contract_Type", Text(50)).named(u"销售类型"),
        col(&OrderHeader::projectCode, "Project_Code", Text(50)).named(u"项目编号"),
        col(&OrderHeader::clientCode, "Client_Code", Text(50)).named(u"客户单号"),
        col(&OrderHeader::remark, "Remark", Text(500)).named(u"注意事项"),
        col(&OrderHeader::orderRemark, "Order_Remark", Text(500)).named(u"订位说明"),
        col(&OrderHeader::payRemark, "Pay_Remark", Text(500)).named(u"收款说明"),
        col(&OrderHeader::adCommPercent, "Ad_Comm", percent).named(u"创意佣金"),
        col(&OrderHeader::agencyCommPercent, "Agency_Comm", percent).named(u"媒介佣金"),
        col(&OrderHeader::taxPercent, "Tax", percent).named(u"广告税金"),
        col(&OrderHeader::spots, "Spots", Integer()).named(u"播出次数"),
        col(&OrderHeader::grps, "GRPs", Decimal(18, 4)).named(u"总收视点"),
        col(&OrderHeader::cost, "Cost", Amount()).named(u"订单总金额"),
        col(&OrderHeader::discount, "Discount", Amount()).named(u"折让金额"),
        col(&OrderHeader::costNet, "Cost_Net", Amount()).named(u"合同金额"),
    });
    return t;
}

const RecordTable<OrderLine>& orderLineTable()
{
    static const RecordTable<OrderLine> t = [] {
        // The fixed columns come first and the ten spare columns are appended by the loop below.
        std::vector<k7::RecordColumn<OrderLine>> c = {
            col(&OrderLine::startDate, "Start_Date", Date()).named(u"开始日期"),
            col(&OrderLine::endDate, "End_Date", Date()).named(u"结束日期"),
            col(&OrderLine::programName, "Program_Name", Text(50)).named(u"节目名称"),
            col(&OrderLine::programType, "Program_Type", Text(20)).named(u"节目类型"),
            col(&OrderLine::position, "Position", Text(50)).named(u"时段位置"),
            col(&OrderLine::pib, "PIB", Text(50)).named(u"指定位置"),
            col(&OrderLine::dayOfWeek, "Dayofweek", Text(7)).named(u"播出星期"),
            col(&OrderLine::version, "Version", Text(10)).named(u"版本"),
            col(&OrderLine::materialId, "Material_ID", Integer()).named(u"广告材料"),
            col(&OrderLine::length, "Length", Integer()).named(u"规格"),
            col(&OrderLine::typeCode, "Type_Code", Text(50)).named(u"广告带号"),
            col(&OrderLine::qty, "Qty", Amount()).named(u"数量"),
            col(&OrderLine::price, "Price", Amount()).named(u"客户报价"),
            col(&OrderLine::discount, "Discount", Decimal(9, 4)).named(u"客户折扣"),
            col(&OrderLine::priceNet, "Price_Net", Amount()).named(u"客户净价"),
            col(&OrderLine::production, "Production", Amount()).named(u"客户制作费"),
            col(&OrderLine::priceMedia, "Price_Media", Amount()).named(u"媒体报价"),
            col(&OrderLine::discountMedia, "Discount_Media", Decimal(9, 4)).named(u"媒体折扣"),
            col(&OrderLine::priceNetMedia, "Price_Net_Media", Amount()).named(u"媒体净价"),
            col(&OrderLine::productionMedia, "Production_Media", Amount()).named(u"媒体制作费"),
            col(&OrderLine::grps, "GRPs", Decimal(18, 4)).named(u"收视率"),
            col(&OrderLine::secondGrps, "Second_GRPs", Decimal(18, 4)).named(u"第二收视率"),
            col(&OrderLine::spotType, "Spot_Type", Text(50)).named(u"销售类型"),
            col(&OrderLine::project, "Project", Text(20)).named(u"项目"),
            col(&OrderLine::projectDetail, "Project_Detail", Text(20)).named(u"栏目"),
            col(&OrderLine::vendorCode, "Vendor_Code", Text(30)).named(u"对方编号"),
        };
        static const char16_t* const notes[] = {u"备注1", u"备注2", u"备注3", u"备注4", u"备注5",
                                                u"备注6", u"备注7", u"备注8", u"备注9", u"备注10"};
        static const char* const texts[] = {"c_Field1", "c_Field2", "c_Field3", "c_Field4", "c_Field5"};
        static const char* const numbers[] = {"n_Field1", "n_Field2", "n_Field3", "n_Field4", "n_Field5"};
        // Captions notes[0] to notes[4] go to c_Field1 to c_Field5, and notes[5] to notes[9] go to
        // n_Field1 to n_Field5.
        for (size_t i = 0; i < 5; ++i) {
            c.push_back(col(&OrderLine::cField, i, texts[i], Text(50)).named(notes[i]));
            c.push_back(col(&OrderLine::nField, i, numbers[i], Amount()).named(notes[i + 5]));
        }
        return RecordTable<OrderLine>(QStringLiteral("ad_Order_Detail"), std::move(c));
    }();
    return t;
}

const RecordTable<OrderPayment>& orderPaymentTable()
{
    static const RecordTable<OrderPayment> t(QStringLiteral("ad_Order_Payment"), {
        col(&OrderPayment::deadline, "Deadline", Date()).named(u"付款日期"),
        col(&OrderPayment::payment1, "Payment1", Text(50)).named(u"付款项目"),
        col(&OrderPayment::payment2, "Payment2", Text(100)).named(u"付款明细"),
        col(&OrderPayment::cost, "Cost", Amount()).named(u"付款金额"),
        col(&OrderPayment::remark, "Remark", Text(200)).named(u"备注"),
    });
    return t;
}

const RecordTable<OrderVersion>& orderVersionTable()
{
    static const RecordTable<OrderVersion> t(QStringLiteral("ad_Order_Material"), {
        col(&OrderVersion::version, "Version", Text(10)).named(u"代号"),
        col(&OrderVersion::remark, "Remark", Text(200)).named(u"备注"),
    });
    return t;
}

QString lineText(const OrderLine& line, const QString& key)
{
    const Field* f = table().find(key);
    // An unknown key gives the empty text, which cannot be told apart from a blank cell.
    return f ? f->get(line) : QString();
}

bool setLineText(OrderLine& line, const QString& key, const QString& text, QString* refusal)
{
    auto it = table().byKey.constFind(key.toLower());
    // Unlike lineText, the lookup uses only the lower-case map. An unknown or setter-less key
    // returns false before refusal is touched.
    if (it == table().byKey.constEnd() || !it->set) return false;
    const QString why = it->set(line, text);
    // refusal is written on every attempted write, and set to empty on success, so an earlier
    // message in the caller's variable is cleared.
    if (refusal) *refusal = why;
    return why.isEmpty();
}

const QStringList& lineKeys() { return table().keys; }

// Zero is blank, so a numeric cell never filled in stays empty in the grid.
QString decimalText(const Money& m) { return m.isZero() ? QString() : k7::numberText(m); }

QString toShownDate(const QString& d)
{
    // Only an 8-character text is split, without checking that it is all digits. A 6-character
    // text comes back as it was.
    return d.size() == 8 ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6) : d;
}

QString toStoredDate(const QString& shown)
{
    QString t = shown.trimmed();
    // The text is trimmed and every dash is removed, with no other check, so "1-2-3" gives "123".
    t.remove(QLatin1Char('-'));
    return t;
}

} // namespace orders

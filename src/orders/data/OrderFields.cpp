#include "orders/data/OrderFields.h"

#include <QHash>
#include <functional>

namespace orders {

namespace {

struct Field {
    std::function<QString(const OrderLine&)> get;
    std::function<void(OrderLine&, const QString&)> set;  // empty: not typed
};

QString num(qint64 v) { return v == 0 ? QString() : QString::number(v); }
qint64 whole(const QString& t) { return leadingNumber(t).wholePart(); }

#define TEXT(member) Field{[](const OrderLine& l) { return l.member; }, [](OrderLine& l, const QString& t) { l.member = t; }}
#define DEC(member) Field{[](const OrderLine& l) { return decimalText(l.member); }, [](OrderLine& l, const QString& t) { l.member = leadingNumber(t); }}
#define INT(member) Field{[](const OrderLine& l) { return num(l.member); }, [](OrderLine& l, const QString& t) { l.member = static_cast<decltype(l.member)>(whole(t)); }}
#define FLAG(member) Field{[](const OrderLine& l) { return l.member ? QStringLiteral("1") : QStringLiteral("0"); }, [](OrderLine& l, const QString& t) { l.member = whole(t) != 0; }}

QString shownTime(const QString& hhmm)
{
    return hhmm.size() == 4 ? hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2) : hhmm;
}

QString storedTime(const QString& shown)
{
    QString t = shown;
    t.remove(QLatin1Char(':'));
    t.remove(QLatin1Char('_'));
    return t.trimmed();
}

struct Table {
    QStringList keys;
    QHash<QString, Field> byKey;  // lower-case key
    QHash<QString, Field> exact;  // as in `keys`: a window filling its grid asks by these, cell by cell
    void add(const QString& key, Field f)
    {
        keys << key;
        exact.insert(key, f);
        byKey.insert(key.toLower(), std::move(f));
    }
    const Field* find(const QString& key) const
    {
        if (auto it = exact.constFind(key); it != exact.constEnd()) return &*it;
        auto it = byKey.constFind(key.toLower());
        return it == byKey.constEnd() ? nullptr : &*it;
    }
};

const Table& table()
{
    static const Table t = [] {
        Table t;
        t.add("Daypart_ID", Field{[](const OrderLine& l) { return num(l.daypartId); }, {}});
        t.add("Media_ID", TEXT(mediaId));
        t.add("Media_Name", TEXT(mediaName));
        t.add("Vendor_Name", TEXT(vendorName));
        t.add("Start_Date", Field{[](const OrderLine& l) { return toShownDate(l.startDate); },
                                  [](OrderLine& l, const QString& v) { l.startDate = toStoredDate(v); }});
        t.add("End_Date", Field{[](const OrderLine& l) { return toShownDate(l.endDate); },
                                [](OrderLine& l, const QString& v) { l.endDate = toStoredDate(v); }});
        t.add("Package_ID", Field{[](const OrderLine& l) { return l.packageId; }, {}});
        t.add("Package_Item", Field{[](const OrderLine& l) { return l.isPackageLine() ? QString::number(l.packageItem) : QString(); }, {}});
        t.add("Package_Index", Field{[](const OrderLine& l) { return num(l.packageIndex); }, {}});
        t.add("Start_Time", Field{[](const OrderLine& l) { return shownTime(l.startTime); },
                                  [](OrderLine& l, const QString& v) { l.startTime = storedTime(v); }});
        t.add("End_Time", Field{[](const OrderLine& l) { return shownTime(l.endTime); },
                                [](OrderLine& l, const QString& v) { l.endTime = storedTime(v); }});
        t.add("Program_Name", TEXT(programName));
        t.add("Position", TEXT(position));
        t.add("Program_Type", TEXT(programType));
        t.add("PIB", TEXT(pib));
        t.add("Dayofweek", TEXT(dayOfWeek));
        t.add("GRPs", DEC(grps));
        t.add("Version", TEXT(version));
        t.add("Material_ID", INT(materialId));
        t.add("Length", INT(length));
        t.add("Length_Name", TEXT(lengthName));
        t.add("Length_Remark", TEXT(lengthRemark));
        t.add("Type_Code", TEXT(typeCode));
        t.add("Qty", DEC(qty));
        t.add("Price", DEC(price));
        t.add("Discount", DEC(discount));
        t.add("Price_Net", DEC(priceNet));
        t.add("Production", DEC(production));
        t.add("Price_Media", DEC(priceMedia));
        t.add("Discount_Media", DEC(discountMedia));
        t.add("Price_Net_Media", DEC(priceNetMedia));
        t.add("Production_Media", DEC(productionMedia));
        t.add("Project", TEXT(project));
        t.add("Project_Detail", TEXT(projectDetail));
        t.add("Spot_Type", TEXT(spotType));
        t.add("Client_Booking", FLAG(clientBooking));
        t.add("Daypart_Flag", Field{[](const OrderLine& l) { return l.daypartFlag ? QStringLiteral("1") : QStringLiteral("0"); }, {}});
        for (int i = 0; i < 5; ++i) {
            t.add(QStringLiteral("c_Field%1").arg(i + 1),
                  Field{[i](const OrderLine& l) { return l.cField[size_t(i)]; },
                        [i](OrderLine& l, const QString& v) { l.cField[size_t(i)] = v; }});
        }
        for (int i = 0; i < 5; ++i) {
            t.add(QStringLiteral("n_Field%1").arg(i + 1),
                  Field{[i](const OrderLine& l) { return decimalText(l.nField[size_t(i)]); },
                        [i](OrderLine& l, const QString& v) { l.nField[size_t(i)] = leadingNumber(v); }});
        }
        t.add("Vendor_Code", TEXT(vendorCode));
        t.add("Item", Field{[](const OrderLine& l) { return num(l.item); }, {}});
        t.add("Parent_Order", Field{[](const OrderLine& l) { return l.parentOrder; }, {}});
        t.add("Parent_Item", Field{[](const OrderLine& l) { return num(l.parentItem); }, {}});
        t.add("Vendor_ID", Field{[](const OrderLine& l) { return num(l.vendorId); }, {}});
        t.add("Kind", Field{[](const OrderLine& l) { return QString::number(l.kind); }, {}});
        t.add("Flag", Field{[](const OrderLine& l) {
                                return l.slotAutoApproved ? QString::number(*l.slotAutoApproved ? 1 : 0) : QString();
                            }, {}});
        t.add("Second_GRPs", DEC(secondGrps));
        return t;
    }();
    return t;
}

#undef TEXT
#undef DEC
#undef INT
#undef FLAG

} // namespace

QString lineText(const OrderLine& line, const QString& key)
{
    const Field* f = table().find(key);
    return f ? f->get(line) : QString();
}

bool setLineText(OrderLine& line, const QString& key, const QString& text)
{
    auto it = table().byKey.constFind(key.toLower());
    if (it == table().byKey.constEnd() || !it->set) return false;
    it->set(line, text);
    return true;
}

const QStringList& lineKeys() { return table().keys; }

Money leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    QString digits;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) digits += t[i++];
    bool dot = false;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit()) digits += t[i];
        else if (t[i] == QLatin1Char('.') && !dot) { dot = true; digits += t[i]; }
        else break;
    }
    Money m;
    return Money::parse(digits, &m) ? m : Money();
}

QString decimalText(const Money& m)
{
    if (m.isZero()) return {};
    QString s = m.toPlain(4);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

QString toShownDate(const QString& d)
{
    return d.size() == 8 ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6) : d;
}

QString toStoredDate(const QString& shown)
{
    QString t = shown.trimmed();
    t.remove(QLatin1Char('-'));
    return t;
}

} // namespace orders

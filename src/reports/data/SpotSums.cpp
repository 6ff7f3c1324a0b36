/*
 * Turns database cursor fields into text, whole numbers, doubles and Money. Where the field view's
 * kind allows, it takes the value straight from the view; otherwise it falls back to the cursor's
 * general reads. ShowDates keys eight-digit date texts as their numbers and gives any other text a
 * key from kOdd up, keeping those texts for lookup and ordering. ReadNamedRows looks up column
 * positions once and hands each row to a callback. ReadLinesAndSpots splits a result into line
 * rows and spot rows, and retries any spot the callback refused once all rows are read.
 */
#include "reports/data/SpotSums.h"

#include <bit>
#include <charconv>

namespace k7::reports {

namespace {

// An engine's decimal text (plain ASCII digits) parsed in place: the
// general path makes a byte copy of it first, the larger part of reading a
// report's prices. Anything else goes that way.
double DecimalOf(QStringView text)
{
    char digits[64];
    // A text of 64 or more characters goes the general way.
    if (text.size() < qsizetype(sizeof digits)) {
        qsizetype n = 0;
        for (const QChar ch : text) {
            if (ch.unicode() > 0x7f)
                return text.toDouble();
            digits[n++] = char(ch.unicode());
        }
        double d = 0;
        const auto [end, error] = std::from_chars(digits, digits + n, d);
        if (error == std::errc() && end == digits + n)
            return d;
    }
    return text.toDouble();
}

} // namespace

quint32 ShowDates::key(QStringView date)
{
    // Exactly eight ASCII digits key as their number, so "12345678" becomes 12345678.
    if (date.size() == 8) {
        quint32 n = 0;
        bool digits = true;
        for (const QChar ch : date) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
                digits = false;
                break;
            }
            n = n * 10 + quint32(ch.unicode() - '0');
        }
        if (digits)
            return n;
    }
    const QString text = date.toString();
    const auto it = m_odd.constFind(text);
    if (it != m_odd.constEnd())
        return it.value();
    // Other texts get keys from kOdd upward in first-seen order, and the same text always gets the
    // same key. Each text is stored at position key − kOdd.
    const quint32 k = kOdd + quint32(m_oddTexts.size());
    m_odd.insert(text, k);
    m_oddTexts.push_back(text);
    return k;
}

QString ShowDates::text(quint32 key) const
{
    if (key >= kOdd)
        return m_oddTexts[key - kOdd];
    // Number keys come back zero-padded to eight digits: 123 gives "00000123".
    return QStringLiteral("%1").arg(key, 8, 10, QLatin1Char('0'));
}

bool ShowDates::less(quint32 a, quint32 b) const
{
    // Two number keys compare numerically, which matches text order for eight digits. If either
    // key is odd, the texts are compared case-sensitively.
    if (a < kOdd && b < kOdd)
        return a < b;
    return QString::compare(text(a), text(b), Qt::CaseSensitive) < 0;
}

qint64 WholeOf(const FieldView& v)
{
    switch (v.kind) {
    case FieldView::Int:
    case FieldView::LongLong:
    case FieldView::ULongLong:
    case FieldView::Bool:
        // Integer and bool kinds use the raw bits, and a double is truncated toward zero.
        return qint64(v.bits);
    case FieldView::Double:
        return qint64(std::bit_cast<double>(v.bits));
    case FieldView::Text:
        // A text that is not a number gives 0, as toLongLong does on failure; any other kind also
        // gives 0.
        return v.text.toLongLong();
    default:
        return 0;
    }
}

QString TextOf(const Cursor& c, int field, const QString& previous)
{
    const FieldView v = c.view(field);
    switch (v.kind) {
    case FieldView::Text:
        // When the text equals the previous non-null value, that QString is returned instead of
        // building a new one.
        if (v.text == previous && !previous.isNull())
            return previous;
        return v.text.toString();
    case FieldView::NullText: return QString();
    case FieldView::Decimal: return v.text.toString();
    default: return c.text(field);
    }
}

qint64 WholeNumberOf(const Cursor& c, int field)
{
    const FieldView v = c.view(field);
    switch (v.kind) {
    case FieldView::Int:
    case FieldView::LongLong:
    case FieldView::ULongLong: return qint64(v.bits);
    default: return c.value(field).toLongLong();
    }
}

double NumberOf(const Cursor& c, int field)
{
    const FieldView v = c.view(field);
    switch (v.kind) {
    case FieldView::Int:
    case FieldView::LongLong: return double(qint64(v.bits));
    // An unsigned value is converted without the signed cast.
    case FieldView::ULongLong: return double(v.bits);
    case FieldView::Double: return std::bit_cast<double>(v.bits);
    case FieldView::Decimal: return DecimalOf(v.text);
    default: return c.value(field).toDouble();
    }
}

Money MoneyOf(const Cursor& c, int field)
{
    const FieldView v = c.view(field);
    switch (v.kind) {
    case FieldView::Int:
    case FieldView::LongLong:
    case FieldView::ULongLong: return Money::fromInt(qint64(v.bits));
    case FieldView::Double: return Money::fromDouble(std::bit_cast<double>(v.bits));
    // A null text gives a default Money, and a decimal text is parsed by Money::fromString.
    case FieldView::NullText: return Money();
    case FieldView::Decimal: return Money::fromString(v.text);
    default: return Money::fromVariant(c.value(field));
    }
}

Status ReadNamedRows(Database& db, const SqlFragment& q, std::initializer_list<const char*> names,
                     const std::function<void(const Cursor&, const std::vector<int>& at)>& row)
{
    std::vector<int> at;
    DbError e;
    const bool read = db.forEachRow(
        q.text, q.params,
        [&](const Cursor& c) {
            // Column positions are looked up on the first row only and reused for the rest, in the
            // order of names.
            if (at.empty())
                for (const char* name : names)
                    at.push_back(c.indexOf(QLatin1String(name)));
            row(c, at);
            return true;
        },
        &e, Database::Fetch::Whole);
    if (!read)
        return StoreError::database(e);
    return ok();
}

Status ReadLinesAndSpots(Database& db, const SqlFragment& q, const std::function<void(const Cursor&)>& line,
                         const std::function<bool(qint64 item, QStringView date, qint64 spots)>& spot)
{
    struct Waiting {
        qint64 item;
        QString date;
        qint64 spots;
    };
    std::vector<Waiting> waiting;
    int dateField = -1;
    DbError e;
    const bool read = db.forEachRow(
        q.text, q.params,
        [&](const Cursor& c) {
            // The date is the second-to-last field and the spot count the last; positions are
            // fixed from the first row.
            if (dateField < 0)
                dateField = c.fieldCount() - 2;
            // A 0 in field 0 marks a line row. Any other row is a spot, with its item in field 1.
            if (WholeOf(c.view(0)) == 0) {
                line(c);
                return true;
            }
            const qint64 item = WholeOf(c.view(1));
            const qint64 spots = WholeOf(c.view(dateField + 1));
            const FieldView date = c.view(dateField);
            // A refused spot is kept, with its date copied into a QString.
            if (!spot(item, date.text, spots))
                waiting.push_back({item, date.text.toString(), spots});
            return true;
        },
        &e);
    if (!read)
        return StoreError::database(e);
    // Each refused spot is offered once more after all rows are read, and a second refusal is
    // ignored.
    for (const Waiting& w : waiting)
        spot(w.item, w.date, w.spots);
    return ok();
}

} // namespace k7::reports

#pragma once
#include "platform/money/Held.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace k7 {

// Exact money: a 64-bit count of ten-thousandths. Amounts never pass
// through binary floating point.
//
// Arithmetic never wraps: a result beyond 64 bits is the overflow value,
// which stays overflow through every later sum and never fits(). A store
// tests fits() on every amount it writes, so an overflow is refused there.
//
// A stored amount that cannot be held (beyond 64 bits of ten-thousandths,
// infinite, or text that names no number) is never read as 0: it is the
// unread value. A figure made of one is unread too (a sum, a difference, a
// product), never fits(), and shows as unreadText(). A store writes it back
// only as the very value its row holds (StoredRow).
//
// Neither mark is a number: the raw accessors (units(), wholePart(),
// toDouble(), toVariant()) answer only for an amount that isHeld(), so
// every place that reads one says what an unread amount means there, and
// no comparison orders a mark against an amount.
class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t tenThousandths) { Money m; m.m_v = tenThousandths; return m; }
    static constexpr Money fromInt(int64_t whole)
    {
        int64_t v = 0;
        return __builtin_mul_overflow(whole, Scale, &v) ? overflow() : fromUnits(v);
    }
    static constexpr Money overflow() { return fromUnits(OverflowUnits); }
    static constexpr Money unread() { return fromUnits(UnreadUnits); }
    // How an amount shows that could not be held or read.
    static QString overflowText();
    static QString unreadText();
    // The largest amount a column and every sum of it can hold on either
    // engine: 9,999,999,999,999.99 (13 whole digits). SQLite keeps NUMERIC
    // as a double, exact to the cent only below 2^46 (about 7 * 10^13);
    // PostgreSQL's NUMERIC(18,2) takes more.
    static constexpr Money amountLimit() { return fromUnits(99'999'999'999'999'900LL); }

    // Text from the engines and files: "1234.5", "-0.05", "1,234.50";
    // a fifth decimal rounds. Every amount of 64 bits of ten-thousandths is
    // read exactly. False on anything else, nothing read.
    // What a user types goes through readNumber (TypedNumber.h) instead.
    static bool parse(const QString& text, Money* out);
    // As parse; blank is 0, any other text that does not read is unread().
    static Money fromString(const QString& text);
    static Money fromString(QStringView text);
    // Database values: NUMERIC comes as text or number; NULL is 0, a value
    // that cannot be held is unread().
    static Money fromVariant(const QVariant& v);
    // A database's floating-point amount, as fromVariant reads it.
    static Money fromDouble(double d);

    // Ten-thousandths, and the whole part cut toward zero: unread for an
    // amount that is not held.
    Held<int64_t> units() const { return isHeld() ? Held<int64_t>(m_v) : Held<int64_t>::unread(); }
    Held<int64_t> wholePart() const { return isHeld() ? Held<int64_t>(m_v / Scale) : Held<int64_t>::unread(); }
    // As a double (a cell's number, a ratio): unread for an amount that is
    // not held.
    Held<double> toDouble() const;
    // Rounded half away from zero to `decimals` places (0..4).
    Money rounded(int decimals = 2) const;
    bool isZero() const { return m_v == 0; }
    // Below 0; never an amount that is not held.
    bool isNegative() const { return isHeld() && m_v < 0; }
    bool overflowed() const { return m_v == OverflowUnits; }
    bool isUnread() const { return m_v == UnreadUnits; }
    // Neither an overflow nor unread: an amount arithmetic can use.
    bool isHeld() const { return m_v > UnreadUnits; }
    // Within amountLimit() either way (never an overflow nor unread).
    bool fits() const { return isHeld() && m_v >= -amountLimit().m_v && m_v <= amountLimit().m_v; }
    // No more decimals than `decimals`.
    bool hasAtMostDecimals(int decimals) const;

    // "1234.50": the form written into statements and files.
    QString toPlain(int decimals = 2) const;
    // "1,234.50": the "#,##0.00" display form.
    QString toDisplay(int decimals = 2) const;
    // The value a statement binds ("1234.5000"): unread for an amount that
    // is not held, which a store writes back only as its row holds it.
    Held<QVariant> toVariant() const { return isHeld() ? Held<QVariant>(toPlain(4)) : Held<QVariant>::unread(); }
    // A grid cell's or a report row's value: the amount as a number where it
    // is held, else the text it shows as (unreadText(), overflowText()),
    // which no sum or workbook takes for a number.
    QVariant shownValue() const;

    Money operator+(Money o) const
    {
        int64_t r = 0;
        if (!isHeld() || !o.isHeld())
            return notHeld(*this, o);
        return __builtin_add_overflow(m_v, o.m_v, &r) ? overflow() : result(r);
    }
    Money operator-(Money o) const
    {
        int64_t r = 0;
        if (!isHeld() || !o.isHeld())
            return notHeld(*this, o);
        return __builtin_sub_overflow(m_v, o.m_v, &r) ? overflow() : result(r);
    }
    Money operator-() const { return isHeld() ? result(-m_v) : *this; }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Times a whole count (spots, quantities).
    Money operator*(int64_t n) const
    {
        int64_t r = 0;
        if (!isHeld())
            return *this;
        return __builtin_mul_overflow(m_v, n, &r) ? overflow() : result(r);
    }
    // Times a rate given as ten-thousandths (a 12.5% discount is 1250), rounded to the unit.
    Money timesRate(int64_t rateTenThousandths) const;
    // Times a rate held as an amount (0.85 for 85 %), rounded to the unit;
    // unread when either is.
    Money timesRate(Money rate) const { return rate.isHeld() ? timesRate(rate.m_v) : notHeld(*this, rate); }
    // Amounts order as numbers; the overflow and unread values order with
    // nothing (every <, <=, >, >= with one is false, as with NaN), so a check
    // of a limit never decides on one: test isHeld() or fits() and say why.
    std::partial_ordering operator<=>(const Money& o) const
    {
        if (!isHeld() || !o.isHeld())
            return std::partial_ordering::unordered;
        return m_v <=> o.m_v;
    }
    bool operator==(const Money&) const = default;

private:
    // Never the result of a sum that fits: the negation of no amount.
    static constexpr int64_t OverflowUnits = INT64_MIN;
    // Next to it, never a result either: a sum that lands there overflows.
    static constexpr int64_t UnreadUnits = INT64_MIN + 1;
    static constexpr Money result(int64_t units) { return units == UnreadUnits ? overflow() : fromUnits(units); }
    // What a figure made of `a` and `b` is when one of them is not held:
    // unread when either is, else an overflow.
    static Money notHeld(Money a, Money b) { return a.isUnread() || b.isUnread() ? unread() : overflow(); }
    int64_t m_v = 0;
};

// A whole number that may be unread as a box or a line shows it, and as a
// cell's value: the number, or the mark's text (Money::unreadText()), which
// no sum or workbook takes for a number.
template <class T>
QString heldText(const Held<T>& h)
{
    return h.isHeld() ? QString::number(*h) : Money::unreadText();
}
template <class T>
QVariant heldValue(const Held<T>& h)
{
    return h.isHeld() ? QVariant::fromValue(*h) : QVariant(Money::unreadText());
}

namespace fmt {
// Dates and times are written one way everywhere, whatever the machine's
// locale: 2026-12-14, 2026-12-14 10:43:48.
inline const QString DateDisplay = QStringLiteral("yyyy-MM-dd");
QString date(const QDate& d);
QString dateTime(const QDateTime& t);
QString time(const QTime& t);  // 10:43:48
// 2026-12-14 10:43, where a list shows no seconds.
QString dateTimeMinutes(const QDateTime& t);
// "yyyymmdd" shown as "####-##-##"; other lengths as they are.
QString date(const QString& yyyymmdd);
// "hhmm" shown as "##:##".
QString time(const QString& hhmm);
// "#,##0.00"
QString money(const Money& m);
// A plain decimal text ("-1234567.5") with its whole part grouped by commas
// ("-1,234,567.5"); a count the same way.
QString grouped(const QString& plain);
QString grouped(qint64 n);
} // namespace fmt

} // namespace k7

#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace k7 {

// Exact money: a 64-bit count of ten-thousandths. Amounts never pass
// through binary floating point.
//
// Arithmetic never wraps: a result beyond 64 bits is the overflow value,
// which stays overflow through every later sum and never fits(). A store
// tests fits() on every amount it writes, so an overflow is refused there.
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
    // The largest amount a column and every sum of it can hold on either
    // engine: 9,999,999,999,999.99 (13 whole digits). SQLite keeps NUMERIC
    // as a double, exact to the cent only below 2^46 (about 7 * 10^13);
    // PostgreSQL's NUMERIC(18,2) takes more.
    static constexpr Money amountLimit() { return fromUnits(99'999'999'999'999'900LL); }

    // Text from the engines and files: "1234.5", "-0.05", "1,234.50";
    // a fifth decimal rounds. False on anything else, nothing read.
    // What a user types goes through readNumber (TypedNumber.h) instead.
    static bool parse(const QString& text, Money* out);
    static Money fromString(const QString& text);  // 0 when unreadable
    static Money fromString(QStringView text);
    // Database values: NUMERIC comes as text or number.
    static Money fromVariant(const QVariant& v);
    // A database's floating-point amount, as fromVariant reads it.
    static Money fromDouble(double d);

    int64_t units() const { return m_v; }
    int64_t wholePart() const { return m_v / Scale; }
    // Rounded half away from zero to `decimals` places (0..4).
    Money rounded(int decimals = 2) const;
    bool isZero() const { return m_v == 0; }
    bool isNegative() const { return m_v < 0; }
    bool overflowed() const { return m_v == OverflowUnits; }
    // Within amountLimit() either way (never an overflow).
    bool fits() const { return !overflowed() && m_v >= -amountLimit().m_v && m_v <= amountLimit().m_v; }
    // No more decimals than `decimals`.
    bool hasAtMostDecimals(int decimals) const;

    // "1234.50": the form written into statements and files.
    QString toPlain(int decimals = 2) const;
    // "1,234.50": the "#,##0.00" display form.
    QString toDisplay(int decimals = 2) const;
    QVariant toVariant() const { return toPlain(4); }

    Money operator+(Money o) const
    {
        int64_t r = 0;
        return overflowed() || o.overflowed() || __builtin_add_overflow(m_v, o.m_v, &r) ? overflow() : fromUnits(r);
    }
    Money operator-(Money o) const
    {
        int64_t r = 0;
        return overflowed() || o.overflowed() || __builtin_sub_overflow(m_v, o.m_v, &r) ? overflow() : fromUnits(r);
    }
    Money operator-() const { return overflowed() ? overflow() : fromUnits(-m_v); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Times a whole count (spots, quantities).
    Money operator*(int64_t n) const
    {
        int64_t r = 0;
        return overflowed() || __builtin_mul_overflow(m_v, n, &r) ? overflow() : fromUnits(r);
    }
    // Times a rate given as ten-thousandths (a 12.5% discount is 1250), rounded to the unit.
    Money timesRate(int64_t rateTenThousandths) const;
    // The overflow value orders below every other amount: test fits() or
    // overflowed() before a comparison that guards a limit.
    auto operator<=>(const Money&) const = default;

private:
    // Never the result of a sum that fits: the negation of no amount.
    static constexpr int64_t OverflowUnits = INT64_MIN;
    int64_t m_v = 0;
};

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
} // namespace fmt

} // namespace k7

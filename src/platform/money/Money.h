#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace k7 {

// Exact money: a 64-bit count of ten-thousandths. Amounts never pass
// through binary floating point.
class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t tenThousandths) { Money m; m.m_v = tenThousandths; return m; }
    static constexpr Money fromInt(int64_t whole) { return fromUnits(whole * Scale); }
    // "1234.5", "-0.05", "1,234.50"; false on anything else.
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

    // "1234.50": the form written into statements and files.
    QString toPlain(int decimals = 2) const;
    // "1,234.50": the "#,##0.00" display form.
    QString toDisplay(int decimals = 2) const;
    QVariant toVariant() const { return toPlain(4); }

    Money operator+(Money o) const { return fromUnits(m_v + o.m_v); }
    Money operator-(Money o) const { return fromUnits(m_v - o.m_v); }
    Money operator-() const { return fromUnits(-m_v); }
    Money& operator+=(Money o) { m_v += o.m_v; return *this; }
    Money& operator-=(Money o) { m_v -= o.m_v; return *this; }
    // Times a whole count (spots, quantities).
    Money operator*(int64_t n) const { return fromUnits(m_v * n); }
    // Times a rate given as ten-thousandths (a 12.5% discount is 1250), rounded to the unit.
    Money timesRate(int64_t rateTenThousandths) const;
    auto operator<=>(const Money&) const = default;

private:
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

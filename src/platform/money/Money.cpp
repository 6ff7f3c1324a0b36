#include "platform/money/Money.h"

#include "platform/money/TypedNumber.h"

#include <algorithm>
#include <cmath>

namespace k7 {

__extension__ typedef __int128 Int128;

namespace {

// Ten-thousandths as read, when they are an amount Money holds: within
// 64 bits and neither the overflow nor the unread value.
bool heldUnits(Int128 magnitude, bool negative, Money* out)
{
    const Int128 v = negative ? -magnitude : magnitude;
    // The two least values of 64 bits are the overflow and unread marks.
    if (v > static_cast<Int128>(INT64_MAX) || v <= static_cast<Int128>(INT64_MIN + 1))
        return false;
    *out = Money::fromUnits(static_cast<int64_t>(v));
    return true;
}

// The plain form the engines hand back ("-1234.5000"), read without the
// temporaries of the general path; false where that path must decide.
bool parsePlain(QStringView t, Money* out)
{
    qsizetype i = 0;
    const bool neg = !t.isEmpty() && t[0] == u'-';
    if (neg)
        ++i;
    int64_t whole = 0;
    int wholeDigits = 0, fracDigits = 0;
    int64_t frac = 0;
    bool dot = false, up = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == u'.' && !dot) {
            dot = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        if (!dot) {
            // 922,337,203,685,477 is the most Money holds: 15 digits.
            if (++wholeDigits > 15)
                return false;
            whole = whole * 10 + (c - u'0');
        } else if (fracDigits < 4) {
            frac = frac * 10 + (c - u'0');
            ++fracDigits;
        } else if (fracDigits++ == 4) {
            up = c >= u'5';
        }
    }
    if (wholeDigits == 0 && fracDigits == 0)
        return false;
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    // Keep four places; round the fifth half away from zero.
    return heldUnits(static_cast<Int128>(whole) * Money::Scale + frac + (up ? 1 : 0), neg, out);
}

// Any other form: blanks, thousands separators in place, a sign, full-width
// characters; a fifth decimal rounds, nothing is ever read in part.
bool parseGeneral(QStringView input, Money* out)
{
    const detail::ScannedNumber s = detail::scanNumber(input);
    if (s.fault != NumberReading::Fault::None || s.wholeDigits > 15)
        return false;
    // Keep four places; round the fifth half away from zero.
    return heldUnits(static_cast<Int128>(s.whole) * Money::Scale + s.fraction + (s.fifth >= 5 ? 1 : 0), s.negative,
                     out);
}

bool isBlank(QStringView text)
{
    for (QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

} // namespace

bool Money::parse(const QString& input, Money* out)
{
    return parsePlain(input, out) || parseGeneral(input, out);
}

Money Money::fromString(const QString& text)
{
    return fromString(QStringView(text));
}

Money Money::fromString(QStringView text)
{
    Money m;
    if (parsePlain(text, &m) || parseGeneral(text, &m))
        return m;
    return isBlank(text) ? Money() : unread();
}

Money Money::fromDouble(double d)
{
    // SQLite hands NUMERIC back as a double: go through its decimal text
    // to four places, which is exact for amounts of up to 15 digits.
    // Infinite, NaN or far beyond 64 bits: no amount Money holds (nearer
    // ones the text tells).
    if (!std::isfinite(d) || std::fabs(d) >= 1e16)
        return unread();
    return fromString(QString::number(d, 'f', 4));
}

QString Money::overflowText()
{
    return QStringLiteral("溢出");
}

QString Money::unreadText()
{
    return QStringLiteral("无法读取");
}

Money Money::fromVariant(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.isNull() || !v.isValid())
        return Money();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: {
        const Money m = fromInt(v.toLongLong());
        return m.overflowed() ? unread() : m;
    }
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        const Money m = fromInt(n);
        return !ok || n < 0 || m.overflowed() ? unread() : m;
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return fromDouble(v.toDouble());
    default:
        return fromString(v.toString());
    }
}

Money Money::rounded(int decimals) const
{
    if (!isHeld())
        return *this;
    decimals = qBound(0, decimals, 4);
    int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    if (step == 1)
        return *this;
    const Int128 a = m_v < 0 ? -static_cast<Int128>(m_v) : m_v;
    const Int128 r = ((a + step / 2) / step) * step;
    if (r >= static_cast<Int128>(INT64_MAX))
        return overflow();
    return result(m_v < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r));
}

bool Money::hasAtMostDecimals(int decimals) const
{
    return isHeld() && rounded(decimals) == *this;
}

QString Money::toPlain(int decimals) const
{
    // Shown where an amount could not be held or read; a store never
    // writes either (an unread one it writes back as its row holds it).
    if (overflowed())
        return overflowText();
    if (isUnread())
        return unreadText();
    const Money r = rounded(decimals);
    const int64_t a = r.m_v < 0 ? -r.m_v : r.m_v;
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        QString frac = QStringLiteral("%1").arg(a % Scale, 4, 10, QLatin1Char('0'));
        s += QLatin1Char('.') + frac.left(decimals);
    }
    return (r.m_v < 0 ? QStringLiteral("-") : QString()) + s;
}

Held<double> Money::toDouble() const
{
    if (!isHeld())
        return Held<double>::unread();
    return static_cast<double>(m_v) / static_cast<double>(Scale);
}

QVariant Money::shownValue() const
{
    if (const Held<double> d = toDouble(); d.isHeld())
        return *d;
    return toPlain();
}

QString Money::toDisplay(int decimals) const
{
    const QString plain = toPlain(decimals);
    return isHeld() ? fmt::grouped(plain) : plain;
}

Money Money::timesRate(int64_t rate) const
{
    if (!isHeld())
        return *this;
    const Int128 p = static_cast<Int128>(m_v) * rate;
    const Int128 a = p < 0 ? -p : p;
    const Int128 r = (a + Scale / 2) / Scale;
    if (r >= static_cast<Int128>(INT64_MAX))
        return overflow();
    return result(p < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r));
}

namespace fmt {

QString date(const QDate& d)
{
    return d.toString(DateDisplay);
}

QString dateTime(const QDateTime& t)
{
    return t.toString(DateDisplay + QStringLiteral(" HH:mm:ss"));
}

QString time(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString dateTimeMinutes(const QDateTime& t)
{
    return t.toString(DateDisplay + QStringLiteral(" HH:mm"));
}

QString date(const QString& d)
{
    if (d.size() != 8)
        return d;
    return d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2);
}

QString time(const QString& t)
{
    if (t.size() != 4)
        return t;
    return t.left(2) + QLatin1Char(':') + t.mid(2, 2);
}

QString grouped(const QString& plain)
{
    const bool neg = plain.startsWith(QLatin1Char('-'));
    const QString body = neg ? plain.mid(1) : plain;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? body : body.left(dot);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (neg ? QStringLiteral("-") : QString()) + whole + (dot < 0 ? QString() : body.mid(dot));
}

QString grouped(qint64 n)
{
    return grouped(QString::number(n));
}

QString money(const Money& m)
{
    return m.toDisplay(2);
}

} // namespace fmt
} // namespace k7

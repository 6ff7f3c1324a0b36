/*
 * Reads numbers as a user types them into exact Money values, and checks typed texts against a
 * column's limits. scanNumber walks the text once, folding full-width digits, point, comma and
 * signs to their plain forms, and yields a sign, the whole digits, the first four decimals and the
 * fifth. readNumber turns that into 128-bit ten-thousandths, tests it against a NumberRange and
 * keeps the first fault, which message() words for the field. decimal and percentOf derive a range
 * from a column's precision and scale. The remaining helpers serve key filters and text checks:
 * beginsNumber probes whether more digits could complete a text, and the others count characters
 * and check "yyyymmdd" and "yyyymm" texts.
 */
#include "platform/money/TypedNumber.h"

#include <QDate>

#include <algorithm>

namespace k7 {

// Wide enough for 15 whole digits times Scale plus the fraction (up to about 10^19), which a
// 64-bit value cannot hold before the range check.
__extension__ typedef __int128 Int128;

namespace detail {

namespace {

// The plain form of a full-width character a Chinese input method types in
// its full-width mode; 0 when it has none.
char16_t plainForm(char16_t c)
{
    // The full-width digits run in order, so U+FF13 gives '3'.
    if (c >= 0xFF10 && c <= 0xFF19)
        return char16_t(u'0' + (c - 0xFF10));
    switch (c) {
    case 0xFF0E: return u'.';
    case 0xFF0C: return u',';
    case 0xFF0D: return u'-';
    case 0xFF0B: return u'+';
    default: return 0;
    }
}

// A character with no full-width plain form is kept as it is.
char16_t plainChar(char16_t c)
{
    const char16_t p = plainForm(c);
    return p ? p : c;
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

ScannedNumber scanNumber(QStringView t)
{
    ScannedNumber s;
    qsizetype begin = 0, end = t.size();
    while (begin < end && t[begin].isSpace())
        ++begin;
    while (end > begin && t[end - 1].isSpace())
        --end;
    // Blank or all-space text is Empty rather than NotANumber.
    if (begin == end) {
        s.fault = NumberReading::Fault::Empty;
        return s;
    }
    // A digit of another script decides the message before anything else.
    for (qsizetype i = begin; i < end; ++i) {
        // Full-width digits are folded first, so only digits of other scripts reach ForeignDigit,
        // ahead of any syntax fault.
        const char16_t c = plainChar(t[i].unicode());
        if (!isAsciiDigit(c) && QChar(c).isDigit()) {
            s.fault = NumberReading::Fault::ForeignDigit;
            return s;
        }
    }
    // Every early return below reports NotANumber; only a complete scan reaches None.
    s.fault = NumberReading::Fault::NotANumber;
    qsizetype i = begin;
    // A sign is taken only in the first place; a second sign stops the digit loop and the text is
    // refused.
    if (const char16_t c = plainChar(t[i].unicode()); c == u'-' || c == u'+') {
        s.negative = c == u'-';
        ++i;
    }
    // Whole part: digits, commas only between groups of three.
    int digits = 0, group = 0, groups = 0;
    bool commas = false;
    for (; i < end; ++i) {
        const char16_t c = plainChar(t[i].unicode());
        if (isAsciiDigit(c)) {
            ++digits;
            ++group;
            // Leading zeros are not significant; only the first 18 significant digits go into
            // whole, so it cannot overflow, while wholeDigits keeps counting so unitsOf can refuse
            // a longer number.
            if (s.wholeDigits > 0 || c != u'0') {
                if (++s.wholeDigits <= 18)
                    s.whole = s.whole * 10 + (c - u'0');
            }
        } else if (c == u',') {
            // The first group holds 1 to 3 digits, every later one 3.
            if (group == 0 || group > 3 || (groups > 0 && group != 3))
                return s;
            // "1,234,567" passes with groups of 1, 3 and 3; ",123" and "1,23,456" are refused
            // here.
            commas = true;
            ++groups;
            group = 0;
        } else {
            break;
        }
    }
    // The last group after a comma must hold three digits, so "12,34" is refused.
    if (commas && group != 3)
        return s;
    // Decimal part.
    int decimals = 0;
    if (i < end && plainChar(t[i].unicode()) == u'.') {
        for (++i; i < end; ++i) {
            const char16_t c = plainChar(t[i].unicode());
            if (!isAsciiDigit(c))
                return s;
            ++decimals;
            // Decimals past the fifth are dropped, but lastDecimal still tracks them, so
            // "1.000001" has lastDecimal 6 and a range refuses it; trailing zeros never move it,
            // so "1.50000" has lastDecimal 1.
            if (decimals <= 4)
                s.fraction = s.fraction * 10 + (c - u'0');
            else if (decimals == 5)
                s.fifth = c - u'0';
            if (c != u'0')
                s.lastDecimal = decimals;
        }
    }
    // Trailing text or no digits at all ("-", ".") is refused; "5." and ".5" both read.
    if (i != end || digits + decimals == 0)
        return s;
    // The fraction is scaled to ten-thousandths: "1.5" holds 5, which becomes 5000.
    for (int k = decimals; k < 4; ++k)
        s.fraction *= 10;
    s.fault = NumberReading::Fault::None;
    return s;
}

} // namespace detail

namespace {

using detail::ScannedNumber;

// The scanned number in ten-thousandths, when it fits 64 bits at all.
bool unitsOf(const ScannedNumber& s, Int128* units)
{
    // More than 15 significant whole digits is refused outright; within 15 the product may still
    // exceed 64 bits, which the range check in readNumber catches.
    if (s.wholeDigits > 15)
        return false;
    *units = static_cast<Int128>(s.whole) * Money::Scale + s.fraction;
    if (s.negative)
        *units = -*units;
    return true;
}

} // namespace

NumberRange NumberRange::decimal(int precision, int scale)
{
    // NUMERIC(10,2): wholeDigits is min(8, 13) = 8, top is 10^12, unit is 100, so most is
    // 99,999,999.99.
    scale = qBound(0, scale, 4);
    // SQLite keeps a NUMERIC as a double: fifteen significant digits in all
    // are what it stores exactly, decimals included.
    const int wholeDigits = std::min(precision - scale, 15 - scale);
    if (wholeDigits >= 13)
        return {scale, -Money::amountLimit(), Money::amountLimit()};
    int64_t top = Money::Scale;
    for (int i = 0; i < wholeDigits; ++i)
        top *= 10;
    int64_t unit = 1;
    for (int i = scale; i < 4; ++i)
        unit *= 10;
    // 10^(p-s) less one unit of the last place.
    const Money most = Money::fromUnits(top - unit);
    return {scale, -most, most};
}

// NUMERIC(5,4) as a percent: the fraction's most, 9.9999 with 4 decimals, becomes 999.99 with 2.
NumberRange NumberRange::percentOf(int precision, int scale)
{
    // The fraction's range a hundred times, two places fewer.
    NumberRange r = decimal(precision, scale);
    r.decimals = scale < 2 ? 0 : scale - 2;
    r.most = r.most * 100;
    r.least = r.least * 100;
    // A range times 100 that passes amountLimit (or overflows) is held to amountLimit.
    if (!r.most.fits()) {
        r.most = Money::amountLimit();
        r.least = -Money::amountLimit();
    }
    return r;
}

// Checks run in order: scan, too large, too small, decimals, so an out-of-range number with too
// many decimals is reported as out of range.
NumberReading readNumber(QStringView typed, const NumberRange& range)
{
    NumberReading r;
    const ScannedNumber s = detail::scanNumber(typed);
    r.fault = s.fault;
    if (s.fault != NumberReading::Fault::None)
        return r;
    Int128 units = 0;
    const bool held = unitsOf(s, &units);
    // A bound that is no amount (an overflow) lets nothing past its side.
    const Held<int64_t> most = range.most.units(), least = range.least.units();
    if (!held || most.isUnread() || units > *most) {
        // A number too long to hold is TooSmall when negative, TooLarge otherwise.
        r.fault = s.negative && !held ? NumberReading::Fault::TooSmall : NumberReading::Fault::TooLarge;
        return r;
    }
    if (least.isUnread() || units < *least) {
        r.fault = NumberReading::Fault::TooSmall;
        return r;
    }
    if (s.lastDecimal > range.decimals) {
        r.fault = NumberReading::Fault::Decimals;
        return r;
    }
    // Within both bounds, so the value fits 64 bits.
    r.value = Money::fromUnits(static_cast<int64_t>(units));
    return r;
}

QString NumberReading::message(const QString& field, const NumberRange& range) const
{
    switch (fault) {
    case Fault::None: return {};
    case Fault::Empty: return QStringLiteral("%1不能为空!").arg(field);
    case Fault::NotANumber: return QStringLiteral("%1必须是数字!").arg(field);
    case Fault::ForeignDigit: return QStringLiteral("%1中有不能识别的数字,请用0-9输入!").arg(field);
    case Fault::Decimals:
        return range.decimals == 0 ? QStringLiteral("%1必须是整数!").arg(field)
                                   : QStringLiteral("%1最多只能有%2位小数!").arg(field).arg(range.decimals);
    // The bounds show grouped, with the range's own decimals.
    case Fault::TooLarge: return QStringLiteral("%1不能大于%2!").arg(field, range.most.toDisplay(range.decimals));
    case Fault::TooSmall: return QStringLiteral("%1不能小于%2!").arg(field, range.least.toDisplay(range.decimals));
    }
    return {};
}

QString plainNumberText(QStringView typed)
{
    QString out;
    out.reserve(typed.size());
    // Each character maps to exactly one, so the result has the input's length.
    for (QChar c : typed)
        out += QChar(detail::plainChar(c.unicode()));
    return out;
}

char16_t plainDigit(QChar c)
{
    const char16_t p = detail::plainChar(c.unicode());
    return detail::isAsciiDigit(p) ? p : 0;
}

QString numberText(const Money& value)
{
    QString s = value.toPlain(4);
    // "1200.0000" loses zeros down to "1200." and then the point; "0.8500" stops at "0.85".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

bool beginsNumber(QStringView typed)
{
    // A group after a comma takes three digits: at most three more make it one.
    QString probe = plainNumberText(typed);
    // "1,5" becomes "1,500" at the third zero; "-" becomes "-0"; an empty text becomes "0", so it
    // counts as a beginning.
    for (int more = 0; more <= 3; ++more, probe += QLatin1Char('0'))
        if (detail::scanNumber(probe).fault == NumberReading::Fault::None)
            return true;
    return false;
}

qsizetype characterCount(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair counts as one character; a lone surrogate counts as one too.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString leftCharacters(QStringView text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype n = 0; n < count && units < text.size(); ++n)
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units).toString();
}

QString textTooLong(QStringView text, int width, const QString& field)
{
    // A width of 0 or less means no limit.
    if (width <= 0 || characterCount(text) <= width)
        return {};
    return QStringLiteral("%1不能超过%2个字符!").arg(field).arg(width);
}

namespace {

// The value of `digits` plain digits at `at`, or -1.
int plainDigits(QStringView text, qsizetype at, qsizetype digits)
{
    int v = 0;
    for (qsizetype i = at; i < at + digits; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

QString notADay(const QString& field)
{
    return QStringLiteral("%1不是有效的日期!").arg(field);
}

} // namespace

QString notADate(QStringView text, const QString& field)
{
    if (text.isEmpty())
        return {};
    if (text.size() != 8)
        return notADay(field);
    const int year = plainDigits(text, 0, 4), month = plainDigits(text, 4, 2), day = plainDigits(text, 6, 2);
    // Year 0 is refused; QDate::isValid rejects days that do not exist, such as 20230229.
    if (year < 1 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return notADay(field);
    return {};
}

QString notAMonth(QStringView text, const QString& field)
{
    if (text.isEmpty())
        return {};
    // Anything but six characters gives -1 and so the month fault.
    const int year = text.size() == 6 ? plainDigits(text, 0, 4) : -1;
    const int month = text.size() == 6 ? plainDigits(text, 4, 2) : -1;
    if (year < 1 || month < 1 || month > 12)
        return QStringLiteral("%1不是有效的月份!").arg(field);
    return {};
}

} // namespace k7

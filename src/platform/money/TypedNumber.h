#pragma once
#include "platform/money/Money.h"

#include <QString>
#include <QStringView>

namespace k7 {

// What a column holds of a number: the decimals it keeps and its range.
// A typed number is read against it whole or refused; nothing is cut off
// or rounded on the way.
struct NumberRange {
    int decimals = 2;  // 0..4
    Money least = -Money::amountLimit();
    Money most = Money::amountLimit();

    // Money columns (NUMERIC(18,2)) as far as an amount can be held.
    static NumberRange amount() { return {}; }
    // A column of whole numbers within [least, most].
    static NumberRange whole(qint64 least, qint64 most) { return {0, Money::fromInt(least), Money::fromInt(most)}; }
    static NumberRange integer() { return whole(-2147483647LL - 1, 2147483647LL); }      // INTEGER
    static NumberRange smallInt() { return whole(-32768, 32767); }                      // SMALLINT
    // NUMERIC(precision, scale), precision - scale at most 13 (amountLimit).
    static NumberRange decimal(int precision, int scale);
    // A fraction column NUMERIC(precision, scale) typed as percent: two
    // places fewer, a hundred times the range.
    static NumberRange percentOf(int precision, int scale);
    NumberRange nonNegative() const { NumberRange r = *this; r.least = Money(); return r; }
};

// A number as typed: its value, or why it was refused.
struct NumberReading {
    enum class Fault {
        None,
        Empty,         // nothing but blanks
        NotANumber,    // letters, a second point, a comma out of place, an exponent ...
        ForeignDigit,  // a digit of another script than 0-9 (full-width ones are read)
        Decimals,      // more decimals than the column keeps
        TooLarge,
        TooSmall,
    };
    Fault fault = Fault::Empty;
    Money value;

    bool ok() const { return fault == Fault::None; }
    bool empty() const { return fault == Fault::Empty; }
    // The whole part of the number read; 0 when none was (an empty or a
    // refused text, which a check refuses before anything counts it).
    qint64 whole() const
    {
        const Held<int64_t> n = value.wholePart();
        return ok() && n.isHeld() ? *n : 0;
    }
    // Why the text was refused, naming the field ("单价最多只能有2位小数!");
    // empty when it was read.
    QString message(const QString& field, const NumberRange& range) const;
};

// A number a window showed from the stored row, with the decimals it was
// shown with. While its box or cell still shows it so, the user did not
// touch it: it is handed on as it is, whatever today's range, and the
// store judges it against its stored row.
struct StoredNumber {
    Money value;
    int decimals = 2;
    // True when `text` is how it was shown: grouped ("1,234.50"), or plain
    // ("1234.50", as an amount box shows it while it has the focus).
    bool shownAs(QStringView text) const
    {
        return text == value.toDisplay(decimals) || text == value.toPlain(decimals);
    }
};

// Reads a typed number: blanks around it, an optional sign, digits with
// an optional point, commas only as thousands separators in their place
// ("12,345.60"); full-width digits, point, comma and signs count as their
// plain forms. Decimals beyond the range's are refused unless they are
// zeros; so is a value outside the range.
NumberReading readNumber(QStringView typed, const NumberRange& range = NumberRange::amount());

// The typed text with full-width digits, point, comma and signs as their
// plain forms; everything else as it is.
QString plainNumberText(QStringView typed);

// The digit 0-9 a character stands for as a typed number reads it: a plain
// digit itself, a full-width one its plain form; 0 for anything else.
char16_t plainDigit(QChar c);

// The shortest plain text of an exact value: "1200", "0.85", "-3.5", "0".
QString numberText(const Money& value);

// True when `typed` is the beginning of a number readNumber reads: more
// digits can still make it one ("-", "12.", "1,5" on its way to "1,500";
// full-width forms count as plain). What a key filter lets through.
bool beginsNumber(QStringView typed);

namespace detail {
// A number's parts as scanned, before any range: the reader of typed
// numbers and Money::parse share it.
struct ScannedNumber {
    NumberReading::Fault fault = NumberReading::Fault::Empty;  // None, Empty, NotANumber or ForeignDigit
    bool negative = false;
    int64_t whole = 0;     // the first 18 significant digits of the whole part
    int wholeDigits = 0;   // significant digits of the whole part
    int64_t fraction = 0;  // the first four decimals, in ten-thousandths
    int fifth = 0;         // the fifth decimal
    int lastDecimal = 0;   // place of the last decimal that is not 0
};
ScannedNumber scanNumber(QStringView text);
} // namespace detail

// A text's length as PostgreSQL counts it (characters, not UTF-16 units).
qsizetype characterCount(QStringView text);
// The first `count` characters of `text`, one outside the basic plane kept whole.
QString leftCharacters(QStringView text, qsizetype count);
// Why a text does not fit a column of `width` characters ("备注不能超过500个字符!"),
// or empty when it fits (or the width is 0: no limit).
QString textTooLong(QStringView text, int width, const QString& field);

// Why a text is no day of a "yyyymmdd" column: eight plain digits naming a
// day that exists (years 0001 to 9999), or nothing. Names the field
// ("收款日期不是有效的日期!"); empty when it is a day or empty (a store
// that needs a date says so itself).
QString notADate(QStringView text, const QString& field);
// The same for a month of a "yyyymm" column.
QString notAMonth(QStringView text, const QString& field);

} // namespace k7

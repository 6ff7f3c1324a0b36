/*
 * Turns stored cell values into shown text and typed text back into stored values, and reads the
 * drop-down list syntax of columns. formatValue() picks a path by the value's type and the
 * column's picture: dates and times through the shared formatters, pictures containing a '0'
 * through formatNumber(), older pictures through settingPicture() first, anything else through a
 * '#' mask. parseValue() undoes the separators that formatting adds, ComboList::parse() splits a
 * list once so lookups by key and display column need no reparsing, and keyAllowed() judges each
 * typed character.
 */
#include "platform/grid/GridFormat.h"

#include "platform/money/Money.h"
#include "platform/money/TypedNumber.h"

#include <cmath>
#include <limits>

namespace k7::grid {
namespace {

bool isNumericPicture(const QString& f)
{
    // A '0' marks a numeric picture; masks use only '#' for the value's characters.
    return f.contains(QLatin1Char('0'));
}

QString formatNumber(const QVariant& value, const QString& f)
{
    const bool percent = f.endsWith(QLatin1Char('%'));
    const QString pic = percent ? f.chopped(1) : f;
    const int dot = pic.indexOf(QLatin1Char('.'));
    // The characters after the dot give the decimals: "#,##0.00" gives 2, "0.0%" (its '%' already
    // cut) gives 1.
    const int decimals = dot < 0 ? 0 : int(pic.size() - dot - 1);
    const bool grouped = pic.contains(QLatin1Char(','));

    QString plain;
    // Percents need the value scaled and more than four decimals go past the exact text path here,
    // so both go through double.
    if (!percent && decimals <= 4 && value.typeId() == QMetaType::QString) {
        // Amounts given as text stay exact.
        Money m;
        if (!Money::parse(value.toString(), &m))
            return value.toString();
        plain = m.rounded(decimals).toPlain(decimals);
    } else {
        bool ok = false;
        double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        if (percent)
            d *= 100.0;
        static constexpr qint64 scale[] = {1, 10, 100, 1000, 10000};
        // Below 1e13 the value times at most 10000 stays well inside qint64, so the integer split
        // below is exact; larger values or more decimals fall back to QString::number.
        if (decimals <= 4 && std::abs(d) < 1e13) {
            // Halves round away from zero, as amounts do everywhere else; the
            // nudge keeps 1.005 (stored as 1.00499...) rounding up as written.
            const qint64 n = std::llround(d * double(scale[decimals]) * (1.0 + 8 * std::numeric_limits<double>::epsilon()));
            // Tracing 1234.5 under "#,##0.00": n is 123450, the whole part 1234 and the
            // zero-padded remainder "50" give "1234.50" before grouping; 0.1234 under "0.0%"
            // becomes 12.34, n 123, then "12.3%".
            const qint64 a = n < 0 ? -n : n;
            plain = QString::number(a / scale[decimals]);
            if (decimals > 0)
                plain += QLatin1Char('.') + QStringLiteral("%1").arg(a % scale[decimals], decimals, 10, QLatin1Char('0'));
            if (n < 0)
                plain.prepend(QLatin1Char('-'));
        } else {
            plain = QString::number(d, 'f', decimals);
        }
        // Counts the zeros plus the sign and the dot: this equals the length only when every digit
        // is zero, so "-0.00" (3 + 1 + 1 = 5) loses its sign.
        if (plain.startsWith(QLatin1Char('-')) && plain.count(QLatin1Char('0')) + 1 + (decimals ? 1 : 0) == plain.size())
            plain.remove(0, 1);  // no "-0.00"
    }
    if (grouped)
        plain = fmt::grouped(plain);
    return percent ? plain + QLatin1Char('%') : plain;
}

QString applyMask(const QString& text, const QString& mask)
{
    // A value whose length does not match the '#' count is shown raw rather than half masked.
    if (text.size() != mask.count(QLatin1Char('#')))
        return text;
    QString out;
    out.reserve(mask.size());
    int i = 0;
    for (QChar m : mask)
        out += m == QLatin1Char('#') ? text.at(i++) : m;
    return out;
}

} // namespace

QString formatValue(const QVariant& value, DataType type, const QString& format)
{
    // Booleans show no text: their cell shows a check box from CheckStateRole.
    if (!value.isValid() || value.isNull() || type == DataType::Boolean)
        return QString();
    if (value.typeId() == QMetaType::QDateTime)
        return fmt::dateTime(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return fmt::date(value.toDate());
    if (value.typeId() == QMetaType::QTime)
        return fmt::time(value.toTime());
    if (format.isEmpty()) {
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    }
    if (isNumericPicture(format))
        return formatNumber(value, format);
    // Pictures written the old way ("#,###.##", "#.###%") are numbers: read
    // as a digit mask they turned 437920 into "4,379.20".
    if (const QString picture = settingPicture(format); picture != format && isNumericPicture(picture))
        return formatNumber(value, picture);
    return applyMask(value.toString(), format);
}

QString settingPicture(const QString& picture)
{
    const QString f = picture.trimmed();
    if (f == QLatin1String("#,###.##"))
        return QStringLiteral("#,##0.00");
    if (f == QLatin1String("#,###"))
        return QStringLiteral("#,##0");
    // Any picture ending in '%' becomes one decimal, "#.###%" included.
    if (f.endsWith(QLatin1Char('%')))
        return QStringLiteral("0.0%");
    if (f == QLatin1String("00:00"))
        return QStringLiteral("##:##");
    return f;
}

QVariant parseValue(const QString& text, DataType type)
{
    bool ok = true;
    switch (type) {
    case DataType::Integer: {
        // Empty text is an empty cell, not zero.
        if (text.trimmed().isEmpty())
            return QVariant();
        // Group separators go first, so "1,500" reads as 1500.
        const qlonglong v = QString(text).remove(QLatin1Char(',')).trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case DataType::Number: {
        if (text.trimmed().isEmpty())
            return QVariant();
        const double v = QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case DataType::Boolean:
        // Only "1" or "true" in any case stores 1; every other text stores 0.
        return QVariant(text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    case DataType::Date:
    case DataType::Time:
        // Shown through a mask, stored without its separators.
        return QString(text).remove(QLatin1Char('-')).remove(QLatin1Char(':'));
    case DataType::Text:
        break;
    }
    return text;
}

ComboList ComboList::parse(const QString& text)
{
    ComboList list;
    if (text.isEmpty())
        return list;
    const QStringList pieces = text.split(QLatin1Char('|'));
    bool first = true;
    for (const QString& piece : pieces) {
        ComboEntry e;
        if (piece.startsWith(QLatin1Char('#')) && piece.contains(QLatin1Char(';'))) {
            const int semi = piece.indexOf(QLatin1Char(';'));
            QString head = piece.mid(1, semi - 1);
            const int star = head.indexOf(QLatin1Char('*'));
            if (star >= 0) {
                // Only the first keyed entry sets the display column: once an entry is keyed,
                // stars of later entries are cut from their keys but not read.
                if (first || !list.m_keyed)
                    list.m_displayColumn = head.mid(star + 1).toInt();
                head.truncate(star);
            }
            // For "#1*1;1\tX" the semicolon at 4 gives head "1*1", display column 1, key "1" and
            // columns "1" and "X".
            e.key = head;
            e.columns = piece.mid(semi + 1).split(QLatin1Char('\t'));
            list.m_keyed = true;
            first = false;
        } else {
            e.key = piece;
            e.columns = QStringList{piece};
        }
        list.m_entries.push_back(std::move(e));
    }
    return list;
}

int ComboList::indexOfKey(const QString& key) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key == key)
            return int(i);
    return -1;
}

QString ComboList::displayText(int index) const
{
    if (index < 0 || index >= int(m_entries.size()))
        return QString();
    const ComboEntry& e = m_entries[size_t(index)];
    // An empty plain piece, such as the first of "|A", is the blank choice and shows nothing.
    if (e.columns.size() == 1 && e.key.isEmpty())
        return QString();  // the blank choice
    // Plain lists show column 0, their only one; a display column beyond an entry's columns shows
    // nothing.
    const int col = m_keyed ? m_displayColumn : 0;
    return col < e.columns.size() ? e.columns.at(col) : QString();
}

QString ComboList::displayFor(const QVariant& stored) const
{
    const QString s = stored.toString();
    if (!m_keyed)
        return s;
    const int i = indexOfKey(s);
    // A stored value no entry has is shown as it is.
    return i < 0 ? s : displayText(i);
}

bool keyAllowed(KeyFilter filter, QChar ch, const QString& current)
{
    switch (filter) {
    case KeyFilter::None:
        return true;
    case KeyFilter::Digits:
        // Only ASCII digits pass; other characters that isDigit() accepts are refused.
        return ch.isDigit() && ch.unicode() < 128;
    case KeyFilter::Number:
        // What the typed-number reader takes, on its way: "-", "1.", "1,5"
        // towards "1,500"; never an exponent.
        return !ch.isSpace() && beginsNumber(current + ch);
    }
    return true;
}

} // namespace k7::grid

/*
 * Key filters and field checks for text boxes, grid editors and file cleanup. Each key filter
 * returns the key code it lets through, or 0 to drop it. The date and air-time checks read the
 * session's strToday and strDayStart, so they need a current Session. The e-mail check only looks
 * at the characters and their shape; it makes no lookup.
 */
#include "core/KeyFilters.h"

#include "platform/money/TypedNumber.h"
#include "platform/session/Session.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

namespace k7::core {

int FilterDigitKey(int key)
{
    // 8 (backspace) and the ten digits pass; every other code, signs and points included, becomes
    // 0.
    return (key == 8 || (key >= '0' && key <= '9')) ? key : 0;
}

int FilterNumberKey(int key, const QString& currentText)
{
    // Backspace always passes, whatever the text holds.
    if (key == 8)
        return key;
    // A code outside one UTF-16 unit cannot become a single QChar, so it is dropped before the
    // probe is built.
    if (key <= 0 || key > 0xFFFF)
        return 0;
    // The trailing "0" lets incomplete numbers ("-", "12.", "1e") through.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    const QChar typed(static_cast<char16_t>(key));
    // Example: "12" plus "." gives the probe "12.0", which matches, so the point passes; "-" typed
    // into an empty box gives "-0", which also matches.
    const QString probe = currentText + typed + QLatin1Char('0');
    if (number.match(probe).hasMatch())
        return key;
    // Whatever else the number reader takes: thousands separators on their
    // way ("1,5" before "1,500"), the full-width forms of an input method.
    // The reader refuses what is left unfinished ("1,5") when it is saved.
    return !typed.isSpace() && beginsNumber(currentText + typed) ? key : 0;
}

bool IsDateString(const QString& text)
{
    const QString& today = Session::current().strToday;
    // The text must be eight characters and as long as the session's strToday; an empty strToday
    // counts as eight.
    const int expected = today.isEmpty() ? 8 : today.size();
    if (text.size() != expected || text.size() != 8)
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    // The digits are read as yyyymmdd, and QDate rejects days such as "20230230".
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt()).isValid();
}

namespace {
// Reads the number made by the digits at the start of `t`, or 0 when it starts with none. Example:
// "0630x" gives 630.
int leadingInt(const QString& t)
{
    int i = 0;
    while (i < t.size() && t[i].isDigit())
        ++i;
    // At most the first nine digits are read, so the value stays within int.
    return i == 0 ? 0 : t.left(qMin(i, 9)).toInt();
}
} // namespace

bool IsValidAirTime(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(':'));
    // Colons are dropped, so "06:30" reads as 630 and is measured from the day start read the same
    // way. Example: with strDayStart "0600", d is 30, giving hour 0 and minute 30, which passes;
    // "05:00" gives -100 and fails.
    const int d = leadingInt(t.trimmed()) - leadingInt(Session::current().strDayStart.trimmed());
    return d >= 0 && d / 100 <= 23 && d % 100 <= 59;
}

bool IsValidEmail(const QString& text)
{
    auto allowed = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
            || u == '.';
    };
    if (!text.contains(QLatin1Char('@')))
        return false;
    const QStringList parts = text.split(QLatin1Char('@'));
    if (parts.size() != 2)
        return false;
    const QString& local = parts[0];
    const QString& domain = parts[1];
    if (local.isEmpty())
        return false;
    for (QChar c : local)
        if (!allowed(c))
            return false;
    if (domain.size() < 3 || !domain.contains(QLatin1Char('.')) || domain.contains(QLatin1String("..")))
        return false;
    for (QChar c : domain)
        if (!allowed(c))
            return false;
    for (const QString& piece : domain.split(QLatin1Char('.')))
        if (piece.isEmpty())
            return false;
    return true;
}

void DeleteFileQuiet(const QString& path)
{
    QFile f(path);
    // A missing path returns at once, with nothing reported.
    if (!f.exists())
        return;
    // A read-only file stays, as a delete without force would leave it.
    if (!(f.permissions() & QFileDevice::WriteUser))
        return;
    // The result of remove() is ignored, so a failed delete stays silent.
    f.remove();
}

} // namespace k7::core

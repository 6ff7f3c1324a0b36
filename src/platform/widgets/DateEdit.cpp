/*
 * Tracks typing in the date box with two pieces of state: m_fresh, which is true while the current
 * section has had nothing typed into it, and m_typed, which collects the digits and separators
 * typed since the cursor came into the box. keyPressEvent updates both around the base class's own
 * handling. After each digit, fromTyped tries m_typed as a whole date. Focus-in, a mouse press on
 * the line edit and the navigation keys call startOver to reset both.
 */
#include "platform/widgets/DateEdit.h"

#include "platform/money/Money.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace k7::ui {

namespace {
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isTypedSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char(' ');
}
// A whole date as typed: year first, with or without separators.
QDate wholeDate(const QString& typed)
{
    // `separated` takes a month and day of one or two digits, as in "2027/1/1". `bare` needs
    // exactly eight digits, so "202711" matches neither and gives an invalid date.
    static const QRegularExpression separated(QStringLiteral("^(\\d{4})[-/. ](\\d{1,2})[-/. ](\\d{1,2})$"));
    static const QRegularExpression bare(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch m = separated.match(typed);
    if (!m.hasMatch())
        m = bare.match(typed);
    if (!m.hasMatch())
        return {};
    // Out-of-range parts such as month 13 give an invalid QDate, and fromTyped ignores it.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}
} // namespace

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent) { init(); }

DateEdit::DateEdit(const QDate& date, QWidget* parent) : QDateEdit(date, parent) { init(); }

void DateEdit::init()
{
    setDisplayFormat(fmt::DateDisplay);
    // A click puts the cursor somewhere in a section: typing starts that section anew.
    lineEdit()->installEventFilter(this);
}

// The first non-letter of the display format, e.g. "-" for "yyyy-MM-dd". It is null when the
// format holds only letters, and then a typed separator is only swallowed.
QChar DateEdit::separator() const
{
    for (QChar c : displayFormat())
        if (!c.isLetter())
            return c;
    return {};
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses on the box's own line edit reset the typing. The event still goes on to the
    // base filter.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        startOver();
    return QDateEdit::eventFilter(watched, event);
}

void DateEdit::focusInEvent(QFocusEvent* event)
{
    startOver();
    QDateEdit::focusInEvent(event);
}

void DateEdit::startOver()
{
    m_fresh = true;
    m_typed.clear();
}

void DateEdit::fromTyped()
{
    const QDate d = wholeDate(m_typed);
    // An invalid or partial reading changes nothing, and the box keeps what section-by-section
    // typing made of it.
    if (d.isValid() && d != date())
        setDate(d);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    // Shift and keypad modifiers still count as plain, so keypad digits are handled here. A key
    // held with Ctrl or Alt takes the default path.
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (plain && isAsciiDigit(c)) {
        const Section before = currentSection();
        // Selecting the whole section before the base handler runs makes the digit replace the
        // section's content instead of being inserted into it.
        if (m_fresh && before != NoSection)
            setSelectedSection(before);
        QDateEdit::keyPressEvent(event);
        // A full section moves on by itself; the next section starts fresh.
        m_fresh = currentSection() != before;
        // The digit is added after the base handler has run. With "20270101", the eighth digit
        // makes m_typed a whole date.
        m_typed += c;
        fromTyped();
        return;
    }
    if (plain && isTypedSeparator(c)) {
        const QChar own = separator();
        m_typed += c;
        // When the box has just moved on by itself, the separator is accepted and dropped. After
        // the four year digits the cursor is already in the month, so "-" must not skip it.
        if (m_fresh || own.isNull()) {
            event->accept();  // the box has moved on already
            return;
        }
        // Otherwise the typed character is replaced by the box's own separator, so "/" in a "-"
        // box moves on as "-" would. Key_Minus is sent only when that separator is "-".
        QKeyEvent same(event->type(), own == QLatin1Char('-') ? Qt::Key_Minus : Qt::Key_unknown, event->modifiers(),
                       QString(own));
        QDateEdit::keyPressEvent(&same);
        event->setAccepted(same.isAccepted());
        m_fresh = true;
        return;
    }
    // Every other key is handled by the base class first, and the tracking state is adjusted
    // afterwards.
    QDateEdit::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Backspace:
        m_fresh = false;  // the section goes on being typed
        // Backspace takes back the last typed character, while Delete drops the whole typed
        // record.
        m_typed.chop(1);
        break;
    case Qt::Key_Delete:
        m_fresh = false;
        m_typed.clear();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // These keys move the cursor elsewhere, so the next typing starts over.
        startOver();
        break;
    default:
        break;
    }
}

} // namespace k7::ui

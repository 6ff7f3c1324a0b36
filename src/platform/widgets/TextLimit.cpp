#include "platform/widgets/TextLimit.h"

#include "platform/money/TypedNumber.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

namespace k7::ui {

namespace {

const char* const LimitProperty = "k7TextLimit";
const char* const NumberProperty = "k7NumberBox";
// Characters of the text the box last held: what it was given may exceed
// the limit, and the user may then shorten it but not lengthen it.
const char* const HeldProperty = "k7TextHeld";

// The one validator of a text box. QLineEdit validates only what the user
// types or pastes, never what setText gives it.
class BoxValidator : public QValidator {
public:
    explicit BoxValidator(QLineEdit* box) : QValidator(box), m_box(box)
    {
        m_box->setProperty(HeldProperty, int(characterCount(m_box->text())));
        m_before = m_box->text();
        // Text set in code leaves the box unmodified: what it was given.
        connect(m_box, &QLineEdit::textChanged, this, [this](const QString& t) {
            m_before = t;
            if (!m_box->isModified())
                m_box->setProperty(HeldProperty, int(characterCount(t)));
        });
    }
    static BoxValidator* of(QLineEdit* box)
    {
        if (auto* v = dynamic_cast<BoxValidator*>(const_cast<QValidator*>(box->validator())))
            return v;
        auto* v = new BoxValidator(box);
        v->m_inner = const_cast<QValidator*>(box->validator());
        box->setValidator(v);
        return v;
    }

    State validate(QString& input, int& pos) const override
    {
        // Text set in code is validated unmodified: it is kept whole, a
        // stored key in its own letters.
        if (m_capitals && m_box->isModified())
            capitalizeTyped(input, pos);
        if (m_limit > 0 && m_box->isModified()) {
            const qsizetype most = std::max<qsizetype>(m_limit, m_box->property(HeldProperty).toInt());
            // What was typed or pasted beyond the room left stops there, as
            // a maximum length would cut it: the characters before the cursor.
            for (qsizetype over = characterCount(input) - most; over > 0 && pos > 0; --over) {
                const int width = pos > 1 && input[pos - 1].isLowSurrogate() && input[pos - 2].isHighSurrogate() ? 2 : 1;
                input.remove(pos - width, width);
                pos -= width;
            }
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

    // Only what was just typed or pasted turns to capitals: the characters
    // before the cursor that the text held before does not have. The rest of
    // the text (a stored value the user edits) keeps its letters.
    void capitalizeTyped(QString& input, int& pos) const
    {
        const qsizetype end = std::clamp<qsizetype>(pos, 0, input.size());
        const qsizetype after = input.size() - end;
        if (m_before.size() < after || QStringView(m_before).right(after) != QStringView(input).mid(end))
            return;
        qsizetype start = 0;
        const qsizetype most = std::min(end, m_before.size() - after);
        while (start < most && input[start] == m_before[start])
            ++start;
        const QString typed = input.mid(start, end - start).toUpper();
        input = input.left(start) + typed + input.mid(end);
        pos = int(start + typed.size());
    }

    QLineEdit* m_box;
    QPointer<QValidator> m_inner;
    QString m_before;  // the box's text before this change
    int m_limit = 0;
    bool m_capitals = false;
};

// A full-width digit pressed goes on as the key of its plain digit.
class PlainDigitKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().size() != 1)
            return false;
        const QChar typed = key->text().at(0);
        const char16_t digit = plainDigit(typed);
        if (digit == 0 || digit == typed.unicode())
            return false;
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_0 + (digit - u'0'), key->modifiers(), QString(QChar(digit)),
                        key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(watched, &plain);
        key->setAccepted(plain.isAccepted());
        return true;
    }
};

class DigitsValidator : public QValidator {
public:
    explicit DigitsValidator(QLineEdit* box) : QValidator(box), m_box(box) {}
    State validate(QString& input, int&) const override
    {
        // A stored text is shown as it is.
        if (!m_box->isModified())
            return Acceptable;
        for (QChar& c : input) {
            const char16_t digit = plainDigit(c);
            if (digit == 0)
                return Invalid;
            c = QChar(digit);
        }
        return Acceptable;
    }

private:
    QLineEdit* m_box;
};

} // namespace

void typePlainDigits(QWidget* box)
{
    box->installEventFilter(new PlainDigitKeys(box));
}

void acceptDigits(QLineEdit* box)
{
    acceptTyped(box, new DigitsValidator(box));
}

void limitTyping(QLineEdit* box, int limit)
{
    // A maximum length would cut a longer text set in code as well.
    box->setMaxLength(32767);
    BoxValidator::of(box)->m_limit = isNumberBox(box) ? 0 : limit;
}

int typingLimit(const QLineEdit* box)
{
    if (auto* v = dynamic_cast<const BoxValidator*>(box->validator()))
        return v->m_limit;
    return box->maxLength() == 32767 ? 0 : box->maxLength();
}

void typeCapitals(QLineEdit* box)
{
    BoxValidator::of(box)->m_capitals = true;
}

void acceptTyped(QLineEdit* box, QValidator* pattern)
{
    pattern->setParent(box);
    BoxValidator::of(box)->m_inner = pattern;
}

void markNumberBox(QLineEdit* box)
{
    box->setProperty(NumberProperty, true);
    box->setMaxLength(32767);
    if (auto* v = dynamic_cast<BoxValidator*>(const_cast<QValidator*>(box->validator())))
        v->m_limit = 0;
}

bool isNumberBox(const QLineEdit* box)
{
    return box->property(NumberProperty).toBool();
}

void limitText(QPlainTextEdit* box, int limit)
{
    const bool connected = box->property(LimitProperty).isValid();
    box->setProperty(LimitProperty, limit);
    if (connected)
        return;
    box->setProperty(HeldProperty, int(characterCount(box->toPlainText())));
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString t = box->toPlainText();
        const qsizetype n = characterCount(t);
        // Text set in code starts a new undo history: it is kept whole.
        if (!box->document()->isUndoAvailable()) {
            box->setProperty(HeldProperty, int(n));
            return;
        }
        const qsizetype most = std::max<qsizetype>(box->property(LimitProperty).toInt(),
                                                   box->property(HeldProperty).toInt());
        if (box->property(LimitProperty).toInt() > 0 && n > most) {
            // Cutting it is an edit of the user's text, not one set in code.
            QTextCursor c(box->document());
            c.setPosition(int(leftCharacters(t, most).size()));
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            box->moveCursor(QTextCursor::End);
        }
    });
}

int textLimit(const QPlainTextEdit* box)
{
    return box->property(LimitProperty).toInt();
}

} // namespace k7::ui

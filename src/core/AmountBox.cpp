/*
 * Turns line edits into amount boxes or digit boxes by installing event filters. AmountFilter
 * swallows the keys FilterNumberKey refuses, and on focus changes it rewrites the text between the
 * plain and the grouped form. DigitFilter swallows the printable keys FilterDigitKey refuses. Each
 * filter is created as a child of its box.
 */
#include "core/AmountBox.h"

#include "core/KeyFilters.h"
#include "platform/money/TypedNumber.h"
#include "platform/widgets/TextLimit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace k7::core {

namespace {

class AmountFilter : public QObject {
public:
    AmountFilter(QLineEdit* box, int decimals, bool quiet)
        : QObject(box), m_box(box), m_decimals(decimals), m_quiet(quiet)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: return refuseKey(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn: reformat(true); break;
        case QEvent::FocusOut: reformat(false); break;
        default: break;
        }
        // Focus events are never swallowed, so the box still handles them after the text has been
        // rewritten.
        return false;
    }

private:
    bool refuseKey(const QKeyEvent* ke) const
    {
        const QString typed = ke->text();
        // Keys without exactly one printable character always pass, such as Backspace, arrows or
        // shortcuts.
        if (typed.size() != 1 || !typed.at(0).isPrint())
            return false;
        // What the box keeps once the selection gives way to the key.
        QString rest = m_box->text();
        // With "12.5" in the box and "2.5" selected, a typed '.' is judged against "1". A result
        // of 0 from FilterNumberKey swallows the key.
        if (m_box->hasSelectedText())
            rest.remove(m_box->selectionStart(), m_box->selectedText().size());
        return FilterNumberKey(typed.at(0).unicode(), rest) == 0;
    }

    void reformat(bool focused)
    {
        const QString text = m_box->text().trimmed();
        if (text.isEmpty())
            return;
        // Text that does not read stays as typed: the save names the fault.
        NumberRange range = NumberRange::amount();
        range.decimals = m_decimals;
        const NumberReading r = readNumber(text, range);
        if (!r.ok())
            return;
        const Money m = r.value;
        const QString shown = focused ? m.toPlain(m_decimals) : m.toDisplay(m_decimals);
        // Text already in the wanted form is left alone, so no edit and no change signal happen.
        if (shown == m_box->text())
            return;
        // A blocker given null blocks nothing, so the change signal still goes out unless quiet
        // was asked for.
        const QSignalBlocker quiet(m_quiet ? m_box : nullptr);
        m_box->setText(shown);
    }

    QLineEdit* m_box;
    int m_decimals;
    bool m_quiet;
};

class DigitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        return typed.size() == 1 && typed.at(0).isPrint() && FilterDigitKey(typed.at(0).unicode()) == 0;
    }
};

} // namespace

void makeDigitBox(QLineEdit* box)
{
    box->installEventFilter(new DigitFilter(box));
    ui::typePlainDigits(box);  // asked first: the filter sees the plain digit
}

void makeAmountBox(QLineEdit* box, int decimals, bool quietReformat)
{
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::markNumberBox(box);
    box->installEventFilter(new AmountFilter(box, decimals, quietReformat));
}

} // namespace k7::core

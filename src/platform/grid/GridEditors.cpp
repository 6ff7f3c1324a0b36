/*
 * Builds the small widgets that edit one grid cell in place: a date editor with an optional on/off
 * box, a weekday mask of check boxes, a text field with a "…" button, and an event filter that
 * swallows keys a KeyFilter refuses. The date and mask editors turn their widgets into one text
 * value through value() and take it back through setValue(), so the grid only handles strings. The
 * three editors hand focus to their main child through a focus proxy.
 */
#include "platform/grid/GridEditors.h"
#include "platform/widgets/DateEdit.h"

#include "platform/money/Money.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace k7::grid {

DateCellEditor::DateCellEditor(bool optional, QWidget* parent) : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    // Only an optional date gets the box; without it value() never returns the empty text.
    if (optional) {
        m_check = new QCheckBox(this);
        m_check->setObjectName(QStringLiteral("dateCheck"));
        m_check->setAccessibleName(tr("Date"));
        lay->addWidget(m_check);
    }
    m_date = new k7::ui::DateEdit(this);
    m_date->setDisplayFormat(fmt::DateDisplay);
    m_date->setCalendarPopup(true);
    // Today is the date shown until setValue() finds a valid one.
    m_date->setDate(QDate::currentDate());
    lay->addWidget(m_date, 1);
    setFocusProxy(m_date);
    // Clearing the box greys out the date, so an unset date cannot be edited by mistake.
    if (m_check)
        connect(m_check, &QCheckBox::toggled, m_date, &QWidget::setEnabled);
}

QString DateCellEditor::value() const
{
    if (m_check && !m_check->isChecked())
        return QString();
    return m_date->date().toString(QStringLiteral("yyyyMMdd"));
}

void DateCellEditor::setValue(const QString& yyyymmdd)
{
    // Cells that show their date as "yyyy-mm-dd" (the filter grid) open on it too.
    QString digits = yyyymmdd;
    digits.remove(QLatin1Char('-'));
    const QDate d = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
    // An unreadable text leaves the last shown date in place; an optional editor then shows it
    // unchecked and disabled, which value() reads as empty.
    if (d.isValid())
        m_date->setDate(d);
    if (m_check) {
        m_check->setChecked(d.isValid());
        m_date->setEnabled(d.isValid());
    }
}

const QString& WeekdayMaskEditor::letters()
{
    static const QString s = QStringLiteral("一二三四五六日");
    return s;
}

WeekdayMaskEditor::WeekdayMaskEditor(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(1, 0, 1, 0);
    lay->setSpacing(2);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QCheckBox(i == 0 ? QStringLiteral("全部") : letters().mid(i - 1, 1), this);
        b->setObjectName(QStringLiteral("day_%1").arg(i));
        lay->addWidget(b);
        m_boxes.push_back(b);
        // Clicked fires only on a user click, not on setChecked(), so the calls below and in
        // setValue() neither loop back here nor emit changed().
        connect(b, &QCheckBox::clicked, this, [this, i](bool on) {
            // "全部" sets every day; a day box leaves "全部" as it is.
            if (i == 0)
                for (int d = 1; d < 8; ++d)
                    m_boxes[size_t(d)]->setChecked(on);
            emit changed();
        });
    }
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setAutoDefault(false);
    lay->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &WeekdayMaskEditor::closeRequested);
    setFocusProxy(m_boxes[0]);
}

QString WeekdayMaskEditor::value() const
{
    QString mask;
    for (int d = 1; d < 8; ++d)
        mask += m_boxes[size_t(d)]->isChecked() ? letters().at(d - 1) : QLatin1Char('.');
    // Seven dots means no day and is stored as the empty text; Monday and Wednesday checked give
    // the first letter, a dot, the third letter and four dots.
    return mask == QLatin1String(".......") ? QString() : mask;
}

void WeekdayMaskEditor::setValue(const QString& mask)
{
    // A mask of any other length, the empty text included, clears every box.
    const bool valid = mask.size() == 7;
    for (int d = 1; d < 8; ++d)
        m_boxes[size_t(d)]->setChecked(valid && mask.at(d - 1) != QLatin1Char('.'));
    // The all box is set only when no day is missing from the mask.
    m_boxes[0]->setChecked(valid && !mask.contains(QLatin1Char('.')));
}

ButtonCellEditor::ButtonCellEditor(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("cellButton"));
    m_button->setText(QStringLiteral("…"));
    m_button->setAccessibleName(QStringLiteral("…"));
    // NoFocus keeps the caret in the text field when the button is clicked.
    m_button->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(m_edit, 1);
    lay->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &ButtonCellEditor::buttonClicked);
}

bool KeyFilterObject::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const QString t = ke->text();
        // Only a single printable character without Ctrl is judged, so editing keys, shortcuts and
        // multi-character input pass untouched.
        if (t.size() == 1 && t.at(0).isPrint() && !(ke->modifiers() & Qt::ControlModifier)) {
            QString current;
            if (auto* le = qobject_cast<QLineEdit*>(watched)) {
                current = le->text();
                if (le->hasSelectedText())  // typing replaces the selection
                    current.remove(le->selectionStart(), le->selectedText().size());
            }
            // Returning true eats the key, so the editor never sees a refused character.
            if (!keyAllowed(m_filter, t.at(0), current))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace k7::grid

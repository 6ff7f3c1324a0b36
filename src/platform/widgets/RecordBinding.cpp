/*
 * Converts between a column's values and the Qt controls that show them, and reads typed input
 * back with its refusals. showInControl and valueOfControl are the two directions, chosen per
 * control class by qobject_cast in a fixed order. typedValueOf and typedNumberOf add the checks
 * that turn input which cannot be stored into StoreError::refused. controlOfColumn finds a control
 * by its column, fieldNameOf names it in messages, and limitToColumn caps how much text it takes.
 */
#include "platform/widgets/RecordBinding.h"

#include "platform/widgets/TextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace k7::ui {

namespace {

// The text a box shows for a value of that kind: a date or time as stored,
// a flag as 1/0, an amount in its plain form.
QString boxText(const ColumnType& type, const QVariant& value)
{
    // A member that could not hold its stored value shows so.
    if (isUnread(value))
        return Money::unreadText();
    // Dates and times are shown in their stored form through storedValue. A null amount shows as
    // empty, and any other amount is shown in plain form with two decimals.
    switch (type.kind) {
    case ColumnKind::Date:
    case ColumnKind::Time:
        return storedValue(type, value).toString();
    case ColumnKind::Amount:
        return value.isNull() ? QString() : Money::fromVariant(value).toPlain(2);
    case ColumnKind::Flag:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

} // namespace

QString fieldNameOf(const QWidget* control)
{
    QString name = control->accessibleName().trimmed();
    // Trailing marks are stripped repeatedly and in any order: an ASCII colon, a fullwidth colon
    // or an asterisk. "Name*:" becomes "Name". A name left empty falls back to the object name.
    while (!name.isEmpty() && (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A))
                               || name.endsWith(QLatin1Char('*'))))
        name.chop(1);
    return name.isEmpty() ? control->objectName() : name;
}

Result<Money> typedNumberOf(const QLineEdit* box, const NumberRange& range, const QString& field)
{
    const NumberReading r = readNumber(box->text(), range);
    // An empty box gives a default Money without any check against the range.
    if (r.empty())
        return Money();
    if (!r.ok()) {
        // The refusal's field is the box's "column" property, else its object name, which is what
        // showError focuses by. The message itself names `field` or the label's name.
        const QString column = box->property("column").toString();
        return StoreError::refused(r.message(field.isEmpty() ? fieldNameOf(box) : field, range),
                                   column.isEmpty() ? box->objectName() : column);
    }
    return r.value;
}

Result<Money> typedOrStoredNumberOf(const QLineEdit* box, const NumberRange& range,
                                    const std::optional<StoredNumber>& stored, const QString& field)
{
    // The stored value comes back only while the box text still matches how it was shown. Any edit
    // sends the text through typedNumberOf.
    if (stored && stored->shownAs(box->text()))
        return stored->value;
    return typedNumberOf(box, range, field);
}

void showInControl(QWidget* control, const ColumnType& type, const QVariant& value)
{
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(boxText(type, value));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        text->setPlainText(boxText(type, value));
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        check->setChecked(type.kind == ColumnKind::Flag ? value.toBool() : value.toInt() != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const QString t = boxText(type, value);
        int at = -1;
        // An item with valid data is matched by its data, and any other item by its text. The
        // first match wins.
        for (int i = 0; i < combo->count() && at < 0; ++i) {
            const QVariant d = combo->itemData(i);
            if (d.isValid() ? d.toString() == t : combo->itemText(i) == t)
                at = i;
        }
        // With no match, an editable combo shows the text itself. A non-editable one gets index
        // -1, which leaves it with no selection.
        if (at < 0 && combo->isEditable())
            combo->setEditText(t);
        else
            combo->setCurrentIndex(at);
    } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
        // The value is brought to its stored date form and parsed as yyyyMMdd. Anything that does
        // not parse shows the minimum date, which valueOfControl reads back as "".
        const QDate d = QDate::fromString(storedValue(ColumnType{ColumnKind::Date}, value).toString(),
                                          QStringLiteral("yyyyMMdd"));
        date->setDate(d.isValid() ? d : date->minimumDate());
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(value.toInt());
    }
}

QVariant valueOfControl(const QWidget* control, const ColumnType& type)
{
    if (auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(control))
        return text->toPlainText();
    if (auto* check = qobject_cast<const QCheckBox*>(control))
        return check->isChecked();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        const QVariant d = combo->currentData();
        // An editable combo always gives its current text, even when the chosen item carries data.
        return d.isValid() && !combo->isEditable() ? QVariant(d.toString()) : QVariant(combo->currentText());
    }
    if (auto* date = qobject_cast<const QDateEdit*>(control)) {
        // The least date is the box's "none".
        const QDate d = date->date();
        // The minimum date gives "", and 1 Jan 2027 gives "20270101".
        return d.isValid() && d != date->minimumDate() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("");
    }
    if (auto* spin = qobject_cast<const QSpinBox*>(control))
        return type.kind == ColumnKind::Text ? QVariant(QString::number(spin->value())) : QVariant(spin->value());
    return {};
}

void limitToColumn(QWidget* control, const ColumnType& type)
{
    // Only Text columns with a positive typing width are limited. A combo is limited only when it
    // has a line edit, that is, when it is editable.
    if (type.kind != ColumnKind::Text || type.typingWidth() <= 0)
        return;
    if (auto* box = qobject_cast<QLineEdit*>(control))
        ui::limitTyping(box, type.typingWidth());
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        limitText(text, type.typingWidth());
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        ui::limitTyping(combo->lineEdit(), type.typingWidth());
}

Result<QVariant> typedValueOf(const QWidget* control, const ColumnType& type, const QString& field)
{
    const QVariant v = valueOfControl(control, type);
    // Text and Flag values pass unchecked. So does any non-string value, such as a check box's
    // bool or a spin box's int. Only strings bound for Integer, Real or Amount columns reach
    // refusalOf.
    if (type.kind == ColumnKind::Text || type.kind == ColumnKind::Flag || v.typeId() != QMetaType::QString)
        return v;
    // Strings for other kinds, such as dates, pass as they are.
    if (type.kind != ColumnKind::Integer && type.kind != ColumnKind::Real && type.kind != ColumnKind::Amount)
        return v;
    const QString why = refusalOf(type, v, field.isEmpty() ? fieldNameOf(control) : field);
    // The refusal carries no field here; RecordBinding::collect adds the column name.
    if (!why.isEmpty())
        return StoreError::refused(why);
    return v;
}

QWidget* controlOfColumn(const QWidget* root, const QString& column)
{
    // This makes two passes over the whole tree below root. A "column" property match anywhere
    // wins over an object-name match, even when the name match comes earlier.
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->property("column").toString().compare(column, Qt::CaseInsensitive) == 0)
            return w;
    for (QWidget* w : all)
        if (w->objectName().compare(column, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

} // namespace k7::ui

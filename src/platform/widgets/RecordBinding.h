#pragma once
#include "platform/store/RecordTable.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QWidget;

namespace k7::ui {

// The value a control shows, in the column's own form, and back:
// QLineEdit and QPlainTextEdit text, QCheckBox checked, QComboBox the data
// of the chosen item (its text when items carry none), a QDateEdit its date
// as yyyymmdd, a QSpinBox its number. Other controls are left alone.
void showInControl(QWidget* control, const ColumnType& type, const QVariant& value);
QVariant valueOfControl(const QWidget* control, const ColumnType& type);
// The control below `root` whose "column" property (or object name) is
// `column`, case ignored; null when none.
QWidget* controlOfColumn(const QWidget* root, const QString& column);
// Makes `control` take no more than its column holds: a text box at most
// the column's width in characters.
void limitToColumn(QWidget* control, const ColumnType& type);
// The value of `control` for a column of `type`, or why what was typed
// cannot be stored there (naming `field`, else the control's own name).
Result<QVariant> typedValueOf(const QWidget* control, const ColumnType& type, const QString& field);
// The number typed into `box`, read whole against `range` (empty is 0), or
// the refusal naming `field` (else the box's own name) whose field is the
// box, for showError to focus.
Result<Money> typedNumberOf(const QLineEdit* box, const NumberRange& range, const QString& field = {});
// typedNumberOf(), but a box that still shows `stored` as the window put it
// there hands it back as it is (StoredNumber): an untouched value is never
// refused by the window. None for a new record.
Result<Money> typedOrStoredNumberOf(const QLineEdit* box, const NumberRange& range,
                                    const std::optional<StoredNumber>& stored, const QString& field = {});
// How a message names a control: its accessible name without the marks of
// its label ("单价*:" is "单价"), else its object name.
QString fieldNameOf(const QWidget* control);

// The declared columns of a record bound to a dialog's controls: fill()
// puts a record into them and collect() reads them back into one, so a
// dialog writes no field-by-field code. Columns are found by the "column"
// property the dialog's boxes carry (showError focuses through it too);
// bind() names a control that carries none. A bound text box takes at most
// its column's width.
template <class R>
class RecordBinding {
public:
    RecordBinding(const RecordTable<R>& table, const QWidget* root) : m_table(table)
    {
        for (const RecordColumn<R>& c : table.columns())
            if (QWidget* w = controlOfColumn(root, c.name)) {
                m_bound.push_back({&c, w});
                limitToColumn(w, c.type);
            }
    }
    void bind(const QString& column, QWidget* control)
    {
        const RecordColumn<R>* c = m_table.column(column);
        Q_ASSERT(c);
        if (!c)
            return;
        limitToColumn(control, c->type);
        for (Bound& b : m_bound)
            if (b.column == c) {
                b = {c, control};
                return;
            }
        m_bound.push_back({c, control});
    }
    // Leaves a column to the dialog's own code.
    void unbind(const QString& column)
    {
        std::erase_if(m_bound, [&](const Bound& b) { return b.column->name.compare(column, Qt::CaseInsensitive) == 0; });
    }
    QWidget* control(const QString& column) const
    {
        for (const Bound& b : m_bound)
            if (b.column->name.compare(column, Qt::CaseInsensitive) == 0)
                return b.control;
        return nullptr;
    }

    // Shows the record; each control remembers what it showed, so that
    // collect() hands the record's own value back while it still shows it.
    void fill(const R& record)
    {
        for (Bound& b : m_bound) {
            b.filled = b.column->get(record);
            showInControl(b.control, b.column->type, b.filled);
            b.shown = valueOfControl(b.control, b.column->type);
        }
    }
    // Reads the controls into `record`; a number typed where it cannot be
    // stored as typed refuses, naming the field, and focuses through the
    // column. A control that still shows what fill() put there gives the
    // value it was filled with, untouched (a stored number beyond today's
    // range, an unread one, an item the list no longer offers), for the
    // store to hold against its stored row.
    [[nodiscard]] Status collect(R& record) const
    {
        for (const Bound& b : m_bound) {
            if (b.filled.isValid() && valueOfControl(b.control, b.column->type) == b.shown) {
                b.column->put(record, b.filled);
                continue;
            }
            const Result<QVariant> v = typedValueOf(b.control, b.column->type, b.column->caption);
            if (!v)
                return StoreError::refused(v.error().text, b.column->name);
            if (v->isValid())
                b.column->put(record, *v);
        }
        return ok();
    }

private:
    struct Bound {
        const RecordColumn<R>* column;
        QWidget* control;
        QVariant filled;  // the member fill() showed (invalid before it)
        QVariant shown;   // the control's value then
    };
    const RecordTable<R>& m_table;
    std::vector<Bound> m_bound;
};

} // namespace k7::ui

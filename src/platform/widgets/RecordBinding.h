#pragma once
#include "platform/store/RecordTable.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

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

// The declared columns of a record bound to a dialog's controls: fill()
// puts a record into them and collect() reads them back into one, so a
// dialog writes no field-by-field code. Columns are found by the "column"
// property the dialog's boxes carry (showError focuses through it too);
// bind() names a control that carries none.
template <class R>
class RecordBinding {
public:
    RecordBinding(const RecordTable<R>& table, const QWidget* root) : m_table(table)
    {
        for (const RecordColumn<R>& c : table.columns())
            if (QWidget* w = controlOfColumn(root, c.name))
                m_bound.emplace_back(&c, w);
    }
    void bind(const QString& column, QWidget* control)
    {
        const RecordColumn<R>* c = m_table.column(column);
        Q_ASSERT(c);
        if (!c)
            return;
        for (auto& [bound, w] : m_bound)
            if (bound == c) {
                w = control;
                return;
            }
        m_bound.emplace_back(c, control);
    }
    // Leaves a column to the dialog's own code.
    void unbind(const QString& column)
    {
        std::erase_if(m_bound, [&](const auto& b) { return b.first->name.compare(column, Qt::CaseInsensitive) == 0; });
    }
    QWidget* control(const QString& column) const
    {
        for (const auto& [c, w] : m_bound)
            if (c->name.compare(column, Qt::CaseInsensitive) == 0)
                return w;
        return nullptr;
    }

    void fill(const R& record) const
    {
        for (const auto& [c, w] : m_bound)
            showInControl(w, c->type, c->get(record));
    }
    void collect(R& record) const
    {
        for (const auto& [c, w] : m_bound) {
            const QVariant v = valueOfControl(w, c->type);
            if (v.isValid())
                c->put(record, v);
        }
    }

private:
    const RecordTable<R>& m_table;
    std::vector<std::pair<const RecordColumn<R>*, QWidget*>> m_bound;
};

} // namespace k7::ui

#pragma once
// What the tests of the line lists and pickers read and do: the lines
// listed, a line's row, ticks, a named button and an answered filter dialog.
#include "dialogs/FilterDialog.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

namespace k7::receivables::test {

// The IDs of the data rows in list order (the totals row left out).
inline QList<qint64> listed(const grid::Grid& g)
{
    QList<qint64> ids;
    for (int r = 0; r < g.rowCount(); ++r)
        if (g.rowKind(r) == grid::RowKind::Data)
            ids.append(g.value(r, "ID").toLongLong());
    return ids;
}

// A window's list: the receivables or the payables list.
template <class Window>
auto listed(const Window& w) -> decltype(w.grid(), QList<qint64>())
{
    return listed(*w.grid());
}

template <class Window>
int rowOf(const Window& w, qint64 id)
{
    const grid::Grid& g = *w.grid();
    for (int r = 0; r < g.rowCount(); ++r)
        if (g.rowKind(r) == grid::RowKind::Data && g.value(r, "ID").toLongLong() == id)
            return r;
    return -1;
}

template <class Window>
void tick(Window& w, std::initializer_list<qint64> ids)
{
    for (qint64 id : ids)
        w.grid()->setChecked(rowOf(w, id), 0, true);
}

inline QPushButton* button(const QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QLatin1String(name));
}

// Runs `open`, which shows the filter dialog titled `title`, and answers it
// with `text` in the value of field row `row`.
inline void answerFilter(const std::function<void()>& open, const QString& title, int row, const QString& text)
{
    QTimer::singleShot(0, [title, row, text] {
        auto* dlg = qobject_cast<dialogs::FilterDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), title);
        dlg->grid()->setText(row, "Filter1", text);
        dlg->okButton()->click();
    });
    open();
}

} // namespace k7::receivables::test

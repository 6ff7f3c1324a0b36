#pragma once
// Typing into a grid cell as a user does: F2, the text, Enter. The text goes
// into the cell's box as a paste or an input method puts it there: a number
// column's key filter keeps some characters out of typed keys, never out of
// a paste.
#include "platform/grid/Grid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace k7::test {

// The open cell editor's text box; null when none is open.
inline QLineEdit* openCellEditor(const grid::Grid* g)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return g->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
}

// Types `text` into cell (row, key) and presses Enter; false when no editor opened.
inline bool typeIntoCell(grid::Grid* g, int row, const QString& key, const QString& text)
{
    g->setCurrentCell(row, g->columnByKey(key));
    QTest::keyClick(g->view(), Qt::Key_F2);
    QLineEdit* le = openCellEditor(g);
    if (!le)
        return false;
    le->selectAll();
    le->insert(text);
    QTest::keyClick(le, Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

// A refused entry opens its cell again on the text: Esc gives it up.
inline QString giveUpRefusedEntry(const grid::Grid* g)
{
    QCoreApplication::processEvents();
    QLineEdit* le = openCellEditor(g);
    if (!le)
        return QStringLiteral("<no editor>");
    const QString text = le->text();
    QTest::keyClick(le, Qt::Key_Escape);
    QCoreApplication::processEvents();
    return text;
}

} // namespace k7::test

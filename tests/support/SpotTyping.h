#pragma once
// Typing into a day cell of a spot grid as a user does.
#include "schedule/SpotGrid.h"
#include "support/UserTyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace k7::test {

// F2 opens the cell's editor, `text` is typed over what it held (an input
// method's commit for what no keyboard key gives), Enter commits; what the
// grid says about it has been said on return. The grid's window must be
// shown and active.
inline void typeIntoSpotCell(schedule::SpotGrid& grid, int row, int day, const QString& text)
{
    QTableView* view = grid.view();
    view->setFocus();
    grid.setCurrentCell(row, day);
    QTest::keyClick(view, Qt::Key_F2);
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        editor->selectAll();
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
}

} // namespace k7::test

#pragma once
// Typing into a day cell of a spot grid as a user does.
#include "schedule/SpotGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

namespace k7::test {

// Keys with `text` as they come: a character outside ASCII (a full-width
// digit, a Chinese one) as the key event an input method's commit brings.
inline void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The first key opens the cell's editor, the rest go into it, Enter commits;
// what the grid says about it has been said on return. The grid's window
// must be shown and active.
inline void typeIntoSpotCell(schedule::SpotGrid& grid, int row, int day, const QString& text)
{
    QTableView* view = grid.view();
    view->setFocus();
    grid.setCurrentCell(row, day);
    typeKeys(view, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    if (editor && editor != view) {
        typeKeys(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
}

} // namespace k7::test

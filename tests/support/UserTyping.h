#pragma once
// Typing as a user does: keys where a keyboard has them, what an input
// method commits where it has not, and a grid cell's editor opened and
// committed by its keys.
#include "platform/grid/Grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace k7::test {

// Types `text` into `w`: a key press for each character of a keyboard
// (ASCII), an input method's commit for the others (the full-width digits of
// a Chinese input method, the digits of other scripts), which no key filter
// sees, as with a real input method.
inline void typeText(QWidget* w, const QString& text)
{
    QString run;
    bool committed = false;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        if (committed) {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QApplication::sendEvent(w, &commit);
        } else {
            QTest::keyClicks(w, run);
        }
        run.clear();
    };
    for (QChar c : text) {
        const bool ime = c.unicode() > 0x7E;
        if (ime != committed)
            flush();
        committed = ime;
        run += c;
    }
    flush();
}

// Opens the editor of a grid's cell with F2, types `text` over what it held
// (into the box of a cell with a button) and commits it with Enter. False
// when no editor opened.
[[nodiscard]] inline bool typeIntoCell(grid::Grid& g, int row, const QString& key, const QString& text)
{
    g.setCurrentCell(row, g.columnByKey(key));
    QTest::keyClick(g.view(), Qt::Key_F2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* cell = g.view()->findChild<QWidget*>(QStringLiteral("cellEditor"));
    auto* editor = qobject_cast<QLineEdit*>(cell);
    if (!editor && cell)
        editor = cell->findChild<QLineEdit*>();
    if (!editor)
        return false;
    editor->selectAll();
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // What the grid's owner tells after the editor closed.
    QCoreApplication::sendPostedEvents();
    return true;
}

} // namespace k7::test

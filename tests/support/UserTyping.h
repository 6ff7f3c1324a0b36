#pragma once
// Typing as a user does: keys where a keyboard has them, what an input
// method commits where it has not, and a grid cell's editor opened and
// committed by its keys.
#include "platform/grid/Grid.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableView>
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

// Puts `text` over what `box` holds as an assistive tool types it: through
// the box's accessible editable text, which no key filter or validator
// sees. False when the box offers none.
[[nodiscard]] inline bool typeAccessibly(QWidget* box, const QString& text)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    if (!a || !a->editableTextInterface() || !a->textInterface())
        return false;
    a->editableTextInterface()->deleteText(0, a->textInterface()->characterCount());
    a->editableTextInterface()->insertText(0, text);
    return true;
}

// Opens the editor of a grid's cell with F2 and returns its text box (the
// box of a cell with a button); null when no editor opened.
inline QLineEdit* openCell(grid::Grid& g, int row, const QString& key)
{
    g.setCurrentCell(row, g.columnByKey(key));
    QTest::keyClick(g.view(), Qt::Key_F2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* cell = g.view()->findChild<QWidget*>(QStringLiteral("cellEditor"));
    auto* editor = qobject_cast<QLineEdit*>(cell);
    if (!editor && cell)
        editor = cell->findChild<QLineEdit*>();
    return editor;
}

// Types `text` into `w` as key presses only, each carrying its character:
// how an input method that hands what it types on as keys (a Chinese one's
// full-width digits) reaches a box, where key filters see it.
inline void typeKeys(QWidget* w, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

namespace detail {
// Opens the editor of a grid's cell with F2, puts what `enter` puts over
// what it held (into the box of a cell with a button) and commits it with
// Enter. False when no editor opened.
template <class Enter>
bool editCell(grid::Grid& g, int row, const QString& key, Enter enter)
{
    QLineEdit* editor = openCell(g, row, key);
    if (!editor)
        return false;
    editor->selectAll();
    enter(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // What the grid's owner tells after the editor closed.
    QCoreApplication::sendPostedEvents();
    return true;
}
} // namespace detail

// Opens the editor of a grid's cell with F2, types `text` over what it held
// and commits it with Enter. False when no editor opened.
[[nodiscard]] inline bool typeIntoCell(grid::Grid& g, int row, const QString& key, const QString& text)
{
    return detail::editCell(g, row, key, [&](QLineEdit* editor) { typeText(editor, text); });
}

// The same with `text` typed as key presses only (typeKeys).
[[nodiscard]] inline bool keyIntoCell(grid::Grid& g, int row, const QString& key, const QString& text)
{
    return detail::editCell(g, row, key, [&](QLineEdit* editor) { typeKeys(editor, text); });
}

// The same with `text` pasted into the cell's box: a number column's key
// filter keeps keys out ("NaN", an exponent), never a paste, so the column's
// reader sees the whole text.
[[nodiscard]] inline bool pasteIntoCell(grid::Grid& g, int row, const QString& key, const QString& text)
{
    return detail::editCell(g, row, key, [&](QLineEdit* editor) { editor->insert(text); });
}

// A refused entry opens its cell again on what was typed: Esc gives it up.
// Returns the text the editor held ("<no editor>" when none opened).
inline QString giveUpRefusedEntry(const grid::Grid& g)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* editor = g.findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    if (!editor)
        return QStringLiteral("<no editor>");
    const QString text = editor->text();
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    return text;
}

} // namespace k7::test

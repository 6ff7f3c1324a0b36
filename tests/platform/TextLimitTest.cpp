// A limited text box keeps its first characters, however the text arrives.
#include "platform/widgets/TextLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <gtest/gtest.h>

using namespace k7;

TEST(TextLimit, TypedOrPastedTextStopsAtTheLimit)
{
    QPlainTextEdit box;
    ui::limitText(&box, 5);
    box.show();
    box.setFocus();

    box.insertPlainText(QStringLiteral("备注"));
    QTest::keyClicks(&box, QStringLiteral("abc"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("备注abc"));
    QTest::keyClicks(&box, QStringLiteral("d"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("备注abc"));

    // A longer text set from code (a stored one) stays whole and may be
    // edited within its length, never beyond it.
    box.setPlainText(QStringLiteral("0123456789"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("0123456789"));
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("x"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("0123456789"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, QStringLiteral("xy"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("012345678x"));

    // A paste longer than the room left.
    box.clear();
    QApplication::clipboard()->setText(QStringLiteral("abcdefgh"));
    box.paste();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("abcde"));
}

// A one-line box: what is typed or pasted stops at the limit, in the middle
// of the text as at its end; a longer text set from code is never cut, so a
// stored value the box shows is saved whole.
TEST(TextLimit, ALineBoxLimitsTypingButNeverTheTextItIsGiven)
{
    QLineEdit box;
    ui::limitTyping(&box, 5);
    ui::typeCapitals(&box);
    EXPECT_EQ(ui::typingLimit(&box), 5);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("abcdefg"));
    EXPECT_EQ(box.text(), QStringLiteral("ABCDE"));

    box.setText(QStringLiteral("0123456789"));
    EXPECT_EQ(box.text(), QStringLiteral("0123456789"));
    box.end(false);
    QTest::keyClicks(&box, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("0123456789"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, QStringLiteral("xy"));
    EXPECT_EQ(box.text(), QStringLiteral("012345678X"));

    // A paste keeps what fits where it goes, the text after the cursor too.
    box.setText(QStringLiteral("ab"));
    box.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("A123B"));
    EXPECT_EQ(box.cursorPosition(), 4);
}

// A number box keeps what is typed or pasted whole, however long, whether a
// limit was set before or after it became one: its reader, not the box,
// decides whether the number fits. Its key filter still drops letters.
TEST(TextLimit, ANumberBoxIsNeverCutToAnotherNumber)
{
    QLineEdit before, after;
    ui::limitTyping(&before, 5);
    ui::markNumberBox(&before);
    ui::markNumberBox(&after);
    ui::limitTyping(&after, 5);
    QLineEdit text;  // a text box beside them keeps its limit
    ui::limitTyping(&text, 5);
    for (QLineEdit* box : {&before, &after}) {
        EXPECT_TRUE(ui::isNumberBox(box));
        EXPECT_EQ(ui::typingLimit(box), 0);
        ui::acceptTyped(box, new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*"))));
        box->show();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("30a00000000"));
        EXPECT_EQ(box->text(), QStringLiteral("3000000000"));
        box->clear();
        QApplication::clipboard()->setText(QStringLiteral("12345678901234567890"));
        box->paste();
        EXPECT_EQ(box->text(), QStringLiteral("12345678901234567890"));
    }
    EXPECT_FALSE(ui::isNumberBox(&text));
    text.show();
    text.setFocus();
    QTest::keyClicks(&text, QStringLiteral("3000000000"));
    EXPECT_EQ(text.text(), QStringLiteral("30000"));
}

// A limited text box keeps its first characters, however the text arrives.
#include "platform/widgets/TextLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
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

    // Set from code and then typed on: still the first five, cursor at the end.
    box.setPlainText(QStringLiteral("0123456789"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("01234"));
    EXPECT_EQ(box.textCursor().position(), 5);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, QStringLiteral("xy"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("0123x"));

    // A paste longer than the room left.
    box.clear();
    QApplication::clipboard()->setText(QStringLiteral("abcdefgh"));
    box.paste();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("abcde"));
}

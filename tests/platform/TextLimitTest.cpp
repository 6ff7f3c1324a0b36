// A limited text box keeps its first characters, however the text arrives.
#include "platform/widgets/TextLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <gtest/gtest.h>

using namespace k7;

namespace {

// How a text reaches a box: set by the program, typed key by key, pasted, or
// committed by an input method.
enum How { Code, Keys, Paste, Commit };

void enter(QLineEdit& box, How how, const QString& entry)
{
    switch (how) {
    case Keys:
        for (QChar ch : entry)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
        break;
    case Commit: {
        QInputMethodEvent commit;
        commit.setCommitString(entry);
        QApplication::sendEvent(&box, &commit);
        break;
    }
    case Paste:
        QApplication::clipboard()->setText(entry);
        box.paste();
        break;
    case Code:
        box.setText(entry);
        break;
    }
}

} // namespace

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
    QApplication::clipboard()->setText(QStringLiteral("1x3456"));
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("a1X3b"));
    EXPECT_EQ(box.cursorPosition(), 4);
}

// A box that takes capitals turns only what the user enters into capitals:
// a text set in code (a stored key) stays as given, and so does the part of
// it around what is typed, pasted or committed by an input method.
TEST(TextLimit, CapitalsTurnOnlyWhatIsEntered)
{
    struct Case {
        How how;
        const char16_t* given;  // set in code first
        int from, to;           // the selection the entry replaces (-1: none, cursor at the end)
        const char16_t* entry;
        const char16_t* shown;
    };
    const Case cases[] = {
        {Code, u"", -1, -1, u"john", u"john"},
        {Keys, u"", -1, -1, u"ab1c", u"AB1C"},
        {Keys, u"hz", -1, -1, u"acn", u"hzACN"},
        {Keys, u"hzsof", 2, 2, u"x", u"hzXsof"},
        {Keys, u"hzsof", 1, 3, u"a", u"hAof"},
        {Keys, u"aa", 1, 1, u"a", u"aAa"},
        {Paste, u"lina", 4, 4, u"ok", u"linaOK"},
        {Paste, u"lina", 0, 4, u"wangfang", u"WANGFANG"},
        {Commit, u"liu", -1, -1, u"yang", u"liuYANG"},
        {Keys, u"straße", -1, -1, u"ß", u"straßeSS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.entry).toStdString());
        QLineEdit box;
        ui::typeCapitals(&box);
        box.show();
        box.setFocus();
        box.setText(QString::fromUtf16(c.given));
        if (c.from >= 0)
            box.setSelection(c.from, c.to - c.from);
        enter(box, c.how, QString::fromUtf16(c.entry));
        EXPECT_EQ(box.text(), QString::fromUtf16(c.shown));
    }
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

// A box of digits only takes a full-width digit as its plain digit, whether
// the input method hands it on as a key or commits it, and a paste too; a
// pattern of digits refuses anything else whole. A text set in code (a
// stored one) stands as given. An input mask of digits takes full-width
// keys as plain ones.
TEST(TextLimit, BoxesOfDigitsTakeFullWidthDigitsAsPlainOnes)
{
    enum Kind { Digits, Mask };
    const struct {
        Kind kind;
        How how;
        const char16_t* entry;
        const char16_t* shown;
    } cases[] = {
        {Digits, Keys, u"１２a３", u"123"},
        {Digits, Commit, u"１２３", u"123"},
        {Digits, Paste, u"１２３", u"123"},
        {Digits, Paste, u"12a", u""},
        {Digits, Keys, u"٣", u""},
        {Digits, Code, u"１２-3", u"１２-3"},
        {Digits, Keys, u"1234567", u"123456"},  // and its limit holds
        {Mask, Keys, u"２０２６１２", u"2026-12"},
        {Mask, Keys, u"20x2６1２", u"2026-12"},
    };
    for (const auto& c : cases) {
        const QString entry = QString::fromUtf16(c.entry);
        SCOPED_TRACE(entry.toStdString());
        QLineEdit box;
        if (c.kind == Digits) {
            ui::limitTyping(&box, 6);
            ui::acceptDigits(&box);
        } else {
            box.setInputMask(QStringLiteral("0000-00"));
            ui::typePlainDigits(&box);
        }
        box.show();
        box.setFocus();
        box.setCursorPosition(0);
        enter(box, c.how, entry);
        EXPECT_EQ(box.text(), QString::fromUtf16(c.shown));
    }
}

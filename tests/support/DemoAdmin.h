#pragma once
// The demo database with its administrator signed in, as the sign-in leaves
// the session: the system settings and the user's values read from the
// database, today fixed so that the dates a save stamps can be stated.
#include "core/SystemSettings.h"
#include "core/UserSession.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace k7::test {

inline const QString kDemoToday = QStringLiteral("20261215");

class AdminOnDemo : public DbTest {
protected:
    bool withDemo() const override { return true; }
    void SetUp() override
    {
        DbTest::SetUp();
        Session& s = session();
        s.strUserID = QStringLiteral("admin");
        ASSERT_TRUE(core::LoadSystemSettings());
        ASSERT_TRUE(core::LoadUserValues());
        s.strToday = kDemoToday;
    }
};

// The text box a screen reader announces as `caption` (its label's colon
// and required mark aside); null when there is none.
inline QWidget* textBoxNamed(QWidget& root, const QString& caption)
{
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (a && a->text(QAccessible::Name).remove(u':').remove(u'*').trimmed() == caption)
            return w;
    }
    return nullptr;
}

// Types `text` at the end of what a text box holds, as a user who clicks
// into it and goes to its end.
inline void typeAtEnd(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->end(false);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->moveCursor(QTextCursor::End);
    typeText(box, text);
}

} // namespace k7::test

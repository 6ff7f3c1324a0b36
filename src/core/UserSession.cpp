/*
 * Sets up the session after sign-in: the user's row, then menu rights and status-bar names on the
 * main window's command bar, then the password-age check. Reads go through Reported, so a database
 * failure is shown and, after a lost connection, retried. Each step runs even when an earlier read
 * failed.
 */
#include "core/UserSession.h"

#include "core/AccessStore.h"
#include "core/Hooks.h"
#include "core/KeyFilters.h"
#include "core/MainFrame.h"
#include "core/Menus.h"
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QMainWindow>

namespace k7::core {

bool LoadUserValues(QWidget* parent)
{
    const auto row = Reported(parent, [] { return SessionStore<AccessStore>().userRow(); });
    // A failed read leaves the session's user fields untouched.
    if (!row)
        return false;
    ApplyUserRow(Session::current(), row.value());
    return true;
}

QString PasswordAgeMessage(int pwStatus, const QString& pwDate, const QDate& today)
{
    if (pwStatus == 0)
        return QStringLiteral("您的密码为管理员分配的初始密码,请及时修改!");
    // A date that IsDateString rejects is treated as expired.
    if (!IsDateString(pwDate))
        return QStringLiteral("您的密码已过期,请及时修改!");
    const QDate changed = QDate::fromString(pwDate, QStringLiteral("yyyyMMdd"));
    // A change exactly 100 days ago still passes; at 101 days the expired message is returned.
    if (changed.daysTo(today) > 100)
        return QStringLiteral("您的密码已过期,请及时修改!");
    return QString();
}

void InitUserSession(QWidget* parent)
{
    // The main window refuses input while its menus change under it.
    QWidget* frame = mainFrame().window;
    // Disabling the frame and processing non-input events lets the disabled state take effect at
    // once. The destructor re-enables the frame on every way out, which is after the password
    // dialogs.
    struct InputOff {
        QWidget* w;
        explicit InputOff(QWidget* w) : w(w)
        {
            if (w) {
                w->setEnabled(false);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
        ~InputOff()
        {
            if (w)
                w->setEnabled(true);
        }
    } inputOff(frame);

    // The result is not checked, so menus and the password check still run.
    LoadUserValues(parent);
    if (CommandBar* bar = mainFrame().bar) {
        if (ApplyMenuRights(*bar, parent)) {
            ApplyStatusBarNames(*bar);
            bar->recalcLayout();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

    const auto pw = Reported(parent, [] { return SessionStore<AccessStore>().passwordState(); });
    if (pw) {
        const QString msg = PasswordAgeMessage(pw->status, pw->changed, QDate::currentDate());
        if (!msg.isEmpty()) {
            ui::information(parent, QStringLiteral("密码修改"), msg);
            if (hooks().changePassword)
                hooks().changePassword(parent);
        }
    }
}

} // namespace k7::core

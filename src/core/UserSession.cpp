#include "core/UserSession.h"

#include "core/Connection.h"
#include "core/Hooks.h"
#include "core/KeyFilters.h"
#include "core/MainFrame.h"
#include "core/Menus.h"
#include "core/RowScopes.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QMainWindow>

namespace k7::core {

bool LoadUserValues(QWidget* parent)
{
    Session& s = Session::current();
    Recordset rs;
    if (!OpenRecordset(rs,
                       QStringLiteral("SELECT U.*, G.Group_Name FROM sys_User U INNER JOIN sys_Group G ON U.Group_ID = G.Group_ID "
                                      "WHERE U.User_ID = ?"),
                       {s.strUserID}, 0, parent)
        || rs.empty())
        return false;
    ApplyUserRow(s, rs);
    return true;
}

QString PasswordAgeMessage(int pwStatus, const QString& pwDate, const QDate& today)
{
    if (pwStatus == 0)
        return QStringLiteral("您的密码为管理员分配的初始密码,请及时修改!");
    if (!IsDateString(pwDate))
        return QStringLiteral("您的密码已过期,请及时修改!");
    const QDate changed = QDate::fromString(pwDate, QStringLiteral("yyyyMMdd"));
    if (changed.daysTo(today) > 100)
        return QStringLiteral("您的密码已过期,请及时修改!");
    return QString();
}

void InitUserSession(QWidget* parent)
{
    Session& s = Session::current();
    // The main window refuses input while its menus change under it.
    QWidget* frame = mainFrame().window;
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

    LoadUserValues(parent);
    if (CommandBar* bar = mainFrame().bar) {
        if (ApplyMenuRights(*bar, parent)) {
            ApplyStatusBarNames(*bar);
            bar->recalcLayout();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

    Recordset rs;
    if (OpenRecordset(rs, QStringLiteral("SELECT PW_Status, PW_Date FROM sys_User WHERE User_ID = ?"), {s.strUserID}, 0,
                      parent)
        && !rs.empty()) {
        const QString msg = PasswordAgeMessage(rs.integer(0, QStringLiteral("PW_Status")),
                                               rs.text(0, QStringLiteral("PW_Date")), QDate::currentDate());
        if (!msg.isEmpty()) {
            ui::information(parent, QStringLiteral("密码修改"), msg);
            if (hooks().changePassword)
                hooks().changePassword(parent);
        }
    }
}

} // namespace k7::core

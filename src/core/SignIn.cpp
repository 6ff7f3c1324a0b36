#include "core/SignIn.h"

#include "core/Connection.h"
#include "core/DbHelpers.h"
#include "core/Passwords.h"
#include "core/SystemSettings.h"
#include "core/UserSession.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

namespace k7::core {

namespace {
const QString kTitle = QStringLiteral("登录系统");
}

SignIn::Result SignIn::attempt(const QString& userId, const QString& password, const QString& databaseLine,
                               QWidget* parent)
{
    Result r;
    Session& s = Session::current();
    if (userId.trimmed().isEmpty()) {
        ui::critical(parent, kTitle, QStringLiteral("用户代号不能为空!"));
        r.focus = Field::UserId;
        return r;
    }
    if (databaseLine.trimmed().isEmpty()) {
        ui::critical(parent, kTitle, QStringLiteral("连接数据库不能为空!"));
        r.focus = Field::DatabaseLine;
        return r;
    }
    if (!ConnectDatabase(parent))
        return r;

    ++m_counter;
    Recordset rs;
    const bool read = OpenRecordset(rs,
                                    QStringLiteral("SELECT U.Password FROM sys_User U INNER JOIN sys_Group G ON U.Group_ID = G.Group_ID "
                                                   "WHERE G.Is_Active = 1 AND U.Is_Active = 1 AND U.User_ID = ?"),
                                    {userId}, 0, parent);
    if (read) {
        QString shortMsg, longMsg;
        if (rs.empty()) {
            shortMsg = QStringLiteral("用户代号输入错误!");
            longMsg = QStringLiteral("用户代号输入错误,请联系系统管理员!");
            r.focus = Field::UserId;
        } else {
            const QString stored = rs.text(0, 0);
            if (VerifyPassword(stored, password)) {
                r.signedIn = true;
                r.closeDialog = true;
                r.focus = Field::None;
                // A password kept from before hashing is replaced by its hash now.
                if (!IsPasswordHash(stored)) {
                    const QString hash = HashPassword(password);
                    if (!hash.isEmpty())
                        s.db().exec(QStringLiteral("UPDATE sys_User SET Password = ? WHERE User_ID = ?"), {hash, userId});
                }
            } else {
                shortMsg = QStringLiteral("登录密码输入错误!");
                longMsg = QStringLiteral("登录密码输入错误,请联系系统管理员!");
                r.focus = Field::Password;
            }
        }
        if (!r.signedIn) {
            if (m_counter < kMaxAttempts) {
                ui::critical(parent, kTitle, shortMsg);
            } else {
                ui::critical(parent, kTitle, longMsg);
                r.closeDialog = true;
            }
        }
    }

    if (r.signedIn) {
        s.strUserID = userId;
        s.intLoginState = 1;
        WriteLog(QStringLiteral("Login"), QStringLiteral("Login"), QString(), QStringLiteral("系统登录"), parent);
        LoadSystemSettings(parent);
        InitUserSession(parent);
    } else {
        s.dropDb();
    }
    return r;
}

} // namespace k7::core

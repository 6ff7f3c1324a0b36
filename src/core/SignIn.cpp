/*
 * Runs one press of OK against the session's database and returns whether the user is in, whether
 * the dialog should close and which field to focus. The field checks and the connection come
 * first. Only attempts that get as far as verification count toward kMaxAttempts, and the count
 * lasts as long as the SignIn object.
 */
#include "core/SignIn.h"

#include "core/AccessStore.h"
#include "core/ConnectDatabase.h"
#include "core/DbHelpers.h"
#include "core/Passwords.h"
#include "core/StoreCalls.h"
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
    // A failed connection returns an uncounted result with no focus and no close.
    if (!ConnectDatabase(parent))
        return r;

    // Counted before the verify, so a verify whose read fails also counts.
    ++m_counter;
    const auto verdict = Reported(parent, [&] { return SignInStore(s.db()).verify(userId, password); });
    if (verdict) {
        QString shortMsg, longMsg;
        switch (verdict.value()) {
        case SignInStore::Verdict::UnknownUser:
            shortMsg = QStringLiteral("用户代号输入错误!");
            longMsg = QStringLiteral("用户代号输入错误,请联系系统管理员!");
            r.focus = Field::UserId;
            break;
        case SignInStore::Verdict::WrongPassword:
            shortMsg = QStringLiteral("登录密码输入错误!");
            longMsg = QStringLiteral("登录密码输入错误,请联系系统管理员!");
            r.focus = Field::Password;
            break;
        case SignInStore::Verdict::Accepted:
            r.signedIn = true;
            r.closeDialog = true;
            r.focus = Field::None;
            break;
        }
        if (!r.signedIn) {
            // With kMaxAttempts 4, failures one to three show the short message; the fourth and
            // later show the long one and close the dialog.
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
        Reported(parent, [] { return LoadSystemSettings(); });
        InitUserSession(parent);
    } else {
        // Any outcome but success, including a failed verify read, drops the connection.
        s.dropDb();
    }
    return r;
}

} // namespace k7::core

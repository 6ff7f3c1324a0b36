#include "core/PasswordChange.h"

#include "core/Connection.h"
#include "core/Passwords.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

namespace k7::core {

namespace {
const QString kTitle = QStringLiteral("修改密码");
}

PasswordChange::Result PasswordChange::apply(const QString& oldPassword, const QString& newPassword,
                                             const QString& confirmation, QWidget* parent)
{
    Result r;
    Session& s = Session::current();
    Recordset rs;
    // A user row that is gone is an error, not a silent success.
    if (!OpenRecordset(rs, QStringLiteral("SELECT Password FROM sys_User WHERE User_ID = ?"), {s.strUserID}, 0, parent)
        || rs.empty()) {
        ui::critical(parent, kTitle, QStringLiteral("用户[%1]不存在!").arg(s.strUserID));
        return r;
    }
    if (!VerifyPassword(rs.text(0, 0), oldPassword)) {
        ui::critical(parent, kTitle, QStringLiteral("旧密码输入错误!"));
        r.focus = Field::Old;
        return r;
    }
    // Exact comparison: a confirmation in other letter case could store a
    // password the user did not mean.
    if (confirmation != newPassword) {
        ui::critical(parent, kTitle, QStringLiteral("两次密码输入不正确!"));
        r.focus = Field::Confirm;
        return r;
    }
    const QString hash = HashPassword(newPassword);
    Database& db = s.db();
    DbError e;
    int affected = 0;
    {
        Transaction tx(db, &e);
        if (hash.isEmpty())
            e.text = QStringLiteral("无法生成密码摘要");
        else if (tx.started()
                 && db.exec(QStringLiteral("UPDATE sys_User SET Password = ?, PW_Status = 1, PW_Date = ? WHERE User_ID = ?"),
                            {hash, s.strToday, s.strUserID}, &e, &affected)
                 && affected == 1 && tx.commit(&e)) {
            ui::information(parent, kTitle, QStringLiteral("密码修改成功!"));
            r.changed = true;
            return r;
        }
    }
    if (!e.isSet())
        e.text = QStringLiteral("用户[%1]不存在!").arg(s.strUserID);
    ui::critical(parent, kTitle, e.text);
    return r;
}

} // namespace k7::core

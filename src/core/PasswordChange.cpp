/*
 * Checks a password change and saves it. The checks run in order: the user row must exist, the old
 * password must verify, and the confirmation must equal the new password. Each refusal returns a
 * message and the field to focus. Only then is the new password hashed and written with PW_Status
 * 1 and today's PW_Date, in one transaction that must touch exactly one row.
 */
#include "core/PasswordChange.h"

#include "core/Connection.h"
#include "core/Passwords.h"
#include "platform/session/Session.h"

namespace k7::core {

const QString PasswordChange::kTitle = QStringLiteral("修改密码");

QString PasswordChange::missingUser(const QString& userId)
{
    return QStringLiteral("用户[%1]不存在!").arg(userId);
}

Result<PasswordChange::Outcome> PasswordChange::apply(const QString& oldPassword, const QString& newPassword,
                                                      const QString& confirmation)
{
    Outcome r;
    Session& s = Session::current();
    // A failed read is the only path that returns an error instead of an Outcome.
    const auto read = ReadShared(QStringLiteral("SELECT Password FROM sys_User WHERE User_ID = ?"), {s.strUserID});
    if (!read)
        return read.error();
    // A user row that is gone is an error, not a silent success.
    if (read->empty()) {
        r.message = missingUser(s.strUserID);
        return r;
    }
    // Checks the first column of the first row, the stored password or hash.
    if (!VerifyPassword(read->text(0, 0), oldPassword)) {
        r.message = QStringLiteral("旧密码输入错误!");
        r.focus = Field::Old;
        return r;
    }
    // Exact comparison: a confirmation in other letter case could store a
    // password the user did not mean.
    if (confirmation != newPassword) {
        r.message = QStringLiteral("两次密码输入不正确!");
        r.focus = Field::Confirm;
        return r;
    }
    const QString hash = HashPassword(newPassword);
    Database& db = s.db();
    DbError e;
    int affected = 0;
    {
        Transaction tx(db, &e);
        // An empty hash means hashing failed; it is reported with its own text, and the table is
        // left untouched.
        if (hash.isEmpty())
            e.text = QStringLiteral("无法生成密码摘要");
        else if (tx.started()
                 && db.exec(QStringLiteral("UPDATE sys_User SET Password = ?, PW_Status = 1, PW_Date = ? WHERE User_ID = ?"),
                            {hash, s.strToday, s.strUserID}, &e, &affected)
                 && affected == 1 && tx.commit(&e)) {
            r.message = QStringLiteral("密码修改成功!");
            r.changed = true;
            return r;
        }
    }
    // An error that was set gives its text; otherwise no row matched.
    r.message = e.isSet() ? e.text : missingUser(s.strUserID);
    return r;
}

} // namespace k7::core

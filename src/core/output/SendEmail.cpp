/*
 * Sends one mail. It reads the mail settings either from the signed-in user's sys_User row or from
 * sys_System, then sets up a Mailer with the sender, an optional login, the recipients, the
 * attachments and the subject, collecting every refusal along the way. The mail goes to the server
 * only when nothing was refused. Every failure returns false and shows a box only when
 * intShowErrors is 1.
 */
#include "core/output/SendEmail.h"

#include "platform/mail/Mailer.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

namespace k7::core {

namespace {

const QString FailTitle = QStringLiteral("邮件通知发送失败");

} // namespace

bool SendEmail(const QString& strTo, const QString& strSubject, const QString& strBody,
               const QString& strAttachments, bool blnUserAccount, int intShowSuccess, int intShowErrors,
               bool blnUndisclosed)
{
    // Only the exact value 1 turns error boxes on; 0, 2 or any other value keeps every failure
    // silent.
    const bool showErrors = intShowErrors == 1;
    mail::Mailer mailer;

    Session& s = Session::current();
    Recordset rs;
    DbError err;
    const QString cols = QStringLiteral("Mail_Address, Mail_SMTP, Mail_Check, Mail_User, Mail_Password");
    // The same five columns come either from the row of the session's user ID (bound as a
    // parameter) or from sys_System. Only row 0 of the result is read below.
    const bool read = blnUserAccount
                          ? s.db().select(QStringLiteral("SELECT ") + cols +
                                              QStringLiteral(" FROM sys_User WHERE User_ID = ?"),
                                          {s.strUserID}, rs, &err)
                          : s.db().select(QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM sys_System"), {},
                                          rs, &err);
    if (!read) {
        if (showErrors)
            ui::critical(nullptr, QStringLiteral("错误"), err.text);
        return false;
    }
    // No row, or a row without an address or a server, means mail is not set up. This is checked
    // before any Mailer call.
    if (rs.empty() || rs.text(0, QStringLiteral("Mail_Address")).isEmpty() ||
        rs.text(0, QStringLiteral("Mail_SMTP")).isEmpty()) {
        if (showErrors)
            ui::critical(nullptr, FailTitle, QStringLiteral("系统邮件发送参数未设置,请联系系统管理员!"));
        return false;
    }

    // Every address and attachment is checked before anything goes out: a
    // refusal sends to nobody, so sending again never mails anyone twice.
    QStringList refused;
    // The lambda records the Mailer's last error for each refused call but lets the remaining
    // steps run, so one box can list every refusal at once.
    auto step = [&](bool ok) {
        if (!ok)
            refused << mailer.lastError();
    };
    step(mailer.setSender(rs.text(0, QStringLiteral("Mail_Address"))));
    const QString server = rs.text(0, QStringLiteral("Mail_SMTP"));
    // Login details are set only when the row's Mail_Check equals 1; otherwise the server is used
    // without them.
    if (rs.integer(0, QStringLiteral("Mail_Check")) == Held<int>(1))
        step(mailer.setLogin(rs.text(0, QStringLiteral("Mail_User")), rs.text(0, QStringLiteral("Mail_Password"))));
    // The recordset is emptied once everything needed from it has been read.
    rs.clear();
    mailer.setUndisclosedRecipients(blnUndisclosed);
    // The split does no trimming and keeps empty parts. "a,b" gives two recipients, while an empty
    // strTo or a trailing comma passes an empty entry to addRecipient.
    for (const QString& to : strTo.split(QLatin1Char(',')))
        step(mailer.addRecipient(to));
    // Unlike the recipients, an empty attachment string is skipped entirely, so no mail carries an
    // empty attachment path.
    if (!strAttachments.isEmpty())
        for (const QString& path : strAttachments.split(QLatin1Char('\t')))
            step(mailer.addAttachment(path));
    step(mailer.setSubject(strSubject));
    mailer.setBody(strBody);
    if (!refused.isEmpty()) {
        if (showErrors)
            ui::critical(nullptr, FailTitle,
                         QStringLiteral("邮件没有发送给任何收件人:\n") + refused.join(QLatin1Char('\n')));
        return false;
    }
    // send is reached only with zero refusals, and it uses the server name copied before the
    // recordset was cleared.
    if (!mailer.send(server)) {
        if (showErrors)
            ui::critical(nullptr, FailTitle, mailer.lastError());
        return false;
    }
    if (intShowSuccess == 1)
        ui::information(nullptr, QStringLiteral("邮件通知发送成功"), QStringLiteral("邮件发送成功!"));
    return true;
}

} // namespace k7::core

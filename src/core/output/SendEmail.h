#pragma once
#include <QString>

namespace k7::core {

// Sends one plain-text mail through the system's account (sys_System) or the
// signed-in user's own (sys_User). `strTo`: addresses separated by ",";
// `strAttachments`: paths separated by TAB. Boxes only when the flags are 1.
// Every address and attachment is checked first: one refused sends the mail
// to nobody and the error box names each refused one. True when the mail
// went out. `blnUndisclosed`: the
// header names no recipient (a mass mail), each sees only its own address.
bool SendEmail(const QString& strTo, const QString& strSubject, const QString& strBody,
               const QString& strAttachments, bool blnUserAccount, int intShowSuccess, int intShowErrors,
               bool blnUndisclosed = false);

} // namespace k7::core

#include "messages/MessageHooks.h"

#include "dialogs/PickList.h"
#include "platform/database/SqlFragment.h"

namespace k7::messages {

MessageHooks& messageHooks()
{
    static MessageHooks h;
    return h;
}

std::vector<UserChoice> PickUsers(QWidget* parent, const QString& caption, bool activeOnly, bool multiple)
{
    if (messageHooks().pickUsers)
        return messageHooks().pickUsers(parent, caption, activeOnly, multiple);
    // The shared pick list over the users, ID and name first.
    SqlFragment query(QStringLiteral("SELECT User_ID AS \"用户代号\", User_Name AS \"用户名称\", "
                                     "Dept_ID AS \"所属部门\", Remark AS \"备注\" FROM sys_User"));
    if (activeOnly)
        query += QStringLiteral(" WHERE Is_Active = 1");
    query += QStringLiteral(" ORDER BY User_ID");
    const auto answer = dialogs::ShowAutoComplete(caption, query, QString(), multiple ? 1 : 0, parent);
    std::vector<UserChoice> out;
    if (!answer)
        return out;
    for (const QStringList& row : *answer)
        if (row.size() >= 2)
            out.push_back({row.at(0), row.at(1)});
    return out;
}

} // namespace k7::messages

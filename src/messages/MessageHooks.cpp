/*
 * Gives the message screens one replaceable set of call points, and picks users either through a
 * hook or through the shared pick list. The hook struct is a single static instance; when its
 * pickUsers is set, PickUsers simply forwards to it.
 */
#include "messages/MessageHooks.h"

#include "core/PickCatalogue.h"
#include "dialogs/PickList.h"
#include "platform/database/SqlFragment.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

namespace k7::messages {

MessageHooks& messageHooks()
{
    // Created on first use and shared by every caller for the life of the program.
    static MessageHooks h;
    return h;
}

std::vector<UserChoice> PickUsers(QWidget* parent, const QString& caption, bool activeOnly, bool multiple)
{
    if (messageHooks().pickUsers)
        return messageHooks().pickUsers(parent, caption, activeOnly, multiple);
    // The shared pick list over the users, ID and name first.
    const SqlFragment query = core::PickQuery(QStringLiteral("Users"), UserContext::fromSession(Session::current()), activeOnly);
    // A cancelled list returns no answer, giving an empty vector.
    const auto answer = dialogs::ShowAutoComplete(caption, query, QString(), multiple ? 1 : 0, parent);
    std::vector<UserChoice> out;
    if (!answer)
        return out;
    // Rows with fewer than two columns are skipped; column 0 becomes the ID and column 1 the name.
    for (const QStringList& row : *answer)
        if (row.size() >= 2)
            out.push_back({row.at(0), row.at(1)});
    return out;
}

} // namespace k7::messages

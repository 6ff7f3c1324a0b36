#pragma once
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"

#include <QString>
#include <QStringList>


namespace k7 {
class Session;
struct UserContext;
}

namespace k7::core {

// Fills the session with a sys_User row's name, group, scope flags and price
// switches (and the group's name when the row carries Group_Name).
void ApplyUserRow(Session& s, const Recordset& rs, int row = 0);

// The keys of each kind that `user` may see, as a sub-select " (Select ...) "
// to be written directly after "IN". Built from the context they are given,
// never from the global session, so that a store answers for its own user;
// the user ID is always a bound value.
SqlFragment ClientScopeSQL(const UserContext& user, bool ownOnly = false);
SqlFragment VendorScopeSQL(const UserContext& user, bool ownOnly = false);
SqlFragment MarketScopeSQL(const UserContext& user);
SqlFragment MediaScopeSQL(const UserContext& user);
SqlFragment MediaTypeScopeSQL(const UserContext& user);
SqlFragment DaypartScopeSQL(const UserContext& user);

// The condition "<column> IN (<scope>)" for a user who sees only some rows
// of the kind, and an empty fragment for a user who sees them all, so that
// the query carries no condition that every row meets. Join it with
// SqlFragment::andWith; `column` comes from the code or a checked definition.
SqlFragment ClientScopeCondition(const UserContext& user, const QString& column, bool ownOnly = false);
SqlFragment VendorScopeCondition(const UserContext& user, const QString& column, bool ownOnly = false);
SqlFragment MarketScopeCondition(const UserContext& user, const QString& column);
SqlFragment MediaScopeCondition(const UserContext& user, const QString& column);
SqlFragment MediaTypeScopeCondition(const UserContext& user, const QString& column);
SqlFragment DaypartScopeCondition(const UserContext& user, const QString& column);

// The ready query of a master-data pick list of the catalogue (PickCatalogue.h)
// for the signed-in user, `kind` being its key (case ignored: CLIENT,
// PRODUCT, MEDIATYPE, MARKET, MEDIA, VENDOR, DAYPART); empty for any other
// kind. Mode 1 narrows CLIENT and VENDOR
// to audited rows and PRODUCT to the products of client `key`. All but
// MEDIATYPE end inside their condition so callers may append " And ...".
SqlFragment LookupListSQL(const UserContext& user, const QString& kind, const QString& key = QString(), int mode = 0);
// The audited vendors' pick list (VENDOR, mode 1) narrowed to the vendors
// that sell every one of `media`; none given, none narrowed.
SqlFragment MediaVendorLookupSQL(const UserContext& user, const QStringList& media);

// The leading number of a text (blanks ignored), 0 when it has none.
double LeadingNumber(const QString& text);

} // namespace k7::core

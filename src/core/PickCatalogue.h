#pragma once
#include "platform/database/SqlFragment.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace k7 {
struct UserContext;
}

namespace k7::core {

// The row scope of the user that narrows a pick list.
enum class PickScope { Client, Vendor, Market, Media, MediaType, Daypart };

// One pick list of the catalogue: the rows a picker offers for a field.
struct PickDef {
    QString key;      // case ignored
    QString caption;  // the picker's title unless the window gives its own
    // "Select ... From ...", the columns named as the picker heads them.
    QString select;
    // Conditions on the user's scopes: with any, " Where" follows the select
    // (" Where 1=1" for a user who sees everything) so that callers may go on
    // with " And ...".
    std::vector<std::pair<PickScope, QString>> scopes;
    // A condition every query of the list keeps, before the scopes.
    QString where;
    // The narrowed list's extra condition; its "?" marks are bound in order
    // to the arguments.
    QString narrow;
    // The narrow repeats once for each argument (one "?" each), none without.
    bool narrowEach = false;
    QString order;          // " Order By ..." after every condition
    QString hiddenColumns;  // as dialogs::PickList takes them
};

// Every pick list, in no particular order.
const std::vector<PickDef>& PickCatalogue();
// The pick list of `key`, nullptr for none.
const PickDef* FindPick(const QString& key);

// The bound query of pick list `key` for `user`; the narrowed list when
// `narrowed`, with `argument` bound to its "?". Empty for an unknown key.
SqlFragment PickQuery(const QString& key, const UserContext& user, bool narrowed = false,
                      const QVariant& argument = QVariant());

// The narrowed query of pick list `key` for `user` with `arguments` bound to
// the narrow, then `more` (conditions that begin with " And "), then the
// order. Empty for an unknown key.
SqlFragment NarrowedPickQuery(const QString& key, const UserContext& user, const QVariantList& arguments,
                              const SqlFragment& more = SqlFragment());

// The condition "<column> IN (...)" of one scope kind for `user`, empty when
// the user sees every row of the kind.
SqlFragment PickScopeCondition(PickScope scope, const QString& column, const UserContext& user);

} // namespace k7::core

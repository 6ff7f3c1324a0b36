/*
 * Builds the row-visibility SQL that limits what a signed-in user sees of clients, vendors,
 * markets, media, media types and dayparts, and loads the session flags that choose it. Each
 * *ScopeSQL returns a bound sub-select of the keys the user may see, or of every key when the
 * user's all-flag is set. Each *ScopeCondition wraps that as "column IN (...)", or returns an
 * empty fragment when the user sees everything. The pick-list helpers pass the user and a parsed
 * key on to the catalogue's query builders.
 */
#include "core/RowScopes.h"

#include "core/Connection.h"
#include "core/PickCatalogue.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QRegularExpression>

namespace k7::core {

void ApplyUserRow(Session& s, const Recordset& rs, int row)
{
    // A right's mark that cannot be read grants nothing.
    auto flag = [&](const char* col) { return rs.flag(row, QLatin1String(col)); };
    s.strUserName = rs.text(row, QStringLiteral("User_Name"));
    s.strGroupID = rs.text(row, QStringLiteral("Group_ID"));
    // Without that column the session keeps the group name it had.
    if (rs.indexOf(QStringLiteral("Group_Name")) >= 0)
        s.strGroupName = rs.text(row, QStringLiteral("Group_Name"));
    s.blnAllClients = flag("Flag_Client");
    s.blnAllMarkets = flag("Flag_City");
    s.blnAllVendors = flag("Flag_Vendor");
    s.blnAllMedia = flag("Flag_Media");
    s.blnAllDayparts = flag("Flag_Daypart");
    s.blnAllMediaTypes = flag("Flag_Media_Type");
    s.blnCostShowVendor = flag("Cost_ShowVendor");
    s.blnCostShowClient = flag("Cost_ShowClient");
    s.blnCostChangeVendor = flag("Cost_ChangeVendor");
    s.blnCostChangeClient = flag("Cost_ChangeClient");
}


namespace {

SqlFragment plainScope(const UserContext& user, bool all, const QString& allText, const QString& restricted)
{
    // restricted ends with "Where ", so the appended text completes the condition, closes the
    // sub-select and binds the user ID, e.g. " (Select Market_ID From security_City Where
    // User_ID=?) ".
    if (all)
        return SqlFragment(allText);
    return SqlFragment(restricted + QStringLiteral("User_ID=?) "), {user.userId});
}

SqlFragment inScope(const QString& column, bool all, const SqlFragment& scope)
{
    if (all)
        return SqlFragment();
    // The scope text starts with a space, giving "Client_ID IN (Select ...) " with the scope's
    // bound values carried along.
    return column + QStringLiteral(" IN") + scope;
}

} // namespace

SqlFragment ClientScopeCondition(const UserContext& user, const QString& column, bool ownOnly)
{
    // ownOnly wins over allClients: even a user who sees every client gets the Create_User
    // condition.
    return inScope(column, !ownOnly && user.allClients, ClientScopeSQL(user, ownOnly));
}

SqlFragment VendorScopeCondition(const UserContext& user, const QString& column, bool ownOnly)
{
    return inScope(column, !ownOnly && user.allVendors, VendorScopeSQL(user, ownOnly));
}

SqlFragment MarketScopeCondition(const UserContext& user, const QString& column)
{
    return inScope(column, user.allMarkets, MarketScopeSQL(user));
}

SqlFragment MediaScopeCondition(const UserContext& user, const QString& column)
{
    return inScope(column, user.allMedia, MediaScopeSQL(user));
}

SqlFragment MediaTypeScopeCondition(const UserContext& user, const QString& column)
{
    return inScope(column, user.allMediaTypes, MediaTypeScopeSQL(user));
}

SqlFragment DaypartScopeCondition(const UserContext& user, const QString& column)
{
    return inScope(column, user.allDayparts, DaypartScopeSQL(user));
}

SqlFragment ClientScopeSQL(const UserContext& user, bool ownOnly)
{
    if (ownOnly)
        return SqlFragment(QStringLiteral(" (Select C.Client_ID From crm_Client C Where C.Create_User=?) "), {user.userId});
    if (user.allClients)
        return SqlFragment(QStringLiteral(" (Select Client_ID From crm_Client) "));
    // One indexed key set per way a client becomes visible: the list
    // planners then read only those keys instead of testing every client.
    const QString u = user.userId;
    // Five placeholders, each bound to the same user ID in order. Clients with an empty
    // Create_User are visible to everyone; the rest come from direct grants or from grants on
    // another user, a department or a company. The user column of security_User is quoted through
    // the dialect.
    return SqlFragment(
        QStringLiteral(
            " (Select C.Client_ID From crm_Client C Where C.Create_User=? "
            "Union Select C.Client_ID From crm_Client C Where C.Create_User='' "
            "Union Select SC.Client_ID From security_Client SC Inner Join crm_Client C ON C.Client_ID=SC.Client_ID "
            "Where SC.User_ID=? "
            "Union Select C.Client_ID From security_User SU Inner Join crm_Client C ON C.Create_User=SU.%1 "
            "Where SU.User_ID=? "
            "Union Select C.Client_ID From security_Dept SD Inner Join sys_User UD ON UD.Dept_ID=SD.Dept_ID "
            "Inner Join crm_Client C ON C.Create_User=UD.User_ID Where SD.User_ID=? "
            "Union Select C.Client_ID From security_Company SP Inner Join sys_User UP ON UP.Company_ID=SP.Company_ID "
            "Inner Join crm_Client C ON C.Create_User=UP.User_ID Where SP.User_ID=?) ")
            .arg(Dialect::quote(QStringLiteral("User"))),
        {u, u, u, u, u});
}

SqlFragment VendorScopeSQL(const UserContext& user, bool ownOnly)
{
    if (ownOnly)
        return SqlFragment(QStringLiteral(" (Select V.Vendor_ID From sms_Vendor V Where V.Create_User=?) "), {user.userId});
    if (user.allVendors)
        return SqlFragment(QStringLiteral(" (Select Vendor_ID From sms_Vendor) "));
    // Vendors that belong to nobody stay out, unlike clients.
    return SqlFragment(QStringLiteral(" (Select V.Vendor_ID From sms_Vendor V Where V.Create_User=? "
                                      "Union Select SV.Vendor_ID From Security_Vendor SV Inner Join sms_Vendor V "
                                      "ON V.Vendor_ID=SV.Vendor_ID Where SV.User_ID=?) "),
                       {user.userId, user.userId});
}

SqlFragment MarketScopeSQL(const UserContext& user)
{
    return plainScope(user, user.allMarkets, QStringLiteral(" (Select Market_ID From m_Market) "),
                      QStringLiteral(" (Select Market_ID From security_City Where "));
}

SqlFragment MediaScopeSQL(const UserContext& user)
{
    return plainScope(user, user.allMedia, QStringLiteral(" (Select Media_ID From m_Media) "),
                      QStringLiteral(" (Select Media_ID From security_Media Where "));
}

SqlFragment MediaTypeScopeSQL(const UserContext& user)
{
    return plainScope(user, user.allMediaTypes,
                      QStringLiteral(" (Select Media_Type From re_Media_Type) "),
                      QStringLiteral(" (Select Media_Type From security_Media_Type Where "));
}

SqlFragment DaypartScopeSQL(const UserContext& user)
{
    return plainScope(user, user.allDayparts, QStringLiteral(" (Select Daypart_ID From s_Daypart) "),
                      QStringLiteral(" (Select Daypart_ID From security_Daypart Where "));
}

SqlFragment MediaVendorLookupSQL(const UserContext& user, const QStringList& media)
{
    // Duplicates are dropped in first-seen order: ["TV", "Radio", "TV"] gives ["TV", "Radio"].
    QVariantList distinct;
    for (const QString& m : media)
        if (!distinct.contains(m))
            distinct << m;
    return NarrowedPickQuery(QStringLiteral("MediaVendors"), user, distinct);
}

double LeadingNumber(const QString& text)
{
    QString t = text;
    // Blanks are removed before matching, so "1 2" reads as 12.
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    // Takes an optional sign and "12", "12.", "12.5" or ".5": "-3.5kg" gives -3.5, "kg3" gives 0.
    static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = lead.match(t);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

SqlFragment LookupListSQL(const UserContext& user, const QString& kind, const QString& key, int mode)
{
    // Only the master-data lists of the catalogue answer to these kinds.
    const PickDef* d = FindPick(kind);
    if (!d || d->scopes.empty())
        return SqlFragment();
    // Any mode but 1 builds the list without narrowing.
    const bool narrowed = mode == 1;
    QVariant argument;
    // The key is bound only when the narrowing has a placeholder, cut to a whole number: "1024abc"
    // gives 1024, "3.9" gives 3; otherwise the argument stays null.
    if (narrowed && d->narrow.contains(QLatin1Char('?')))
        argument = static_cast<qlonglong>(LeadingNumber(key));
    return PickQuery(kind, user, narrowed, argument);
}

} // namespace k7::core

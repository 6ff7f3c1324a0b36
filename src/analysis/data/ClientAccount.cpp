/*
 * Builds the client account query from three pieces (select, user scope and order) and runs it
 * through ClientAccountStore. The store also writes the "浏览" log row under the program "Account"
 * and the view's caption.
 */
#include "analysis/data/ClientAccount.h"

#include "core/RowScopes.h"

namespace k7::analysis {

SqlFragment clientAccountSelect()
{
    // Lines and receipts are summed per client once, then joined, so each
    // client's amounts come from one pass over either table.
    return SqlFragment(QStringLiteral(
        "SELECT C.Client_ID, Co.Company_Name, C.Client_Name, R.Cost1, B.Cost2, B.Cost3, "
        "COALESCE(R.Cost1, 0) - COALESCE(B.Cost2, 0) AS Cost4 "
        "FROM crm_Client C INNER JOIN m_Company Co ON C.Company_ID = Co.Company_ID "
        "LEFT JOIN (SELECT Client_ID, SUM(Cost + Cost_Alter - Cost_Bad) AS Cost1 FROM v_OrderPaymentDetail "
        "GROUP BY Client_ID) R ON R.Client_ID = C.Client_ID "
        "LEFT JOIN (SELECT Client_ID, SUM(Cost) AS Cost2, SUM(Cost - Cost_Balance) AS Cost3 FROM fa_Client_Balance "
        "GROUP BY Client_ID) B ON B.Client_ID = C.Client_ID"));
}

SqlFragment clientAccountCondition(const UserContext& user)
{
    // The scope comes back empty when the user is not limited to certain clients.
    const SqlFragment scope = core::ClientScopeCondition(user, QStringLiteral("C.Client_ID"));
    // "WHERE " is added only to a non-empty scope; an empty one leaves the query without a WHERE
    // clause.
    return scope.isEmpty() ? scope : QStringLiteral("WHERE ") + scope + QStringLiteral(" ");
}

QString clientAccountOrder()
{
    return QStringLiteral("C.Company_ID, C.Client_Name, C.Client_ID");
}

SqlFragment clientAccountQuery(const UserContext& user)
{
    // Spaces separate the pieces, so an empty condition only leaves extra blanks before ORDER BY.
    return clientAccountSelect() + QStringLiteral(" ") + clientAccountCondition(user) + QStringLiteral(" ORDER BY ") +
           clientAccountOrder();
}

Result<Recordset> ClientAccountStore::accounts() const
{
    const SqlFragment q = clientAccountQuery(user());
    // The query's parameters come from the scope condition alone.
    return read(q.text, q.params);
}

Status ClientAccountStore::logRun() const
{
    return writeLog(program(), QString(), QStringLiteral("浏览"), caption());
}

} // namespace k7::analysis

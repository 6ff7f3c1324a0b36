#pragma once
// The client account view: per client of the user's scope whose company
// exists, what the receivable lines come to and what the receipts paid.
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

namespace k7::analysis {

// Client_ID, Company_Name, Client_Name and four amounts:
//   Cost1 the receivable lines' amount with adjustments less bad debts (NULL without lines),
//   Cost2 the receipts (NULL without receipts), Cost3 their part not yet applied to lines,
//   Cost4 what the client owes, Cost1 less Cost2 (0 without either).
// Ordered by company code, then client name. Inactive clients are listed.
SqlFragment clientAccountQuery(const UserContext& user);
// The same in pieces for a list window: the select, the user's scope
// ("WHERE ..." or empty) and the default order's expression.
SqlFragment clientAccountSelect();
SqlFragment clientAccountCondition(const UserContext& user);
QString clientAccountOrder();

class ClientAccountStore : public Store {
public:
    using Store::Store;
    static QString program() { return QStringLiteral("Account"); }
    static QString caption() { return QStringLiteral("客户账户信息"); }
    Result<Recordset> accounts() const;
    // The "浏览" row written after every load and refresh.
    Status logRun() const;
};

} // namespace k7::analysis

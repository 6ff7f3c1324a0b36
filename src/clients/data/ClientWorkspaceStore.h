#pragma once
#include "clients/data/PartyWorkspaceStore.h"

namespace k7::clients {

// The pages of the client workspace, in tab order.
enum class ClientPage { Info, Contacts, Chances, Visits, Files, Orders, Receipts, Receivables, OwnerChanges };
constexpr int kClientPageCount = 9;

// The filter's drop-down lists in the grid's combo-list text.
struct ClientFilterLists {
    QString companies, levels, kinds, p1, p2;
};

// The client workspace's data: the client list, the information panel,
// the nine pages of the selected client and the deletes of the client, its
// contacts, opportunities, contact records and documents.
class ClientWorkspaceStore : public PartyWorkspaceStore {
public:
    ClientWorkspaceStore(Database& db, UserContext user)
        : PartyWorkspaceStore(db, std::move(user), clientWorkspaceTables()) {}

    Result<ClientFilterLists> filterLists() const;
    // A grid page (not Info).
    Result<PageRows> page(ClientPage p, qint64 client) const;

    // An opportunity of `client` (as its page was read), refused while it
    // has quotes; its contact records and documents stay. Missing when it is
    // gone or its number names another client's opportunity.
    Status deleteChance(qint64 chance, qint64 client) const;

protected:
    // A client list of other rows (the opportunity window's).
    ClientWorkspaceStore(Database& db, UserContext user, const WorkspaceTables& tables)
        : PartyWorkspaceStore(db, std::move(user), tables) {}
};

} // namespace k7::clients

#pragma once
#include "clients/data/ClientWorkspaceStore.h"

namespace k7::clients {

// The pages of the opportunity window, in tab order: the client, then the
// quotes, documents and follow-up records of the selected opportunity.
enum class ChancePage { Info, Quotes, Files, Visits };

// The opportunity window's tables: the list is opportunities with their
// client; the quick search covers the client's fields and the subject.
const WorkspaceTables& chanceWorkspaceTables();

// The opportunity window's data: the list of opportunities of the clients
// the user owns or sees, open or completed; the client's information; the
// selected opportunity's pages and the deletes of its records.
class ChanceListStore : public ClientWorkspaceStore {
public:
    ChanceListStore(Database& db, UserContext user) : ClientWorkspaceStore(db, std::move(user), chanceWorkspaceTables()) {}

    // Ticked: open opportunities only; else completed ones only.
    SqlFragment switchCondition(bool openOnly) const override;
    // A record page of one opportunity (not Info).
    Result<PageRows> chancePage(ChancePage page, qint64 chance) const;
    // A quote of `chance`, as its page was read: Missing when the quote was
    // gone already or its number names another opportunity's quote.
    Status deleteQuote(qint64 quote, qint64 chance) const;
};

} // namespace k7::clients

#pragma once
#include "clients/data/PartyWorkspaceStore.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace k7::vendors {

// The pages of the vendor workspace, in tab order.
enum class VendorPage { Info, Contacts, Visits, Files, Purchases, Payments, Payables, OwnerChanges };
constexpr int kVendorPageCount = 8;

using clients::PageRows;

// The filter's drop-down lists: companies (code and name), vendor levels
// and vendor types, in the grid's combo-list text.
struct VendorFilterLists {
    QString companies, levels, types;
};

// The vendor side of the party workspace's data: sms_Vendor and its
// record tables, v_VendorInfo and the vendor's business pages.
const clients::WorkspaceTables& vendorWorkspaceTables();

class WorkspaceStore : public clients::PartyWorkspaceStore {
public:
    WorkspaceStore(Database& db, UserContext user)
        : clients::PartyWorkspaceStore(db, std::move(user), vendorWorkspaceTables()) {}

    // The quick-search fields: captions and the sms_Vendor columns they search.
    static const QStringList& searchCaptions() { return vendorWorkspaceTables().searchCaptions; }
    static const QStringList& searchColumns() { return vendorWorkspaceTables().searchColumns; }

    // The filter's drop-down lists.
    Result<VendorFilterLists> filterLists() const;

    // A grid page. `flowTitles`: the workflow step titles by number.
    Result<PageRows> page(VendorPage p, qint64 vendor, const QStringList& flowTitles = {}) const;
};

} // namespace k7::vendors

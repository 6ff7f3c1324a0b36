#pragma once
// Gives chosen lines of one order a vendor over a date range: a line whose
// spots all lie in the range takes the vendor, one with spots on both sides
// is split (a copy takes the vendor and the range's spots), a package moves
// as a whole. The order's purchase orders follow in the same transaction.
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"
#include "purchase/data/PurchaseGeneration.h"
#include "purchase/data/PurchaseStore.h"

#include <vector>

namespace k7::purchase {

struct VendorOrder {
    QString orderId, mediaType, startDate, endDate;
    QString mediaTypeSys;  // empty when the media type has no column settings of its own
    Held<int> spotFlag = 0, purchaseFlag = 0;
};

struct AssignRequest {
    QString orderId;
    qint64 vendorId = 0;  // 0: none chosen
    QString vendorName;
    QString from, to;     // "yyyymmdd"
    std::vector<qint64> items;  // ticked lines (Item); a package's other lines follow it
};

struct AssignOutcome {
    std::vector<qint64> copies;   // Items of the new lines, in the order of their sources
    bool regenerated = false;     // the order has purchase orders: they were brought up to date
    GenerationResult generation;
};

class VendorAssignmentStore : public Store {
public:
    VendorAssignmentStore(Database& db, UserContext user, FlowRules rules = {})
        : Store(db, std::move(user)), m_rules(rules) {}

    // Missing when the order is gone.
    Result<VendorOrder> loadOrder(const QString& orderId) const;
    // The order's own lines with Media_Name, Vendor_Name, Length_Name, Length_Remark.
    Result<Recordset> loadLines(const QString& orderId) const;
    // Audited vendors of the user's scope that sell every one of `media`.

    // The checks (in the order the user meets them; `field` names the entry
    // to focus: "vendor", "from", "to") and the write, all in one transaction.
    Result<AssignOutcome> assign(const AssignRequest& request) const;

private:
    FlowRules m_rules;
};

} // namespace k7::purchase

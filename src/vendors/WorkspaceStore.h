#pragma once
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace k7::vendors {

// The pages of the vendor workspace, in tab order.
enum class VendorPage { Info, Contacts, Visits, Files, Purchases, Payments, Payables, OwnerChanges };
constexpr int kVendorPageCount = 8;

// The rows of one page: values by column key, ready to show. Pages with
// amounts end with a total row: `totalLabel` into `labelKey`, `total` into
// `amountKey`.
struct PageRows {
    std::vector<QHash<QString, QVariant>> rows;
    QString labelKey, amountKey;
    QVariant total;
    bool hasTotal() const { return !amountKey.isEmpty() && !rows.empty(); }
};

// The filter's drop-down lists: companies (code and name), vendor levels
// and vendor types, in the grid's combo-list text.
struct VendorFilterLists {
    QString companies, levels, types;
};

// The workspace's data work: the vendor list query, the pages of the
// selected vendor and the deletion of its contacts, contact records and
// documents.
class WorkspaceStore : public Store {
public:
    using Store::Store;

    // The quick-search fields: captions and the sms_Vendor columns they search.
    static const QStringList& searchCaptions();
    static const QStringList& searchColumns();
    // The vendor list: `where` (the filter's "Where … "), the vendors due
    // today, the quick search of `value` in search field `field`, the user's
    // own or every visible vendor. Values are bound; % and _ match themselves.
    SqlFragment listQuery(const SqlFragment& where, bool todayOnly, int field, const QString& value, bool ownOnly) const;

    // The filter's drop-down lists and the query of its owner pick list.
    Result<VendorFilterLists> filterLists() const;
    static QString ownerPickQuery();

    // The information page by the columns of v_VendorInfo, shown as text;
    // "Owner_ID" holds the owner's user ID, Create_User the owner's name.
    // Missing when the vendor is gone.
    Result<QHash<QString, QString>> info(qint64 vendor) const;
    // A grid page. `flowTitles`: the workflow step titles by number.
    Result<PageRows> page(VendorPage p, qint64 vendor, const QStringList& flowTitles = {}) const;
    // Amounts of purchase orders, vouchers and payables are shown only to a
    // user whose vendor prices are shown.
    bool showsCosts() const { return user().costShowVendor; }

    // The contact records that go with a contact.
    Result<int> visitCount(qint64 contact) const;
    // A contact and its contact records, in one transaction.
    Status deleteContact(qint64 contact) const;
    Status deleteVisit(qint64 visit) const;
    Status deleteFile(qint64 file) const;

private:
    Status deleteRows(const QString& sql, qint64 key) const;
};

} // namespace k7::vendors

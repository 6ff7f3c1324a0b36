#pragma once
#include "clients/data/PartyRecords.h"
#include "clients/data/PartyStore.h"

#include <QStringList>
#include <vector>

namespace k7::vendors {

// The vendor tables as the party bases see them.
const clients::PartyKind& vendorKind();
const clients::PartyLink& vendorLink();
const clients::ContactKind& vendorContactKind();
const clients::VisitKind& vendorVisitKind();
const clients::DocumentKind& vendorDocumentKind();

// One medium a vendor sells.
struct VendorMedium {
    QString code, name;
    bool operator==(const VendorMedium&) const = default;
};

// The vendor dialog's data work: the party store for sms_Vendor and the
// media the vendor sells (m_Media_Vendor).
class VendorStore : public clients::PartyStore {
public:
    VendorStore(Database& db, UserContext user);

    // The vendor's media in code order.
    Result<std::vector<VendorMedium>> media(qint64 vendor) const;
    // The media pick list: the media of the user's media scope.
    // The name of a medium; Refused when there is no such medium.
    Result<QString> mediumName(const QString& code) const;
    // The codes of the list, in order: each a medium, none twice.
    Status checkMedia(const QStringList& codes) const;
    // Inside the vendor's save: the vendor's rows become the list.
    Status writeMedia(qint64 vendor, const QStringList& codes) const;
};

} // namespace k7::vendors

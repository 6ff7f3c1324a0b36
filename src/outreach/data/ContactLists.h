#pragma once
// The contact lists of the mass mail and the address labels: one row per
// contact of an active client or vendor, read without row scope. Client and
// vendor differ only by their ContactSide.
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QHash>

namespace k7::outreach {

struct ContactSide {
    bool vendor = false;
    QString master;      // crm_Client / sms_Vendor
    QString alias;       // C / V
    QString contacts;    // crm_Contact / sms_Contact
    QString key;         // Client_ID / Vendor_ID
    QString name;        // Client_Name / Vendor_Name
    QString nameCaption; // the filter's name row
    QString labelFilterTitle;
    QString mailForm, labelForm;
};
const ContactSide& clientSide();
const ContactSide& vendorSide();

// Mail list: key, Linkman ("负责人" without a name), Sex ("女" for 2, else
// "男"), Title, Flag, Dept, Mail_Office, Remark (the contact's) and the name.
// Only contacts with an office address.
SqlFragment mailSelect(const ContactSide& side);
SqlFragment mailCondition(const ContactSide& side);
// Label list: key, Postcode, Add_Invoice, the name, Linkman (recipient) and
// Title (salutation); one row per contact, one row for a party without.
SqlFragment labelSelect(const ContactSide& side);
SqlFragment labelCondition(const ContactSide& side);
// The ORDER BY expression of each sortable column key: always a qualified
// column, so a refresh after a header sort reads in the same order.
QHash<QString, QString> mailOrder(const ContactSide& side);
QHash<QString, QString> labelOrder(const ContactSide& side);

// The sender's defaults of the label options.
struct Sender {
    QString name, company, address;
};
// Sender texts are kept to this many characters.
constexpr int kSenderLength = 20;

class OutreachStore : public Store {
public:
    OutreachStore(Database& db, UserContext user, const ContactSide& side)
        : Store(db, std::move(user)), m_side(side)
    {
    }
    // The filter rows of both lists: 25 for clients, 15 for vendors.
    Result<core::FilterFieldTable> filterFields() const;
    // The signed-in user's name, company name and address, each cut to
    // kSenderLength; empty texts when the user or the company is missing.
    Result<Sender> sender() const;

private:
    const ContactSide& m_side;
};

} // namespace k7::outreach

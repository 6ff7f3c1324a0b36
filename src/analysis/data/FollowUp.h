#pragma once
// The follow-up analyses of clients and vendors: one statement for both
// sides, told apart by a table of names. Each active client (vendor) with an
// owner is listed with the number of its contact records in the period; the
// drill-down lists those same records.
#include "analysis/data/ConditionLists.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QString>

namespace k7::analysis {

// What differs between the client and the vendor side.
struct FollowUpSide {
    QString program;       // program ID: rights, log rows
    QString caption;       // the window's caption
    QString logText;       // description of its "浏览" row
    QString party;         // crm_Client / sms_Vendor
    QString key;           // Client_ID / Vendor_ID
    QString name;          // Client_Name / Vendor_Name
    QString visits;        // crm_Visit / sms_Visit
    QString contacts;      // crm_Contact / sms_Contact
    QString grants;        // security_Client / security_Vendor
    QStringList columns;   // the party's own columns the report shows, besides key and name
    bool hasAreaAndDept = false;  // only clients have an area and a department condition
    bool allFlag(const UserContext& user) const;
};

const FollowUpSide& clientFollowUp();
const FollowUpSide& vendorFollowUp();

// The report reads the dialog's period, follow-up person, area, province,
// city, owner and (clients) department; the vendor side ignores area and
// department.
using FollowUpConditions = AnalysisConditions;

// The report: key, name, owner's name, Num (records in the period, NULL
// when none), first and last contact, the side's columns and the names of
// province and city. In two pieces, the select with the period's count and
// the condition "WHERE ..." on the listed rows, so that a list window can
// stream it in the order it chooses; the party's alias is P.
SqlFragment followUpSelect(const FollowUpSide& side, const FollowUpConditions& c);
SqlFragment followUpCondition(const FollowUpSide& side, const UserContext& user, const FollowUpConditions& c);
// The whole report ordered by name, then key.
SqlFragment followUpQuery(const FollowUpSide& side, const UserContext& user, const FollowUpConditions& c);

// The records that Num of `party` counted: ID, Remark, Visit_Date,
// Visit_Kind, Visit_Type, User_ID and LinkMan (empty when the contact row
// is gone), oldest first.
SqlFragment followUpDetailQuery(const FollowUpSide& side, const FollowUpConditions& c, qint64 party);

class FollowUpStore : public Store {
public:
    FollowUpStore(Database& db, UserContext user, const FollowUpSide& side)
        : Store(db, std::move(user)), m_side(side)
    {
    }
    const FollowUpSide& side() const { return m_side; }
    Result<Recordset> report(const FollowUpConditions& c) const;
    Result<Recordset> detail(const FollowUpConditions& c, qint64 party) const;
    // The "浏览" row written after every run.
    Status logRun() const;

private:
    const FollowUpSide& m_side;
};

} // namespace k7::analysis

#pragma once
#include "core/PurchaseOrders.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QString>
#include <vector>

namespace k7::orderlist {

// --------------------------------------------------------------- contract

// The contract data of an order: number, three milestones (flag and an
// optional date "yyyymmdd" or empty), remark.
struct Contract {
    QString number;
    bool signedFlag = false, sentFlag = false, receivedFlag = false;
    QString signedDate, sentDate, receivedDate;
    QString remark;
    bool operator==(const Contract&) const = default;
};

// What the dialog's texts may hold (the number its column, the remark 100
// characters), the milestones' days, and how a message names them.
const RecordTable<Contract>& contractColumns();

class ContractStore : public Store {
public:
    using Store::Store;
    Result<Contract> load(const QString& orderId) const;
    // Writes only the contract columns, and only while they are still as
    // `read`; Changed when someone saved them meanwhile, Missing when the
    // order is gone; refused, writing nothing, when a text is too long or a
    // date is no day (unless the order holds that value unchanged).
    Status save(const QString& orderId, const Contract& read, const Contract& edited) const;
};

// --------------------------------------------------------------- schedule groups

struct GroupMember {
    QString orderId, marketName, startDate, endDate, remark;
    Held<int> status = 0;
    QString statusTitle;
};

struct ScheduleGroup {
    QString groupId;  // empty for a new group
    int clientId = 0, productId = 0;
    QString clientName, productName, mediaType;
    QString startDate, endDate;
    std::vector<GroupMember> members;
};

class ScheduleGroupStore : public Store {
public:
    using Store::Store;
    // An existing group with its active members in market-code order.
    Result<ScheduleGroup> load(const QString& groupId) const;
    // A new group seeded from one order (Missing when the order is gone).
    Result<ScheduleGroup> seed(const QString& orderId) const;
    // The orders that may join (active, not cancelled, same client, product
    // and media type, within the period, in the user's scopes), without
    // those listed; columns 订单编号 … 备注.
    SqlFragment candidateQuery(const ScheduleGroup& g, const QStringList& listed) const;
    // The first failed rule: message and the field to focus (start, end,
    // client, product, mediaType, members); empty when the group may be
    // saved. A date that is no day is refused unless the stored group holds
    // it unchanged; a failed read is the error itself.
    StoreError check(const ScheduleGroup& g) const;
    // Saves the group (a new one gets MByymmdd + sequence) and its members
    // in one transaction, checked (check) inside it first; returns the group
    // number.
    Result<QString> save(const ScheduleGroup& g) const;
    // The media types the group may have.
    Result<QStringList> mediaTypes() const;
    // Rebuilds the copies of the group's members in monitored markets.
    // Members that are locked or past their first step keep their lines.
    Status sync(const QString& groupId) const;

private:
    // check() against the group's stored row `stored`, whose judgement of
    // the period the save binds.
    StoreError check(const ScheduleGroup& g, StoredOnce& stored) const;
};

// --------------------------------------------------------------- airing reminder

// Orders the list's view 4 (`starting`) or 5 would show: in `scope`,
// starting (ending) from today to `days` after it.
Result<int> countAiring(Database& db, const SqlFragment& scope, bool starting, const QString& today, int days);

// Shared with the purchase folder, in core (below both).
using core::airingDays;

// The reminders a user asked for at sign-in (sys_User); Missing without the user.
struct AiringFlags {
    bool starting = false, ending = false;
};
Result<AiringFlags> airingFlags(Database& db, const QString& userId);

} // namespace k7::orderlist

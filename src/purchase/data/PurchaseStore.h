#pragma once
// The purchase order editor's data: load, the payable plan's check, and the
// save (the purchase order's own fields, its payable plan against what is
// stored, the lines' media prices and the recomputed totals, one transaction).
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/Money.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"
#include "purchase/data/PurchaseFigures.h"

#include <QSqlRecord>
#include <map>
#include <optional>
#include <vector>

namespace k7::purchase {

// What the session knows of the workflow.
struct FlowRules {
    int lastStep = -1;     // the last step's number; -1 when there are no steps
    int flowPayment = 0;   // the payment step; 0 when no step carries it
};

struct PurchaseHeader {
    QString purchaseId, orderId, orderMonth, startDate, endDate;
    qint64 vendorId = 0;
    QString vendorName, clientName, productName, marketName, mediaType;
    QString mediaTypeSys;  // empty when the media type has no column settings of its own
    QString aeId, aeName, buyerId, buyerName;
    qint64 spots = 0;
    Money grps, cost, discount, costNet;
    QString vendorNo;
    Held<int> category = 0;  // Booking_Status: 0 定单, 1 预订单, 2 补点单
    int bookingFlag = 0, materialStatus = 0, showStatus = 0;
    QString date1, date2, date3, paymentDeadline, bookingDeadline, materialDeadline;
    QString payRemark, remark, orderRemark, bookingRemark;
    // The states editing depends on, as stored: one that cannot be read
    // leaves the purchase order read only, never taken for a value.
    Held<int> orderStatus = 0;
    Held<int> orderActive = 1;  // Is_Active
    Held<int> lock = 0;         // Lock_Status
};

struct PaymentRow {
    qint64 id = 0;  // 0 until its first save
    QString payment1, payment2;
    QString deadline;  // "yyyymmdd"
    Money cost;
    QString remark;
    Held<int> auditFlag = 0;  // as stored: one that cannot be read is neither edited nor deleted
};

struct MaterialRow {
    QString version, materialName, lengthName, remark;
    qint64 materialId = 0;
    Held<int> length = 0;
    bool isNew = false;
};

struct PurchaseLine {
    QSqlRecord record;  // the line's columns with Media_Name, Vendor_Name, Length_Name
    qint64 item = 0;
    QString packageId;
    bool packageHeader = false;
    MediaPrice media;
    Money production, grps;
    std::map<QString, qint64> spots;     // date -> spots
    std::map<QString, qint64> spotRows;  // date -> spot rows
    bool locked = false;                 // has spots in a locked month of this vendor

    // The line's share of the purchase order of `month` ("yyyymm").
    LineSpots monthSpots(const QString& month) const;
};

struct PurchaseRecord {
    PurchaseHeader header;
    std::vector<MaterialRow> materials;
    std::vector<PaymentRow> payments;
    std::vector<PurchaseLine> lines;
    int dateSource = 0;
    bool readOnly = false;

    // The totals of the lines as they stand (the formula of the stored totals).
    PurchaseFigures figures() const;
};

struct PurchaseEdit {
    QString vendorNo;
    int bookingFlag = 0, materialStatus = 0, showStatus = 0;
    QString date1, date2, date3, paymentDeadline, bookingDeadline, materialDeadline;
    Money discount;
    QString payRemark, remark;
    bool paymentsChanged = false;
    std::vector<PaymentRow> payments;
    bool linesChanged = false;
    std::vector<std::pair<qint64, MediaPrice>> prices;  // by Item
};

struct PlanProblem {
    QString text;
    int row = -1;      // -1: the plan as a whole
    QString column;
};

// The plan's rows in order: date, item, non-zero amount; from the payment
// step on (always when no step carries it) the sum must equal the contract;
// an order status that cannot be read decides nothing and is refused.
std::optional<PlanProblem> CheckPurchasePayments(const std::vector<PaymentRow>& rows, Money contract,
                                                 const Held<int>& orderStatus, int flowPayment);

// Amount of a new plan row: what the plan lacks of the contract, 0 when nothing.
Money OpenPlanAmount(const std::vector<PaymentRow>& rows, Money contract);

// The pick list of the plan's payment items.
SqlFragment paymentItemPickQuery();

// What the columns the editor writes hold, and how a message names them.
const RecordTable<PurchaseEdit>& editColumns();     // ad_Purchase
const RecordTable<PaymentRow>& paymentColumns();    // ad_Purchase_Payment
const RecordTable<MediaPrice>& priceColumns();      // ad_Order_Detail's media prices

class PurchaseStore : public Store {
public:
    PurchaseStore(Database& db, UserContext user, FlowRules rules = {})
        : Store(db, std::move(user)), m_rules(rules) {}

    // Missing when the purchase order is gone.
    Result<PurchaseRecord> load(const QString& purchaseId) const;

    // Writes the edit over the loaded record; returns the plan's IDs in
    // order (new rows learn theirs). Refused when the purchase order was
    // deleted or locked meanwhile (its number held to the order, vendor
    // and month it was read with); an instalment audited meanwhile keeps
    // its stored values and flag, one still stored but removed from the
    // window stays when it was audited. An instalment or line the purchase
    // order no longer holds as the window read it is refused as changed,
    // nothing written.
    Result<std::vector<qint64>> save(const PurchaseRecord& loaded, const PurchaseEdit& edit) const;

private:
    FlowRules m_rules;
};

QString CategoryText(const Held<int>& bookingStatus);  // Money::unreadText() when unread

} // namespace k7::purchase

#pragma once
#include "platform/money/Money.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace orders {

using k7::Money;

// One order as the editor holds it in memory: header, versions, payment
// plan, lines and the spots of each line per date. Plain data, no widgets:
// the store loads and saves it, the windows show and edit it.
//
// Conventions: dates are "yyyymmdd" text (empty when unset), times "hhmm";
// amounts, factors, quantities and rating points are exact decimals (Money,
// four decimals); a key of 0 (or an empty text key) means "none".

// Order category (Booking_Status), its position in the category list.
enum class BookingStatus { Order = 0, Reservation = 1, MakeGood = 2 };

struct OrderHeader {
    QString orderId;          // empty until the first save
    QString groupId;          // schedule group; empty for a client order
    int orderStatus = 0;      // workflow step the order stands at
    QString marketId, marketName;
    QString mediaType;        // re_Media_Type.Media_Type as listed (capitals)
    QString mediaTypeSys;     // its system media type ("TV", "RD", ...)
    qint64 clientId = 0;
    QString clientName;
    qint64 productId = 0;
    QString productName;
    QString startDate, endDate;  // the order period, always set
    BookingStatus bookingStatus = BookingStatus::Order;
    QString contractType;
    QString contractNo;
    QString contractRemark;   // kept as loaded, not typed here
    bool contractFlag = false;   QString contractDate;   // signed
    bool contractFlag1 = false;  QString contractDate1;  // sent out
    bool contractFlag2 = false;  QString contractDate2;  // received back
    QString ae, aeName;          // salesperson: user ID and name
    QString buyer, buyerName;    // buyer: user ID and name
    QString paymentDeadline, bookingDeadline, materialDeadline;
    QString projectCode;
    QString clientCode;
    // Commissions and tax as the user types them: percent (15 = 15 %).
    Money adCommPercent, agencyCommPercent, taxPercent;
    bool taxAd = false;       // tax charged on the creative commission
    bool taxAgency = false;   // tax charged on the media commission
    // Totals kept current by the totals calculation; the spots in 64 bits,
    // so a total beyond its column is refused, never wrapped.
    k7::Held<qint64> spots = 0;
    Money grps;
    Money cost;               // gross amount
    Money discount;           // rebate typed by the user
    Money costNet;            // cost less discount
    qint64 vendorId = 0;      // make-good supplier
    QString vendorName;
    QString remark, orderRemark, payRemark;
    // As loaded; never typed.
    bool isActive = true;
    bool locked = false;
    k7::Held<int> purchaseFlag = 0;

    bool isClientOrder() const { return groupId.isEmpty(); }
};

// One ad version of the order.
struct OrderVersion {
    QString version;          // letter A..Z
    qint64 materialId = 0;
    QString materialName;
    bool newFlag = false;
    QString lengthName, lengthRemark;
    k7::Held<int> length = 0; // in the medium's base unit
    QString typeCode;
    QString remark;
};

// One instalment of the payment plan.
struct OrderPayment {
    qint64 id = 0;            // 0 until saved
    QString payment1, payment2;
    QString deadline;
    Money cost;
    bool audited = false;     // audited by finance: frozen
    QString remark;
};

// One schedule line with its spots.
struct OrderLine {
    qint64 item = 0;          // line number; 0 until saved
    int kind = 1;             // 1 own line, 0 copied from another order of the group
    QString parentOrder;      // on a copy: the source order and line
    qint64 parentItem = 0;
    QString mediaId, mediaName;
    qint64 vendorId = 0;
    QString vendorName;
    qint64 daypartId = 0;     // managed slot or page; 0 none
    bool daypartFlag = false; // resource approval of the line
    // As loaded: the slot needs no manual audit (not audited or approved
    // automatically). Unknown on lines added since.
    std::optional<bool> slotAutoApproved;
    QString startDate, endDate;
    QString startTime, endTime;
    QString programName, programType, position, pib;
    QString dayOfWeek;        // weekday mask, Monday first; empty opens no day in the spot grid
    QString version;
    k7::Held<qint64> materialId = 0;
    k7::Held<int> length = 0;
    QString lengthName, lengthRemark;
    QString typeCode;
    Money qty;                // quantity mode: the line's spot count
    Money price, discount, priceNet, production;
    Money priceMedia, discountMedia, priceNetMedia, productionMedia;
    Money grps, secondGrps;
    bool clientBooking = false;
    QString packageId;
    int packageItem = 0;      // 0 package header line, 1..n its items
    int packageIndex = 0;
    QString spotType, project, projectDetail, vendorCode;
    std::array<QString, 5> cField;
    std::array<Money, 5> nField;
    // Spots per airing date ("yyyymmdd" -> count); dates without spots are
    // absent. A day's count is the sum of its stored rows: 64 bits.
    std::map<QString, qint64> spots;

    bool isGroupCopy() const { return !parentOrder.isEmpty(); }
    bool isPackageLine() const { return !packageId.isEmpty(); }
    bool isPackageHeader() const { return isPackageLine() && packageItem == 0; }
    bool isPackageItem() const { return isPackageLine() && packageItem != 0; }
    bool isSlotLine() const { return daypartId > 0; }
    qint64 spotTotal() const {
        qint64 n = 0;
        for (const auto& [date, count] : spots) n += count;
        return n;
    }
};

// Which parts changed since the last load or save: a saved order rewrites
// only those (the header always).
struct OrderChanges {
    bool modified = false;
    bool lines = false;
    bool spots = false;
    bool payments = false;
    bool versions = false;
    void clear() { *this = {}; }
};

// A value an order's totals are made of: a header column ("Ad_Comm") or a
// line's column ("Price_Net") and the line's index.
struct TotalPart {
    QString column;
    int line = -1;
    bool operator==(const TotalPart&) const = default;
};

// The order's totals as it was loaded or last saved, where a value one of
// them is made of cannot be read (schedule::keepStoredTotals), with what
// each was made of then: such a total is not made anew but stays as stored
// while what it is made of is the same.
struct StoredTotals {
    std::array<QByteArray, 4> basis;  // airings, GRPs, amount, contract amount
    k7::Held<qint64> spots = 0;
    Money grps, cost, costNet;
};

// What the window reads alongside the order to decide which day cells are
// open; loaded, never saved.
struct PurchaseLock {
    qint64 vendorId = 0;
    QString month;            // "yyyymm"
    k7::Held<int> lockStatus = 0;
};

struct OrderDocument {
    OrderHeader header;
    std::vector<OrderVersion> versions;
    std::vector<OrderPayment> payments;
    std::vector<OrderLine> lines;        // in grid order; copies first as loaded
    OrderChanges changes;
    // Instalments loaded from the database and removed in the window.
    std::vector<qint64> removedPaymentIds;
    // Spot mode of the media type: true with the day-by-day spot grid, false
    // in quantity mode (the save books a line's whole Qty on its start date
    // and ignores `spots`).
    bool daySpots = true;
    int packageIndex = 0;                // highest package insertion number
    std::map<QString, QString> mediaDeadlines;  // Media_ID (capitals) -> booking deadline
    std::vector<PurchaseLock> purchaseLocks;    // only when purchase orders exist
    std::optional<StoredTotals> storedTotals;
    // The first value that cannot be read of a total that had to be made
    // anew (schedule::applyTotals): the save is refused naming it.
    std::optional<TotalPart> unreadTotal;

    bool isNew() const { return header.orderId.isEmpty(); }
};

} // namespace orders

namespace orders {

// The first letter A..Z that no version of the order holds; empty when all
// 26 are taken.
QString nextFreeVersion(const OrderDocument& doc);

// Removes a version's material from the lines that air it: letter given,
// the lines of that version (letters compared in capitals); empty, every
// line. The length remark stays.
void clearVersionInLines(OrderDocument& doc, const QString& version);

} // namespace orders

#pragma once
#include "platform/money/Money.h"
#include "platform/store/Store.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace k7::schedule {

// A line the pickers offer for an order: a rate-card line at one length, a
// package's own line, or a rate-card line of a package's medium.
struct OfferedLine {
    int daypartId = 0;  // managed slot or page, 0 when none
    QString mediaId;
    QString mediaName;
    int vendorId = 0;
    QString vendorName;
    QString programName;
    QString startTime;  // "hhmm"
    QString endTime;
    QString position;
    QString pib;
    QString programType;
    QString dayOfWeek;
    QString project;
    QString projectDetail;
    QString vendorCode;
    std::array<QString, 5> cFields;
    std::array<Money, 5> nFields;
    Money price, discount, priceNet;               // client side; a discount is a fraction, 0 none
    Money priceMedia, discountMedia, priceNetMedia;
    int length = 0;      // rate-card lines: the length priced
    QString lengthName;
    QString startDate;   // rate-card lines: the rate card's period, "yyyymmdd"
    QString endDate;
    int packageItem = 0; // package lines: the item number
    QString remark;
};

struct PackageChoice {
    QString packageId;
    QString packageName;
    QString mediaId;
    QString mediaName;
    Held<int> vendorId = 0;
    QString vendorName;
    QString startDate;  // "yyyymmdd"
    QString endDate;
    Money discount, discountMedia;
    QString remark;
    std::vector<OfferedLine> lines;  // in the package's order
};

struct PackagePrice {
    Held<int> length = 0;
    QString lengthName;
    Money price;       // one spot of that length, client side
    Money priceMedia;
};

// What the order and the line the user stands on ask for.
struct PickerFilter {
    QString marketId;
    QString mediaType;
    QDate orderStart;
    QString mediaId;    // of the current line; empty: any
    int vendorId = 0;   // of the current line; 0: any
    QString startTime;  // of the current line, "hh:mm" or "hhmm"; empty: none
    QString endTime;
};

// A net price: the price times its discount, a discount of 0 counting as none.
Money netPrice(const Money& price, const Money& discount);

// The reads of the package and rate-card line pickers. Nothing is written.
class PickerQueries : public Store {
public:
    using Store::Store;
    // Active rate cards of the order's market and media type begun by the
    // order's first day; the current line narrows by medium, vendor and an
    // overlapping time band. One row per line and length.
    Result<std::vector<OfferedLine>> ratecardLines(const PickerFilter& filter) const;
    // Active packages begun by the order's first day, with their lines.
    Result<std::vector<PackageChoice>> packages(const PickerFilter& filter) const;
    // A package's prices per length, shortest first.
    Result<std::vector<PackagePrice>> packagePrices(const QString& packageId) const;
    // Rate-card lines of a package's medium and vendor priced for one length.
    Result<std::vector<OfferedLine>> packageRatecardLines(const PackageChoice& package, int length) const;
};

} // namespace k7::schedule

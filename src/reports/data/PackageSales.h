#pragma once
// The monthly package sales report of television: per product (or per order
// with "显示明细") the seconds of package items aired on each day of a month,
// the receivable of the package header lines and the payable of every
// package line, with the three total rows of the month.
#include "platform/money/Money.h"
#include "platform/store/Store.h"
#include "reports/data/ConditionForm.h"

#include <functional>
#include <optional>
#include <vector>

namespace k7::reports {

// One record of the statement: a group on one date.
struct PackageSalesRecord {
    QString orderId, productId, companyName, clientName, productName;
    QString showDate;  // "yyyymmdd"
    qint64 length = 0;
    Money cost, costMedia;
};

struct PackageSalesLine {
    QString companyName, clientName, productName, orderId;
    // Seconds per day (index 0 is day 1); empty on days without package lines.
    std::vector<std::optional<qint64>> seconds;
    qint64 totalLength = 0;
    // Empty under a price switch that is off.
    std::optional<Money> cost, costMedia;
};

struct PackageSalesReport {
    int days = 0;
    bool detail = false;
    std::vector<PackageSalesLine> lines;
    // Per day over every line; the amounts only under their price switches.
    std::vector<qint64> seconds;
    std::vector<Money> receivable, payable;
    qint64 totalSeconds = 0;
    Money totalReceivable, totalPayable;
};

// Days of month "yyyymm"; 0 for a text that is no month.
int DaysOfMonth(const QString& yyyymm);

// The statement: package lines of medium `c.key(Media)` airing in month
// `c.month`, the company and vendor keys, the order-state rule and the
// user's client, market, medium and media-type scopes; one record per
// group (product, or order with `c.detail`) and date.
SqlFragment PackageSalesQuery(const ReportConditions& c, const UserContext& user);

// Folds the ordered records, one at a time, into the report's lines (a new
// line where the group key changes, compared without case) and its day totals.
class PackageSalesFold {
public:
    PackageSalesFold(int days, bool detail, const PriceView& prices);
    void add(const PackageSalesRecord& r);
    PackageSalesReport take() { return std::move(m_out); }

private:
    PackageSalesReport m_out;
    PriceView m_prices;
    QString m_lastKey;
};
PackageSalesReport FoldPackageSales(const std::vector<PackageSalesRecord>& records, int days, bool detail,
                                    const PriceView& prices);

// The condition dialog frm0712_Filter: a month, company, medium (required)
// and vendor picks in locked boxes, "显示明细".
ConditionForm PackageSalesForm();

class PackageSalesStore : public Store {
public:
    using Store::Store;
    Result<std::vector<PackageSalesRecord>> records(const ReportConditions& c) const;
    // The records folded as they are read, without keeping them.
    Result<PackageSalesReport> report(const ReportConditions& c) const;
    // The names of the export's header, empty when the key finds none.
    Result<QString> vendorName(const QString& vendorId) const;
    Result<QString> mediaName(const QString& mediaId) const;
    // Hands each record of the statement to `take`, in statement order.
    Status eachRecord(const ReportConditions& c, const std::function<void(const PackageSalesRecord&)>& take) const;
};

} // namespace k7::reports

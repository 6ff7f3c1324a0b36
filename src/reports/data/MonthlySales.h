#pragma once
// The monthly sales report: what the orders airing in a month sell and cost,
// per order, medium name and vendor name (detail form) or per company and client
// (summary form), with a totals row.
#include "platform/money/Money.h"
#include "platform/store/Store.h"
#include "reports/data/ConditionForm.h"

#include <vector>

namespace k7::reports {

struct MonthlyRow {
    QString groupId, companyName, clientName, productName, orderId, mediaType, vendorName;
    QString startDate, endDate, contractNo, mediaName, payRemark, receiveRemark;
    Money cost, costMedia;
};

// The statement of the form `c.detail` chooses: spots of month `c.month`,
// lines not booked by the client, the dialog's keys and lists, the
// order-state rule and the user's client, market, medium and media-type
// scopes. The detail form groups by the names it shows (two media of one
// name under one vendor are one row) and keeps lines whose product, medium
// or vendor row is missing, so both forms total the same.
SqlFragment MonthlySalesQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect);

// "mm.dd-mm.dd" of an order's airing period.
QString AiringPeriod(const QString& start, const QString& end);

struct MonthlyTotals {
    Money cost, costMedia;
};
// The sums the totals row shows.
MonthlyTotals TotalOf(const std::vector<MonthlyRow>& rows);

// The monthly report's condition dialog: a month, the lists, four name
// boxes that take typing, "显示明细".
ConditionForm MonthlySalesForm();

class MonthlySalesStore : public Store {
public:
    using Store::Store;
    Result<std::vector<MonthlyRow>> rows(const ReportConditions& c) const;
};

} // namespace k7::reports

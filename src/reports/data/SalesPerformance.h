#pragma once
// The salesperson performance report: per month of airing and salesperson,
// each order's income, media expenditure and profit per medium, with a
// subtotal row after each month and a total row; and its print into the
// "sales4" template.
#include "output/data/OutputRun.h"
#include "platform/money/Money.h"
#include "platform/store/Store.h"
#include "reports/data/ConditionForm.h"

#include <QHash>
#include <vector>

namespace k7::reports {

struct PerformanceRow {
    QString month, userName, clientName, productName, orderId, startDate, endDate, mediaName, remark;
    Money budget, costMedia;
};

// Spots of the period, the dialog's company, medium, vendor and salesperson,
// the order-state rule, the user's client and market scopes; with `c.tax`
// the income takes each order's commission-and-tax factor.
SqlFragment SalesPerformanceQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect);

// One grid line: an order row, a month's subtotal or the total.
struct PerformanceLine {
    enum class Kind { Order, Subtotal, Total };
    Kind kind = Kind::Order;
    const PerformanceRow* row = nullptr;  // order rows only
    Money budget, costMedia;
    Money profit() const { return budget - costMedia; }
};
// The rows in query order with a subtotal after each month and the total
// after the last; nothing for no rows.
std::vector<PerformanceLine> PerformanceLines(const std::vector<PerformanceRow>& rows);

// "广告周期:", four lookups (company, medium, vendor, salesperson), the
// order state and "计算佣金及税".
ConditionForm SalesPerformanceForm();

class SalesPerformanceStore : public Store {
public:
    using Store::Store;
    Result<std::vector<PerformanceRow>> rows(const ReportConditions& c) const;
};

// The print: B3 the period, column G copied into H and I headed
// 收入/支出/利润, rows from 6; the 33 prepared rows are filled in place and
// each further row is a copy of the row under them. The template itself is
// only read.
class PerformanceExportWriter : public output::SheetWriter {
public:
    // The texts of one grid row by column key (amounts plain, "" when hidden).
    using Row = QHash<QString, QString>;
    PerformanceExportWriter(QDate from, QDate to, std::vector<Row> rows);
    QString templateName() const override { return QStringLiteral("sales4"); }
    QString templateWhat() const override { return QStringLiteral("报表"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

    static constexpr int kPreparedRows = 33;
    int rowCount() const { return int(m_rows.size()); }

private:
    QDate m_from, m_to;
    std::vector<Row> m_rows;
};

} // namespace k7::reports

#pragma once
// The project (frm0714), company (frm0715) and brand (frm0717) sales
// analyses: their statements over the aired spot rows, and the folding of
// the result rows into grid lines with subtotals, totals, shares and
// margins, written as the grid shows them. Figures the user may not read
// (the price switches) stay empty.
#include "platform/money/Money.h"
#include "platform/store/Store.h"
#include "reports/data/ConditionForm.h"

#include <QHash>
#include <optional>
#include <vector>

namespace k7::reports {

enum class LineKind { Data, Subtotal, Total };

// One grid line: its kind and its cells by column key, as text.
struct AnalysisLine {
    LineKind kind = LineKind::Data;
    QHash<QString, QString> cells;
    Money cost;  // the amount as shown, that a share is taken of
    QString cell(const QString& key) const { return cells.value(key); }
};

// "12.34%"; empty without a ratio; Money::unreadText() for one made of an
// amount that cannot be read.
QString PercentText(const std::optional<Held<double>>& ratio);
// part / whole when whole is above 0; unread when either is not held.
std::optional<Held<double>> ShareOf(const Money& part, const Money& whole);

// ---- project sales

struct ProjectSalesRow {
    QString project, companyName;
    Money cost;
    Held<qint64> length = 0;  // in the medium's base unit (seconds); unread when the sum cannot be read
};

// Sales and length per project and company of the order's client.
SqlFragment ProjectSalesQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect);
// The days of a period, both ends included.
int PeriodDays(const QDate& from, const QDate& to);
// Company rows per project (projects differing only in case are one block),
// a "小计:" line after each block, a "合计:" line at the end.
std::vector<AnalysisLine> ProjectLines(const std::vector<ProjectSalesRow>& rows, int days);
ConditionForm ProjectSalesForm();

// ---- company sales

// A client type of the company analysis; clients without a type are one of their own.
struct ClientTypeColumn {
    QString type;    // "" for clients without a type
    QString header;  // the type, or "无类型"
};

struct TypeFigures {
    Money client, media;
    Money profit() const { return client - media; }
};

// One month of aired sales: per type (by the type's text) and in total.
struct CompanyMonthRow {
    QString month;  // "yyyymm"
    QHash<QString, TypeFigures> types;
    TypeFigures total;
};

// The yearly goals of a company; none without a company or a goal row.
struct CompanyGoals {
    Money client, media, profit;
};

// The column keys of client type n: "Type_%1_<n>" with Client, Media, Profit or Ratio.
QString TypeColumnPattern(size_t n);
// Months of the period, each split per client type; production added once per spot row.
SqlFragment CompanyMonthQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect);
std::vector<AnalysisLine> CompanyLines(const std::vector<CompanyMonthRow>& rows,
                                       const std::vector<ClientTypeColumn>& types,
                                       const std::optional<CompanyGoals>& goals);
ConditionForm CompanySalesForm();

// ---- brand (client) sales

struct BrandSalesRow {
    QString type, clientId, clientName;
    Money cost, profit;
};

SqlFragment BrandSalesQuery(const ReportConditions& c, const UserContext& user, const Dialect& dialect);
// Client rows grouped by type (case ignored), "小计:" after each type,
// "合计:" last; shares of the report's volume on client and subtotal lines.
std::vector<AnalysisLine> BrandLines(const std::vector<BrandSalesRow>& rows);
ConditionForm BrandSalesForm();

class SalesAnalysisStore : public Store {
public:
    using Store::Store;
    Result<std::vector<ProjectSalesRow>> projectRows(const ReportConditions& c) const;
    // Every client type of the clients, in ascending order.
    Result<std::vector<ClientTypeColumn>> clientTypes() const;
    Result<std::vector<CompanyMonthRow>> companyMonths(const ReportConditions& c) const;
    // The goals of the company for the year of `from`; none without a company.
    Result<std::optional<CompanyGoals>> companyGoals(const QString& company, const QDate& from) const;
    Result<std::vector<BrandSalesRow>> brandRows(const ReportConditions& c) const;
};

} // namespace k7::reports

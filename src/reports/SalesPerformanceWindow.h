#pragma once
// The salesperson performance report (frm0718): per month and salesperson,
// each order's income, media expenditure and profit per medium, monthly
// subtotals and a total; Print fills the "sales4" template.
#include "reports/ReportWindow.h"
#include "reports/data/SalesPerformance.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::reports {

class SalesPerformanceWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit SalesPerformanceWindow(QWidget* parent = nullptr);
    void printReport() override;
    // The rows the print writes: every row under the header, amounts plain.
    std::vector<PerformanceExportWriter::Row> exportRows() const;

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return SalesPerformanceForm(); }
    bool query(const ReportConditions& c) override;
    QString stateAfterRun() const override;
};

void registerPerformanceWindow(core::WindowRegistry& registry);

} // namespace k7::reports

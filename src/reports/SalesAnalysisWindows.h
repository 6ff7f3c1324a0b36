#pragma once
// The project (frm0714), company (frm0715) and brand (frm0717) sales
// analyses: report windows whose rows are lines folded by the data side,
// with subtotal and total lines.
#include "reports/ReportWindow.h"
#include "reports/data/SalesAnalysis.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::reports {

// A report filled from analysis lines: totals light yellow and kept last,
// Find and Print on with any line.
class AnalysisWindow : public ReportWindow {
    Q_OBJECT
public:
    using ReportWindow::ReportWindow;

protected:
    // Replaces the rows by the lines, cells by their column keys.
    void showLines(const std::vector<AnalysisLine>& lines);
    QString stateAfterRun() const override;
};

class ProjectSalesWindow : public AnalysisWindow {
    Q_OBJECT
public:
    explicit ProjectSalesWindow(QWidget* parent = nullptr);

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return ProjectSalesForm(); }
    bool query(const ReportConditions& c) override;
};

class CompanySalesWindow : public AnalysisWindow {
    Q_OBJECT
public:
    explicit CompanySalesWindow(QWidget* parent = nullptr);
    // The client types whose columns the window made when it opened.
    const std::vector<ClientTypeColumn>& clientTypes() const { return m_types; }

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return CompanySalesForm(); }
    bool query(const ReportConditions& c) override;

private:
    std::vector<ClientTypeColumn> m_types;
};

class BrandSalesWindow : public AnalysisWindow {
    Q_OBJECT
public:
    explicit BrandSalesWindow(QWidget* parent = nullptr);

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return BrandSalesForm(); }
    bool query(const ReportConditions& c) override;
};

void registerSalesAnalysisWindows(core::WindowRegistry& registry);

} // namespace k7::reports

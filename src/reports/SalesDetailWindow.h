#pragma once
// The sales detail analysis (frm0719): one grid row per sold order line,
// a subtotal above each order's lines as an outline node that collapses
// and expands, a grand total kept last after a header-click sort. Its
// conditions come from its own condition builder over the order fields.
#include "reports/ReportWindow.h"
#include "reports/data/ReportConditions.h"
#include "reports/data/SalesDetail.h"

#include <memory>

namespace k7::core {
class WindowRegistry;
}

namespace k7::reports {

class ConditionBuilderDialog;

class SalesDetailWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit SalesDetailWindow(QWidget* parent = nullptr);
    ~SalesDetailWindow() override;

    // nullptr until the first Filter.
    ConditionBuilderDialog* builder() const { return m_builder.get(); }
    // The condition of the last confirmed Filter (the base one before).
    const SqlFragment& condition() const { return m_condition; }
    // Filter: the builder; 确定 takes its condition and runs the report.
    void showBuilder();
    // How many orders the first read takes before the rest.
    void setFirstScreenOrders(int orders) { m_firstOrders = orders; }

signals:
    // The first orders are on screen; the rest is being read.
    void firstRowsShown();

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return {}; }
    bool query(const ReportConditions& conditions) override;
    void runCommand(core::ToolbarKey key) override;
    void closed() override;

private:
    // Subtotals and lines of `rows` from `from` on after the grid's rows; the sums grow.
    void appendLines(const std::vector<SalesDetailRow>& rows, size_t from, Money* cost, Money* costMedia);

    std::unique_ptr<ConditionBuilderDialog> m_builder;
    SqlFragment m_condition;
    // Enough order lines for a first screen.
    int m_firstOrders = 60;
};

void registerSalesDetailWindow(core::WindowRegistry& registry);

} // namespace k7::reports

#pragma once
// The daily (frm0707) and weekly (frm0708) sales reports: one class on the
// report frame, differing by the bucket of their figure columns.
#include "reports/ReportWindow.h"
#include "reports/data/MonthlySales.h"
#include "reports/data/PeriodSales.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::reports {

class PeriodSalesWindow : public ReportWindow {
    Q_OBJECT
public:
    PeriodSalesWindow(Bucket bucket, QWidget* parent = nullptr);

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return PeriodSalesForm(m_bucket); }
    bool query(const ReportConditions& c) override;

private:
    // The design columns and four figure columns per bucket from `from`.
    void layOut(const QDate& from, int buckets);

    Bucket m_bucket;
};

class MonthlySalesWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit MonthlySalesWindow(QWidget* parent = nullptr);
    // The form of the last run: true for one row per order, medium and vendor.
    bool detailMode() const { return m_detail; }
    void printReport() override;

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return MonthlySalesForm(); }
    bool query(const ReportConditions& c) override;
    QString stateAfterRun() const override;

private:
    bool m_detail = true;
};

void registerPeriodWindows(core::WindowRegistry& registry);

} // namespace k7::reports

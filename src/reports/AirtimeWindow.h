#pragma once
// The package airtime monthly report (frm0713) on the report frame: the
// product section (spots per day of each slot under a product header row)
// and the totals section (seconds per day over all products under "合计").
// Print fills the "pk_summary_pib" template.
#include "reports/ReportWindow.h"
#include "reports/data/PackageAirtime.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::reports {

class AirtimeWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit AirtimeWindow(QWidget* parent = nullptr);
    void printReport() override;

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return PackageAirtimeForm(); }
    bool query(const ReportConditions& c) override;

private:
    // The rows of the last load the print writes.
    std::vector<AirtimeRow> m_rows;
};

void registerAirtimeWindow(core::WindowRegistry& registry);

} // namespace k7::reports

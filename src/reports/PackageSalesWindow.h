#pragma once
// The monthly package sales report of television (frm0712) on the report
// frame: day columns of the chosen month under their weekday letters, one
// row per product (or per order), three total rows, and its own print into
// the template the last run's form chooses.
#include "reports/ReportWindow.h"
#include "reports/data/PackageSales.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::reports {

class PackageSalesWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit PackageSalesWindow(QWidget* parent = nullptr);
    // What the last run showed (form, days, figures); the print writes it.
    const PackageSalesReport& lastReport() const { return m_last; }
    void printReport() override;

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return PackageSalesForm(); }
    bool query(const ReportConditions& c) override;
    QString stateAfterRun() const override;

private:
    // The design columns, one column per day from `first` and the three totals.
    void layOut(const QDate& first);

    PackageSalesReport m_last;
};

void registerPackageWindows(core::WindowRegistry& registry);

} // namespace k7::reports

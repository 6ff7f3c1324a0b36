#pragma once
// The vendor assignment of order lines (frmOrderVendor), "设置供应商".
#include "dialogs/PickerDialog.h"
#include "purchase/data/VendorAssignment.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::purchase {

class OrderVendorDialog : public dialogs::PickerDialog {
    Q_OBJECT
public:
    explicit OrderVendorDialog(const QString& orderId, QWidget* parent = nullptr);

    grid::Grid* lines() const { return m_grid; }
    QLineEdit* vendorBox() const { return m_vendor; }
    QDateEdit* fromDate() const { return m_from; }
    QDateEdit* toDate() const { return m_to; }
    // The row's tick, and its package's rows with it.
    void tick(int row, bool on);
    void chooseVendor(qint64 id, const QString& name);
    void pickVendor();
    // "设置": true when the setting was written.
    bool apply();
    const std::optional<VendorOrder>& order() const { return m_order; }

private:
    void initColumns();
    void applyPriceSwitches();
    void loadLines();
    VendorAssignmentStore store() const;

    QString m_orderId;
    std::optional<VendorOrder> m_order;
    qint64 m_vendorId = 0;
    QLineEdit* m_vendor = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_frozen = nullptr;
    grid::Grid* m_grid = nullptr;
    bool m_filling = false;
};

} // namespace k7::purchase

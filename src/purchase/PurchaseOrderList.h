#pragma once
// The purchase order list (frm0503), "媒介订单管理".
#include "core/PurchaseOrders.h"
#include "dialogs/ListWindow.h"

#include <QHash>

class QPushButton;
class QRadioButton;

namespace k7::purchase {

class PurchaseOrderList : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit PurchaseOrderList(QWidget* parent = nullptr);

    SqlFragment listQuery() const override;
    QPushButton* lockButton() const { return m_lock; }
    QPushButton* vendorButton() const { return m_vendor; }
    QPushButton* printButton() const { return m_print; }
    QRadioButton* viewButton(int view) const { return m_views.value(view); }
    void toggleLock();
    void setVendor();
    // 报出管理 and Print: the output dialog of the current purchase order.
    void printPurchase();

protected:
    void openRecord() override;
    void deleteRecord() override;
    QString stateMask(bool hasRows) const override;
    void becameActive() override;
    void runCommand(core::ToolbarKey key) override;

private:
    void followCurrentRow() const;
    // Reads the list again with the same purchase order current when it is still listed.
    void reloadKeepingRow();
    int selectedView() const;
    // The purchase order of a row as the list shows it.
    core::ListedPurchase listedPurchase(int row) const;

    QHash<int, QRadioButton*> m_views;
    QHash<QString, QString> m_orderBy;
    QPushButton* m_print = nullptr;
    QPushButton* m_lock = nullptr;
    QPushButton* m_vendor = nullptr;
    int m_startDays = 0, m_endDays = 0;
    mutable bool m_loaded = false;
};

} // namespace k7::purchase

#pragma once
#include "orders/OrderPart.h"

class QGroupBox;
class QPushButton;

namespace k7::grid {
class Grid;
}

namespace orders {

// The order's payment plan: instalments with their dates, items and
// amounts; an audited instalment stays as it is.
class OrderPaymentsPart : public OrderPart {
    Q_OBJECT
public:
    explicit OrderPaymentsPart(OrderEditor& window);

    // The captioned box with the grid and its buttons.
    QGroupBox* build(QWidget* page);
    k7::grid::Grid* grid() const { return m_grid; }
    void fill();
    void lock();
    // The amounts add up client prices: without those they are not shown.
    void hideAmounts();
    // Where a refused save puts the focus.
    void focusCell(int row, const QString& key);

private:
    void cellChanged(int row, int column);
    void itemButton(int row, int column);
    void addPayment();
    void removePayment();

    k7::grid::Grid* m_grid = nullptr;
    QPushButton* m_add = nullptr;     // cmdPayment_0
    QPushButton* m_remove = nullptr;  // cmdPayment_1
};

} // namespace orders

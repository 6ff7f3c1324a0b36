#pragma once
#include "orders/OrderPart.h"

class QGroupBox;
class QPushButton;

namespace k7::grid {
class Grid;
}

namespace orders {

// The order's versions (materials): the letters lines refer to, picked from
// the product's materials.
class OrderVersionsPart : public OrderPart {
    Q_OBJECT
public:
    explicit OrderVersionsPart(OrderEditor& window);

    // The captioned box with the grid and its buttons.
    QGroupBox* build(QWidget* page);
    k7::grid::Grid* grid() const { return m_grid; }
    void fill();
    void lock();
    // Where a refused save puts the focus.
    void focusRow(int row);

private:
    void cellChanged(int row, int column);
    void pickVersions();
    void removeVersion();
    void newMaterial();

    k7::grid::Grid* m_grid = nullptr;
    QPushButton* m_pick = nullptr;         // cmdMaterial_0
    QPushButton* m_remove = nullptr;       // cmdMaterial_1
    QPushButton* m_newMaterial = nullptr;  // cmdMaterial_2
};

} // namespace orders

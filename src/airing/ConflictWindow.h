#pragma once
// frm0505: the live orders that have a spot on a day its slot is out of
// service, and on the tab "排期明细" the conflicting spots of the current
// order beside the maintenance period and its reason.
#include "airing/data/ConflictStore.h"
#include "airing/OrderTabWindow.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::airing {

class ConflictWindow : public OrderTabWindow {
    Q_OBJECT
public:
    explicit ConflictWindow(QWidget* parent = nullptr);

protected:
    // The conflict test follows the base condition.
    SqlFragment listCondition() const override;
    void loadDetail(int row) override;

private:
    ConflictStore store() const;
};

// Registers frm0505.
void registerConflictWindows(core::WindowRegistry& registry);

} // namespace k7::airing

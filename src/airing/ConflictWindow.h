#pragma once
// frm0505: the live orders that have a spot on a day its slot is out of
// service, and on the tab "排期明细" the conflicting spots of the current
// order beside the maintenance period and its reason.
#include "airing/data/ConflictStore.h"
#include "dialogs/OutlineListWindow.h"

class QTabBar;

namespace k7::grid {
class Grid;
}
namespace k7::core {
class WindowRegistry;
}

namespace k7::airing {

class ConflictWindow : public dialogs::OutlineListWindow {
    Q_OBJECT
public:
    explicit ConflictWindow(QWidget* parent = nullptr);

    QTabBar* tabs() const { return m_tabs; }
    grid::Grid* detailGrid() const { return m_detail; }

    // The base condition with the conflict test after it, then the order.
    SqlFragment listQuery() const override;

protected:
    bool readList() override;
    bool detailShown() const override;
    void loadDetail(int row) override;
    QString stateMask(bool hasRows) const override;
    void runCommand(core::ToolbarKey key) override;

private:
    void showTab(int index);
    void applyDetailSettings(int row);
    ConflictStore store() const;

    QTabBar* m_tabs;
    grid::Grid* m_detail;
};

// Registers frm0505.
void registerConflictWindows(core::WindowRegistry& registry);

} // namespace k7::airing

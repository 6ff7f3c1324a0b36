#pragma once
// frmClientAccount, "客户账户信息": per client of the user's scope what its
// receivable lines come to, what it paid, what of that is not yet applied
// and what it owes. Read-only, no condition dialog, no drill-down.
#include "analysis/AnalysisWindow.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::analysis {

void registerAccountWindows(core::WindowRegistry& registry);

class ClientAccountWindow : public AnalysisWindow {
    Q_OBJECT
public:
    explicit ClientAccountWindow(QWidget* parent = nullptr);

protected:
    void runCommand(core::ToolbarKey key) override;
    bool fillRows() override;
    void sortedByUser(int column, Qt::SortOrder order) override;

private:
    bool m_resorting = false;  // a header click reads again: not a load of its own
};

} // namespace k7::analysis

#pragma once
// frm0504: the active orders with resource-audited slot lines, and on the tab
// "排期明细" every single spot of the current order, ticked and marked aired
// or not aired, with the reason of a missed airing and a remark; Ctrl+S
// writes the marked spots. Print makes the order's airing proof.
#include "airing/OrderTabWindow.h"
#include "airing/data/MonitorDetail.h"

class QPushButton;

namespace k7::core {
class WindowRegistry;
}

namespace k7::airing {

class MonitorWindow : public OrderTabWindow {
    Q_OBJECT
public:
    explicit MonitorWindow(QWidget* parent = nullptr);

    const MonitorDetail& spots() const { return m_spots; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* clearTicksButton() const { return m_clearTicks; }
    QPushButton* airedButton() const { return m_aired; }
    QPushButton* missedButton() const { return m_missed; }
    QPushButton* resetButton() const { return m_reset; }

    // Writes the marked spots; false when the save failed (the window said why).
    bool saveMonitoring();

protected:
    SqlFragment listCondition() const override;
    bool readList() override;
    void tabShown(int index) override;
    void loadDetail(int row) override;
    void save() override { saveMonitoring(); }
    QString stateMask(bool hasRows) const override;
    void runCommand(core::ToolbarKey key) override;
    bool canClose() override;

private:
    MonitorStore store() const;
    bool mayChange() const;
    void showSpot(int row);
    void setTicks(bool on);
    void markTicked(bool aired);
    void cellEdited(int row, int column);
    void printProof();

    grid::Grid* m_detail;
    MonitorDetail m_spots;
    QPushButton* m_selectAll;
    QPushButton* m_clearTicks;
    QPushButton* m_aired;
    QPushButton* m_missed;
    QPushButton* m_reset;
};

// Registers frm0504.
void registerMonitorWindows(core::WindowRegistry& registry);

} // namespace k7::airing

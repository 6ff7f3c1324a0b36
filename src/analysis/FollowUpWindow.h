#pragma once
// The client (frm0304) and vendor (frm0404) follow-up analyses: one window
// with two settings. Each run lists the parties the user may see with the
// number of their contact records in the dialog's period; a double click
// (or Enter) drills down to those records.
#include "analysis/AnalysisWindow.h"
#include "analysis/ConditionDialog.h"
#include "analysis/data/FollowUp.h"

#include <QDialog>
#include <QPointer>
#include <functional>

namespace k7::core {
class WindowRegistry;
}
namespace k7::grid {
class Grid;
}

namespace k7::analysis {

void registerFollowUpWindows(core::WindowRegistry& registry);

// frm0304_Detail / frm0404_Detail, "跟进记录": the records one row counted.
class FollowUpDetail : public QDialog {
    Q_OBJECT
public:
    FollowUpDetail(const FollowUpSide& side, const AnalysisConditions& conditions, qint64 party,
                   QWidget* parent = nullptr);
    grid::Grid* grid() const { return m_grid; }

private:
    grid::Grid* m_grid;
};

class FollowUpWindow : public AnalysisWindow {
    Q_OBJECT
public:
    FollowUpWindow(const FollowUpSide& side, QWidget* parent = nullptr);

    const FollowUpSide& side() const { return m_side; }
    // The dialog, made (not loaded) on demand; each run reads its entries.
    ConditionDialog* dialog();
    // Nothing before the dialog was first shown; otherwise lists with its
    // entries, logs "浏览" and sets the toolbar.
    void runReport();
    // The drill-down of a data row, under the conditions of the last run.
    void drillDown(int row);
    // Opens the drill-down; by default modal, tests look at it instead.
    std::function<void(FollowUpDetail&)> showDetail;

protected:
    void askConditions() override;
    void runCommand(core::ToolbarKey key) override;
    void closed() override;

private:
    const FollowUpSide& m_side;
    QPointer<ConditionDialog> m_dialog;
    bool m_dialogShown = false;
    AnalysisConditions m_last;  // what the grid on the screen was read with
};

} // namespace k7::analysis

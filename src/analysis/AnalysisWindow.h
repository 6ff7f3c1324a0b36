#pragma once
// The frame of the analysis and list windows of clients and vendors, on the
// list-window base: one class configured by the window's row of the frame
// table (caption, program, masks, print log row, popup captions, key
// column). A window of the frame gives its refresh and its conditions.
#include "analysis/data/FrameTable.h"
#include "dialogs/ListWindow.h"

namespace k7::analysis {

class AnalysisWindow : public dialogs::ListWindow {
    Q_OBJECT
public:
    // `form` must be a row of FrameTable().
    explicit AnalysisWindow(const QString& form, QWidget* parent = nullptr);

    const FrameSpec& spec() const { return m_spec; }
    // Print: the grid to Excel from column 1, then the log row that the
    // table gives (none for the windows without).
    void printReport();

protected:
    // The load step: rights, then the load mask (the analyses open empty) or
    // the first refresh.
    void openFrame();
    QString stateMask(bool hasRows) const override;
    void runCommand(core::ToolbarKey key) override;
    // The analyses' condition dialog; by default the list's filter.
    virtual void askConditions() { filter(); }

private:
    FrameSpec m_spec;
};

} // namespace k7::analysis
